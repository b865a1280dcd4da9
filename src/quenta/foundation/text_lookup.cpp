/*
 * Translates Simplified Chinese keys into the console language. LookupText checks a cache in the
 * module state. Otherwise Translate asks a text loader kept there, which is rebuilt when the
 * language changes, and the result is stored. FormatText and LookupPathText build on LookupText,
 * filling placeholders or translating each part of a delimited path, and they fall back to
 * untranslated text on failure.
 */
#include "quenta/foundation/text_lookup.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/foundation/language.h"
#include "quenta/session/framework_objects.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::foundation {

namespace text = runtime::text;

namespace {

constexpr std::string_view kResFileBaseName = "TRO";

// A fresh loader in the console's current language.
void PrepareLoader(ModuleState& state) {
    // The old loader is dropped first, so a failed creation leaves textLoader empty and the next
    // Translate tries again.
    state.textLoader.reset();
    auto loader = runtime::CreateObject<contracts::ITextLoader>(contracts::progid::kTextLoader);
    state.textLoader = loader;
    loader->ResFileBaseName(std::string(kResFileBaseName));
    loader->LanguageID(CurrentLanguage());
    state.textLoaderReady = true;
}

std::string Translate(ModuleState& state, const std::string& key) {
    if (!state.textLoaderReady || !state.textLoader) PrepareLoader(state);
    // A language change during the process reaches the loader here; cached texts stay.
    if (state.textLoader->LanguageID() != CurrentLanguage()) PrepareLoader(state);
    const std::string lang = text::ToUpperAscii(CurrentLanguage());
    // In Simplified Chinese the key itself is the text, and the loader is not asked.
    if (lang == kLanguageSimplified) return key;
    std::string result = state.textLoader->LoadString(key);
    // English only swaps the word Project for Item; the search ignores letter case.
    if (lang == kLanguageEnglish) {
        if (text::ContainsNoCase(result, "Project")) result = text::ReplaceNoCase(result, "Project", "Item");
    } else if (lang == kLanguageTraditional) {
        // Copies the text between hits and puts the replacement term at each hit; e.g. "A專案B"
        // becomes "A項目B".
        std::string out;
        for (std::size_t at = 0;;) {
            const std::size_t hit = result.find("專案", at);
            // When no hit remains, npos as the length copies the rest of the text.
            out.append(result, at, hit == std::string::npos ? std::string::npos : hit - at);
            if (hit == std::string::npos) break;
            out += "項目";
            at = hit + std::string_view("專案").size();
        }
        result = std::move(out);
    }
    return result;
}

}  // namespace

std::string LookupText(std::string_view rawKey, bool skipCache) noexcept {
    runtime::PreserveError keep;  // callers often build a message while handling their own error
    std::string key;
    try {
        key = text::Trim(rawKey);
        // A blank key returns the raw key, untrimmed; e.g. "  " comes back as "  ".
        if (key.empty()) return std::string(rawKey);
        ModuleState& state = State();
        if (!skipCache) {
            auto hit = state.textCache.find(key);
            // An empty entry is no hit: the loader is asked again.
            if (hit != state.textCache.end() && !hit->second.empty()) return hit->second;
        }
        std::string result = Translate(state, key);
        // Stored even when empty, but an empty entry is translated again on the next lookup.
        state.textCache.insert_or_assign(key, result);
        return result;
    } catch (...) {
        runtime::IgnoreStep([&] {
            if (!key.empty()) State().textCache.insert_or_assign(key, key);
        });
        return key;
    }
}

std::string FormatText(std::string_view templateKey, const runtime::VariantArray& args) {
    try {
        // Both branches format with the same args; only the template differs.
        return session::CommonUtilities().FormatPlaceholders(LookupText(templateKey), args);
    } catch (...) {
        return session::CommonUtilities().FormatPlaceholders(std::string(templateKey), args);
    }
}

std::string LookupPathText(std::string_view path, std::string_view delimiter) noexcept {
    return runtime::Preserving<std::string>(std::string(path), [&] {
        // Simplified Chinese needs no lookup, so the path comes back as it is.
        if (text::ToUpperAscii(CurrentLanguage()) == kLanguageSimplified) return std::string(path);
        std::string result;
        // Each part is appended with a leading delimiter, which the final substr strips; e.g.
        // "A\B" with "\" builds "\a\b" and returns "a\b", where a and b are the looked-up parts.
        auto append = [&](std::string_view part) {
            result += delimiter;
            result += LookupText(part);
        };
        // An empty delimiter would match at every position, so the whole path is looked up as one
        // part.
        if (delimiter.empty()) {
            append(path);
        } else {
            std::size_t at = 0;
            for (std::size_t hit; (hit = path.find(delimiter, at)) != std::string_view::npos;
                 at = hit + delimiter.size())
                append(path.substr(at, hit - at));
            // The part after the last delimiter, or the whole path when there is none, is always
            // appended.
            append(path.substr(at));
        }
        // Reached only with an empty delimiter and an empty lookup result.
        if (result.empty()) return std::string(path);
        return result.substr(delimiter.size());
    });
}

}  // namespace quenta::foundation
