#pragma once

// The pieces of the TMEM hash that run in two forms: the copies that gather texel bytes,
// the scans that find the palette indices they name and the comparison of texel bytes
// with those the palette-index memo holds. The plain forms, here and in
// tmem_hash.cpp, need no more than SSE2, which every x86-64 processor has; the AVX2
// forms in tmem_hash_avx2.cpp run where the processor has AVX2. Both give the same
// bytes and the same sets.

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vyre {

// The flag a scan stores for each byte value it meets (the top bit set, so that a
// movemask reads the flags as bits).
inline constexpr uint8_t kMetFlag = 0xFF;

// Whether the processor and the system run AVX2 code.
bool hostHasAvx2();

// Whether they run AVX code at all: only then can vector registers have upper halves.
bool hostHasAvx();

// Copies `size` bytes, from sizeof(Word) to twice that, as a head and a tail of one Word
// each that may overlap.
template <typename Word>
[[gnu::always_inline]] inline void copyHeadAndTail(uint8_t* __restrict to, const uint8_t* __restrict from,
                                                   size_t size) {
  Word head, tail;
  std::memcpy(&head, from, sizeof(Word));
  std::memcpy(&tail, from + size - sizeof(Word), sizeof(Word));
  std::memcpy(to, &head, sizeof(Word));
  std::memcpy(to + size - sizeof(Word), &tail, sizeof(Word));
}

// Copies `size` bytes, fewer than 32, without a library call.
[[gnu::always_inline]] inline void copySmall(uint8_t* __restrict to, const uint8_t* __restrict from, size_t size) {
  struct Bytes16 {
    uint64_t words[2];
  };
  if (size >= 16) {
    copyHeadAndTail<Bytes16>(to, from, size);
  } else if (size >= 8) {
    copyHeadAndTail<uint64_t>(to, from, size);
  } else if (size >= 4) {
    copyHeadAndTail<uint32_t>(to, from, size);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Flags every byte value met in `bytes`, one flag byte per value: a load and a store of
// a constant per byte, which depend on nothing, so the loop runs at the rate of the stores.
inline void flagBytes(const uint8_t* __restrict bytes, uint32_t length, uint8_t* __restrict seen) {
#pragma GCC unroll 8
  for (uint32_t i = 0; i < length; ++i) {
    seen[bytes[i]] = kMetFlag;
  }
}

// For each byte value, the bits of its two nibble values.
struct NibbleBitsOfBytes {
  uint32_t bits[256];
  constexpr NibbleBitsOfBytes() : bits() {
    for (uint32_t b = 0; b < 256; ++b) {
      bits[b] = 1u << (b & 15) | 1u << (b >> 4);
    }
  }
};
inline constexpr NibbleBitsOfBytes kNibbleBitsOfBytes;

// The nibble bits of the eight bytes of `word`, looked up and joined in a tree.
[[gnu::always_inline]] inline uint32_t nibbleBitsOfWord(uint64_t word) {
  const uint32_t* bits = kNibbleBitsOfBytes.bits;
  return ((bits[word & 255] | bits[word >> 8 & 255]) | (bits[word >> 16 & 255] | bits[word >> 24 & 255])) |
         ((bits[word >> 32 & 255] | bits[word >> 40 & 255]) | (bits[word >> 48 & 255] | bits[word >> 56]));
}

// The 16-bit set of nibble values met in `bytes`, added to `set`; once all 16 are met
// nothing changes. Sixteen bytes at a time, so that the set waits on one join for them.
inline uint64_t markNibbles(const uint8_t* bytes, uint32_t length, uint64_t set) {
  uint32_t i = 0;
  for (; i + 16 <= length && set != 0xFFFF; i += 16) {
    uint64_t words[2];
    std::memcpy(words, bytes + i, 16);
    set |= nibbleBitsOfWord(words[0]) | nibbleBitsOfWord(words[1]);
  }
  for (; i < length && set != 0xFFFF; ++i) {
    set |= kNibbleBitsOfBytes.bits[bytes[i]];
  }
  return set;
}

// Whether the `length` bytes (16 or more) at `a` and `b` are the same.
inline bool sameBytes(const uint8_t* a, const uint8_t* b, uint32_t length) {
  auto same16 = [&](uint32_t at) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at)));
  };
  uint32_t i = 0;
  for (; i + 64 <= length; i += 64) {
    const __m128i same =
        _mm_and_si128(_mm_and_si128(same16(i), same16(i + 16)), _mm_and_si128(same16(i + 32), same16(i + 48)));
    if (_mm_movemask_epi8(same) != 0xFFFF) {
      return false;
    }
  }
  for (; i + 16 <= length; i += 16) {
    if (_mm_movemask_epi8(same16(i)) != 0xFFFF) {
      return false;
    }
  }
  return i == length || _mm_movemask_epi8(same16(length - 16)) == 0xFFFF;
}

