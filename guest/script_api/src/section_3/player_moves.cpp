#include "script_api/player_moves.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "script_api/player_natives.h"
#include "script_words.h"

namespace game {

namespace {

constexpr uint32_t kScriptedJumpFlag = PlayerRecord::kAirborneSuppressed;
constexpr uint32_t kScriptedJumpFlag2 = PlayerRecord::kNoFalloutReset;
constexpr uint32_t kMapWalkFlag = PlayerRecord::kCameraDetached;
constexpr int32_t kTakeOffSound = 0x2081;
constexpr int32_t kLeapAnimated = 0, kLeapLanding = 2;
constexpr int32_t kSurfaceFxLanding = 2;
constexpr float kLeapTurnDistance = 1.0f;

// The jump animations by moment, chosen by the second flags.
struct LeapAnims {
  uint32_t take_off, apex, landing;
};
LeapAnims leap_anims(PlayerRecord player) {
  if ((player.flags2() & PlayerRecord::kRestrictedActions) != 0)
    return {0x90005, 0x90005, 0x10003};
  if ((player.flags2() & PlayerRecord::kCarryPoseA) != 0)
    return {0x60009, 0x6000A, 0x6000B};
  return {0x10007, 0x10008, 0x10009};
}

// Turns the player's heading toward the point and returns the ground distance to it.
float turn_player_toward(guest::Rdram rdram, float x, float z) {
  const PlayerRecord player = player_record(rdram);
  player.facing_heading() = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), x, z);
  return call::planar_distance(rdram, player.pos_x(), player.pos_z(), x, z);
}

// Counts the steer's frames in scratch 0; true once it goes below zero.
bool count_steer_frame(ScriptInstance script) {
  script.scratch(0) = script.scratch(0) - 1;
  return static_cast<int32_t>(script.scratch(0)) < 0;
}

}  // namespace

// (x, z, frames): frames 0 walks at the proxy's speed. Done on the (frames + 1)-th call.
int32_t SteerPlayerTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const auto x = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    const int32_t frames = args.next_int();
    script.scratch(0) = static_cast<uint32_t>(frames);
    const float distance = turn_player_toward(rdram, x, z);
    float speed;
    if (frames != 0) {
      speed = distance / static_cast<float>(frames);
    } else {
      const NpcRecord proxy = playerProxy(rdram);
      script.scratch(0) = static_cast<uint32_t>(guest::trunc_w(distance / proxy.move_speed()));
      speed = proxy.move_speed();
    }
    call::player_force_move(rdram, static_cast<int32_t>(script.scratch(0)), player_record(rdram).facing_heading().get(),
                            speed);
  }
  return count_steer_frame(script) ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1134, SteerPlayerTo)

// (x, z, speed): the speed is evened out so that the move ends on the point.
int32_t SteerPlayerToAtSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const auto x = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    const float speed = args.next_float();
    const float distance = turn_player_toward(rdram, x, z);
    const int32_t frames = guest::trunc_w(distance / speed);
    script.scratch(0) = static_cast<uint32_t>(frames);
    call::player_force_move(rdram, frames, player_record(rdram).facing_heading().get(),
                            distance / static_cast<float>(frames));
  }
  return count_steer_frame(script) ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1270, SteerPlayerToAtSpeed)

// (x, z, frames): starts the forced move and returns; frames given set the proxy's speed.
int32_t StartSteeringPlayerTo(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto x = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  const int32_t frames = args.next_int();
  const NpcRecord proxy = playerProxy(rdram);
  proxy.state_timer() = static_cast<int16_t>(frames);
  const float distance = turn_player_toward(rdram, x, z);
  if (frames != 0) {
    proxy.move_speed() = distance / static_cast<float>(frames);
  } else {
    proxy.state_timer() = static_cast<int16_t>(guest::trunc_w(distance / proxy.move_speed()));
    if (proxy.state_timer() == 0)
      proxy.state_timer() = 1;
  }
  call::player_force_move(rdram, proxy.state_timer(), player_record(rdram).facing_heading().get(),
                          proxy.move_speed().get());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1380, StartSteeringPlayerTo)

