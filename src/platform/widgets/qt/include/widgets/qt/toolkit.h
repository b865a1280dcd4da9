#pragma once
// The Qt 6 Widgets toolkit. Forms are QWidgets; every control keeps the headless model's state
// and behaviour (widgets_model) and mirrors it into a real widget, whose user input it feeds
// back as the model's user actions. A QApplication must exist before the first form is made.
#include <memory>
#include <string>
#include <vector>

#include "quenta/contracts/widgets/toolkit.h"
#include "widgets/model/toolkit.h"

class QIcon;
class QWidget;

namespace widgets::qt {

namespace w = quenta::contracts::widgets;

std::shared_ptr<widgets::model::HeadlessToolkit> CreateQtToolkit();

// The widget behind a form or control of the Qt toolkit (null for others).
QWidget* WidgetOf(const w::IForm& form);
QWidget* WidgetOf(const w::IControl& control);
// Window handles: forms and hosts of the toolkit, and foreign widgets registered here (the
// console's container), which forms can then be made children of.
QWidget* WidgetForHandle(w::WindowHandle handle);
w::WindowHandle RegisterWindow(QWidget* widget);

// The toolkit's drawn picture of an image key ("KZ5HBBB" and the like), for windows' icons.
QIcon PictureOf(const std::string& imageKey);

// Twips in one pixel at the primary screen's logical DPI (15 at 96 dpi).
double TwipsPerPixel();
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);

// Qt key and modifiers (as ints of Qt::Key and Qt::KeyboardModifiers) to virtual-key code and
// shift bits; 0 for keys without a virtual-key code.
int VirtualKeyOf(int qtKey, int qtModifiers);
int ShiftBitsOf(int qtModifiers);

// What the widgets show, for tests: row texts of a list top to bottom, items of a tree.
std::vector<std::string> ShownRowTexts(const w::IListView& list);
std::size_t ShownNodeCount(const w::ITreeView& tree);
// Width in pixels of a column of a list's report view; -1 for a list that is not Qt's.
int ShownColumnWidth(const w::IListView& list, int column);

}  // namespace widgets::qt
