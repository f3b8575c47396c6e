#define XXH_STATIC_LINKING_ONLY
#include "vyre/textures/tmem_hash.h"

#include <xxhash.h>

#include <algorithm>
#include <array>

namespace Vyre {

namespace {

// One hash computation: the XXH3 stream, the TMEM image and, for version 5 with a
// palette, the set of palette indices the texel bytes name.
class TmemHasher {
 public:
  TmemHasher(const uint8_t* tmem, bool recordIndices, bool fourBit)
      : tmem_(tmem), recordIndices_(recordIndices), fourBit_(fourBit) {
    XXH3_INITSTATE(&stream_);
    XXH3_64bits_reset(&stream_);
  }

  // Feeds `length` texel bytes from `address`. An address past the image wraps to its
  // start, so the same TMEM always gives the same hash and nothing outside is read.
  void texels(uint32_t address, uint32_t length) {
    feed(address, length);
    if (recordIndices_) {
      for (uint32_t i = 0; i < length; ++i) {
        const uint8_t b = tmem_[(address + i) & (kTmemBytes - 1)];
        if (fourBit_) {
          usedIndices[0] |= (uint64_t{1} << (b & 15)) | (uint64_t{1} << (b >> 4));
        } else {
          usedIndices[b >> 6] |= uint64_t{1} << (b & 63);
        }
      }
    }
  }

  void feed(uint32_t address, uint32_t length) {
    address &= kTmemBytes - 1;
    while (length > 0) {
      const uint32_t piece = std::min(length, kTmemBytes - address);
      XXH3_64bits_update(&stream_, tmem_ + address, piece);
      length -= piece;
      address = 0;
    }
  }

  void value(const void* bytes, size_t size) { XXH3_64bits_update(&stream_, bytes, size); }
  uint64_t digest() { return XXH3_64bits_digest(&stream_); }

  std::array<uint64_t, 4> usedIndices = {};

 private:
  XXH3_state_t stream_;
  const uint8_t* tmem_;
  bool recordIndices_;
  bool fourBit_;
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
    } else if (tile.siz == 0 && hasher.usedIndices[0] == 0xFFFF) {
      hasher.feed(base, 128);
    } else {
      const uint32_t words = tile.siz == 0 ? 1 : 4;
      for (uint32_t w = 0; w < words; ++w) {
        const uint64_t used = hasher.usedIndices[w];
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
