// Room s337's wavy screen copy with its section in: the commands of a strip, the
// clamping and alignment, the count of strips and the phase. The sine stands in as the
// host's, so that each strip's shift is worked out apart.

#include <gtest/gtest.h>

#include <numbers>

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "data/room_unique_1.h"
#include "data/system_library.h"
#include "room_test.h"
#include "room_unique_1/room_s337.h"

namespace game {
namespace room_s337_test {
namespace {

using gbi::Command;

float host_sine(guest::Rdram, float degrees) {
  return static_cast<float>(std::sin(degrees * std::numbers::pi / 180.0));
}

class RoomS337Wave : public testing::RoomTest {
 protected:
  static constexpr guest::addr_t kFrameBuffer = 0x80200000;
  void SetUp() override {
    RoomTest::SetUp();
    bring_in(kRoomS337Section.value);
    data::drawn_frame_buffer(rdram) = kFrameBuffer;
    recomp::overlays::replace_function(call::sine_degrees.address, &guest::entry<&host_sine>);
  }
  void draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t amplitude) {
    data::display_list_head(rdram) = testing::kTestList;
    guest::call_pointer<void(int32_t, int32_t, int32_t, int32_t, int32_t)>(
        rdram, call::room_s337_draw_wavy_screen_rect.address, x0, y0, x1, y1, amplitude);
  }
};

TEST_F(RoomS337Wave, OneStripIsLoadedFromTheFrameBufferAndDrawnBackShifted) {
  data::room_s337_wave_phase(rdram) = 85;  // 90 degrees for the strip: sine 1, shift 3 x 4
  // x 1..10 aligns to 0..12, a row of 12 texels is 3 words; rows 10..16 make one strip.
  draw(1, 10, 10, 16, 3);
  EXPECT_EQ(data::room_s337_wave_phase(rdram), 90);
  const uint32_t phys = kFrameBuffer - 0x80000000u;
  // The render tile's window from (0 + 512) x 4 + 12 = 2060 (0x80C), its right edge 12
  // (2060 - 2048) quarter texels on; the rectangle from (0, 10) to (12, 16).
  EXPECT_EQ(commands(), (std::vector<Command>{{0xFA000000, 0xFFFFFFFF},
                                              {0xFD10013F, phys},
                                              {0xF5100600, 0x07000090},
                                              {0xE6000000, 0},
                                              {0xF4000028, 0x0702C03C},
                                              {0xE7000000, 0},
                                              {0xF5100600, 0x00000090},
                                              {0xF2000028, 0x0002C03C},
                                              {0xF280C028, 0x0000C03C},
                                              {0xE4030040, 0x00000028},
                                              {0xE1000000, 0x00000140},
                                              {0xF1000000, 0x04000400}}));
}

TEST_F(RoomS337Wave, TheRowsLeftOverMakeOneUnshiftedStrip) {
  // Rows 20..33: two strips of six (phases 5 and 35: sines 0.087 and 0.574, shifts 0 and
  // 2 x 2 = 4), then row 32 alone, drawn to the bottom edge 33 unshifted.
  data::room_s337_wave_phase(rdram) = 0;
  draw(8, 20, 16, 33, 2);
  const std::vector<Command> list = commands();
  ASSERT_EQ(list.size(), 1u + 2 * 11 + 10);
  EXPECT_EQ(list[8], (Command{0xF2000000 | (0x820u << 12) | 80, (0x020u << 12) | 100}));
  EXPECT_EQ(list[11 + 8], (Command{0xF2000000 | (0x824u << 12) | 104, (0x024u << 12) | 124}));
  const size_t last = 1 + 22;
  EXPECT_EQ(list[last + 3], (Command{0xF4000000 | (32u << 12) | 128, 0x07000000 | (76u << 12) | 128}));
  EXPECT_EQ(list[last + 6], (Command{0xF2000000 | (32u << 12) | 128, (76u << 12) | 128}));
  EXPECT_EQ(list[last + 7], (Command{0xE4000000 | (80u << 12) | 132, (32u << 12) | 128}));
  EXPECT_EQ(list[last + 8], (Command{0xE1000000, (8u << 21) | (32u << 5)}));
}

TEST_F(RoomS337Wave, StripCountsFollowTheHeight) {
  struct Case {
    int32_t y1;
    size_t commands;
  };
  // Heights 6, 5 and 13 from row 0: one shifted strip; one remainder; two and a remainder.
  for (const Case c : {Case{6, 1 + 11}, Case{5, 1 + 10}, Case{13, 1 + 22 + 10}}) {
    draw(0, 0, 40, c.y1, 1);
    EXPECT_EQ(commands().size(), c.commands) << c.y1;
  }
}

TEST_F(RoomS337Wave, EmptyOrOffScreenRectanglesDrawNothingButTheWaveMoves) {
  data::room_s337_wave_phase(rdram) = 100;
  struct Case {
    int32_t x0, y0, x1, y1;
  };
  for (const Case c : {Case{10, 0, 10, 20}, Case{0, 30, 20, 20}, Case{330, 0, 400, 20}, Case{0, 250, 20, 260}})
    draw(c.x0, c.y0, c.x1, c.y1, 4);
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(data::room_s337_wave_phase(rdram), 120);
}

TEST_F(RoomS337Wave, WithoutAmplitudeTheWindowSitsAWholeWrapAway) {
  draw(100, 0, 200, 6, 0);
  // (100 + 512) x 4 = 2448 (0x990), right edge 400 (0x190): in place through the wrap.
  EXPECT_EQ(commands()[8], (Command{0xF2000000 | (0x990u << 12), (0x190u << 12) | 20}));
}

}  // namespace
}  // namespace room_s337_test
}  // namespace game
