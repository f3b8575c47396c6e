#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hle_fixture.h"
#include "recomp/rdram.h"

namespace Vyre {
namespace {

struct RdpDrawingTest : ::testing::Test, Testing::HleFixture {
  RDP& rdp() { return state->rdp(); }
  Workload& workload() { return state->workload(); }
  FramebufferPair& pair() { return workload().currentFramebufferPair(); }
  void colorImage320() {
    rdp().setColorImage(0, 2, 320, 0x100000);
    rdp().setDepthImage(0x140000);
  }
};

TEST_F(RdpDrawingTest, FillRectanglesWidenInFillModeOnly) {
  colorImage320();
  rdp().setOtherMode(3u << 20, 0);
  rdp().fillRectangle(0, 0, 1276, 956);
  EXPECT_EQ(state->drawCall().rect, FixedRect(0, 0, 1279, 959));
  EXPECT_EQ(state->drawCall().rect.width(false, true), 320);
  EXPECT_EQ(state->drawCall().triangleCount, 2u);
  rdp().setOtherMode(0, 0);
  rdp().fillRectangle(0, 0, 1276, 956);
  EXPECT_EQ(state->drawCall().rect, FixedRect(0, 0, 1276, 956));
  rdp().fillRectangle(8, 0, 4, 4);  // inverted corners draw nothing
  EXPECT_EQ(pair().drawCallCount, 1u);
  EXPECT_EQ(pair().projectionCount, 1u) << "consecutive rectangles share one Rectangle projection";
}

TEST_F(RdpDrawingTest, CopyModeQuartersTheStepAndAlignmentMovesTheEdges) {
  colorImage320();
  rdp().setOtherMode(2u << 20, 0);
  rdp().textureRectangle(0, 0, 40, 40, 0, 0, 0, 4096, 1024, false);
  EXPECT_EQ(state->drawCall().dsdx, 1024);
  EXPECT_EQ(state->drawCall().rect, FixedRect(0, 0, 43, 43));
  RectAlignment a;
  a.originRight = 1024;
  rdp().setOtherMode(0, 0);
  rdp().fillRectangleAligned(0, 0, 40, 40, a);
  EXPECT_EQ(state->drawCall().rect.lrx, 40 + 1280);
  EXPECT_EQ(rdp().applyOrigin(40, 2048), 40);
}

TEST_F(RdpDrawingTest, TextureRectangleWithAFractionalTopAddsHalfAStep) {
  colorImage320();
  rdp().textureRectangle(0, 1, 40, 41, 0, 0, 0, 1024, 1024, false);
  // tOffset = (dtdy >> 5) / 32 = 32 / 32 = 1.0 on both T coordinates.
  const auto& tc = workload().rectTexcoords;
  ASSERT_EQ(tc.size(), 12u);
  EXPECT_EQ(tc[1], 1.0f);
  EXPECT_EQ(tc[5], 1.0f + 10.0f + 1.0f - 1.0f);
}

TEST_F(RdpDrawingTest, ColourImageChangesCloseThePair) {
  colorImage320();
  rdp().fillRectangle(0, 0, 40, 40);
  EXPECT_EQ(workload().framebufferPairCount, 1u);
  rdp().setColorImage(0, 2, 320, 0x100000);  // same values: no change
  rdp().fillRectangle(0, 0, 40, 40);
  EXPECT_EQ(workload().framebufferPairCount, 1u);
  rdp().setColorImage(0, 2, 320, 0x180000);
  rdp().fillRectangle(0, 0, 40, 40);
  ASSERT_EQ(workload().framebufferPairCount, 2u);
  EXPECT_EQ(workload().framebufferPairs[0].flushReason, ColorImageChanged);
  EXPECT_EQ(workload().framebufferPairs[0].drawCallCount, 2u);
  EXPECT_EQ(workload().framebufferPairs[1].colorAddress, 0x180000u);
}

TEST_F(RdpDrawingTest, ALoadOfDrawnPixelsClosesThePairAsSamplesColorImage) {
  colorImage320();
  rdp().fillRectangle(0, 0, 1276, 40);  // rows 0 to 10 of a 640-byte-per-row image
  rdp().setTextureImage(0, 2, 320, 0x100000 + 640 * 5);
  rdp().setTile(0, 0, 2, 80, 0, 0, 0, 0, 0, 0, 0, 0);
  rdp().loadTile(0, 0, 0, 60, 0);
  EXPECT_EQ(workload().framebufferPairs[0].flushReason, SamplesColorImage);
  EXPECT_EQ(workload().closedPairCount, 1u);
  rdp().fillRectangle(0, 0, 40, 40);
  EXPECT_EQ(workload().framebufferPairCount, 2u) << "the next draw opens a pair with the same images";
  EXPECT_EQ(workload().framebufferPairs[1].colorAddress, 0x100000u);
}

TEST_F(RdpDrawingTest, RawTrianglesDecodeColoursAndTextureCoordinates) {
  colorImage320();
  const uint32_t at = 0x40000;
  // Shaded, textured triangle (0x0E): edges, then shade and texture blocks.
  uint32_t u[40] = {};
  u[0] = 0x0E000000 | (40 << 2);       // YL = 40
  u[1] = (20u << 2 << 16) | (0 << 2);  // YM = 20, YH = 0
  u[2] = 10u << 16;                    // XL = 10
  u[4] = 0;                            // XH = 0
  u[8] = (255u << 16) | 255u;          // R, G = 255
  u[9] = (255u << 16) | 255u;          // B, A = 255
  u[24] = (64u << 16) | 32u;           // S = 64, T = 32
  u[25] = 1u << 16;                    // W
  for (uint32_t i = 0; i < 40; ++i) {
    memory.word(at + 4 * i, u[i]);
  }
  interpreter.runRDP(at, memory.base() + at, memory.base() + at + 160);
  const auto& colors = workload().rectColors;
  const auto& texcoords = workload().rectTexcoords;
  const auto& positions = workload().rectPositions;
  ASSERT_EQ(colors.size(), 12u);
  for (float c : colors) {
    EXPECT_FLOAT_EQ(c, 1.0f);
  }
  EXPECT_FLOAT_EQ(texcoords[0], 64.0f / 16.0f);
  EXPECT_FLOAT_EQ(texcoords[1], 32.0f / 16.0f);
  EXPECT_FLOAT_EQ(positions[3], 1.0f) << "w = 1 without texture perspective";
  EXPECT_FLOAT_EQ(positions[4 * 1 + 1], 40.0f) << "bottom vertex at YL";
  EXPECT_FLOAT_EQ(positions[4 * 2], 10.0f) << "middle vertex at XL";
  EXPECT_EQ(pair().projections[pair().projectionCount - 1].type, ProjectionType::Triangle);
  EXPECT_EQ(state->drawCall().triangleCount, 1u);
}

TEST_F(RdpDrawingTest, CpuWrittenFramebuffersBecomeWriteOperationsOrDiscards) {
  colorImage320();
  rdp().fillRectangle(0, 0, 1276, 956);
  state->flushDrawCall();
  state->flushFramebufferPair(DisplayListsProcessed);
  Framebuffer* fb = state->framebufferTracker().findByAddress(0x100000);
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->largestDrawnSize, 320u * 239 * 2) << "rows up to the drawn area's bottom edge";
  // The full sync stores the hash and bytes the GPU's image stands for.
  FramebufferTracker& tracker = state->framebufferTracker();
  tracker.storeHashes(memory.base(), Testing::kRamSize);
  state->requestRdramCheck();
  state->checkRdramFramebuffers();
  EXPECT_TRUE(state->pendingFramebufferWork().empty()) << "unchanged bytes upload nothing";

