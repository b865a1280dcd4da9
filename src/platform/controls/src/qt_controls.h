#pragma once
// The Qt stand-ins: the headless records plus a panel that shows them.
#include <memory>
#include <string>

#include "controls/stand_in.h"

namespace widgets::model {
class HeadlessToolkit;
}

namespace platform::controls {

std::shared_ptr<FunctionControl> MakeQtFunctionControl(const std::string& progId,
                                                       std::shared_ptr<widgets::model::HeadlessToolkit> toolkit);
std::shared_ptr<ConsoleControl> MakeQtConsoleControl(const std::string& progId);

}  // namespace platform::controls
