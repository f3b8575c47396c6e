/*
 * Moves bytes between guest memory and the loaded ROM image or the save medium. pi_transfer picks
 * the target by device address, testing the ROM window before the save window, and answers an
 * address below both with a warning and false. A cartridge read outside the image ends the program
 * with an error message.
 */
#include "recomp/pi.h"

#include <cstdio>

#include "platform/error_report.h"
#include "platform/fatal_exit.h"
#include "recomp/memory.h"
#include "recomp/overlays.h"
#include "recomp/rom.h"
#include "recomp/save_medium.h"

namespace recomp {

namespace {

void require_sram_save_type() {
  if (save_type_allows_sram())
    return;
  platform::report_error_message("Attempted to use SRAM saving with other save type");
  platform::exit_with_error_location("do_dma", 1);
}

// The cartridge offset of a read of `size` bytes, checked against the image.
uint32_t checked_rom_offset(uint32_t guest_address, uint32_t device_address, uint32_t size, const char* operation) {
  // In 64 bits an address below the window wraps to a huge offset and fails the test. The size is
  // compared with what is left after the offset, so no sum can overflow: in an image of 0x100
  // bytes, 0x20 bytes from 0xF0 exceed the 0x10 left.
  const uint64_t offset = device_address - uint64_t{kRomWindowStart};
  const size_t image_size = rom_image().size();
  if (offset <= image_size && size <= image_size - offset)
    return static_cast<uint32_t>(offset);
  char text[200];
  std::snprintf(text, sizeof text,
                "Cartridge read out of range: 0x%X bytes from cartridge address 0x%08X to 0x%08X, image of 0x%zX bytes",
                size, device_address, guest_address, image_size);
  platform::report_error_message(text);
  platform::exit_with_error_location(operation, 1);
}

}  // namespace

// Direction 0 reads from the device into guest memory; any other value writes to the device.
bool pi_transfer(uint8_t* rdram, uint32_t guest_address, uint32_t device_address, uint32_t size, uint32_t direction) {
  if (direction == 0) {
    if (device_address >= kRomWindowStart) {
      const uint32_t offset = checked_rom_offset(guest_address, device_address, size, "do_dma");
      // Comes after the range check and before the copy; rom_read copies without this step.
      overlays::load_overlays(offset, static_cast<int32_t>(guest_address), size);
      copy_to_guest(rdram, sign_extend32(guest_address), rom_image().data() + offset, size);
      return true;
    }
    if (device_address >= kSramWindowStart) {
      require_sram_save_type();
      save_read(rdram, guest_address, device_address - kSramWindowStart, size);
      return true;
    }
    std::fprintf(stderr, "[WARN] PI DMA read from unknown region, phys address 0x%08X\n", device_address);
    return false;
  }
  if (device_address >= kRomWindowStart) {
    std::fprintf(stderr, "ROM DMA write unimplemented\n");
    platform::fatal_exit(1);
  }
  if (device_address >= kSramWindowStart) {
    require_sram_save_type();
    save_write(rdram, guest_address, device_address - kSramWindowStart, size);
    return true;
  }
  std::fprintf(stderr, "[WARN] PI DMA write to unknown region, phys address 0x%08X\n", device_address);
  return false;
}

void rom_read(uint8_t* rdram, uint32_t guest_address, uint32_t cartridge_address, uint32_t size) {
  const uint32_t offset = checked_rom_offset(guest_address, cartridge_address, size, "rom_read");
  copy_to_guest(rdram, sign_extend32(guest_address), rom_image().data() + offset, size);
}

}  // namespace recomp