  // A change becomes a write-changes operation over the stored bytes, counting the bytes
  // of the pixels that changed: one word holds two pixels.
  memory.word(0x100000, 0x12345678);
  std::vector<Framebuffer*> changed;
  tracker.collectChanged(memory.base(), Testing::kRamSize, changed, false);
  ASSERT_EQ(changed.size(), 1u);
  FramebufferStorage storage;
  std::vector<FramebufferOperation> operations;
  std::vector<uint32_t> discarded;
  tracker.uploadChanged(changed, storage, memory.base(), Testing::kRamSize, true, operations, discarded);
  ASSERT_EQ(operations.size(), 1u);
  EXPECT_EQ(operations[0].kind, FramebufferOperationKind::WriteChanges);
  EXPECT_EQ(operations[0].uploadSize, 320u * 239 * 2);
  EXPECT_EQ(storage.bytes[0], memory.bytes[0x100000]);
  EXPECT_TRUE(discarded.empty());
  EXPECT_EQ(fb->cpuModifiedBytes, 4u);
  memory.word(0x100000, 0x12340000);
  tracker.collectChanged(memory.base(), Testing::kRamSize, changed, true);
  tracker.uploadChanged(changed, storage, memory.base(), Testing::kRamSize, true, operations, discarded);
  EXPECT_EQ(fb->cpuModifiedBytes, 6u) << "one more pixel, counted against the bytes uploaded last";

