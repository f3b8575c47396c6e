/*
 * Checks how the RDP's block, tile and palette loads fill the 4096 bytes of TMEM. A load call only
 * records a LoadOperation in the workload; replayLoad later copies the guest bytes, so tests of
 * placement record first, then replay and compare. Expected bytes come from hand-written tables
 * and, for long random loads, from a plain model that runs through each row and entry. Other tests
 * cover which loads are recorded, the ranges kept for framebuffer loads, sources outside guest
 * memory, warnings and the hash of a tile's source.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "hle_fixture.h"

namespace Vyre {
namespace {

constexpr uint32_t kImage = 0x3000;

struct TmemLoadTest : ::testing::Test, Testing::HleFixture {
  TmemLoadTest() {
    // Guest bytes 0x10, 0x11, ... in guest order from the image address on.
    for (uint32_t i = 0; i < 0x200; ++i) {
      // The cast wraps: offset 0xF0 holds 0 again. BytePlacement counts nonzero bytes as written,
      // so its sources have to stay below that offset.
      memory.byte(kImage + i, static_cast<uint8_t>(0x10 + i));
    }
  }
  RDP& rdp() { return state->rdp(); }
  Workload& workload() { return state->workload(); }
  // Starts from zeroed TMEM and keeps the recorded order, as a later load may overwrite an earlier
  // one.
  void replayAll() {
    rdp().tmem.fill(0);
    for (const LoadOperation& operation : workload().loadOperations) {
      rdp().replayLoad(operation);
    }
  }
};

// One load and the TMEM bytes it must leave. Tile and palette corners are in quarter texels, so 3
// << 2 is texel 3. Block corners are whole texels, and there lrt carries dxt, the step of the row
// counter per 64-bit word, where 2048 is a full row.
struct PlacementCase {
  const char* name;
  uint8_t tileFmt, tileSiz;
  // Both count 64-bit words: a tmem of 9 is byte 72.
  uint16_t line, tmem;
  uint8_t imageSiz;
  uint16_t imageWidth;
  LoadType type;
  uint16_t uls, ult, lrs, lrt;
  std::vector<std::pair<uint32_t, uint8_t>> expected;  // TMEM byte index, value
  uint32_t imageOffset = 0;                            // bytes past kImage
};

// Values are listed in source order and placed from first on. With swap 4 the halves of a word
// change places: first 16 puts the first value at 16 ^ 4 = 20 and the fifth at 20 ^ 4 = 16.
std::vector<std::pair<uint32_t, uint8_t>> bytesAt(uint32_t first, std::initializer_list<uint8_t> values,
                                                  uint32_t swap = 0) {
  std::vector<std::pair<uint32_t, uint8_t>> result;
  uint32_t i = 0;
  for (uint8_t v : values) {
    result.push_back({(first + i) ^ swap, v});
    ++i;
  }
  return result;
}

template <class... Lists>
std::vector<std::pair<uint32_t, uint8_t>> join(Lists... lists) {
  std::vector<std::pair<uint32_t, uint8_t>> result;
  (result.insert(result.end(), lists.begin(), lists.end()), ...);
  return result;
}

TEST_F(TmemLoadTest, BytePlacement) {
  const PlacementCase cases[] = {
      {"16-bit block of one word", 0, 2, 0, 0, 2, 16, LoadType::LoadBlock, 0, 0, 3, 0,
       bytesAt(0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17})},
      {"block at TMEM word 9", 0, 2, 0, 9, 2, 16, LoadType::LoadBlock, 0, 0, 3, 0,
       bytesAt(72, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17})},
      {"32-bit RGBA block splits the halves", 0, 3, 0, 0, 3, 16, LoadType::LoadBlock, 0, 0, 1, 0,
       join(bytesAt(0, {0x10, 0x11, 0x14, 0x15}), bytesAt(0x800, {0x12, 0x13, 0x16, 0x17}))},
      {"dxt 2048 moves on by line words and swaps", 0, 2, 1, 0, 2, 16, LoadType::LoadBlock, 0, 0, 7, 2048,
       join(bytesAt(0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}),
            bytesAt(16, {0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}, 4))},
      {"dxt 0 never swaps", 0, 2, 1, 0, 2, 16, LoadType::LoadBlock, 0, 0, 7, 0,
       bytesAt(0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F})},
      {"block past the end of TMEM wraps to 0", 0, 2, 0, 511, 2, 16, LoadType::LoadBlock, 0, 0, 7, 0,
       join(bytesAt(4088, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}),
            bytesAt(0, {0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}))},
      {"32-bit RGBA wraps within its half", 0, 3, 0, 255, 3, 16, LoadType::LoadBlock, 0, 0, 5, 0,
       join(bytesAt(0x7F8, {0x10, 0x11, 0x14, 0x15}), bytesAt(0xFF8, {0x12, 0x13, 0x16, 0x17}),
            bytesAt(0x7FC, {0x18, 0x19, 0x1C, 0x1D}), bytesAt(0xFFC, {0x1A, 0x1B, 0x1E, 0x1F}),
            bytesAt(0x000, {0x20, 0x21, 0x24, 0x25}), bytesAt(0x800, {0x22, 0x23, 0x26, 0x27}))},
      {"tile rows advance by line and swap odd rows", 0, 2, 2, 0, 2, 8, LoadType::LoadTile, 0, 0, 3 << 2, 1 << 2,
       join(bytesAt(0, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}),
            bytesAt(16, {0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}, 4))},
      {"tile starting mid-image", 0, 2, 1, 4, 2, 8, LoadType::LoadTile, 4 << 2, 1 << 2, 7 << 2, 1 << 2,
       bytesAt(32, {0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F})},
      {"palette entries fill a word four times", 0, 0, 0, 256, 2, 16, LoadType::LoadTLUT, 0, 0, 1 << 2, 0,
       join(bytesAt(0x800, {0x10, 0x11, 0x10, 0x11, 0x10, 0x11, 0x10, 0x11}),
            bytesAt(0x808, {0x12, 0x13, 0x12, 0x13, 0x12, 0x13, 0x12, 0x13}))},
      {"palette rows advance by line x 32", 0, 0, 1, 256, 2, 16, LoadType::LoadTLUT, 0, 0, 0, 1 << 2,
       join(bytesAt(0x800, {0x10, 0x11, 0x10, 0x11, 0x10, 0x11, 0x10, 0x11}),
            bytesAt(0x820, {0x30, 0x31, 0x30, 0x31, 0x30, 0x31, 0x30, 0x31}, 4))},
      // A texture image may start at any byte: its words straddle guest words.
      {"block from an odd address", 0, 2, 0, 0, 2, 16, LoadType::LoadBlock, 0, 0, 7, 0,
       bytesAt(0, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20}),
       1},
      {"32-bit RGBA block from an address two past a word", 0, 3, 0, 0, 3, 16, LoadType::LoadBlock, 0, 0, 1, 0,
       join(bytesAt(0, {0x12, 0x13, 0x16, 0x17}), bytesAt(0x800, {0x14, 0x15, 0x18, 0x19})), 2},
      {"tile rows from an odd texel", 0, 2, 1, 0, 2, 8, LoadType::LoadTile, 1 << 2, 0, 4 << 2, 1 << 2,
       join(bytesAt(0, {0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C}),
            bytesAt(8, {0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C}, 4)),
       3},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    workload().loadOperations.clear();
    rdp().tmem.fill(0);
    rdp().setTextureImage(0, c.imageSiz, c.imageWidth, kImage + c.imageOffset);
    rdp().setTile(0, c.tileFmt, c.tileSiz, c.line, c.tmem, 0, 0, 0, 0, 0, 0, 0);
    switch (c.type) {
      case LoadType::LoadBlock:
        // For a block the last argument is dxt, not a bottom edge.
        rdp().loadBlock(0, c.uls, c.ult, c.lrs, c.lrt);
        break;
      case LoadType::LoadTile:
        rdp().loadTile(0, c.uls, c.ult, c.lrs, c.lrt);
        break;
      case LoadType::LoadTLUT:
        rdp().loadTLUT(0, c.uls, c.ult, c.lrs, c.lrt);
        break;
    }
    ASSERT_EQ(workload().loadOperations.size(), 1u);
    EXPECT_EQ(rdp().tmem[0], 0) << "record mode must not write TMEM";
    replayAll();
    // Counting nonzero bytes catches stray writes outside the expected ones. This works because
    // TMEM was zeroed and no expected value is 0.
    size_t written = 0;
    for (uint8_t value : rdp().tmem) {
      written += value != 0;
    }
    EXPECT_EQ(written, c.expected.size());
    for (const auto& [index, value] : c.expected) {
      EXPECT_EQ(rdp().tmem[index], value) << "TMEM byte " << index;
    }
  }
}

// A block is recorded up to lrs 2047 and dropped from 2048 on; reversed corners drop a load of
// each kind tested. Dropped loads still change the tile but must not mark the texture as changed.
TEST_F(TmemLoadTest, WhichLoadsAreRecorded) {
  struct Case {
    const char* name;
    LoadType type;
    uint16_t uls, ult, lrs, lrt;
    bool recorded;
  };
  const Case cases[] = {
      {"block with lrs 2047", LoadType::LoadBlock, 0, 0, 2047, 0, true},
      {"block with lrs 2048", LoadType::LoadBlock, 0, 0, 2048, 0, false},
      {"block with uls > lrs", LoadType::LoadBlock, 8, 0, 4, 0, false},
      {"tile with uls > lrs", LoadType::LoadTile, 8, 0, 4, 4, false},
      {"tile with ult > lrt", LoadType::LoadTile, 0, 8, 4, 4, false},
      {"palette", LoadType::LoadTLUT, 0, 0, 60, 0, true},
      {"palette with reversed rows", LoadType::LoadTLUT, 0, 8, 4, 4, false},
  };
  rdp().setTextureImage(0, 2, 64, kImage);
  rdp().setTile(0, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workload().loadOperations.clear();
    (void)state->flushOnAttributeChange();
    // Settles the attributes left by the case before, so that the Texture bit checked below can
    // only come from this load.
    state->updateDrawCall();
    switch (c.type) {
      case LoadType::LoadBlock:
        rdp().loadBlock(0, c.uls, c.ult, c.lrs, c.lrt);
        break;
      case LoadType::LoadTile:
        rdp().loadTile(0, c.uls, c.ult, c.lrs, c.lrt);
        break;
      case LoadType::LoadTLUT:
        rdp().loadTLUT(0, c.uls, c.ult, c.lrs, c.lrt);
        break;
    }
    EXPECT_EQ(workload().loadOperations.size(), c.recorded ? 1u : 0u);
    EXPECT_EQ(rdp().tiles[0].uls, c.uls) << "the coordinates always reach the tile";
    EXPECT_EQ(rdp().tiles[0].lrt, c.lrt);
    EXPECT_EQ((state->changedAttributes() & drawAttributeBit(DrawAttribute::Texture)) != 0, c.recorded);
  }
}

// Loads from a framebuffer mark the TMEM words they fill; a load repeated at one place
// replaces its own range. A palette load of fewer than four entries fills no whole
// word: it once left an empty range that no later load removed, one more each time,
// until every load walked millions of them.
TEST(FramebufferTmemRanges, ALoadRepeatedAtOnePlaceLeavesAtMostOneRange) {
  struct Case {
    const char* name;
    LoadType type;
    uint16_t lrs;  // from 0, one row
  };
  const Case cases[] = {
      {"a palette of one entry", LoadType::LoadTLUT, 0},
      {"a palette of three entries", LoadType::LoadTLUT, 2 << 2},
      {"a palette of sixteen entries", LoadType::LoadTLUT, 15 << 2},
      {"a tile row of four texels", LoadType::LoadTile, 3 << 2},
  };
  for (const Case& c : cases) {
    Testing::HleFixture f;
    // With a tracked framebuffer at the image address, the loads below read from a framebuffer and
    // can leave TMEM ranges.
    f.state->framebufferTracker().getFramebuffer(kImage, 2, 64, 8);
    RDP& rdp = f.state->rdp();
    rdp.setTextureImage(0, 2, 64, kImage);
    rdp.setTile(0, 0, 2, 4, 256, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < 64; ++i) {
      if (c.type == LoadType::LoadTLUT) {
        rdp.loadTLUT(0, 0, 0, c.lrs, 0);
      } else {
        rdp.loadTile(0, 0, 0, c.lrs, 0);
      }
    }
    // All 64 repeats are recorded; it is only their ranges that must not pile up.
    EXPECT_EQ(f.state->workload().loadOperations.size(), 64u) << c.name;
    EXPECT_LE(f.state->framebufferTracker().tmemRanges().size(), 1u) << c.name;
  }
}

TEST_F(TmemLoadTest, ReversedRowsReplayNothing) {
  // An operation whose rows are reversed, as a broken list could leave it, copies
  // nothing when replayed instead of walking a wrapped row count.
  LoadOperation operation;
  operation.type = LoadType::LoadTile;
  operation.textureImage = {kImage, 0, 2, 16};
  operation.tile.siz = 2;
  operation.tile.line = 2;
  // Rows 40 >> 2 = 10 to 4 >> 2 = 1: an unsigned 1 - 10 + 1 would be 4294967288 rows.
  operation.tile.ult = 40;
  operation.tile.lrt = 4;
  operation.tile.lrs = 12;
  rdp().replayLoad(operation);
  operation.type = LoadType::LoadTLUT;
  rdp().replayLoad(operation);
  for (uint8_t value : rdp().tmem) {
    ASSERT_EQ(value, 0);
  }
  EXPECT_EQ(state->faultReports(), 0u);
}

// Every row and every word or palette entry of a load, placed one after another: the
// loads as the hardware runs them, against which the replay (which copies only what
// decides TMEM's final contents) must agree byte for byte.
void modelLoad(const LoadOperation& op, const Testing::GuestMemory& memory, std::array<uint8_t, 4096>& tmem) {
  const TileDescriptor& tile = op.tile;
  const ImageDescriptor& image = op.textureImage;
  const bool rgba32 = tile.siz == 3 && tile.fmt == 0;
  // 32-bit RGBA addresses wrap within one 2 KB half, the others within all 4 KB.
  const uint32_t mask = rgba32 ? 0x7FF : 0xFFF;
  // siz 0 to 3 stands for 4, 8, 16 and 32 bits, so bytes are texels << siz >> 1: 1024 texels of
  // siz 2 are 2048 bytes. At siz 0 an odd first texel rounds down to its byte.
  const uint32_t rowBytes = (uint32_t{image.width} << image.siz) >> 1;
  const uint32_t s0 = tile.uls >> 2, t0 = tile.ult >> 2, s1 = tile.lrs >> 2, t1 = tile.lrt >> 2;
  const uint32_t start = t0 * rowBytes + ((s0 << image.siz) >> 1) + image.address;
  auto guest = [&memory](uint32_t a) { return memory.bytes[a ^ 3]; };
  // The wrap comes before the swap: x is 0 or 4, so the exclusive or moves a byte within its word
  // and cannot leave the masked range.
  auto put = [&](uint32_t t, uint32_t x, uint32_t k, uint8_t value, bool high) {
    tmem[(high ? 0x800 : 0) | (((t + k) & mask) ^ x)] = value;
  };
  const bool palette = op.type == LoadType::LoadTLUT;
  // A palette counts entries, a tile 64-bit words of the tile's size, not the image's: at siz 2,
  // texels 0 to 7 give (7 >> 2) + 1 = 2 words.
  const uint32_t items = palette ? s1 - s0 + 1 : ((s1 - s0) >> (4 - tile.siz)) + 1;
  uint32_t rowStart = (uint32_t{tile.tmem} * 8) & mask, x = 0;
  for (uint32_t row = 0; row < t1 - t0 + 1; ++row) {
    uint32_t t = rowStart;
    for (uint32_t i = 0; i < items; ++i) {
      if (palette) {
        const uint32_t a = start + row * rowBytes + 2 * i;
        for (uint32_t k = 0; k < (rgba32 ? 4u : 8u); ++k) {
          // k & 1 repeats the entry's two bytes through the whole word, so each entry appears four
          // times; in the split layout it appears twice in each half.
          put(t, x, k, guest(a + (k & 1)), false);
          if (rgba32) {
            put(t, x, k, guest(a + (k & 1)), true);
          }
        }
      } else {
        const uint32_t a = start + row * rowBytes + 8 * i;
        for (uint32_t k = 0; k < 8; ++k) {
          if (rgba32) {
            // Bytes 0, 1, 4 and 5 go to places 0 to 3 of the lower half, and bytes 2, 3, 6 and 7
            // to the same places of the upper half.
            put(t, x, (k & 1) | ((k >> 1) & 2), guest(a + k), (k & 2) != 0);
          } else {
            put(t, x, k, guest(a + k), false);
          }
        }
      }
      t = (t + (rgba32 ? 4 : 8)) & mask;
    }
    rowStart = (rowStart + uint32_t{tile.line} * (palette ? 32 : 8)) & mask;
    x ^= 4;
  }
}

TEST_F(TmemLoadTest, LongLoadsLeaveExactlyWhatEveryRowAndEntryWouldLeave) {
  // Random tiles and palettes up to 1024 rows of 1024 entries (what a broken list asks
  // for), and short ones, over random guest bytes; each replay is compared with the
  // model starting from the same random TMEM.
  uint32_t seed = 4242;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped. That
    // leaves 24 bits, which the multiplication below spreads over whole words.
    return seed >> 8;
  };
  for (uint32_t a = 0; a < 0x400000; a += 4) {
    memory.word(0x100000 + a, next() * 2654435761u);
  }
  for (int round = 0; round < 300; ++round) {
    LoadOperation op;
    op.type = (round % 2) ? LoadType::LoadTLUT : LoadType::LoadTile;
    // A third of the rounds force the split 32-bit layout, which independent choices of fmt and
    // siz would reach only once in 20.
    const bool rgba32 = next() % 3 == 0;
    op.tile.fmt = rgba32 ? 0 : static_cast<uint8_t>(next() % 5);
    op.tile.siz = rgba32 ? 3 : static_cast<uint8_t>(next() % 4);
    op.tile.line = static_cast<uint16_t>(next() % 512);
    op.tile.tmem = static_cast<uint16_t>(next() % 512);
    // Images start at any byte, so rows and words straddle guest words.
    op.textureImage = {0x100000 + next() % 8, 0, static_cast<uint8_t>(next() % 4), 1024};
    const bool big = next() % 2 == 0;
    const uint32_t columns = big ? 1 + next() % 1024 : 1 + next() % 64;
    const uint32_t rows = big ? 1 + next() % 1024 : 1 + next() % 300;
    op.tile.uls = static_cast<uint16_t>(next() % 32);
    // The random fraction, added to that of uls, may carry into one more column: uls 3 and lrs 6
    // span texels 0 and 1 although columns is 1.
    op.tile.lrs = static_cast<uint16_t>(op.tile.uls + 4 * (columns - 1) + next() % 4);
    op.tile.ult = static_cast<uint16_t>(4 * (next() % 4));
    op.tile.lrt = static_cast<uint16_t>(op.tile.ult + 4 * (rows - 1));
    std::array<uint8_t, 4096> expected;
    for (uint8_t& b : expected) {
      b = static_cast<uint8_t>(next());
    }
    // Copied before the model changes expected, so both start from the same bytes, and a byte that
    // neither writes must stay as it was.
    rdp().tmem = expected;
    modelLoad(op, memory, expected);
    rdp().replayLoad(op);
    ASSERT_EQ(rdp().tmem, expected) << "round " << round << " line " << op.tile.line << " tmem " << op.tile.tmem
                                    << " rows " << rows << " columns " << columns << " siz " << int{op.tile.siz};
  }
  EXPECT_EQ(state->faultReports(), 0u);
}

TEST_F(TmemLoadTest, SourcesOutsideGuestMemoryAreReportedOnceAndSkipped) {
  // The image starts close to the end of guest memory and its rows are 2048 bytes, so the second
  // row already lies outside. Two such loads in one task give a single report.
  rdp().setTextureImage(0, 2, 1024, 0x7FFF00);
  rdp().setTile(0, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0);
  state->beginTask();
  rdp().loadTile(0, 0, 0, 60, 40);
  rdp().loadBlock(0, 0, 0, 2047, 0);
  EXPECT_TRUE(workload().loadOperations.empty());
  EXPECT_EQ(state->faultReports(), 1u);
  EXPECT_NE(state->lastFaultText().find("out of range"), std::string::npos);
  // Built by hand, this operation never passed the check made when recording, so replayLoad has to
  // check the source range itself.
  LoadOperation forged;
  forged.type = LoadType::LoadBlock;
  forged.textureImage = {0x7FFFF8, 0, 2, 16};
  forged.tile.siz = 2;
  forged.tile.lrs = 2047;
  rdp().replayLoad(forged);
  EXPECT_EQ(rdp().tmem[0], 0);
}

TEST_F(TmemLoadTest, DeveloperModeWarningsCarryTheOperationNumber) {
  user.developerMode = true;
  rdp().setTextureImage(0, 1, 16, kImage);
  rdp().setTile(0, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0);
  // Two mismatches give two messages, both numbered 0. The load is recorded all the same, which is
  // why the next one is number 1.
  rdp().loadTLUT(0, 0, 0, 4, 0);
  rdp().loadTile(0, 0, 0, 4, 0);
  const auto& messages = workload().messages;
  ASSERT_EQ(messages.size(), 3u);
  // rfind with position 0 tests for a prefix, so the message may go on after it.
  EXPECT_EQ(messages[0].text.rfind("Load Operation #0: RDP::loadTLUT called with incorrect texture image siz 1.", 0),
            0u);
  EXPECT_EQ(messages[1].text.rfind(
                "Load Operation #0: RDP::loadTLUT called with incorrect tile descriptor #0 with siz 2.", 0),
            0u);
  EXPECT_EQ(messages[2].text,
            "Load Operation #1: RDP::loadTile called with texture image siz 1 and tile descriptor #0 with siz 2. "
            "Pixel size mismatch might not work correctly.");
  EXPECT_EQ(messages[2].indices[0], 1u);
}

TEST_F(TmemLoadTest, HashTileLoadAreaCoversTheLoadedBytesAndTheKeyFields) {
  rdp().setTextureImage(0, 2, 8, kImage);
  rdp().setTile(7, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0);
  uint64_t first = 0, second = 0, third = 0;
  // Covers texels 0 to 3 of rows 0 and 1, that is bytes 0 to 7 and 16 to 23 from the image. The
  // hash comes back through the last argument, and the result tells whether it was already known.
  EXPECT_FALSE(rdp().hashTileLoadArea(7, 0, 0, 12, 4, 2, 0, 0, 0, first));
  EXPECT_FALSE(rdp().hashTileLoadArea(7, 0, 0, 12, 4, 2, 0, 0, 1, second));
  EXPECT_NE(first, second);
  memory.byte(kImage + 0x17, 0xEE);  // inside the second row (rows are 16 bytes)
  rdp().hashTileLoadArea(7, 0, 0, 12, 4, 2, 0, 0, 0, third);
  EXPECT_NE(first, third);
  state->knownTextureHashes().addKnownHash(third);
  EXPECT_TRUE(rdp().hashTileLoadArea(7, 0, 0, 12, 4, 2, 0, 0, 0, third));
  // uls 8 lies right of lrs 4: a reversed area is never reported as known.
  EXPECT_FALSE(rdp().hashTileLoadArea(7, 8, 0, 4, 4, 2, 0, 0, 0, third));
}

}  // namespace
}  // namespace Vyre
