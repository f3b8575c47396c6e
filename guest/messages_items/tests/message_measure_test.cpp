// The text variables, the advance of one code, the measures of whole messages against a
// small model of the fonts written apart from the code, and the integer logarithm.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "boot_core/utilities.h"
#include "data/boot_core.h"
#include "message_fixture.h"
#include "messages_items/image_blits.h"

namespace game {
namespace message_measure_test {
namespace {

using testing::Bytes;

// Writes texts into guest memory, runs the measuring functions on them and compares the answers
// with a host-side model or with widths worked out from the fixture's fonts. The helper measure()
// gathers the six results of get_msg_properties, and Model::of returns the same six in the same
// order, so the two compare directly. Other tests go through the advance of single codes, the text
// variables and the integer logarithm. Fonts, heap and cartridge come from MessageTest, whose
// set-up has to run before a test writes its own data.
class MessageMeasureTest : public testing::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    guest::write_string(rdram, data::kDigitCharacters, "0123456789ABCDEF");
  }
  // Reads up to and with the end code 0xFD. A variable with no end code gives kTextVariableSize
  // bytes, so a lost terminator shows as a failed comparison and not as a read without end.
  Bytes variable(int32_t n) const {
    Bytes bytes;
    for (uint32_t i = 0; i < kTextVariableSize; ++i) {
      bytes.push_back(guest::load<uint8_t>(rdram, text_variable(n) + i));
      if (bytes.back() == 0xFD)
        break;
    }
    return bytes;
  }
  // The fields stand in the order of get_msg_properties' result pointers; measure() fills them by
  // position.
  struct Results {
    int32_t height, width, line_chars, lines, page_lines, spaces;
    bool operator==(const Results&) const = default;
  };
  // The result words lie 0x3000 bytes past kText, clear of the short texts these tests write
  // there.
  Results measure(int32_t message, int32_t flags = 0) {
    constexpr guest::addr_t kResults = 0x80503000;
    // The words start at -7, a value no measure gives, so a call that writes nothing can be told
    // from one that writes zeros.
    for (uint32_t i = 0; i < 6; ++i)
      guest::store<int32_t>(rdram, kResults + 4 * i, -7);
    get_msg_properties(rdram, message, kResults, kResults + 4, kResults + 8, kResults + 12, kResults + 16,
                       kResults + 20, flags);
    const auto at = [&](uint32_t i) { return guest::load<int32_t>(rdram, kResults + 4 * i); };
    return {at(0), at(1), at(2), at(3), at(4), at(5)};
  }
};

// The measures of a text of glyphs, spaces, line and page ends, mode and font codes, as
// the fonts of the fixture give them.
struct Model {
  int32_t font = 0, mode = 0;
  // Both lists start with one open line, so back() and max_element have an element even for an
  // empty text.
  std::vector<int32_t> line_widths{0}, line_chars{0};
  std::vector<int32_t> pages;
  int32_t page = 0, spaces = 0, lines = 0;

  // The result is cut to a whole number: with the fixed advance 9 of font 0's mode 1, a 0xF9 space
  // is 9 / 2 = 4 wide.
  int32_t space_width(uint8_t code) const {
    const int32_t fixed = testing::kFixedAdvance[font][mode];
    if (code == 0xF7)
      return static_cast<int32_t>(fixed * testing::kTextNarrowFactor);
    return code == 0xF8 ? fixed : fixed / 2;
  }
  // A line counts from its first character, not from its break. The codes 10 F0 F0 10 therefore
  // give two lines, as the empty one between adds nothing.
  void character(int32_t width) {
    if (line_chars.back() == 0) {
      ++lines;
      ++page;
    }
    line_widths.back() += width;
    line_chars.back() += 1;
  }

