/*
 * Checks how a snapshot of the video interface registers becomes a framebuffer address and size,
 * scale factors and gamma, when two snapshots count as equal, and how recent ones are kept. The
 * tests start from one plain register set and override just the fields a case is about. Many cases
 * are register values that would wrap or divide by zero if used as they are.
 */
#include "vyre/hle/vi_registers.h"

#include <gtest/gtest.h>

namespace Vyre {
namespace {

// Designated initializers must follow the order of the members, so moving a member breaks the
// cases that name it.
struct Registers {
  uint32_t status = 2, origin = 0x100000, width = 320, current = 0;
  // Start and end share a word, start in the upper half: 748 - 108 is 640 across and 511 - 37 is
  // 474 half-lines. The scales are in 1/1024 units.
  uint32_t hStart = (108u << 16) | 748, vStart = (37u << 16) | 511, xScale = 512, yScale = 1024;

  // Registers not listed here keep whatever ViRegisters gives them by default.
  ViRegisters vi() const {
    ViRegisters r;
    r.status = status;
    r.origin = origin;
    r.width = width;
    r.current = current;
    r.h_start = hStart;
    r.v_start = vStart;
    r.x_scale = xScale;
    r.y_scale = yScale;
    return r;
  }
};

TEST(ViRegisters, FramebufferAddressStepsBackOverTheLinesTheOriginSkips) {
  struct Case {
    const char* name;
    Registers r;
    uint32_t address;
  };
  // One line is width times bytes per pixel: 320 * 2 is 0x280, and 0x1000 - 0x280 is 0x0D80. At
  // 640 wide with 4 bytes it is 2560, and an odd field, told by the low bit of current, steps back
  // two lines when the serrate bit 0x40 is set.
  const Case cases[] = {
      {"16-bit, 320 wide, one line back", {.origin = 0x1000}, 0x0D80},
      {"an origin below one line stays", {.origin = 0x200}, 0x200},
      {"origin bits above 23 are not part of it", {.origin = 0x12001000}, 0x0D80},
      {"serrated odd field, 32-bit, two lines",
       {.status = 0x43, .origin = 0x20000, .width = 640, .current = 1},
       0x20000 - 5120},
      {"serrated even field: one line",
       {.status = 0x43, .origin = 0x20000, .width = 640, .current = 2},
       0x20000 - 2560},
      {"an odd field without serrate: one line",
       {.status = 3, .origin = 0x20000, .width = 640, .current = 1},
       0x20000 - 2560},
      {"blank type keeps the origin", {.status = 0, .origin = 0x1234}, 0x1234},
      {"reserved type keeps the origin", {.status = 1, .origin = 0x1234}, 0x1234},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(viFramebufferAddress(c.r.vi()), c.address) << c.name;
  }
}

TEST(ViRegisters, FramebufferSizeFollowsTheVisibleLinesAndNeverWraps) {
  struct Case {
    const char* name;
    Registers r;
    uint32_t width, height;
  };
  // Rows are half the visible span times the vertical scale, moved up to the next multiple of 4:
  // 474 / 2 is 237, so 240, and no lines give 4. With serrate, a span of 640 * 512 / 1024 = 320
  // pixels in a 640-wide buffer means each row holds two lines, so the width halves and the rows
  // double from 237 to 474, hence 476. Reversed ranges must give 0 rather than a huge unsigned
  // difference.
  const Case cases[] = {
      {"474 visible lines at scale 1 give 240 rows", {}, 320, 240},
      {"vertical scale 2 doubles the lines", {.width = 640, .yScale = 2048}, 640, 476},
      {"serrate with a narrow visible span halves the width", {.status = 0x42, .width = 640, .xScale = 512}, 320, 476},
      {"serrate with a wide span keeps it", {.status = 0x42, .width = 640, .xScale = 1024}, 640, 240},
      {"an odd width halves down", {.status = 0x42, .width = 641, .xScale = 512}, 320, 476},
      {"no visible lines still round up to 4 rows", {.vStart = (37u << 16) | 37}, 320, 4},
      {"a vertical end below its start gives no rows", {.vStart = (511u << 16) | 37}, 320, 0},
      {"a horizontal end below its start gives no rows", {.status = 0x42, .hStart = (748u << 16) | 108}, 320, 0},
      {"width 0 gives no rows", {.width = 0}, 0, 0},
      {"width bits above 11 are not part of it", {.width = 0x1000}, 0, 0},
      {"vertical scale 0 gives no rows", {.yScale = 0}, 320, 0},
      {"vertical scale bits above 11 alone count as 0", {.yScale = 0x5000}, 320, 0},
      {"horizontal scale 0 with serrate halves and stays finite",
       {.status = 0x42, .width = 640, .xScale = 0},
       320,
       476},
  };
  for (const Case& c : cases) {
    const ViFramebufferSize size = viFramebufferSize(c.r.vi());
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
  }
}

TEST(ViRegisters, ActivityPixelSizeAndGamma) {
  EXPECT_TRUE(viIsActive(Registers{}.vi()));
  EXPECT_TRUE(viIsActive(Registers{.status = 1}.vi())) << "only blank is inactive";
  EXPECT_FALSE(viIsActive(Registers{.status = 0}.vi()));
  EXPECT_FALSE(viIsActive(Registers{.hStart = 0}.vi()));
  EXPECT_EQ(viPixelSize(Registers{.status = 2}.vi()), 2);
  EXPECT_EQ(viPixelSize(Registers{.status = 3}.vi()), 3);
  // The reserved type has no pixel size although it counts as active, so callers cannot take
  // activity to mean a readable format.
  EXPECT_EQ(viPixelSize(Registers{.status = 1}.vi()), 0);
  // Bit 0x08 turns gamma on, with an exponent of 1 / 2.2.
  EXPECT_EQ(viGamma(Registers{.status = 0x0A}.vi()), 0.45454544f);
  EXPECT_EQ(viGamma(Registers{.status = 0x02}.vi()), 1.0f);
  // The factor is the inverse of the scale, 1024 / 512. The offset sits in the upper half of the
  // same register and is divided by 1024, so 256 gives 0.25.
  EXPECT_EQ(viXScaleFactor(Registers{.xScale = 512}.vi()), 2.0f);
  EXPECT_EQ(viXScaleOffset(Registers{.xScale = (256u << 16) | 512}.vi()), 0.25f);
  EXPECT_EQ(viYScaleFactor(Registers{.yScale = 2048}.vi()), 0.5f);
  EXPECT_EQ(viYScaleOffset(Registers{.yScale = (512u << 16) | 1024}.vi()), 0.5f);
}

TEST(ViRegisters, SameGeometryIgnoresWhereThePictureIs) {
  const ViRegisters a = Registers{}.vi();
  // Pixel type, origin and current line may all differ: they say what is shown, not how it is laid
  // out on screen.
  EXPECT_TRUE(viSameOutputGeometry(a, Registers{.status = 3, .origin = 0x200000, .current = 5}.vi()));
  EXPECT_FALSE(viSameOutputGeometry(a, Registers{.width = 640}.vi()));
  EXPECT_FALSE(viSameOutputGeometry(a, Registers{.hStart = (108u << 16) | 747}.vi()));
  EXPECT_FALSE(viSameOutputGeometry(a, Registers{.vStart = (38u << 16) | 511}.vi()));
  // Here just the offset half of the register differs, and that is enough.
  EXPECT_FALSE(viSameOutputGeometry(a, Registers{.xScale = (1u << 16) | 512}.vi()));
  EXPECT_FALSE(viSameOutputGeometry(a, Registers{.yScale = 1023}.vi()));
  EXPECT_FALSE(viRegistersDiffer(a, Registers{}.vi()));
  ViRegisters b = a;
  b.burst = 1;
  EXPECT_TRUE(viRegistersDiffer(a, b)) << "every register counts";
}

TEST(ViRegisters, HistoryAdvancesBeforeItStoresAndReportsAStableRate) {
  ViHistory history;
  // The index moves before the store, so the first push lands in entry 1 and the third wraps round
  // to entry 0. Entry 1 still holds the first push then, and a fourth would replace it.
  history.push(Registers{.origin = 1}.vi(), 320);
  EXPECT_EQ(history.entryIndex, 1u);
  EXPECT_EQ(history.current().width, 320u);
  EXPECT_EQ(history.current().vi.origin, 1u);
  history.push(Registers{.origin = 2}.vi(), 640);
  history.push(Registers{.origin = 3}.vi(), 160);
  EXPECT_EQ(history.entryIndex, 0u);
  EXPECT_EQ(history.current().vi.origin, 3u);
  EXPECT_EQ(history.entries[1].vi.origin, 1u);
  struct Case {
    uint32_t intervals[3];
    uint32_t rate;
  };
  // The rate is 60 divided by the interval, given when all three intervals agree: 2 gives 30.
  // Intervals of 0 agree too, but must yield 0 instead of a division by zero.
  for (const Case& c : {Case{{2, 2, 2}, 30}, Case{{2, 3, 2}, 0}, Case{{0, 0, 0}, 0}, Case{{1, 1, 1}, 60}}) {
    // A new history for each case keeps earlier intervals out of the comparison.
    ViHistory rates;
    for (uint32_t n : c.intervals) {
      rates.pushInterval(n);
    }
    EXPECT_EQ(rates.stableRate(), c.rate) << c.intervals[0] << c.intervals[1] << c.intervals[2];
  }
}

}  // namespace
}  // namespace Vyre
