#pragma once
// Fixture of the folder check: includes from second/, which includes from here.
#include "quenta/second/b.h"
