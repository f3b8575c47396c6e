#include "vyre/textures/tmem_hash.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "tile_descriptor_testing.h"

namespace Vyre {
namespace {

using Tmem = std::array<uint8_t, 4096>;

// The hash input written out from the rules: texel ranges (rows, wrapping inside the
// texel area), palette entries, then the parameters, hashed in one piece.
struct HashModel {
  const Tmem& tmem;
  TileDescriptor tile;
  uint32_t width, height, tlut, version;
  std::vector<uint8_t> input;
  std::bitset<256> used;

  void texels(uint32_t address, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) {
      const uint8_t b = tmem[(address + i) % 4096];
      input.push_back(b);
      if (version >= 5 && tlut != 0) {
        if (tile.siz == 0) {
          used.set(b & 15);
          used.set(b >> 4);
        } else {
          used.set(b);
        }
      }
    }
  }
  void raw(uint32_t address, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) {
      input.push_back(tmem[address + i]);
    }
  }

  uint64_t hash() {
    const bool rgba32 = tile.fmt == 0 && tile.siz == 3;
    const uint32_t area = (rgba32 || (version >= 3 && tlut != 0)) ? 2048 : 4096;
    const uint32_t siz = rgba32 ? 2 : tile.siz;
    uint32_t row = (width << siz) >> 1;
    if (row == 0)
      row = 1;
    const uint32_t stride = tile.line * 8u;
    const uint32_t start = (tile.tmem * 8u) % area;
    for (uint32_t half = 0; half < (rgba32 ? 2u : 1u); ++half) {
      const uint32_t upper = half * area;
      if (version >= 2 && stride > row) {
        for (uint32_t i = 0; i < height; ++i) {
          uint32_t at = (start + i * stride) % area, left = row;
          if (at + left > area) {
            texels(at | upper, area - at);
            left = std::min(left - (area - at), at);
            at = 0;
          }
          if (i % 2 == 1 && version >= 4) {
            const uint32_t words = left / 8 * 8;
            texels(at | upper, words);
            at += words;
            left -= words;
            if (left > 4) {
              texels(at | upper, left - 4);
              texels((at + 4) | upper, 4);
            } else if (left > 0) {
              texels((at + 4) | upper, left);
            }
          } else {
            texels(at | upper, left);
          }
        }
      } else {
        const uint64_t total = uint32_t(row + stride * (height - 1));
        if (start + total <= area) {
          texels(start | upper, uint32_t(total));
        } else {
          texels(start | upper, area - start);
          texels(upper, std::min<uint32_t>(uint32_t(total) - (area - start), start));
        }
      }
    }
    if (tlut != 0) {
      const uint32_t base = 2048 + (tile.siz == 0 ? tile.palette * 128u : 0u);
      const uint32_t entries = tile.siz == 0 ? 16 : 256;
      if (version < 5) {
        raw(base, entries * 8);
      } else if (tile.siz == 0 && (used.to_ullong() & 0xFFFF) == 0xFFFF) {
        raw(base, 128);
      } else {
        for (uint32_t e = 0; e < entries; ++e) {
          if (used.test(e))
            raw(base + e * 8, 8);
        }
      }
    }
    const uint8_t params[12] = {uint8_t(width),
                                uint8_t(width >> 8),
                                uint8_t(height),
                                uint8_t(height >> 8),
                                uint8_t(tlut),
                                uint8_t(tlut >> 8),
                                uint8_t(tlut >> 16),
                                uint8_t(tlut >> 24),
                                uint8_t(tile.line),
                                uint8_t(tile.line >> 8),
                                tile.siz,
                                tile.fmt};
    input.insert(input.end(), params, params + 12);
    return XXH3_64bits(input.data(), input.size());
  }
};

uint64_t modelHash(const Tmem& tmem, const TileDescriptor& tile, uint32_t w, uint32_t h, uint32_t tlut,
                   uint32_t version) {
  HashModel model{tmem, tile, w, h, tlut, version, {}, {}};
  return model.hash();
}

Tmem randomTmem(uint32_t seed) {
  std::mt19937 random(seed);
  Tmem tmem;
  for (uint8_t& b : tmem)
    b = uint8_t(random());
  return tmem;
}

using Vyre::testing::tileOf;

uint64_t params(std::vector<uint8_t> input, uint16_t w, uint16_t h, uint32_t tlut, uint16_t line, uint8_t siz,
                uint8_t fmt) {
  const uint8_t bytes[12] = {
      uint8_t(w),          uint8_t(w >> 8),     uint8_t(h),    uint8_t(h >> 8),    uint8_t(tlut), uint8_t(tlut >> 8),
      uint8_t(tlut >> 16), uint8_t(tlut >> 24), uint8_t(line), uint8_t(line >> 8), siz,           fmt};
  input.insert(input.end(), bytes, bytes + 12);
  return XXH3_64bits(input.data(), input.size());
}

