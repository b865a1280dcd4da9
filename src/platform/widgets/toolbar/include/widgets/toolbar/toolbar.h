#pragma once
// The standard-C++ toolbar model behind quenta::contracts::widgets::IToolbar.
#include <memory>

#include "quenta/contracts/widgets/toolbar.h"

namespace widgets::toolbar {

std::shared_ptr<quenta::contracts::widgets::IToolbar> CreateToolbar();

}  // namespace widgets::toolbar
