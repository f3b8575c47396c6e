#pragma once

// Cartridge reads: every read of the game's cartridge ends in rom_read, which copies
// through the runtime's PI DMA service in transfers of at most 16 KiB, or in
// load_code_segment, which brings in a code segment and clears its zero-initialised
// range while the first transfer is in flight. Both block the calling thread on a
// completion queue of their own until every transfer is done.

#include "guest/frame.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/sdk_records.h"
#include "system_library/sdk.h"

namespace game {

// A code segment as the game's data describes it (the game's own at 0x8007795C and
// 0x8007798C): cartridge range, load address and the ranges the set-up works on.
struct SegmentDescriptor : guest::Record<SegmentDescriptor, 0x24> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x00);
  GUEST_FIELD(uint32_t, rom_end, 0x04);  // just past the segment
  GUEST_FIELD(uint32_t, ram_start, 0x08);
  GUEST_FIELD(uint32_t, invalidate_start, 0x0C);  // the range the data cache drops
  GUEST_FIELD(uint32_t, invalidate_end, 0x10);
  GUEST_FIELD(uint32_t, writeback_start, 0x14);  // the range the data cache writes back
  GUEST_FIELD(uint32_t, writeback_end, 0x18);
  GUEST_FIELD(uint32_t, zero_start, 0x1C);  // the segment's zero-initialised range
  GUEST_FIELD(uint32_t, zero_end, 0x20);
};

inline constexpr uint32_t kMaxPiTransfer = 0x4000;
inline constexpr int32_t kPiRead = 0;   // cartridge to RAM
inline constexpr int32_t kPiWrite = 1;  // RAM to the device

// A PI request and its one-message completion queue, on the caller's stack for the
// length of one call (each blocking transfer routine makes its own).
class PiTransfer {
 public:
  explicit PiTransfer(guest::Rdram rdram);
  // One DMA with the cartridge handle; its completion arrives on the queue.
  void start(uint32_t device, guest::addr_t ram, uint32_t size, int32_t direction) const;
  void wait() const;

 private:
  guest::Rdram rdram_;
  sdk::CompletionQueue done_;
  guest::Frame frame_;
  recomp::PiRequest request_;
};

void rom_read(guest::Rdram rdram, uint32_t rom, guest::addr_t ram, uint32_t count);
void load_code_segment(guest::Rdram rdram, SegmentDescriptor segment);

}  // namespace game
