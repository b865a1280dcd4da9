#pragma once
// What a test does as the user, on controls of the headless toolkit (or of a toolkit built on it).
// Each helper raises the events a person's action raises, in the same order.
#include <string_view>

#include "quenta/contracts/widgets/toolkit.h"
#include "runtime/date.h"

namespace widgets::model::user {

namespace w = quenta::contracts::widgets;

void ClickNode(w::ITreeView& tree, w::TreeNode node, int button = w::button::kLeft, int shift = 0);
void ExpandNode(w::ITreeView& tree, w::TreeNode node);
void CollapseNode(w::ITreeView& tree, w::TreeNode node);
bool EditNodeLabel(w::ITreeView& tree, w::TreeNode node, std::string_view text);
// Drags `from` onto `onto`; false when the drag was refused or nothing was dropped.
bool DragNode(w::ITreeView& tree, w::TreeNode from, w::TreeNode onto);
// The node a person finds by reading the shown texts from a root down, segments joined by "\\"
// (as the navigator's captions show a path); null when a segment is not present. Finds nothing
// under a collapsed node whose children were never loaded.
w::TreeNode NodeByPath(const w::ITreeView& tree, std::string_view path);
// As NodeByPath, but expands each collapsed ancestor on the way as the user would, so that
// lazily loaded children appear.
w::TreeNode RevealPath(w::ITreeView& tree, std::string_view path);

void ClickItem(w::IListView& list, w::ListItem item, int button = w::button::kLeft, int shift = 0);
void DoubleClickItem(w::IListView& list, w::ListItem item);
void ClickColumn(w::IListView& list, int column);
bool EditItemLabel(w::IListView& list, w::ListItem item, std::string_view text);

void Choose(w::IImageCombo& combo, int index);
void Choose(w::IComboBox& combo, int index);
void PickDate(w::IDatePicker& picker, const runtime::Date& date);
void Click(w::IButton& button);
void Click(w::ICheckBox& box);
void MouseDown(w::IControl& control, int button, int shift, double x, double y);
void MouseMove(w::IControl& control, int button, int shift, double x, double y);
void MouseUp(w::IControl& control, int button, int shift, double x, double y);

// Focuses the box and types the text: each character is a key press (KeyDown through key
// preview, then KeyPress), then inserted. "\b" is backspace.
void Type(w::ITextBox& box, std::string_view text);
// Moves the focus to the next control, validating this one; false when Validate cancelled.
bool Leave(w::IControl& control);
// A key pressed while the form has the focus; true when it reached the focused control.
bool PressKey(w::IForm& form, int keyCode, int shift = 0);
// The close box of the window; false when QueryUnload or Unload cancelled.
bool CloseWindow(w::IForm& form);
void Activate(w::IForm& form);
void Tick(w::ITimer& timer);
// Opens a band as a display would; false when BandOpen cancelled.
bool OpenBand(w::IToolbar& bar, std::string_view bandName);
void ClickTool(w::IToolbar& bar, const std::shared_ptr<w::ITool>& tool);

}  // namespace widgets::model::user
