#pragma once

// The frame counters the battle menu states share with the target choice: frames during
// which a menu state ignores the command wheel's result, and frames before it honours the
// switch between the player and the partner.

#include <cstdint>

#include "data/battle_menus.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x802ACC60, battle_menu_choice_delay, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802ACC6C, battle_menu_switch_delay, guest::Global<int32_t>)

}  // namespace game
