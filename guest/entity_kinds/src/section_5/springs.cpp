// The launch and hold springs.

#include "entity_kinds/springs.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "entities_models/entity_commands.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"

namespace game {

namespace {

// Floor contact drives both springs: each idle step polls for it, then starts the model's bounce
// script, runs the entity's command list and plays the sound. The setup function stores the launch
// height from creation argument 0, which the hold spring's idle step and the launch function read
// later. The hold spring also locks the player's input, and the release function ends that lock.
constexpr guest::addr_t kSpringBounceScript = 0x1E4;
constexpr int32_t kSoundSpring = 0x2086;
constexpr int32_t kActionSpringLaunch = 0x26;
constexpr uint32_t kPlayerSpringLaunched = 0x00800000;
constexpr uint8_t kSpringCameraHold = 5;
constexpr int32_t kHoldSpringHighLaunch = 70;

SpringData spring_data(guest::Rdram rdram, Entity entity) { return SpringData(rdram, entity.data_buffer()); }

// The player landed on the spring outside a partner ability.
bool spring_landed_on(guest::Rdram rdram, Entity entity) {
  // Contact alone is not enough: during the partner ability action the spring stays idle even when
  // the floor bit is set.
  return player_record(rdram).action_state() != kActionPartnerAbility &&
         (entity.contact_set() & kEntityContactFloor) != 0;
}

void spring_bounce(guest::Rdram rdram, Entity entity) {
  call::animator_start_script(rdram, entity.model_id(), kSpringBounceScript);
}

void spring_sound(guest::Rdram rdram, Entity entity) {
  call::sound_play_positional(rdram, kSoundSpring, 0, entity.pos().x().get(), entity.pos().y().get(),
                              entity.pos().z().get());
}

}  // namespace

void entity_LaunchSpring_idle_step(guest::Rdram rdram, Entity entity) {
  if (!spring_landed_on(rdram, entity))
    return;
  const PlayerRecord player = player_record(rdram);
  player.camera_hold_frames() = kSpringCameraHold;
  // One write clears the falling flag and sets the launched bit, leaving the player's other flags
  // as they were.
  player.flags() = (player.flags() & ~PlayerRecord::kFalling) | kPlayerSpringLaunched;
  spring_bounce(rdram, entity);
  // The launch action depends on a nonzero result here, while the command list and the sound
  // follow either way.
  if (call::entity_mark_if_bound(rdram, entity) != 0)
    call::player_change_action(rdram, kActionSpringLaunch);
  call::run_entity_commandlist(rdram, entity);
  spring_sound(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E5FB0, entity_LaunchSpring_idle_step)

void entity_HoldSpring_idle_step(guest::Rdram rdram, Entity entity) {
  if (!spring_landed_on(rdram, entity))
    return;
  const PlayerRecord player = player_record(rdram);
  // A height of 70 sets the camera hold; at 69 the field keeps its previous value.
  if (spring_data(rdram, entity).launch_height() >= kHoldSpringHighLaunch)
    player.camera_hold_frames() = kSpringCameraHold;
  spring_bounce(rdram, entity);
  call::entity_mark_if_bound(rdram, entity);
  call::run_entity_commandlist(rdram, entity);
  spring_sound(rdram, entity);
  // The lock begins after the command list has run and lasts until entity_Spring_release_player
  // ends it. Clearing the speed drops what the player arrived with.
  call::player_begin_input_lock(rdram);
  player.speed() = 0.0f;
}
GUEST_FUNCTION(guest::kSection5, 0x802E6064, entity_HoldSpring_idle_step)

void entity_Spring_launch_player(guest::Rdram rdram, Entity entity) {
  call::player_change_action(rdram, kActionRiseToHeight);
  const PlayerRecord player = player_record(rdram);
  // These fields are written after the action change, so they stand whatever that call did to
  // them. The last two pair the launch height with the spring's own y.
  player.jump_v1() = 0.0f;
  player.jump_v0() = 15.0f;
  player.jump_v2() = static_cast<float>(spring_data(rdram, entity).launch_height());
  player.jump_v3() = entity.pos().y();
}
GUEST_FUNCTION(guest::kSection5, 0x802E6118, entity_Spring_launch_player)

void entity_Spring_release_player(guest::Rdram rdram, Entity) { call::player_end_input_lock(rdram); }
GUEST_FUNCTION(guest::kSection5, 0x802E6178, entity_Spring_release_player)

void entity_Spring_no_op(guest::Rdram, Entity) {}
GUEST_FUNCTION(guest::kSection5, 0x802E6194, entity_Spring_no_op)

void entity_Spring_setup(guest::Rdram rdram, Entity entity) {
  spring_data(rdram, entity).launch_height() = static_cast<int32_t>(data::entity_creation_arguments(rdram, 0));
}
GUEST_FUNCTION(guest::kSection5, 0x802E619C, entity_Spring_setup)

}  // namespace game
