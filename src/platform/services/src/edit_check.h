#pragma once
// Edits over the row as it is now: a dialog keeps what it showed, and a write stores only the
// fields the user changed. A field that another console changed meanwhile to another value
// refuses the whole edit, so that neither user's change is lost without a word.
#include <string>
#include <string_view>
#include <vector>

namespace services {

// One field of an edit: as the dialog showed it, as the user left it, as the row holds it now.
struct EditedField {
    std::string caption;  // as the dialog labels it
    std::string original, edited, current;

    bool Changed() const { return edited != original; }
    // Both users changed it, to different values.
    bool Conflicts() const { return Changed() && current != original && current != edited; }
};

// The object as the user saw it: its kind and its name in quotes.
std::string ObjectText(std::string_view kind, const std::string& name);

// Raises kConcurrentChange, naming the fields both users changed, when there is one.
void CheckNoLostUpdate(const std::string& object, const std::vector<EditedField>& fields);
[[noreturn]] void ThrowDeletedMeanwhile(const std::string& object);

}  // namespace services
