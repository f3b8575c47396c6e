// Drawing print buffers: the display-list words of one drawn glyph line, worked out from
// the command layouts apart from the encoders; the render state the walk re-sends, cut
// glyphs, pen codes, animations and the immediate drawing of a whole message.

#include <gtest/gtest.h>

#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "message_fixture.h"

namespace game {
namespace message_drawing_test {
namespace {

using testing::Bytes;
using Words = std::vector<std::pair<uint32_t, uint32_t>>;

constexpr guest::addr_t kList = 0x80400000;
constexpr guest::addr_t kRasters = 0x80520000;

class MessageDrawingTest : public testing::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = display_list_pool_address(0);
    data::display_list_pool_index(rdram) = 0;
    data::matrix_slot_count(rdram) = 0;
    data::message_last_draw_end(rdram) = 0;
  }
  Words list() const {
    Words words;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      words.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return words;
  }
  // The printer with `codes` parsed whole into its print buffer.
  MessagePrinter parsed(const Bytes& codes) {
    const MessagePrinter p = printer_on(codes);
    msg_copy_to_print_buffer(rdram, p, 1, 1);
    return p;
  }
  // The texture rectangles drawn: {left, top, right, bottom, s, t} in pixels and texels x 32.
  struct Rect {
    uint32_t left, top, right, bottom, s, t;
    bool operator==(const Rect&) const = default;
  };
  std::vector<Rect> rectangles() const {
    const Words words = list();
    std::vector<Rect> rects;
    for (size_t i = 0; i + 1 < words.size(); ++i)
      if (words[i].first >> 24 == 0xE4)
        rects.push_back({(words[i].second >> 12 & 0xFFF) / 4, (words[i].second & 0xFFF) / 4,
                         (words[i].first >> 12 & 0xFFF) / 4, (words[i].first & 0xFFF) / 4, words[i + 1].second >> 16,
                         words[i + 1].second & 0xFFFF});
    return rects;
  }
  // The glyph rasters loaded, as glyph codes of font 0 mode 0.
  std::vector<uint32_t> glyphs_loaded() const {
    std::vector<uint32_t> codes;
    for (const auto& [w0, w1] : list())
      if (w0 >> 24 == 0xFD && w1 >= kRasters && w1 < kRasters + 0x10000)
        codes.push_back((w1 - kRasters) / 128);
    return codes;
  }
};

// Block-load words of a 16 x 16 glyph raster and its texture rectangle.
Words glyph_words(uint32_t raster, uint32_t x, uint32_t y) {
  const uint32_t texels = (16 * 16 + 3) / 4 - 1, dxt = (1 + 0x7FF) / 1;
  return {{0xFD500000, raster},
          {0xF5500000, 0x07000000},
          {0xE6000000, 0},
          {0xF3000000, 0x07000000 | texels << 12 | dxt},
          {0xE7000000, 0},
          {0xF5400000 | 1 << 9, 0},
          {0xF2000000, (15 * 4) << 12 | 15 * 4},
          {0xE4000000 | ((x + 16) * 4) << 12 | (y + 16) * 4, (x * 4) << 12 | y * 4},
          {0xE1000000, 0},
          {0xF1000000, 0x04000400}};
}

TEST_F(MessageDrawingTest, AGlyphLineIsOnePaletteLoadAndARectanglePerGlyph) {
  const MessagePrinter p = parsed({0x10, 0x11, 0xFD});
  appendGfx_message(rdram, p, 20, 30, 0, 0, 0, 0);
  const uint32_t second_x = 20 + testing::glyph_width(0, 0, 0x10);
  Words expected = {{0xE7000000, 0},          {0xDE000000, 0x8014C500}, {0xFD100000, 0x802F4560}, {0xE8000000, 0},
                    {0xF5000100, 0x07000000}, {0xE6000000, 0},          {0xF0000000, 0x0703C000}, {0xE7000000, 0}};
  for (const auto& w : glyph_words(kRasters + 128 * 0x10, 20, 30))
    expected.push_back(w);
  for (const auto& w : glyph_words(kRasters + 128 * 0x11, second_x, 30))
    expected.push_back(w);
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(list(), expected);
  EXPECT_EQ(data::message_last_draw_end(rdram), data::display_list_head(rdram));

  // Nothing came between: the second call does not re-send the render state.
  const guest::addr_t second = data::display_list_head(rdram);
  appendGfx_message(rdram, p, 20, 30, 0, 0, kDrawFullScissor, 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, second), 0xED000000u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, second + 4), 0x004FC3BCu);
  EXPECT_EQ(guest::load<uint32_t>(rdram, second + 8), 0xFD100000u);
}

