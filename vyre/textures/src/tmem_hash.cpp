#define XXH_STATIC_LINKING_ONLY
#include "vyre/textures/tmem_hash.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace Vyre {

namespace {

// One hash computation: the XXH3 stream, the TMEM image and, for version 5 with a
// palette, the palette indices the texel bytes name. Pieces are gathered into one
// buffer and hashed in large steps; the result is that of the pieces in order.
class TmemHasher {
 public:
  TmemHasher(const uint8_t* tmem, bool recordIndices, bool fourBit)
      : tmem_(tmem), recordIndices_(recordIndices), fourBit_(fourBit) {}

  // Feeds `length` texel bytes from `address`. An address past the image wraps to its
  // start, so the same TMEM always gives the same hash and nothing outside is read.
  void texels(uint32_t address, uint32_t length) {
    address &= kTmemBytes - 1;
    while (length > 0) {
      const uint32_t piece = std::min(length, kTmemBytes - address);
      append(tmem_ + address, piece);
      if (recordIndices_) {
        recordIndices(tmem_ + address, piece);
      }
      length -= piece;
      address = 0;
    }
  }

  void feed(uint32_t address, uint32_t length) {
    address &= kTmemBytes - 1;
    while (length > 0) {
      const uint32_t piece = std::min(length, kTmemBytes - address);
      append(tmem_ + address, piece);
      length -= piece;
      address = 0;
    }
  }

  void value(const void* bytes, size_t size) { append(static_cast<const uint8_t*>(bytes), size); }

  uint64_t digest() {
    if (!streaming_) {
      return XXH3_64bits(buffer_, fill_);
    }
    flush();
    return XXH3_64bits_digest(&stream_);
  }

  // The 256-bit set of palette indices met, as four words.
  std::array<uint64_t, 4> usedIndices() const {
    if (fourBit_) {
      return {nibblesSeen_, 0, 0, 0};
    }
    std::array<uint64_t, 4> words = {};
    for (uint32_t i = 0; i < 256; ++i) {
      const uint64_t seen = seen_[0][i] | seen_[1][i] | seen_[2][i] | seen_[3][i];
      words[i >> 6] |= seen << (i & 63);
    }
    return words;
  }

 private:
  void recordIndices(const uint8_t* bytes, uint32_t length) {
    if (fourBit_) {
      // Both nibbles of a byte name an index; once all 16 are met nothing changes.
      for (uint32_t i = 0; i < length && nibblesSeen_ != 0xFFFF; ++i) {
        nibblesSeen_ |= (uint64_t{1} << (bytes[i] & 15)) | (uint64_t{1} << (bytes[i] >> 4));
      }
      return;
    }
    // Four tables filled side by side, merged when the set is asked for.
    uint32_t i = 0;
    for (; i + 4 <= length; i += 4) {
      seen_[0][bytes[i]] = 1;
      seen_[1][bytes[i + 1]] = 1;
      seen_[2][bytes[i + 2]] = 1;
      seen_[3][bytes[i + 3]] = 1;
    }
    for (; i < length; ++i) {
      seen_[0][bytes[i]] = 1;
    }
  }

  // Everything is gathered and hashed in one call; what does not fit in the buffer
  // goes through the streaming state, a buffer at a time.
  void append(const uint8_t* bytes, size_t size) {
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
      std::memcpy(buffer_ + fill_, bytes, piece);
      fill_ += piece;
      bytes += piece;
      size -= piece;
    }
  }

  void flush() {
    XXH3_64bits_update(&stream_, buffer_, fill_);
    fill_ = 0;
  }

  XXH3_state_t stream_;
  const uint8_t* tmem_;
  bool recordIndices_;
  bool fourBit_;
  uint64_t nibblesSeen_ = 0;
  uint8_t seen_[4][256] = {};
  bool streaming_ = false;
  uint8_t buffer_[4 * kTmemBytes];
  size_t fill_ = 0;
};

}  // namespace

uint64_t computeTmemHash(const uint8_t* tmemImage, const TileDescriptor& tile, uint16_t width, uint16_t height,
                         uint32_t tlut, uint32_t version) {
  const bool isRgba32 = tile.fmt == 0 && tile.siz == 3;
  const bool usesTlut = tlut != 0;
  const bool halfTmem = isRgba32 || (version >= 3 && usesTlut);
  const uint32_t area = halfTmem ? 2048 : 4096;
  const uint32_t addressMask = area - 1;
  const uint32_t sizEff = isRgba32 ? 2 : tile.siz;
  const uint32_t rowBytes = std::max<uint32_t>((uint32_t{width} << sizEff) >> 1, 1);
  const uint32_t stride = uint32_t{tile.line} * 8;
  const uint32_t start = (uint32_t{tile.tmem} * 8) & addressMask;
  const uint32_t total = rowBytes + stride * (uint32_t{height} - 1);
  TmemHasher hasher(tmemImage, version >= 5 && usesTlut, tile.siz == 0);

  const uint32_t halves = isRgba32 ? 2 : 1;
  if (version >= 2 && stride > rowBytes) {
    for (uint32_t half = 0; half < halves; ++half) {
      const uint32_t upper = half == 0 ? 0 : area;
      for (uint32_t i = 0; i < height; ++i) {
        uint32_t l = (start + i * stride) & addressMask;
        uint32_t m = rowBytes;
        if (l + m > area) {
          hasher.texels(l | upper, area - l);
          m = std::min(m - (area - l), l);
          l = 0;
        }
        if ((i & 1) != 0 && version >= 4) {
          // Odd rows hold the two 32-bit halves of every 64-bit word swapped.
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
  } else {
    for (uint32_t half = 0; half < halves; ++half) {
      const uint32_t upper = half == 0 ? 0 : area;
      if (uint64_t{start} + total <= area) {
        hasher.texels(start | upper, total);
      } else {
        hasher.texels(start | upper, area - start);
        hasher.texels(upper, std::min(total - (area - start), start));
      }
    }
  }

  if (usesTlut) {
    // One 16-bit palette entry per 8 bytes of the upper half.
    const uint32_t base = 2048 + (tile.siz == 0 ? uint32_t{tile.palette} * 128 : 0);
    if (version < 5) {
      hasher.feed(base, tile.siz == 0 ? 128 : 2048);
    } else {
      const std::array<uint64_t, 4> usedIndices = hasher.usedIndices();
      if (tile.siz == 0 && usedIndices[0] == 0xFFFF) {
        hasher.feed(base, 128);
      } else {
        const uint32_t words = tile.siz == 0 ? 1 : 4;
        for (uint32_t w = 0; w < words; ++w) {
          const uint64_t used = usedIndices[w];
          if (used == ~uint64_t{0}) {
            hasher.feed(base + w * 512, 512);
            continue;
          }
          for (uint32_t b = 0; b < 64; ++b) {
            if ((used >> b) & 1) {
              hasher.feed(base + (w * 64 + b) * 8, 8);
            }
          }
        }
      }
    }
  }

  const uint8_t siz = tile.siz, fmt = tile.fmt;
  const uint16_t line = tile.line;
  hasher.value(&width, 2);
  hasher.value(&height, 2);
  hasher.value(&tlut, 4);
  hasher.value(&line, 2);
  hasher.value(&siz, 1);
  hasher.value(&fmt, 1);
  return hasher.digest();
}

}  // namespace Vyre