  // The text must hold a font change as FF and the font number, without the function byte, and
  // must not end in a bare FF, since the byte after it is read unchecked.
  static std::array<int32_t, 6> of(const Bytes& text, int32_t start_font) {
    Model m;
    m.font = start_font;
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t c = text[i];
      if (c < 0x40) {
        m.character(testing::glyph_width(m.font, m.mode, c));
      } else if (c >= 0xF7 && c <= 0xF9) {
        ++m.spaces;
        m.character(m.space_width(c));
      } else if (c == 0xF0) {
        m.line_widths.push_back(0);
        m.line_chars.push_back(0);
      } else if (c == 0xF1 || c == 0xFB) {
        // A page end on a page without lines adds no page. A break in the middle of a line leaves
        // that line open, so the rest of it does not count towards the next page.
        if (m.page > 0)
          m.pages.push_back(m.page);
        m.page = 0;
      } else if (c >= 0xF3 && c <= 0xF6) {
        m.mode = c - 0xF3;
      } else if (c == 0xFF) {
        m.font = text[++i];
      }
    }
    // Once a page has ended, the page still open at the end of the text is left out, even if it is
    // longer. One line, a page end and then two new lines give 1, not 2.
    const int32_t page_lines = m.pages.empty() ? m.page : *std::max_element(m.pages.begin(), m.pages.end());
    // The height takes the line height of the font in force at the end for all lines: two lines
    // that end in font 1 are 2 * 16 = 32 high, whichever font they began in.
    return {testing::kFontLineHeight[m.font] * m.lines,
            *std::max_element(m.line_widths.begin(), m.line_widths.end()),
            *std::max_element(m.line_chars.begin(), m.line_chars.end()),
            m.lines,
            page_lines,
            m.spaces};
  }
};

TEST_F(MessageMeasureTest, RandomTextsMeasureAsTheModelOfTheirFontsSays) {
  std::mt19937 random(51);
  // 0xF0 is listed twice to make line breaks twice as likely as the other controls.
  const uint8_t controls[] = {0xF0, 0xF0, 0xF1, 0xFB, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFF};
  for (int trial = 0; trial < 300; ++trial) {
    Bytes codes;
    const int length = static_cast<int>(random() % 120);
    int breaks = 0;
    for (int i = 0; i < length; ++i) {
      if (random() % 4 != 0) {
        codes.push_back(static_cast<uint8_t>(random() % 0x40));
        continue;
      }
      const uint8_t c = controls[random() % std::size(controls)];
      // At most 30 breaks are kept, which makes at most 31 lines. The measuring code stops at 32
      // lines and the model knows no such limit, so longer texts would make the two disagree.
      if (c == 0xF0 && ++breaks > 30)
        continue;
      codes.push_back(c);
      // A font change must be followed by its function byte 00 and a font that the fixture has, 0
      // or 1.
      if (c == 0xFF) {
        codes.push_back(0x00);
        codes.push_back(static_cast<uint8_t>(random() % 2));
      }
    }
    Bytes message = codes;
    message.push_back(0xFD);
    // The model reads FF f as a font change: drop the function byte for it.
    Bytes model_text;
    // Only a 00 right after FF is dropped. In FF 00 00 the second 00 is the font number and stays,
    // because the byte before it is 00; a glyph 00 stays for the same reason, as FF is never
    // followed directly by a glyph here.
    for (size_t i = 0; i < codes.size(); ++i)
      if (!(codes[i] == 0x00 && i > 0 && codes[i - 1] == 0xFF))
        model_text.push_back(codes[i]);
    // Odd trials set bit 0 of the flags, so the same number serves the model as its starting font.
    const int32_t flags = trial % 2;
    const auto expected = Model::of(model_text, flags);
    const Results r = measure(text(message), flags);
    EXPECT_EQ((std::array<int32_t, 6>{r.height, r.width, r.line_chars, r.lines, r.page_lines, r.spaces}), expected)
        << "trial " << trial;
  }
}

