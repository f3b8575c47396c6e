#pragma once

// Cartridge (PI) transfers against the cartridge image and the save medium. Every
// range is checked against the image and the buffer: a transfer that would run past
// either is reported with its addresses and ends the process with status 1.

#include <cstdint>

namespace recomp {

inline constexpr uint32_t kSramWindowStart = 0x08000000;
inline constexpr uint32_t kRomWindowStart = 0x10000000;

// The transfer of do_dma without its completion message: direction 0 reads the
// device into guest memory, any other value writes guest memory to the device.
// Cartridge reads first load the code overlays they bring in. True when the
// transfer happened and its completion message is due.
bool pi_transfer(uint8_t* rdram, uint32_t guest_address, uint32_t device_address, uint32_t size, uint32_t direction);

// Copies size image bytes from cartridge address `cartridge_address` to guest memory,
// without touching overlays or queues.
void rom_read(uint8_t* rdram, uint32_t guest_address, uint32_t cartridge_address, uint32_t size);

}  // namespace recomp
