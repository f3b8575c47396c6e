// The AVX2 forms of the TMEM hash's copies and palette-index scans. Every function here
// carries the AVX2 target itself, so nothing else in the program is built for AVX2 and
// the hash calls these only where the processor has it.
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "tmem_hash_forms.h"

#define VELT_AVX2 gnu::target("avx2,bmi,popcnt")

namespace Vyre {

bool hostHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
}

bool hostHasAvx() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

namespace {

[[VELT_AVX2, gnu::always_inline]] inline __m256i load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

[[VELT_AVX2, gnu::always_inline]] inline void store32(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The bytes of the 32 at `a` and `b` that are the same, as all ones.
[[VELT_AVX2, gnu::always_inline]] inline __m256i sameVectors(const uint8_t* a, const uint8_t* b) {
  return _mm256_cmpeq_epi8(load32(a), load32(b));
}

// Copies 32 to 64 bytes as a head and a tail of 32 that may overlap.
[[VELT_AVX2, gnu::always_inline]] inline void copyUpTo64(uint8_t* to, const uint8_t* from, size_t size) {
  const __m256i head = load32(from), tail = load32(from + size - 32);
  store32(to, head);
  store32(to + size - 32, tail);
}

// Copies 16 to 32 bytes as a head and a tail of 16 that may overlap.
[[VELT_AVX2, gnu::always_inline]] inline void copyUpTo32(uint8_t* to, const uint8_t* from, size_t size) {
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + size - 16));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), head);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + size - 16), tail);
}

// Copies 32 bytes or more: 64 at a time, then a tail of 32 that may reach back into what
// is already copied.
[[VELT_AVX2, gnu::always_inline]] inline void copyLong(uint8_t* to, const uint8_t* from, size_t size) {
  size_t i = 0;
  for (; i + 64 < size; i += 64) {
    // Keeps the compiler from turning the loop into a library call.
    asm("" : "+r"(i));
    const __m256i a = load32(from + i), b = load32(from + i + 32);
    store32(to + i, a);
    store32(to + i + 32, b);
  }
  if (size - i > 32) {
    store32(to + i, load32(from + i));
  }
  store32(to + size - 32, load32(from + size - 32));
}

// Bit h of a value's row h, for two rows of 16 values (one per 128-bit half) at a time.
alignas(32) constexpr uint8_t kRowBits[4][32] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
     32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
    {64,  64,  64,  64,  64,  64,  64,  64,  64,  64,  64,  64,  64,  64,  64,  64,
     128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128},
};

// The set of byte values a scan has met, held in registers so that adding a value
// never waits for a store: for each low nibble l, bit h of byte l stands for the value
// h * 16 + l in `low` and 128 + h * 16 + l in `high` (both 128-bit halves alike), and
// `both` holds the low table in its first half and the high one in its second. Every
// value below `limit` is met (the set may have grown past it since it was found); `last`
// holds limit - 1 in every byte.
struct MetSet {
  __m256i both, low, high, last;
  uint32_t limit;
};

// The set of the values flagged in `flags` (values 32k to 32k + 31 in flags[k]).
[[VELT_AVX2, gnu::always_inline]] inline MetSet metSetOf(const __m256i (&flags)[8]) {
  __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
  for (uint32_t k = 0; k < 4; ++k) {
    const __m256i bits = _mm256_load_si256(reinterpret_cast<const __m256i*>(kRowBits[k]));
    low = _mm256_or_si256(low, _mm256_and_si256(flags[k], bits));
    high = _mm256_or_si256(high, _mm256_and_si256(flags[k + 4], bits));
  }
  MetSet set;
  set.low = _mm256_broadcastsi128_si256(_mm_or_si128(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1)));
  set.high =
      _mm256_broadcastsi128_si256(_mm_or_si128(_mm256_castsi256_si128(high), _mm256_extracti128_si256(high, 1)));
  set.both = _mm256_permute2x128_si256(set.low, set.high, 0x20);
  set.limit = 256;
  for (uint32_t k = 0; k < 8; ++k) {
    const uint32_t unmet = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(flags[k], _mm256_setzero_si256())));
    if (unmet != 0) {
      set.limit = k * 32 + static_cast<uint32_t>(std::countr_zero(unmet));
      break;
    }
  }
  set.last = _mm256_set1_epi8(static_cast<char>(set.limit - 1));
  return set;
}