TEST_F(MessageMeasureTest, MeasuresFollowTheFunctionCodes) {
  // 3 + (16 * 7) % 11 = 5, the width of glyph 0x10 in font 0, mode 0.
  const int32_t g = testing::glyph_width(0, 0, 0x10);
  struct Case {
    const char* name;
    Bytes text;
    int32_t width, lines;
  };
  // Variable 1 holds two glyphs, so the case that prints one glyph and then FF 28 01 is 3 * g
  // wide.
  text({0x10, 0x10, 0xFD}, text_variable(1));
  // Where FF 01 or FF 04 stops the measure in the middle of a line, that line is counted but its
  // width is not: the second line holds two glyphs, yet the width stays g. In the skipped
  // arguments, 0x50 is a filler that would widen the line if it were taken for a glyph. The scale
  // of FF 0D is in sixteenths, so 0x0020 doubles the first glyph and FF 0E sets the second back.
  const Case cases[] = {
      {"an empty last line is not counted", {0x10, 0xF0, 0x10, 0xF0, 0xFD}, g, 2},
      {"FF 01 stops at once", {0x10, 0xF0, 0x10, 0x10, 0xFF, 0x01, 0x00, 0xF0, 0x10, 0xF0, 0x10, 0xFD}, g, 2},
      {"FF 04 before the end stops", {0x10, 0xF0, 0x10, 0x10, 0xFF, 0x04, 0xFD}, g, 2},
      {"FF 29 0 stops", {0x10, 0x10, 0xF0, 0xFF, 0x29, 0x00, 0x10, 0xF0, 0x10, 0xFD}, 2 * g, 1},
      {"skipped arguments",
       {0xF2, 0x40, 0xFC, 0x05, 0x50, 0x50, 0x50, 0x50, 0xFC, 0x09, 0x50, 0xFF, 0x16, 0x50, 0x50, 0x50,
        0xFF, 0x18, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0xFF, 0x26, 0x05, 0x50, 0xFF, 0x2C, 0x50,
        0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0xFF, 0x29, 0x01, 0xFF, 0x04, 0x10, 0x10, 0xFD},
       2 * g,
       1},
      {"a text variable adds its width", {0x10, 0xFF, 0x28, 0x01, 0xFD}, 3 * g, 1},
      {"a doubled scale", {0xFF, 0x0D, 0x00, 0x20, 0x10, 0xFF, 0x0E, 0x10, 0xFD}, 3 * g, 1},
      {"style 8's argument is measured as a glyph", {0xFC, 0x08, 0x10, 0xFD}, g, 1},
  };
  for (const Case& c : cases) {
    const Results r = measure(text(c.text));
    EXPECT_EQ(r.width, c.width) << c.name;
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_EQ(msg_measure_width(rdram, text(c.text), 0), c.width) << c.name;
    EXPECT_EQ(msg_count_lines(rdram, text(c.text)), c.lines) << c.name;
  }

  // Nothing is written for message 0; bit 0 of the flags starts in font 1.
  EXPECT_EQ(measure(0), (Results{-7, -7, -7, -7, -7, -7}));
  EXPECT_EQ(msg_measure_width(rdram, text({0x10, 0xFD}), 1), testing::glyph_width(1, 0, 0x10));
}

// Forty lines of one glyph are offered and 32 are counted.
TEST_F(MessageMeasureTest, AMeasurementStopsAt32Lines) {
  Bytes lines;
  for (int i = 0; i < 40; ++i)
    lines.insert(lines.end(), {static_cast<uint8_t>(i == 35 ? 0x3F : 0x10), 0xF0});
  lines.push_back(0xFD);
  EXPECT_EQ(measure(text(lines)).lines, 32);
  EXPECT_EQ(measure(text(lines)).width, testing::glyph_width(0, 0, 0x10)) << "line 35 is not reached";
}

