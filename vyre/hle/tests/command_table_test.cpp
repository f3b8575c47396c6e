/*
 * Feeds single display-list commands to the interpreter and compares the State they leave with
 * values worked out by hand. Each table row holds the two command words, a check and, where one is
 * expected, the draw attribute that must be marked as changed. The runner settles pending
 * attribute changes, runs the command, then looks at the state and the change bits. Rows of one
 * table share one State, so a later row sees what earlier rows left, and some rows depend on that
 * order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "hle_fixture.h"
#include "recomp/rdram.h"

namespace Vyre {
namespace {

struct CommandCase {
  const char* name;
  uint32_t w0, w1;
  DrawAttribute attribute;  // the attribute the command must mark, or Zero for none checked
  std::function<void(State&)> check;
};

struct CommandTableTest : ::testing::Test, Testing::HleFixture {
  // A fresh fixture is built for each test but not for each row, so moving or removing a row can
  // change what a later check sees. SCOPED_TRACE adds the row's name to failures raised inside the
  // check lambda.
  void runTable(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
      SCOPED_TRACE(c.name);
      (void)state->flushOnAttributeChange();
      state->updateDrawCall();
      runCommand(c.w0, c.w1);
      c.check(*state);
      // Zero skips the test of the change bits; it does not assert that the command marked
      // nothing.
      if (c.attribute != DrawAttribute::Zero) {
        EXPECT_TRUE(state->changedAttributes() & drawAttributeBit(c.attribute))
            << "attribute " << static_cast<uint32_t>(c.attribute);
      }
    }
  }
};

void expectColor(const std::array<float, 4>& color, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(color[0], r);
  EXPECT_FLOAT_EQ(color[1], g);
  EXPECT_FLOAT_EQ(color[2], b);
  EXPECT_FLOAT_EQ(color[3], a);
}

// Segment 2 is based at 0x100000, and the image rows at the end use addresses whose top byte is 2,
// so 0x02000040 has to resolve to 0x100040.
TEST_F(CommandTableTest, RdpLevelCommandsInTheDisplayListForm) {
  state->rsp().setSegment(2, 0x100000);
  runTable({
      {"blend colour", 0xF9000000, 0xFF008040, DrawAttribute::BlendColor,
       [](State& s) { expectColor(s.rdp().blendColorStack[0], 1.0f, 0.0f, 128 / 255.0f, 64 / 255.0f); }},
      {"fog colour", 0xF8000000, 0x00FF0000, DrawAttribute::FogColor,
       [](State& s) { expectColor(s.rdp().fogColorStack[0], 0.0f, 1.0f, 0.0f, 0.0f); }},
      {"environment colour", 0xFB000000, 0x000000FF, DrawAttribute::EnvColor,
       [](State& s) { expectColor(s.rdp().envColorStack[0], 0.0f, 0.0f, 0.0f, 1.0f); }},
      {"primitive colour with LOD", 0xFA000A80, 0x10203040, DrawAttribute::PrimColor,
       [](State& s) {
         expectColor(s.rdp().primColorStack[0], 16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f);
         // The low half of w0 is 0x0A80: its low byte 0x80 is divided by 256, giving 0.5, and the
         // byte above it, 10, by 32. The colour bytes are divided by 255 instead.
         EXPECT_FLOAT_EQ(s.rdp().primLodStack[0][0], 0.5f);
         EXPECT_FLOAT_EQ(s.rdp().primLodStack[0][1], 10 / 32.0f);
       }},
      {"fill colour", 0xF7000000, 0xDEADBEEF, DrawAttribute::FillColor,
       [](State& s) { EXPECT_EQ(s.rdp().fillColorStack[0], 0xDEADBEEFu); }},
      {"combine", 0xFC121824, 0xFF33FFFF, DrawAttribute::Combine,
       [](State& s) { EXPECT_EQ(s.rdp().combineStack[0], 0xFF33FFFFFC121824ull); }},
      {"other modes", 0xEF102CFF, 0x00552078, DrawAttribute::OtherMode,
       [](State& s) {
         // The command byte 0xEF is cut off, which leaves 24 bits for the high word.
         EXPECT_EQ(s.rdp().otherMode.high, 0x102CFFu);
         EXPECT_EQ(s.rdp().otherMode.low, 0x00552078u);
       }},
      {"scissor", 0xED014028, 0x025003C0, DrawAttribute::Scissor,
       [](State& s) {
         // Coordinates are 12-bit quarter pixels, so 0x500 is 1280 / 4 = pixel 320. The mode comes
         // from the byte above them in w1, here 0x02.
         EXPECT_EQ(s.rdp().scissor(), FixedRect(0x014, 0x028, 0x500, 0x3C0));
         EXPECT_EQ(s.rdp().scissorModeStack[0], 2);
       }},
      {"primitive depth drops bit 15", 0xEE000000, 0xFFFF8000, DrawAttribute::PrimDepth,
       [](State& s) {
         // The depth half 0xFFFF loses its top bit and is scaled so that 0x7FFF gives exactly 1.
         // The other half keeps all 16 bits and is divided by 65535.
         EXPECT_FLOAT_EQ(s.rdp().primDepth[0], 1.0f);
         EXPECT_FLOAT_EQ(s.rdp().primDepth[1], 0x8000 / 65535.0f);
       }},
      // K0 0x151, K1 0x0C7, K2 0x1A5 (its top four bits in w0, the rest in w1), K3 0x0E2,
      // K4 0x133, K5 0x04E, packed by hand into the command's 9-bit fields.
      {"convert", 0xEC2A2C7D, 0x2B8A664E, DrawAttribute::Convert,
       [](State& s) {
         // The 9-bit values are stored unsigned: K0 0x151 has its top bit set and must read as
         // 337, not -175.
         const int32_t expected[6] = {0x151, 0x0C7, 0x1A5, 0x0E2, 0x133, 0x04E};
         for (int k = 0; k < 6; ++k)
           EXPECT_EQ(s.rdp().convert[k], expected[k]) << "K" << k;
       }},
      {"key R stores no width", 0xEB000000, 0x0FFF33CC, DrawAttribute::Key,
       [](State& s) {
         EXPECT_FLOAT_EQ(s.rdp().keyCenter[0], 0x33 / 255.0f);
         EXPECT_FLOAT_EQ(s.rdp().keyScale[0], 0xCC / 255.0f);
         // The width 0xFFF in w1 is dropped, and the fourth component stays 0.
         EXPECT_EQ(s.rdp().keyCenter[3], 0.0f);
       }},
      {"key GB", 0xEA123456, 0x11223344, DrawAttribute::Key,
       [](State& s) {
         EXPECT_FLOAT_EQ(s.rdp().keyCenter[1], 0x11 / 255.0f);
         EXPECT_FLOAT_EQ(s.rdp().keyScale[1], 0x22 / 255.0f);
         EXPECT_FLOAT_EQ(s.rdp().keyCenter[2], 0x33 / 255.0f);
         EXPECT_FLOAT_EQ(s.rdp().keyScale[2], 0x44 / 255.0f);
       }},
      {"set tile", 0xF5100000 | (8 << 9) | 0x100,
       (7u << 24) | (2u << 18) | (5u << 14) | (6u << 10) | (2u << 8) | (7u << 4) | 3u, DrawAttribute::Texture,
       [](State& s) {
         // In w0 the byte 0x10 below the command number holds format 0 in its top three bits and
         // size 2 in the next two.
         const TileDescriptor& t = s.rdp().tiles[7];
         EXPECT_EQ(t.fmt, 0);
         EXPECT_EQ(t.siz, 2);
         EXPECT_EQ(t.line, 8);
         EXPECT_EQ(t.tmem, 0x100);
         EXPECT_EQ(t.palette, 0);
         EXPECT_EQ(t.cmt, 2);
         EXPECT_EQ(t.cms, 2);
         EXPECT_EQ(t.maskt, 5);
         EXPECT_EQ(t.shiftt, 6);
         EXPECT_EQ(t.masks, 7);
         EXPECT_EQ(t.shifts, 3);
       }},
      {"set tile size", 0xF2004008, 0x0107C0FC, DrawAttribute::Texture,
       [](State& s) {
         const TileDescriptor& t = s.rdp().tiles[1];
         EXPECT_EQ(t.uls, 4);
         EXPECT_EQ(t.ult, 8);
         EXPECT_EQ(t.lrs, 0x7C);
         EXPECT_EQ(t.lrt, 0xFC);
       }},
      {"segmented texture image", 0xFD10001F, 0x02000040, DrawAttribute::Texture,
       [](State& s) {
         // The width field holds one less than the width: 0x1F gives 32 here, and 0x13F gives 320
         // for the colour image.
         EXPECT_EQ(s.rdp().textureImage, (ImageDescriptor{0x100040, 0, 2, 32}));
       }},
      {"segmented colour image", 0xFF10013F, 0x02001000, DrawAttribute::Zero,
       [](State& s) {
         EXPECT_EQ(s.rdp().colorImage, (ImageDescriptor{0x101000, 0, 2, 320}));
         EXPECT_TRUE(s.rdp().colorImageChanged);
       }},
      {"segmented depth image", 0xFE000000, 0x02020000, DrawAttribute::Zero,
       [](State& s) {
         EXPECT_EQ(s.rdp().depthImageAddress, 0x120000u);
         EXPECT_TRUE(s.rdp().depthImageChanged);
       }},
  });
}

TEST_F(CommandTableTest, RspCommandsOfTheFirstGeneration) {
  memory.command(0x8000, 0, 0);
  Testing::GuestMemory& m = memory;
  // Viewport: scale (640, 480, 511), translate (640, 480, 511) in quarter pixels / 1024.
  const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
  for (uint32_t i = 0; i < 8; ++i) {
    m.half(0x9000 + 2 * i, viewport[i]);
  }
  const float scale2[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  // Both matrix rows below read this matrix, a scale by 2 in x, y and z.
  m.matrix(0x9100, scale2);
  // Order counts here. Setting 0x00022000 ends at 0x00822000, and the next row clears 0x00800000
  // from that. The later other-mode high rows start from the 0x00380CFF left by the cycle type
  // row, and the pop rows need the model-view push before them. A light count word of (3 + 1) * 32
  // = 128 gives 128 / 32 - 1 = 3, and larger results stop at 7.
  runTable({
      {"segment 3", 0xBC000006 | (3 << 10), 0x123450, DrawAttribute::Zero,
       [](State& s) { EXPECT_EQ(s.rsp().segments[3], 0x123450u); }},
      {"fog", 0xBC000008, 0x01F4FE0C, DrawAttribute::Zero,
       [](State& s) {
         // Both halves are signed 16-bit numbers: 0x01F4 is 500 and 0xFE0C is 65036 - 65536 =
         // -500.
         EXPECT_EQ(s.rsp().fogMultiplier, 500.0f);
         EXPECT_EQ(s.rsp().fogOffset, -500.0f);
         EXPECT_EQ(s.rsp().fogChanged, 1);
       }},
      {"light colour of light 1", 0xBC002000 | 10, 0xAABBCCDD, DrawAttribute::Zero,
       [](State& s) {
         // Offset 0x20 is 32 bytes, the start of light 1. One command fills both the first and the
         // second word of the light; offset 0x21 in the next row is not the start of a light and
         // is ignored.
         EXPECT_EQ(recomp::guest_word(s.rsp().lights[1].data(), 0), 0xAABBCCDDu);
         EXPECT_EQ(recomp::guest_word(s.rsp().lights[1].data(), 4), 0xAABBCCDDu);
       }},
      {"light colour at an odd offset changes nothing", 0xBC002100 | 10, 0x11111111, DrawAttribute::Zero,
       [](State& s) { EXPECT_NE(recomp::guest_word(s.rsp().lights[1].data(), 0), 0x11111111u); }},
      {"light count", 0xBC000002, (3 + 1) * 32, DrawAttribute::Zero,
       [](State& s) { EXPECT_EQ(s.rsp().lightCount, 3u); }},
      {"light count is bounded by the light array", 0xBC000002, 0xFFFFFFFF, DrawAttribute::Zero,
       [](State& s) { EXPECT_EQ(s.rsp().lightCount, 7u); }},
      {"set geometry mode", 0xB7000000, 0x00022000, DrawAttribute::GeometryMode,
       [](State& s) { EXPECT_EQ(s.rsp().geometryMode().word, 0x00822000u); }},
      {"clear geometry mode", 0xB6000000, 0x00800000, DrawAttribute::GeometryMode,
       [](State& s) { EXPECT_EQ(s.rsp().geometryMode().word, 0x00022000u); }},
      {"other mode low: shift 3, length 2", 0xB9000302, 0x00000010, DrawAttribute::OtherMode,
       [](State& s) {
         // Shift 3 and length 2 give the mask 0x18, and just those bits are replaced. The RSP's
         // word and the RDP's word have to agree afterwards.
         EXPECT_EQ(s.rsp().otherMode().low, 0x10u);
         EXPECT_EQ(s.rdp().otherMode.low, 0x10u);
       }},
      {"other mode high: cycle type", 0xBA001402, 0x00300000, DrawAttribute::OtherMode,
       [](State& s) {
         // Length 2 at shift 20 covers 0x00300000, so the other bits, 0x00080CFF, survive.
         EXPECT_EQ(s.rsp().otherMode().high, 0x00380CFFu);
         EXPECT_EQ(s.rdp().otherMode.cycleType(), CycleType::Fill);
       }},
      {"other mode with a shift past the word keeps every bit", 0xBA00FFFF, 0, DrawAttribute::OtherMode,
       [](State& s) { EXPECT_EQ(s.rsp().otherMode().high, 0x00380CFFu); }},
      {"other mode with length 255 at shift 0 clears the word", 0xBA0000FF, 0x5, DrawAttribute::OtherMode,
       [](State& s) { EXPECT_EQ(s.rsp().otherMode().high, 0x5u); }},
      {"texture", 0xBB000000 | (3 << 11) | (2 << 8) | 1, 0x80004000, DrawAttribute::Zero,
       [](State& s) {
         EXPECT_EQ(s.rsp().textureTile, 2);
         // The field value 3 is stored as 4 levels.
         EXPECT_EQ(s.rsp().textureLevels, 4);
         EXPECT_EQ(s.rsp().textureOn, 1);
         EXPECT_EQ(s.rsp().textureScaleS, 0x8000);
         EXPECT_EQ(s.rsp().textureScaleT, 0x4000);
       }},
      {"viewport", 0x03800010, 0x9000, DrawAttribute::Zero,
       [](State& s) {
         const Viewport& v = s.rsp().viewportStack[0];
         // Quarter pixels become pixels, 640 / 4 = 160, whereas depth is divided by 1024.
         EXPECT_EQ(v.scale[0], 160.0f);
         EXPECT_EQ(v.scale[1], 120.0f);
         EXPECT_FLOAT_EQ(v.scale[2], 511 / 1024.0f);
         EXPECT_EQ(v.translate[0], 160.0f);
         EXPECT_EQ(s.rsp().viewportChanged, 1);
       }},
      {"model-view matrix load with push", 0x01060040 | 0, 0x9100, DrawAttribute::Zero,
       [](State& s) {
         // The flags 0x06 ask for load and push, so the depth goes from 1 to 2 and the new matrix
         // lands in entry 1, leaving entry 0 for the pop row to return to.
         EXPECT_EQ(s.rsp().modelViewDepth, 2);
         EXPECT_EQ(s.rsp().modelViewStack[1][0][0], 2.0f);
         EXPECT_EQ(s.rsp().modelViewDepth, 2);
         EXPECT_EQ(s.rsp().modelViewProjectionDirty, 1);
       }},
      {"projection matrix multiply", 0x01010040, 0x9100, DrawAttribute::Zero,
       [](State& s) {
         EXPECT_EQ(s.rsp().projectionStack[0][0][0], 0.0f) << "zero after reset, times 2";
         EXPECT_EQ(s.rsp().projectionChanged, 1);
         // The address is recorded for a multiply too, not just for a load.
         EXPECT_EQ(s.rsp().projectionPhysicalAddress[0], 0x9100u);
       }},
      {"pop matrix (model-view)", 0xBD000000, 0, DrawAttribute::Zero,
       [](State& s) { EXPECT_EQ(s.rsp().modelViewDepth, 1); }},
      {"pop matrix of the projection does nothing", 0xBD000000, 1, DrawAttribute::Zero,
       [](State& s) { EXPECT_EQ(s.rsp().modelViewDepth, 1); }},
      {"half 1", 0xB4000000, 0x12345678, DrawAttribute::Zero, [](State& s) { EXPECT_EQ(s.half1(), 0x12345678u); }},
      {"half 2", 0xB3000000, 0x9ABCDEF0, DrawAttribute::Zero, [](State& s) { EXPECT_EQ(s.half2(), 0x9ABCDEF0u); }},
  });
}

}  // namespace
}  // namespace Vyre