// Runs a test with the AVX2 forms of the hash's copies and scans (where the processor
// has them) and with the SSE2 forms that other processors use.
class TmemHashForms : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { useTmemHashAvx2(GetParam()); }
  void TearDown() override { useTmemHashAvx2(true); }
};

INSTANTIATE_TEST_SUITE_P(Forms, TmemHashForms, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& form) { return form.param ? "Avx2" : "Sse2"; });

TEST_P(TmemHashForms, EveryVersionMatchesTheRulesOverRandomTiles) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    const Tmem tmem = randomTmem(uint32_t(round));
    const uint8_t fmt = uint8_t(random() % 5), siz = uint8_t(random() % 4);
    const uint16_t line = uint16_t(random() % 3 == 0 ? random() % 600 : random() % 40);
    TileDescriptor tile = tileOf(fmt, siz, line, uint16_t(random() % 512), uint8_t(random() % 16));
    const uint32_t width = random() % 4 == 0 ? random() % 2000 : random() % 80;
    const uint32_t height = 1 + random() % (random() % 3 == 0 ? 300 : 40);
    const uint32_t tluts[] = {0, 0x8000, 0xC000, 0x4000};
    const uint32_t tlut = tluts[random() % 4];
    const uint32_t version = random() % 6;
    ASSERT_EQ(computeTmemHash(tmem.data(), tile, uint16_t(width), uint16_t(height), tlut, version),
              modelHash(tmem, tile, width, height, tlut, version))
        << "round " << round << " fmt " << int(fmt) << " siz " << int(siz) << " line " << line << " " << width << "x"
        << height << " tlut " << tlut << " v" << version;
  }
}

// Texel bytes whose palette indices come from small sets, in runs, in ranges that start
// above 0, and from one set in their first bytes and another after, in tiles whose texel
// bytes are shorter than 64, not a whole number of 64-byte blocks, padded rows, and more
// than the hash gathers at once; so that the scans find their sets complete early, late
// or never, and meet new indices after their first bytes.
TEST_P(TmemHashForms, PaletteIndicesOfEveryKindMatchTheRules) {
  struct Indices {
    const char* name;
    // first + step times a random number below count (modulo 256), repeated run times;
    // from TMEM byte laterAt on, laterFirst plus a random number below laterCount
    uint32_t first, count, run, step = 1;
    uint32_t laterAt = 2048, laterFirst = 0, laterCount = 1;
  };
  const Indices kinds[] = {{"one", 7, 1, 1},
                           {"two", 0, 2, 1},
                           {"sixteen", 0, 16, 1},
                           {"0 to 39", 0, 40, 1},
                           {"0 to 62", 0, 63, 1},
                           {"0 to 63", 0, 64, 1},
                           {"0 to 64", 0, 65, 1},
                           {"0 to 95", 0, 96, 1},
                           {"all", 0, 256, 1},
                           {"upper half", 128, 128, 1},
                           {"runs", 10, 40, 6},
                           {"200 to 255 in runs", 200, 56, 3},
                           {"64 scattered over all rows", 5, 64, 1, 37},
                           {"200 scattered", 0, 200, 1, 111},
                           {"one row, then every row", 48, 16, 1, 1, 600, 0, 256},
                           {"four rows, then a fifth", 0, 64, 1, 1, 400, 200, 8},
                           {"64 scattered, then 32 more", 5, 64, 1, 37, 300, 150, 32}};
  struct Tile {
    uint16_t width, height, line, tmemWord;
  };
  // In 8-bit texels: 1024 bytes in one piece, 24-byte rows 32 apart, 24 bytes, 1000
  // bytes in rows of 100, rows that wrap at the end of the texel area, 300 rows, and the
  // 192 bytes in one piece of a small tile.
  const Tile tiles[] = {{32, 32, 4, 0},   {24, 40, 4, 3},  {8, 3, 1, 0},  {100, 10, 13, 1},
                        {64, 40, 8, 200}, {40, 300, 6, 0}, {16, 12, 2, 5}};
  std::mt19937 random(37);
  for (const Indices& kind : kinds) {
    Tmem tmem = randomTmem(41);
    for (uint32_t i = 0; i < 2048;) {
      const uint8_t index = i >= kind.laterAt ? uint8_t(kind.laterFirst + random() % kind.laterCount)
                                              : uint8_t(kind.first + kind.step * (random() % kind.count));
      for (uint32_t r = 0; r < kind.run && i < 2048; ++r, ++i)
        tmem[i] = index;
    }
    for (uint8_t siz : {uint8_t(1), uint8_t(0)}) {
      for (const Tile& t : tiles) {
        // 4-bit tiles are twice as wide for the same bytes.
        const uint16_t width = siz == 0 ? uint16_t(t.width * 2) : t.width;
        const TileDescriptor tile = tileOf(2, siz, t.line, t.tmemWord, 3);
        EXPECT_EQ(computeTmemHash(tmem.data(), tile, width, t.height, 0x8000, 5),
                  modelHash(tmem, tile, width, t.height, 0x8000, 5))
            << kind.name << " siz " << int(siz) << " " << width << "x" << t.height << " line " << t.line;
      }
    }
  }
}

