#pragma once

// Sines and cosines of angles in degrees, turned into radians the way the action code
// does it (degrees * 6.28318 / 360), through the table-driven routines.

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "guest/frame.h"

namespace game::actions {

struct SinCos {
  float sine;
  float cosine;
};

inline SinCos sincos_of_degrees(guest::Rdram rdram, float degrees) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(8);
  call::sincos_radians(rdram, degrees_to_radians(degrees), out, out + 4);
  return {guest::load<float>(rdram, out), guest::load<float>(rdram, out + 4)};
}

inline float sine_of_degrees(guest::Rdram rdram, float degrees) {
  return call::sine_radians(rdram, degrees_to_radians(degrees));
}

}  // namespace game::actions
