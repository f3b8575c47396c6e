#pragma once

// The read-only values of the main section that the game's image holds and every guest
// image of the tests holds as well: the degrees-to-radians factors that the matrix
// rotations (the rotation about an axis and both forms of the three-angle rotations) and
// the perspective projections read from guest memory, whose values follow from what they
// are. A test's guest memory starts with them (GuestTest, GuestSession), and so does a
// test cartridge that reaches the main section's data (CartridgeWriter), from which the
// boot copies them in.

#include <bit>
#include <cstdint>
#include <numbers>

#include "data/game_data.h"
#include "data/system_library.h"
#include "guest/global.h"
#include "recomp/guest_memory.h"

namespace guest::testing {

// A value as its bytes: `size` big-endian bytes of `bits` at `address`.
struct ReadOnlyValue {
  addr_t address;
  uint32_t size;
  uint64_t bits;

  uint8_t byte(uint32_t i) const { return static_cast<uint8_t>(bits >> (8 * (size - 1 - i))); }
};

inline constexpr double kReadOnlyRadiansPerDegree = std::numbers::pi / 180.0;

inline constexpr ReadOnlyValue read_only_value(Global<float> at, double value) {
  return {at.address, 4, std::bit_cast<uint32_t>(static_cast<float>(value))};
}
inline constexpr ReadOnlyValue read_only_value(Global<double> at, double value) {
  return {at.address, 8, std::bit_cast<uint64_t>(value)};
}

inline constexpr ReadOnlyValue kReadOnlyValues[] = {
    read_only_value(data::rotate_axis_radians_per_degree, kReadOnlyRadiansPerDegree),
    read_only_value(data::euler_radians_per_degree, kReadOnlyRadiansPerDegree),
    read_only_value(data::xyz_radians_per_degree, kReadOnlyRadiansPerDegree),
    read_only_value(data::float_perspective_radians_per_degree, kReadOnlyRadiansPerDegree),
    read_only_value(data::fixed_perspective_radians_per_degree, kReadOnlyRadiansPerDegree),
};

// The values, at their addresses in guest memory.
inline void put_read_only_values(Rdram rdram) {
  for (const ReadOnlyValue& value : kReadOnlyValues) {
    for (uint32_t i = 0; i < value.size; ++i)
      store<uint8_t>(rdram, value.address + i, value.byte(i));
  }
}

}  // namespace guest::testing