// The set of the values whose bits are set in the four words.
[[VELT_AVX2]] MetSet metSetOfWords(const uint64_t* words) {
  // Byte j of 32 values takes byte j / 8 of their 32 bits, and then bit j % 8.
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3,
                                          3, 3, 3, 3, 3, 3);
  const __m256i bit = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32,
                                       64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  __m256i flags[8];
  for (uint32_t k = 0; k < 8; ++k) {
    const __m256i met = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(words[k / 2] >> (k % 2 * 32))), spread);
    flags[k] = _mm256_cmpeq_epi8(_mm256_and_si256(met, bit), bit);
  }
  return metSetOf(flags);
}

// The set as four words, bit b % 64 of word b / 64 for the value b.
[[VELT_AVX2]] void storeWords(const MetSet& set, uint64_t* words) {
  for (uint32_t k = 0; k < 8; k += 2) {
    uint64_t met[2];
    for (uint32_t j = 0; j < 2; ++j) {
      const __m256i bits = _mm256_load_si256(reinterpret_cast<const __m256i*>(kRowBits[(k + j) & 3]));
      met[j] = static_cast<uint32_t>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(k < 4 ? set.low : set.high, bits), bits)));
    }
    words[k / 2] = met[0] | met[1] << 32;
  }
}

// Each value's bit in the layout of MetSet::both.
struct ValueBits {
  alignas(32) uint8_t bits[256][32];
  constexpr ValueBits() : bits() {
    for (uint32_t b = 0; b < 256; ++b) {
      bits[b][(b >> 7) * 16 + (b & 15)] = static_cast<uint8_t>(1u << ((b >> 4) & 7));
    }
  }
};
constexpr ValueBits kValueBits;

// Brings `low` and `high` up to date with `both`.
[[VELT_AVX2, gnu::always_inline]] inline void refresh(MetSet& set) {
  set.low = _mm256_permute2x128_si256(set.both, set.both, 0x00);
  set.high = _mm256_permute2x128_si256(set.both, set.both, 0x11);
}

// Whether every value is met.
[[VELT_AVX2, gnu::always_inline]] inline bool complete(const MetSet& set) {
  return _mm256_testc_si256(set.both, _mm256_set1_epi8(-1)) != 0;
}

// The bytes of `v` (one bit each) whose values `set` has not met.
[[VELT_AVX2, gnu::always_inline]] inline uint32_t unmetOf(__m256i v, const MetSet& set) {
  const __m256i kRowBit = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8,
                                           16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  // A shuffle gives 0 for an index with its top bit set, so each table answers for its
  // own half of the values.
  const __m256i lowHalf = _mm256_shuffle_epi8(set.low, v);
  const __m256i highHalf = _mm256_shuffle_epi8(set.high, _mm256_xor_si256(v, _mm256_set1_epi8(-128)));
  const __m256i row = _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(15));
  const __m256i met = _mm256_and_si256(_mm256_or_si256(lowHalf, highHalf), _mm256_shuffle_epi8(kRowBit, row));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(met, _mm256_setzero_si256())));
}

// The bit of the value of the first byte of the block set in `unmet`, or of its last
// byte when none is, in the layout of MetSet::both.
[[VELT_AVX2, gnu::always_inline]] inline __m256i firstValueBits(const uint8_t* block, uint64_t unmet) {
  const uint32_t at = static_cast<uint32_t>(std::countr_zero(unmet | uint64_t{1} << 63));
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kValueBits.bits[block[at]]));
}

