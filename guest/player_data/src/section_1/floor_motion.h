#pragma once

// What the floor routines share: the player's walking tests and the offset of a point
// on a circle around the player.

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "game_data/player_record.h"
#include "guest/frame.h"

namespace game {

// Action states 1 and 2, or 26 with sub-state 0.
inline bool player_is_walking(PlayerRecord player) {
  const uint8_t state = static_cast<uint8_t>(player.action_state().get());
  return static_cast<uint8_t>(state - 1) < 2 || (state == 26 && player.action_substate() == 0);
}

struct PolarOffset {
  float s, c;
};

// The sine and cosine of an angle in degrees, wrapped first.
inline PolarOffset polar_offset(guest::Rdram rdram, float degrees) {
  const float angle = call::wrap_angle_360(rdram, degrees);
  guest::Frame frame(rdram);
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  call::sincos_radians(rdram, angle * kTwoPiBelow / 360.0f, sine, cosine);
  return {guest::load<float>(rdram, sine), guest::load<float>(rdram, cosine)};
}

}  // namespace game