  // Once the CPU has rewritten a quarter of the drawn bytes the framebuffer is discarded
  // and forgotten at a display list's start.
  for (uint32_t at = 0; at < 320 * 239 * 2 / 4; at += 4) {
    memory.word(0x100000 + 0x10000 + at, 0xFFFFFFFF);
  }
  state->requestRdramCheck();
  state->checkRdramFramebuffers();
  EXPECT_EQ(state->pendingFramebufferWork().discardedAddresses.size(), 1u);
  EXPECT_EQ(tracker.findByAddress(0x100000), nullptr);
}

// The count of changed bytes against a model that walks the image's guest bytes pixel by
// pixel, each guest byte at a read from host place a ^ 3 of the words that hold it. The
// images are 4-, 8-, 16- and 32-bit ones of odd widths and heights whose last bytes lie
// in the host words at places past their byte count; the stored copy is the whole words
// storeGuestBytes takes, of the image or of a shorter one drawn before (whose bytes past
// it count as changed). Writes: each image's first and last guest bytes, every byte of
// its last word and the bytes just past it, changes far apart across long unchanged
// stretches, a 32-bit pixel cut short by the drawn size, and seeded random writes.
TEST(FramebufferChangedBytes, CountsTheBytesOfEveryPixelThatDiffersFromTheStoredCopy) {
  constexpr uint32_t address = 0x100;
  const auto guestByte = [](const std::vector<uint8_t>& memory, uint32_t a) { return memory[a ^ 3u]; };
  struct Case {
    uint8_t siz;
    uint32_t drawnSize, storedSize;  // the image's bytes now and when it was stored
    std::vector<uint32_t> changed;   // guest bytes from the image's start, written over
  };
  // The model: bytes of the pixels in which a guest byte of the image differs.
  const auto model = [&](const Case& c, const std::vector<uint8_t>& now, const std::vector<uint8_t>& before) {
    const uint32_t pixelBytes = c.siz <= 1 ? 1 : c.siz == 2 ? 2 : 4;
    const uint32_t storedWords = (c.storedSize + 3) & ~3u;
    uint32_t count = 0;
    for (uint32_t pixel = 0; pixel < c.drawnSize; pixel += pixelBytes) {
      bool differs = false;
      const uint32_t n = std::min(pixelBytes, c.drawnSize - pixel);
      for (uint32_t a = pixel; a < pixel + n; a++) {
        differs |= a >= storedWords || guestByte(now, address + a) != guestByte(before, address + a);
      }
      count += differs ? n : 0;
    }
    return count;
  };
  // Writes that a walk over host bytes [0, size) gets wrong, the image's last bytes at host
  // places past its size and bytes past the image at host places within it: the counts
  // the model must give.
  struct Named {
    uint8_t siz;
    uint32_t width, rows, changed, want;
  };
  const Named named[] = {
      {2, 3, 1, 4, 2},  {2, 3, 1, 5, 2}, {2, 5, 7, 69, 2},  {1, 3, 3, 8, 1},  {1, 7, 3, 20, 1}, {0, 10, 3, 12, 1},
      {1, 3, 3, 11, 0}, {2, 3, 1, 6, 0}, {0, 10, 3, 15, 0}, {0, 5, 7, 13, 1}, {1, 5, 7, 32, 1},
  };
  std::vector<Case> cases;
  std::vector<uint32_t> want;
  for (const Named& n : named) {
    const uint32_t size = n.rows * ((n.width << n.siz) >> 1);
    cases.push_back({n.siz, size, size, {n.changed}});
    want.push_back(n.want);
  }
  // Images of odd sizes (and even ones beside them): the first and the last guest byte,
  // each byte of the last word and each byte past the image within it and the next word.
  struct Shape {
    uint8_t siz;
    uint32_t width, rows;
  };
  const Shape shapes[] = {{0, 10, 3}, {0, 5, 7}, {0, 3, 3}, {0, 7, 1}, {1, 3, 3}, {1, 5, 7}, {1, 7, 3},
                          {1, 9, 1},  {1, 8, 2}, {2, 3, 1}, {2, 3, 3}, {2, 5, 7}, {2, 4, 2}, {3, 3, 3}};
  for (const Shape& shape : shapes) {
    const uint32_t size = shape.rows * ((shape.width << shape.siz) >> 1);
    for (uint32_t a : {0u, size - 1}) {
      cases.push_back({shape.siz, size, size, {a}});
    }
    for (uint32_t a = size & ~3u; a < ((size + 3) & ~3u) + 4; a++) {
      cases.push_back({shape.siz, size, size, {a}});
    }
    cases.push_back({shape.siz, size, size, {}});
  }
  // Long images: changes alone and in runs across unchanged stretches, a last pixel cut
  // short by the drawn size, a shorter stored copy, and none stored.
  cases.push_back({0, 1000, 1000, {0, 255, 256, 999}});
  cases.push_back({1, 777, 777, {3, 4, 5, 511, 512, 776}});
  cases.push_back({2, 4097, 4097, {0, 1, 255, 256, 300, 301, 4096}});
  cases.push_back({2, 600, 520, {10, 519}});
  cases.push_back({2, 602, 521, {10, 519, 520, 522, 523}});
  cases.push_back({3, 2050, 2050, {1, 2, 3, 254, 257, 1023, 1024, 2049}});
  cases.push_back({3, 9000, 9000, {}});
  cases.push_back({3, 9000, 0, {}});
  uint32_t seed = 2024;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int n = 0; n < 200; n++) {
    Case random{static_cast<uint8_t>(next() % 4), 1 + next() % 900, 0, {}};
    random.storedSize = next() % 3 == 0 ? next() % (random.drawnSize + 1) : random.drawnSize;
    for (uint32_t k = next() % 6; k > 0; k--) {
      random.changed.push_back(next() % (((random.drawnSize + 3) & ~3u) + 4));
    }
    cases.push_back(random);
  }
  for (size_t i = 0; i < cases.size(); i++) {
    const Case& c = cases[i];
    std::vector<uint8_t> rdram(0x4000);
    for (uint32_t k = 0; k < rdram.size(); k++) {
      rdram[k] = static_cast<uint8_t>(k * 29 + 7);
    }
    const auto rdramSize = static_cast<uint32_t>(rdram.size());
    Framebuffer fb;
    fb.address = address;
    fb.siz = c.siz;
    fb.largestDrawnSize = c.storedSize;
    FramebufferTracker::storeGuestBytes(rdram.data(), rdramSize, fb);
    fb.largestDrawnSize = c.drawnSize;
    const std::vector<uint8_t> before = rdram;
    for (const uint32_t a : c.changed) {
      rdram[(address + a) ^ 3u] ^= 0x81;
    }
    const uint32_t got = FramebufferTracker::changedBytes(rdram.data(), rdramSize, fb);
    SCOPED_TRACE(::testing::Message() << "case " << i << ": siz " << int{c.siz} << ", drawn " << c.drawnSize
                                      << ", stored " << c.storedSize << ", " << c.changed.size()
                                      << " guest bytes written, the first " << (c.changed.empty() ? 0 : c.changed[0]));
    EXPECT_EQ(got, model(c, rdram, before));
    if (i < want.size()) {
      EXPECT_EQ(got, want[i]);
    }
  }
  // An image at an address no word starts whose bytes reach guest memory's end: all its
  // bytes lie in guest memory's words and are compared, none read past its end.
  std::vector<uint8_t> rdram(0x1000, 0x33);
  Framebuffer fb;
  fb.address = 0xFF6;
  fb.siz = 1;
  fb.largestDrawnSize = 10;
  FramebufferTracker::storeGuestBytes(rdram.data(), 0x1000, fb);
  EXPECT_EQ(FramebufferTracker::changedBytes(rdram.data(), 0x1000, fb), 0u);
  rdram[0xFF6 + 5] ^= 1;  // host place 0xFFB: guest byte 0xFF8, the image's third
  EXPECT_EQ(FramebufferTracker::changedBytes(rdram.data(), 0x1000, fb), 1u);
  rdram[0xFFC] ^= 1;  // guest byte 0xFFF, the image's last
  EXPECT_EQ(FramebufferTracker::changedBytes(rdram.data(), 0x1000, fb), 2u);
}