// Colour-indexed tiles whose texels name random sets of palette entries: of every size,
// drawn from a range or scattered over the palette, so that the words of 64 entries hold
// none, a few, many or all of them, against the rules.
TEST_P(TmemHashForms, RandomPaletteSetsMatchTheRules) {
  std::mt19937 random(53);
  for (int round = 0; round < 400; ++round) {
    Tmem tmem = randomTmem(uint32_t(1000 + round));
    const uint32_t count = 1 + random() % 256;
    std::vector<uint8_t> colours(256);
    for (uint32_t i = 0; i < 256; ++i)
      colours[i] = uint8_t(i);
    if (random() % 2 == 0) {
      std::shuffle(colours.begin(), colours.end(), random);
    } else {
      std::rotate(colours.begin(), colours.begin() + random() % 256, colours.end());
    }
    for (uint32_t i = 0; i < 2048; ++i)
      tmem[i] = colours[random() % count];
    const uint8_t siz = random() % 4 == 0 ? 0 : 1;
    const uint16_t width = uint16_t(1 + random() % 64), height = uint16_t(1 + random() % 48);
    const uint16_t line = uint16_t(((uint32_t{width} << siz) / 2 + 7) / 8 + random() % 3);
    const TileDescriptor tile = tileOf(2, siz, line, uint16_t(random() % 64), uint8_t(random() % 16));
    ASSERT_EQ(computeTmemHash(tmem.data(), tile, width, height, 0x8000, 5),
              modelHash(tmem, tile, width, height, 0x8000, 5))
        << "round " << round << " " << count << " colours, siz " << int(siz) << " " << width << "x" << height
        << " line " << line;
  }
}

// Colour-indexed tiles hashed again and again, as a tile is on every use, with the
// texel bytes they are remembered by: rows back to back (in one run, one too long for
// the rest of the hash to follow it in the memo, and one that wraps at the end of the
// texel area), padded rows, the shortest run remembered, padded rows that wrap, more
// bytes than are remembered, and 4-bit tiles that name fewer than 16 indices. Each
// names indices from a small set in TMEM whose texels are 8-bit indices below 40, or
// 4-bit ones below 12.
struct RepeatedTile {
  const char* name;
  uint8_t siz;
  uint16_t width, height, line, tmemWord;
};
constexpr RepeatedTile kRepeatedTiles[] = {
    {"8-bit 32x32", 1, 32, 32, 4, 0},
    {"8-bit 64x32", 1, 64, 32, 8, 0},
    {"8-bit 32x16 wrapping", 1, 32, 16, 4, 200},
    {"8-bit 24x20 in rows 32 apart", 1, 24, 20, 4, 5},
    {"8-bit 16x4", 1, 16, 4, 2, 0},
    {"8-bit 64x50 wrapping", 1, 64, 50, 9, 10},
    {"8-bit 40x300", 1, 40, 300, 6, 0},
    {"4-bit 64x16", 0, 64, 16, 4, 0},
    {"4-bit 16x16", 0, 16, 16, 1, 3},
    {"4-bit 128x40 in rows 72 apart", 0, 128, 40, 9, 0},
};

Tmem indexedTmem(uint8_t siz, uint32_t seed) {
  std::mt19937 random(seed);
  Tmem tmem = randomTmem(seed);
  for (uint32_t i = 0; i < 2048; ++i)
    tmem[i] = siz == 0 ? uint8_t((random() % 12) << 4 | (random() % 12)) : uint8_t(random() % 40);
  return tmem;
}

// The TMEM address of a tile's k-th texel byte.
uint32_t texelAddress(const RepeatedTile& t, uint32_t k) {
  const uint32_t rowBytes = (uint32_t{t.width} << t.siz) / 2;
  return (t.tmemWord * 8u + k / rowBytes * t.line * 8u + k % rowBytes) % 2048;
}

