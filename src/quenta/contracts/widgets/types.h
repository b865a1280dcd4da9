#pragma once
// Value types shared by every widget port: handles, twips rectangles, fonts, key and mouse codes.
#include <cstdint>
#include <string>

namespace quenta::contracts::widgets {

// A window's identity across components: the console hands the navigator its container this way.
using WindowHandle = std::int64_t;

// Geometry is in twips (1/1440 inch) everywhere in the ports.
struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    bool Contains(double x, double y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
};

struct Font {
    std::string name = "Arial";
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    int charset = 0;  // 134 = GB2312
    bool operator==(const Font&) const = default;
};

// Shift state bits of key and mouse events.
namespace shift {
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
}  // namespace shift

// Mouse button bits.
namespace button {
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 4;
}  // namespace button

// Virtual-key codes the key events carry (letters and digits are their ASCII upper-case codes).
namespace vk {
constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18, kEscape = 27,
              kSpace = 32, kPrior = 33, kNext = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
              kRight = 39, kDown = 40, kInsert = 45, kDelete = 46, kNumpad0 = 96, kMultiply = 106,
              kAdd = 107, kSubtract = 109, kDecimal = 110, kDivide = 111, kF1 = 112, kF10 = 121,
              kF11 = 122, kF12 = 123, kF24 = 135;
}  // namespace vk

// Mouse pointers, numbered as the platform's pointer constants.
enum class MousePointer { Default = 0, SizeWE = 9, Hourglass = 11 };

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };

// Why a form is being unloaded (QueryUnload's second argument).
enum UnloadMode : int { kUnloadControlMenu = 0, kUnloadCode = 1, kUnloadAppWindows = 2, kUnloadOwner = 5 };

// Error numbers the controls raise (runtime::Error), as the platform's common controls number them.
namespace widget_err {
constexpr int kIndexOutOfBounds = 35600;
constexpr int kElementNotFound = 35601;  // missing parent, key or image key
constexpr int kKeyNotUnique = 35602;
constexpr int kControlDeleted = 35605;   // a handle to a removed node or item
constexpr int kImageListNotSet = 35613;  // an image key given without an image list
constexpr int kNameInUse = 360;          // a control of that name is already on the form
constexpr int kInvalidWindow = 5;        // an unknown window handle
constexpr int kObjectNotSet = 91;        // a null node or item handle used
}  // namespace widget_err

}  // namespace quenta::contracts::widgets
