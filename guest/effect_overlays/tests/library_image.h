#pragma once

// The effect library's image on a test cartridge, made resident the way the effect
// system's reset loads it: the forwarding table naming the engine functions a test
// chooses, the random table and the random state's first value.

#include <array>
#include <cstdint>

#include "effect_overlays/effect_library.h"
#include "effects_maps/effect_passes.h"
#include "game_data/effects.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {

struct LibraryImage {
  std::array<uint32_t, kFxlibStubs> forward{};
  std::array<int32_t, kFxlibRandTableWords> table{};
  uint32_t state = 0;
};

inline void put_library_image(const LibraryImage& image) {
  const auto rom = [](guest::addr_t address) { return kEffectLibraryRomStart + (address - kEffectLibraryAddress); };
  put_cartridge_word(rom(data::fxlib_rand_state.address), image.state);
  for (int32_t k = 0; k < kFxlibStubs; ++k)
    put_cartridge_word(rom(data::fxlib_forward_table.address) + 4u * static_cast<uint32_t>(k),
                       image.forward[static_cast<size_t>(k)]);
  for (int32_t i = 0; i < kFxlibRandTableWords; ++i)
    put_cartridge_word(rom(data::fxlib_rand_table.address) + 4u * static_cast<uint32_t>(i),
                       static_cast<uint32_t>(image.table[static_cast<size_t>(i)]));
}

}  // namespace game::testing
