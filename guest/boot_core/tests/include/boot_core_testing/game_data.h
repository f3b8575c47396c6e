#pragma once

// Tables and constants of the game's read-only data, written by tests with values of
// their own choosing (here: the true sine, arc-tangent and scale values), and the
// game-status record at a test address.

#include <cmath>
#include <numbers>

#include "boot_core/game_status.h"
#include "boot_core/trigonometry.h"
#include "guest/memory.h"

namespace game::test_data {

inline constexpr guest::addr_t kTestGameStatus = 0x80180000;
inline constexpr double kSineScale = 1.0 / 32767.0;

inline GameStatusRecord install_game_status(guest::Rdram rdram) {
  for (guest::addr_t i = 0; i < GameStatusRecord::kSize; i += 4)
    guest::store<uint32_t>(rdram, kTestGameStatus + i, 0);
  game_status.pointer(rdram) = kTestGameStatus;
  return game_status(rdram);
}

inline void install_trigonometry_tables(guest::Rdram rdram) {
  for (guest::addr_t i = 0; i < 1024; ++i) {
    const double v = std::round(std::sin(static_cast<double>(i) * 2.0 * std::numbers::pi / 4096.0) * 32767.0);
    quarter_sine(rdram, static_cast<int32_t>(i)) = static_cast<uint16_t>(v);
  }
  for (const guest::Global<double>& scale : {radians_pair_scale, radians_sine_scale, radians_cosine_scale,
                                             degrees_pair_scale, degrees_sine_scale, degrees_cosine_scale})
    scale(rdram) = kSineScale;
  for (guest::addr_t d = 0; d <= 90; ++d) {
    int_degree_sines(rdram, static_cast<int32_t>(d)) = static_cast<float>(std::sin(d * std::numbers::pi / 180.0));
    const double r = d / 90.0;
    const double correction = d == 0 ? 4.0 / std::numbers::pi : std::atan(r) * 180.0 / std::numbers::pi / (45.0 * r);
    arc_tangent_corrections(rdram, static_cast<int32_t>(d)) = static_cast<float>(correction);
  }
}

}  // namespace game::test_data