// After a tile has been hashed (and remembered), one texel byte takes an index the tile
// did not name, at the first byte, the middle, three quarters in (where the look-up key
// reads nothing) or the last: the hash is that of the new bytes, again when hashed once
// more, and that of the old ones once the byte is back.
TEST_P(TmemHashForms, RepeatedTilesFollowEveryChangedTexelByte) {
  for (const RepeatedTile& t : kRepeatedTiles) {
    Tmem tmem = indexedTmem(t.siz, 71);
    const TileDescriptor tile = tileOf(2, t.siz, t.line, t.tmemWord, 5);
    const uint64_t original = modelHash(tmem, tile, t.width, t.height, 0x8000, 5);
    const uint32_t texelBytes = (uint32_t{t.width} << t.siz) / 2 * t.height;
    for (const uint32_t k : {0u, texelBytes / 2, texelBytes * 3 / 4, texelBytes - 1}) {
      SCOPED_TRACE(::testing::Message() << t.name << ", texel byte " << k);
      ASSERT_EQ(computeTmemHash(tmem.data(), tile, t.width, t.height, 0x8000, 5), original);
      ASSERT_EQ(computeTmemHash(tmem.data(), tile, t.width, t.height, 0x8000, 5), original);
      const uint32_t at = texelAddress(t, k);
      const uint8_t before = tmem[at];
      tmem[at] = t.siz == 0 ? 0xEE : 200;
      const uint64_t changed = modelHash(tmem, tile, t.width, t.height, 0x8000, 5);
      ASSERT_NE(changed, original);
      EXPECT_EQ(computeTmemHash(tmem.data(), tile, t.width, t.height, 0x8000, 5), changed);
      EXPECT_EQ(computeTmemHash(tmem.data(), tile, t.width, t.height, 0x8000, 5), changed);
      tmem[at] = before;
      EXPECT_EQ(computeTmemHash(tmem.data(), tile, t.width, t.height, 0x8000, 5), original);
    }
  }
}

// The same texel bytes read as 8-bit indices and as 4-bit ones (fewer than 16 of them)
// name different sets; hashed one after the other, each is hashed by its own.
TEST_P(TmemHashForms, TheSameBytesAsEightAndFourBitIndicesKeepTheirOwnSets) {
  const Tmem tmem = indexedTmem(0, 73);
  const TileDescriptor eightBit = tileOf(2, 1, 4, 0), fourBit = tileOf(2, 0, 4, 0);
  const uint64_t asEightBit = modelHash(tmem, eightBit, 32, 16, 0x8000, 5);
  const uint64_t asFourBit = modelHash(tmem, fourBit, 64, 16, 0x8000, 5);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(computeTmemHash(tmem.data(), eightBit, 32, 16, 0x8000, 5), asEightBit) << round;
    EXPECT_EQ(computeTmemHash(tmem.data(), fourBit, 64, 16, 0x8000, 5), asFourBit) << round;
  }
}

