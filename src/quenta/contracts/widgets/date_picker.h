#pragma once
// Date picker. Change is raised when the user picks a date, not when code sets one.
#include <functional>

#include "quenta/contracts/widgets/control.h"
#include "runtime/date.h"

namespace quenta::contracts::widgets {

struct DatePickerEvents : ControlEvents {
    std::function<void()> Change;
};

class IDatePicker : public IControl {
public:
    DatePickerEvents& Events() override = 0;
    virtual runtime::Date Value() const = 0;  // the date part only
    virtual void SetValue(const runtime::Date& date) = 0;
};

}  // namespace quenta::contracts::widgets
