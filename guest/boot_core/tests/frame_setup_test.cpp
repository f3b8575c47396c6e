// The frame's set-up list: normal clears with the camera's background and the black
// bands, the screen-capture states, and the edge filter against a model of its own.

#include "boot_core/frame_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "boot_core/graphics.h"
#include "boot_core_testing/game_data.h"
#include "call_log.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/testing/guest_test.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace frame_setup_test {
namespace {

using guest::addr_t;
using Words = std::vector<uint32_t>;

constexpr addr_t kList = 0x80300000;
constexpr addr_t kBuffers = 0x80310000;
constexpr addr_t kColour = 0x80380000, kCoverage = 0x803B0000, kDepth = 0x80000400;
constexpr std::array<uint32_t, 1> kBackgroundImage = {0x80145EC0};

// The first word of a fill rectangle holds the lower right corner, inclusive and in quarter
// pixels. (319, 239) gives 0x4FC3BC. The unused first two parameters let a call spell out the
// whole rectangle.
uint32_t fill(int, int, int x1, int y1) {
  return static_cast<uint32_t>(x1 & 0x3FF) << 14 | static_cast<uint32_t>(y1 & 0x3FF) << 2;
}
// The second word, with the upper left corner in the same layout.
uint32_t fill_w1(int x0, int y0) {
  return static_cast<uint32_t>(x0 & 0x3FF) << 14 | static_cast<uint32_t>(y0 & 0x3FF) << 2;
}

class FrameSetupTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    // Only the background image is replaced; everything else in the list comes from the real
    // set-up code.
    testing::log_calls_to<kBackgroundImage>();
    testing::call_log().clear();
    guest::store<uint32_t>(rdram, kBuffers, kColour);
    guest::store<uint32_t>(rdram, kBuffers + 4, kCoverage);
    data::frame_buffer_list(rdram) = kBuffers;
    // Differs from both entries of the buffer list, so a test can tell which of the three a
    // command targets.
    data::drawn_frame_buffer(rdram) = 0x80250000;
    data::depth_buffer(rdram) = kDepth;
    data::game_flags(rdram) = 0;
    // Has to name the camera whose record is filled in below, since the set-up takes its rectangle
    // and colour from the current one.
    data::current_camera_id(rdram) = 1;
    camera = cameras(rdram, 1);
    // In five bits these become 31, 16 and 1, so each channel leaves a distinct mark in the packed
    // colour.
    camera.background_color(0) = 0xFF;
    camera.background_color(1) = 0x80;
    camera.background_color(2) = 0x08;
  }

  // Takes the camera's rectangle, then the background's. The fill covers where they overlap,
  // clamped to the screen.
  void place(int16_t cx, int16_t cy, int16_t cw, int16_t ch, int16_t bx, int16_t by, int16_t bw, int16_t bh) {
    camera.screen_x() = cx;
    camera.screen_y() = cy;
    camera.screen_width() = cw;
    camera.screen_height() = ch;
    status.background_x() = bx;
    status.background_y() = by;
    status.background_width() = bw;
    status.background_height() = bh;
  }

  // Rewinds the head to kList first, so each call gives one complete list and no remains of the
  // last. A command is two words.
  Words setup() {
    data::display_list_head(rdram) = kList;
    gfx_append_frame_setup(rdram);
    Words words;
    for (addr_t a = kList; a < data::display_list_head(rdram); a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    return words;
  }

  // The normal list up to the background rectangle's fill colour.
  static Words normal_head() {
    // Colour 0xFF, 0x80, 0x08 packed to 5-5-5-1 twice with alpha: 0xFC03.
    return {0xED000000, 0x005003C0, 0xFE000000, 0x00000400, 0xE3000A01, 0x00300000, 0xE200001C,
            0,          0xFF10013F, 0x00000400, 0xF7000000, 0xFFFCFFFC, 0xF64FC3BC, 0,
            0xE7000000, 0,          0xFF10013F, 0x00250000, 0xF7000000, 0xFC03FC03};
  }
  // Switches the fill colour to black with its lowest bit set, ready for the bands. The set-up
  // emits this even when no band follows.
  static Words after_fill() {
    return {0xE7000000, 0, 0xE3000A01, 0x00300000, 0xE200001C, 0, 0xF7000000, 0x00010001, 0xE7000000, 0};
  }

  GameStatusRecord status{nullptr, 0};
  CameraRecord camera{nullptr, 0};
};

