/*
 * Keeps one process-wide map from lower-cased programmatic identifier to factory, so every call
 * folds the caller's text to ASCII lower case first. Create runs the factory that Lookup finds and
 * turns both an unknown identifier and a null result into error 429. ScopedRegistration swaps a
 * factory in, and when it ends it restores the earlier one or removes the entry.
 */
#include "runtime/component_registry.h"

#include "runtime/text.h"

namespace runtime {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string_view progId, Factory factory) {
    factories_[text::ToLowerAscii(progId)] = std::move(factory);
}

void ComponentRegistry::Unregister(std::string_view progId) { factories_.erase(text::ToLowerAscii(progId)); }

bool ComponentRegistry::IsRegistered(std::string_view progId) const {
    return factories_.count(text::ToLowerAscii(progId)) > 0;
}

ComponentRegistry::Factory ComponentRegistry::Lookup(std::string_view progId) const {
    auto it = factories_.find(text::ToLowerAscii(progId));
    return it == factories_.end() ? Factory() : it->second;
}

ObjectRef ComponentRegistry::Create(std::string_view progId) const {
    // Lookup hands back a copy, so the factory keeps running even if the map entry is replaced
    // during the call.
    Factory f = Lookup(progId);
    if (!f) throw Error(err::kCannotCreateObject, "Cannot create object \"" + std::string(progId) + "\"", "ComponentRegistry");
    ObjectRef obj = f();
    if (!obj)
        throw Error(err::kCannotCreateObject, "Cannot create object \"" + std::string(progId) + "\"", "ComponentRegistry");
    return obj;
}

void ComponentRegistry::ThrowWrongInterface(std::string_view progId) {
    throw Error(err::kTypeMismatch, "Object \"" + std::string(progId) + "\" does not offer the expected interface",
                "ComponentRegistry");
}

ScopedRegistration::ScopedRegistration(std::string progId, ComponentRegistry::Factory factory)
    : id_(std::move(progId)), previous_(ComponentRegistry::Instance().Lookup(id_)) {
    ComponentRegistry::Instance().Register(id_, std::move(factory));
}

ScopedRegistration::~ScopedRegistration() {
    if (previous_)
        ComponentRegistry::Instance().Register(id_, previous_);
    else
        ComponentRegistry::Instance().Unregister(id_);
}

}  // namespace runtime
