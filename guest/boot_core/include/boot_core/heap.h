#pragma once

// The game's three heaps: blocks with 16-byte headers in one ascending list, best fit
// with splitting, allocation from the top, merging on free, and resizing.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

struct HeapBlockHeader : guest::Record<HeapBlockHeader, 0x10> {
  using Record::Record;
  GUEST_POINTER(HeapBlockHeader, next, 0x0);  // 0 for the last block
  GUEST_FIELD(uint32_t, size, 0x4);           // usable bytes after the header
  GUEST_FIELD(uint16_t, in_use, 0x8);
  GUEST_FIELD(uint16_t, stamp, 0xA);      // the allocation counter at best-fit time
  GUEST_FIELD(uint32_t, heap_size, 0xC);  // first header only: the heap's total size

  guest::addr_t data() const { return address() + kSize; }
};

GUEST_DATA(guest::kMainSection, 0x80074270, heap_alloc_counter, guest::Global<uint16_t>)

GUEST_DATA(guest::kNoSection, 0x802FB800, kGeneralHeap, guest::addr_t)
inline constexpr uint32_t kGeneralHeapSize = 0x54000;
GUEST_DATA(guest::kNoSection, 0x803DA800, kBattleHeap, guest::addr_t)
inline constexpr uint32_t kBattleHeapSize = 0x25800;
GUEST_DATA(guest::kNoSection, 0x80268000, kCollisionHeap, guest::addr_t)
inline constexpr uint32_t kCollisionHeapSize = 0x18000;

// The primitives; a heap is the address of its first header, a block its data address.
guest::addr_t heap_create(guest::Rdram rdram, guest::addr_t base, uint32_t size);
guest::addr_t heap_alloc_best_fit(guest::Rdram rdram, HeapBlockHeader heap, uint32_t size);
guest::addr_t heap_alloc_from_top(guest::Rdram rdram, HeapBlockHeader heap, uint32_t size);
// 0 when freed; 1 for a null block, a block not in use, or one that is not in this heap.
int32_t heap_free(guest::Rdram rdram, HeapBlockHeader heap, guest::addr_t block);
// Whether `block` is a block of this heap in use: one the heap gave out and that was not
// freed since.
bool heap_holds_block(guest::Rdram rdram, HeapBlockHeader heap, guest::addr_t block);
// The resized or moved block, or 0 (heap unchanged).
guest::addr_t heap_realloc(guest::Rdram rdram, HeapBlockHeader heap, guest::addr_t block, uint32_t new_size);

guest::addr_t general_heap_init(guest::Rdram rdram);
guest::addr_t general_heap_alloc(guest::Rdram rdram, uint32_t size);
guest::addr_t general_heap_alloc_from_top(guest::Rdram rdram, uint32_t size);
int32_t general_heap_free(guest::Rdram rdram, guest::addr_t block);
int32_t battle_heap_init(guest::Rdram rdram);
int32_t battle_heap_release(guest::Rdram rdram);
guest::addr_t game_alloc(guest::Rdram rdram, uint32_t size);
int32_t game_free(guest::Rdram rdram, guest::addr_t block);
int32_t collision_heap_init(guest::Rdram rdram);
guest::addr_t collision_heap_alloc(guest::Rdram rdram, uint32_t size);
int32_t collision_heap_free(guest::Rdram rdram, guest::addr_t block);

}  // namespace game
