#pragma once
// The scale lives in the core now; kept for the callers not yet moved.
#include "core/VolumeScale.h"
