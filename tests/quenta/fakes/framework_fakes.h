#pragma once
// Recording fakes of the console's framework library: error report and message boxes,
// placeholder formatting and an in-memory settings store.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/framework.h"

namespace quenta::fakes {

namespace c = quenta::contracts;

struct SelectComboCall {
    runtime::Variant value;
    bool flag1 = false, flag2 = false;
};

class FakeFrameworkServices : public c::IFrameworkServices {
public:
    void ReportError(const runtime::Error& error, const runtime::VariantArray& args) override {
        errors.push_back(error);
        reportArgCounts.push_back(args.size());
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // Answers from the queue; false when it is empty.
    bool AskQuestion(const std::string& text, int32_t style) override;
    void PopupBand(const std::shared_ptr<c::widgets::IBand>& band) override { popups.push_back(band); }
    // Selects the first item whose item data equals the value; leaves the selection otherwise.
    void SelectComboItem(c::widgets::IComboBox& combo, const runtime::Variant& value, bool flag1,
                         bool flag2) override;

    std::vector<runtime::Error> errors;
    std::vector<std::size_t> reportArgCounts;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<int32_t> questionStyles;
    std::deque<bool> answers;
    std::vector<std::shared_ptr<c::widgets::IBand>> popups;
    std::vector<SelectComboCall> comboSelections;
};

struct SettingWrite {
    std::string application, section, key;
    runtime::Variant value;
};

// Settings by application, section and key (letter case ignored), kept in memory.
class FakeSettingsStore : public c::ISettingsStore {
public:
    runtime::Variant ReadSetting(const std::string& application, const std::string& section, const std::string& key,
                                 const runtime::Variant& defaultValue) override;
    void WriteSetting(const std::string& application, const std::string& section, const std::string& key,
                      const runtime::Variant& value) override;

    // Direct access for arranging and checking ("CR", "ControlPanel").
    void Set(const std::string& key, runtime::Variant value, const std::string& application = "CR",
             const std::string& section = "ControlPanel");
    bool Has(const std::string& key, const std::string& application = "CR",
             const std::string& section = "ControlPanel") const;
    runtime::Variant Get(const std::string& key, const std::string& application = "CR",
                         const std::string& section = "ControlPanel") const;

    std::vector<SettingWrite> writes;
    std::vector<std::string> reads;  // keys, in order

private:
    static std::string Slot(const std::string& a, const std::string& s, const std::string& k);
    std::map<std::string, runtime::Variant> values_;
};

class FakeCommonUtilities : public c::ICommonUtilities {
public:
    // "%n" is replaced by the n-th value (from 1); "%" followed by anything else stays.
    std::string FormatPlaceholders(const std::string& text, const runtime::VariantArray& args) override;
    std::shared_ptr<c::ISettingsStore> SettingsStore() override { return settings; }

    std::shared_ptr<FakeSettingsStore> settings = std::make_shared<FakeSettingsStore>();
    std::vector<std::string> formatted;  // the texts given to FormatPlaceholders
    int failFormats = 0;                 // the next n calls raise
};

}  // namespace quenta::fakes