// Adds the values of 64 bytes to the set. A block whose bytes all lie below the limit
// changes nothing; otherwise each byte is tested against the whole set, and the bytes
// it has not met add their values, four at a time into four registers so that no
// addition waits for the one before (a value met twice in the block is added twice,
// and once the unmet bytes run out the last byte of the block fills the four, which
// changes nothing).
[[VELT_AVX2, gnu::always_inline]] inline void addBlock(MetSet& set, const uint8_t* block) {
  const __m256i v0 = load32(block), v1 = load32(block + 32);
  if (set.limit != 0) {
    const __m256i top = _mm256_max_epu8(_mm256_max_epu8(v0, v1), set.last);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(top, set.last)) == -1) {
      return;
    }
  }
  uint64_t rest = uint64_t{unmetOf(v0, set)} | uint64_t{unmetOf(v1, set)} << 32;
  if (rest == 0) {
    return;
  }
  __m256i a = set.both, b = _mm256_setzero_si256(), c = _mm256_setzero_si256(), d = _mm256_setzero_si256();
  do {
    a = _mm256_or_si256(a, firstValueBits(block, rest));
    rest &= rest - 1;
    b = _mm256_or_si256(b, firstValueBits(block, rest));
    rest &= rest - 1;
    c = _mm256_or_si256(c, firstValueBits(block, rest));
    rest &= rest - 1;
    d = _mm256_or_si256(d, firstValueBits(block, rest));
    rest &= rest - 1;
  } while (rest != 0);
  set.both = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
  refresh(set);
}

// Bit n of a nibble value n as bytes: the low eight bits in kNibbleBits[0], the high
// eight in kNibbleBits[1], for a shuffle by nibble.
alignas(32) constexpr uint8_t kNibbleBits[2][32] = {
    {1, 2, 4, 8, 16, 32, 64, 128, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 16, 32, 64, 128, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 16, 32, 64, 128, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 16, 32, 64, 128},
};

// The 16-bit set whose low eight bits are met in some byte of `low` and high eight in
// some byte of `high`.
[[VELT_AVX2, gnu::always_inline]] inline uint64_t foldNibbleSets(__m256i low, __m256i high) {
  // Pairs of bytes (low, high) as 16-bit sets, folded into one.
  const __m256i pairs = _mm256_or_si256(_mm256_unpacklo_epi8(low, high), _mm256_unpackhi_epi8(low, high));
  __m128i folded = _mm_or_si128(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
  folded = _mm_or_si128(folded, _mm_srli_si128(folded, 8));
  folded = _mm_or_si128(folded, _mm_srli_si128(folded, 4));
  folded = _mm_or_si128(folded, _mm_srli_si128(folded, 2));
  return static_cast<uint64_t>(_mm_cvtsi128_si32(folded) & 0xFFFF);
}

// The 16-bit set of nibble values in the 64 bytes `first` and `second`.
[[VELT_AVX2, gnu::always_inline]] inline uint64_t nibbleSetOf(__m256i first, __m256i second) {
  const __m256i lowBits = load32(kNibbleBits[0]), highBits = load32(kNibbleBits[1]);
  const __m256i nibble = _mm256_set1_epi8(15);
  const __m256i a0 = _mm256_and_si256(first, nibble), b0 = _mm256_and_si256(_mm256_srli_epi16(first, 4), nibble);
  const __m256i a1 = _mm256_and_si256(second, nibble), b1 = _mm256_and_si256(_mm256_srli_epi16(second, 4), nibble);
  const __m256i low =
      _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(lowBits, a0), _mm256_shuffle_epi8(lowBits, b0)),
                      _mm256_or_si256(_mm256_shuffle_epi8(lowBits, a1), _mm256_shuffle_epi8(lowBits, b1)));
  const __m256i high =
      _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(highBits, a0), _mm256_shuffle_epi8(highBits, b0)),
                      _mm256_or_si256(_mm256_shuffle_epi8(highBits, a1), _mm256_shuffle_epi8(highBits, b1)));
  return foldNibbleSets(low, high);
}

