#pragma once

// The battle code: a section loaded at 0x8023E000 for the length of a battle. The game
// states reach it through the lookup only. Its entries grow here with the battle core.

#include "guest/function.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kBattleSection, 8);

inline constexpr uint32_t kBattleCodeRomStart = 0x16C8E0;
inline constexpr uint32_t kBattleCodeRomEnd = 0x1CC310;
inline constexpr guest::addr_t kBattleCodeAddress = 0x8023E000;

void btl_init_battle(guest::Rdram rdram);
void btl_update(guest::Rdram rdram);
void btl_draw_ui(guest::Rdram rdram);
void btl_save_field_state(guest::Rdram rdram);
void btl_restore_field_state(guest::Rdram rdram);
void btl_enter_state(guest::Rdram rdram, int32_t state);

}  // namespace game
