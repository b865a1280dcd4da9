/*
 * Keeps published values in a map keyed by process id and lower-cased name, behind one mutex, so
 * publishers and readers on different threads each see a whole update. SharedPropertyStore answers
 * the library's reads through Get.
 */
#include "support/property_store.h"

#include <QCoreApplication>

#include "framework/secrets.h"
#include "runtime/text.h"

namespace platform::support {

namespace {
std::pair<int32_t, std::string> Key(int32_t pid, const std::string& name) {
    return {pid, runtime::text::ToLowerAscii(name)};
}
}  // namespace

int32_t CurrentProcessId() { return static_cast<int32_t>(QCoreApplication::applicationPid()); }

// "PropsString" and "propsstring" map to the same entry; an empty value removes the entry rather
// than storing it.
void PropertyStore::Publish(int32_t processId, const std::string& name, const runtime::Variant& value) {
    std::lock_guard guard(lock_);
    if (value.IsEmpty())
        values_.erase(Key(processId, name));
    else
        values_[Key(processId, name)] = value;
}

void PropertyStore::Clear(int32_t processId) {
    std::lock_guard guard(lock_);
    // Removes every property of that process and leaves the other processes' properties in place.
    std::erase_if(values_, [processId](const auto& entry) { return entry.first.first == processId; });
}

runtime::Variant PropertyStore::Get(int32_t processId, const std::string& name) const {
    std::lock_guard guard(lock_);
    auto it = values_.find(Key(processId, name));
    return it == values_.end() ? runtime::Variant() : it->second;
}

// Get takes the lock itself, so Masked takes none. Object values are reported as "<object>" and
// are never turned into text.
std::string PropertyStore::Masked(int32_t processId, const std::string& name) const {
    runtime::Variant value = Get(processId, name);
    if (value.IsObject()) return "<object>";
    return framework::MaskSecrets(value.ToString());
}

runtime::Variant SharedPropertyStore::GetProperty(int32_t processId, const std::string& name) {
    return store_->Get(processId, name);
}

}  // namespace platform::support