TEST_F(MessageDrawingTest, TranslucentTextSetsItsModesOnceAndAnEmptyBufferOnlyCloses) {
  const MessagePrinter p = parsed({0x10, 0x11, 0xFD});
  appendGfx_message(rdram, p, 20, 30, 0, 0, kDrawGivenOpacity, 128);
  const Words words = list();
  ASSERT_GE(words.size(), 6u);
  EXPECT_EQ(Words(words.begin() + 2, words.begin() + 6),
            (Words{{0xE7000000, 0}, {0xE200001C, 0x00504B40}, {0xFCFF97FF, 0xFF2CFE7F}, {0xFA000000, 0x80}}));
  int primitive_colours = 0;
  for (const auto& w : words)
    primitive_colours += w.first == 0xFA000000 ? 1 : 0;
  EXPECT_EQ(primitive_colours, 1) << "the second glyph keeps the alpha sent";

  // Opacity 0 hides every glyph; the empty buffer draws only the closing sync.
  data::display_list_head(rdram) = kList;
  appendGfx_message(rdram, p, 20, 30, 0, 0, kDrawGivenOpacity, 0);
  EXPECT_TRUE(rectangles().empty());
  data::message_last_draw_end(rdram) = kList;
  data::display_list_head(rdram) = kList;
  appendGfx_message(rdram, parsed({0xFD}), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(list(), (Words{{0xE7000000, 0}}));
}

TEST_F(MessageDrawingTest, GlyphsAreCutAtTheClipRectangle) {
  // Style 14 clips to (60, 110)-(260, 160) and puts the text at (60, 108).
  const MessagePrinter p = parsed({0xFC, 0x0E, 0x10, 0xF0, 0xF0, 0x10, 0xFD});
  appendGfx_message(rdram, p, -5, 10, 0, 0, 0, 0);
  const std::vector<Rect> rects = rectangles();
  ASSERT_EQ(rects.size(), 2u);
  // Left: five pixels cut, half a texel more; top is not cut (y = 118).
  EXPECT_EQ(rects[0], (Rect{60, 118, 71, 134, static_cast<uint32_t>((5.0 + 0.5) * 32), 0}));
  // Two lines down at y = 150 the glyph is cut at the clip bottom.
  EXPECT_EQ(rects[1], (Rect{55 + 5, 150, 71, 160, static_cast<uint32_t>((5.0 + 0.5) * 32), 0}));

  // Above the clip top the texture starts lower, with no half texel.
  data::display_list_head(rdram) = kList;
  const MessagePrinter q = parsed({0xFC, 0x0E, 0x10, 0xFD});
  appendGfx_message(rdram, q, 0, -4, 0, 0, 0, 0);
  ASSERT_EQ(rectangles().size(), 1u);
  EXPECT_EQ(rectangles()[0], (Rect{60, 110, 76, 120, 0, 6 * 32}));
  // ... unless the printer lets glyphs at y >= 0 reach above it.
  data::display_list_head(rdram) = kList;
  q.flags() |= MessagePrinter::kNoClipTop;
  appendGfx_message(rdram, q, 0, -4, 0, 0, 0, 0);
  ASSERT_EQ(rectangles().size(), 1u);
  EXPECT_EQ(rectangles()[0], (Rect{60, 104, 76, 120, 0, 0}));
}

TEST_F(MessageDrawingTest, NarrowFontsLoadTheirGlyphsAsTiles) {
  MessageFont(rdram, data::message_fonts(rdram, 1)).cell_width() = 8;
  const MessagePrinter p = parsed({0xFF, 0x00, 0x01, 0x10, 0xFD});
  appendGfx_message(rdram, p, 0, 0, 0, 0, 0, 0);
  const Words words = list();
  const uint32_t raster = kRasters + 128 * 0x10;
  const auto at = std::find(words.begin(), words.end(), std::pair<uint32_t, uint32_t>{0xFD480003, raster});
  ASSERT_NE(at, words.end());
  EXPECT_EQ(Words(at, at + 4), (Words{{0xFD480003, raster},
                                      {0xF5480200, 0x07000000},
                                      {0xE6000000, 0},
                                      {0xF4000000, 0x07000000 | (7 * 2) << 12 | 15 * 4}}));
}

TEST_F(MessageDrawingTest, PenCodesMoveTheTextAndMarkOptions) {
  const uint32_t gw = testing::glyph_width(0, 0, 0x10);
  // Source codes: FF 10 (pen x), FF 11 (pen y), FF 1E (option mark), FF 29 (centring),
  // FF 0B (fixed advance).
  const MessagePrinter p = parsed({0xFF, 0x10, 0x00, 0x28, 0x10, 0xFF, 0x11, 0x0C, 0x10, 0xF0, 0xFF, 0x1E,
                                   0x05, 0xFF, 0x29, 0x02, 0x10, 0xFF, 0x0B, 0x04, 0x10, 0x10, 0xFD});
  p.measured_width() = 10;
  appendGfx_message(rdram, p, 20, 0, 3, 2, 0, 0);
  const std::vector<Rect> rects = rectangles();
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects[0].left, 60u);
  EXPECT_EQ(rects[0].top, 0u) << "the pen y 0 less the scroll 2 is cut at the clip top";
  EXPECT_EQ(rects[1].top, 12u - 2u) << "FF 09 sets the pen y; the scroll is subtracted";
  EXPECT_EQ(rects[1].left, 60u + gw);
  // After the line break (14 + 2 pixels): the option mark, then the text is re-centred
  // about x 2 by half the measured width.
  EXPECT_EQ(p.option_x(5), static_cast<int16_t>(0 - 3 - 6));
  EXPECT_EQ(p.option_y(5), static_cast<int16_t>(12 + 16 - 2 - 1));
  EXPECT_EQ(rects[2].left, 20u + 2u - 10u / 2u);
  EXPECT_EQ(rects[3].left - rects[2].left, gw);
  EXPECT_EQ(rects[4].left - rects[3].left, 4u) << "FF 05 fixes the advance";
}

