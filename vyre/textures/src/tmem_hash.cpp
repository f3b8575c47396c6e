#define XXH_STATIC_LINKING_ONLY
#include "vyre/textures/tmem_hash.h"

#include <emmintrin.h>
#include <xxh_x86dispatch.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#include "palette_index_memo.h"
#include "tmem_hash_forms.h"

namespace Vyre {

namespace {

// The words (64 values each, bit w for word w) whose values have all been met.
uint32_t fullWords(const uint8_t* seen) {
  const __m128i zero = _mm_setzero_si128();
  uint32_t full = 0;
  for (uint32_t w = 0; w < 4; ++w) {
    const __m128i* flags = reinterpret_cast<const __m128i*>(seen + w * 64);
    const __m128i all = _mm_min_epu8(_mm_min_epu8(_mm_load_si128(flags), _mm_load_si128(flags + 1)),
                                     _mm_min_epu8(_mm_load_si128(flags + 2), _mm_load_si128(flags + 3)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(all, zero)) == 0) {
      full |= 1u << w;
    }
  }
  return full;
}

// Whether any of the 64 bytes lies in a word that is not full; `open` holds the top two
// bits of each such word's values, `openCount` how many there are.
bool namesOpenWord(const uint8_t* bytes, const __m128i* open, uint32_t openCount) {
  const __m128i top = _mm_set1_epi8(static_cast<char>(0xC0));
  __m128i hit = _mm_setzero_si128();
  for (uint32_t c = 0; c < 4; ++c) {
    const __m128i words = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + c * 16)), top);
    for (uint32_t k = 0; k < openCount; ++k) {
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(words, open[k]));
    }
  }
  return _mm_movemask_epi8(hit) != 0;
}

// Flags the byte values met, as flagBytes does. Once a word of 64 values is complete,
// blocks of bytes that all lie in complete words change nothing and are only checked.
// Reading the flags just after storing them byte by byte waits until the stores are
// done, so which words are complete is looked at again only every kCheckedBlocks blocks.
void markBytes(const uint8_t* bytes, uint32_t length, uint8_t* seen) {
  constexpr uint32_t kCheckedBlocks = 4;
  uint32_t full = fullWords(seen);
  uint32_t i = 0;
  for (uint32_t block = 1; i + 64 <= length; i += 64, ++block) {
    if (full == 15) {
      return;
    }
    if (full != 0) {
      __m128i open[3];
      uint32_t openCount = 0;
      for (uint32_t w = 0; w < 4; ++w) {
        if ((full & (1u << w)) == 0) {
          open[openCount++] = _mm_set1_epi8(static_cast<char>(w << 6));
        }
      }
      if (!namesOpenWord(bytes + i, open, openCount)) {
        continue;
      }
    }
    flagBytes(bytes + i, 64, seen);
    if (block % kCheckedBlocks == 0) {
      full = fullWords(seen);
    }
  }
  flagBytes(bytes + i, length - i, seen);
}

// What the processor has, found once as the program starts: a guard on first use cost a
// hash of 2 KB a tenth of its time.
const bool hostAvx2 = hostHasAvx2();
const bool hostAvx = hostHasAvx();

std::atomic<bool> avx2Allowed{true};

// The most that follows the texel bytes: 256 palette entries, the parameters and what a
// copy of palette entries may write past them.
constexpr uint32_t kPaletteAndParameterBytes = 2048 + 64;

// Whether this hash uses the AVX2 forms.
[[gnu::always_inline]] inline bool avx2Forms() { return hostAvx2 && avx2Allowed.load(std::memory_order_relaxed); }

// XXH3-64 of `size` bytes through the library's fastest entry. Its AVX2 form returns with
// the upper halves of the vector registers still in use, and every plain SSE instruction
// after it, in the hash and in its callers, then waits on those halves: a hash of a 2 KB
// texture took four times as long as the library's hash of its bytes. They are cleared
// where the processor has AVX (this code is plain SSE and keeps nothing in them).
[[gnu::always_inline]] inline void clearUpperHalves() {
  if (hostAvx) {
    asm volatile("vzeroupper");
  }
}

