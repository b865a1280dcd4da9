#pragma once
// Base of every object that can travel inside a Variant as an object reference
// (components, dictionaries, record sets, controls).
#include <memory>

namespace runtime {

class Object {
public:
    virtual ~Object() = default;
};

using ObjectRef = std::shared_ptr<Object>;

}  // namespace runtime
