#pragma once
// Creates components by programmatic identifier ("ZIRIDOverive.CTreeViewInfo"),
// compared without regard to case. One registry per process.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/error.h"
#include "runtime/object.h"

namespace runtime {

class ComponentRegistry {
public:
    using Factory = std::function<ObjectRef()>;

    static ComponentRegistry& Instance();

    void Register(std::string_view progId, Factory factory);
    void Unregister(std::string_view progId);
    bool IsRegistered(std::string_view progId) const;
    Factory Lookup(std::string_view progId) const;  // empty when absent

    // Raises "cannot create object" (429) naming the identifier when it is unknown
    // or its factory fails to give an object.
    ObjectRef Create(std::string_view progId) const;

    // As Create, and raises a type mismatch naming the identifier when the object
    // does not offer the interface T.
    template <class T>
    std::shared_ptr<T> CreateAs(std::string_view progId) const {
        auto obj = std::dynamic_pointer_cast<T>(Create(progId));
        if (!obj) ThrowWrongInterface(progId);
        return obj;
    }

private:
    [[noreturn]] static void ThrowWrongInterface(std::string_view progId);
    std::map<std::string, Factory, std::less<>> factories_;  // lower-cased id
};

// Registers a factory for the life of the object and puts back what was there before.
// Tests use it to install fakes.
class ScopedRegistration {
public:
    ScopedRegistration(std::string progId, ComponentRegistry::Factory factory);
    ~ScopedRegistration();
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    std::string id_;
    ComponentRegistry::Factory previous_;
};

// Convenience: create through the process registry.
template <class T>
std::shared_ptr<T> CreateObject(std::string_view progId) {
    return ComponentRegistry::Instance().CreateAs<T>(progId);
}

}  // namespace runtime
