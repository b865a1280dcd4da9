#pragma once
// Labels, frames, picture boxes and the host into which another component's control is placed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quenta/contracts/widgets/control.h"

namespace quenta::contracts::widgets {

class ILabel : public IControl {
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    // An auto-sized label takes the width and height of its text whenever the caption changes.
    virtual bool AutoSize() const = 0;
    virtual void SetAutoSize(bool on) = 0;
    virtual bool WordWrap() const = 0;
    virtual void SetWordWrap(bool on) = 0;
};

// A captioned container (controls may be placed in it).
class IFrame : public IControl {
public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
};

// A plain container; with a border or without (controls may be placed in it).
class IPictureBox : public IControl {
public:
    virtual bool HasBorder() const = 0;
    virtual void SetBorder(bool on) = 0;
    // The colour its area is filled with, 0xRRGGBB; none (the default) leaves it unpainted.
    virtual std::optional<std::uint32_t> FillColor() const = 0;
    virtual void SetFillColor(std::optional<std::uint32_t> rgb) = 0;
    // A picture box takes no focus unless made a tab stop (a splitter handle moved by keys).
    virtual bool TabStop() const = 0;
    virtual void SetTabStop(bool on) = 0;
};

// An empty child window with a handle of its own: a component places its control there.
class IHostControl : public IControl {
public:
    virtual WindowHandle Handle() = 0;
};

}  // namespace quenta::contracts::widgets