// An image at any byte of a word (addresses 4k + 0 to 3), against a model of guest memory
// as a list of guest bytes, from which the host words are made (guest byte a at host place
// a ^ 3). For each image one guest byte is written at each place from four before the
// image to four past the words that hold it, and the tracker's CPU-write check must give:
// a new hash exactly when a byte of the image's whole words changed (the image's bytes
// and those past it in its last word, as from a word-aligned base); the bytes of the
// pixels that differ as the changed count; and copies of the image's guest bytes, before
// and after, in the upload. Images: 4-, 8-, 16- and 32-bit of odd and even sizes, a long
// one whose stretches are compared whole, and ones that end at guest memory's end.
TEST(FramebufferGuestBytes, AnImageAtAnyByteOfAWordIsComparedHashedAndCopiedByItsGuestBytes) {
  constexpr uint32_t kMemory = 0x2000;
  struct Shape {
    uint8_t siz;
    uint16_t width;
    uint32_t rows;
    uint32_t base;  // the address's word; kMemory: the image ends at guest memory's end
  };
  const Shape shapes[] = {{1, 1, 1, 0x1000},  {1, 3, 1, 0x1000},  {1, 5, 3, 0x1000},  {0, 5, 3, 0x1000},
                          {0, 6, 1, 0x1000},  {2, 3, 1, 0x1000},  {2, 4, 2, 0x1000},  {2, 5, 3, 0x1000},
                          {3, 3, 1, 0x1000},  {3, 2, 2, 0x1000},  {2, 300, 2, 0x800}, {1, 7, 1, kMemory},
                          {2, 3, 1, kMemory}, {3, 1, 2, kMemory}, {0, 9, 1, kMemory}};
  size_t rows = 0;
  for (const Shape& shape : shapes) {
    const uint32_t size = shape.rows * ((uint32_t{shape.width} << shape.siz) >> 1);
    const uint32_t words = (size + 3) & ~3u;
    const uint32_t pixelBytes = shape.siz <= 1 ? 1 : shape.siz == 2 ? 2 : 4;
    for (uint32_t offset = 0; offset < 4; offset++) {
      const uint32_t address = shape.base == kMemory ? kMemory - size - offset : shape.base + offset;
      for (int32_t written = -4; written < static_cast<int32_t>(words) + 4; written++) {
        const int64_t at = int64_t{address} + written;
        if (at < 0 || at >= kMemory) {
          continue;
        }
        rows++;
        SCOPED_TRACE(::testing::Message()
                     << "siz " << int{shape.siz} << ", " << shape.width << "x" << shape.rows << " at 0x" << std::hex
                     << address << std::dec << ", guest byte " << written << " of the image written");
        // The model: guest bytes in guest order, and the host words made from them.
        std::vector<uint8_t> guest(kMemory);
        for (uint32_t a = 0; a < kMemory; a++) {
          guest[a] = static_cast<uint8_t>(a * 37 + 11);
        }
        const auto hostOf = [&](const std::vector<uint8_t>& bytes) {
          std::vector<uint8_t> host(kMemory);
          for (uint32_t a = 0; a < kMemory; a++) {
            host[a ^ 3u] = bytes[a];
          }
          return host;
        };
        const std::vector<uint8_t> before = guest;
        std::vector<uint8_t> rdram = hostOf(guest);
        FramebufferTracker tracker;
        Framebuffer& fb = tracker.getFramebuffer(address, shape.siz, shape.width, shape.rows);
        fb.largestDrawnSize = size;
        FramebufferTracker::storeGuestBytes(rdram.data(), kMemory, fb);
        ASSERT_EQ(fb.storedBytes.size(), words);
        for (uint32_t i = 0; i < size; i++) {
          ASSERT_EQ(fb.storedBytes[i ^ 3u], guest[address + i]) << "stored guest byte " << i;
        }
        guest[static_cast<uint32_t>(at)] ^= 0x5A;
        rdram = hostOf(guest);
        uint32_t wantChanged = 0;
        for (uint32_t pixel = 0; pixel < size; pixel += pixelBytes) {
          const uint32_t n = std::min(pixelBytes, size - pixel);
          bool differs = false;
          for (uint32_t i = pixel; i < pixel + n; i++) {
            differs |= guest[address + i] != before[address + i];
          }
          wantChanged += differs ? n : 0;
        }
        const bool wantHashChange = written >= 0 && written < static_cast<int32_t>(words);
        EXPECT_EQ(FramebufferTracker::changedBytes(rdram.data(), kMemory, fb), wantChanged);
        std::vector<Framebuffer*> changed;
        tracker.collectChanged(rdram.data(), kMemory, changed, true);
        ASSERT_EQ(changed.size(), wantHashChange ? 1u : 0u) << "the hash changes";
        if (!wantHashChange) {
          continue;
        }
        FramebufferStorage storage;
        std::vector<FramebufferOperation> operations;
        std::vector<uint32_t> discarded;
        tracker.uploadChanged(changed, storage, rdram.data(), kMemory, false, operations, discarded);
        ASSERT_EQ(operations.size(), 1u);
        EXPECT_EQ(fb.cpuModifiedBytes, wantChanged);
        const FramebufferOperation& write = operations[0];
        ASSERT_EQ(write.uploadSize, size);
        ASSERT_EQ(write.previousSize, size);
        const uint8_t* now = storage.bytes.data() + write.uploadOffset;
        const uint8_t* old = storage.bytes.data() + write.previousOffset;
        for (uint32_t i = 0; i < size; i++) {
          EXPECT_EQ(now[i ^ 3u], guest[address + i]) << "uploaded guest byte " << i;
          EXPECT_EQ(old[i ^ 3u], before[address + i]) << "previous guest byte " << i;
        }
        EXPECT_EQ(FramebufferTracker::changedBytes(rdram.data(), kMemory, fb), 0u) << "the new bytes are stored";
      }
    }
  }
  EXPECT_GT(rows, 1000u);
}

