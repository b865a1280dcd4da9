#pragma once
#include "quenta/first/a.h"
