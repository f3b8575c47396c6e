#pragma once

#include <cstdint>

namespace game::testing {

// Where the tests' cartridge holds the pause menu's overlay, for every fixture of the
// menus' tests: a section is bound to its cartridge range once in a process, so every
// fixture binds the same one, clear of the file menu's.
inline constexpr uint32_t kPauseTestRom = 0x03E00000;
inline constexpr uint32_t kPauseOverlaySize = 0x2DC00;  // code, data and the pages' zeroed words

}  // namespace game::testing
