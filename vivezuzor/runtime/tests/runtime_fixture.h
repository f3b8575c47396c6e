#pragma once

// Aids for the runtime tests: a fresh temporary folder, guest memory, and small
// synthetic cartridge images with their own digests.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <xxhash.h>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "recomp/config_folder.h"
#include "recomp/memory.h"
#include "recomp/rom.h"

namespace recomp::testing {

using platform::testing::TempFolder;

inline uint8_t* test_rdram() {
  static uint8_t* rdram = reserve_guest_memory();
  return rdram;
}

// A big-endian image of `size` bytes: the header word, the internal name at 0x20 and
// a counting pattern elsewhere.
inline std::vector<uint8_t> make_image(size_t size, const std::string& name = "TESTGAME") {
  std::vector<uint8_t> image(size);
  for (size_t i = 0; i < size; ++i)
    image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  const uint8_t header[4] = {0x80, 0x37, 0x12, 0x40};
  std::copy(header, header + 4, image.begin());
  std::copy(name.begin(), name.end(), image.begin() + 0x20);
  return image;
}

inline uint64_t digest_of(const std::vector<uint8_t>& image) { return XXH3_64bits(image.data(), image.size()); }

inline RegisteredGame make_game(const std::string& id, const std::vector<uint8_t>& image,
                                const std::string& name = "TESTGAME") {
  return RegisteredGame{digest_of(image), name, id, "", SaveType::Flash, true, 0x80025C00, nullptr, nullptr, nullptr};
}

// Reorders every 32-bit word: byte j goes to j ^ pattern.
inline std::vector<uint8_t> reorder(std::vector<uint8_t> image, uint32_t pattern) {
  convert_byte_order(image, pattern);
  return image;
}

}  // namespace recomp::testing
