#include "boot_core/rom_loader.h"

#include "guest/main_section.h"
#include "system_library/cartridge.h"
#include "system_library/sdk.h"

namespace game {

namespace {
constexpr uint32_t kPiece = 0x2000;
}  // namespace

uint32_t load_rom_range(guest::Rdram rdram, uint32_t start, uint32_t end, guest::addr_t destination) {
  const uint32_t length = end - start;
  sdk::osInvalidateDataCache_recomp(rdram, destination, length);
  uint32_t offset = 0;
  if (length > kPiece) {
    rom_read(rdram, start, destination, kPiece);
    offset = kPiece;
    while (offset + kPiece < length) {
      rom_read(rdram, start + offset, destination + offset, kPiece);
      offset += kPiece;
    }
  }
  if (offset != length)
    rom_read(rdram, start + offset, destination + offset, length - offset);
  return length;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002973C, load_rom_range)

}  // namespace game
