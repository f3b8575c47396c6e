#pragma once

// Cartridge reads: every read of the game's cartridge ends in rom_read, which copies
// through the runtime's PI DMA service in transfers of at most 16 KiB.

#include "guest/function.h"

namespace game {

void rom_read(guest::Rdram rdram, uint32_t rom, guest::addr_t ram, uint32_t count);

}  // namespace game
