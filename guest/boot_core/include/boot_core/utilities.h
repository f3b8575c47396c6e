#pragma once

// Small services of the base code.

#include "guest/function.h"

namespace game {

// The text of `value` in `base` (digits from the game's table) copied to `buffer`.
guest::addr_t int_to_string(guest::Rdram rdram, int32_t value, guest::addr_t buffer, int32_t base);

}  // namespace game
