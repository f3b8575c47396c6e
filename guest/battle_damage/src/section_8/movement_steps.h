#pragma once

// The steps every battle movement command shares, written once for the three movement
// records (an actor's, its second one and a part's, whose views name the same fields):
// the arc and drop set-ups, the ballistic frame step, the countdown, and the calling
// pattern's state words in the script.

#include <cmath>
#include <cstdint>
#include <limits>

#include "audio_engine/sfx_player.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "script_interpreter/native.h"

namespace game::battle_moves {

// The script's words that a movement command keeps across frames.
inline constexpr int32_t kState = 0;   // 0 set-up pending, 1 moving, further values per command
inline constexpr int32_t kActor = 1;   // the moved actor
inline constexpr int32_t kSecond = 2;  // the moved part, or a flag argument
inline constexpr int32_t kThird = 3;   // a flag argument

inline constexpr int32_t kLandingDust = 2;  // `emit_step_dust` mode

// The calling pattern's first step: a new execution of the command starts at set-up.
inline void begin(ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(kState) = 0;
}

inline int32_t state(ScriptInstance script) { return static_cast<int32_t>(script.scratch(kState)); }
inline void set_state(ScriptInstance script, int32_t value) { script.scratch(kState) = static_cast<uint32_t>(value); }

inline BattleActor moved_actor(ScriptInstance script) {
  return BattleActor(script.rdram(), static_cast<guest::addr_t>(script.scratch(kActor)));
}
inline ActorPartRecord moved_part(ScriptInstance script) {
  return ActorPartRecord(script.rdram(), static_cast<guest::addr_t>(script.scratch(kSecond)));
}

// A frame count from a quotient, truncated toward zero; a quotient no 32-bit count holds
// (a distance over a speed of 0) gives 0 frames rather than an undefined conversion.
inline int32_t truncated_frames(float quotient) {
  if (!std::isfinite(quotient) || std::fabs(quotient) >= 2147483648.0f)
    return 0;
  return static_cast<int32_t>(quotient);
}

// The move time as the record keeps it: the low 16 bits, signed.
inline int16_t as_move_time(int32_t frames) { return static_cast<int16_t>(static_cast<uint16_t>(frames)); }

// Steps 1 to 3 of both set-ups: the moving position from `start`, heading and distance.
template <class Motion>
void aim_at_goal(guest::Rdram rdram, Motion m, float x, float y, float z) {
  m.position().set(x, y, z);
  m.heading() = call::angle_to_point(rdram, x, z, m.goal().x(), m.goal().z());
  m.distance() = call::planar_distance(rdram, x, z, m.goal().x(), m.goal().z());
}

enum class ZeroTime { kStop, kGoOn };

// The arc set-up from (x, y, z) toward the record's goal, with `dy` the height to climb.
// False when the move time comes out 0 and `zero` says to stop there, before the speed and
// the vertical velocity are touched.
template <class Motion>
bool arc_setup(guest::Rdram rdram, Motion m, float x, float y, float z, float dy, ZeroTime zero = ZeroTime::kStop) {
  aim_at_goal(rdram, m, x, y, z);
  const float d = m.distance();
  if (m.move_time() != 0)
    m.pace() = d / static_cast<float>(m.move_time());
  else
    m.move_time() = as_move_time(truncated_frames(d / m.pace()));
  if (m.move_time() == 0 && zero == ZeroTime::kStop)
    return false;
  const float t = static_cast<float>(m.move_time());
  const float rem = d - t * m.pace();
  m.pace() = rem / t + m.pace();
  m.vertical_velocity() = dy / t + (t * m.gravity()) * 0.5f;
  return true;
}

// The drop set-up: from rest, a gravity that covers the height to the goal in the time.
template <class Motion>
void drop_setup(guest::Rdram rdram, Motion m, float x, float y, float z) {
  aim_at_goal(rdram, m, x, y, z);
  const float d = m.distance();
  const float dy = m.goal().y() - y;
  if (m.move_time() != 0)
    m.pace() = d / static_cast<float>(m.move_time());
  else
    m.move_time() = as_move_time(truncated_frames(d / m.pace()));
  const float t = static_cast<float>(m.move_time());
  m.vertical_velocity() = 0.0f;
  const float per_frame = dy / t - m.vertical_velocity();
  m.gravity() = static_cast<float>(static_cast<double>(per_frame) / (static_cast<double>(-t) * 0.5));
}

// One frame of ballistic motion: the height by the vertical velocity, which gravity then
// reduces, and the ground position along the heading by the speed.
template <class Motion, class Offset>
void ballistic_step(guest::Rdram rdram, Motion m, Offset offset) {
  m.position().y() = m.position().y() + m.vertical_velocity();
  m.vertical_velocity() = m.vertical_velocity() - m.gravity();
  offset(rdram, m.position().address(), m.pace(), m.heading());
}

// The countdown after a frame's step: true when the command is finished.
template <class Motion>
bool count_down(Motion m) {
  m.move_time() = static_cast<int16_t>(static_cast<uint16_t>(m.move_time()) - 1u);
  return m.move_time() <= 0;
}

inline void copy_to(Vec3f to, Vec3f from) { to.set(from.x(), from.y(), from.z()); }

// The actor's jump sound (none when its id is 0) at the actor's position.
inline void play_at(guest::Rdram rdram, uint32_t sound, Vec3f at) {
  if (sound != 0)
    call::sound_play_positional(rdram, static_cast<int32_t>(sound), 0, at.x(), at.y(), at.z());
}

inline void landing_dust(guest::Rdram rdram, Vec3f at, float angle) {
  call::emit_step_dust(rdram, kLandingDust, at.x(), at.y(), at.z(), angle);
}

// The offsets along a heading of the three records.
struct ActorOffset {
  void operator()(guest::Rdram rdram, guest::addr_t at, float d, float heading) const {
    call::offset_xz_by_heading(rdram, at, d, heading);
  }
};
struct AltOffset {
  void operator()(guest::Rdram rdram, guest::addr_t at, float d, float heading) const {
    call::offset_xz_by_heading_2(rdram, at, d, heading);
  }
};
struct PartOffset {
  void operator()(guest::Rdram rdram, guest::addr_t at, float d, float heading) const {
    call::offset_xz_by_heading_3(rdram, at, d, heading);
  }
};

// The sounds of an actor's or a part's sound set that movement uses.
inline constexpr int32_t kFootstepA = 0, kFootstepB = 1, kEaseA = 2, kEaseB = 3, kJump = 4;
inline constexpr int32_t kFootstepInterval = 0, kEaseInterval = 1;
inline int16_t interval(ActorSoundSet sounds, int32_t which) { return static_cast<int16_t>(sounds.spacings(which)); }

}  // namespace game::battle_moves
