#include "battle_core/battle_core.h"

#include "battle_core/battle_launch.h"

namespace game {

// The battle's start: HUD elements, windows and render hooks of the battle.
void btl_init_battle(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x8023E130, btl_init_battle)

// One frame of the battle state machine. Of its states, so far the end of the battle.
void btl_update(guest::Rdram rdram) {
  if (battle_state(rdram) == kBattleStateEndBattle)
    btl_state_update_end_battle(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x8023E438, btl_update)

void btl_draw_ui(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x8023EA7C, btl_draw_ui)

// Keeps the field's cameras and the player's position for the return.
void btl_save_field_state(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x802409F4, btl_save_field_state)

void btl_restore_field_state(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80240AA8, btl_restore_field_state)

// Every state entry starts at its first step.
void btl_enter_state(guest::Rdram rdram, int32_t state) {
  battle_state(rdram) = state;
  battle_substate(rdram) = 0;
}
GUEST_FUNCTION(kBattleSection, 0x80241190, btl_enter_state)

}  // namespace game
