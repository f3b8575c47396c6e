#pragma once

// The player room of the movement tests with the action table bound also to the
// overlays of the safe-position bounce, the munchwort release and the whirl ride, and
// a small model of the vertical integrator and of headings worked out apart from the
// guest code.

#include <gtest/gtest.h>

#include <cmath>

#include "../../player_movement/tests/player_fixture.h"
#include "calls/script_api.h"

namespace game::player_testing {

inline constexpr uint32_t kBounceRom = 0xE287F0, kBounceRomEnd = 0xE28A30;
inline constexpr uint32_t kMunchwortRom = 0xE291A0, kMunchwortRomEnd = 0xE29470;
inline constexpr uint32_t kWhirlRom = 0xE2A340, kWhirlRomEnd = 0xE2A6B0;
inline constexpr ActionBinding kRideBindings[] = {
    {kActionBounceToSafePos, 0x802B6000, kBounceRom, kBounceRomEnd},
    {kActionMunchwort, 0x802B6000, kMunchwortRom, kMunchwortRomEnd},
    {kActionCarriedByWhirl, 0x802B6000, kWhirlRom, kWhirlRomEnd},
};

class RideRoom : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    for (const ActionBinding& binding : kRideBindings) {
      const ActionTableEntry entry = action_table(rdram, binding.state);
      entry.handler() = binding.handler;
      entry.rom_start() = binding.rom_start;
      entry.rom_end() = binding.rom_end;
    }
    // The landing pose's dust puff is a built-in script of the script API's section.
    builtin_scripts = 0;
    recomp::overlays::replace_function(call::launch_builtin_script_3i.address,
                                       [](uint8_t*, recomp_context* ctx) {
                                         builtin_scripts += 1;
                                         ctx->r2 = 0;
                                       });
  }
  static inline int builtin_scripts = 0;
};

// Degrees to radians as the game turns them.
inline double radians(double degrees) { return degrees * 6.28318 / 360.0; }

// The heading from one point to another: 0 toward -z, 90 toward +x.
inline double heading_between(double x1, double z1, double x2, double z2) {
  double a = std::atan2(x2 - x1, -(z2 - z1)) * 180.0 / M_PI;
  return a < 0.0 ? a + 360.0 : a;
}

// The vertical integrator: each step the higher coefficients feed the lower.
struct Integrator {
  float v0, v1, v2, v3;
  float step() {
    v2 += v3;
    v1 += v2;
    v0 += v1;
    return v0;
  }
};

}  // namespace game::player_testing
