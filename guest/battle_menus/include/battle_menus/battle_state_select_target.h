#pragma once

// Battle state 17: the acting ally picks the target of the chosen move. A pointer stands
// over each target, the directions cycle through them when the move takes one, a box
// names the target, confirm hands over to the ally's move state and cancel goes back to
// the menu state that chose the move.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "game_data/battle_actor.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

void btl_state_update_select_target(guest::Rdram rdram);
void btl_state_draw_select_target(guest::Rdram rdram);

GUEST_DATA(guest::kNoSection, 0x802ACC64, target_choice_pointer_opacity, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802ACC68, target_choice_box_slide, guest::Global<int32_t>)  // -100 up to 0
GUEST_DATA(guest::kNoSection, 0x802ACC70, target_choice_pointer_huds, guest::GlobalArray<int32_t, 24>)
static_assert(data::target_choice_pointer_huds.kCount == BattleActor::kTargets);

// The names the box shows: one per partner, and the enemies' by actor type (game data).
inline constexpr int32_t kPartnerNameCount = 12;
GUEST_DATA(kBattleMenuSection, 0x802AB738, target_choice_partner_names, guest::GlobalArray<uint32_t, 12>)
GUEST_DATA(guest::kNoSection, 0x80281104, battle_actor_type_names, guest::GlobalArray<uint32_t, 256>)

}  // namespace game
