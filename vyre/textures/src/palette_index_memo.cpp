/*
 * Remembers, per thread, which palette indices a run of bytes uses, so that a repeated run need
 * not be scanned again. find gives a Lookup; on a miss the caller works out the set and passes it
 * to remember with that Lookup, after which list can expand it. The Lookup names an entry by
 * number, so it must be used before another remember replaces that entry.
 */
#include "palette_index_memo.h"

#include <emmintrin.h>

#include <bit>
#include <cstring>
#include <memory>

#include "tmem_hash_forms.h"

namespace Vyre {

namespace {

uint64_t load64(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, 8);
  return word;
}

// 32 bits of the key, mixed so that keys that differ in any word rarely share them.
uint32_t tagOf(const PaletteIndexMemo::Key& key) {
  const uint64_t words = key.first ^ std::rotl(key.middle, 21) ^ std::rotl(key.last, 42);
  // The shift leaves bit 0 to fourBit, so length and depth do not overlap. The upper half of the
  // product is taken because carries run upwards.
  const uint64_t mixed = (words + (uint64_t{key.length} << 1 | uint64_t{key.fourBit})) * 0x9E3779B97F4A7C15u;
  return static_cast<uint32_t>(mixed >> 32);
}

}  // namespace

PaletteIndexMemo& PaletteIndexMemo::ofThisThread() {
  thread_local std::unique_ptr<PaletteIndexMemo> memo;
  if (memo == nullptr) [[unlikely]] {
    memo = std::make_unique<PaletteIndexMemo>();
  }
  return *memo;
}

// Needs at least 8 bytes: the key samples three words, at 0, 12 and 24 for a length of 32. Equal
// samples prove nothing about the rest, so a hit also compares the whole run.
PaletteIndexMemo::Lookup PaletteIndexMemo::find(const uint8_t* bytes, uint32_t length, bool fourBit, bool avx2) {
  Lookup lookup{
      {load64(bytes), load64(bytes + length / 2 - 4), load64(bytes + length - 8), length, fourBit}, 0, 0, false};
  lookup.tag = tagOf(lookup.key);
  const __m128i tag = _mm_set1_epi32(static_cast<int>(lookup.tag));
  uint32_t matches = 0;
  for (uint32_t k = 0; k < kEntries / 4; ++k) {
    const __m128i same = _mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(tags_ + k * 4)), tag);
    // Four tags give four bits, so bit n of matches stands for entry n.
    matches |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(same))) << (k * 4);
  }
  for (; matches != 0; matches &= matches - 1) {
    const uint32_t entry = static_cast<uint32_t>(std::countr_zero(matches));
    if (keys_[entry] == lookup.key) {
      // The one run of this key: the same bytes, or others that are to take its place.
      lookup.entry = entry;
      lookup.found = avx2 ? sameBytesAvx2(bytes_[entry], bytes, length) : sameBytes(bytes_[entry], bytes, length);
      if (lookup.found) {
        used_[entry] = ++clock_;
      }
      return lookup;
    }
  }
  // No entry has this key, so the one used longest ago is offered for replacement.
  for (uint32_t entry = 1; entry < kEntries; ++entry) {
    if (used_[entry] < used_[lookup.entry]) {
      lookup.entry = entry;
    }
  }
  return lookup;
}

// Expands the set on first request and keeps the result. Bits 3 and 70 give the indices 3, 70 and
// the starts 0, 1, 2, 2, 2.
const PaletteIndexList& PaletteIndexMemo::list(const Lookup& lookup) {
  PaletteIndexList& list = lists_[lookup.entry];
  if (!listed_[lookup.entry]) {
    const PaletteIndexSet& set = sets_[lookup.entry];
    uint32_t count = 0;
    for (uint32_t w = 0; w < 4; ++w) {
      list.start[w] = static_cast<uint16_t>(count);
      for (uint64_t rest = set[w]; rest != 0; rest &= rest - 1) {
        list.index[count++] = static_cast<uint8_t>(w * 64 + static_cast<uint32_t>(std::countr_zero(rest)));
      }
    }
    list.start[4] = static_cast<uint16_t>(count);
    // Three copies of the last index follow, so reading up to three places past the count still
    // gives a listed index, or 0 for an empty set.
    const uint8_t last = count == 0 ? 0 : list.index[count - 1];
    for (uint32_t k = 0; k < 3; ++k) {
      list.index[count + k] = last;
    }
    listed_[lookup.entry] = true;
  }
  return list;
}

void PaletteIndexMemo::remember(const Lookup& lookup, const uint8_t* bytes, const PaletteIndexSet& set, bool avx2) {
  const uint32_t entry = lookup.entry;
  tags_[entry] = lookup.tag;
  keys_[entry] = lookup.key;
  sets_[entry] = set;
  // The list kept for this entry belongs to the previous run and has to be built anew.
  listed_[entry] = false;
  if (avx2) {
    copyBytesAvx2(bytes_[entry], bytes, lookup.key.length);
  } else {
    std::memcpy(bytes_[entry], bytes, lookup.key.length);
  }
  used_[entry] = ++clock_;
}

}  // namespace Vyre