// More tiles than are remembered, each hashed twice in a row, in rounds whose order
// changes, so that entries are taken over by others and tiles come back after theirs
// were: every hash is the rules' value.
TEST_P(TmemHashForms, TilesBeyondWhatIsRememberedComeBackRight) {
  std::vector<Tmem> images;
  std::vector<uint64_t> expected;
  const TileDescriptor tile = tileOf(2, 1, 4, 0);
  for (uint32_t i = 0; i < 40; ++i) {
    images.push_back(indexedTmem(1, 100 + i));
    // Each image names its own part of the palette, so that a set taken from another
    // image's entry is wrong.
    for (uint32_t b = 0; b < 2048; ++b)
      images.back()[b] = uint8_t(images.back()[b] + i * 5);
    expected.push_back(modelHash(images.back(), tile, 32, 24, 0x8000, 5));
  }
  std::vector<uint32_t> order(images.size());
  for (uint32_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::mt19937 random(79);
  for (int round = 0; round < 4; ++round) {
    for (const uint32_t i : order) {
      EXPECT_EQ(computeTmemHash(images[i].data(), tile, 32, 24, 0x8000, 5), expected[i]) << round << " " << i;
      EXPECT_EQ(computeTmemHash(images[i].data(), tile, 32, 24, 0x8000, 5), expected[i]) << round << " " << i;
    }
    // Fewer tiles than are remembered, then all again in another order.
    for (uint32_t k = 0; k < 50; ++k) {
      const uint32_t i = order[k % 6];
      EXPECT_EQ(computeTmemHash(images[i].data(), tile, 32, 24, 0x8000, 5), expected[i]) << round << " " << i;
    }
    std::shuffle(order.begin(), order.end(), random);
  }
}

// Threads hash the same tiles, and tiles of their own, all at once: every hash is the
// rules' value on every thread. A thread's own tile shares its first, middle and last
// bytes with the other threads' but names other indices, and one of its bytes names an
// index no other byte names in every other round.
TEST_P(TmemHashForms, ThreadsHashingAtOnceEachGetTheRulesValues) {
  constexpr uint32_t kThreads = 4, kRounds = 2000;
  const TileDescriptor tile = tileOf(2, 1, 4, 0);
  std::vector<Tmem> shared;
  std::vector<uint64_t> sharedExpected;
  for (uint32_t i = 0; i < 6; ++i) {
    shared.push_back(indexedTmem(1, 200 + i));
    sharedExpected.push_back(modelHash(shared.back(), tile, 32, 32, 0x8000, 5));
  }
  std::vector<uint32_t> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (uint32_t n = 0; n < kThreads; ++n) {
    threads.emplace_back([&, n] {
      Tmem own = indexedTmem(1, 300);
      for (uint32_t b = 600; b < 1000; ++b)
        own[b] = uint8_t(own[b] + 40 + n * 50);
      for (uint32_t round = 0; round < kRounds; ++round) {
        const uint32_t i = (round + n) % shared.size();
        mismatches[n] += computeTmemHash(shared[i].data(), tile, 32, 32, 0x8000, 5) != sharedExpected[i];
        own[700] = round % 2 == 0 ? 255 : own[701];
        mismatches[n] +=
            computeTmemHash(own.data(), tile, 32, 32, 0x8000, 5) != modelHash(own, tile, 32, 32, 0x8000, 5);
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (uint32_t n = 0; n < kThreads; ++n)
    EXPECT_EQ(mismatches[n], 0u) << "thread " << n;
}

// Small 4-bit tiles in one run (64 to 256 texel bytes, whole blocks of 64 and not)
// that name an index only in their first, a middle or their last byte, and tiles that
// name all 16 only at their end: each hashes the entries it names.
TEST_P(TmemHashForms, SmallFourBitTilesFindIndicesNamedOnlyOnce) {
  std::mt19937 random(83);
  for (const uint32_t texelBytes : {64u, 72u, 100u, 128u, 136u, 200u, 255u, 256u}) {
    for (const uint32_t at : {0u, texelBytes / 2, texelBytes - 1}) {
      for (const bool allSixteen : {false, true}) {
        Tmem tmem = randomTmem(texelBytes + at);
        for (uint32_t i = 0; i < texelBytes; ++i) {
          const uint32_t high = 1 + random() % 3;
          tmem[40 + i] = uint8_t(high << 4 | (1 + random() % 3));
        }
        tmem[40 + at] = allSixteen ? 0x0F : 0x9A;
        if (allSixteen) {
          for (uint32_t k = 0; k < 8; ++k)
            tmem[40 + (at + 1 + k) % texelBytes] = uint8_t((2 * k) << 4 | (2 * k + 1));
        }
        const TileDescriptor tile = tileOf(2, 0, 0, 5, 7);  // from TMEM byte 40, palette 7
        const uint16_t width = uint16_t(texelBytes * 2);
        EXPECT_EQ(computeTmemHash(tmem.data(), tile, width, 1, 0x8000, 5), modelHash(tmem, tile, width, 1, 0x8000, 5))
            << texelBytes << " texel bytes, named once at " << at << (allSixteen ? ", all sixteen" : "");
      }
    }
  }
}

// Stored texture names are these hashes: the values of a table of tiles, of every path
// the hash takes (rows back to back, padded rows, odd rows with swapped words, rows
// that wrap, both halves of 32-bit RGBA, 8-bit and 4-bit palettes naming few or many
// indices, small 4-bit tiles, more bytes than are gathered at once, every version),
// written down once and kept. Each is hashed twice, the second time answered by what
// the first one left behind.
struct PinnedHash {
  uint8_t fmt, siz;
  uint16_t line, tmemWord;
  uint8_t palette;
  uint16_t width, height;
  uint32_t tlut, version;
  uint32_t indices;  // texels below 2048 name indices below this (0: random bytes)
  uint64_t hash;
};
constexpr PinnedHash kPinnedHashes[] = {
    {0, 2, 8, 0, 0, 32, 32, 0, 5, 0, 0x7ab6c0c8a47556b2},
    {0, 2, 8, 3, 0, 24, 32, 0, 5, 0, 0xa5e6eef6a186f37e},
    {0, 2, 2, 0, 0, 6, 9, 0, 5, 0, 0xfd92f40a3e6c041f},
    {0, 2, 2, 0, 0, 6, 9, 0, 3, 0, 0x92590359bec4f944},
    {0, 3, 2, 4, 0, 4, 8, 0, 5, 0, 0x5d8e392deb08b4ab},
    {4, 1, 8, 0, 0, 64, 64, 0, 5, 0, 0x09c731be2a1d683a},
    {4, 1, 6, 510, 0, 40, 20, 0, 5, 0, 0x98be3993d6b59d9e},
    {4, 1, 1, 0, 0, 64, 256, 0, 5, 0, 0x34d6a2fd347ecd50},
    {2, 1, 4, 0, 0, 32, 32, 0x8000, 5, 64, 0x9abca44d4d25ed09},
    {2, 1, 4, 0, 0, 32, 32, 0x8000, 5, 256, 0x09b30940123dbbde},
    {2, 1, 4, 0, 0, 32, 32, 0x8000, 4, 40, 0x2fc4522a98c7bc23},
    {2, 1, 5, 7, 0, 36, 20, 0x8000, 5, 40, 0xce23d058214c8259},
    {2, 1, 2, 0, 0, 16, 16, 0x8000, 5, 64, 0x2639c59496011de2},
    {2, 1, 1, 0, 0, 8, 300, 0xC000, 5, 12, 0xa7857a6a8d059031},
    {2, 0, 4, 0, 3, 64, 32, 0x8000, 5, 16, 0xdbe1e1c81a3ce284},
    {2, 0, 1, 0, 3, 16, 16, 0x8000, 5, 16, 0x562e14cd9ed1d7b7},
    {2, 0, 1, 0, 3, 16, 16, 0x8000, 5, 4, 0x2f336db5129b2d5a},
    {2, 0, 1, 2, 15, 16, 8, 0x8000, 5, 9, 0x259e8703d367c32c},
    {2, 0, 1, 0, 3, 8, 4, 0x8000, 5, 16, 0xbd90bbe202830e4b},
    {2, 0, 9, 0, 1, 128, 40, 0x8000, 5, 12, 0x9934405a50374821},
    {2, 0, 1, 0, 3, 16, 16, 0x8000, 4, 4, 0x58e9703beaf41aa7},
    {3, 2, 6, 0, 0, 16, 4, 0, 2, 0, 0x73e685ba76b24430},
    {3, 2, 6, 0, 0, 16, 4, 0, 1, 0, 0x5b7b595f0ac6fb35},
    {3, 2, 6, 0, 0, 16, 4, 0, 0, 0, 0x5b7b595f0ac6fb35},
};

TEST_P(TmemHashForms, HashesOfATableOfTilesStayAsStored) {
  for (const PinnedHash& p : kPinnedHashes) {
    Tmem tmem = randomTmem(97);
    std::mt19937 random(p.indices + 101);
    for (uint32_t i = 0; p.indices != 0 && i < 2048; ++i) {
      // One draw a statement: the order of two in one expression is the compiler's.
      const uint32_t first = random() % p.indices;
      tmem[i] = p.siz == 0 ? uint8_t(first << 4 | random() % p.indices) : uint8_t(first * 5 % 256);
    }
    const TileDescriptor tile = tileOf(p.fmt, p.siz, p.line, p.tmemWord, p.palette);
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(computeTmemHash(tmem.data(), tile, p.width, p.height, p.tlut, p.version), p.hash)
          << std::hex << "fmt " << int(p.fmt) << " siz " << int(p.siz) << " line " << p.line << " " << std::dec
          << p.width << "x" << p.height << " tlut " << p.tlut << " v" << p.version << " pass " << pass;
    }
    ASSERT_EQ(modelHash(tmem, tile, p.width, p.height, p.tlut, p.version), p.hash);
  }
}

// Tiles without a palette whose texels the hash reads where they lie in TMEM: texel byte
// counts about the edges of its 64-byte stripes and 1024-byte blocks (from just above the
// shortest such hash, and where a stripe's bytes reach into the parameters), in one run
// or in rows of every shape (multiples of 32 bytes, of 16 bytes, any other length, and
// shorter than the last stripe's texels), starting at TMEM's first byte or ending at its
// last. TMEM lies alone on the heap, so that a sanitizer sees a read past it.
TEST_P(TmemHashForms, TexelsReadWhereTheyLieMatchTheRulesAtStripeAndBlockEdges) {
  auto tmem = std::make_unique<Tmem>(randomTmem(31));
  const auto check = [&](uint32_t rowBytes, uint32_t stride, uint32_t height, bool atEnd, uint32_t version) {
    const uint32_t span = stride * (height - 1) + rowBytes;
    const uint16_t word = uint16_t(atEnd ? (4096 - span) / 8 : 0);
    // 8-bit I texels: a byte each; a line of 0 reads one run of `rowBytes`.
    const TileDescriptor tile = tileOf(4, 1, uint16_t(stride / 8), word);
    ASSERT_EQ(computeTmemHash(tmem->data(), tile, uint16_t(rowBytes), uint16_t(height), 0, version),
              modelHash(*tmem, tile, rowBytes, height, 0, version))
        << rowBytes << " bytes a row, " << stride << " apart, " << height << " rows, v" << version
        << (atEnd ? " at the end" : "");
  };
  const std::pair<uint32_t, uint32_t> runRanges[] = {{200, 300}, {990, 1060}, {2020, 2080}, {4030, 4096}};
  for (const auto& [first, last] : runRanges) {
    for (uint32_t bytes = first; bytes <= last; ++bytes) {
      for (bool atEnd : {false, true}) {
        check(bytes, 0, 1, atEnd, 5);
      }
    }
  }
  struct RowShape {
    uint32_t rowBytes, version;
  };
  // Odd rows keep their bytes in order from version 4 only where rows are whole words;
  // version 3 takes rows of any length.
  const RowShape shapes[] = {{32, 5}, {40, 5}, {48, 5}, {56, 5}, {64, 5}, {72, 5}, {80, 5},  {96, 5}, {104, 5},
                             {33, 3}, {37, 3}, {45, 3}, {50, 3}, {51, 3}, {63, 3}, {100, 3}, {130, 3}};
  for (const RowShape& shape : shapes) {
    for (uint32_t gap : {8u, 16u, 64u}) {
      const uint32_t stride = (shape.rowBytes + 7) / 8 * 8 + gap;
      for (uint32_t height = 2; stride * (height - 1) + shape.rowBytes <= 4096; ++height) {
        for (bool atEnd : {false, true}) {
          check(shape.rowBytes, stride, height, atEnd, shape.version);
        }
      }
    }
  }
}

TEST(TmemHash, VersionsZeroAndOneAgree) {
  const Tmem tmem = randomTmem(3);
  const TileDescriptor tile = tileOf(2, 1, 6, 100);
  for (uint32_t tlut : {0u, 0x8000u}) {
    EXPECT_EQ(computeTmemHash(tmem.data(), tile, 40, 12, tlut, 0), computeTmemHash(tmem.data(), tile, 40, 12, tlut, 1));
  }
}

TEST(TmemHash, OddRowsOfATwelveByteRowSkipTheSwappedWord) {
  // 16-bit texels, 6 wide: 12 bytes a row, rows 16 bytes apart, from address 0.
  const Tmem tmem = randomTmem(11);
  const TileDescriptor tile = tileOf(0, 2, 2, 0);
  std::vector<uint8_t> v4, v3;
  for (uint32_t y = 0; y < 2; ++y) {
    const uint32_t l = y * 16;
    v3.insert(v3.end(), tmem.begin() + l, tmem.begin() + l + 12);
    if (y == 0) {
      v4.insert(v4.end(), tmem.begin() + l, tmem.begin() + l + 12);
    } else {
      v4.insert(v4.end(), tmem.begin() + l, tmem.begin() + l + 8);
      v4.insert(v4.end(), tmem.begin() + l + 12, tmem.begin() + l + 16);
    }
  }
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 6, 2, 0, 4), params(v4, 6, 2, 0, 2, 2, 0));
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 6, 2, 0, 5), params(v4, 6, 2, 0, 2, 2, 0));
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 6, 2, 0, 3), params(v3, 6, 2, 0, 2, 2, 0));
}

