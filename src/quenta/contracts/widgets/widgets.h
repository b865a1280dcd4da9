#pragma once
// All widget ports in one include.
#include "quenta/contracts/widgets/toolkit.h"
