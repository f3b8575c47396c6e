// XXH3-64 of texel rows and a tile's parameters, read where the rows lie in TMEM: the
// library's own stripe, scramble and merge steps (its AVX2 forms, inlined here), fed
// 32 bytes at a time from the rows, so that no copy of the texels comes before the hash.
// Like tmem_hash_avx2.cpp, every function here carries the AVX2 target itself.
#include <immintrin.h>

#define XXH_INLINE_ALL
#define XXH_DISPATCH_AVX2 1
#define XXH_TARGET_AVX2 __attribute__((__target__("avx2")))
#include <xxhash.h>

#include "tmem_hash_forms.h"

#define VELT_AVX2 gnu::target("avx2,bmi,popcnt")

namespace Vyre {

namespace {

constexpr size_t kStripeBytes = XXH_STRIPE_LEN;
constexpr size_t kSecretBytes = XXH_SECRET_DEFAULT_SIZE;
constexpr size_t kStripesPerBlock = (kSecretBytes - kStripeBytes) / XXH_SECRET_CONSUME_RATE;
constexpr size_t kParameterBytes = 12;

// From byte 32 - k on: k bytes with the top bit set, then none (which bytes of a blend
// come from the first of its two vectors).
alignas(64) constexpr uint8_t kFirstBytes[64] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

[[VELT_AVX2, gnu::always_inline]] inline __m256i load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The 32 bytes from `at`, of which only the first `left` (fewer than 32) are left in their
// row, the rest the first bytes of the next row at `next`: a blend of two loads, the
// first reading a little past the row, the second a little before the next one, both
// inside the rows' span.
[[VELT_AVX2, gnu::always_inline]] inline __m256i acrossRows(const uint8_t* at, size_t left, const uint8_t* next) {
  return _mm256_blendv_epi8(load32(next - left), load32(at), load32(kFirstBytes + 32 - left));
}

// How the texel bytes lie: one run, read straight through; rows whose length is a multiple
// of 16, which cross into the next row after 16 bytes, in a blend of 32-bit words; other
// rows.
enum class RowShape { Run, Rows16, Any };

// Rows of texel bytes, each at least 32 bytes long (or one run), `stride` bytes apart.
struct TexelRows {
  const uint8_t* first;
  uint32_t stride, rowBytes, rows;
};

// The texel bytes from the first, 32 at a time.
template <RowShape kShape>
struct TexelCursor {
  const TexelRows& rows;
  const uint8_t* at;   // the next chunk's first byte
  const uint8_t* end;  // the end of its row

  [[VELT_AVX2, gnu::always_inline]] __m256i take() {
    if (kShape == RowShape::Run) {
      const __m256i chunk = load32(at);
      at += 32;
      return chunk;
    }
    const size_t left = static_cast<size_t>(end - at);
    const uint8_t* const next = end + (rows.stride - rows.rowBytes);
    __m256i chunk;
    if (left >= 32) [[likely]] {
      chunk = load32(at);
    } else if (kShape == RowShape::Rows16) {
      chunk = _mm256_blend_epi32(load32(at), load32(next - 16), 0xF0);
    } else {
      chunk = acrossRows(at, left, next);
    }
    at += 32;
    if (at >= end) {
      at += rows.stride - rows.rowBytes;
      end += rows.stride;
    }
    return chunk;
  }
};

// Adds the stripes, one by one, to the accumulators. The chunks from `texelChunks` on
// (those not all texels) lie in the last stripe, whose copy starts `lastStart` bytes in.
template <RowShape kShape>
struct StripeFeed {
  TexelCursor<kShape> cursor;
  uint64_t* acc;
  const uint8_t* last;
  size_t texelChunks, lastStart, stripe;

