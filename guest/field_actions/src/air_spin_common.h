#pragma once

// What the tornado and spin jumps share: the spring entities that launch the player, the
// plunge's speed cap, the heavy landing's ground impact and the floor probe under the
// player that keeps the floor collider while coming down.

#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "guest/frame.h"

namespace game::air_spin {

inline bool spring_entity(guest::Rdram rdram, int32_t collider) {
  if (collider < 0 || (collider & kEntityColliderBit) == 0)
    return false;
  const int32_t kind = call::entity_type_of(rdram, collider);
  return kind == 7 || kind == 8;
}

// The plunge never falls faster than 100 units a frame.
inline void cap_fall_speed(PlayerRecord player, float v) {
  if (v >= -100.0f)
    return;
  player.jump_v1() = 0.0f;
  player.jump_v2() = 0.0f;
  player.jump_v3() = 0.0f;
  player.jump_v0() = -100.0f;
}

// The shake of a heavy landing and the one-frame impact the entity kinds react to.
inline void ground_impact(guest::Rdram rdram, PlayerRecord player, int32_t sound, int32_t strength, int32_t duration) {
  call::launch_builtin_script_3i(rdram, 0, 0, 4);
  call::sound_play_near_player(rdram, sound, 0);
  call::request_vibration(rdram, strength, duration);
  const PlayerContactRecord contact = player_contact(rdram);
  contact.ground_impact() = 1;
  contact.ground_impact_y() = player.pos_y();
  player.flags() |= PlayerRecord::kFlag400;
}

// The collider under the player within its height, or -1.
inline int32_t probe_floor_below(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(4 * 8);
  const float height = player.collision_height();
  guest::store<float>(rdram, out, player.pos_x());
  guest::store<float>(rdram, out + 4, player.pos_y() + height * 0.5f);
  guest::store<float>(rdram, out + 8, player.pos_z());
  guest::store<float>(rdram, out + 12, height);
  return call::player_probe_floor_facing(rdram, player, out, out + 4, out + 8, out + 12, out + 16, out + 20, out + 24,
                                         out + 28);
}

// Coming down over a floor: it becomes the floor collider and the take-off is forgotten.
inline void take_floor(guest::Rdram rdram, int32_t floor) {
  if (floor < 0)
    return;
  const PlayerContactRecord contact = player_contact(rdram);
  contact.takeoff_collider() = -1;
  contact.floor_collider() = static_cast<int16_t>(floor);
}

}  // namespace game::air_spin