// The 32-byte vectors of `length` bytes (at least 1): whole ones in order, the last ending
// at the end (so that it may repeat bytes before it), or for fewer than 32 bytes all of
// them padded with copies of the first. Bytes met twice change no set.
class Vectors {
 public:
  [[VELT_AVX2]] Vectors(const uint8_t* bytes, uint32_t length) : bytes_(bytes), length_(length) {
    if (length < 32) {
      std::memset(padded_, bytes[0], sizeof padded_);
      std::memcpy(padded_, bytes, length);
      bytes_ = padded_;
      length_ = 32;
    }
  }
  uint32_t count() const { return (length_ + 31) / 32; }
  [[VELT_AVX2, gnu::always_inline]] __m256i operator[](uint32_t k) const {
    return load32(bytes_ + std::min(k * 32, length_ - 32));
  }

 private:
  const uint8_t* bytes_;
  uint32_t length_;
  alignas(32) uint8_t padded_[32];
};

// Adds to `used` the values of the bytes whose high nibble is one of `rows` (four rows,
// which may repeat), comparing every byte's high nibble with each row's.
[[VELT_AVX2]] void addFourRowsValues(const Vectors& vectors, const uint32_t (&rows)[4], uint64_t* used) {
  const __m256i nibble = _mm256_set1_epi8(15);
  const __m256i lowBits = load32(kNibbleBits[0]), highBits = load32(kNibbleBits[1]);
  const __m256i match0 = _mm256_set1_epi8(static_cast<char>(rows[0]));
  const __m256i match1 = _mm256_set1_epi8(static_cast<char>(rows[1]));
  const __m256i match2 = _mm256_set1_epi8(static_cast<char>(rows[2]));
  const __m256i match3 = _mm256_set1_epi8(static_cast<char>(rows[3]));
  __m256i low0 = _mm256_setzero_si256(), high0 = _mm256_setzero_si256();
  __m256i low1 = _mm256_setzero_si256(), high1 = _mm256_setzero_si256();
  __m256i low2 = _mm256_setzero_si256(), high2 = _mm256_setzero_si256();
  __m256i low3 = _mm256_setzero_si256(), high3 = _mm256_setzero_si256();
  for (uint32_t k = 0; k < vectors.count(); ++k) {
    const __m256i v = vectors[k];
    const __m256i value = _mm256_and_si256(v, nibble), row = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    const __m256i bitLow = _mm256_shuffle_epi8(lowBits, value), bitHigh = _mm256_shuffle_epi8(highBits, value);
    const __m256i in0 = _mm256_cmpeq_epi8(row, match0), in1 = _mm256_cmpeq_epi8(row, match1);
    const __m256i in2 = _mm256_cmpeq_epi8(row, match2), in3 = _mm256_cmpeq_epi8(row, match3);
    low0 = _mm256_or_si256(low0, _mm256_and_si256(in0, bitLow));
    high0 = _mm256_or_si256(high0, _mm256_and_si256(in0, bitHigh));
    low1 = _mm256_or_si256(low1, _mm256_and_si256(in1, bitLow));
    high1 = _mm256_or_si256(high1, _mm256_and_si256(in1, bitHigh));
    low2 = _mm256_or_si256(low2, _mm256_and_si256(in2, bitLow));
    high2 = _mm256_or_si256(high2, _mm256_and_si256(in2, bitHigh));
    low3 = _mm256_or_si256(low3, _mm256_and_si256(in3, bitLow));
    high3 = _mm256_or_si256(high3, _mm256_and_si256(in3, bitHigh));
  }
  used[rows[0] / 4] |= foldNibbleSets(low0, high0) << (rows[0] % 4 * 16);
  used[rows[1] / 4] |= foldNibbleSets(low1, high1) << (rows[1] % 4 * 16);
  used[rows[2] / 4] |= foldNibbleSets(low2, high2) << (rows[2] % 4 * 16);
  used[rows[3] / 4] |= foldNibbleSets(low3, high3) << (rows[3] % 4 * 16);
}

