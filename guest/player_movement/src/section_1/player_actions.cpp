// The player's action and animation switches that other systems ask for. They grow here
// with the player's movement code: for now the switch stores the new action or
// animation, and the stomp bounce sets the jump integrator's start.

#include "guest/resident_sections.h"
#include "player_movement/player_frame.h"
#include "player_movement/player_record.h"

namespace game {

void player_set_anim(guest::Rdram rdram, uint32_t animation) { player_record(rdram).animation() = animation; }
GUEST_FUNCTION(guest::kSection1, 0x800DFEFC, player_set_anim)

void player_change_action(guest::Rdram rdram, int32_t action) {
  player_record(rdram).action_state() = static_cast<int8_t>(action);
}
GUEST_FUNCTION(guest::kSection1, 0x800E5DA4, player_change_action)

void player_start_stomp_bounce(guest::Rdram rdram) {
  player_change_action(rdram, 4);
  const PlayerRecord player = player_record(rdram);
  player.jump_integrator(0) = 10.0f;
  player.jump_integrator(1) = -2.0f;
  player.jump_integrator(2) = 0.8f;
  player.jump_integrator(3) = -0.75f;
}
GUEST_FUNCTION(guest::kSection1, 0x800E6034, player_start_stomp_bounce)

}  // namespace game
