/*
 * Runs 2D background, object texture load and textured rectangle commands through the interpreter,
 * once for each of two microcode families whose opcodes differ. A test fills a record in guest
 * memory, runs a short display list that points at it, and then reads the state and the recorded
 * workload. Rectangles, load operations and fault reports add up over the runs within a test, so
 * later checks compare against earlier totals.
 */
#include <gtest/gtest.h>

#include "hle_fixture.h"

namespace Vyre {
namespace {

constexpr uint32_t kRecord = 0x30000;
constexpr uint32_t kImage = 0x40000;

struct Family2DTest : ::testing::TestWithParam<uint32_t>, Testing::HleFixture {
  Family2DTest() : HleFixture(GetParam()) { state->rdp().setColorImage(0, 2, 320, 0x100000); }
  // Any parameter other than 10 gets the first-generation opcodes below, so a family added to the
  // instantiation needs its own opcodes checked here.
  bool secondGeneration() const { return GetParam() == 10; }
  uint32_t copyOpcode() const { return secondGeneration() ? 0x0A : 0x02; }
  uint32_t scaledOpcode() const { return secondGeneration() ? 0x09 : 0x01; }
  uint32_t objectOpcode() const { return secondGeneration() ? 0x05 : 0xC1; }
  uint32_t half1Opcode() const { return secondGeneration() ? 0xE1 : 0xB4; }
  uint32_t endOpcode() const { return secondGeneration() ? 0xDF : 0xB8; }
  void runOne(uint32_t w0, uint32_t w1) {
    // The opcode fills the top byte of w0. The end command must follow, since each run rewrites
    // the same list address and has to stop there.
    Testing::ListWriter{memory, 0x10000}(w0, w1)(endOpcode() << 24, 0);
    run(0x10000);
  }
  // A 16-bit background: image w x h texels at the frame position, band height in rows.
  void background(uint16_t w, uint16_t h, int16_t frameX, int16_t frameY, uint16_t frameW, uint16_t frameH,
                  uint16_t scaleOrBand, uint16_t scaleX = 1024) {
    memory.half(kRecord + 0, 0);
    // Sizes and positions are stored in quarter units, so 64 becomes 256. The product must fit 16
    // bits, which makes 16383 the largest usable width.
    memory.half(kRecord + 2, static_cast<uint16_t>(w * 4));
    memory.half(kRecord + 4, static_cast<uint16_t>(frameX * 4));
    memory.half(kRecord + 6, static_cast<uint16_t>(frameW * 4));
    memory.half(kRecord + 8, 0);
    memory.half(kRecord + 10, static_cast<uint16_t>(h * 4));
    memory.half(kRecord + 12, static_cast<uint16_t>(frameY * 4));
    memory.half(kRecord + 14, static_cast<uint16_t>(frameH * 4));
    memory.word(kRecord + 16, kImage);
    memory.byte(kRecord + 22, 0);
    memory.byte(kRecord + 23, 2);
    memory.half(kRecord + 28, scaleX);
    // The copy command reads this half word as a band height in quarter rows (16 * 4 for 16 rows),
    // the scaled one as a vertical scale where 1024 is 1.0.
    memory.half(kRecord + 30, scaleOrBand);
    memory.word(kRecord + 32, 0);
  }
  // One rectangle adds twelve entries, and the count covers all runs since the fixture was built.
  uint32_t rectangles() { return static_cast<uint32_t>(state->workload().rectTexcoords.size() / 12); }
};

TEST_P(Family2DTest, CopyBackgroundDrawsWholeBandsAndSkipsEmptyOnes) {
  background(64, 50, 8, 4, 64, 50, 16 * 4);  // 50 rows in bands of 16: three bands
  runOne(copyOpcode() << 24, kRecord);
  ASSERT_EQ(rectangles(), 3u) << "the last two rows stay undrawn";
  // In quarter pixels: the frame starts at row 4 (16), two bands of 16 rows add 128, and the edges
  // name the last pixel, hence the - 4.
  EXPECT_EQ(state->drawCall().rect, FixedRect(32, 16 + 128, 32 + 256 - 4, 16 + 128 + 64 - 4)) << "the third band";
  EXPECT_EQ(state->rdp().tiles[0].line, 64 * 2 / 8);
  const uint32_t reports = state->faultReports();
  // In order: no band height, no width, no height, and 10 rows that cannot fill one band of 16.
  for (const auto& [w, h, band] : {std::tuple{64, 50, 0}, {0, 50, 64}, {64, 0, 64}, {64, 10, 64}}) {
    background(static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0, 0, 64, 50, static_cast<uint16_t>(band));
    runOne(copyOpcode() << 24, kRecord);
  }
  EXPECT_EQ(rectangles(), 3u);
  EXPECT_EQ(state->faultReports(), reports + 4) << "one message for each skipped background";
}

TEST_P(Family2DTest, ScaledBackgroundBandsClippingAndDegenerateRecords) {
  // 320 x 240 at scale 1.0 inside the full scissor: bands of H rows down the frame.
  background(320, 240, 0, 0, 320, 240, 1024);
  runOne(scaledOpcode() << 24, kRecord);
  // A line of 320 texels is G = (127 + 10240) / 128 + 1 = 81 words, so H = 512 / 81 = 6
  // rows a band; the fitted frame is 1276 x 956 quarter pixels (239 rows), so the 40th
  // band has 5 rows.
  const uint32_t drawn = rectangles();
  EXPECT_EQ(drawn, 40u);
  // 39 full bands of 6 rows end at row 234, and the last one covers the 5 rows up to 239.
  EXPECT_EQ(state->drawCall().rect, FixedRect(0, 234 * 4, 1276, 239 * 4));
  EXPECT_EQ(state->rdp().tiles[7].line, 81);

  state->rdp().setScissor(0, 2000, 2000, 3000, 3000);  // the frame lies outside
  const uint32_t groups = static_cast<uint32_t>(state->workload().backgroundGroups.size());
  runOne(scaledOpcode() << 24, kRecord);
  EXPECT_EQ(rectangles(), drawn);
  EXPECT_EQ(state->workload().backgroundGroups.size(), groups);
  // Back to the full 320 x 240 scissor, so the cases below are not dropped for lying outside it.
  state->rdp().setScissor(0, 0, 0, 1280, 960);

  const uint32_t reports = state->faultReports();
  background(0, 240, 0, 0, 320, 240, 1024);  // empty image
  runOne(scaledOpcode() << 24, kRecord);
  background(16383, 240, 0, 0, 16383, 240, 1024);  // a line too long for any band
  // Must come after background(), which writes 0 to this byte.
  memory.byte(kRecord + 22, 2);
  runOne(scaledOpcode() << 24, kRecord);
  background(320, 240, 0, 0, 320, 240, 0, 0);  // zero scales count as 1
  runOne(scaledOpcode() << 24, kRecord);
  // The empty image and the overlong line report one fault each; the zero scales report none.
  EXPECT_EQ(state->faultReports(), reports + 2);
}

TEST_P(Family2DTest, ObjectTextureLoadsTestTheirStatusWord) {
  const auto record = [this](uint32_t type, uint32_t selector, uint32_t flag, uint32_t mask) {
    memory.word(kRecord, type);
    memory.word(kRecord + 4, kImage);
    memory.half(kRecord + 8, 0x20);
    memory.half(kRecord + 10, 63);
    memory.half(kRecord + 12, 0x0800);
    // The selector is a byte offset into the status words: 4 picks word 1, 8 word 2 and 0x40 word
    // 16.
    memory.half(kRecord + 14, static_cast<uint16_t>(selector));
    memory.word(kRecord + 16, flag);
    memory.word(kRecord + 20, mask);
  };
  Workload& w = state->workload();
  record(0x0134, 4, 0x5, 0xF);  // a tile load with a 128-word line
  // The low bits hold the record's length less one, 23 for 24 bytes.
  runOne(objectOpcode() << 24 | 23, kRecord);
  EXPECT_EQ(state->rsp().objectStatusWords[1], 0x5u);
  EXPECT_EQ(state->rdp().textureImage.address, kImage);
  EXPECT_EQ(state->rdp().textureImage.width, 64);
  EXPECT_EQ(state->rdp().tiles[7].tmem, 0x20);
  const size_t loads = w.loadOperations.size();
  EXPECT_GT(loads, 0u);
  // A different image address makes a repeated load visible, as it would put kImage back. The
  // status word now holds 5 under mask 0xF, which equals the flag, so the load is skipped.
  state->rdp().setTextureImage(0, 2, 1, 0x50000);
  runOne(objectOpcode() << 24 | 23, kRecord);  // already loaded: the RDP is not touched
  EXPECT_EQ(state->rdp().textureImage.address, 0x50000u);
  EXPECT_EQ(w.loadOperations.size(), loads);
  record(0x3F, 8, 0x1, 0x1);  // no load kind: status, image and tile only
  runOne(objectOpcode() << 24 | 23, kRecord);
  EXPECT_EQ(state->rsp().objectStatusWords[2], 0x1u);
  EXPECT_EQ(state->rdp().textureImage.address, kImage);
  EXPECT_EQ(w.loadOperations.size(), loads);
  const uint32_t reports = state->faultReports();
  record(0x0134, 0x40, 0x1, 0x1);  // status word 16 does not exist
  runOne(objectOpcode() << 24 | 23, kRecord);
  EXPECT_EQ(state->faultReports(), reports + 1);
  if (secondGeneration()) {
    startTask();
    EXPECT_EQ(state->rsp().objectStatusWords[1], 0u) << "the task reset clears the status words";
  }
}

TEST_P(Family2DTest, HalfZeroRectangleNeedsTheHalf1Command) {
  const uint32_t rect = 0xE4000000 | (40 << 12) | 40;
  // The colour command stands where the half1 command is expected, so the rectangle is dropped,
  // and the half1 after it does not bring it back.
  Testing::ListWriter{memory, 0x10000}(rect, 0)(0xFA000000, 0x11223344)(half1Opcode() << 24, 0)(endOpcode() << 24, 0);
  run(0x10000);
  EXPECT_EQ(rectangles(), 0u);
  EXPECT_FLOAT_EQ(state->rdp().primColorStack[0][0], 0x11 / 255.0f) << "the following commands run";
  Testing::ListWriter{memory, 0x10000}(rect, 0)(half1Opcode() << 24, 0)(0xF1000000, 0x04000400)(endOpcode() << 24, 0);
  run(0x10000);
  EXPECT_EQ(rectangles(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, Family2DTest, ::testing::Values(9u, 10u));

}  // namespace
}  // namespace Vyre