// A CPU write into a drawn image whose bytes end inside a host word (16-bit images of 3x1
// and 3x3 pixels, 8-bit ones of 3x3 and 5x7, a 4-bit one of 5x7) is seen and its pixel's
// bytes counted whichever of the image's bytes in that word it changes, and the bytes
// after and before it go along as
// guest memory holds them, in whole words: every guest byte of the image reads back from
// them as it was.
TEST(FramebufferTrackerWrites, AWriteIntoAnImagesLastWordIsSeenAndItsBytesGoAlong) {
  struct Case {
    uint8_t siz;
    uint16_t width;
    uint32_t rows;
  };
  constexpr uint32_t address = 0x100;
  for (const Case& c : {Case{2, 3, 1}, Case{2, 3, 3}, Case{1, 3, 3}, Case{1, 5, 7}, Case{0, 5, 7}}) {
    const uint32_t size = c.rows * ((uint32_t{c.width} << c.siz) >> 1);
    for (uint32_t written = size & ~3u; written < size; written++) {
      SCOPED_TRACE(::testing::Message() << "siz " << int{c.siz} << ", " << c.width << "x" << c.rows << ", guest byte "
                                        << written << " written");
      std::vector<uint8_t> rdram(0x1000);
      for (uint32_t i = 0; i < rdram.size(); i++) {
        rdram[i] = static_cast<uint8_t>(i * 13 + 5);
      }
      const auto rdramSize = static_cast<uint32_t>(rdram.size());
      FramebufferTracker tracker;
      Framebuffer& fb = tracker.getFramebuffer(address, c.siz, c.width, c.rows);
      fb.largestDrawnSize = size;
      FramebufferTracker::storeGuestBytes(rdram.data(), rdramSize, fb);
      const std::vector<uint8_t> before = rdram;
      recomp::set_guest_byte(rdram.data(), address + written,
                             recomp::guest_byte(rdram.data(), address + written) ^ 0xC3);
      std::vector<Framebuffer*> changed;
      tracker.collectChanged(rdram.data(), rdramSize, changed, true);
      ASSERT_EQ(changed.size(), 1u) << "the write is seen";
      FramebufferStorage storage;
      std::vector<FramebufferOperation> operations;
      std::vector<uint32_t> discarded;
      tracker.uploadChanged(changed, storage, rdram.data(), rdramSize, false, operations, discarded);
      ASSERT_EQ(operations.size(), 1u);
      EXPECT_EQ(fb.cpuModifiedBytes, c.siz == 2 ? 2u : 1u) << "the written pixel's bytes are counted";
      const FramebufferOperation& write = operations[0];
      EXPECT_EQ(write.uploadSize, size);
      ASSERT_EQ(write.previousSize, size);
      const uint32_t words = (size + 3) & ~3u;
      ASSERT_LE(uint64_t{write.uploadOffset} + words, storage.bytes.size());
      ASSERT_LE(uint64_t{write.previousOffset} + words, storage.bytes.size());
      for (uint32_t a = 0; a < size; a++) {
        EXPECT_EQ(recomp::guest_byte(storage.bytes.data() + write.uploadOffset, a),
                  recomp::guest_byte(rdram.data() + address, a))
            << "after, guest byte " << a;
        EXPECT_EQ(recomp::guest_byte(storage.bytes.data() + write.previousOffset, a),
                  recomp::guest_byte(before.data() + address, a))
            << "before, guest byte " << a;
      }
    }
  }
}

