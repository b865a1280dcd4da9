/*
 * Implements the framework fakes' behaviour beyond plain recording: questions answered from a
 * queue, combo selection by item data, settings kept in a map under case-folded keys, and "%n"
 * placeholder formatting. Each call is recorded before its result is worked out, so a failing or
 * unanswered call still shows.
 */
#include "framework_fakes.h"

#include <cctype>

#include "quenta/contracts/widgets/combo_box.h"
#include "runtime/text.h"

namespace quenta::fakes {

bool FakeFrameworkServices::AskQuestion(const std::string& text, int32_t style) {
    questions.push_back(text);
    questionStyles.push_back(style);
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

void FakeFrameworkServices::SelectComboItem(c::widgets::IComboBox& combo, const runtime::Variant& value, bool flag1,
                                            bool flag2) {
    comboSelections.push_back({value, flag1, flag2});
    // The value is compared as a long with each item's data, and the first match wins; with no
    // match the list index stays as it was.
    const int32_t wanted = value.ToLong();
    for (int i = 0; i < combo.Count(); ++i)
        if (combo.ItemData(i) == wanted) {
            combo.SetListIndex(i);
            return;
        }
}

std::string FakeSettingsStore::Slot(const std::string& a, const std::string& s, const std::string& k) {
    // ("CR","ControlPanel","Width") and ("cr","controlpanel","WIDTH") both map to
    // "cr\controlpanel\width".
    return runtime::text::ToLowerAscii(a + "\\" + s + "\\" + k);
}

runtime::Variant FakeSettingsStore::ReadSetting(const std::string& application, const std::string& section,
                                                const std::string& key, const runtime::Variant& defaultValue) {
    // Only the key is recorded, and it is recorded even when the default comes back.
    reads.push_back(key);
    auto it = values_.find(Slot(application, section, key));
    return it == values_.end() ? defaultValue : it->second;
}

void FakeSettingsStore::WriteSetting(const std::string& application, const std::string& section,
                                     const std::string& key, const runtime::Variant& value) {
    writes.push_back({application, section, key, value});
    values_[Slot(application, section, key)] = value;
}

void FakeSettingsStore::Set(const std::string& key, runtime::Variant value, const std::string& application,
                            const std::string& section) {
    values_[Slot(application, section, key)] = std::move(value);
}

bool FakeSettingsStore::Has(const std::string& key, const std::string& application, const std::string& section) const {
    return values_.count(Slot(application, section, key)) > 0;
}

runtime::Variant FakeSettingsStore::Get(const std::string& key, const std::string& application,
                                        const std::string& section) const {
    auto it = values_.find(Slot(application, section, key));
    return it == values_.end() ? runtime::Variant() : it->second;
}

std::string FakeCommonUtilities::FormatPlaceholders(const std::string& text, const runtime::VariantArray& args) {
    formatted.push_back(text);
    // A pending failure is spent before formatting: with failFormats 2 the next two calls raise
    // error 5 and the third formats.
    if (failFormats > 0) {
        --failFormats;
        throw runtime::Error(5, "Invalid procedure call or argument", "CommonUtilities");
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Digits after '%' are read greedily: with two values "%2" becomes the second, while "%12"
        // and "%0" are out of range and copied as they are.
        if (text[i] == '%' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            std::size_t j = i + 1, n = 0;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) n = n * 10 + (text[j++] - '0');
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1].ToString();
                // i moves to the last digit, so the loop's increment resumes after the
                // placeholder.
                i = j - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace quenta::fakes