[[gnu::always_inline]] inline uint64_t hashBytes(const void* bytes, size_t size) {
  const uint64_t hash = XXH3_64bits_dispatch(bytes, size);
  clearUpperHalves();
  return hash;
}

// Copies `size` bytes: pieces below 256 bytes inline (in 32-byte steps: rows of a few
// dozen bytes and palettes are common) without the cost of a call, longer ones in the
// AVX2 form where it is used, else through the library copy.
[[gnu::always_inline]] inline void copyBytes(uint8_t* __restrict to, const uint8_t* __restrict from, size_t size,
                                             bool avx2) {
  if (size < 32) {
    copySmall(to, from, size);
    return;
  }
  if (size >= 256) {
    if (avx2) {
      copyBytesAvx2(to, from, size);
    } else {
      std::memcpy(to, from, size);
    }
    return;
  }
  auto copy16 = [&](size_t at) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
  };
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    // Keeps the compiler from turning the loop back into a library call.
    asm("" : "+r"(i));
    copy16(i);
    copy16(i + 16);
  }
  if (size - i > 16) {
    copy16(i);
  }
  if (i < size) {
    copy16(size - 16);
  }
}

// Copies `count` rows of `rowBytes` bytes that lie `stride` bytes apart, back to back.
// One row is one copy; rows of whole 16-byte steps are copied without a tail.
void copyRows(uint8_t* __restrict to, const uint8_t* __restrict from, uint32_t stride, uint32_t rowBytes,
              uint32_t count, bool avx2) {
  if (count == 1) {
    copyBytes(to, from, rowBytes, avx2);
  } else if (avx2) {
    copyRowsAvx2(to, from, stride, rowBytes, count);
  } else if (rowBytes % 16 == 0) {
    for (uint32_t i = 0; i < count; ++i, to += rowBytes, from += stride) {
      for (uint32_t j = 0; j < rowBytes; j += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j)));
      }
    }
  } else {
    for (uint32_t i = 0; i < count; ++i, to += rowBytes, from += stride) {
      copyBytes(to, from, rowBytes, false);
    }
  }
}

// One hash computation: the XXH3 stream, the TMEM image and, for version 5 with a
// palette, the palette indices the texel bytes name. Pieces are gathered into one
// buffer and hashed in one call; what does not fit goes through the streaming state,
// a buffer at a time, through the library's dispatching entries, which take the
// processor's widest vector form. The result is that of the pieces in order. Texel bytes are
// scanned for palette indices in the buffer, in one pass over everything gathered; the
// AVX2 form finds the 4-bit indices of a piece's first 64 bytes as it copies them.
// Texel bytes that all fit in the buffer take their indices from the palette-index memo
// where it holds them.
class TmemHasher {
 public:
  TmemHasher(const uint8_t* tmem, bool recordIndices, bool fourBit)
      : tmem_(tmem),
        recordIndices_(recordIndices),
        fourBit_(fourBit),
        avx2_(avx2Forms()),
        scansNibblesInCopy_(recordIndices && fourBit && avx2_) {}

  // Feeds `length` texel bytes from `address`. An address past the image wraps to its
  // start, so the same TMEM always gives the same hash and nothing outside is read.
  [[gnu::always_inline]] void texels(uint32_t address, uint32_t length) {
    address &= kTmemBytes - 1;
    copyRun();
    if (address + length <= kTmemBytes) [[likely]] {
      if (recordIndices_ && !scansNibblesInCopy_ && fill_ == 0 && length >= PaletteIndexMemo::kShortest &&
          length <= PaletteIndexMemo::kLongest) {
        // Copied once it is known whether the memo holds it (see indicesThroughMemo);
        // the AVX2 copy of 4-bit indices finds them as it copies, which comes first.
        runAddress_ = address;
        runLength_ = length;
        return;
      }
      if (scansNibblesInCopy_ && length >= 64 && length <= sizeof buffer_ - fill_) {
        // 4-bit textures mostly meet all 16 indices in their first bytes, which the copy
        // holds in registers; the scan of what it copied then has nothing left to do.
        nibblesSeen_ = copyMarkingNibblesAvx2(buffer_ + fill_, tmem_ + address, length, nibblesSeen_);
        fill_ += length;
        return;
      }
      append(tmem_ + address, length);
    } else {
      wrapping(address, length);
    }
  }

