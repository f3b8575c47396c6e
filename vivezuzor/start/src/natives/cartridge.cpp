// The SDK's cartridge routines: the cartridge handle, single-word reads and DMA.

#include "recomp/main_section.h"
#include "recomp/pi.h"
#include "recomp/rom.h"
#include "recomp/sdk_natives.h"
#include "recomp/sdk_records.h"
#include "zuvududezi/message_queue.h"

using guest::addr_t;
using guest::kMainSection;
using guest::Rdram;

namespace {

// Keeps the low 29 bits and drops the top three: 0xB0000000 becomes 0x10000000, the device address
// of the first image word.
constexpr uint32_t kDeviceMask = 0x1FFFFFFF;

uint32_t handle_base(uint8_t* rdram, uint32_t handle) { return recomp::CartHandle(rdram, handle).base_address(); }

}  // namespace

namespace recomp {

void do_dma(uint8_t* rdram, uint32_t completion_queue, uint32_t guest_address, uint32_t device_address, uint32_t size,
            uint32_t direction) {
  // The completion message waits for pi_transfer to return true, so a receiver on completion_queue
  // finds the data already in place.
  if (pi_transfer(rdram, guest_address, device_address, size, direction)) {
    zuvududezi::guest_queue_send(rdram, completion_queue, 0, 0);
  }
}

}  // namespace recomp

// Rewrites the one handle at a fixed guest address and returns that address, so repeated calls
// give the same handle with the same contents.
addr_t osCartHandleInit_recomp(Rdram rdram) {
  const recomp::CartHandle handle(rdram, recomp::kCartHandleAddress);
  handle.type() = 0;
  handle.flag_9() = 0;
  handle.base_address() = 0xB0000000;
  return recomp::kCartHandleAddress;
}
GUEST_NATIVE(kMainSection, 0x80060F10, osCartHandleInit_recomp)

int32_t osPiReadWord_recomp(Rdram rdram, addr_t handle, uint32_t bus_address, addr_t destination) {
  // With base 0xB0000000 and bus address 0x102000 the OR gives 0xB0102000 and the mask 0x10102000.
  // An address that already carries the base gives the same result, since ORing it twice changes
  // nothing.
  const uint32_t device = (handle_base(rdram, handle) | bus_address) & kDeviceMask;
  // The first image word (device address 0x10000000 itself) is cartridge ROM too, as
  // for DMA.
  if (device >= recomp::kRomWindowStart)
    recomp::rom_read(rdram, destination, device, 4);
  return 0;
}
GUEST_NATIVE(kMainSection, 0x80060DC0, osPiReadWord_recomp)

int32_t osStartPiDma_recomp(Rdram rdram, addr_t handle, addr_t request_address, uint32_t direction) {
  const recomp::PiRequest request(rdram, request_address);
  const uint32_t device = (handle_base(rdram, handle) | request.device_address()) & kDeviceMask;
  recomp::do_dma(rdram, request.completion_queue(), request.ram_address(), device, request.size(), direction);
  return 0;
}
GUEST_NATIVE(kMainSection, 0x80060E20, osStartPiDma_recomp)
