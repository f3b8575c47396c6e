#pragma once

// The loader every cartridge read of the game passes through (overlays, assets and
// resident code alike): pieces of 0x2000 bytes over rom_read. Its write-direction
// twin, which nothing in the game calls, writes RAM to the device in the same pieces.

#include "recomp/guest_function.h"

namespace game {

inline constexpr uint32_t kRomLoaderPiece = 0x2000;

// Reads cartridge [start, end) to `destination`; returns end - start.
uint32_t load_rom_range(guest::Rdram rdram, uint32_t start, uint32_t end, guest::addr_t destination);
// Writes RAM [start, end) to the device from `device` on; returns end - start.
uint32_t store_rom_range(guest::Rdram rdram, guest::addr_t start, guest::addr_t end, uint32_t device);
void rom_write(guest::Rdram rdram, guest::addr_t ram, uint32_t device, uint32_t length);

}  // namespace game