  // Feeds `count` rows of `rowBytes` texel bytes, `stride` bytes apart from `address`,
  // all inside the image.
  void rows(uint32_t address, uint32_t stride, uint32_t rowBytes, uint32_t count) {
    copyRun();
    if (uint64_t{rowBytes} * count > sizeof buffer_ - fill_) {
      for (uint32_t i = 0; i < count; ++i) {
        texels(address + i * stride, rowBytes);
      }
      return;
    }
    copyRows(buffer_ + fill_, tmem_ + address, stride, rowBytes, count, avx2_);
    fill_ += size_t{rowBytes} * count;
  }

  // The texel bytes are complete: the indices they name are found.
  void endTexels() {
    if (runLength_ != 0 || (recordIndices_ && !streaming_ && fill_ >= PaletteIndexMemo::kShortest &&
                            fill_ <= PaletteIndexMemo::kLongest)) {
      indicesThroughMemo();
    } else {
      scanPending();
      collectIndices();
    }
    texelPhase_ = false;
  }

  void feed(uint32_t address, uint32_t length) {
    address &= kTmemBytes - 1;
    if (address + length <= kTmemBytes) [[likely]] {
      append(tmem_ + address, length);
    } else {
      wrapping(address, length);
    }
  }

  // Feeds the 8-byte palette entries from `base` whose indices are set in the first
  // `words` words of the set met, in the order of their indices; a word of 64 entries
  // all used is one copy.
  void paletteEntries(uint32_t base, uint32_t words) {
    const PaletteIndexSet& used = used_;
    if (words * 512 + 32 > capacity_ - fill_) [[unlikely]] {
      for (uint32_t w = 0; w < words; ++w) {
        for (uint64_t rest = used[w]; rest != 0;) {
          const uint32_t first = static_cast<uint32_t>(std::countr_zero(rest));
          const uint32_t run = static_cast<uint32_t>(std::countr_one(rest >> first));
          feed(base + (w * 64 + first) * 8, run * 8);
          rest = run + first == 64 ? 0 : rest & ~(((uint64_t{1} << run) - 1) << first);
        }
      }
      return;
    }
    uint8_t* to = out_ + fill_;
    const uint8_t* entries = tmem_ + base;
    for (uint32_t w = 0; w < words; ++w, entries += 512) {
      const uint64_t word = used[w];
      if (word == ~uint64_t{0}) {
        copyBytes(to, entries, 512, avx2_);
        to += 512;
        continue;
      }
      if (avx2_) {
        to += copyUsedEntriesAvx2(to, entries, word);
        continue;
      }
      if (usedList_ != nullptr) {
        const uint32_t first = usedList_->start[w];
        to = copyListedEntries(to, tmem_ + base, usedList_->index + first, usedList_->start[w + 1] - first);
        continue;
      }
      // One entry per index, without a branch that depends on where the runs end.
      for (uint64_t rest = word; rest != 0; rest &= rest - 1) {
        uint64_t entry;
        std::memcpy(&entry, entries + std::countr_zero(rest) * 8, 8);
        std::memcpy(to, &entry, 8);
        to += 8;
      }
    }
    fill_ = static_cast<size_t>(to - out_);
  }

  // The parameters, as the 12 little-endian bytes of `low` and `high`.
  void parameters(uint64_t low, uint32_t high) {
    uint8_t bytes[12];
    std::memcpy(bytes, &low, 8);
    std::memcpy(bytes + 8, &high, 4);
    if (sizeof bytes <= capacity_ - fill_) [[likely]] {
      std::memcpy(out_ + fill_, bytes, sizeof bytes);
      fill_ += sizeof bytes;
      return;
    }
    appendSlow(bytes, sizeof bytes);
  }

