/*
 * Turns label captions into accessible names and sets the accessible name and description of
 * controls. Both setters run inside runtime::IgnoreStep, so a failing lookup or control does not
 * escape their noexcept signatures.
 */
#include "quenta/foundation/accessible_text.h"

#include "quenta/foundation/text_lookup.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace quenta::foundation {

std::string NameFromCaption(std::string_view caption) {
    std::string out(caption);
    auto erase = [&out](std::string_view what) {
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what)) out.erase(at, what.size());
    };
    erase("\u3000");  // ideographic space
    // "(&X)" after Chinese captions, a bare "&" before a Latin access key.
    for (size_t at = out.find("(&"); at != std::string::npos; at = out.find("(&")) {
        const size_t close = out.find(')', at);
        // An unclosed "(&" ends the loop; the bare "&" pass that follows still drops its
        // ampersand.
        if (close == std::string::npos) break;
        out.erase(at, close - at + 1);
    }
    erase("&");
    out = runtime::text::Trim(out);
    // Trimming first lets a colon hidden behind trailing spaces be found; at most one trailing
    // colon of each form is removed, then the spaces before it are trimmed.
    for (std::string_view colon : {"\uff1a", ":"})
        if (out.size() >= colon.size() && out.compare(out.size() - colon.size(), colon.size(), colon) == 0)
            out.erase(out.size() - colon.size());
    return runtime::text::Trim(out);
}

void DescribeControl(contracts::widgets::IControl& control, std::string_view nameKey,
                     std::string_view descriptionKey) noexcept {
    runtime::IgnoreStep([&] {
        // An empty description key gives an empty description instead of a lookup of the empty
        // key.
        control.SetAccessibleText(LookupText(nameKey), descriptionKey.empty() ? std::string() : LookupText(descriptionKey));
    });
}

void NameAfterLabel(contracts::widgets::IControl& field, std::string_view labelCaption) noexcept {
    // Only the name changes; the field's current description is passed back unchanged.
    runtime::IgnoreStep([&] { field.SetAccessibleText(NameFromCaption(labelCaption), field.AccessibleDescription()); });
}

}  // namespace quenta::foundation
