#pragma once

// Battle state 17: the acting ally picks the target of the chosen move. A pointer stands
// over each target, the directions cycle through them when the move takes one, a box
// names the target, confirm hands over to the ally's move state and cancel goes back to
// the menu state that chose the move.

#include <cstdint>

#include "battle_core/battle_actor.h"
#include "battle_core/battle_menu_states.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

void btl_state_update_select_target(guest::Rdram rdram);
void btl_state_draw_select_target(guest::Rdram rdram);

inline constexpr guest::Global<int32_t> target_choice_pointer_opacity{0x802ACC64};
inline constexpr guest::Global<int32_t> target_choice_box_slide{0x802ACC68};  // -100 up to 0
inline constexpr guest::GlobalArray<int32_t, BattleActor::kTargets> target_choice_pointer_huds{0x802ACC70};

// The names the box shows: one per partner, and the enemies' by actor type (game data).
inline constexpr int32_t kPartnerNameCount = 12;
inline constexpr guest::GlobalArray<uint32_t, kPartnerNameCount> target_choice_partner_names{0x802AB738};
inline constexpr guest::GlobalArray<uint32_t, 256> battle_actor_type_names{0x80281104};

}  // namespace game
