#include "support/property_store.h"

#include <QCoreApplication>

#include <map>
#include <mutex>
#include <utility>

#include "framework/secrets.h"
#include "runtime/text.h"

namespace platform::support {

namespace {
struct Store {
    std::mutex lock;
    std::map<std::pair<int32_t, std::string>, runtime::Variant> values;  // name lower-cased
};

Store& TheStore() {
    static Store store;
    return store;
}

std::pair<int32_t, std::string> Key(int32_t pid, const std::string& name) {
    return {pid, runtime::text::ToLowerAscii(name)};
}
}  // namespace

int32_t CurrentProcessId() { return static_cast<int32_t>(QCoreApplication::applicationPid()); }

void PublishProperty(int32_t processId, const std::string& name, const runtime::Variant& value) {
    auto& s = TheStore();
    std::lock_guard guard(s.lock);
    if (value.IsEmpty())
        s.values.erase(Key(processId, name));
    else
        s.values[Key(processId, name)] = value;
}

void ClearProperties(int32_t processId) {
    auto& s = TheStore();
    std::lock_guard guard(s.lock);
    std::erase_if(s.values, [processId](const auto& entry) { return entry.first.first == processId; });
}

std::string MaskedProperty(int32_t processId, const std::string& name) {
    runtime::Variant value = SharedPropertyStore().GetProperty(processId, name);
    if (value.IsObject()) return "<object>";
    return framework::MaskSecrets(value.ToString());
}

runtime::Variant SharedPropertyStore::GetProperty(int32_t processId, const std::string& name) {
    auto& s = TheStore();
    std::lock_guard guard(s.lock);
    auto it = s.values.find(Key(processId, name));
    return it == s.values.end() ? runtime::Variant() : it->second;
}

}  // namespace platform::support