  uint64_t digest() {
    if (!streaming_) {
      return hashBytes(out_, fill_);
    }
    flush();
    return XXH3_64bits_digest(&stream_);
  }

  // The palette indices the texel bytes name, once they are complete.
  const PaletteIndexSet& usedIndices() const { return used_; }

 private:
  // The texel bytes are looked up in the memo: a run of TMEM where they are one (not yet
  // copied), else the buffer from its start. A 4-bit tile whose first bytes name all 16
  // indices needs no look-up. A run the memo holds is not copied at all where the rest
  // of the hash fits after it: the memo's copy becomes the buffer (it was stored long
  // before, so the hash's loads do not wait for stores just made).
  void indicesThroughMemo() {
    const bool run = runLength_ != 0;
    const uint8_t* bytes = run ? tmem_ + runAddress_ : buffer_;
    const uint32_t length = run ? runLength_ : static_cast<uint32_t>(fill_);
    if (fourBit_) {
      if (nibblesSeen_ != 0xFFFF) {
        nibblesSeen_ = avx2_ ? markNibblesAvx2(bytes, PaletteIndexMemo::kShortest, nibblesSeen_)
                             : markNibbles(bytes, PaletteIndexMemo::kShortest, nibblesSeen_);
      }
      if (nibblesSeen_ == 0xFFFF) {
        copyRun();
        collectIndices();
        return;
      }
    }
    PaletteIndexMemo& memo = PaletteIndexMemo::ofThisThread();
    const PaletteIndexMemo::Lookup lookup = memo.find(bytes, length, fourBit_, avx2_);
    if (lookup.found) {
      used_ = memo.set(lookup);
      if (!avx2_) {
        // The AVX2 copy of used entries takes them from the set's bits.
        usedList_ = &memo.list(lookup);
      }
      if (run && length + kPaletteAndParameterBytes <= PaletteIndexMemo::kLongest) {
        out_ = memo.bytes(lookup);
        capacity_ = PaletteIndexMemo::kLongest;
        fill_ = length;
        runLength_ = 0;
      }
      copyRun();
      return;
    }
    copyRun();
    scan(bytes, length);
    scanFrom_ = fill_;
    collectIndices();
    memo.remember(lookup, bytes, used_, avx2_);
  }

  // Copies the run of texel bytes not yet copied, if any, to the buffer's start.
  [[gnu::always_inline]] void copyRun() {
    if (runLength_ != 0) [[unlikely]] {
      copyBytes(buffer_, tmem_ + runAddress_, runLength_, avx2_);
      fill_ = runLength_;
      runLength_ = 0;
    }
  }

  // Scans `length` bytes for the indices they name, adding them to those met before.
  void scan(const uint8_t* bytes, uint32_t length) {
    if (fourBit_) {
      // Bytes met again change no set, so a full set needs no scan.
      if (nibblesSeen_ != 0xFFFF) {
        nibblesSeen_ = avx2_ ? markNibblesAvx2(bytes, length, nibblesSeen_) : markNibbles(bytes, length, nibblesSeen_);
      }
    } else if (avx2_) {
      markBytesAvx2(bytes, length, used_.data());
    } else {
      if (!flagsCleared_) {
        // Sixteen plain stores; a library fill of this size starts slowly.
#pragma GCC unroll 16
        for (uint32_t i = 0; i < sizeof seen_; i += 16) {
          _mm_store_si128(reinterpret_cast<__m128i*>(seen_ + i), _mm_setzero_si128());
        }
        flagsCleared_ = true;
      }
      markBytes(bytes, length, seen_);
    }
  }