TEST_F(MessageMeasureTest, MessagesByIdAreMeasuredFromTheCartridgeInAHeapBlock) {
  // Message 0 is only a filler, because id 0 stands for no message when measuring; the measured
  // text is message 1 of section 0.
  message_block({{{0xFD}, {0x10, 0xF8, 0x11, 0xFD}}});
  // Allocating and freeing a block shows which address the heap hands out next. Getting the same
  // address again after the measures proves that they left no block behind.
  const guest::addr_t probe = general_heap_alloc(rdram, 0x10);
  general_heap_free(rdram, probe);
  // The code 0xF8 is a full space, so it advances by the mode's whole fixed advance, 8.
  const int32_t spaces_width = testing::kFixedAdvance[0][0];
  EXPECT_EQ(msg_measure_width(rdram, 0, 0), 0);
  EXPECT_EQ(measure(0x00001).width, testing::glyph_width(0, 0, 0x10) + spaces_width + testing::glyph_width(0, 0, 0x11));
  EXPECT_EQ(measure(0x00001).spaces, 1);
  EXPECT_EQ(general_heap_alloc(rdram, 0x10), probe) << "the block is freed again";
}

// The spaces are F7, F8 and F9 in a message's text but F5, F6 and F7 in the print buffer, so one
// byte can have two advances: F7 is narrow in the first set and half in the second.
TEST_F(MessageMeasureTest, CharacterAdvancesByCodeSet) {
  struct Case {
    bool print;
    uint8_t code;
    int32_t font, mode;
    float scale;
    // A fixed advance other than 0 overrides the font; with 0 the width table or the mode's own
    // advance is used. The text function takes the table for 1, while the print function looks for
    // 0x100 and ignores 0xFF.
    int32_t fixed, table;
    int32_t advance;
  };
  const int32_t fixed01 = testing::kFixedAdvance[0][1];
  // Advances are cut to whole numbers after scaling: 7 * 1.5 = 10.5 gives 10. The narrow factors
  // of the two sets differ, as 10 shrinks to 6 in a text and 8 to 6 in the print buffer.
  const Case cases[] = {
      {false, 0xF0, 0, 0, 1.0f, 8, 1, 0},
      {false, 0xF9, 0, 0, 1.0f, 8, 1, 4},
      {false, 0x20, 0, 0, 1.0f, 8, 1, 8},
      {false, 0x20, 0, 0, 1.5f, 7, 1, 10},
      {false, 0xF7, 0, 0, 1.0f, 10, 1, 6},
      {false, 0xF8, 0, 1, 1.0f, 0, 1, fixed01},
      {false, 0x33, 1, 2, 1.0f, 0, 1, testing::glyph_width(1, 2, 0x33)},
      {false, 0x33, 1, 2, 1.0f, 0, 0, testing::kFixedAdvance[1][2]},
      {false, 0xFE, 0, 0, 1.0f, 8, 1, 0},
      {true, 0xF5, 0, 0, 1.0f, 8, 0, 6},
      {true, 0xF6, 0, 0, 2.0f, 8, 0, 16},
      {true, 0xF7, 0, 0, 1.0f, 9, 0, 4},
      {true, 0xF8, 0, 0, 1.0f, 8, 0, 0},
      {true, 0x33, 1, 3, 1.0f, 0, 0x100, testing::glyph_width(1, 3, 0x33)},
      {true, 0x33, 1, 3, 1.0f, 0, 0xFF, testing::kFixedAdvance[1][3]},
      {true, 0xF9, 1, 3, 1.0f, 0, 0x100, 0},
  };
  for (const Case& c : cases) {
    const int32_t advance = c.print ? msg_char_advance(rdram, c.code, c.font, c.mode, c.scale, c.fixed, c.table)
                                    : msg_raw_char_advance(rdram, c.code, c.font, c.mode, c.scale, c.fixed, c.table);
    EXPECT_EQ(advance, c.advance) << c.print << " " << int{c.code};
  }
  // Through the lookup, with the scale's bits in the fourth argument word.
  ctx.r4 = 0x20;
  ctx.r5 = 0;
  ctx.r6 = 0;
  ctx.r7 = std::bit_cast<uint32_t>(1.5f);
  // The first four argument words go in r4 to r7, and the fifth and sixth on the stack at 16 and
  // 20, as the MIPS o32 calling convention lays them out.
  guest::store<int32_t>(rdram, static_cast<uint32_t>(ctx.r29) + 16, 7);
  guest::store<int32_t>(rdram, static_cast<uint32_t>(ctx.r29) + 20, 1);
  EXPECT_EQ(static_cast<int32_t>(run(call::msg_raw_char_advance.address)), 10);
}