// A colour image at an address no word starts is kept at that address and tracked by its
// guest bytes: bytes just before and just past it are not its own, a CPU write to its
// first two is seen at the next check and counted as one 16-bit pixel.
TEST_F(RdpDrawingTest, AColourImageInsideAWordIsTrackedByItsGuestBytes) {
  constexpr uint32_t address = 0x100002;
  rdp().setColorImage(0, 2, 320, address);
  rdp().setDepthImage(0x140000);
  rdp().fillRectangle(0, 0, 1276, 956);
  state->flushDrawCall();
  state->flushFramebufferPair(DisplayListsProcessed);
  FramebufferTracker& tracker = state->framebufferTracker();
  Framebuffer* fb = tracker.findByAddress(address);
  ASSERT_NE(fb, nullptr);
  ASSERT_EQ(fb->largestDrawnSize, 320u * 239 * 2);
  tracker.storeHashes(memory.base(), Testing::kRamSize);
  memory.byte(address - 1, 0x7F);
  memory.byte(address + fb->largestDrawnSize, 0x7F);
  state->requestRdramCheck();
  state->checkRdramFramebuffers();
  EXPECT_TRUE(state->pendingFramebufferWork().empty()) << "bytes beside the image are not its own";
  memory.byte(address, 0x12);
  memory.byte(address + 1, 0x34);
  state->requestRdramCheck();
  state->checkRdramFramebuffers();
  const std::vector<FramebufferOperation>& operations = state->pendingFramebufferWork().operations;
  ASSERT_EQ(operations.size(), 1u);
  EXPECT_EQ(operations[0].kind, FramebufferOperationKind::WriteChanges);
  EXPECT_EQ(operations[0].address, address);
  EXPECT_EQ(fb->cpuModifiedBytes, 2u);
}

