#pragma once

// A cartridge image of the tests' own: the byte-order mark and internal name of the
// game's header, then bytes that follow from their offset. The build computes its
// digest to make a program that accepts it; the tests write the image itself.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace frontend::testing {

inline constexpr size_t kSyntheticCartridgeSize = 0x200000;

inline std::vector<uint8_t> synthetic_cartridge() {
  std::vector<uint8_t> image(kSyntheticCartridgeSize, 0);
  const uint8_t mark[4] = {0x80, 0x37, 0x12, 0x40};
  std::memcpy(image.data(), mark, sizeof mark);
  std::memcpy(image.data() + 0x20, "TARVOLO             ", 20);
  // Past the boot code the bytes stay zero: the guest reads them as empty data.
  for (size_t i = 0x40; i < 0x1000; i++) {
    image[i] = static_cast<uint8_t>(i * 131 + 7);
  }
  return image;
}

}  // namespace frontend::testing
