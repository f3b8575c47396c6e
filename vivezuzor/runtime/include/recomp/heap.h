#pragma once

// The guest heap: guest memory above the console's 8 MiB, from the end of any mod
// code up to the end of the read-write 512 MiB, with constant-time allocation and
// release. Its links are 32-bit offsets from the instance, so the heap stays valid
// wherever guest memory is mapped and a save state captures it as it is.

#include <cstddef>
#include <cstdint>

#include "recomp/context.h"

namespace recomp {

inline constexpr uint32_t kHeapHeaderSize = 160;
inline constexpr uint32_t kFragmentHeaderSize = 16;

struct HeapDiagnostics {
  uint32_t capacity;
  uint32_t allocated;
  uint32_t peak_allocated;
  uint32_t peak_request;
  uint64_t out_of_memory_count;
};

// A heap over `size` bytes at `base` (16-byte aligned, at least 192 bytes), or null
// when the region cannot hold one.
void* heap_create(uint8_t* base, size_t size);
void* heap_alloc(void* heap, uint32_t amount);
void heap_free(void* heap, void* block);
HeapDiagnostics heap_diagnostics(const void* heap);
// Whether `block` is the start of a block in use of the heap, in constant time: it must
// lie on a fragment boundary inside the heap, be marked used and agree with its
// neighbours' links.
bool heap_is_block(const void* heap, const void* block);
// Walks both the address order and the bins; false when a link or size disagrees.
bool heap_check(const void* heap);

// The runtime's heap, built at boot from `start` (0x81000000 plus the mod code).
void init_recomp_heap(uint8_t* rdram, uint32_t start);
void* recomp_heap();
// Host-side wrappers for the mod manager; null when no heap was built. The free
// refuses (false, changing nothing) what is not a block in use of the heap; null is
// freed silently.
void* recomp_heap_alloc(uint8_t* rdram, uint32_t amount);
bool recomp_heap_free(uint8_t* rdram, void* block);

}  // namespace recomp

// Natives offered to mods by name.
void recomp_alloc(uint8_t* rdram, recomp_context* ctx);
void recomp_free(uint8_t* rdram, recomp_context* ctx);