// Adds to `used` the values of the bytes, all of whose high nibbles are in the 16-bit set
// `rows` (not empty), four rows a pass; a last pass of fewer repeats its last row.
[[VELT_AVX2]] void addRowsValues(const Vectors& vectors, uint64_t rows, uint64_t* used) {
  uint32_t list[16];
  uint32_t count = 0;
  for (; rows != 0; rows &= rows - 1) {
    list[count++] = static_cast<uint32_t>(std::countr_zero(rows));
  }
  for (uint32_t i = 0; i < count; i += 4) {
    const uint32_t chosen[4] = {list[i], list[std::min(i + 1, count - 1)], list[std::min(i + 2, count - 1)],
                                list[std::min(i + 3, count - 1)]};
    addFourRowsValues(vectors, chosen, used);
  }
}

// The 16-bit set of the high nibbles of the bytes.
[[VELT_AVX2]] uint64_t rowsOf(const Vectors& vectors) {
  const __m256i nibble = _mm256_set1_epi8(15);
  const __m256i lowBits = load32(kNibbleBits[0]), highBits = load32(kNibbleBits[1]);
  __m256i rowsLow = _mm256_setzero_si256(), rowsHigh = _mm256_setzero_si256();
  for (uint32_t k = 0; k < vectors.count(); ++k) {
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(vectors[k], 4), nibble);
    rowsLow = _mm256_or_si256(rowsLow, _mm256_shuffle_epi8(lowBits, row));
    rowsHigh = _mm256_or_si256(rowsHigh, _mm256_shuffle_epi8(highBits, row));
  }
  return foldNibbleSets(rowsLow, rowsHigh);
}

// For each set of four entries (bit e for entry e), the 32-bit words that move the
// entries of the set to the front, in order.
struct EntryMoves {
  alignas(32) uint32_t words[16][8];
  constexpr EntryMoves() : words() {
    for (uint32_t set = 0; set < 16; ++set) {
      uint32_t slot = 0;
      for (uint32_t e = 0; e < 4; ++e) {
        if ((set >> e & 1) != 0) {
          words[set][slot * 2] = e * 2;
          words[set][slot * 2 + 1] = e * 2 + 1;
          ++slot;
        }
      }
    }
  }
};
constexpr EntryMoves kEntryMoves;

}  // namespace

[[VELT_AVX2]] size_t copyUsedEntriesAvx2(uint8_t* __restrict to, const uint8_t* __restrict entries, uint64_t used) {
  uint8_t* const start = to;
  // A few entries one by one, without a branch that depends on where the runs end.
  constexpr int kFewEntries = 36;
  if (std::popcount(used) <= kFewEntries) {
    for (uint64_t rest = used; rest != 0; rest &= rest - 1) {
      std::memcpy(to, entries + std::countr_zero(rest) * 8, 8);
      to += 8;
    }
    return static_cast<size_t>(to - start);
  }
  // Many four at a time: the used ones moved to the front of a register, stored whole,
  // the next four stored after the used ones; entries past the group of the last used
  // one are never read (a 4-bit palette has 16 entries, the last one may end TMEM).
  const uint32_t groups = (64 - static_cast<uint32_t>(std::countl_zero(used)) + 3) / 4;
  for (uint32_t k = 0; k < groups; ++k) {
    const uint32_t set = static_cast<uint32_t>(used >> (k * 4)) & 15;
    const __m256i moves = _mm256_load_si256(reinterpret_cast<const __m256i*>(kEntryMoves.words[set]));
    store32(to, _mm256_permutevar8x32_epi32(load32(entries + k * 32), moves));
    to += std::popcount(set) * 8;
  }
  return static_cast<size_t>(to - start);
}

[[VELT_AVX2]] void copyBytesAvx2(uint8_t* __restrict to, const uint8_t* __restrict from, size_t size) {
  copyLong(to, from, size);
}

