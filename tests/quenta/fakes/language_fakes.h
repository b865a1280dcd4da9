#pragma once
// Recording fakes of the console's language components: language service, resource-string
// loader (translations per language) and form font loader.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quenta/contracts/language.h"
#include "quenta/contracts/widgets/form.h"
#include "runtime/error.h"

namespace quenta::fakes {

namespace c = quenta::contracts;

class FakeLanguageService : public c::ILanguageService {
public:
    std::string CurrentLanguage() const override {
        ++reads;
        if (fail) throw runtime::Error(429, "Cannot create object", "Z5LangInfo.LangInfo");
        return language;
    }
    std::string language = "CHS";
    bool fail = false;
    mutable int reads = 0;
};

// What every loader of a world shares: the translations and the record of calls.
struct TextLoaderBook {
    std::map<std::string, std::map<std::string, std::string>> translations;  // language -> key -> text
    std::vector<std::pair<std::string, std::string>> loads;                   // (language, key)
    int created = 0;
    bool failLoads = false;
};

class FakeTextLoader : public c::ITextLoader {
public:
    explicit FakeTextLoader(std::shared_ptr<TextLoaderBook> book) : book_(std::move(book)) { ++book_->created; }
    std::string ResFileBaseName() const override { return base_; }
    void ResFileBaseName(const std::string& name) override { base_ = name; }
    std::string LanguageID() const override { return language_; }
    void LanguageID(const std::string& language) override { language_ = language; }
    // The translation of the key in the loader's language; the key itself when there is none.
    std::string LoadString(const std::string& key) override {
        book_->loads.push_back({language_, key});
        if (book_->failLoads) throw runtime::Error(326, "Resource not found", "Z5RESLOADER.Loader");
        auto lang = book_->translations.find(language_);
        if (lang == book_->translations.end()) return key;
        auto it = lang->second.find(key);
        return it == lang->second.end() ? key : it->second;
    }

private:
    std::shared_ptr<TextLoaderBook> book_;
    std::string base_, language_;
};

class FakeFormResourceLoader : public c::IFormResourceLoader {
public:
    void SetFrmFont(c::widgets::IForm& form, const std::string& language) override {
        calls.push_back({form.Name(), language});
        if (fail) throw runtime::Error(5, "Invalid procedure call or argument", "FrmRes.FrmResLoader");
    }
    std::vector<std::pair<std::string, std::string>> calls;  // (form name, language)
    bool fail = false;
};

}  // namespace quenta::fakes
