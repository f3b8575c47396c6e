#pragma once

// The frame counters the battle menu states share with the target choice: frames during
// which a menu state ignores the command wheel's result, and frames before it honours the
// switch between the player and the partner.

#include <cstdint>

#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int32_t> battle_menu_choice_delay{0x802ACC60};
inline constexpr guest::Global<int32_t> battle_menu_switch_delay{0x802ACC6C};

}  // namespace game
