#pragma once
// The value type exchanged with the console and the components: empty, null, boolean,
// 16/32-bit integers, double, text, date, object reference or array.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/date.h"
#include "runtime/object.h"

namespace runtime {

struct NullValue {
    bool operator==(const NullValue&) const = default;
};

class Variant;
using VariantArray = std::vector<Variant>;

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Double, String, Date, Object, Array };

    Variant() = default;
    Variant(NullValue) : v_(NullValue{}) {}
    Variant(bool b) : v_(b) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t i) : v_(i) {}
    Variant(double d) : v_(d) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(Date d) : v_(d) {}
    Variant(ObjectRef o) : v_(std::move(o)) {}
    template <class T>
    Variant(std::shared_ptr<T> o) : v_(ObjectRef(std::move(o))) {}
    Variant(VariantArray a) : v_(std::make_shared<VariantArray>(std::move(a))) {}

    static Variant Null() { return Variant(NullValue{}); }

    Type GetType() const { return static_cast<Type>(v_.index()); }
    bool IsEmpty() const { return GetType() == Type::Empty; }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsNumeric() const;  // boolean, integers, double, or a text that reads fully as a number
    bool IsText() const { return GetType() == Type::String; }
    bool IsObject() const { return GetType() == Type::Object; }

    // Conversions follow the platform: true is -1, texts must read fully as numbers
    // (type mismatch otherwise), integers round halves to even and raise overflow.
    bool ToBool() const;
    int16_t ToInteger() const;
    int32_t ToLong() const;
    double ToDouble() const;
    std::string ToString() const;  // empty and null give an empty text
    Date ToDate() const;
    ObjectRef ToObject() const;  // raises "object required" for non-objects
    const VariantArray& ToArray() const;

    template <class T>
    std::shared_ptr<T> As() const {  // null when not an object of that class
        if (auto p = std::get_if<ObjectRef>(&v_)) return std::dynamic_pointer_cast<T>(*p);
        return nullptr;
    }

    // Strict equality: same type and value (objects by identity).
    bool operator==(const Variant& o) const;

private:
    std::variant<std::monostate, NullValue, bool, int16_t, int32_t, double, std::string, Date, ObjectRef,
                 std::shared_ptr<VariantArray>>
        v_;
};

const char* TypeName(Variant::Type t);

}  // namespace runtime