TEST_F(FrameSetupTest, TheCameraRectangleIsFilledAndTheRestOfTheScreenIsBlack) {
  // The first two words are the background's fill. Each band after them takes four: its rectangle
  // and an all-zero command.
  struct Case {
    int16_t cx, cy, cw, ch, bx, by, bw, bh;
    Words rectangle_and_bands;
  } cases[] = {
      // Whole screen: one fill, no bands.
      {0, 0, 320, 240, 0, 0, 320, 240, {0xF6000000 | fill(0, 0, 319, 239), fill_w1(0, 0)}},
      // (40, 20) 240 x 200 inside a larger background: the fill and four bands in order.
      {40,
       20,
       240,
       200,
       -10,
       -10,
       400,
       300,
       {0xF6000000 | fill(40, 20, 279, 219), fill_w1(40, 20), 0xF6000000 | fill(0, 0, 319, 19), fill_w1(0, 0), 0, 0,
        0xF6000000 | fill(0, 20, 39, 219), fill_w1(0, 20), 0, 0, 0xF6000000 | fill(280, 20, 319, 219), fill_w1(280, 20),
        0, 0, 0xF6000000 | fill(0, 220, 319, 239), fill_w1(0, 220), 0, 0}},
      // Wholly off screen to the right: clamped to (319, 0)-(319, 239), the left band only.
      {400,
       0,
       100,
       240,
       0,
       0,
       640,
       240,
       {0xF6000000 | fill(319, 0, 319, 239), fill_w1(319, 0), 0xF6000000 | fill(0, 0, 318, 239), fill_w1(0, 0), 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cx);
    place(c.cx, c.cy, c.cw, c.ch, c.bx, c.by, c.bw, c.bh);
    Words expected = normal_head();
    // The fill belongs between the head and the change to black, and the bands after it, so the
    // case's words are inserted in two parts.
    expected.insert(expected.end(), c.rectangle_and_bands.begin(), c.rectangle_and_bands.begin() + 2);
    const Words tail = after_fill();
    expected.insert(expected.end(), tail.begin(), tail.end());
    expected.insert(expected.end(), c.rectangle_and_bands.begin() + 2, c.rectangle_and_bands.end());
    expected.insert(expected.end(), {0xE7000000, 0});
    EXPECT_EQ(setup(), expected);
  }
  EXPECT_TRUE(testing::call_log().empty());

  // With a background image, the image draws itself instead of the fill.
  status.background_flags() = kBackgroundImagePresent;
  place(0, 0, 320, 240, 0, 0, 320, 240);
  const Words words = setup();
  EXPECT_EQ(testing::call_log().size(), 1u);
  Words expected = normal_head();
  const Words tail = after_fill();
  expected.insert(expected.end(), tail.begin(), tail.end());
  expected.insert(expected.end(), {0xE7000000, 0});
  EXPECT_EQ(words, expected);
}

TEST_F(FrameSetupTest, DrawingNothingLeavesOnlyTheScissorAndTheColourImage) {
  data::game_flags(rdram) = kFlagDrawNothing;
  // The scissor is 0x500 by 0x3C0 in quarter pixels, which is 320 by 240.
  EXPECT_EQ(setup(), (Words{0xED000000, 0x005003C0, 0xFF10013F, 0x00250000}));
}

TEST_F(FrameSetupTest, ACaptureRendersCoverageThenFiltersThenShowsTheImageFadingIn) {
  // 0x0101 stands for bits that have nothing to do with the capture. They must survive while the
  // state goes from requested to filtering to shown.
  status.background_flags() = 0x0101 | kCaptureRequested;
  const Words request = setup();
  EXPECT_EQ(request,
            (Words{0xED000000, 0x005003C0, 0xE7000000, 0,          0xFF10013F, kCoverage, 0xE3000A01, 0,
                   0xF9000000, 0x808080FF, 0xEE000000, 0xFFFFFFFF, 0xE2001D00, 4,         0xE200001C, 0x0FA54040,
                   0xF65003C0, 0,          0xE7000000, 0,          0xE2001D00, 0,         0xE7000000, 0}));
  EXPECT_EQ(status.background_flags(), 0x0101 | kCaptureFiltering);

  // A leftover level that the first filtering frame has to discard: the fade begins at 16, not at
  // 99 plus a step.
  data::capture_fade(rdram) = 99;
  std::vector<uint32_t> fades;
  // The first pass does the filtering and the rest only show the result, yet all ten must give a
  // list of the same shape.
  for (int frame = 0; frame < 10; ++frame) {
    const Words words = setup();
    // Two words a command: one sync, 14 for the state, 40 strips of 11 commands and one at the
    // end, 912 words in all.
    ASSERT_EQ(words.size(), 2u * (1 + 14 + 40 * 11 + 1));
    EXPECT_EQ(words[2], 0xE7000000u);
    EXPECT_EQ(words[4], 0xED000000u);   // the scissor again
    EXPECT_EQ(words[11], 0x80250000u);  // the drawn buffer as stored
    // The low byte of this word is the fade level. It grows by 16 a frame and stops at 128 on the
    // eighth.
    fades.push_back(words[27] & 0xFF);
    EXPECT_EQ(words[27] & 0xFFFFFF00, 0x28282800u);
    EXPECT_EQ(words[30], 0xFD10013Fu);
    EXPECT_EQ(words[31], kDepth);
    // A strip takes 22 words, so this is the last one's image address. 3840 bytes are six rows of
    // 320 two-byte pixels, and 40 such strips make up the 240 rows.
    EXPECT_EQ(words[30 + 22 * 39 + 1], kDepth + 3840 * 39);
    // Six rows are 24 quarter pixels. The last strip therefore ends at 24 * 39 + 24 = 960, the
    // bottom of the screen.
    EXPECT_EQ(words[30 + 22 * 39 + 14], 0xE4500000u | (24 * 39 + 24));
    EXPECT_EQ(words[30 + 22 * 39 + 15], 24u * 39);
  }
  EXPECT_EQ(fades, (std::vector<uint32_t>{16, 32, 48, 64, 80, 96, 112, 128, 128, 128}));
  EXPECT_EQ(status.background_flags(), 0x0101 | kCaptureShown);
}

// An independent model of the edge filter, over host arrays.
struct Image {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(320 * 240);
  // The row comes first, then the column, and neither is checked against the edges.
  uint16_t& at(int y, int x) { return pixels[static_cast<size_t>(y * 320 + x)]; }
};

// Per channel, a partly covered pixel is blended with k = hi + lo - m. With m = 10, neighbours 4,
// 6 and 20 and v = 4, lo is 6, hi is 20 and k is 16, so the result is (4 * 16 + 4 * 10) >> 3 = 13.
// It reads one row and two columns away, so the caller must stay clear of the border.
uint16_t model_resolve(Image& colour, Image& coverage, int y, int x) {
  const int around[6][2] = {{-1, -1}, {-1, 1}, {0, -2}, {0, 2}, {1, -1}, {1, 1}};
  const int v = (coverage.at(y, x) >> 2) & 15;
  int out[3];
  for (int ch = 0; ch < 3; ++ch) {
    const auto channel = [&](int yy, int xx) { return (colour.at(yy, xx) >> (11 - 5 * ch)) & 31; };
    const int m = channel(y, x);
    std::vector<int> values;
    for (const auto& d : around) {
      // Only neighbours with coverage exactly 8 take part.
      if (((coverage.at(y + d[0], x + d[1]) >> 2) & 15) == 8)
        values.push_back(channel(y + d[0], x + d[1]));
    }
    std::sort(values.begin(), values.end());
    // The second smallest value, not the smallest, bounded by the pixel's own. With fewer than two
    // neighbours lo and hi both equal m, and the channel stays as it was.
    const int lo = values.size() >= 2 ? std::min(m, values[1]) : m;
    int hi = m;
    if (values.size() >= 2)
      hi = std::max(m, values.back());
    // Since lo <= m <= hi, k lies between lo and hi and still fits in five bits.
    const int k = hi + lo - m;
    out[ch] = ((8 - v) * k + v * m) >> 3;
  }
  return static_cast<uint16_t>(out[0] << 11 | out[1] << 6 | out[2] << 1 | 1);
}

TEST_F(FrameSetupTest, TheEdgeFilterMatchesAModelOfIt) {
  // The fixed seed gives the same images on every run, so a reported pixel can be looked at again.
  std::mt19937 random(26);
  Image colour, coverage;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      colour.at(y, x) = static_cast<uint16_t>(random());
      // Mostly coverage 8 (bits 2-5 = 8) or full coverage (bit 5), with some others.
      const uint32_t pick = random() % 8;
      // Bit 5 is set in the first two groups, which are copied. Only the last group can leave it
      // clear, so about one pixel in eight goes through the blend.
      coverage.at(y, x) =
          static_cast<uint16_t>(pick < 4 ? 8 << 2 : (pick < 6 ? 0x20 | (random() & 0x1C) : random() & 0x3C));
    }
  }
  const addr_t output = 0x80400000;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const addr_t offset = static_cast<addr_t>((y * 320 + x) * 2);
      guest::store<uint16_t>(rdram, kColour + offset, colour.at(y, x));
      guest::store<uint16_t>(rdram, kCoverage + offset, coverage.at(y, x));
      // A marker that shows whether the filter wrote a pixel: the border has to keep it.
      guest::store<uint16_t>(rdram, output + offset, 0x5555);
    }
  }
  capture_filter_edges(rdram, kColour, kCoverage, output);
  int mismatches = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = guest::load<uint16_t>(rdram, output + static_cast<addr_t>((y * 320 + x) * 2));
      uint16_t want = 0x5555;
      // One row at the top and bottom and two columns at each side are left alone, because the
      // neighbours there would fall outside the image.
      if (y >= 1 && y <= 238 && x >= 2 && x <= 317)
        want = (coverage.at(y, x) & 0x20) != 0 ? (colour.at(y, x) | 1) : model_resolve(colour, coverage, y, x);
      // Every mismatch is counted, but only the first four are printed, so a broken filter does
      // not flood the output.
      if (got != want && ++mismatches < 5)
        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << got << " != " << want;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace frame_setup_test
}  // namespace game
