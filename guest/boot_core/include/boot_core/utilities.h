#pragma once

// Small services of the base code.

#include "guest/function.h"
#include "system_library/matrix.h"

namespace game {

// The digit characters of int_to_string, "0123456789ABCDEF..." as the guest keeps them.
inline constexpr guest::addr_t kDigitCharacters = 0x800743E0;

// The text of `value` in `base` (digits from the game's table) copied to `buffer`.
guest::addr_t int_to_string(guest::Rdram rdram, int32_t value, guest::addr_t buffer, int32_t base);
// (x, y, z, 1) times m; the w argument is not read.
void transform_point_homogeneous(guest::Rdram rdram, FloatMatrix m, float x, float y, float z, float w,
                                 guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z, guest::addr_t out_w);

}  // namespace game