[[VELT_AVX2]] bool sameBytesAvx2(const uint8_t* a, const uint8_t* b, uint32_t length) {
  uint32_t i = 0;
  for (; i + 128 <= length; i += 128) {
    const __m256i same =
        _mm256_and_si256(_mm256_and_si256(sameVectors(a + i, b + i), sameVectors(a + i + 32, b + i + 32)),
                         _mm256_and_si256(sameVectors(a + i + 64, b + i + 64), sameVectors(a + i + 96, b + i + 96)));
    if (_mm256_movemask_epi8(same) != -1) {
      return false;
    }
  }
  for (; i + 32 <= length; i += 32) {
    if (_mm256_movemask_epi8(sameVectors(a + i, b + i)) != -1) {
      return false;
    }
  }
  return i == length || _mm256_movemask_epi8(sameVectors(a + length - 32, b + length - 32)) == -1;
}

[[VELT_AVX2]] void copyRowsAvx2(uint8_t* __restrict to, const uint8_t* __restrict from, uint32_t stride,
                                uint32_t rowBytes, uint32_t count) {
  if (rowBytes >= 32 && rowBytes <= 64) {
    for (uint32_t i = 0; i < count; ++i, to += rowBytes, from += stride) {
      copyUpTo64(to, from, rowBytes);
    }
  } else if (rowBytes > 64) {
    for (uint32_t i = 0; i < count; ++i, to += rowBytes, from += stride) {
      copyLong(to, from, rowBytes);
    }
  } else if (rowBytes >= 16) {
    for (uint32_t i = 0; i < count; ++i, to += rowBytes, from += stride) {
      copyUpTo32(to, from, rowBytes);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i, to += rowBytes, from += stride) {
      copySmall(to, from, rowBytes);
    }
  }
}

// The first bytes, where most values are new, are compared with every row of 16 values
// they meet, with no branch that depends on the bytes: the first 256 where they lie in
// at most four rows (the common case of a texture that names a range of its palette),
// else the first 64. The rest go in blocks of 64 against the set met so far, the last
// one ending at the end (it may repeat bytes met before, which changes nothing). The
// scan ends once every value is met.
[[VELT_AVX2]] void markBytesAvx2(const uint8_t* bytes, uint32_t length, uint64_t* used) {
  if (length == 0) {
    return;
  }
  constexpr uint32_t kFewRowsHead = 256, kManyRowsHead = 64;
  const Vectors head(bytes, std::min(length, kFewRowsHead));
  const uint64_t rows = rowsOf(head);
  uint32_t compared = std::min(length, kFewRowsHead);
  if (std::popcount(rows) <= 4) {
    addRowsValues(head, rows, used);
  } else {
    // The rows of these bytes are among those of the longer head.
    compared = std::min(length, kManyRowsHead);
    addRowsValues(Vectors(bytes, compared), rows, used);
  }
  if (compared == length) {
    return;
  }
  MetSet set = metSetOfWords(used);
  for (uint32_t i = compared;; i += 64) {
    if (complete(set)) {
      break;
    }
    if (i + 64 >= length) {
      addBlock(set, bytes + length - 64);
      break;
    }
    addBlock(set, bytes + i);
  }
  storeWords(set, used);
}

[[VELT_AVX2]] uint64_t markNibblesAvx2(const uint8_t* bytes, uint32_t length, uint64_t set) {
  uint32_t i = 0;
  for (; i + 64 <= length && set != 0xFFFF; i += 64) {
    set |= nibbleSetOf(load32(bytes + i), load32(bytes + i + 32));
  }
  return markNibbles(bytes + i, length - i, set);
}

[[VELT_AVX2]] uint64_t copyMarkingNibblesAvx2(uint8_t* __restrict to, const uint8_t* __restrict from, size_t size,
                                              uint64_t set) {
  const __m256i first = load32(from), second = load32(from + 32);
  store32(to, first);
  store32(to + 32, second);
  if (set != 0xFFFF) {
    set |= nibbleSetOf(first, second);
  }
  if (size >= 96) {
    copyLong(to + 64, from + 64, size - 64);
  } else if (size > 64) {
    store32(to + size - 32, load32(from + size - 32));
  }
  return set;
}

}  // namespace Vyre