// (x, y, z, frames): the proxy flies a straight ground line and a parabola that ends on
// the target height after the frames; the player follows it every frame.
int32_t player_leap_core(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t mode) {
  const PlayerRecord player = player_record(rdram);
  const NpcRecord proxy = playerProxy(rdram);
  if (isInitialCall)
    script.scratch(0) = 0;
  if (script.scratch(0) == 0) {
    ScriptArgs args(script);
    const auto x = static_cast<float>(args.next_int());
    const auto y = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    const int32_t frames = args.next_int();
    proxy.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
    proxy.target().set(x, y, z);
    proxy.state_timer() = static_cast<int16_t>(frames);
    proxy.yaw() = player.facing_heading();
    const float distance = call::planar_distance(rdram, proxy.pos().x(), proxy.pos().z(), x, z);
    if (distance > kLeapTurnDistance)
      proxy.yaw() = call::angle_to_point(rdram, proxy.pos().x(), proxy.pos().z(), x, z);
    const float rise = y - proxy.pos().y();
    if (frames != 0)
      proxy.move_speed() = distance / static_cast<float>(frames);
    else
      proxy.state_timer() = static_cast<int16_t>(guest::trunc_w(distance / proxy.move_speed()));
    const auto n = static_cast<float>(proxy.state_timer().get());
    proxy.vertical_speed() = rise / n + proxy.jump_scale() * (n - 1.0f) * 0.5f;
    player.flags() |= kScriptedJumpFlag;
    player.flags2() |= kScriptedJumpFlag2;
    if (mode == kLeapAnimated) {
      call::player_set_anim(rdram, leap_anims(player).take_off);
      call::sound_play_near_player(rdram, kTakeOffSound, 0);
    }
    script.scratch(0) = 1;
  }
  call::npc_move_along_heading(rdram, proxy, proxy.move_speed().get(), proxy.yaw().get());
  const float rising = proxy.vertical_speed();
  proxy.pos().y() += rising;
  proxy.vertical_speed() = rising - proxy.jump_scale();
  if (mode == kLeapAnimated && rising > 0.0f && proxy.vertical_speed() <= 0.0f)
    call::player_set_anim(rdram, leap_anims(player).apex);
  player.pos_x() = proxy.pos().x();
  player.pos_y() = proxy.pos().y();
  player.pos_z() = proxy.pos().z();
  if (mode == kLeapAnimated)
    player.facing_heading() = proxy.yaw();
  proxy.state_timer() -= 1;
  if (proxy.state_timer() != 0)
    return kScriptBlocked;
  player.flags() &= ~kScriptedJumpFlag;
  player.flags2() &= ~kScriptedJumpFlag2;
  if (mode == kLeapAnimated) {
    call::player_set_anim(rdram, leap_anims(player).landing);
    call::npc_surface_spawn_fx(rdram, proxy, kSurfaceFxLanding);
  }
  if (mode == kLeapAnimated || mode == kLeapLanding) {
    guest::Frame frame(rdram);
    const guest::addr_t collider = frame.bytes(4);
    const float height = call::player_test_vertical_move(rdram, proxy.vertical_speed().get(), collider);
    const auto hit = guest::load<int32_t>(rdram, collider);
    if (hit >= 0) {
      player.pos_y() = height;
      call::player_handle_floor_collider_type(rdram, hit);
      call::handle_floor_behavior(rdram);
    }
  }
  return kScriptDone;
}
GUEST_FUNCTION(guest::kSection3, 0x802D14E0, player_leap_core)

int32_t LeapPlayerTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::player_leap_core(rdram, script, isInitialCall, 0);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D18E8, LeapPlayerTo)

int32_t LeapPlayerToBare(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::player_leap_core(rdram, script, isInitialCall, 1);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1904, LeapPlayerToBare)

int32_t LeapPlayerToLanding(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::player_leap_core(rdram, script, isInitialCall, 2);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1920, LeapPlayerToLanding)

namespace {

// The first call of a player turn: the start yaw (the player's heading) into the proxy
// and scratch 1, the change the short way round into scratch 2, the frames into scratch 3.
void start_player_turn(guest::Rdram rdram, ScriptInstance script, float target, int32_t frames) {
  const NpcRecord proxy = playerProxy(rdram);
  proxy.yaw() = player_record(rdram).facing_heading();
  scratch_float(script, 1) = proxy.yaw();
  const guest::Field<float> change = scratch_float(script, 2);
  change = target - scratch_float(script, 1);
  script.scratch(3) = static_cast<uint32_t>(frames);
  proxy.state_timer() = 0;
  if (change < -180.0f)
    change += 360.0f;
  if (change > 180.0f)
    change -= 360.0f;
}

// Every call: the proxy's yaw and the player's heading step toward the target.
int32_t step_player_turn(guest::Rdram rdram, ScriptInstance script) {
  const NpcRecord proxy = playerProxy(rdram);
  const PlayerRecord player = player_record(rdram);
  const auto frames = static_cast<int32_t>(script.scratch(3));
  if (frames <= 0) {
    proxy.yaw() += scratch_float(script, 2);
    proxy.yaw() = call::wrap_angle_360(rdram, proxy.yaw().get());
    player.facing_heading() = proxy.yaw();
    return kScriptDoneGoOn;
  }
  proxy.state_timer() += 1;
  const int32_t elapsed = proxy.state_timer();
  proxy.yaw() =
      scratch_float(script, 1) + scratch_float(script, 2) * static_cast<float>(elapsed) / static_cast<float>(frames);
  proxy.yaw() = call::wrap_angle_360(rdram, proxy.yaw().get());
  player.facing_heading() = proxy.yaw();
  return elapsed >= frames ? kScriptDone : kScriptBlocked;
}

}  // namespace

int32_t TurnPlayerToYaw(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const float yaw = args.next_float();
    start_player_turn(rdram, script, yaw, args.next_int());
  }
  return step_player_turn(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D193C, TurnPlayerToYaw)