TEST(TmemHash, OddRowTailsAtTheEndOfTmemStayInside) {
  // Rows 4096 bytes apart at 4088: the word-swapped tail of the odd row is the last
  // four bytes of TMEM, and bytes outside the rows never count.
  Tmem tmem = randomTmem(5);
  const TileDescriptor tile = tileOf(0, 2, 512, 511);
  std::vector<uint8_t> expected(tmem.begin() + 4088, tmem.begin() + 4094);    // row 0: 6 bytes
  expected.insert(expected.end(), tmem.begin() + 4088, tmem.begin() + 4090);  // row 1: 2 bytes at L
  expected.insert(expected.end(), tmem.begin() + 4092, tmem.end());           // then 4 at L + 4
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 3, 2, 0, 5), params(expected, 3, 2, 0, 512, 2, 0));
  const uint64_t first = computeTmemHash(tmem.data(), tile, 3, 2, 0, 5);
  tmem[4087] ^= 0xFF;
  tmem[0] ^= 0xFF;
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 3, 2, 0, 5), first);
  tmem[4095] ^= 0xFF;
  EXPECT_NE(computeTmemHash(tmem.data(), tile, 3, 2, 0, 5), first);
}

TEST(TmemHash, FourBitPaletteHashesOnlyTheEntriesUsed) {
  Tmem tmem = randomTmem(9);
  // An 8x1 CI4 texture (4 bytes) naming indices 0 and 3 only, palette 2.
  const uint8_t texels[4] = {0x03, 0x30, 0x00, 0x33};
  std::copy(texels, texels + 4, tmem.begin());
  const TileDescriptor tile = tileOf(2, 0, 1, 0, 2);
  std::vector<uint8_t> expected(texels, texels + 4);
  const uint32_t base = 2048 + 2 * 128;
  expected.insert(expected.end(), tmem.begin() + base, tmem.begin() + base + 8);
  expected.insert(expected.end(), tmem.begin() + base + 24, tmem.begin() + base + 32);
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 8, 1, 0x8000, 5), params(expected, 8, 1, 0x8000, 1, 0, 2));
  // A change in an unused entry leaves the hash; version 4 hashes the whole palette.
  const uint64_t v5 = computeTmemHash(tmem.data(), tile, 8, 1, 0x8000, 5);
  const uint64_t v4 = computeTmemHash(tmem.data(), tile, 8, 1, 0x8000, 4);
  tmem[base + 8] ^= 1;
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 8, 1, 0x8000, 5), v5);
  EXPECT_NE(computeTmemHash(tmem.data(), tile, 8, 1, 0x8000, 4), v4);
}

