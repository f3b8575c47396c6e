/*
 * Hands out blocks from one region and keeps its bookkeeping inside that region: an instance
 * header with 32 free lists, then fragments lying back to back. Fragments are linked by address
 * for merging and, while free, through the list of their size class; a bit mask tells which lists
 * hold something. heap_alloc takes from a list and splits, heap_free merges free neighbours and
 * files the result again. One runtime instance, reaching to the end of read-write guest memory,
 * serves the guest through recomp_alloc and recomp_free. No lock is taken here, so calls on one
 * instance must not overlap.
 */
#include "recomp/heap.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "recomp/memory.h"

namespace recomp {

namespace {

// Instance header fields (offsets from the instance start).
constexpr uint32_t kBins = 0;  // 32 x u32
constexpr uint32_t kMask = 128;
constexpr uint32_t kCapacity = 132;
constexpr uint32_t kAllocated = 136;
constexpr uint32_t kPeakAllocated = 140;
constexpr uint32_t kPeakRequest = 144;
constexpr uint32_t kOutOfMemory = 152;  // u64
// Fragment fields (offsets from the fragment header).
constexpr uint32_t kNext = 0;
constexpr uint32_t kPrevious = 4;
constexpr uint32_t kSize = 8;
constexpr uint32_t kUsed = 12;
constexpr uint32_t kNextFree = 16;
constexpr uint32_t kPreviousFree = 20;

constexpr uint32_t kMinimumFragment = 32;
// Keeps an amount plus its header at or below 2^31, the largest power of two a uint32_t holds, so
// that std::bit_ceil in heap_alloc has a defined result.
constexpr uint32_t kMaximumCapacity = 0x80000000u;
constexpr auto kRegionEnd = static_cast<uint32_t>(kGuestCommittedSize);  // host offset of the end of read-write memory

// Holds just the base pointer, so even its const methods write to the region. Fragments are named
// by their offset from the base; 0 can stand for "none" because the instance header lies there.
class Heap {
 public:
  explicit Heap(void* base) : base_(static_cast<uint8_t*>(base)) {}

  template <class T = uint32_t>
  T get(uint32_t offset) const {
    T value;
    std::memcpy(&value, base_ + offset, sizeof value);
    return value;
  }
  template <class T = uint32_t>
  void set(uint32_t offset, T value) const {
    std::memcpy(base_ + offset, &value, sizeof value);
  }

  // Bin b holds sizes from 32 << b to just below 64 << b: 32 goes to bin 0, 96 to bin 1. A size
  // below 32 would wrap to 0xFFFFFFFF, so callers keep to the minimum.
  static uint32_t bin_of(uint32_t size) { return static_cast<uint32_t>(std::bit_width(size / kMinimumFragment) - 1); }

  // The size must be final before this call, since it picks the bin. The fragment becomes the
  // list's head, which a previous link of 0 marks for unlink_free.
  void push_free(uint32_t fragment) const {
    const uint32_t bin = bin_of(get(fragment + kSize));
    const uint32_t head = get(kBins + 4 * bin);
    set(fragment + kNextFree, head);
    set(fragment + kPreviousFree, 0u);
    if (head != 0)
      set(head + kPreviousFree, fragment);
    set(kBins + 4 * bin, fragment);
    set(kMask, get(kMask) | (1u << bin));
  }

  // Must run while the size is still the one the fragment was filed under; after a change the
  // wrong bin head or mask bit could be altered.
  void unlink_free(uint32_t fragment) const {
    const uint32_t bin = bin_of(get(fragment + kSize));
    const uint32_t next = get(fragment + kNextFree), previous = get(fragment + kPreviousFree);
    if (previous != 0) {
      set(previous + kNextFree, next);
    } else {
      set(kBins + 4 * bin, next);
      // heap_alloc takes the head of a bin whose bit is set without testing it for 0, so the bit
      // has to go with the last fragment.
      if (next == 0)
        set(kMask, get(kMask) & ~(1u << bin));
    }
    if (next != 0)
      set(next + kPreviousFree, previous);
  }

