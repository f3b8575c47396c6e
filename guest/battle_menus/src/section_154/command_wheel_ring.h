#pragma once

// The command wheel's ring: where an option at an angle stands relative to the centre,
// shared by the update and the draw.

#include "battle_menus/command_wheel.h"
#include "calls/boot_core.h"
#include "guest/call.h"
#include "guest/frame.h"

namespace game {

inline constexpr int32_t kWheelCentreX = 54, kWheelCentreY = 173;
inline constexpr float kWheelTurnSpeed = 0.3f;

struct WheelPoint {
  float x, y;
};

// From (0, 0), the ring's radius along the heading: 0 degrees straight above the centre,
// angles growing clockwise.
inline WheelPoint wheel_ring_point(guest::Rdram rdram, float angle) {
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  guest::store<float>(rdram, x, 0.0f);
  guest::store<float>(rdram, y, 0.0f);
  call::move_point_by_heading(rdram, x, y, kWheelRadius, angle);
  return {guest::load<float>(rdram, x), guest::load<float>(rdram, y)};
}

}  // namespace game
