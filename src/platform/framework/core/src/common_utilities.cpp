/*
 * CommonUtilities passes placeholder filling to the free function and hands out the store it was
 * built with. MemorySettingsStore keeps settings in one map keyed by the lowercased application,
 * section and key, so a read finds a write whatever the ASCII case of either.
 */
#include "framework/common_utilities.h"

#include "framework/placeholders.h"
#include "runtime/text.h"

namespace platform::framework {

using runtime::text::ToLowerAscii;

CommonUtilities::CommonUtilities(std::shared_ptr<quenta::contracts::ISettingsStore> store)
    : store_(std::move(store)) {}

std::string CommonUtilities::FormatPlaceholders(const std::string& text, const runtime::VariantArray& args) {
    return framework::FormatPlaceholders(text, args);
}

runtime::Variant MemorySettingsStore::ReadSetting(const std::string& application, const std::string& section,
                                                  const std::string& key, const runtime::Variant& defaultValue) {
    // A missing entry returns the caller's default as given; a found one always comes back as the
    // stored text, whatever type was written.
    auto it = values_.find({ToLowerAscii(application), ToLowerAscii(section), ToLowerAscii(key)});
    return it == values_.end() ? defaultValue : runtime::Variant(it->second);
}

void MemorySettingsStore::WriteSetting(const std::string& application, const std::string& section,
                                       const std::string& key, const runtime::Variant& value) {
    values_[{ToLowerAscii(application), ToLowerAscii(section), ToLowerAscii(key)}] = value.ToString();
}

}  // namespace platform::framework
