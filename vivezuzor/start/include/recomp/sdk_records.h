#pragma once

// Guest records of the SDK's cartridge interface that the native services read and
// write; guest code that builds them includes these views.

#include <cstdint>

#include "recomp/guest_record.h"

namespace recomp {

// The cartridge handle the runtime keeps at guest 0x80800000.
struct CartHandle : guest::Record<CartHandle, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint8_t, type, 0x4);
  GUEST_FIELD(uint8_t, flag_9, 0x9);
  GUEST_FIELD(uint32_t, base_address, 0xC);  // ORed with each request's device address
};
inline constexpr uint32_t kCartHandleAddress = 0x80800000;

// The PI I/O request a cartridge DMA is issued with (built on the caller's stack).
struct PiRequest : guest::Record<PiRequest, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint8_t, priority, 0x2);
  GUEST_FIELD(uint32_t, completion_queue, 0x4);
  GUEST_FIELD(uint32_t, ram_address, 0x8);
  GUEST_FIELD(uint32_t, device_address, 0xC);
  GUEST_FIELD(uint32_t, size, 0x10);
};

}  // namespace recomp
