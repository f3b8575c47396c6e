// The SDK's cartridge routines: the cartridge handle, single-word reads and DMA.

#include <cstdio>

#include "guest/main_section.h"
#include "native_args.h"
#include "platform/error_report.h"
#include "recomp/pi.h"
#include "recomp/rom.h"
#include "recomp/sdk_natives.h"
#include "recomp/sdk_records.h"
#include "zuvududezi/message_queue.h"

using namespace recomp::natives;

namespace {

// Keeps the low 29 bits, which turns a CPU-style bus address into a device address: 0xB0000000 |
// 0x1000 gives 0xB0001000, and the mask leaves 0x10001000.
constexpr uint32_t kDeviceMask = 0x1FFFFFFF;

uint32_t handle_base(uint8_t* rdram, uint32_t handle) { return recomp::CartHandle(rdram, handle).base_address(); }

}  // namespace

namespace recomp {

// The completion message follows the transfer and is sent only when pi_transfer returns true.
// Nothing is returned, so a caller cannot tell a refused transfer from a finished one.
void do_dma(uint8_t* rdram, uint32_t completion_queue, uint32_t guest_address, uint32_t device_address, uint32_t size,
            uint32_t direction) {
  if (pi_transfer(rdram, guest_address, device_address, size, direction)) {
    zuvududezi::guest_queue_send(rdram, completion_queue, 0, 0);
  }
}

}  // namespace recomp

// The handle lives at one fixed guest address, so a repeated call resets the same record and
// returns the same address.
void osCartHandleInit_recomp(uint8_t* rdram, recomp_context* ctx) {
  const recomp::CartHandle handle(rdram, recomp::kCartHandleAddress);
  handle.type() = 0;
  handle.flag_9() = 0;
  handle.base_address() = 0xB0000000;
  set_v0(ctx, recomp::kCartHandleAddress);
}

void osPiReadWord_recomp(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t device = (handle_base(rdram, arg(rdram, ctx, 0)) | arg(rdram, ctx, 1)) & kDeviceMask;
  // The first image word (device address 0x10000000 itself) is cartridge ROM too, as
  // for DMA.
  if (device >= recomp::kRomWindowStart)
    recomp::rom_read(rdram, arg(rdram, ctx, 2), device, 4);
  // The result is 0 for an address below the ROM window too; the destination word then keeps its
  // old contents.
  set_v0(ctx, 0);
}

void osStartPiDma_recomp(uint8_t* rdram, recomp_context* ctx) {
  const recomp::PiRequest request(rdram, arg(rdram, ctx, 1));
  const uint32_t device = (handle_base(rdram, arg(rdram, ctx, 0)) | request.device_address()) & kDeviceMask;
  recomp::do_dma(rdram, request.completion_queue(), request.ram_address(), device, request.size(), arg(rdram, ctx, 2));
  // Answers 0 whether or not the transfer took place, because do_dma reports nothing back.
  set_v0(ctx, 0);
}

namespace guest {

GUEST_NATIVE(kMainSection, 0x80060F10, osCartHandleInit_recomp)
GUEST_NATIVE(kMainSection, 0x80060DC0, osPiReadWord_recomp)
GUEST_NATIVE(kMainSection, 0x80060E20, osStartPiDma_recomp)

}  // namespace guest