// Copies the 8-byte entries at `palette` that `count` indices of `list` name, in order,
// to `to`, and returns where they end. Four at a time: it reads up to three indices
// past them (they must name entries inside the palette) and writes up to 24 bytes past
// the entries. Sixteen-byte stores, which a later 16-byte load takes whole.
inline uint8_t* copyListedEntries(uint8_t* to, const uint8_t* palette, const uint8_t* list, uint32_t count) {
  auto pair = [&](uint32_t k) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(palette + list[k] * 8));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(palette + list[k + 1] * 8)));
  };
  for (uint32_t k = 0; k < count; k += 4) {
    const __m128i first = pair(k), second = pair(k + 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k * 8), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k * 8 + 16), second);
  }
  return to + count * 8;
}

// The AVX2 forms.
// Copies `size` bytes, 32 or more.
void copyBytesAvx2(uint8_t* __restrict to, const uint8_t* __restrict from, size_t size);
// Whether the `length` bytes (32 or more) at `a` and `b` are the same.
bool sameBytesAvx2(const uint8_t* a, const uint8_t* b, uint32_t length);
// Copies `count` rows of `rowBytes` bytes that lie `stride` bytes apart, back to back.
void copyRowsAvx2(uint8_t* __restrict to, const uint8_t* __restrict from, uint32_t stride, uint32_t rowBytes,
                  uint32_t count);
// Adds every byte value met in `bytes` to the 256-bit set `used` (four words, bit b % 64
// of word b / 64 for the value b).
void markBytesAvx2(const uint8_t* bytes, uint32_t length, uint64_t* used);
// The nibble set, as markNibbles gives it.
uint64_t markNibblesAvx2(const uint8_t* bytes, uint32_t length, uint64_t set);
// Copies the 8-byte entries among the 64 at `entries` whose bits are set in `used`, in
// order, to `to`, and returns how many bytes it wrote; it may write up to 32 bytes past
// them, within the 512 that 64 entries take, and reads no entry past the group of four
// that holds the last one used. Hardware population counts live here, since the plain
// forms may not use them.
size_t copyUsedEntriesAvx2(uint8_t* __restrict to, const uint8_t* __restrict entries, uint64_t used);
// XXH3-64 of `rows` rows of `rowBytes` bytes that lie `stride` bytes apart (one row of any
// length, or rows of 32 bytes or more), followed by the 8 bytes of `lowParameters` and
// the 4 of `highParameters`, more than 240 bytes in all, read where the rows lie (no byte
// outside their span).
inline constexpr size_t kShortestInPlaceHash = 241;
uint64_t hashRowsInPlaceAvx2(const uint8_t* from, uint32_t stride, uint32_t rowBytes, uint32_t rows,
                             uint64_t lowParameters, uint32_t highParameters);
// Copies `size` bytes, 64 or more, and adds the nibble values of the first 64 to `set`
// (unless it is full), from the registers the copy loads them into.
uint64_t copyMarkingNibblesAvx2(uint8_t* __restrict to, const uint8_t* __restrict from, size_t size, uint64_t set);

}  // namespace Vyre
