#pragma once

// What the action updates share: the first-frame test, the stick reading and the
// choice of the animation set by the player's carry and restriction bits.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "data/game_data.h"
#include "data/player_movement.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"

namespace game::actions {

struct Stick {
  float angle;
  float magnitude;
};

inline Stick read_stick(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(8);
  call::player_get_stick_heading(rdram, out, out + 4);
  return {guest::load<float>(rdram, out), guest::load<float>(rdram, out + 4)};
}

// The first frame of a state: `action_changed` set.
inline bool first_frame(PlayerRecord player) { return (player.flags() & PlayerRecord::kActionChanged) != 0; }

inline bool alt_character(PlayerRecord player) { return (player.flags2() & PlayerRecord::kAltCharacter) != 0; }

// The animation of the sprite set the player's bits choose: restricted, carrying, plain.
inline uint32_t anim_variant(PlayerRecord player, uint32_t restricted, uint32_t carrying, uint32_t plain,
                             uint32_t carry_bits = PlayerRecord::kCarryPoseA) {
  if ((player.flags2() & PlayerRecord::kRestrictedActions) != 0)
    return restricted;
  return (player.flags2() & carry_bits) != 0 ? carrying : plain;
}

// The raw stick's deflection, from the stick words themselves.
inline float stick_deflection(guest::Rdram rdram, PlayerRecord player) {
  const int32_t x = player.stick_x(), y = player.stick_y();
  return call::square_root_f(rdram, static_cast<float>(x * x + y * y));
}

inline int32_t stick_square(PlayerRecord player) {
  const int32_t x = player.stick_x(), y = player.stick_y();
  return x * x + y * y;
}

// A disguise's animation word: +0 standing, +4 walking, +8 running.
inline uint32_t disguise_anim(guest::Rdram rdram, PlayerRecord player, uint32_t offset) {
  return guest::load<uint32_t>(
      rdram, data::kDisguiseAnimTable + 24u * static_cast<uint32_t>(player.disguise().get()) + offset);
}

inline bool disguised(PlayerRecord player) { return (player.flags2() & PlayerRecord::kDisguised) != 0; }

// The second character's alternate animation set (game-status bit 0x10).
inline bool alt_anim_set(guest::Rdram rdram) { return (game_status(rdram).character_flags() & 0x10) != 0; }

inline void mark_left_ground(guest::Rdram rdram) { cameras(rdram, 0).mode_control() |= kCameraLeftGround; }

}  // namespace game::actions
