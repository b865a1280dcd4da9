/*
 * Keeps key/value pairs in a vector in the order they were first added and matches keys without
 * regard to case. `find` does a linear search that the getters, setter, `Exists` and `Remove` all
 * build on, so each lookup takes time in proportion to the entry count.
 */
#include "runtime/param_dictionary.h"

#include "runtime/text.h"

namespace runtime {

const Variant* ParamDictionary::find(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (text::EqualsNoCase(k, key)) return &v;
    return nullptr;
}

Variant ParamDictionary::Item(std::string_view key) const {
    const Variant* v = find(key);
    // A missing key yields an empty `Variant`, whereas `GetValue` hands back the caller's default.
    return v ? *v : Variant();
}

void ParamDictionary::Item(std::string_view key, Variant value) {
    // `find` returns a pointer into `entries_`, which this non-const method may change. A key
    // matching case-insensitively keeps its first spelling and place; only its value is replaced.
    if (auto v = const_cast<Variant*>(find(key))) {
        *v = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

Variant ParamDictionary::GetValue(std::string_view key, Variant defaultValue) const {
    const Variant* v = find(key);
    return v ? *v : defaultValue;
}

bool ParamDictionary::Exists(std::string_view key) const { return find(key) != nullptr; }

// Stops at the first case-insensitive match.
bool ParamDictionary::Remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (text::EqualsNoCase(it->first, key)) {
            entries_.erase(it);
            return true;
        }
    return false;
}

std::vector<std::string> ParamDictionary::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return keys;
}

std::shared_ptr<ParamDictionary> ParamDictionary::Clone() const {
    auto copy = std::make_shared<ParamDictionary>();
    copy->entries_ = entries_;  // object values are shared_ptr copies: same objects
    return copy;
}

}  // namespace runtime
