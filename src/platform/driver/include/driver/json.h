#pragma once
// A small JSON value for the driver's state lines: objects keep their insertion order, texts
// are UTF-8 and pass through unchanged apart from the escapes JSON requires.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace driver::json {

class Value;
using Array = std::vector<Value>;
using Object = std::vector<std::pair<std::string, Value>>;

class Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : v_(std::make_shared<Object>(std::move(o))) {}

    bool IsNull() const { return v_.index() == 0; }
    const bool* AsBool() const { return std::get_if<bool>(&v_); }
    const std::string* AsString() const { return std::get_if<std::string>(&v_); }
    const Array* AsArray() const;
    const Object* AsObject() const;
    // The member of an object by name, or null.
    const Value* Member(std::string_view name) const;

    // Compact, on one line.
    std::string Dump() const;
    // How `expect` compares: a text as it is, anything else as its JSON.
    std::string Plain() const;

private:
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> v_;
};

// The text as a JSON string literal, quotes included.
std::string Quote(std::string_view text);

// Finds the value at a path of object members and array positions joined by ".", e.g.
// "list.items.0.text"; "length" of an array is its size; "[field=value]" picks the first
// element of an array whose member field reads as value, e.g. "tree[key=K.5].expanded".
// False with a reason when the path leads nowhere.
bool Find(const Value& root, std::string_view path, Value& out, std::string& why);

}  // namespace driver::json
