// Box styles as the drawing walk meets them: which box each style draws, where and at what
// scale and alpha frame by frame (recorded at stand-ins for the box drawers), and the
// words of the framed panel of styles 7 and 8.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "calls/messages_items.h"
#include "message_box_fixture.h"

namespace game {
namespace box_styles_test {
namespace {

using testing::recorded_calls;
using testing::RecordedCall;
using testing::word;
using testing::Words;

void fake_bubble(guest::Rdram, MessagePrinter p, int16_t x, int16_t y, int16_t middle, int32_t cap, int32_t height,
                 float sx, float sy, uint8_t alpha) {
  testing::record("bubble", p.address(), int32_t{x}, int32_t{y}, int32_t{middle}, cap, height, sx, sy, uint32_t{alpha});
}
void fake_tail(guest::Rdram, MessagePrinter p) { testing::record("tail", p.address()); }
void fake_textured_box(guest::Rdram, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t palette,
                       int32_t animating, int32_t background, int32_t frame) {
  testing::record("box", x, y, w, h, kind, palette, animating, background, frame);
}
void fake_blit(guest::Rdram, guest::addr_t raster, int32_t w, int32_t h, int32_t format, int32_t size,
               guest::addr_t palette, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t cw, int32_t ch,
               int32_t alpha) {
  testing::record("blit", raster, w, h, format, size, palette, x, y, cx, cy, cw, ch, alpha);
}

class BoxStylesTest : public testing::MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    for (const auto& [address, fake] : {std::pair{call::msg_bubble_box_draw.address, &guest::entry<&fake_bubble>},
                                        {call::msg_bubble_tail_draw.address, &guest::entry<&fake_tail>},
                                        {call::msg_draw_textured_box.address, &guest::entry<&fake_textured_box>},
                                        {call::blit_palettized_image.address, &guest::entry<&fake_blit>}}) {
      originals_.push_back({address, get_function(static_cast<int32_t>(address))});
      recomp::overlays::replace_function(address, fake);
    }
    // The textured box's growth: q = 0.3 + 0.1 k.
    put_constants(guest::testing::kBoxStyleConstants);
  }
  MessagePrinter printer(uint8_t state) {
    const MessagePrinter p = printer_on({0xFD});
    p.state() = state;
    return p;
  }
  // One drawn frame of a print buffer holding only the style code.
  std::vector<RecordedCall> draw(MessagePrinter p, uint8_t style, int32_t x = 0, int32_t y = 0) {
    p.style() = style;
    p.print_buffer(0) = 0xF8;
    p.print_buffer(1) = style;
    p.print_buffer(2) = 0xFB;
    recorded_calls().clear();
    clear_list();
    appendGfx_message(rdram, p, x, y, 0, 0, 0, 0);
    return recorded_calls();
  }
  // The fakes stay for the whole test process: every test puts the real routines back,
  // which the later tests of the process draw with.
  void TearDown() override {
    for (const auto& [address, original] : originals_)
      recomp::overlays::replace_function(address, original);
    MessageBoxTest::TearDown();
  }