// The last 4-bit palette ends TMEM: naming most but not all of its entries reads none
// past it (the image here is exactly 4096 bytes, so a read past it is a fault the
// address checks of the sanitizer builds report).
TEST_P(TmemHashForms, MostEntriesOfTheLastFourBitPaletteStayInsideTmem) {
  std::vector<uint8_t> tmem(4096);
  std::mt19937 random(61);
  for (uint8_t& b : tmem)
    b = uint8_t(random());
  // 64 bytes of texels naming the indices 0 to 12 only.
  for (uint32_t i = 0; i < 64; ++i)
    tmem[i] = uint8_t((random() % 13) << 4 | (random() % 13));
  Tmem copy;
  std::copy(tmem.begin(), tmem.end(), copy.begin());
  const TileDescriptor tile = tileOf(2, 0, 4, 0, 15);
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 64, 2, 0x8000, 5), modelHash(copy, tile, 64, 2, 0x8000, 5));
}

TEST(TmemHash, AllSixteenIndicesHashTheWholeFourBitPaletteInVersionsFourAndFive) {
  Tmem tmem = randomTmem(13);
  for (uint32_t i = 0; i < 8; ++i)
    tmem[i] = uint8_t((2 * i) << 4 | (2 * i + 1));
  const TileDescriptor tile = tileOf(2, 0, 1, 0, 1);
  std::vector<uint8_t> expected(tmem.begin(), tmem.begin() + 8);
  expected.insert(expected.end(), tmem.begin() + 2048 + 128, tmem.begin() + 2048 + 256);
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 16, 1, 0xC000, 5), params(expected, 16, 1, 0xC000, 1, 0, 2));
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 16, 1, 0xC000, 4), params(expected, 16, 1, 0xC000, 1, 0, 2));
}

