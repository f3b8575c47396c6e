/*
 * Manages heaps as linked lists of blocks in ascending address order, each block a 16-byte header
 * followed by its data. Allocation takes either the tightest free block or the highest one and
 * splits off what it doesn't need; freeing joins a block with free neighbours, so two free blocks
 * don't stay side by side. Free and realloc first look the block up in the list and refuse one
 * they don't find. The wrappers at the end choose a heap, some by whether a battle is running, so
 * a block must be released in the same state it was allocated in.
 */
#include "boot_core/heap.h"

#include <atomic>
#include <bit>
#include <cstdio>

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "game_data/game_status.h"
#include "recomp/main_section.h"
#include "system_library/memory.h"

namespace game {

using guest::addr_t;

namespace {

// 1 becomes 16 and 17 becomes 32. Zero stays 0, and sizes above 0xFFFFFFF0 wrap to 0, which is why
// the allocators refuse a rounded size of 0.
uint32_t round_size(uint32_t size) { return (size + 15) & ~15u; }

// The next block in the list. Blocks ascend in address order; a link that does not
// ascend (a damaged list) ends the walk instead of looping.
HeapBlockHeader following(HeapBlockHeader block) {
  // The last block's link is 0, which isn't above any address either, so this one test covers both
  // the end and a bad link.
  const HeapBlockHeader next = block.next();
  return next.address() > block.address() ? next : HeapBlockHeader(block.rdram(), 0);
}

// A null predecessor alone doesn't mean failure: check found first.
struct Placement {
  bool found = false;
  HeapBlockHeader predecessor;  // null for the heap's first block
};

// Finds the header of `block` in the heap's list, with the block before it.
Placement locate(HeapBlockHeader heap, addr_t block) {
  // Only the exact start of a block's data matches a header; a pointer into its middle is not
  // found. The walk can stop at the first header at or above the target because addresses ascend,
  // and the target's own header isn't read before the list confirms it.
  const addr_t header = block - HeapBlockHeader::kSize;
  Placement place{false, HeapBlockHeader(heap.rdram(), 0)};
  if (block == 0)
    return place;
  if (header == heap.address()) {
    place.found = true;
    return place;
  }
  for (HeapBlockHeader p = heap; p && p.address() < header; p = following(p)) {
    if (p.next_ptr() == header) {
      place.found = true;
      place.predecessor = p;
      break;
    }
  }
  return place;
}

// A block outside the heap's list is refused and reported, each routine's refusals
// counted apart: the 1st, 2nd, 4th, 8th... of each are printed with the count so far,
// so a damaged heap keeps showing without flooding standard error.
void report_foreign_block(std::atomic<uint32_t>& refusals, const char* routine, addr_t heap, addr_t block) {
  const uint32_t count = refusals.fetch_add(1) + 1;
  if (!std::has_single_bit(count))
    return;
  std::fprintf(stderr,
               "[WARN] %s: 0x%08X is not a block of the heap at 0x%08X; the heap is left unchanged (%u so far)\n",
               routine, block, heap, count);
}

std::atomic<uint32_t> free_refusals{0};
std::atomic<uint32_t> realloc_refusals{0};

HeapBlockHeader battle_heap(guest::Rdram rdram) { return HeapBlockHeader(rdram, data::kBattleHeap); }
bool in_battle(guest::Rdram rdram) { return game_status(rdram).in_battle() != 0; }

}  // namespace

// Returns the aligned start, which is the heap's handle from then on, or 0xFFFFFFFF for a size
// below 32. Base 0x80001004 with size 0x100 aligns to 0x80001010, leaving 0xF4 bytes; the first
// block gets 0xF0 - 0x10 = 0xE0.
addr_t heap_create(guest::Rdram rdram, addr_t base, uint32_t size) {
  // Alignment can cost up to 15 bytes, and 32 - 15 = 17 still leaves room for one header, so the
  // subtraction below cannot go under zero.
  if (size < 32)
    return 0xFFFFFFFFu;
  const addr_t aligned = (base + 15) & ~15u;
  const uint32_t total = size - (aligned - base);
  const HeapBlockHeader first(rdram, aligned);
  first.next_ptr() = 0;
  // The block covers whole 16-byte units only, so that every header a split or an
  // allocation from the top writes stays aligned whatever the size asked for.
  first.size() = (total & ~15u) - HeapBlockHeader::kSize;
  first.in_use() = 0;
  first.heap_size() = total;
  return aligned;
}
GUEST_FUNCTION(guest::kMainSection, 0x80029030, heap_create)

addr_t heap_alloc_best_fit(guest::Rdram rdram, HeapBlockHeader heap, uint32_t size) {
  const uint32_t rounded = round_size(size);
  if (rounded == 0)
    return 0;
  HeapBlockHeader best(rdram, 0);
  for (HeapBlockHeader b = heap; b; b = following(b)) {
    // The strict comparison keeps the lowest address among equal sizes.
    if (b.in_use() == 0 && b.size() >= rounded && (!best || b.size() < best.size()))
      best = b;
  }
  if (!best)
    return 0;
  const addr_t next = best.next_ptr();
  const uint32_t best_size = best.size();
  // A remainder is split off only if it can hold its own header. A request for 20 bytes rounds to
  // 32; from a free block of 64 the rest starts 32 bytes into the data and has 64 - 32 - 16 = 16
  // bytes.
  if (best_size < rounded + 16) {
    best.next_ptr() = next;
    best.size() = best_size;
  } else {
    const HeapBlockHeader rest(rdram, best.data() + rounded);
    rest.next_ptr() = next;
    rest.size() = best_size - rounded - 16;
    rest.in_use() = 0;
    best.next_ptr() = rest.address();
    best.size() = rounded;
  }
  best.in_use() = 1;
  // Stamps come from a counter shared by all heaps and record the order of best-fit allocations;
  // heap_alloc_from_top sets none.
  best.stamp() = data::heap_alloc_counter(rdram);
  data::heap_alloc_counter(rdram) += 1;
  return best.data();
}
GUEST_FUNCTION(guest::kMainSection, 0x8002906C, heap_alloc_best_fit)

addr_t heap_alloc_from_top(guest::Rdram rdram, HeapBlockHeader heap, uint32_t size) {
  const uint32_t rounded = round_size(size);
  if (rounded == 0)
    return 0;
  HeapBlockHeader chosen(rdram, 0);
  for (HeapBlockHeader b = heap; b; b = following(b)) {
    if (b.in_use() == 0 && b.size() >= rounded)
      chosen = b;
  }
  if (!chosen)
    return 0;
  const uint32_t chosen_size = chosen.size();
  if (chosen_size >= rounded + 16) {
    // The new block ends where the chosen one ended. With a header at 0x1000 and size 0x100, a
    // request for 0x20 puts the new header at 0x10E0 and its data at 0x10F0, and the lower block
    // keeps 0xD0 bytes.
    const HeapBlockHeader top(rdram, chosen.address() + chosen_size - rounded);
    // Must be read before the chosen block's link is pointed at the new block, or the rest of the
    // list would be lost.
    top.next_ptr() = chosen.next_ptr().get();
    top.size() = rounded;
    top.in_use() = 1;
    chosen.size() = chosen_size - rounded - 16;
    chosen.next_ptr() = top.address();
    return top.data();
  }
  chosen.in_use() = 1;
  return chosen.data();
}
GUEST_FUNCTION(guest::kMainSection, 0x80029164, heap_alloc_from_top)

int32_t heap_free(guest::Rdram rdram, HeapBlockHeader heap, addr_t block) {
  if (block == 0)
    return 1;  // freeing nothing is an ordinary call
  const Placement place = locate(heap, block);
  if (!place.found) {
    report_foreign_block(free_refusals, "heap_free", heap.address(), block);
    return 1;
  }
  HeapBlockHeader h(rdram, block - HeapBlockHeader::kSize);
  if (h.in_use() == 0)
    return 1;
  addr_t next = h.next_ptr();
  uint32_t size = h.size();
  // Each join gains the 16 bytes of the header that disappears. Freeing 32 bytes before a free 64
  // gives 112, and a free 48 in front makes it 48 + 112 + 16 = 176. One step each way is enough,
  // since free neighbours are already joined.
  const HeapBlockHeader n = following(h);
  if (n && n.in_use() == 0) {
    size = size + 16 + n.size();
    next = n.next_ptr();
  }
  if (place.predecessor && place.predecessor.in_use() == 0) {
    h = place.predecessor;
    size = h.size() + size + 16;
  }
  h.next_ptr() = next;
  h.size() = size;
  h.in_use() = 0;
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002921C, heap_free)

bool heap_holds_block(guest::Rdram rdram, HeapBlockHeader heap, addr_t block) {
  // The lookup comes first so that the header is read only for a real block; a listed block that
  // is free gives false.
  return locate(heap, block).found && HeapBlockHeader(rdram, block - HeapBlockHeader::kSize).in_use() != 0;
}

// Returns 0 if the block is not in the list, is free, or cannot be given the room; in the last
// case the old block and its contents stay valid. A null block is refused too, instead of acting
// as an allocation.
addr_t heap_realloc(guest::Rdram rdram, HeapBlockHeader heap, addr_t block, uint32_t new_size) {
  const uint32_t rounded = round_size(new_size);
  if (!locate(heap, block).found) {
    report_foreign_block(realloc_refusals, "heap_realloc", heap.address(), block);
    return 0;
  }
  const HeapBlockHeader h(rdram, block - HeapBlockHeader::kSize);
  if (h.in_use() == 0)
    return 0;
  // The free block behind is counted in local variables only, so if the data has to move, the list
  // is still unchanged for the allocation and the free below.
  uint32_t available = h.size();
  addr_t successor = h.next_ptr();
  const HeapBlockHeader n = following(h);
  if (n && n.in_use() == 0) {
    available = h.size() + n.size() + 16;
    successor = n.next_ptr();
  }
  if (available < rounded) {
    const addr_t moved = call::heap_alloc_best_fit(rdram, heap, rounded);
    if (moved == 0)
      return 0;
    // The old size is smaller than the new one on this path, so the copy fits. It must precede the
    // free, which gives the old space back.
    call::copy_bytes(rdram, moved, block, h.size());
    call::heap_free(rdram, heap, block);
    return moved;
  }
  // A block of 32 with 64 free behind it has 112 available; resizing to 48 leaves 112 - 48 - 16 =
  // 48 in a new free block. When just 16 bytes would be over, the block keeps them instead of
  // leaving an empty one.
  if (rounded + 16 < available) {
    const HeapBlockHeader rest(rdram, block + rounded);
    rest.next_ptr() = successor;
    rest.size() = available - rounded - 16;
    rest.in_use() = 0;
    h.size() = rounded;
    h.next_ptr() = rest.address();
  } else {
    h.next_ptr() = successor;
    h.size() = available;
  }
  return block;
}
GUEST_FUNCTION(guest::kMainSection, 0x800292C4, heap_realloc)

addr_t general_heap_init(guest::Rdram rdram) { return call::heap_create(rdram, data::kGeneralHeap, kGeneralHeapSize); }
GUEST_FUNCTION(guest::kMainSection, 0x8002AC00, general_heap_init)

addr_t general_heap_alloc(guest::Rdram rdram, uint32_t size) {
  return call::heap_alloc_best_fit(rdram, HeapBlockHeader(rdram, data::kGeneralHeap), size);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AC28, general_heap_alloc)

addr_t general_heap_alloc_from_top(guest::Rdram rdram, uint32_t size) {
  return call::heap_alloc_from_top(rdram, HeapBlockHeader(rdram, data::kGeneralHeap), size);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AC50, general_heap_alloc_from_top)

int32_t general_heap_free(guest::Rdram rdram, addr_t block) {
  return call::heap_free(rdram, HeapBlockHeader(rdram, data::kGeneralHeap), block);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AC78, general_heap_free)

int32_t battle_heap_init(guest::Rdram rdram) {
  // Turns the address or 0xFFFFFFFF from heap_create into 0 or -1.
  return call::heap_create(rdram, data::kBattleHeap, kBattleHeapSize) == 0xFFFFFFFFu ? -1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002ACA0, battle_heap_init)

int32_t battle_heap_release(guest::Rdram) { return 0; }
GUEST_FUNCTION(guest::kMainSection, 0x8002ACDC, battle_heap_release)

addr_t game_alloc(guest::Rdram rdram, uint32_t size) {
  if (in_battle(rdram))
    return call::heap_alloc_best_fit(rdram, battle_heap(rdram), size);
  return call::general_heap_alloc(rdram, size);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002ACE4, game_alloc)

int32_t game_free(guest::Rdram rdram, addr_t block) {
  if (in_battle(rdram))
    return call::heap_free(rdram, battle_heap(rdram), block);
  return call::general_heap_free(rdram, block);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AD2C, game_free)

int32_t collision_heap_init(guest::Rdram rdram) {
  return call::heap_create(rdram, data::kCollisionHeap, kCollisionHeapSize) == 0xFFFFFFFFu ? -1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AD74, collision_heap_init)

addr_t collision_heap_alloc(guest::Rdram rdram, uint32_t size) {
  const addr_t heap = in_battle(rdram) ? data::kBattleHeap : data::kCollisionHeap;
  return call::heap_alloc_best_fit(rdram, HeapBlockHeader(rdram, heap), size);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002ADB0, collision_heap_alloc)

int32_t collision_heap_free(guest::Rdram rdram, addr_t block) {
  const addr_t heap = in_battle(rdram) ? data::kBattleHeap : data::kCollisionHeap;
  return call::heap_free(rdram, HeapBlockHeader(rdram, heap), block);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002ADF4, collision_heap_free)

}  // namespace game
