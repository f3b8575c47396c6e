#pragma once

// Tables and constants of the game's read-only data, written by tests with values of
// their own choosing (here: the true sine, arc-tangent and scale values), and the
// game-status record at a test address.

#include <cmath>
#include <numbers>

#include "boot_core/game_status.h"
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
    guest::store<uint16_t>(rdram, 0x80093DE0 + 2 * i, static_cast<uint16_t>(v));
  }
  for (guest::addr_t k = 0; k < 6; ++k)
    guest::store<double>(rdram, 0x80097D60 + 8 * k, kSineScale);
  for (guest::addr_t d = 0; d <= 90; ++d) {
    guest::store<float>(rdram, 0x80074274 + 4 * d, static_cast<float>(std::sin(d * std::numbers::pi / 180.0)));
    const double r = d / 90.0;
    const double correction = d == 0 ? 4.0 / std::numbers::pi : std::atan(r) * 180.0 / std::numbers::pi / (45.0 * r);
    guest::store<float>(rdram, 0x80074414 + 4 * d, static_cast<float>(correction));
  }
}

}  // namespace game::test_data