 private:
  std::vector<std::pair<guest::addr_t, recomp_func_t*>> originals_;
};

RecordedCall bubble(MessagePrinter p, int32_t x, int32_t y, int32_t middle, int32_t cap, int32_t height, float sx,
                    float sy, uint32_t alpha) {
  return {"bubble", {p.address(), word(x), word(y), word(middle), word(cap), word(height), word(sx), word(sy), alpha}};
}
RecordedCall box(std::vector<int32_t> args) {
  RecordedCall c{"box", {}};
  for (int32_t a : args)
    c.words.push_back(word(a));
  return c;
}

TEST_F(BoxStylesTest, TheBubbleOpensOutOfTheSpeakerStaysWithItsTailAndShrinksAway) {
  // Opening, first frame: from the speaker (the printer's origin), scaled 0.07 x 0.3 at
  // alpha 96, toward the centre of the box the printer had.
  MessagePrinter p = printer(kMessageOpening);
  p.origin_x() = 100;
  p.origin_y() = 120;
  p.box_x() = 22;
  p.box_y() = 13;
  p.box_width() = 296;
  p.box_height() = 68;
  EXPECT_EQ(draw(p, 1), (std::vector{bubble(p, 90, 110, 218, 32, 68, 0.07f, 0.3f, 96)}));
  EXPECT_EQ(p.speaker_x(), 100);
  for (int i = 1; i < 7; ++i)
    EXPECT_EQ(draw(p, 1).size(), 1u);
  EXPECT_EQ(p.state(), kMessagePrinting) << "open after seven frames";

  // Open: at the box with the walk's position, then the tail toward a speaker on screen.
  const std::vector<RecordedCall> open = draw(p, 1, 5, 7);
  EXPECT_EQ(open, (std::vector{bubble(p, 27, 20, 218, 32, 68, 1.0f, 1.0f, 255), RecordedCall{"tail", {p.address()}}}));
  for (const auto& [x, y] : {std::pair{19, 120}, {301, 120}, {100, 221}})
    EXPECT_EQ((p.speaker_x() = static_cast<int16_t>(x), p.speaker_y() = static_cast<int16_t>(y), draw(p, 1).size()), 1u)
        << "no tail for a speaker at " << x << ", " << y;

  // Style 4 sizes its caps and middle by the text: two lines of 100 are 28 + 88 + 28.
  p.speaker_x() = 160;
  p.speaker_y() = 150;
  p.measured_width() = 100;
  p.measured_page_lines() = 2;
  EXPECT_EQ(draw(p, 4)[0], bubble(p, 88, 68, 88, 28, 44, 1.0f, 1.0f, 255));

  // Closing, first frame: 0.92 x 0.96 about the box's centre at alpha 216; the text is
  // cut to the shrinking rectangle less the text origin.
  p.state() = kMessageClosing;
  p.box_x() = 22;
  p.box_y() = 13;
  p.box_width() = 296;
  p.box_height() = 68;
  const std::vector<RecordedCall> closing = draw(p, 1);
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_EQ(closing[0].words[1], word(34));
  EXPECT_EQ(closing[0].words[2], word(14));
  EXPECT_NEAR(std::bit_cast<float>(closing[0].words[6]), 0.92f, 1e-6);
  EXPECT_NEAR(std::bit_cast<float>(closing[0].words[7]), 0.96f, 1e-6);
  EXPECT_EQ(closing[0].words[8], 216u);
  const MessageDrawState s = draw_state();
  EXPECT_EQ((std::array<int32_t, 4>{s.clip_left(), s.clip_top(), s.clip_right(), s.clip_bottom()}),
            (std::array<int32_t, 4>{34 + 26, 14 + 6, 305 - 26, 79 - 6}));
  for (int i = 1; i < 5; ++i)
    draw(p, 1);
  EXPECT_NE(p.flags() & MessagePrinter::kFree, 0u);
}

TEST_F(BoxStylesTest, TexturedBoxStylesDrawTheirBoxFrameByFrame) {
  // Style 5 grows from the centre (q = 0.4 on its first frame, never below 24) and fades
  // out by 46 a frame.
  MessagePrinter p = printer(kMessageOpening);
  p.box_x() = 60;
  p.box_y() = 40;
  p.box_width() = 100;
  p.box_height() = 50;
  EXPECT_EQ(draw(p, 5), (std::vector{box({90, 55, 40, 24, 5, 0, 0, 255, 255})}));
  p.state() = kMessageClosing;
  EXPECT_EQ(draw(p, 5), (std::vector{box({60, 40, 100, 50, 5, 0, 1, 209, 209})}));

  // Style 6 at the printer's box: 80 then 128 while opening, 255 open, 208 closing.
  p = printer(kMessageOpening);
  p.box_x() = 20;
  p.box_y() = 28;
  p.box_width() = 280;
  p.box_height() = 58;
  EXPECT_EQ(draw(p, 6), (std::vector{box({20, 28, 280, 58, 6, 0, 1, 80, 80})}));
  EXPECT_EQ(draw(p, 12), (std::vector{box({20, 28, 280, 58, 6, 0, 1, 128, 128})}));
  p.state() = kMessagePrinting;
  EXPECT_EQ(draw(p, 15), (std::vector{box({20, 28, 280, 58, 6, 0, 0, 255, 255})}));
  p.state() = kMessageClosing;
  EXPECT_EQ(draw(p, 13), (std::vector{box({20, 28, 280, 58, 6, 0, 1, 208, 208})}));

  // Style 9: its fixed panel, then its two pictures from the parser's blocks.
  p = printer(kMessagePrinting);
  for (int k = 0; k < 4; ++k)
    p.style_buffers(k) = 0x80600000u + 0x1000u * static_cast<uint32_t>(k);
  const auto blit = [](std::vector<uint32_t> words) { return RecordedCall{"blit", std::move(words)}; };
  EXPECT_EQ(draw(p, 9), (std::vector{box({40, 28, 240, 58, 6, 0, 0, 255, 255}),
                                     blit({0x80600000, 150, 105, 2, 0, 0x80601000, 85, 97, 10, 10, 300, 220, 255}),
                                     blit({0x80602000, 70, 95, 2, 1, 0x80603000, 160, 102, 10, 10, 300, 220, 255})}));

  // Style 14 has no box.
  EXPECT_TRUE(draw(p, 14).empty());
}

TEST_F(BoxStylesTest, ThePanelOfStylesSevenAndEightIsFourCornersAndFiveTiles) {
  const MessagePrinter p = printer(kMessageOpening);
  const auto corner = [](uint32_t image, uint32_t palette, int32_t x, int32_t y, int32_t alpha) {
    return RecordedCall{"blit", {image, 16, 16, 2, 0, palette, word(x), word(y), 10, 10, 310, 230, word(alpha)}};
  };
  // Style 7 is 72 high; its first opening frame is at alpha 80.
  EXPECT_EQ(draw(p, 7),
            (std::vector{corner(0x802EC5F0, 0x802ECD10, 20, 28, 80), corner(0x802EC670, 0x802ECD10, 284, 28, 80),
                         corner(0x802EC6F0, 0x802ECD10, 20, 84, 80), corner(0x802EC770, 0x802ECD10, 284, 84, 80)}));
  // The top edge, 32 x 16, repeating across (36, 28)-(284, 44).
  const Words top = {{0xFD48000F, 0x802EC870}, {0xF5480400, 0x07010050},
                     {0xE6000000, 0},          {0xF4000000, 0x0703E03C},
                     {0xE7000000, 0},          {0xF5400400, 0x00010050},
                     {0xF2000000, 0x0007C03C}, {0xE4000000 | (284 * 4) << 12 | 44 * 4, (36 * 4) << 12 | 28 * 4},
                     {0xE1000000, 0},          {0xF1000000, 0x04000400}};
  const Words w = list();
  const auto first = std::find_if(w.begin(), w.end(), [](const auto& c) { return c.first >> 24 == 0xFD; });
  ASSERT_GE(w.end() - first, 10);
  EXPECT_EQ(Words(first, first + 10), top);
  struct Tile {
    uint32_t image, left, top, right, bottom;
    bool operator==(const Tile&) const = default;
  };
  const auto tiles = [&] {
    std::vector<Tile> out;
    const Words words = list();
    uint32_t image = 0;
    for (const auto& [w0, w1] : words) {
      if (w0 >> 24 == 0xFD)
        image = w1;
      if (w0 >> 24 == 0xE4)
        out.push_back({image, (w1 >> 12 & 0xFFF) / 4, (w1 & 0xFFF) / 4, (w0 >> 12 & 0xFFF) / 4, (w0 & 0xFFF) / 4});
    }
    return out;
  };
  EXPECT_EQ(tiles(), (std::vector<Tile>{{0x802EC870, 36, 28, 284, 44},
                                        {0x802EC970, 20, 44, 36, 84},
                                        {0x802ECAB0, 284, 44, 300, 84},
                                        {0x802ECBF0, 36, 84, 284, 100},
                                        {0x802ECCF0, 36, 44, 284, 84}}));

  // Style 8 keeps the parser's height and has its own last corner and palette.
  p.state() = kMessagePrinting;
  p.box_height() = 50;
  const std::vector<RecordedCall> eight = draw(p, 8);
  ASSERT_EQ(eight.size(), 4u);
  EXPECT_EQ(eight[3], corner(0x802EC7F0, 0x802ECD30, 284, 62, 255));
  EXPECT_EQ(tiles().back(), (Tile{0x802ECCF0, 36, 44, 284, 62}));
}

}  // namespace
}  // namespace box_styles_test
}  // namespace game
