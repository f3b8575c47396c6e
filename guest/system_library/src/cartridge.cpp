/*
 * Copies cartridge ROM into RAM by DMA, in pieces of at most kMaxPiTransfer bytes. Both loaders do
 * their cache work first, then start a piece, wait for it and advance, so the data has arrived
 * when they return. One PiTransfer serves the whole loop with a single request record, so a start
 * must be followed by its wait before the next start.
 */
#include "system_library/cartridge.h"

#include "calls/system_library.h"
#include "recomp/main_section.h"
#include "system_library/boot.h"
#include "system_library/memory.h"
#include "system_library/sdk.h"

namespace game {

namespace {

uint32_t piece_of(uint32_t remaining) { return remaining > kMaxPiTransfer ? kMaxPiTransfer : remaining; }

}  // namespace

PiTransfer::PiTransfer(guest::Rdram rdram)
    : rdram_(rdram), done_(rdram), frame_(rdram), request_(frame_.alloc<recomp::PiRequest>()) {
  // Set once here, since start rewrites only the two addresses and the size.
  request_.priority() = 0;
  request_.completion_queue() = done_.address();
}

void PiTransfer::start(uint32_t device, guest::addr_t ram, uint32_t size, int32_t direction) const {
  request_.ram_address() = ram;
  request_.device_address() = device;
  request_.size() = size;
  call::osStartPiDma_recomp(rdram_, data::cart_handle(rdram_), request_.address(), direction);
}

void PiTransfer::wait() const { done_.wait(); }

void rom_read(guest::Rdram rdram, uint32_t rom, guest::addr_t ram, uint32_t count) {
  const PiTransfer transfer(rdram);
  // Write-back comes first: dirty lines at the edges of the range may also hold neighbouring data,
  // which invalidating alone would lose. Invalidating then keeps the CPU from reading stale lines
  // in place of the loaded bytes.
  call::osWritebackDataCache_recomp(rdram, ram, count);
  call::osInvalidateDataCache_recomp(rdram, ram, count);
  while (count != 0) {
    const uint32_t piece = piece_of(count);
    transfer.start(rom, ram, piece, kPiRead);
    transfer.wait();
    rom += piece;
    ram += piece;
    count -= piece;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F490, rom_read)

void load_code_segment(guest::Rdram rdram, SegmentDescriptor segment) {
  const PiTransfer transfer(rdram);
  bool first_piece = true;
  call::osWritebackDataCache_recomp(rdram, segment.writeback_start(),
                                    segment.writeback_end() - segment.writeback_start());
  call::osInvalidateDataCache_recomp(rdram, segment.invalidate_start(),
                                     segment.invalidate_end() - segment.invalidate_start());
  // If the ROM range is empty the loop does not run, and nothing is cleared either.
  uint32_t remaining = segment.rom_end() - segment.rom_start();
  uint32_t rom = segment.rom_start();
  guest::addr_t ram = segment.ram_start();
  while (remaining != 0) {
    const uint32_t piece = piece_of(remaining);
    transfer.start(rom, ram, piece, kPiRead);
    // The zero-initialised range is cleared while the first piece is in flight.
    if (first_piece) {
      // The CPU writes here alongside the DMA, so the zero range must not overlap the bytes being
      // loaded.
      call::zero_bytes(rdram, segment.zero_start(), static_cast<int32_t>(segment.zero_end() - segment.zero_start()));
      first_piece = false;
    }
    transfer.wait();
    rom += piece;
    ram += piece;
    remaining -= piece;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800600E0, load_code_segment)

}  // namespace game