int32_t TurnPlayerTowardNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const NpcRecord npc = next_script_npc(args, script);
    const int32_t frames = args.next_int();
    if (!npc)
      return kScriptDoneGoOn;
    const PlayerRecord player = player_record(rdram);
    start_player_turn(rdram, script,
                      call::angle_to_point(rdram, player.pos_x(), player.pos_z(), npc.pos().x(), npc.pos().z()),
                      frames);
  }
  return step_player_turn(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1B04, TurnPlayerTowardNpc)

// (x, z, frames): at the player's own position the heading stays and the frames still pass.
int32_t TurnPlayerTowardPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const float x = args.next_float();
    const float z = args.next_float();
    const int32_t frames = args.next_int();
    const PlayerRecord player = player_record(rdram);
    const float target = x != player.pos_x() || z != player.pos_z()
                             ? call::angle_to_point(rdram, player.pos_x(), player.pos_z(), x, z)
                             : player.facing_heading().get();
    start_player_turn(rdram, script, target, frames);
  }
  return step_player_turn(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2884, TurnPlayerTowardPoint)

namespace {

MapEntry loaded_map_entry(guest::Rdram rdram, int32_t index) {
  return MapEntry(rdram, call::get_loaded_map_config(rdram).entries()).at(index);
}

// The sine and cosine of the direction out of the map through the entrance.
std::pair<float, float> outward_sincos(guest::Rdram rdram, MapEntry entry) {
  const float outward = call::wrap_angle_360(rdram, entry.yaw() + 180.0f);
  guest::Frame frame(rdram);
  const guest::addr_t sine = frame.bytes(8);
  call::sincos_degrees(rdram, outward, sine, sine + 4);
  return {guest::load<float>(rdram, sine), guest::load<float>(rdram, sine + 4)};
}

}  // namespace

// (distance, frames): puts the player outside the entrance it comes in by, with the
// sideways offset it left the last map at, and writes the walk back to the entrance.
int32_t ComputeEntryWalk(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto distance = static_cast<float>(args.next_int());
  const int32_t frames = args.next_int();
  const GameStatusRecord status = game_status(rdram);
  const MapEntry entry = loaded_map_entry(rdram, status.entry());
  script.localWords(1) = guest::trunc_w(entry.x().get());
  script.localWords(2) = guest::trunc_w(entry.y().get());
  script.localWords(3) = guest::trunc_w(entry.z().get());
  const auto ex = static_cast<float>(script.localWords(1).get());
  const auto ez = static_cast<float>(script.localWords(3).get());
  const auto [s, c] = outward_sincos(rdram, entry);
  const float side = 0.3f * status.entry_walk_length();
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = ex + distance * s - side * c;
  player.pos_z() = ez - distance * c - side * s;
  local_float(script, 5) =
      call::planar_distance(rdram, player.pos_x(), player.pos_z(), ex, ez) / static_cast<float>(frames);
  player.flags() |= kMapWalkFlag;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D1F70, ComputeEntryWalk)

int32_t ClearPlayerWalkFlag(guest::Rdram rdram, ScriptInstance, bool) {
  player_record(rdram).flags() &= ~kMapWalkFlag;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D2148, ClearPlayerWalkFlag)

// (distance, entrance): waits until the player may walk off, then writes the walk out
// through the exit and keeps the sideways offset for the next map's entry walk.
int32_t ComputeExitWalk(guest::Rdram rdram, ScriptInstance script, bool) {
  if (call::player_state_is_free(rdram) == 0)
    return kScriptBlocked;
  ScriptArgs args(script);
  const int32_t distance = args.next_int();
  const MapEntry entry = loaded_map_entry(rdram, args.next_int());
  const PlayerRecord player = player_record(rdram);
  const auto reach = static_cast<float>(10 + distance);
  const float beyond =
      call::planar_distance(rdram, entry.x(), entry.z(), player.pos_x(), player.pos_z()) - 0.5f * reach;
  int32_t walk = distance;
  if (beyond > 0.0f)
    walk = guest::trunc_w(static_cast<float>(distance) - 0.5f * (beyond < reach ? beyond : reach));
  const auto [s, c] = outward_sincos(rdram, entry);
  const float side = (player.pos_x() - entry.x()) * c - (entry.z() - player.pos_z()) * s;
  game_status(rdram).entry_walk_length() = side;
  const auto w = static_cast<float>(walk);
  script.localWords(1) = guest::trunc_w(player.pos_x() + w * s - 0.3f * side * c);
  script.localWords(3) = guest::trunc_w(player.pos_z() - w * c - 0.3f * side * s);
  script.localWords(2) = guest::trunc_w(entry.y().get());
  local_float(script, 5) = static_cast<float>(walk / 15);
  player.flags2() |= PlayerRecord::kFlag2_100000;
  player.flags() |= kMapWalkFlag;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D216C, ComputeExitWalk)

}  // namespace game