TEST_F(MessageDrawingTest, AnAnimationDrawsOnlyItsCurrentFrame) {
  const MessagePrinter p = printer_on({0xFD});
  const Bytes buffer = {0xFF, 0x11, 0x00, 0x00, 0x02, 0x10, 0xFF, 0x11, 0x00,
                        0x01, 0x00, 0x11, 0xFF, 0x12, 0x00, 0x00, 0x12, 0xFB};
  for (size_t i = 0; i < buffer.size(); ++i)
    p.print_buffer(static_cast<int32_t>(i)) = buffer[i];
  p.print_pos() = static_cast<uint16_t>(buffer.size() - 1);
  const auto draw = [&] {
    data::display_list_head(rdram) = kList;
    appendGfx_message(rdram, p, 0, 0, 0, 0, 0, 0);
    return glyphs_loaded();
  };
  EXPECT_EQ(draw(), (std::vector<uint32_t>{0x10, 0x12}));
  EXPECT_EQ(p.anim_timer(0), 2);
  EXPECT_EQ(draw(), (std::vector<uint32_t>{0x10, 0x12}));
  p.anim_timer(0) = 0;  // counted down by the printer update
  EXPECT_EQ(draw(), (std::vector<uint32_t>{0x11, 0x12}));
  EXPECT_EQ(p.anim_frame(0), 1);
  EXPECT_EQ(p.anim_timer(0), -2) << "a frame with delay 0 stays";
  EXPECT_EQ(draw(), (std::vector<uint32_t>{0x11, 0x12}));
}