  [[VELT_AVX2, gnu::always_inline]] void add(const uint8_t* key) {
    alignas(32) __m256i bytes[2];
    if (2 * stripe + 1 < texelChunks) [[likely]] {
      bytes[0] = cursor.take();
      bytes[1] = cursor.take();
    } else {
      for (size_t half = 0; half < 2; ++half) {
        const size_t chunk = 2 * stripe + half;
        bytes[half] = chunk < texelChunks ? cursor.take() : load32(last + (chunk * 32 - lastStart));
      }
    }
    XXH3_accumulate_512_avx2(acc, bytes, key);
    ++stripe;
  }
};

// The hash of the texel bytes and the parameters after them, as XXH3_64bits gives it for
// those bytes in one run (of more than 240 bytes): its stripes of 64 bytes, scrambled
// after each block of them, its last stripe ending at the end, and its merge. The last
// stripe (the last 52 texel bytes and the parameters) is put together in registers; a
// chunk of the other stripes that reaches past the texels (where they end less than 11
// bytes past a stripe) lies in it and is read from a copy of it.
template <RowShape kShape>
[[VELT_AVX2, gnu::always_inline]] inline uint64_t hashTexelRows(const TexelRows& rows, uint64_t lowParameters,
                                                                uint32_t highParameters) {
  const size_t texelBytes = size_t{rows.rowBytes} * rows.rows;
  const size_t length = texelBytes + kParameterBytes;
  const uint8_t* const secret = XXH3_kSecret;

  // The last stripe: texel bytes 52 to 21 from the end, then the last 20 moved down by
  // three words, under the three words of the parameters.
  const uint8_t* const lastRow = rows.first + size_t{rows.stride} * (rows.rows - 1);
  alignas(32) __m256i last[2];
  last[0] = rows.rowBytes >= 52
                ? load32(lastRow + rows.rowBytes - 52)
                : acrossRows(lastRow - rows.stride + (2 * rows.rowBytes - 52), 52 - rows.rowBytes, lastRow);
  const __m256i parameters = _mm256_set_epi32(static_cast<int>(highParameters), static_cast<int>(lowParameters >> 32),
                                              static_cast<int>(lowParameters), 0, 0, 0, 0, 0);
  last[1] = _mm256_blend_epi32(
      _mm256_permutevar8x32_epi32(load32(lastRow + rows.rowBytes - 32), _mm256_setr_epi32(3, 4, 5, 6, 7, 0, 0, 0)),
      parameters, 0xE0);

  alignas(32) uint64_t acc[XXH_ACC_NB] = XXH3_INIT_ACC;
  const size_t stripes = (length - 1) / kStripeBytes;
  StripeFeed<kShape> feed{{rows, rows.first, rows.first + rows.rowBytes},
                          acc,
                          reinterpret_cast<const uint8_t*>(last),
                          texelBytes / 32,
                          length - kStripeBytes,
                          0};
  for (size_t block = 0; block < stripes / kStripesPerBlock; ++block) {
#pragma GCC unroll 16
    for (size_t n = 0; n < kStripesPerBlock; ++n) {
      feed.add(secret + n * XXH_SECRET_CONSUME_RATE);
    }
    XXH3_scrambleAcc_avx2(acc, secret + kSecretBytes - kStripeBytes);
  }
  for (size_t n = 0; feed.stripe < stripes; ++n) {
    feed.add(secret + n * XXH_SECRET_CONSUME_RATE);
  }
  XXH3_accumulate_512_avx2(acc, last, secret + kSecretBytes - kStripeBytes - XXH_SECRET_LASTACC_START);
  // The plain SSE code after this would wait on the vector registers' upper halves.
  _mm256_zeroupper();
  return XXH3_mergeAccs(acc, secret + XXH_SECRET_MERGEACCS_START, uint64_t{length} * XXH_PRIME64_1);
}

}  // namespace

[[VELT_AVX2]] uint64_t hashRowsInPlaceAvx2(const uint8_t* from, uint32_t stride, uint32_t rowBytes, uint32_t rows,
                                           uint64_t lowParameters, uint32_t highParameters) {
  if (rows == 1 || stride == rowBytes) {
    const uint32_t runBytes = rowBytes * rows;
    return hashTexelRows<RowShape::Run>(TexelRows{from, runBytes, runBytes, 1}, lowParameters, highParameters);
  }
  if (rowBytes % 16 == 0) {
    return hashTexelRows<RowShape::Rows16>(TexelRows{from, stride, rowBytes, rows}, lowParameters, highParameters);
  }
  return hashTexelRows<RowShape::Any>(TexelRows{from, stride, rowBytes, rows}, lowParameters, highParameters);
}

}  // namespace Vyre
