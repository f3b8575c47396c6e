#pragma once

// The game the front end's tests register, with a cartridge image of its own: the
// image's header word, the game's name at 0x20 and bytes that make its digest its own.

#include <xxhash.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "recomp/rom.h"

namespace frontend::testing {

inline constexpr const char* kGame = "qv.orv.us";

// A big-endian cartridge image of the registered game.
inline std::vector<uint8_t> make_image() {
  std::vector<uint8_t> image(0x2000);
  const uint8_t header[] = {0x80, 0x37, 0x12, 0x40};
  std::copy(std::begin(header), std::end(header), image.begin());
  const std::string name = "TARVOLO             ";
  std::copy(name.begin(), name.end(), image.begin() + 0x20);
  for (size_t i = 0x40; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i * 7);
  return image;
}

// Registers the game with the digest of `image`.
inline void register_game_of(const std::vector<uint8_t>& image) {
  recomp::RegisteredGame game{};
  game.rom_digest = XXH3_64bits(image.data(), image.size());
  game.internal_name = "TARVOLO";
  game.game_id = kGame;
  game.save_type = recomp::SaveType::Flash;
  recomp::register_game(game);
}

}  // namespace frontend::testing