  // The indices that the scans met, as the set.
  void collectIndices() {
    if (fourBit_) {
      used_ = {nibblesSeen_, 0, 0, 0};
    } else if (flagsCleared_) {
      const __m128i zero = _mm_setzero_si128();
      for (uint32_t i = 0; i < 16; ++i) {
        const __m128i flags = _mm_load_si128(reinterpret_cast<const __m128i*>(seen_ + i * 16));
        const uint64_t met = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(flags, zero))) & 0xFFFFu;
        used_[i >> 2] |= met << ((i & 3) * 16);
      }
    }
  }

  [[gnu::noinline]] void wrapping(uint32_t address, uint32_t length) {
    copyRun();
    while (length > 0) {
      const uint32_t piece = std::min(length, kTmemBytes - address);
      append(tmem_ + address, piece);
      length -= piece;
      address = 0;
    }
  }

  [[gnu::always_inline]] void append(const uint8_t* bytes, size_t size) {
    if (size <= capacity_ - fill_) [[likely]] {
      copyBytes(out_ + fill_, bytes, size, avx2_);
      fill_ += size;
      return;
    }
    appendSlow(bytes, size);
  }

  [[gnu::noinline]] void appendSlow(const uint8_t* bytes, size_t size) {
    while (size > 0) {
      if (fill_ == sizeof buffer_) {
        if (!streaming_) {
          XXH3_INITSTATE(&stream_);
          XXH3_64bits_reset(&stream_);
          streaming_ = true;
        }
        flush();
      }
      const size_t piece = std::min(size, sizeof buffer_ - fill_);
      copyBytes(buffer_ + fill_, bytes, piece, avx2_);
      fill_ += piece;
      bytes += piece;
      size -= piece;
    }
  }

  void scanPending() {
    if (recordIndices_ && texelPhase_) {
      scan(buffer_ + scanFrom_, static_cast<uint32_t>(fill_ - scanFrom_));
    }
    scanFrom_ = fill_;
  }

  void flush() {
    scanPending();
    XXH3_64bits_update_dispatch(&stream_, buffer_, fill_);
    clearUpperHalves();
    fill_ = 0;
    scanFrom_ = 0;
  }

  XXH3_state_t stream_;
  const uint8_t* tmem_;
  bool recordIndices_;
  bool fourBit_;
  bool avx2_;
  bool scansNibblesInCopy_;  // pieces of 64 texel bytes or more have their first 64 scanned as they are copied
  bool texelPhase_ = true;
  bool streaming_ = false;
  bool flagsCleared_ = false;                   // the SSE2 scan of 8-bit indices has begun
  const PaletteIndexList* usedList_ = nullptr;  // the SSE2 forms: the list of the set, where the memo held it
  uint32_t runAddress_ = 0, runLength_ = 0;     // the texel bytes so far, one run of TMEM not yet copied
  uint8_t* out_ = buffer_;                      // where the pieces go: the buffer, or the memo's copy of the texels
  size_t capacity_ = sizeof buffer_;
  uint64_t nibblesSeen_ = 0;
  size_t fill_ = 0;
  size_t scanFrom_ = 0;
  PaletteIndexSet used_ = {};      // the AVX2 scan's set of 8-bit indices, then every scan's
  alignas(16) uint8_t seen_[256];  // the SSE2 scan's flags of 8-bit indices
  alignas(64) uint8_t buffer_[2 * kTmemBytes];
};

// Where a tile's texels lie in TMEM: the half (or whole) it addresses, its rows and
// their stride, and how many halves an RGBA32 tile spreads over.
struct TmemSpan {
  uint32_t area, addressMask, rowBytes, stride, start, total, halves;
  uint32_t upper(uint32_t half) const { return half == 0 ? 0 : area; }
};

