#pragma once

// Tables and constants of the game's read-only data, written by tests with values of
// their own choosing (here: the true sine, arc-tangent and scale values), and the
// game-status record at a test address.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "boot_core/trigonometry.h"
#include "game_data/game_status.h"
#include "recomp/guest_memory.h"

namespace game::test_data {

inline constexpr guest::addr_t kTestGameStatus = 0x80180000;
inline constexpr double kSineScale = 1.0 / 32767.0;

inline GameStatusRecord install_game_status(guest::Rdram rdram) {
  for (guest::addr_t i = 0; i < GameStatusRecord::kSize; i += 4)
    guest::store<uint32_t>(rdram, kTestGameStatus + i, 0);
  game_status.pointer(rdram) = kTestGameStatus;
  return game_status(rdram);
}

// The tables and scales as big-endian bytes at their guest addresses, handed to `put`
// (addr_t, std::span<const uint8_t>): guest memory or a cartridge image.
template <class Put>
void put_trigonometry_tables(Put put) {
  const auto bytes_of = [](uint64_t value, size_t size) {
    std::array<uint8_t, 8> out{};
    for (size_t b = 0; b < size; ++b)
      out[b] = static_cast<uint8_t>(value >> (8 * (size - 1 - b)));
    return out;
  };
  const auto put_value = [&](guest::addr_t address, uint64_t value, size_t size) {
    const std::array<uint8_t, 8> b = bytes_of(value, size);
    put(address, std::span<const uint8_t>(b.data(), size));
  };
  for (guest::addr_t i = 0; i < 1024; ++i) {
    const double v = std::round(std::sin(static_cast<double>(i) * 2.0 * std::numbers::pi / 4096.0) * 32767.0);
    put_value(data::quarter_sine.address + 2 * i, static_cast<uint16_t>(v), 2);
  }
  for (const guest::Global<double>& scale :
       {data::radians_pair_scale, data::radians_sine_scale, data::radians_cosine_scale, data::degrees_pair_scale,
        data::degrees_sine_scale, data::degrees_cosine_scale})
    put_value(scale.address, std::bit_cast<uint64_t>(kSineScale), 8);
  for (guest::addr_t d = 0; d <= 90; ++d) {
    const float sine = static_cast<float>(std::sin(d * std::numbers::pi / 180.0));
    put_value(data::int_degree_sines.address + 4 * d, std::bit_cast<uint32_t>(sine), 4);
    const double r = d / 90.0;
    const double correction = d == 0 ? 4.0 / std::numbers::pi : std::atan(r) * 180.0 / std::numbers::pi / (45.0 * r);
    put_value(data::arc_tangent_corrections.address + 4 * d, std::bit_cast<uint32_t>(static_cast<float>(correction)),
              4);
  }
}

inline void install_trigonometry_tables(guest::Rdram rdram) {
  put_trigonometry_tables([&](guest::addr_t address, std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
      guest::store<uint8_t>(rdram, address + static_cast<guest::addr_t>(i), bytes[i]);
  });
}

}  // namespace game::test_data
