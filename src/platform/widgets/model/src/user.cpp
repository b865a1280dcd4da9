/*
 * Acts out user input on controls and forms of the headless model. Each entry point casts the
 * interface to its model class with As and calls that class's User* method, and controls of any
 * other kind raise std::invalid_argument. Type turns text into key events: the form's KeyDown
 * comes first, then the box's KeyPress. NodeByPath and RevealPath find tree nodes by
 * backslash-separated node texts; RevealPath also expands the nodes along the way.
 */
#include "widgets/model/user.h"

#include <algorithm>
#include <stdexcept>

#include "widgets/model/form.h"

namespace widgets::model::user {
namespace {

// Casts the port to the model class T, or throws std::invalid_argument when the object is not one.
template <class T, class P>
T& As(P& port) {
    if (auto* t = dynamic_cast<T*>(&port)) return *t;
    throw std::invalid_argument("not a control of the headless toolkit");
}

// The virtual-key code a typed character presses, 0 for characters without a key of their own.
int KeyOfChar(int c) {
    // A lowercase letter presses its uppercase key, so 'a' (97) gives 65. Uppercase letters,
    // digits, space and backspace (8) give their own code, and '.' has a code of its own.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == 8) return c;
    if (c == '.') return 190;
    return 0;
}

// Decodes one UTF-8 sequence and moves i past it; the lead byte gives the length. Example: bytes
// 0xC3 0xA9 give extra 1 and cp 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9. A sequence cut short
// ends at the string's end.
int NextCodePoint(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    int cp = c & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

}  // namespace

void ClickNode(w::ITreeView& t, w::TreeNode n, int button, int shift) { As<TreeView>(t).UserClick(n, button, shift); }
void ExpandNode(w::ITreeView& t, w::TreeNode n) { As<TreeView>(t).UserSetExpanded(n, true); }
void CollapseNode(w::ITreeView& t, w::TreeNode n) { As<TreeView>(t).UserSetExpanded(n, false); }
bool EditNodeLabel(w::ITreeView& t, w::TreeNode n, std::string_view text) {
    return As<TreeView>(t).UserEditLabel(n, text);
}
bool DragNode(w::ITreeView& t, w::TreeNode from, w::TreeNode onto) { return As<TreeView>(t).UserDrag(from, onto); }

namespace {

// Example: for "A\\B", "A" is matched among the roots and, if expand is set, expanded. "B" is then
// matched among A's children. Matching compares texts exactly, takes the first sibling that
// matches, and gives an empty handle as soon as a segment has no match. An empty path or a
// trailing backslash means an empty segment, which matches only an empty text.
w::TreeNode FindPath(w::ITreeView& tree, std::string_view path, bool expand) {
    w::TreeNode level = tree.FirstRoot();
    w::TreeNode found;
    std::size_t start = 0;
    while (start <= path.size()) {
        // find gives npos when no separator is left; min clamps that to the end of the path.
        const std::size_t end = std::min(path.find('\\', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        found = {};
        for (w::TreeNode n = level; n; n = n.Next())
            if (n.Text() == segment) {
                found = n;
                break;
            }
        if (!found || end == path.size()) return found;
        // Expands through ExpandNode, so it runs as a user expansion, with the same checks and
        // events.
        if (expand && !found.Expanded()) ExpandNode(tree, found);
        level = found.FirstChild();
        start = end + 1;
    }
    return found;
}

}  // namespace

// With expand false, FindPath does not change the tree.
w::TreeNode NodeByPath(const w::ITreeView& tree, std::string_view path) {
    return FindPath(const_cast<w::ITreeView&>(tree), path, false);
}
w::TreeNode RevealPath(w::ITreeView& tree, std::string_view path) { return FindPath(tree, path, true); }

void ClickItem(w::IListView& l, w::ListItem i, int button, int shift) { As<ListView>(l).UserClick(i, button, shift); }
void DoubleClickItem(w::IListView& l, w::ListItem i) { As<ListView>(l).UserDoubleClick(i); }
void ClickColumn(w::IListView& l, int column) { As<ListView>(l).UserColumnClick(column); }
bool EditItemLabel(w::IListView& l, w::ListItem i, std::string_view text) {
    return As<ListView>(l).UserEditLabel(i, text);
}

void Choose(w::IImageCombo& c, int index) { As<ImageCombo>(c).UserChoose(index); }
void Choose(w::IComboBox& c, int index) { As<ComboBox>(c).UserChoose(index); }
void PickDate(w::IDatePicker& p, const runtime::Date& d) { As<DatePicker>(p).UserPick(d); }
void Click(w::IButton& b) { As<Button>(b).UserClick(); }
void Click(w::ICheckBox& b) { As<CheckBox>(b).UserClick(); }
void MouseDown(w::IControl& c, int b, int s, double x, double y) { As<ControlBase>(c).UserMouseDown(b, s, x, y); }
void MouseMove(w::IControl& c, int b, int s, double x, double y) { As<ControlBase>(c).UserMouseMove(b, s, x, y); }
void MouseUp(w::IControl& c, int b, int s, double x, double y) { As<ControlBase>(c).UserMouseUp(b, s, x, y); }

// Focuses the box if needed, then sends each code point in turn. A character with a key code goes
// to the form's KeyDown first, and any outcome other than Passed swallows it. Characters without a
// key code skip KeyDown and go straight to KeyPress.
void Type(w::ITextBox& box, std::string_view text) {
    auto& tb = As<TextBox>(box);
    auto& form = tb.OwnerForm();
    if (!tb.HasFocus()) tb.SetFocus();
    for (std::size_t i = 0; i < text.size();) {
        int c = NextCodePoint(text, i);
        int key = KeyOfChar(c);
        if (key && form.UserKeyDown(key, 0) != KeyOutcome::Passed) continue;
        tb.UserKeyPress(c);
    }
}

// Returns true at once when the control does not have focus.
bool Leave(w::IControl& control) {
    auto& c = As<ControlBase>(control);
    auto& form = c.OwnerForm();
    if (form.Focused() != &c) return true;
    // Focus moves forward first. If it comes back to the same control, that control is the only
    // focusable one, and focus is then cleared instead.
    form.FocusNext(false);
    if (form.Focused() == &c) return form.MoveFocusTo(nullptr);  // the only focusable control
    return form.Focused() != &c;
}

// Returns true when the form let the key pass rather than handling it.
bool PressKey(w::IForm& form, int keyCode, int shift) {
    return As<FormImpl>(form).UserKeyDown(keyCode, shift) == KeyOutcome::Passed;
}
bool CloseWindow(w::IForm& form) { return As<FormImpl>(form).UserClose(); }
void Activate(w::IForm& form) { As<FormImpl>(form).UserActivate(); }
void Tick(w::ITimer& timer) { As<Timer>(timer).Tick(); }

// An unknown band name throws instead of returning false. The result is the toolbar's answer to
// opening the band.
bool OpenBand(w::IToolbar& bar, std::string_view bandName) {
    auto band = bar.Band(bandName);
    if (!band) throw std::invalid_argument("no band named " + std::string(bandName));
    return bar.OpenBand(band);
}

void ClickTool(w::IToolbar& bar, const std::shared_ptr<w::ITool>& tool) { bar.ClickTool(tool); }

}  // namespace widgets::model::user