TEST_F(RdpDrawingTest, LoadsOfADrawnFramebufferBecomeTileCopies) {
  colorImage320();
  rdp().fillRectangle(0, 0, 1276, 956);
  state->flushDrawCall();
  state->flushFramebufferPair(DisplayListsProcessed);
  // Load a 32 x 8 block of the drawn image (rows 4 to 11, columns 16 to 47) into tile 0.
  rdp().setTextureImage(0, 2, 320, 0x100000);
  rdp().setTile(0, 0, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0);
  rdp().loadTile(0, 16 << 2, 4 << 2, 47 << 2, 11 << 2);
  ASSERT_EQ(state->pendingFramebufferWork().operations.size(), 1u);
  const FramebufferOperation& copy = state->pendingFramebufferWork().operations[0];
  EXPECT_EQ(copy.kind, FramebufferOperationKind::CreateTileCopy);
  EXPECT_EQ(copy.region.left, 16);
  EXPECT_EQ(copy.region.top, 4);
  EXPECT_EQ(copy.region.right, 48);
  EXPECT_EQ(copy.region.bottom, 12);
  // A draw sampling that tile takes the copy instead of TMEM.
  rdp().setCombine(0x20);  // TEXEL0 in the one-cycle colour
  state->drawCall().textureOn = 1;
  state->updateDrawCall();
  ASSERT_EQ(state->drawCall().tileCount, 1u);
  const DrawCallTile& tile = workload().drawCallTiles[state->drawCall().tileStart];
  EXPECT_EQ(tile.fromCopy, 1);
  EXPECT_EQ(tile.key, copy.tileId);
  EXPECT_EQ(tile.copyWidth, 32);
  EXPECT_EQ(tile.copyHeight, 8);
  EXPECT_EQ(tile.reinterpret, 0);
  // A later load over the same TMEM words removes the link.
  rdp().setTextureImage(0, 2, 16, 0x300000);
  rdp().loadBlock(0, 0, 0, 63, 0);
  state->setDrawAttribute(DrawAttribute::Texture);
  state->updateDrawCall();
  EXPECT_EQ(workload().drawCallTiles[state->drawCall().tileStart].fromCopy, 0);
}

TEST_F(RdpDrawingTest, RegisterStacksKeysDepthAndScissorClamps) {
  EXPECT_EQ(rdp().scissor(), FixedRect(0, 0, 8192, 8192)) << "2048 x 2048 pixels after construction";
  rdp().setEnvColor(0xFF000080);
  for (int i = 0; i < 20; ++i) {
    rdp().pushEnvColor();  // pushes past depth 16 are ignored
  }
  EXPECT_EQ(rdp().envColorDepth, 16);
  rdp().setEnvColor(0x00FF0000);
  for (int i = 0; i < 15; ++i) {
    rdp().popEnvColor();
  }
  EXPECT_EQ(rdp().envColorDepth, 1);
  EXPECT_EQ(rdp().envColorStack[0][0], 1.0f);
  EXPECT_FLOAT_EQ(rdp().envColorStack[0][3], 128 / 255.0f);
  (void)state->flushOnAttributeChange();
  state->updateDrawCall();
  rdp().popEnvColor();  // ignored at depth 1: marks nothing
  EXPECT_FALSE(state->changedAttributes() & drawAttributeBit(DrawAttribute::EnvColor));

  rdp().setPrimDepth(0xFFFF, 0xFFFF);
  EXPECT_EQ(rdp().primDepth[0], 1.0f);
  EXPECT_EQ(rdp().primDepth[1], 1.0f);
  rdp().setKeyR(255, 51, 7);
  rdp().setKeyGB(51, 255, 7, 0, 102, 7);
  EXPECT_EQ(rdp().keyCenter[0], 1.0f);
  EXPECT_FLOAT_EQ(rdp().keyScale[2], 0.4f);
  EXPECT_EQ(rdp().keyCenter[3], 0.0f);
  EXPECT_EQ(rdp().keyScale[3], 0.0f);

  RectAlignment a;
  a.minX = 100;
  a.maxX = 50;  // a minimum above the maximum yields the maximum
  a.offsetTop = 4;
  rdp().setScissorAligned(2, 0, 0, 400, 400, a);
  EXPECT_EQ(rdp().scissor(), FixedRect(100, 4, 50, 400)) << "max is tested first, against the unclamped value";
  EXPECT_EQ(rdp().scissorModeStack[0], 2);
}