TEST(TmemHash, EightBitIndicesZeroToSixtyThreeHashTheFirst512PaletteBytes) {
  Tmem tmem = randomTmem(17);
  for (uint32_t i = 0; i < 64; ++i)
    tmem[i] = uint8_t(i);
  const TileDescriptor tile = tileOf(2, 1, 8, 0);
  std::vector<uint8_t> expected(tmem.begin(), tmem.begin() + 64);
  expected.insert(expected.end(), tmem.begin() + 2048, tmem.begin() + 2560);
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 64, 1, 0x8000, 5), params(expected, 64, 1, 0x8000, 8, 1, 2));
}

TEST(TmemHash, RowsCrossingTheAreaWrapAndAreCutToTheirStart) {
  const Tmem tmem = randomTmem(19);
  // 8-bit, 40 texels a row, 48 bytes apart, starting 16 bytes before the end of TMEM.
  const TileDescriptor tile = tileOf(4, 1, 6, (4096 - 16) / 8);
  std::vector<uint8_t> expected(tmem.begin() + 4080, tmem.end());
  expected.insert(expected.end(), tmem.begin(), tmem.begin() + 24);  // 40 - 16, under the start
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 40, 1, 0, 5), params(expected, 40, 1, 0, 6, 1, 4));
}

TEST(TmemHash, ThirtyTwoBitRgbaHashesBothHalves) {
  const Tmem tmem = randomTmem(23);
  const TileDescriptor tile = tileOf(0, 3, 2, 4);  // 4 texels: 8 bytes a half-row
  std::vector<uint8_t> expected(tmem.begin() + 32, tmem.begin() + 40);
  expected.insert(expected.end(), tmem.begin() + 2048 + 32, tmem.begin() + 2048 + 40);
  for (uint32_t version = 0; version <= 5; ++version) {
    EXPECT_EQ(computeTmemHash(tmem.data(), tile, 4, 1, 0, version), params(expected, 4, 1, 0, 2, 3, 0)) << version;
  }
}

TEST(TmemHash, ParametersAndZeroWidthTakePart) {
  const Tmem tmem = randomTmem(29);
  const TileDescriptor tile = tileOf(0, 2, 4, 0);
  const uint64_t base = computeTmemHash(tmem.data(), tile, 16, 4, 0, 5);
  EXPECT_NE(computeTmemHash(tmem.data(), tile, 16, 4, 0x8000, 5), base);
  EXPECT_NE(computeTmemHash(tmem.data(), tileOf(0, 2, 5, 0), 16, 4, 0, 5), base);
  EXPECT_NE(computeTmemHash(tmem.data(), tileOf(3, 2, 4, 0), 16, 4, 0, 5), base);
  EXPECT_NE(computeTmemHash(tmem.data(), tileOf(0, 1, 4, 0), 16, 4, 0, 5), base);
  // Width 0 hashes one byte a row (the odd row's from the swapped half).
  std::vector<uint8_t> expected = {tmem[0], tmem[36]};
  EXPECT_EQ(computeTmemHash(tmem.data(), tile, 0, 2, 0, 5), params(expected, 0, 2, 0, 4, 2, 0));
}

TEST(TmemHash, HeightZeroIsDeterministic) {
  const Tmem tmem = randomTmem(31);
  for (uint32_t version = 0; version <= 5; ++version) {
    const TileDescriptor tile = tileOf(0, 2, 300, 100);
    EXPECT_EQ(computeTmemHash(tmem.data(), tile, 8, 0, 0, version),
              computeTmemHash(tmem.data(), tile, 8, 0, 0, version));
  }
}

}  // namespace
}  // namespace Vyre