// Rows that wrap at the end of the area or, from version 4, odd rows with their two
// 32-bit halves of every 64-bit word swapped: row by row, piece by piece.
void hashRowByRow(TmemHasher& hasher, const TmemSpan& span, uint16_t height, uint32_t version) {
  for (uint32_t half = 0; half < span.halves; ++half) {
    const uint32_t upper = span.upper(half);
    for (uint32_t i = 0; i < height; ++i) {
      uint32_t l = (span.start + i * span.stride) & span.addressMask;
      uint32_t m = span.rowBytes;
      if (l + m > span.area) {
        hasher.texels(l | upper, span.area - l);
        m = std::min(m - (span.area - l), l);
        l = 0;
      }
      if ((i & 1) != 0 && version >= 4) {
        const uint32_t n = (m / 8) * 8;
        if (n > 0) {
          hasher.texels(l | upper, n);
          l += n;
          m -= n;
        }
        if (m > 4) {
          hasher.texels(l | upper, m - 4);
          hasher.texels((l + 4) | upper, 4);
        } else if (m >= 1) {
          hasher.texels((l + 4) | upper, m);
        }
      } else {
        hasher.texels(l | upper, m);
      }
    }
  }
}

// The whole span as one run of bytes, wrapping once at the end of the area.
void hashContiguous(TmemHasher& hasher, const TmemSpan& span) {
  for (uint32_t half = 0; half < span.halves; ++half) {
    const uint32_t upper = span.upper(half);
    if (uint64_t{span.start} + span.total <= span.area) {
      hasher.texels(span.start | upper, span.total);
    } else {
      hasher.texels(span.start | upper, span.area - span.start);
      hasher.texels(upper, std::min(span.total - (span.area - span.start), span.start));
    }
  }
}

// One 16-bit palette entry per 8 bytes of the upper half: the whole palette before
// version 5, from then on the entries the texels use.
void hashPalette(TmemHasher& hasher, const TileDescriptor& tile, bool fourBit, uint32_t version) {
  const uint32_t base = 2048 + (fourBit ? uint32_t{tile.palette} * 128 : 0);
  if (version < 5) {
    hasher.feed(base, fourBit ? 128 : 2048);
    return;
  }
  if (fourBit && hasher.usedIndices()[0] == 0xFFFF) {
    hasher.feed(base, 128);
  } else {
    hasher.paletteEntries(base, fourBit ? 1 : 4);
  }
}

// The most texel bytes of a small 4-bit tile hashed without the hasher.
constexpr uint32_t kSmallFourBitTexels = 256;

// A small 4-bit tile whose texels lie in one run inside the area (the common case of
// fonts and effects): its texels, the palette entries they name (the whole palette
// once they name all 16) and the parameters, as the hasher feeds them, gathered in one
// buffer. Its few texel bytes are scanned whole, which costs no more than looking them
// up in the palette-index memo; most name all 16 indices in their first 64 bytes.
uint64_t hashSmallFourBitTile(const uint8_t* tmem, uint32_t start, uint32_t texelBytes, uint32_t palette,
                              uint64_t lowParameters, uint32_t highParameters) {
  alignas(32) uint8_t bytes[kSmallFourBitTexels + 128 + 16];
  const bool avx2 = avx2Forms();
  const uint8_t* texels = tmem + start;
  uint64_t used = 0;
  if (avx2) {
    used = copyMarkingNibblesAvx2(bytes, texels, texelBytes, 0);
    if (used != 0xFFFF) {
      // Whole blocks of 64, then the last 64 bytes again for the rest.
      used = markNibblesAvx2(texels + 64, (texelBytes - 64) / 64 * 64, used);
      if (texelBytes % 64 != 0) {
        used = markNibblesAvx2(texels + texelBytes - 64, 64, used);
      }
    }
  } else {
    used = markNibbles(texels, texelBytes, 0);
    copyBytes(bytes, texels, texelBytes, false);
  }
  const uint8_t* entries = tmem + 2048 + palette * 128;
  uint32_t end = texelBytes;
  if (used == 0xFFFF) {
    copyBytes(bytes + end, entries, 128, avx2);
    end += 128;
  } else {
    for (uint64_t rest = used; rest != 0; rest &= rest - 1) {
      uint64_t entry;
      std::memcpy(&entry, entries + std::countr_zero(rest) * 8, 8);
      std::memcpy(bytes + end, &entry, 8);
      end += 8;
    }
  }
  // One store, which the hash's last loads take whole.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + end),
                   _mm_set_epi64x(static_cast<long long>(highParameters), static_cast<long long>(lowParameters)));
  return hashBytes(bytes, end + 12);
}

