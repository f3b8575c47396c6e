// Floor kinds 1 and 8: an effect behind the player on the first moving frame and every
// fifth one after it; and the floor routine that does nothing.

#include "calls/player_data.h"
#include "floor_motion.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "player_data/special_floors.h"

namespace game {

namespace {

// Walking, or the first frame of standing (0) or landing (10).
bool player_is_stepping(PlayerRecord player) {
  const uint8_t state = static_cast<uint8_t>(player.action_state().get());
  return player_is_walking(player) ||
         ((state == 0 || state == 10) && (player.flags() & PlayerRecord::kActionChanged) != 0);
}

// One frame of a routine's cadence: true on the frames that spawn.
bool step_cadence(guest::Rdram rdram, guest::Global<int16_t> counter) {
  if (!player_is_stepping(player_record(rdram))) {
    counter(rdram) = 4;
    return false;
  }
  const int16_t c = counter(rdram);
  counter(rdram) = static_cast<int16_t>(c + 1);
  if (c < 4)
    return false;
  counter(rdram) = 0;
  return true;
}

struct StepOffset {
  float dx, dz;
};
StepOffset step_offset(guest::Rdram rdram, PlayerRecord player) {
  const PolarOffset p = polar_offset(rdram, -player.yaw());
  const float r = static_cast<float>(player.collision_width());
  return {r * p.s * 0.2f, r * p.c * 0.2f};
}

}  // namespace

void floor_step_effect_b(guest::Rdram rdram) {
  if (!step_cadence(rdram, data::floor_step_b_counter))
    return;
  const PlayerRecord player = player_record(rdram);
  const StepOffset d = step_offset(rdram, player);
  effects::spawn_effect_0c(rdram, player.pos_x() + d.dx, player.pos_y() + 1.5f, player.pos_z() + d.dz, -player.yaw(),
                           static_cast<float>(data::floor_step_b_toggle(rdram).get()));
  data::floor_step_b_toggle(rdram) = data::floor_step_b_toggle(rdram) == 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800F0864, floor_step_effect_b)

void floor_step_effect_a(guest::Rdram rdram) {
  if (!step_cadence(rdram, data::floor_step_a_counter))
    return;
  const PlayerRecord player = player_record(rdram);
  const StepOffset d = step_offset(rdram, player);
  effects::spawn_effect_23(rdram, 0, player.pos_x() + d.dx, player.pos_y(), player.pos_z() + d.dz, 0.0f);
}
GUEST_FUNCTION(guest::kSection1, 0x800F0B3C, floor_step_effect_a)

void floor_behavior_none(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800F0C9C, floor_behavior_none)

}  // namespace game
