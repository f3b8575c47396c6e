#pragma once

// Images drawn as texture rectangles cut to a clip rectangle, and the integer logarithm
// their texture wrap masks are sized with.

#include "guest/function.h"

namespace game {

// The number of divisions by `base` that bring `value` to 1 or below (at least 1).
int32_t int_log_ceil(guest::Rdram rdram, int32_t value, uint32_t base);

}  // namespace game
