#pragma once
// CommonUtilities over any settings store, and an in-memory store for tests.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "quenta/contracts/framework.h"

namespace platform::framework {

class CommonUtilities : public quenta::contracts::ICommonUtilities {
public:
    explicit CommonUtilities(std::shared_ptr<quenta::contracts::ISettingsStore> store);
    std::string FormatPlaceholders(const std::string& text, const runtime::VariantArray& args) override;
    std::shared_ptr<quenta::contracts::ISettingsStore> SettingsStore() override { return store_; }

private:
    std::shared_ptr<quenta::contracts::ISettingsStore> store_;
};

// Keeps values as text, the way the persistent store gives them back; application, section
// and key compare without ASCII case.
class MemorySettingsStore : public quenta::contracts::ISettingsStore {
public:
    runtime::Variant ReadSetting(const std::string& application, const std::string& section,
                                 const std::string& key, const runtime::Variant& defaultValue) override;
    void WriteSetting(const std::string& application, const std::string& section, const std::string& key,
                      const runtime::Variant& value) override;

private:
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

}  // namespace platform::framework
