// Number text: the glyph rows drawn for a table of values, positions, styles and flags,
// against the decimal text of the host's snprintf and words worked out from the command
// layouts apart from the encoders.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "boot_core/utilities.h"
#include "data/boot_core.h"
#include "game_data/display_list.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/number_text.h"

namespace game {
namespace number_text_test {
namespace {

using Words = std::vector<std::pair<uint32_t, uint32_t>>;
// Each style's glyphs get a 0x1000-byte block from kGlyphs on. Ten glyphs of the larger style take
// 10 * 128 = 1280 bytes, so the two blocks do not overlap and an image address identifies both
// style and digit.
constexpr guest::addr_t kList = 0x80400000, kGlyphs = 0x80600000;

// One row of the guest's style table. A glyph holds 4 bits per pixel, so bytes must equal width /
// 2 * height: 8 / 2 * 10 = 40 and 16 / 2 * 16 = 128. The advance table is indexed by digit; fixed
// replaces it when flag 2 is set.
struct Style {
  uint32_t width, height, bytes;
  uint8_t advance[10];
  uint8_t fixed;
};
constexpr Style kStyles[] = {{8, 10, 40, {6, 4, 7, 7, 8, 7, 7, 6, 7, 7}, 8},
                             {16, 16, 128, {9, 5, 9, 9, 10, 9, 9, 9, 9, 9}, 11}};

class NumberTextTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    data::display_list_head(rdram) = kList;
    guest::write_string(rdram, data::kDigitCharacters, "0123456789ABCDEF");
    for (uint32_t s = 0; s < 2; ++s) {
      // Records are 20 bytes: image address at 0, glyph bytes at 4, width at 5, height at 6, ten
      // advances from 7 and the fixed advance at 17. Two records end at 0x8014C368, the address of
      // the display list that expected() calls first.
      const guest::addr_t a = 0x8014C340 + 20 * s;
      guest::store<uint32_t>(rdram, a, kGlyphs + 0x1000 * s);
      guest::store<uint8_t>(rdram, a + 4, static_cast<uint8_t>(kStyles[s].bytes));
      guest::store<uint8_t>(rdram, a + 5, static_cast<uint8_t>(kStyles[s].width));
      guest::store<uint8_t>(rdram, a + 6, static_cast<uint8_t>(kStyles[s].height));
      for (uint32_t d = 0; d < 10; ++d)
        guest::store<uint8_t>(rdram, a + 7 + d, kStyles[s].advance[d]);
      guest::store<uint8_t>(rdram, a + 17, kStyles[s].fixed);
    }
  }
  // Reads 8-byte commands from kList up to the current head, so a test that draws twice must put
  // the head back to kList first or it gets both drawings.
  Words list() const {
    Words words;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      words.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return words;
  }
};

// The ten commands of one glyph, from the command layouts.
void append_glyph(Words& w, uint32_t style, uint32_t digit, int32_t x, int32_t y) {
  const Style& s = kStyles[style];
  // Digit 7 of style 0 lies at 0x80600000 + 7 * 40 = 0x80600118.
  const uint32_t image = kGlyphs + 0x1000 * style + digit * s.bytes;
  // The row length in 64-bit words, rounded up, in the tile command's line field. Widths 8 and 16
  // take 4 and 8 bytes a row, so both give one word, 0x200.
  const uint32_t line = (((s.width >> 1) + 7) >> 3) << 9;
  // Made unsigned so that a negative position wraps into the 12-bit coordinate field without
  // shifting a signed value. A shadow at -8 gives 4 * -8 = -32, which is 0xFE0 after the mask.
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  const Words glyph = {
      {0xFD480000 | (((s.width >> 1) - 1) & 0xFFF), image},
      {0xF5480000 | line, 0x07000000},
      {0xE6000000, 0},
      {0xF4000000, 0x07000000 | ((2 * (s.width - 1)) & 0xFFF) << 12 | ((4 * (s.height - 1)) & 0xFFF)},
      {0xE7000000, 0},
      {0xF5400000 | line, 0},
      {0xF2000000, ((4 * (s.width - 1)) & 0xFFF) << 12 | ((4 * (s.height - 1)) & 0xFFF)},
      {0xE4000000 | ((4 * (ux + s.width)) & 0xFFF) << 12 | ((4 * (uy + s.height)) & 0xFFF),
       ((4 * ux) & 0xFFF) << 12 | ((4 * uy) & 0xFFF)},
      {0xE1000000, 0},
      {0xF1000000, 0x04000400},
  };
  w.insert(w.end(), glyph.begin(), glyph.end());
}

// What the number text of a non-negative value appends.
Words expected(int32_t value, int32_t x, int32_t y, uint32_t style, uint32_t palette, uint32_t opacity,
               uint32_t flags) {
  // Outside 2 to 242 nothing is appended, not even the opening list call. The lower bound also
  // keeps y - 2, the row of the main glyphs, from going negative.
  if (y < 2 || y > 242)
    return {};
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  // Ten digits are enough for the largest int32_t, 2147483647.
  const int n = std::min<int>(static_cast<int>(std::strlen(text)), 10);
  std::vector<int32_t> positions(static_cast<size_t>(n));
  // Needs a digit at text[i]: a minus sign would index the advances at -3, which is why negative
  // values have a test of their own.
  const auto advance = [&](int i) {
    return (flags & 2) != 0 ? kStyles[style].fixed : kStyles[style].advance[text[i] - '0'];
  };
  // Left alignment: x is the left edge of the first digit, and each advance moves the next one.
  int32_t cursor = x;
  if ((flags & 1) == 0) {
    for (int i = 0; i < n; ++i) {
      positions[static_cast<size_t>(i)] = cursor;
      cursor += advance(i);
    }
  } else {
    // Right alignment: x is the right edge, so the digits are walked from the last and the advance
    // is taken off before the position is stored. With style 0, 42 at 100 puts the 2 at 100 - 7 =
    // 93 and the 4 at 93 - 8 = 85.
    for (int i = n - 1; i >= 0; --i) {
      cursor -= advance(i);
      positions[static_cast<size_t>(i)] = cursor;
    }
  }
  Words w = {{0xDE000000, 0x8014C368}};
  // The shadows of all digits come before any main glyph, so the main glyphs land on top. They
  // have no horizontal limit, and their offset of 2 in x against the main pass's y - 2 puts them 2
  // right and 2 below.
  if ((flags & 4) != 0)
    for (int i = 0; i < n; ++i) {
      w.insert(w.end(),
               {{0xE7000000, 0}, {0xE200001C, 0x00504240}, {0xFCFF97FF, 0xFF2DFEFF}, {0xFA000000, 0x28282848}});
      append_glyph(w, style, static_cast<uint32_t>(text[i] - '0'), positions[static_cast<size_t>(i)] + 2, y);
      w.push_back({0xE7000000, 0});
    }
  // Full opacity uses a mode without a primitive colour; any other value, 0 included, goes into
  // the low byte of a white one.
  if (opacity == 255)
    w.insert(w.end(), {{0xE200001C, 0x0F0A7008}, {0xFCFFFFFF, 0xFFFCF279}});
  else
    w.insert(w.end(), {{0xE200001C, 0x00504240}, {0xFCFFB3FF, 0xFF64FE7F}, {0xFA000000, 0xFFFFFF00 | opacity}});
  // Palettes are 16 bytes apart, so palette 3 is loaded from 0x802F4560 + 48 = 0x802F4590.
  w.insert(w.end(), {{0xFD100000, 0x802F4560 + 16 * palette},
                     {0xE8000000, 0},
                     {0xF5000100, 0x07000000},
                     {0xE6000000, 0},
                     {0xF0000000, 0x0703C000},
                     {0xE7000000, 0}});
  for (int i = 0; i < n; ++i) {
    const int32_t p = positions[static_cast<size_t>(i)];
    // A skipped digit still takes its space, as the positions are already fixed. For 305 at 318
    // with the fixed advance 11 they are 318, 329 and 340, and only the 3 is drawn.
    if (p >= 1 && p <= 319)
      append_glyph(w, style, static_cast<uint32_t>(text[i] - '0'), p, y - 2);
  }
  w.push_back({0xE7000000, 0});
  return w;
}

TEST_F(NumberTextTest, ValuesAreDrawnAsPlacedDigitGlyphs) {
  struct Case {
    int32_t value, x, y;
    uint32_t style, palette, opacity, flags;
  };
  // The rows sit on the limits: y of 2 and 242 draws, 1 and 243 draws nothing, 0 still gives one
  // digit, and 86420 right-aligned at 1 puts every digit left of the screen, leaving only shadows.
  const Case cases[] = {
      {0, 20, 30, 0, 0, 255, 0},
      {42, 100, 50, 0, 3, 255, 1},
      {42, 100, 50, 0, 3, 255, 3},
      {1234567890, 10, 2, 1, 1, 128, 4},
      {2147483647, 300, 242, 0, 5, 200, 5},
      {907, 0, 100, 0, 2, 255, 4},
      {305, 318, 120, 1, 7, 128, 2},
      {99, 12, 1, 0, 0, 255, 0},
      {99, 12, 243, 0, 0, 255, 4},
      {86420, 1, 200, 1, 4, 0, 7},
  };
  for (const Case& c : cases) {
    data::display_list_head(rdram) = kList;
    msg_draw_number_text(rdram, c.value, c.x, c.y, static_cast<int32_t>(c.style), static_cast<int32_t>(c.palette),
                         static_cast<int32_t>(c.opacity), static_cast<int32_t>(c.flags));
    EXPECT_EQ(list(), expected(c.value, c.x, c.y, c.style, c.palette, c.opacity, c.flags))
        << c.value << " at " << c.x << "," << c.y << " flags " << c.flags;
  }
}

TEST_F(NumberTextTest, PositionsFollowTheAlignmentAndThePassesTheirOwnXTests) {
  // Right-aligned 42 at 100 with a fixed advance of 8: glyphs at 84 and 92.
  msg_draw_number_text(rdram, 42, 100, 50, 0, 0, 255, 3);
  const Words words = list();
  std::vector<uint32_t> lefts;
  // The second word of a 0xE4 rectangle holds the left edge in quarter pixels from bit 12.
  // Shifting by 14 drops the fraction as well: 84 is stored as 336 and comes back as 84.
  for (const auto& [w0, w1] : words)
    if ((w0 >> 24) == 0xE4)
      lefts.push_back((w1 >> 14) & 0x3FF);
  EXPECT_EQ(lefts, (std::vector<uint32_t>{84, 92}));
  // A glyph at 0 is skipped in the main pass but its shadow at 2 is drawn.
  data::display_list_head(rdram) = kList;
  msg_draw_number_text(rdram, 5, 0, 50, 0, 0, 255, 4);
  lefts.clear();
  for (const auto& [w0, w1] : list())
    if ((w0 >> 24) == 0xE4)
      lefts.push_back((w1 >> 14) & 0x3FF);
  EXPECT_EQ(lefts, (std::vector<uint32_t>{2}));
}

TEST_F(NumberTextTest, AMinusSignKeepsItsPlaceWithoutAGlyph) {
  msg_draw_number_text(rdram, -7, 50, 50, 0, 0, 255, 0);
  Words images;
  std::vector<uint32_t> lefts;
  for (const auto& [w0, w1] : list()) {
    // The palette load is also a 0xFD command, so it is left out to keep just the glyph images.
    if ((w0 >> 24) == 0xFD && w0 != 0xFD100000)
      images.emplace_back(w0, w1);
    if ((w0 >> 24) == 0xE4)
      lefts.push_back((w1 >> 14) & 0x3FF);
  }
  // Only the 7 is drawn, one digit-0 advance (6) after the sign's place.
  EXPECT_EQ(images, (Words{{0xFD480003, kGlyphs + 7 * 40}}));
  EXPECT_EQ(lefts, (std::vector<uint32_t>{56}));
}

}  // namespace
}  // namespace number_text_test
}  // namespace game
