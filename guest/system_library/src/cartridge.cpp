#include "system_library/cartridge.h"

#include "guest/frame.h"
#include "guest/main_section.h"
#include "recomp/sdk_records.h"
#include "system_library/boot.h"
#include "system_library/sdk.h"

namespace game {

namespace {
constexpr uint32_t kMaxTransfer = 0x4000;
}  // namespace

void rom_read(guest::Rdram rdram, uint32_t rom, guest::addr_t ram, uint32_t count) {
  guest::Frame frame(rdram);
  const recomp::PiRequest request = frame.alloc<recomp::PiRequest>();
  const guest::addr_t queue = frame.bytes(0x18);
  const guest::addr_t slot = frame.bytes(4);
  sdk::osCreateMessageQueue_recomp(rdram, queue, slot, 1);
  request.priority() = 0;
  request.completion_queue() = queue;
  sdk::osWritebackDataCache_recomp(rdram, ram, count);
  sdk::osInvalidateDataCache_recomp(rdram, ram, count);
  while (count != 0) {
    const uint32_t piece = count > kMaxTransfer ? kMaxTransfer : count;
    request.ram_address() = ram;
    request.device_address() = rom;
    request.size() = piece;
    sdk::osStartPiDma_recomp(rdram, cart_handle(rdram), request.address(), 0);
    sdk::osReceiveMessage_recomp(rdram, queue, slot, sdk::kBlock);
    rom += piece;
    ram += piece;
    count -= piece;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F490, rom_read)

}  // namespace game
