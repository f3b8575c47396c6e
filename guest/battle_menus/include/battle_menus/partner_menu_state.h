#pragma once

// Battle state 14, the partner's turn menu: the partner and the player trade places, the
// command wheel offers the partner's commands, and the chosen command opens a list or
// commits an action and hands over to another battle state.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

void btl_state_update_partner_menu(guest::Rdram rdram);
void btl_state_draw_partner_menu(guest::Rdram rdram);

// Game data of the partner's wheel: per partner the animation while the wheel shows and
// when a command is chosen, and a row of icons (the wheel icon enabled and disabled, then
// four move icons); the strategies and the third command's icons; option titles by kind.
inline constexpr int32_t kPartnerMenuRows = 12;
GUEST_DATA(kBattleMenuSection, 0x802AB520, partner_menu_wheel_anims, guest::GlobalArray<uint32_t, 12>)
GUEST_DATA(kBattleMenuSection, 0x802AB558, partner_menu_chosen_anims, guest::GlobalArray<uint32_t, 12>)
struct PartnerMenuIconRow : guest::Record<PartnerMenuIconRow, 0x28> {
  using Record::Record;
  GUEST_FIELD(uint32_t, wheel_icon, 0x00);
  GUEST_FIELD(uint32_t, wheel_icon_disabled, 0x04);
  GUEST_ARRAY(uint32_t, move_icons, 0x08, 8);  // move i: 2i enabled, 2i + 1 disabled
};
inline constexpr guest::GlobalRecordArray<PartnerMenuIconRow, kPartnerMenuRows> partner_menu_icon_rows{0x802AB590};
GUEST_DATA(kBattleMenuSection, 0x802AB478, partner_menu_strategy_icons, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kBattleMenuSection, 0x802AB390, partner_menu_third_icons, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kBattleMenuSection, 0x802AB398, partner_menu_special_icons,
           guest::GlobalArray<uint32_t, 2>)  // enabled, disabled
GUEST_DATA(kBattleMenuSection, 0x802AB4C0, battle_menu_option_titles, guest::GlobalArray<uint32_t, 12>)

}  // namespace game
