#pragma once

// Guard bands around the audio heap for the fuzz targets: a known word on either side,
// and the checks that nothing was written past either end. The heap itself is cleared by
// the synthesizer's start (au_heap_init), which every target runs after placing them.

#include <cstdint>
#include <cstdlib>

#include "recomp/guest_memory.h"

namespace game::testing {

inline constexpr uint32_t kAudioHeapStart = 0x801AA000;
inline constexpr uint32_t kAudioHeapEnd = 0x80200000;
inline constexpr uint32_t kHeapGuard = 0x2000;
inline constexpr uint32_t kHeapGuardWord = 0xA5C3E1F0;

// Ends the fuzz run (a crash libFuzzer reports) when a property does not hold.
inline void require(bool property) {
  if (!property)
    std::abort();
}

inline void fill_words(guest::Rdram rdram, uint32_t from, uint32_t to, uint32_t word) {
  for (uint32_t a = from; a < to; a += 4)
    guest::store<uint32_t>(rdram, a, word);
}

inline void place_heap_guards(guest::Rdram rdram) {
  fill_words(rdram, kAudioHeapStart - kHeapGuard, kAudioHeapStart, kHeapGuardWord);
  fill_words(rdram, kAudioHeapEnd, kAudioHeapEnd + kHeapGuard, kHeapGuardWord);
}

inline bool guard_intact(guest::Rdram rdram, uint32_t from) {
  for (uint32_t a = from; a < from + kHeapGuard; a += 4)
    if (guest::load<uint32_t>(rdram, a) != kHeapGuardWord)
      return false;
  return true;
}

inline bool heap_guards_intact(guest::Rdram rdram) {
  return guard_intact(rdram, kAudioHeapStart - kHeapGuard) && guard_intact(rdram, kAudioHeapEnd);
}

}  // namespace game::testing