TEST_F(MessageDrawingTest, ImmediateDrawingPrintsAndDrawsAWholeMessage) {
  message_block({{{0xFD}, {0x10, 0xF1, 0x11, 0xFD}}});
  const guest::addr_t probe = general_heap_alloc(rdram, 0x10);
  general_heap_free(rdram, probe);
  msg_draw_immediate(rdram, 0x00001, 50, 60, 255, 3, 0);
  EXPECT_EQ(glyphs_loaded(), (std::vector<uint32_t>{0x10, 0x11})) << "the wait does not stop a whole copy";
  const Words words = list();
  EXPECT_NE(std::find(words.begin(), words.end(), std::pair<uint32_t, uint32_t>{0xFD100000, 0x802F4560 + 48}),
            words.end())
      << "palette 3";
  EXPECT_EQ(rectangles()[0].left, 50u);
  EXPECT_EQ(general_heap_alloc(rdram, 0x10), probe) << "the text's block is freed";

  // By address, with the shadow: a dark copy two pixels right and down first.
  data::display_list_head(rdram) = kList;
  msg_draw_immediate(rdram, text({0x10, 0xFD}), 50, 60, 255, -1, 8);
  const std::vector<Rect> rects = rectangles();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].left, 52u);
  EXPECT_EQ(rects[0].top, 62u);
  EXPECT_EQ(rects[1].left, 50u);

  data::display_list_head(rdram) = kList;
  msg_draw_immediate(rdram, 0, 50, 60, 255, -1, 0);
  EXPECT_TRUE(list().empty());
}

TEST_F(MessageDrawingTest, BoxStylesLayOutTheirBoxesAndStepTheirOpenings) {
  const auto draw_style = [&](uint8_t style, MessagePrinter p) {
    p.print_buffer(0) = 0xF8;
    p.print_buffer(1) = style;
    p.print_buffer(2) = 0xFB;
    data::display_list_head(rdram) = kList;
    appendGfx_message(rdram, p, 0, 0, 0, 0, 0, 0);
  };
  const MessageDrawState state(rdram, data::kMessageDrawStateRecord);
  // Style 4: a bubble above its speaker, sized by the lines of the text, kept on screen.
  struct Bubble {
    int16_t speaker_x;
    uint8_t lines;
    int16_t x, y;
    uint16_t width, height;
  };
  const Bubble bubbles[] = {
      {10, 1, 18, 76, 136, 36}, {300, 1, 166, 76, 136, 36}, {160, 3, 84, 54, 152, 58}, {160, 5, 84, 44, 152, 68}};
  for (const Bubble& b : bubbles) {
    const MessagePrinter p = printer_on({0xFD});
    p.state() = kMessagePrinting;
    p.speaker_x() = b.speaker_x;
    p.speaker_y() = 150;
    p.measured_width() = 100;
    p.measured_page_lines() = b.lines;
    draw_style(4, p);
    EXPECT_EQ(p.box_x(), b.x) << b.speaker_x << " " << int{b.lines};
    EXPECT_EQ(p.box_y(), b.y) << b.speaker_x << " " << int{b.lines};
    EXPECT_EQ(p.box_width(), b.width) << int{b.lines};
    EXPECT_EQ(p.box_height(), b.height) << int{b.lines};
    EXPECT_EQ(p.arrow_x(), b.x + b.width - 30);
    EXPECT_EQ(state.clip_left(), 20);
    EXPECT_EQ(state.clip_right(), 300);
    EXPECT_EQ(state.clip_top(), state.text_origin_y() + b.y);
  }

  // Style 6: four frames of opening, then open; its clip and arrow follow the box.
  const MessagePrinter p = printer_on({0xFD});
  p.box_x() = 20;
  p.box_y() = 28;
  p.box_width() = 280;
  p.box_height() = 58;
  p.state() = kMessageOpening;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.state(), kMessageOpening) << i;
    draw_style(6, p);
  }
  EXPECT_EQ(p.state(), kMessagePrinting);
  EXPECT_EQ(p.open_step(), 4);
  EXPECT_EQ((std::array<int32_t, 4>{state.clip_left(), state.clip_top(), state.clip_right(), state.clip_bottom()}),
            (std::array<int32_t, 4>{25, 32, 292, 81}));
  EXPECT_EQ(p.arrow_x(), 292 - 17);
  EXPECT_EQ(p.arrow_y(), 81 - 17);
  p.state() = kMessageClosing;
  for (int i = 0; i < 4; ++i)
    draw_style(6, p);
  EXPECT_NE(p.flags() & MessagePrinter::kFree, 0u) << "closed after four frames";
}

}  // namespace
}  // namespace message_drawing_test
}  // namespace game
