#pragma once

// What the player's movement commands share: the player actor, the goal set-up with its
// optional remainder correction, and the animations, sounds and dust at the player.

#include "game_data/battle_record.h"
#include "movement_steps.h"

namespace game::player_moves {

using namespace battle_moves;

inline constexpr int32_t kPlayerId = 0;
inline constexpr int32_t kStepDustWalking = 0, kStepDustRunning = 1;
inline constexpr float kRunningPace = 4.0f;
inline constexpr int32_t kSoundJump = 0x160, kSoundLanding = 0x148;
inline constexpr float kTwoPi = 6.28318f;

inline BattleActor player(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

// The goal set-up from the player's position: heading, ground distance, and the speed
// from the time or the time from the preset speed. True when the time was computed.
inline bool goal_setup(guest::Rdram rdram, BattleActor actor) {
  const ActorMotion m = actor.motion();
  copy_to(m.position(), actor.position());
  aim_at_goal(rdram, m, actor.position().x(), actor.position().y(), actor.position().z());
  if (m.move_time() != 0) {
    m.pace() = m.distance() / static_cast<float>(m.move_time());
    return false;
  }
  m.move_time() = as_move_time(truncated_frames(m.distance() / m.pace()));
  return true;
}

// The remainder correction: T steps of the speed cover the distance.
inline void correct_speed(ActorMotion m, bool computed) {
  const float t = static_cast<float>(m.move_time());
  const float covered = computed ? t * m.pace() : (m.distance() / t) * t;
  m.pace() = (m.distance() - covered) / t + m.pace();
}

inline void anim(guest::Rdram rdram, int32_t id) { call::change_actor_part_anim(rdram, kPlayerId, 0, id); }

inline void sound(guest::Rdram rdram, BattleActor actor, int32_t id) {
  call::sound_play_positional(rdram, id, 0, actor.position().x(), actor.position().y(), actor.position().z());
}

inline void dust(guest::Rdram rdram, BattleActor actor, int32_t mode) {
  call::emit_step_dust(rdram, mode, actor.position().x(), actor.position().y(), actor.position().z(), actor.yaw());
}

inline float sine_of_degrees(guest::Rdram rdram, float degrees) {
  return call::sine_radians(rdram, (degrees * kTwoPi) / 360.0f);
}

inline int16_t count_down_time(ActorMotion m) {
  m.move_time() = static_cast<int16_t>(static_cast<uint16_t>(m.move_time()) - 1u);
  return m.move_time();
}

}  // namespace game::player_moves