  bool is_free(uint32_t fragment) const { return fragment != 0 && base_[fragment + kUsed] == 0; }

  // Links `left` to `right` in address order (right may be 0).
  void link(uint32_t left, uint32_t right) const {
    set(left + kNext, right);
    if (right != 0)
      set(right + kPrevious, left);
  }

  uint32_t offset_of(const void* block) const {
    return static_cast<uint32_t>(static_cast<const uint8_t*>(block) - base_) - kFragmentHeaderSize;
  }
  uint8_t* block_of(uint32_t fragment) const { return base_ + fragment + kFragmentHeaderSize; }

 private:
  uint8_t* base_;
};

void* runtime_heap = nullptr;
uint8_t* runtime_heap_rdram = nullptr;

}  // namespace

// Gives null, with the memory untouched, when `base` is not 16-byte aligned or the region cannot
// hold the header and one smallest fragment. Otherwise the whole space starts as a single free
// fragment.
void* heap_create(uint8_t* base, size_t size) {
  if (size < kHeapHeaderSize + kMinimumFragment || reinterpret_cast<uintptr_t>(base) % 16 != 0)
    return nullptr;
  std::memset(base, 0, kHeapHeaderSize);
  const Heap heap(base);
  // Rounded down to a multiple of 32, so 1000 bytes after the header give 992; splitting and
  // heap_is_block rely on it.
  const uint64_t space = (size - kHeapHeaderSize) & ~uint64_t{kMinimumFragment - 1};
  const uint32_t capacity = space > kMaximumCapacity ? kMaximumCapacity : static_cast<uint32_t>(space);
  heap.set(kCapacity, capacity);
  std::memset(base + kHeapHeaderSize, 0, 24);
  heap.set(kHeapHeaderSize + kSize, capacity);
  heap.push_free(kHeapHeaderSize);
  return base;
}

void* heap_alloc(void* instance, uint32_t amount) {
  const Heap heap(instance);
  // Noted before the outcome is known, so the peak includes requests that fail.
  if (amount > heap.get(kPeakRequest))
    heap.set(kPeakRequest, amount);
  const uint32_t capacity = heap.get(kCapacity);
  uint32_t candidates = 0;
  uint32_t size = 0;
  if (amount != 0 && amount <= capacity - kFragmentHeaderSize) {
    // An amount that comes to 100 with its header takes 128.
    size = std::bit_ceil(amount + kFragmentHeaderSize);
    if (size < kMinimumFragment)
      size = kMinimumFragment;
    // A power of two is the lower bound of its bin, so every fragment in this bin or a higher one
    // fits and no list is searched. For 128, bin 2, the bits of bins 0 and 1 are dropped.
    candidates = heap.get(kMask) & ~((1u << Heap::bin_of(size)) - 1);
  }
  if (candidates == 0) {
    // A request for 0 bytes gets null too but does not count as running out of memory.
    if (amount != 0)
      heap.set<uint64_t>(kOutOfMemory, heap.get<uint64_t>(kOutOfMemory) + 1);
    return nullptr;
  }
  const uint32_t bin = static_cast<uint32_t>(std::countr_zero(candidates));
  const uint32_t fragment = heap.get(kBins + 4 * bin);
  heap.unlink_free(fragment);
  const uint32_t old_size = heap.get(fragment + kSize);
  heap.set(fragment + kSize, size);
  // Sizes are multiples of 32, so the difference is 0 or enough for a fragment: 128 taken from 224
  // leaves 96, filed in bin 1.
  if (old_size - size >= kMinimumFragment) {
    const uint32_t rest = fragment + size;
    // The rest takes over the old right neighbour first, because the next call overwrites the
    // fragment's own next link.
    heap.link(rest, heap.get(fragment + kNext));
    heap.link(fragment, rest);
    heap.set(rest + kSize, old_size - size);
    heap.set<uint8_t>(rest + kUsed, 0);
    heap.push_free(rest);
  }
  const uint32_t allocated = heap.get(kAllocated) + size;
  heap.set(kAllocated, allocated);
  if (allocated > heap.get(kPeakAllocated))
    heap.set(kPeakAllocated, allocated);
  heap.set<uint8_t>(fragment + kUsed, 1);
  return heap.block_of(fragment);
}

// Does not check `block`, which must be a live block of this instance; recomp_heap_free tests it
// with heap_is_block first.
void heap_free(void* instance, void* block) {
  if (block == nullptr)
    return;
  const Heap heap(instance);
  uint32_t fragment = heap.offset_of(block);
  heap.set<uint8_t>(fragment + kUsed, 0);
  // Subtracted before any merge, while the size is still that of the block alone.
  heap.set(kAllocated, heap.get(kAllocated) - heap.get(fragment + kSize));
  const uint32_t left = heap.get(fragment + kPrevious), right = heap.get(fragment + kNext);
  if (heap.is_free(right)) {
    heap.unlink_free(right);
    heap.set(fragment + kSize, heap.get(fragment + kSize) + heap.get(right + kSize));
    heap.set(right + kSize, 0u);
    heap.link(fragment, heap.get(right + kNext));
  }
  // By now the size includes a merged right neighbour, so a block of 64 between free fragments of
  // 32 ends as one of 128, filed once below.
  if (heap.is_free(left)) {
    heap.unlink_free(left);
    heap.set(left + kSize, heap.get(left + kSize) + heap.get(fragment + kSize));
    heap.set(fragment + kSize, 0u);
    heap.link(left, heap.get(fragment + kNext));
    fragment = left;
  }
  heap.push_free(fragment);
}

bool heap_is_block(const void* instance, const void* block) {
  const Heap heap(const_cast<void*>(instance));
  const auto start = reinterpret_cast<uintptr_t>(instance), p = reinterpret_cast<uintptr_t>(block);
  const uint64_t fragments_end = uint64_t{kHeapHeaderSize} + heap.get(kCapacity);
  if (p < start + kHeapHeaderSize + kFragmentHeaderSize || p - start - kFragmentHeaderSize >= fragments_end)
    return false;
  // Fragments lie back to back from the header on, at multiples of the smallest size.
  const auto fragment = static_cast<uint32_t>(p - start - kFragmentHeaderSize);
  if ((fragment - kHeapHeaderSize) % kMinimumFragment != 0 || heap.get<uint8_t>(fragment + kUsed) != 1)
    return false;
  const uint32_t size = heap.get(fragment + kSize), next = heap.get(fragment + kNext);
  const uint32_t previous = heap.get(fragment + kPrevious);
  // Used fragments have power-of-two sizes; only free ones can have others, such as 96 after a
  // merge.
  if (!std::has_single_bit(size) || size < kMinimumFragment || fragment + uint64_t{size} > fragments_end)
    return false;
  if (next != (fragment + uint64_t{size} == fragments_end ? 0 : fragment + size))
    return false;
  if (fragment == kHeapHeaderSize)
    return previous == 0;
  // The range is tested before `previous` serves as an offset to read from.
  return previous >= kHeapHeaderSize && previous < fragment && heap.get(previous + kNext) == fragment;
}

HeapDiagnostics heap_diagnostics(const void* instance) {
  const Heap heap(const_cast<void*>(instance));
  return {heap.get(kCapacity), heap.get(kAllocated), heap.get(kPeakAllocated), heap.get(kPeakRequest),
          heap.get<uint64_t>(kOutOfMemory)};
}

// Walks the fragments by address, then the free lists, and compares the two views with each other
// and with the header's totals.
bool heap_check(const void* instance) {
  const Heap heap(const_cast<void*>(instance));
  uint64_t covered = 0, used = 0;
  uint32_t previous = 0;
  uint32_t free_count = 0;
  for (uint32_t fragment = kHeapHeaderSize; fragment != 0; fragment = heap.get(fragment + kNext)) {
    const uint32_t size = heap.get(fragment + kSize);
    if (heap.get(fragment + kPrevious) != previous || size < kMinimumFragment || size % kMinimumFragment != 0)
      return false;
    if (heap.is_free(fragment)) {
      if (heap.is_free(previous))
        return false;  // two free neighbours should have merged
      ++free_count;
    } else {
      used += size;
    }
    const uint32_t next = heap.get(fragment + kNext);
    if (next != 0 && next != fragment + size)
      return false;
    covered += size;
    previous = fragment;
  }
  uint32_t binned = 0;
  for (uint32_t bin = 0; bin < 32; ++bin) {
    const bool listed = heap.get(kBins + 4 * bin) != 0;
    if (listed != ((heap.get(kMask) >> bin) & 1))
      return false;
    for (uint32_t f = heap.get(kBins + 4 * bin); f != 0; f = heap.get(f + kNextFree)) {
      if (!heap.is_free(f) || Heap::bin_of(heap.get(f + kSize)) != bin)
        return false;
      ++binned;
    }
  }
  return covered == heap.get(kCapacity) && used == heap.get(kAllocated) && binned == free_count;
}

void init_recomp_heap(uint8_t* rdram, uint32_t start) {
  // Rounds up to 16 and turns the guest address into an offset from `rdram`: 0x80100004 becomes
  // 0x100010.
  const uint32_t offset = ((start + 15) & ~15u) - 0x80000000u;
  std::printf("Initializing recomp heap at offset 0x%08X with size 0x%08X\n", offset, kRegionEnd - offset);
  runtime_heap = offset < kRegionEnd ? heap_create(rdram + offset, kRegionEnd - offset) : nullptr;
  runtime_heap_rdram = rdram;
}

void* recomp_heap() { return runtime_heap; }

void* recomp_heap_alloc(uint8_t* rdram, uint32_t amount) {
  if (runtime_heap == nullptr || rdram != runtime_heap_rdram)
    return nullptr;
  return heap_alloc(runtime_heap, amount);
}

// True for null, as there is nothing to free; false, with the heap unchanged, when the block or
// `rdram` does not belong to the runtime heap.
bool recomp_heap_free(uint8_t* rdram, void* block) {
  if (block == nullptr)
    return true;
  if (runtime_heap == nullptr || rdram != runtime_heap_rdram || !heap_is_block(runtime_heap, block))
    return false;
  heap_free(runtime_heap, block);
  return true;
}

}  // namespace recomp

