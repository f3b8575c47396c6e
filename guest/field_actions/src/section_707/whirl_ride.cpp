// Action overlay 707: the ride around a whirling entity. The entity that caught the
// player keeps it on a circle that settles to 19 to 20 units, turning ever faster while
// lifting it, for 120 frames; then the entity is marked, the shadows are hidden, the
// player blinks and stands again. The action and input locks are held for the ride.

#include "../action_common.h"
#include "../degree_trig.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "field_actions/action_updates.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "player_data/partner_npc.h"

namespace game {

namespace {

enum WhirlPhase : int8_t { kWhirling = 0, kRelease = 1 };

constexpr int32_t kWhirlFrames = 120;
constexpr float kStartAngularSpeed = 6.0f, kMaxAngularSpeed = 40.0f;
constexpr float kStartLift = 50.0f, kWhirlLiftStep = 3.0f, kWhirlMaxLift = 150.0f, kClimbScale = 3.0f;
constexpr float kOuterRadius = 20.0f, kInnerRadius = 19.0f;
constexpr int16_t kBlinkFrames = 50;
constexpr uint32_t kWhirlAnim = 0x8001F;
constexpr int32_t kWhirlSound = 0x2F6;
constexpr uint32_t kWhirlFlags = PlayerRecord::kParasolPose | PlayerRecord::kAirborneSuppressed;

void whirl_entry(guest::Rdram rdram, PlayerRecord player, WhirlBlock block, Entity entity) {
  player.flags() &= ~PlayerRecord::kActionChanged;
  call::player_begin_action_lock(rdram);
  call::player_begin_input_lock(rdram);
  player.flags() |= kWhirlFlags;
  call::player_set_anim(rdram, kWhirlAnim);
  player.action_substate() = kWhirling;
  // The block has to be cleared before the fields below are filled in, or their values would be
  // lost.
  call::fill_zero(rdram, block.address(), WhirlBlock::kSize);
  const float ex = entity.pos().x(), ez = entity.pos().z();
  block.radius() = std::fabs(call::planar_distance(rdram, player.pos_x(), player.pos_z(), ex, ez));
  // The angle runs from the entity to the player. With the measured radius it makes the first
  // whirl step place the player where it already stands, so the ride begins without a jump.
  block.angle() = call::angle_to_point(rdram, ex, ez, player.pos_x(), player.pos_z());
  block.angular_speed() = kStartAngularSpeed;
  block.lift() = kStartLift;
  block.frames() = kWhirlFrames;
  call::sound_play_near_player(rdram, kWhirlSound, 0);
}

void whirl_step(guest::Rdram rdram, PlayerRecord player, WhirlBlock block, Entity entity) {
  // The position uses the angle and radius from before this frame's changes, which take effect in
  // the next update.
  const actions::SinCos around = actions::sincos_of_degrees(rdram, block.angle());
  player.pos_x() = entity.pos().x() + around.sine * block.radius();
  player.pos_z() = entity.pos().z() - around.cosine * block.radius();
  block.angle() = call::wrap_angle_360(rdram, block.angle() - block.angular_speed());
  // The radius moves one unit a frame and stops inside the band: 50 shrinks to 20, 10 grows to 19,
  // and 20.5 becomes 19.5 and stays there.
  if (block.radius() > kOuterRadius)
    block.radius() -= 1.0f;
  else if (block.radius() < kInnerRadius)
    block.radius() += 1.0f;
  // The sine is taken before the angle advances. The climb starts at about 2.3 units a frame at 50
  // degrees, peaks near 3 around 90 and settles at 1.5 once the angle is held at 150.
  const float climb = actions::sine_of_degrees(rdram, block.lift());
  block.lift() += kWhirlLiftStep;
  if (block.lift() > kWhirlMaxLift)
    block.lift() = kWhirlMaxLift;
  player.pos_y() += kClimbScale * climb;
  player.sprite_rotation() = call::wrap_angle_360(rdram, 360.0f - block.angle());
  // The sum is formed in double and rounded to float once, before the cap is applied.
  float speed = static_cast<float>(static_cast<double>(block.angular_speed()) + data::whirl_angular_accel(rdram));
  if (speed > kMaxAngularSpeed)
    speed = kMaxAngularSpeed;
  block.angular_speed() = speed;
  block.frames() -= 1;
  // The entry frame counts as the first of the 120, because entry falls through to the whirl step.
  // The release phase then runs in the update after the last one.
  if (block.frames() == 0) {
    player.action_substate() += 1;
    call::entity_mark_if_bound(rdram, entity);
  }
}

}  // namespace

void action_update_whirl_ride(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const Entity entity(rdram, data::player_holding_entity(rdram));
  const WhirlBlock block(rdram, data::whirl_block_pointer(rdram));
  if (actions::first_frame(player))
    whirl_entry(rdram, player, block, entity);
  switch (player.action_substate()) {
    case kWhirling:
      whirl_step(rdram, player, block, entity);
      break;
    case kRelease:
      call::player_hide_shadow(rdram);
      call::npc_disable_shadow(rdram, NpcRecord(rdram, data::partner_npc(rdram)));
      player.blink_timer() = kBlinkFrames;
      call::player_end_action_lock(rdram);
      call::player_end_input_lock(rdram);
      // This clears the same pair of flags that whirl_entry set, so a flag added to kWhirlFlags is
      // covered at both ends.
      player.flags() &= ~kWhirlFlags;
      call::player_change_action(rdram, kActionStanding);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kWhirlRideSection, 0x802B6000, action_update_whirl_ride)

}  // namespace game