TEST_F(MessageMeasureTest, TextVariablesHoldTextsAndNumbers) {
  // Characters are stored as their ASCII code less 0x20: '-' (0x2D) becomes 0x0D and '4' (0x34)
  // becomes 0x14.
  msg_var_store_number(rdram, -45, 0);
  EXPECT_EQ(variable(0), (Bytes{0x0D, 0x14, 0x15, 0xFD}));
  msg_var_store_number(rdram, 907, 1);
  EXPECT_EQ(variable(1), (Bytes{0x19, 0x10, 0x17, 0xFD}));
  msg_var_store_number(rdram, 0, 2);
  EXPECT_EQ(variable(2), (Bytes{0x10, 0xFD}));

  Bytes forty;
  for (uint8_t i = 0; i < 40; ++i)
    forty.push_back(i);
  forty.push_back(0xFD);
  msg_var_store_text(rdram, text(forty), 2);
  // A text too long for the variable is cut to 31 codes, with the end code as the 32nd.
  Bytes stored(forty.begin(), forty.begin() + 31);
  stored.push_back(0xFD);
  EXPECT_EQ(variable(2), stored);

  message_block({{{0x33, 0xF0, 0x34, 0xFD, 0x99}}});
  // The message takes four bytes with its end code, so the 0x15 planted at offset 4 must survive,
  // and the 0x99 behind the end code in the cartridge must not arrive.
  text({0, 0, 0, 0, 0x15}, text_variable(0));
  msg_var_store_text(rdram, 0x00000, 0);
  EXPECT_EQ(variable(0), (Bytes{0x33, 0xF0, 0x34, 0xFD}));
  EXPECT_EQ(guest::load<uint8_t>(rdram, text_variable(0) + 4), 0x15) << "nothing after the end code";

  // Initialising puts 0 in the first byte of each variable, not the end code 0xFD.
  msg_system_init(rdram);
  for (int32_t n = 0; n < kTextVariables; ++n)
    EXPECT_EQ(guest::load<uint8_t>(rdram, text_variable(n)), 0);
}

// The count against the exact host answer, smallest k with base^k >= value, for values a
// float holds exactly and bases it divides exactly by; and a few worked by hand.
TEST_F(MessageMeasureTest, TheIntegerLogarithmCountsDivisions) {
  // The count starts at 1, so values up to the base, zero and negatives give 1. The 64-bit power
  // cannot overflow for the values used here.
  const auto host = [](int64_t value, int64_t base) {
    int32_t k = 1;
    for (int64_t power = base; power < value; power *= base)
      ++k;
    return k;
  };
  std::mt19937 random(114);
  for (int trial = 0; trial < 2000; ++trial) {
    // Bases are the powers of two from 2 to 32, and values stay below 2^24.
    const uint32_t base = 1u << (1 + random() % 5);
    const int32_t value = static_cast<int32_t>(random() % (1u << (random() % 25)));
    EXPECT_EQ(int_log_ceil(rdram, value, base), host(value, base)) << value << " " << base;
  }
  // Bases 0 and 1 are checked here by hand because the host loop would never end for them: their
  // powers never reach 5. At 64 and 65 the count goes from 6 to 7, since 2^6 still covers 64.
  for (const auto& [value, base, count] : {std::tuple{1, 2u, 1},
                                           {2, 2u, 1},
                                           {3, 2u, 2},
                                           {64, 2u, 6},
                                           {65, 2u, 7},
                                           {0, 2u, 1},
                                           {100, 10u, 2},
                                           {1000, 10u, 3},
                                           {1001, 10u, 4},
                                           {-5, 3u, 1},
                                           {5, 1u, 1},
                                           {5, 0u, 1}})
    EXPECT_EQ(int_log_ceil(rdram, value, base), count) << value << " " << base;
}

}  // namespace
}  // namespace message_measure_test
}  // namespace game
