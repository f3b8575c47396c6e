#pragma once

// The loader every cartridge read of the game passes through: pieces of 0x2000 bytes
// over rom_read.

#include "guest/function.h"

namespace game {

uint32_t load_rom_range(guest::Rdram rdram, uint32_t start, uint32_t end, guest::addr_t destination);

}  // namespace game
