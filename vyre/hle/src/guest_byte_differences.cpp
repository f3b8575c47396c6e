/*
 * Finds the first or last byte at which two buffers of equal size differ, and marks the differing
 * bytes of one guest word. The searches compare 256-byte stretches with memcmp and walk single
 * bytes only in a stretch known to differ, so those inner loops need no bound.
 */
#include "vyre/hle/guest_byte_differences.h"

#include <algorithm>
#include <cstring>

#include "recomp/rdram.h"

namespace Vyre {

namespace {

constexpr uint32_t kStretch = 256;

}  // namespace

uint32_t firstDifference(const uint8_t* a, const uint8_t* b, uint32_t from, uint32_t size) {
  for (; from < size; from += kStretch) {
    const uint32_t to = std::min(size, from + kStretch);
    if (std::memcmp(a + from, b + from, to - from) != 0) {
      uint32_t i = from;
      while (a[i] == b[i]) {
        ++i;
      }
      return i;
    }
  }
  return size;
}

uint32_t lastDifference(const uint8_t* a, const uint8_t* b, uint32_t size) {
  for (uint32_t to = size; to > 0;) {
    const uint32_t from = to > kStretch ? to - kStretch : 0;
    if (std::memcmp(a + from, b + from, to - from) != 0) {
      uint32_t i = to - 1;
      while (a[i] == b[i]) {
        --i;
      }
      return i;
    }
    to = from;
  }
  // Equal buffers also give 0, the same result as a difference at byte 0 alone.
  return 0;
}

uint32_t differingGuestBytes(const uint8_t* now, const uint8_t* before, uint32_t size, uint32_t word) {
  uint32_t bits = 0;
  // Bytes past the end stay unmarked: with size 6 and word 4, only bits 0 and 1 can be set.
  for (uint32_t i = 0; i < 4 && word + i < size; ++i) {
    const uint32_t at = recomp::byte_offset(word + i);
    bits |= now[at] != before[at] ? 1u << i : 0u;
  }
  return bits;
}

}  // namespace Vyre