// What the hash of a tile reads: its span of texels and its parameters.
struct TileInput {
  TmemSpan span;
  uint16_t height;
  bool fourBit, usesTlut;
  uint64_t lowParameters;
  uint32_t highParameters;
};

// Whether the hash reads the tile's rows apart, leaving out the bytes between them
// (from version 2, rows with bytes between them), else the whole span in one run.
bool rowsApart(const TmemSpan& span, uint32_t version) { return version >= 2 && span.stride > span.rowBytes; }

// Whether each of those rows is one piece at a fixed stride: none wraps at the end of the
// area nor, on odd rows, ends in a swapped half word.
bool plainRows(const TmemSpan& span, uint16_t height, uint32_t version) {
  return height > 0 && (version < 4 || span.rowBytes % 8 == 0) &&
         uint64_t{span.start} + uint64_t{span.stride} * (height - 1u) + span.rowBytes <= span.area;
}

// A tile without a palette whose texels lie in plain rows or in one run inside the area
// (most textures), where they are not read in place: its texels and parameters, as the
// hasher feeds them, gathered in one buffer and hashed in one call, without the hasher's
// state and buffers, which cost as much again as copying 2 KB. Apart from
// computeTmemHash, so that the buffer takes stack only where it is used.
[[gnu::noinline]] uint64_t hashPlainTexels(const uint8_t* tmem, const TileInput& input, uint32_t rowBytes,
                                           uint32_t rows) {
  const TmemSpan& span = input.span;
  const size_t halfBytes = size_t{rowBytes} * rows;
  const bool avx2 = avx2Forms();
  // A load waits on an earlier store whose address has the same last 12 bits until it
  // is done, so a copy whose bytes land a little past where it reads them, in those
  // bits, waits on its own stores (the library copy of 4 KB took ten times as long at
  // one placement of TMEM): the bytes go where those bits are the texels' own.
  alignas(64) uint8_t space[2 * kTmemBytes + 16];
  const uintptr_t from = reinterpret_cast<uintptr_t>(tmem + span.start);
  uint8_t* const bytes = space + (from - reinterpret_cast<uintptr_t>(space)) % kTmemBytes;
  for (uint32_t half = 0; half < span.halves; ++half) {
    copyRows(bytes + half * halfBytes, tmem + (span.start | span.upper(half)), span.stride, rowBytes, rows, avx2);
  }
  const size_t end = halfBytes * span.halves;
  // One store, which the hash's last loads take whole.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + end), _mm_set_epi64x(static_cast<long long>(input.highParameters),
                                                                           static_cast<long long>(input.lowParameters)));
  return hashBytes(bytes, end + 12);
}

// Where the AVX2 forms are not used, the longest run of texel bytes copied to be hashed in
// one call: longer runs go through the streaming state, which reads them where they lie,
// in the library's fastest form. The state's set-up and end cost about as much as a copy
// of 2 KB (measured: a 4 KB run took four fifths of the time of its copy and one call,
// a 2 KB run a sixth more).
constexpr uint32_t kLongestCopiedRun = 2048;

// A run of texel bytes and the parameters, through the streaming state.
[[gnu::noinline]] uint64_t hashRunThroughStream(const uint8_t* texels, uint32_t length, uint64_t lowParameters,
                                                uint32_t highParameters) {
  XXH3_state_t state;
  XXH3_INITSTATE(&state);
  XXH3_64bits_reset(&state);
  XXH3_64bits_update_dispatch(&state, texels, length);
  clearUpperHalves();
  uint8_t parameters[12];
  std::memcpy(parameters, &lowParameters, 8);
  std::memcpy(parameters + 8, &highParameters, 4);
  XXH3_64bits_update_dispatch(&state, parameters, sizeof parameters);
  clearUpperHalves();
  return XXH3_64bits_digest(&state);
}

