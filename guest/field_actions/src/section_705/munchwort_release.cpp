// Action overlay 705: the release from a munchwort. The plant throws the player up and
// forward along the facing heading in a fixed parabola; the camera target follows, the
// player lands with a sound and a landing pose, holds a recovery pose and stands again.
// The state holds an action lock and an input lock of its own and the game flag that
// keeps encounters away, all released only at the end.

#include "../action_common.h"
#include "../camera_follow.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "entity_kinds/block_content.h"
#include "field_actions/action_updates.h"
#include "game_data/display_list.h"

namespace game {

namespace {

enum MunchwortPhase : int8_t { kStart = 0, kRising = 1, kFalling = 2, kLandingPose = 3, kRecovery = 5 };

constexpr float kThrowVelocity = 16.0f, kThrowStep = 1.875f, kThrowGravity = 1.0f;
constexpr int16_t kRecoveryFrames = 15;
constexpr uint32_t kThrowAnim = 0x1002E, kLandingAnim = 0x80003, kRecoveryAnim = 0x10030;
constexpr int32_t kLandingSound = 0x162;

void throw_step(guest::Rdram rdram, PlayerRecord player) {
  player.pos_y() += data::munchwort_velocity(rdram);
  data::munchwort_velocity(rdram) -= data::munchwort_gravity(rdram);
  call::move_point_by_heading(rdram, player.pos_x().address(), player.pos_z().address(), data::munchwort_step(rdram),
                              data::munchwort_heading(rdram));
}

}  // namespace

void action_update_use_munchwort(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player)) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    player.action_substate() = kStart;
    data::game_flags(rdram) |= kGameFlagKindHolds;
    call::player_begin_action_lock(rdram);
    call::player_begin_input_lock(rdram);
  }
  switch (player.action_substate()) {
    case kStart:
      call::player_set_anim(rdram, kThrowAnim);
      data::munchwort_velocity(rdram) = kThrowVelocity;
      data::munchwort_step(rdram) = kThrowStep;
      data::munchwort_gravity(rdram) = kThrowGravity;
      data::munchwort_heading(rdram) = player.facing_heading().get();
      player.action_substate() = kRising;
      break;
    case kRising:
      throw_step(rdram, player);
      actions::camera_target_to_player(rdram, player);
      if (data::munchwort_velocity(rdram) <= 0.0f)
        player.action_substate() = kFalling;
      break;
    case kFalling: {
      throw_step(rdram, player);
      actions::camera_target_to_player(rdram, player);
      guest::Frame frame(rdram);
      const guest::addr_t collider = frame.bytes(4);
      const float y = call::player_test_vertical_move(rdram, data::munchwort_velocity(rdram), collider);
      if (guest::load<int32_t>(rdram, collider) >= 0) {
        call::sound_play_near_player(rdram, kLandingSound, 0);
        call::player_set_anim_held(rdram, kLandingAnim);
        player.pos_y() = y;
        player.action_substate() = kLandingPose;
      }
      break;
    }
    case kLandingPose:
      if (player.anim_notify() != 0) {
        call::player_set_anim_held(rdram, kRecoveryAnim);
        player.action_substate() = kRecovery;
        player.action_timer() = kRecoveryFrames;
      }
      break;
    case kRecovery:
      if (player.action_timer() != 0) {
        player.action_timer() -= 1;
        break;
      }
      call::player_end_action_lock(rdram);
      call::player_end_input_lock(rdram);
      call::player_change_action(rdram, kActionStanding);
      data::game_flags(rdram) &= ~kGameFlagKindHolds;
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kMunchwortSection, 0x802B6000, action_update_use_munchwort)

}  // namespace game