TEST(FramebufferTrackerTiles, TileIdsAreReusedBySizeAndWorkloadAndStayBounded) {
  FramebufferTracker tracker;
  const uint64_t a = tracker.tileCopyTarget(40, 20);
  const uint64_t b = tracker.tileCopyTarget(33, 17);
  EXPECT_NE(a, b) << "one workload's copies never share an id";
  tracker.endWorkload();
  EXPECT_EQ(tracker.tileCopyTarget(50, 30), a) << "the same size rounded to 32 takes a free id";
  EXPECT_NE(tracker.tileCopyTarget(64, 64), a);
  // A game that copies a new size every workload keeps a bounded number of ids.
  for (uint32_t i = 0; i < 1000; i++) {
    tracker.endWorkload();
    tracker.tileCopyTarget(32 * (i % 300) + 1, 8);
    tracker.tileCopyTarget(32 * (i % 300) + 1, 40);
  }
  EXPECT_LE(tracker.tileCopyTargetCount(), FramebufferTracker::kTileCopyTargetLimit);
  // Within one workload every copy still gets its own id, past the limit too.
  tracker.endWorkload();
  std::vector<uint64_t> ids;
  for (uint32_t i = 0; i < FramebufferTracker::kTileCopyTargetLimit + 8; i++) {
    ids.push_back(tracker.tileCopyTarget(8 + i, 8));
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// A tile copy read by texels of another size: its width and line are counted in those
// texels when the lines match by the power of two between the sizes, and it is then
// reinterpreted; so is an 8-bit copy, and a 16-bit one read in another format.
TEST(FramebufferTileCopies, TexelsOfAnotherSizeReadTheCopyByAPowerOfTwo) {
  struct Case {
    uint8_t copySiz, copyFmt;
    uint32_t lineWidth;
    uint8_t siz, fmt;
    uint32_t width;  // 0: no copy found
    bool reinterpret;
  };
  const Case cases[] = {
      {2, 0, 64, 1, 2, 64, true},    // 16-bit colours read as 8-bit colour indices
      {2, 0, 32, 1, 2, 0, false},    // the line does not double
      {2, 0, 128, 0, 2, 128, true},  // as 4-bit indices
      {2, 0, 16, 3, 0, 16, true},    // as 32-bit colours
      {2, 0, 32, 2, 0, 32, false},   // as it was drawn
      {2, 5, 32, 2, 0, 32, false},   // a depth image read as colours
      {2, 0, 32, 2, 3, 32, true},    // as IA
      {2, 0, 40, 2, 0, 0, false},    // another line
      {1, 4, 32, 1, 4, 32, true},    // 8-bit texels are kept as colours
      {3, 0, 32, 3, 0, 32, false},
  };
  for (const Case& c : cases) {
    FramebufferTracker tracker;
    Framebuffer& fb = tracker.getFramebuffer(0x100000, c.copySiz, 32, 8);
    fb.format = c.copyFmt;
    std::vector<FramebufferTracker::TmemRange*> created;
    tracker.markTmemFromFramebuffer(fb.address, 0, 64, 511, false, true, &created);
    ASSERT_EQ(created.size(), 1u);
    created[0]->tileId = 7;
    created[0]->region = {fb.address, c.copySiz, c.copyFmt, 0, 0, 32, 8, 32, 8};
    const TileCopyAnswer answer = tracker.findTileCopy(16, c.lineWidth, c.siz, c.fmt);
    SCOPED_TRACE(::testing::Message() << int{c.copySiz} << " read as " << int{c.siz} << "/" << int{c.fmt} << " line "
                                      << c.lineWidth);
    EXPECT_EQ(answer.width, c.width);
    EXPECT_EQ(answer.id, c.width != 0 ? 7u : 0u);
    EXPECT_EQ(answer.reinterpret, c.reinterpret);
    if (c.width != 0) {
      EXPECT_EQ(answer.lineWidth, c.lineWidth);
      EXPECT_EQ(answer.height, 8u);
    }
  }
}

}  // namespace
}  // namespace Vyre
