#include "boot_core/rom_loader.h"

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "recomp/main_section.h"
#include "system_library/cartridge.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// Whole pieces while more than a piece remains, then the rest (1 to 0x2000 bytes): a
// length of exactly one piece is one tail transfer, a length of 0 none.
template <class Transfer>
void in_pieces(uint32_t length, Transfer transfer) {
  uint32_t offset = 0;
  if (length > kRomLoaderPiece) {
    transfer(0, kRomLoaderPiece);
    offset = kRomLoaderPiece;
    while (offset + kRomLoaderPiece < length) {
      transfer(offset, kRomLoaderPiece);
      offset += kRomLoaderPiece;
    }
  }
  if (offset != length)
    transfer(offset, length - offset);
}

}  // namespace

uint32_t load_rom_range(guest::Rdram rdram, uint32_t start, uint32_t end, guest::addr_t destination) {
  const uint32_t length = end - start;
  call::osInvalidateDataCache_recomp(rdram, destination, length);
  in_pieces(length, [&](uint32_t offset, uint32_t piece) {
    call::rom_read(rdram, start + offset, destination + offset, piece);
  });
  return length;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002973C, load_rom_range)

uint32_t store_rom_range(guest::Rdram rdram, guest::addr_t start, guest::addr_t end, uint32_t device) {
  const uint32_t length = end - start;
  in_pieces(length,
            [&](uint32_t offset, uint32_t piece) { call::rom_write(rdram, start + offset, device + offset, piece); });
  return length;
}
GUEST_FUNCTION(guest::kMainSection, 0x800297D4, store_rom_range)

// The runtime takes writes only into the save range of the device address space and
// refuses cartridge addresses.
void rom_write(guest::Rdram rdram, guest::addr_t ram, uint32_t device, uint32_t length) {
  call::os_noop_data_cache_range(rdram, ram, length);
  const PiTransfer transfer(rdram);
  transfer.start(device, ram, length, kPiWrite);
  transfer.wait();
}
GUEST_FUNCTION(guest::kMainSection, 0x80029860, rom_write)

}  // namespace game
