#pragma once
// A form's timer: raises Tick every Interval milliseconds while enabled, on the UI thread.
#include <functional>
#include <string>

namespace quenta::contracts::widgets {

struct TimerEvents {
    std::function<void()> Tick;
};

class ITimer {
public:
    virtual ~ITimer() = default;
    virtual const std::string& Name() const = 0;
    virtual int Interval() const = 0;  // milliseconds; 0 = never ticks
    virtual void SetInterval(int ms) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual TimerEvents& Events() = 0;
};

}  // namespace quenta::contracts::widgets