// The hash through the hasher, for every tile; apart from computeTmemHash, so that the
// hasher's buffers take stack only where they are used.
[[gnu::noinline]] uint64_t hashThroughHasher(const uint8_t* tmemImage, const TileDescriptor& tile, uint32_t version,
                                             const TileInput& input) {
  const TmemSpan& span = input.span;
  const uint16_t height = input.height;
  TmemHasher hasher(tmemImage, version >= 5 && input.usesTlut, input.fourBit);

  const bool apart = rowsApart(span, version);
  if (apart && plainRows(span, height, version)) {
    for (uint32_t half = 0; half < span.halves; ++half) {
      hasher.rows(span.start + span.upper(half), span.stride, span.rowBytes, height);
    }
  } else if (apart) {
    hashRowByRow(hasher, span, height, version);
  } else {
    hashContiguous(hasher, span);
  }
  hasher.endTexels();
  if (input.usesTlut) {
    hashPalette(hasher, tile, input.fourBit, version);
  }
  hasher.parameters(input.lowParameters, input.highParameters);
  return hasher.digest();
}

}  // namespace

uint64_t computeTmemHash(const uint8_t* tmemImage, const TileDescriptor& tile, uint16_t width, uint16_t height,
                         uint32_t tlut, uint32_t version) {
  const bool isRgba32 = tile.rgba32();
  const bool usesTlut = tlut != 0;
  const bool halfTmem = isRgba32 || (version >= 3 && usesTlut);
  const uint32_t area = halfTmem ? 2048 : 4096;
  const uint32_t sizEff = isRgba32 ? 2 : tile.siz;
  const uint32_t rowBytes = std::max<uint32_t>((uint32_t{width} << sizEff) >> 1, 1);
  const uint32_t stride = uint32_t{tile.line} * 8;
  const TileInput input{{area, area - 1, rowBytes, stride, (uint32_t{tile.tmem} * 8) & (area - 1),
                         rowBytes + stride * (uint32_t{height} - 1), isRgba32 ? 2u : 1u},
                        height,
                        tile.texelSize() == TexelSize::Bits4,
                        usesTlut,
                        uint64_t{width} | uint64_t{height} << 16 | uint64_t{tlut} << 32,
                        uint32_t{tile.line} | uint32_t{tile.siz} << 16 | uint32_t{tile.fmt} << 24};
  const TmemSpan& span = input.span;
  const bool oneRun = version < 2 || stride <= rowBytes;
  if (version >= 5 && usesTlut && input.fourBit && oneRun && span.total >= 64 && span.total <= kSmallFourBitTexels &&
      span.start + span.total <= area) {
    return hashSmallFourBitTile(tmemImage, span.start, span.total, tile.palette, input.lowParameters,
                                input.highParameters);
  }
  if (!usesTlut) {
    const bool apart = rowsApart(span, version);
    if (apart ? plainRows(span, height, version) : uint64_t{span.start} + span.total <= span.area) {
      // A run is one row.
      const uint32_t runBytes = apart ? span.rowBytes : span.total;
      const uint32_t rows = apart ? height : 1;
      if (avx2Forms() && span.halves == 1 && (rows == 1 || runBytes >= 32) &&
          size_t{runBytes} * rows + 12 >= kShortestInPlaceHash) {
        return hashRowsInPlaceAvx2(tmemImage + span.start, span.stride, runBytes, rows, input.lowParameters,
                                   input.highParameters);
      }
      if (rows == 1 && span.halves == 1 && runBytes > kLongestCopiedRun) {
        return hashRunThroughStream(tmemImage + span.start, runBytes, input.lowParameters, input.highParameters);
      }
      return hashPlainTexels(tmemImage, input, runBytes, rows);
    }
  }
  return hashThroughHasher(tmemImage, tile, version, input);
}

void useTmemHashAvx2(bool use) { avx2Allowed.store(use, std::memory_order_relaxed); }

}  // namespace Vyre
