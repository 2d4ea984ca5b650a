#pragma once
// The policy lives in the core now; kept for the callers not yet moved.
#include "core/EndOfList.h"