// Takes the amount from r4 and returns the guest address in r2, sign-extended, or 0 when no block
// could be had.
void recomp_alloc(uint8_t* rdram, recomp_context* ctx) {
  void* block = recomp::recomp_heap_alloc(rdram, static_cast<uint32_t>(ctx->r4));
  const uint32_t address =
      block == nullptr ? 0 : static_cast<uint32_t>(static_cast<uint8_t*>(block) - rdram) + 0x80000000u;
  ctx->r2 = recomp::sign_extend32(address);
}

void recomp_free(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t address = static_cast<uint32_t>(ctx->r4);
  if (address == 0)
    return;
  // The address is tested before anything is touched: a mod that frees a stray or
  // stale address gets a warning, and the heap and the rest of memory stay as they are.
  const uint32_t heap_start = recomp::recomp_heap() == nullptr
                                  ? 0
                                  : static_cast<uint32_t>(static_cast<uint8_t*>(recomp::recomp_heap()) - rdram);
  const uint32_t offset = address - 0x80000000u;
  const bool inside = heap_start != 0 && offset >= heap_start && offset < recomp::kGuestCommittedSize;
  if (!inside || !recomp::recomp_heap_free(rdram, rdram + offset)) {
    std::fprintf(stderr, "[WARN] recomp_free: 0x%08X is not a block of the recomp heap; nothing is freed\n", address);
  }
}
