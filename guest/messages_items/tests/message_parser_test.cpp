// The print-buffer parser over texts written by the tests: every control code's bytes in
// the print buffer, its effects on the printer, and where a budgeted copy stops.

#include <gtest/gtest.h>

#include "data/game_data.h"
#include "data/messages_items.h"
#include "message_fixture.h"

namespace game {
namespace message_parser_test {
namespace {

using testing::Bytes;
using testing::SoundCall;
using testing::sounds_started;
using testing::sounds_started_ids;

// Copies message texts into a printer's print buffer and checks the bytes written, the printer's
// fields and the sounds started. Tests take a reset printer from printer_on, set fields where
// needed, then call msg_copy_to_print_buffer. Its last argument is 1 to copy the text whole and 0
// to stop when the budget or a code says so; later calls go on from the position kept in the
// printer. It is the same printer 0 each time, so a second printer_on in a test wipes what the
// first one held, and the first one's checks must come before it.
class MessageParserTest : public testing::MessageTest {};

// Each text copied whole into a fresh printer: the print buffer up to its terminator.
struct WholeCase {
  const char* name;
  Bytes text;
  // The printed bytes end in two 0xFB when the text was copied to its end: one written for the end
  // code 0xFD and one as the buffer's terminator. A copy that stops earlier leaves just the
  // terminator.
  Bytes printed;
};
// The print buffer has its own numbering. The modes F3 to F6 become F1 to F4, the spaces F7 to F9
// become F5 to F7, and functions move as well, so FF 1A is written as FF 11. Codes that act on the
// printer at once, such as the pause F2 or the portrait FF 18, write nothing. The effects 04 and
// 0F lose their own number: FF 26 04 10 becomes FF 1C 10.
const WholeCase kWholeCases[] = {
    {"empty", {0xFD}, {0xFB, 0xFB}},
    {"glyphs", {0x10, 0x20, 0xFE, 0xEF, 0xFD}, {0x10, 0x20, 0xFE, 0xEF, 0xFB, 0xFB}},
    {"line break", {0x10, 0xF0, 0x11, 0xFD}, {0x10, 0xF0, 0x11, 0xFB, 0xFB}},
    {"wait", {0x10, 0xF1, 0x11, 0xFD}, {0x10, 0x11, 0xFB, 0xFB}},
    {"pause", {0xF2, 0x05, 0x10, 0xFD}, {0x10, 0xFB, 0xFB}},
    {"modes", {0xF3, 0xF4, 0xF5, 0xF6, 0xFD}, {0xF1, 0xF2, 0xF3, 0xF4, 0xFB, 0xFB}},
    {"spaces and the invisible character", {0xF7, 0xF8, 0xF9, 0xFA, 0xFD}, {0xF5, 0xF6, 0xF7, 0xF9, 0xFB, 0xFB}},
    {"next page after a line", {0x10, 0xF0, 0xFB, 0x11, 0xFD}, {0x10, 0xF0, 0xFA, 0x11, 0xFB, 0xFB}},
    {"next page on an empty page", {0xFB, 0x10, 0xFD}, {0x10, 0xFB, 0xFB}},
    {"style 5 and its box", {0xFC, 0x05, 1, 2, 3, 4, 0x10, 0xFD}, {0xF8, 0x05, 0x10, 0xFB, 0xFB}},
    {"style 14", {0xFC, 0x0E, 0xFD}, {0xF8, 0x0E, 0xFB, 0xFB}},
    {"font and mode", {0xFF, 0x00, 0x01, 0xFF, 0x01, 0x02, 0xFD}, {0xFF, 0x00, 0x01, 0xFF, 0x01, 0x02, 0xFB, 0xFB}},
    {"codes without output",
     {0xFF, 0x02, 0xFF, 0x06, 0xFF, 0x07, 0xFF, 0x08, 0xFF, 0x0F, 2,    3,    0xFF, 0x19, 0x00, 0xFF, 0x1D,
      1,    0,    40,   50,   0xFF, 0x20, 1,    0xFF, 0x2A, 1,    0xFF, 0x2B, 0xFF, 0x2C, 0,    0,    0,
      1,    0,    0,    0,    2,    0xFF, 0x2D, 0xFF, 0x2E, 50,   0xFF, 0x2F, 0,    0xFF, 0x30, 0x10, 0xFD},
     {0x10, 0xFB, 0xFB}},
    {"renamed functions",
     {0xFF, 0x03, 0xFF, 0x05, 0x03, 0xFF, 0x0B, 0x04, 0xFF, 0x0D, 0x01, 0x24, 0xFF, 0x0E, 0xFF, 0x10,
      1,    2,    0xFF, 0x11, 5,    0xFF, 0x12, 6,    0xFF, 0x13, 7,    0xFF, 0x14, 8,    0xFD},
     {0xFF, 0x17, 0xFF, 0x04, 0x03, 0xFF, 0x05, 0x04, 0xFF, 0x06, 0x01, 0x24, 0xFF, 0x07, 0xFF, 0x08,
      1,    2,    0xFF, 0x09, 5,    0xFF, 0x0A, 6,    0xFF, 0x0B, 7,    0xFF, 0x0C, 8,    0xFB, 0xFB}},
    {"typing-step functions",
     {0xFF, 0x15, 9, 0xFF, 0x16, 1, 2, 3, 0xFF, 0x17, 0, 1, 0xFF, 0x18, 1, 0, 40, 20, 1, 200, 8, 0xFD},
     {0xFF, 0x0E, 9, 0xFF, 0x0F, 1, 2, 3, 0xFF, 0x10, 0xFB, 0xFB}},
    {"spans, pointers and markers",
     {0xFF, 0x1A, 1,    2,    3,    0xFF, 0x1B, 4,    5,    0xFF, 0x1C, 6, 0xFF, 0x1E, 7,  0xFF, 0x21,
      8,    0xFF, 0x22, 0xFF, 0x23, 0xFF, 0x24, 0xFF, 0x25, 0xFF, 0x27, 9, 0xFF, 0x29, 10, 0xFD},
     {0xFF, 0x11, 1,    2,    3,    0xFF, 0x12, 4,    5,    0xFF, 0x13, 6, 0xFF, 0x14, 7,  0xFF, 0x15,
      8,    0xFF, 0x18, 0xFF, 0x19, 0xFF, 0x1A, 0xFF, 0x1B, 0xFF, 0x1D, 9, 0xFF, 0x1E, 10, 0xFB, 0xFB}},
    {"effects",
     {0xFF, 0x26, 0x03, 0x44, 0xFF, 0x26, 0x08, 0xFF, 0x26, 0x04, 0x10, 0xFF,
      0x26, 0x05, 0x07, 0xFF, 0x26, 0x0F, 0x11, 0xFF, 0x26, 0x0E, 0xFD},
     {0xFF, 0x1C, 0x03, 0x44, 0xFF, 0x1C, 0x08, 0xFF, 0x1C, 0x10, 0xFF,
      0x1C, 0x05, 0x07, 0xFF, 0x1C, 0x11, 0xFF, 0x1C, 0x0E, 0xFB, 0xFB}},
    {"hold, instant text and choice",
     {0xFF, 0x04, 0x10, 0xFF, 0x09, 0xFF, 0x0A, 0xFF, 0x1F, 0x02, 0x11, 0xFD},
     {0x10, 0x11, 0xFB, 0xFB}},
};

TEST_F(MessageParserTest, EveryCodeWritesItsPrintBufferBytes) {
  for (const WholeCase& c : kWholeCases) {
    const MessagePrinter p = printer_on(c.text);
    // The budget of 1 does not end a whole copy; texts with many glyphs still run to their end
    // code.
    msg_copy_to_print_buffer(rdram, p, 1, 1);
    EXPECT_EQ(print_buffer(p), c.printed) << c.name;
    // Reading ends exactly behind the end code, which shows that the argument bytes of each code
    // were counted right. One byte too many or too few would shift the codes after it.
    EXPECT_EQ(p.read_pos(), c.text.size()) << c.name;
    EXPECT_EQ(p.copy_control(), 0) << c.name;
  }
}

TEST_F(MessageParserTest, FunctionCodesSetThePrinter) {
  // Numbers of two bytes are big-endian: the portrait's x is 01 02 = 0x102 and option 2's x is 01
  // 04 = 0x104. The line scale is in sixteenths, so 0x0024 = 36 gives 2.25.
  const MessagePrinter p = printer_on({0xFF, 0x00, 0x01, 0xFF, 0x0D, 0x00, 0x24, 0xFF, 0x0F, 4,    2,    0xFF, 0x18,
                                       3,    1,    2,    40,   0xFE, 200,  9,    0xFF, 0x1D, 2,    1,    4,    77,
                                       0xFF, 0x20, 5,    0xFF, 0x2A, 1,    0xFF, 0x2B, 0xFF, 0x2C, 0,    0,    1,
                                       3,    0,    0,    2,    4,    0xFF, 0x2E, 40,   0xFF, 0x06, 0xFF, 0x07, 0xFD});
  msg_copy_to_print_buffer(rdram, p, 1, 1);
  EXPECT_EQ(p.font(), 1);
  EXPECT_EQ(p.line_scale(), 2.25f);
  EXPECT_EQ(p.char_delay(), 4);
  EXPECT_EQ(p.chars_per_step(), 2);
  EXPECT_EQ(p.portrait_image(), 3);
  EXPECT_EQ(p.portrait_x(), 0x102);
  EXPECT_EQ(p.portrait_y(), 40);
  // The kind is a signed byte, so 0xFE reads as -2.
  EXPECT_EQ(p.portrait_kind(), -2);
  EXPECT_EQ(p.portrait_alpha(), 200);
  EXPECT_EQ(p.portrait_fade_step(), 9);
  EXPECT_EQ(p.option_x(2), 0x104);
  EXPECT_EQ(p.option_y(2), 77);
  EXPECT_EQ(p.cancel_option(), 5);
  EXPECT_EQ(p.char_sound_odd(), 0x103u);
  EXPECT_EQ(p.char_sound_even(), 0x204u);
  EXPECT_EQ(p.char_volume(), 40);
  // kFree is masked out because the end code sets it when no box is open; the other four flags
  // come from the text's function codes.
  EXPECT_EQ(p.flags() & ~MessagePrinter::kFree, MessagePrinter::kNoRewind | MessagePrinter::kWaitOnCDown |
                                                    MessagePrinter::kOnlyA | MessagePrinter::kNoSkip);

  // The sound set of FF 2F, FF 0E, the portrait fade and the end of rewinding's ban.
  const MessageSoundSet set = message_sound_sets(rdram, 2);
  // The set has to be filled before the copy, since FF 2F takes its sounds and pitch into the
  // printer while the text is read.
  set.odd() = 0x41;
  set.even() = 0x42;
  set.pitch() = -30;
  const MessagePrinter q =
      printer_on({0xFF, 0x2F, 0x02, 0xFF, 0x0D, 0, 0x18, 0xFF, 0x0E, 0xFF, 0x19, 6, 0xFF, 0x2A, 0, 0xFF, 0x08, 0xFD});
  // Both bans are set beforehand so that the text can be seen to lift them; after the copy nothing
  // is left but the kFree of the end code. The scale is likewise first set to 0x18 / 16 = 1.5 and
  // then put back to 1 by FF 0E.
  q.flags() = MessagePrinter::kNoRewind | MessagePrinter::kNoSkip;
  msg_copy_to_print_buffer(rdram, q, 1, 1);
  EXPECT_EQ(q.sound_set(), 2);
  EXPECT_EQ(q.char_sound_odd(), 0x41u);
  EXPECT_EQ(q.char_sound_even(), 0x42u);
  EXPECT_EQ(q.char_pitch(), -30);
  EXPECT_EQ(q.line_scale(), 1.0f);
  EXPECT_EQ(q.portrait_fade_state(), 2);
  EXPECT_EQ(q.portrait_fade_step(), 6);
  EXPECT_EQ(q.flags(), MessagePrinter::kFree);
}

// FF 2C's two sound words are big-endian at any offset of the text.
TEST_F(MessageParserTest, TypingSoundWordsAreReadAtAnyAlignment) {
  // The text starts on a word boundary and the first sound word lies at shift + 2, so the four
  // shifts take it through each alignment within a word.
  for (size_t shift = 0; shift < 4; ++shift) {
    // The parentheses matter: this makes `shift` copies of the space 0xF7 as padding, where braces
    // would make a list of two bytes.
    Bytes text(shift, 0xF7);
    text.insert(text.end(), {0xFF, 0x2C, 0x00, 0x01, 0x02, 0x03, 0x80, 0x05, 0x06, 0x07, 0xFD});
    const MessagePrinter p = printer_on(text);
    msg_copy_to_print_buffer(rdram, p, 1, 1);
    EXPECT_EQ(p.char_sound_odd(), 0x00010203u) << "shift " << shift;
    EXPECT_EQ(p.char_sound_even(), 0x80050607u) << "shift " << shift;
  }
}

// One call with a budget: where it stops, what it wrote and what it left for the next.
struct BudgetCase {
  const char* name;
  Bytes text;
  int32_t budget;
  Bytes printed;
  // The position of the next byte to read, counted from the start of the text.
  uint16_t read_pos;
  // The wait before the next copy: the printer's character delay after a budget runs out, a
  // pause's own count, or 0 where another code ended the call.
  uint16_t delay;
  uint8_t state;
};
constexpr uint8_t kDelay = 3;
// Glyphs take a unit each, but a span opened by FF 1A is free until FF 1C, which takes one unit
// for the whole. With budget 1 the first span copies both glyphs and stops at read position 10,
// before 0x12. Between FF 09 and FF 0A nothing is charged, and the copy stops once instant text
// ends. A box style stops the call at once, unless it stands in instant text, where the stop comes
// at FF 0A.
const BudgetCase kBudgetCases[] = {
    {"one glyph per unit", {0x10, 0x11, 0x12, 0xFD}, 2, {0x10, 0x11, 0xFB}, 2, kDelay, 0},
    {"a glyph before a wait", {0x10, 0xF1, 0x11, 0xFD}, 1, {0x10, 0xFB}, 1, kDelay, 0},
    {"the wait itself", {0xF1, 0x11, 0xFD}, 5, {0xFB}, 1, 0, kMessageWaiting},
    {"instant text", {0xFF, 0x09, 0x10, 0x11, 0x12, 0xFF, 0x0A, 0x13, 0xFD}, 1, {0x10, 0x11, 0x12, 0xFB}, 7, 0, 0},
    {"a pause", {0xF2, 0x09, 0x10, 0xFD}, 5, {0xFB}, 2, 9, 0},
    {"a typing-step code", {0xFF, 0x15, 0x07, 0x10, 0xFD}, 1, {0xFF, 0x0E, 0x07, 0xFB}, 3, kDelay, 0},
    {"a span up to FF 1C",
     {0xFF, 0x1A, 1, 2, 3, 0x10, 0x11, 0xFF, 0x1C, 5, 0x12, 0xFD},
     1,
     {0xFF, 0x11, 1, 2, 3, 0x10, 0x11, 0xFF, 0x13, 5, 0xFB},
     10,
     kDelay,
     0},
    {"FF 1C taking the last unit",
     {0x10, 0xFF, 0x1A, 1, 2, 3, 0xFF, 0x1C, 5, 0x12, 0xFD},
     2,
     {0x10, 0xFF, 0x11, 1, 2, 3, 0xFF, 0x13, 5, 0xFB},
     9,
     kDelay,
     0},
    {"a box style", {0xFC, 0x01, 0x10, 0xFD}, 5, {0xF8, 0x01, 0xFB}, 2, 0, kMessageOpening},
    {"a box style in instant text",
     {0xFF, 0x09, 0xFC, 0x07, 0x10, 0xFF, 0x0A, 0xFD},
     1,
     {0xF8, 0x07, 0x10, 0xFB},
     7,
     0,
     kMessageOpening},
    {"a choice", {0xFF, 0x1F, 0x03, 0x10, 0xFD}, 5, {0xFB}, 3, 0, kMessageChoosing},
    {"a hold", {0xFF, 0x04, 0x10, 0xFD}, 5, {0xFB}, 2, 0, 0},
    {"the end", {0x10, 0xFD, 0x11}, 5, {0x10, 0xFB, 0xFB}, 2, 0, 0},
    // The budget is tested after the codes that take a unit only: a call begun with none
    // copies the codes before its first character and stops after that character.
    {"a call begun with no budget", {0xF0, 0x10, 0x11, 0xFD}, 0, {0xF0, 0x10, 0xFB}, 2, kDelay, 0},
};

TEST_F(MessageParserTest, ABudgetedCopyStopsWhereTheCodesSay) {
  for (const BudgetCase& c : kBudgetCases) {
    const MessagePrinter p = printer_on(c.text);
    // Set after printer_on, whose reset would otherwise come later and could undo it.
    p.char_delay() = kDelay;
    msg_copy_to_print_buffer(rdram, p, c.budget, 0);
    EXPECT_EQ(print_buffer(p), c.printed) << c.name;
    EXPECT_EQ(p.read_pos(), c.read_pos) << c.name;
    EXPECT_EQ(p.delay(), c.delay) << c.name;
    EXPECT_EQ(p.state(), c.state) << c.name;
    EXPECT_EQ(p.copy_control(), 0) << c.name;
  }
}

TEST_F(MessageParserTest, TheNextCallGoesOnWhereTheLastStopped) {
  const MessagePrinter p = printer_on({0x10, 0xF1, 0x11, 0xFD});
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  // The first call spent its unit on the glyph, so the wait code is reached only by this second
  // one, which also plays sound 0xCB.
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  EXPECT_EQ(p.state(), kMessageWaiting);
  EXPECT_EQ(print_buffer(p), (Bytes{0x10, 0xFB}));
  EXPECT_EQ(sounds_started_ids(), std::vector<int32_t>{0xCB});
  // The copy is called directly here, so the waiting state does not hold it back as it goes on
  // behind the wait code. The print buffer grows from call to call and is not started again.
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  EXPECT_EQ(print_buffer(p), (Bytes{0x10, 0x11, 0xFB, 0xFB}));
  EXPECT_EQ(p.flags(), MessagePrinter::kFree) << "no box is open: the printer is freed at its next update";
}

TEST_F(MessageParserTest, APageBreakScrollsByTheLinesOfThePage) {
  const MessagePrinter p = printer_on({0x10, 0xF0, 0x11, 0xF0, 0x12, 0xF0, 0xFB, 0x13, 0xFD});
  p.scroll() = 0x10000 + 20;  // only the low halfword counts
  // The budget of 100 cannot run out here, so it is the page break that stops the copy, leaving
  // the glyph 0x13 unread.
  msg_copy_to_print_buffer(rdram, p, 100, 0);
  EXPECT_EQ(print_buffer(p), (Bytes{0x10, 0xF0, 0x11, 0xF0, 0x12, 0xF0, 0xFA, 0xFB}));
  EXPECT_EQ(p.state(), kMessageScrolling);
  // Three breaks of 14 + 2 each, from a scroll of 20: 3 * 16 + 20 = 68. The page's line count then
  // starts again at 0.
  EXPECT_EQ(p.scroll_target(), 3 * (testing::kFontLineHeight[0] + testing::kStyleSpacing) + 20);
  EXPECT_EQ(p.page_count(), 1);
  EXPECT_EQ(p.page_starts(0), 20);
  EXPECT_EQ(p.page_lines(), 0);

  // FF 0C scrolls by its own count, with a doubled line scale counting twice per break.
  const MessagePrinter q = printer_on({0xFF, 0x0D, 0, 0x20, 0x10, 0xF0, 0xFF, 0x0C, 0x05, 0xFD});
  msg_copy_to_print_buffer(rdram, q, 100, 0);
  // The target is 5 * 16 = 80. The count in the code decides alone: neither the one break before
  // it nor the doubled scale enters the sum.
  EXPECT_EQ(q.scroll_target(), 5 * (testing::kFontLineHeight[0] + testing::kStyleSpacing));
  EXPECT_EQ(q.page_lines(), 0);
  EXPECT_EQ(q.page_count(), 1);
}

TEST_F(MessageParserTest, ATextVariableIsCopiedOverAsManyCallsAsItsBudgetTakes) {
  text({0x21, 0x22, 0xFD}, text_variable(0));
  // The variable is drawn in mode 0 whatever the mode around it. The copy writes F1 before it and
  // the surrounding mode again after it, here F3 for mode 2.
  const MessagePrinter whole = printer_on({0xF5, 0xFF, 0x28, 0x00, 0xFD});
  msg_copy_to_print_buffer(rdram, whole, 1, 1);
  EXPECT_EQ(print_buffer(whole), (Bytes{0xF3, 0xF1, 0x21, 0x22, 0xF3, 0xFB, 0xFB}));
  EXPECT_EQ(whole.mode(), 2);

  const MessagePrinter p = printer_on({0xF5, 0xFF, 0x28, 0x00, 0x30, 0xFD});
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  EXPECT_EQ(print_buffer(p), (Bytes{0xF3, 0xF1, 0x21, 0xFB}));
  // While a variable is unfinished, read_pos stays on its FF 28 and var_pos holds the place inside
  // it. Both are needed to resume: moving read_pos on early would lose the 0x22.
  EXPECT_EQ(p.read_pos(), 1) << "the code is read again by the next call";
  EXPECT_EQ(p.var_pos(), 1);
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  // The second call does not write the opening F1 again. With the variable used up it restores the
  // mode, moves behind the code's three bytes and clears var_pos for the next variable.
  EXPECT_EQ(print_buffer(p), (Bytes{0xF3, 0xF1, 0x21, 0x22, 0xF3, 0xFB}));
  EXPECT_EQ(p.read_pos(), 4);
  EXPECT_EQ(p.var_pos(), 0);
  EXPECT_EQ(p.mode(), 2);

  // The variable's own codes: modes, a narrow space, functions, and a last line break.
  text({0xF4, 0x21, 0xF7, 0xFF, 0x24, 0xFF, 0x05, 0x09, 0xFF, 0x25, 0xFF, 0x40, 0xF0, 0x22, 0xF0, 0xFD},
       text_variable(2));
  const MessagePrinter codes = printer_on({0xFF, 0x28, 0x02, 0xFD});
  msg_copy_to_print_buffer(rdram, codes, 1, 1);
  // Codes in a variable are renumbered as in a text: F7 becomes F5 and FF 24 becomes FF 1A. The
  // unknown function 40 leaves a bare FF. The break between glyphs is kept, but the last one,
  // right before the end code, is dropped.
  EXPECT_EQ(print_buffer(codes), (Bytes{0xF1, 0xF2, 0x21, 0xF5, 0xFF, 0x1A, 0xFF, 0x04, 0x09, 0xFF, 0x1B, 0xFF, 0xF0,
                                        0x22, 0xF1, 0xFB, 0xFB}));
}

TEST_F(MessageParserTest, GlyphsPlayTheTypingSoundOfTheirCode) {
  const MessagePrinter p = printer_on({0x15, 0x16, 0xC3, 0xF4, 0xC3, 0xFD});
  // Typing sounds are off unless this flag is set, and the reset in printer_on comes before it.
  p.flags() = MessagePrinter::kTypingSounds;
  p.char_pitch() = 100;
  p.char_sound_odd() = 0x111;
  p.char_sound_even() = 0x222;
  // The fixed random answer makes the volume predictable: (7 + 78) * 0.75 = 63.75, cut to 63.
  const int32_t volume = static_cast<int32_t>(static_cast<float>(testing::kRandomAnswer + 78) * 0.75f);
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  // An odd code plays the odd sound, an even one the even sound. The pitch is char_pitch + 10 *
  // (code % 20) - 100, so 0x15 = 21 gives 100 + 10 - 100 = 10 and 0x16 gives 20.
  EXPECT_EQ(sounds_started(), (std::vector<SoundCall>{{0x111, volume, 64, 10}}));
  EXPECT_NE(p.flags() & MessagePrinter::kTyping, 0u);
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  EXPECT_EQ(sounds_started().back(), (SoundCall{0x222, volume, 64, 20}));
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  EXPECT_EQ(sounds_started().size(), 2u) << "0xC3 in mode 0 is silent";
  EXPECT_EQ(p.flags() & MessagePrinter::kTyping, 0u);
  msg_copy_to_print_buffer(rdram, p, 1, 0);
  // In mode 1 the same code sounds again: 0xC3 = 195 is odd and 195 % 20 = 15, so the pitch is
  // 150.
  EXPECT_EQ(sounds_started().back(), (SoundCall{0x111, volume, 64, 100 + 10 * (0xC3 % 20) - 100})) << "mode 1";

  // Silent at volume 0 and in instant text.
  const MessagePrinter quiet = printer_on({0x15, 0xFF, 0x09, 0x16, 0xFF, 0x0A, 0xFD});
  quiet.flags() = MessagePrinter::kTypingSounds;
  quiet.char_volume() = 0;
  msg_copy_to_print_buffer(rdram, quiet, 1, 1);
  // Going back to the start replays the same text, this time at full volume.
  quiet.read_pos() = 0;
  quiet.char_volume() = 100;
  msg_copy_to_print_buffer(rdram, quiet, 1, 0);
  msg_copy_to_print_buffer(rdram, quiet, 1, 0);
  // The list still holds the three sounds of the printer before, so a total of four means one new
  // sound. At volume 100 the random 85 is not reduced.
  EXPECT_EQ(sounds_started().size(), 4u) << "only the first glyph at volume 100 sounds";
  EXPECT_EQ(sounds_started().back().volume, 85);
}

TEST_F(MessageParserTest, BoxStylesOpenTheirBoxes) {
  struct StyleCase {
    Bytes text;
    // True copies the whole text in one call, false stops as a budgeted copy does.
    bool whole;
    uint8_t state;
    uint32_t flags;
    int16_t x, y;
    uint16_t width, height;
    std::vector<int32_t> sounds;
  };
  // A style that stops the copy leaves the printer opening. Style 5 lets it run on, so the end
  // code is reached in the same call and the box is already closing. Where no box is open at the
  // end, the printer is marked kFree instead. Styles 6 and 7 open no box in a whole copy and play
  // no sound. Style 8 keeps its one argument in the height field.
  const StyleCase cases[] = {
      {{0xFC, 0x01, 0xFD}, false, kMessageOpening, 0x800880, 0, 0, 0, 0, {}},
      {{0xFC, 0x01, 0xFD}, true, kMessageClosing, 0x800880, 0, 0, 0, 0, {}},
      {{0xFC, 0x04, 0xFD}, false, kMessageOpening, 0x800880, 0, 0, 0, 0, {}},
      {{0xFC, 0x05, 10, 20, 200, 50, 0xFD}, false, kMessageClosing, 0x800, 10, 20, 200, 50, {}},
      {{0xFC, 0x06, 0xFD}, false, kMessageOpening, 0x800, 20, 28, 280, 58, {0x21C}},
      {{0xFC, 0x06, 0xFD}, true, 0, MessagePrinter::kFree, 0, 0, 0, 0, {}},
      {{0xFC, 0x07, 0xFD}, true, 0, MessagePrinter::kFree, 0, 0, 0, 0, {}},
      {{0xFC, 0x08, 33, 0xFD}, false, kMessageOpening, 0x800, 0, 0, 0, 33, {}},
      {{0xFC, 0x0A, 0xFD}, false, kMessagePopupOpening, 0x8800, 0, 0, 32 + 50, 40, {}},
      {{0xFC, 0x0B, 0xFD}, true, 0, 0x8000 | MessagePrinter::kFree, 0, 0, 32 + 50, 40, {}},
      {{0xFC, 0x0C, 1, 2, 3, 4, 0xFD}, false, kMessageOpening, 0x800, 1, 2, 3, 4, {0x21C}},
      {{0xFC, 0x0E, 0xFD}, false, kMessagePrinting, MessagePrinter::kFree, 0, 0, 0, 0, {}},
      {{0xFC, 0x10, 0xFD}, false, 0, MessagePrinter::kFree, 0, 0, 0, 0, {}},
  };
  for (const StyleCase& c : cases) {
    // Each case compares the complete list of sounds, so those of the case before must go.
    sounds_started().clear();
    const MessagePrinter p = printer_on(c.text);
    // The popup styles 10 and 11 take their width from this measure, 32 + 50 = 82, with a height
    // of 40.
    p.measured_width() = 50;
    // Starting from 0 shows which styles raise the count: 1 to 3 ask for at least three lines, the
    // others leave it.
    p.measured_page_lines() = 0;
    msg_copy_to_print_buffer(rdram, p, 5, c.whole ? 1 : 0);
    const int32_t style = c.text[1];
    EXPECT_EQ(p.style(), style);
    EXPECT_EQ(p.state(), c.state) << style << " " << c.whole;
    EXPECT_EQ(p.flags(), c.flags) << style << " " << c.whole;
    EXPECT_EQ(p.box_x(), c.x) << style;
    EXPECT_EQ(p.box_y(), c.y) << style;
    EXPECT_EQ(p.box_width(), c.width) << style;
    EXPECT_EQ(p.box_height(), c.height) << style;
    EXPECT_EQ(sounds_started_ids(), c.sounds) << style;
    EXPECT_EQ(p.measured_page_lines(), style <= 3 ? 3 : 0) << style;
  }
}

TEST_F(MessageParserTest, Style9LoadsItsImagesIntoHeapBlocks) {
  // The style's argument 2 picks the third word of both tables, and the words are offsets from
  // kMessageFontRom. The other two images lie at fixed places in the cartridge, whatever the
  // argument.
  guest::store<uint32_t>(rdram, 0x802EB5C0 + 4 * 2, 0x9000);
  guest::store<uint32_t>(rdram, 0x802EB5F0 + 4 * 2, 0xA000);
  testing::put_cartridge_bytes(0x11A440, {0xA1, 0xA2});
  testing::put_cartridge_bytes(0x11C308, {0xB1});
  testing::put_cartridge_bytes(kMessageFontRom + 0x9000, {0xC1});
  testing::put_cartridge_bytes(kMessageFontRom + 0xA000, {0xD1});
  const MessagePrinter p = printer_on({0xFC, 0x09, 0x02, 0xFD});
  msg_copy_to_print_buffer(rdram, p, 5, 0);
  EXPECT_EQ(p.state(), kMessageOpening);
  // A different first byte for each image shows not only that four blocks were loaded but that
  // each went to its own slot.
  const uint8_t first[] = {0xA1, 0xB1, 0xC1, 0xD1};
  for (int32_t i = 0; i < 4; ++i) {
    ASSERT_NE(p.style_buffers(i), 0u) << i;
    EXPECT_EQ(guest::load<uint8_t>(rdram, p.style_buffers(i)), first[i]) << i;
    // The heap keeps its header in the 16 bytes before a block, so it is found from the image's
    // address.
    EXPECT_EQ(HeapBlockHeader(rdram, p.style_buffers(i) - 16).in_use(), 1) << i;
  }
  EXPECT_EQ(guest::load<uint8_t>(rdram, p.style_buffers(0) + 1), 0xA2);

  // Freed with the printer.
  p.flags() |= MessagePrinter::kInUse | MessagePrinter::kFree;
  // The address is kept because freeing clears the printer's field, and the block's header must
  // still be looked up afterwards.
  const guest::addr_t image = p.style_buffers(0);
  _update_message(rdram, p);
  EXPECT_EQ(HeapBlockHeader(rdram, image - 16).in_use(), 0);
  EXPECT_EQ(p.style_buffers(0), 0u);
}

TEST_F(MessageParserTest, TheInlineIconLoadsFromItsTables) {
  // The two argument bytes 01 02 make the index 0x102. One table gives the image's offset, the
  // other the palette's, both from the same place in the cartridge.
  guest::store<uint32_t>(rdram, 0x8008E3D8 + 4 * 0x102, 0x400);
  guest::store<uint32_t>(rdram, 0x8008E94C + 4 * 0x102, 0x800);
  testing::put_cartridge_bytes(0x1CC310 + 0x400, {0x5A});
  // The last bytes of the 512-byte image and the 32-byte palette are marked, so a load that ends
  // early is noticed.
  testing::put_cartridge_bytes(0x1CC310 + 0x400 + 511, {0x5B});
  testing::put_cartridge_bytes(0x1CC310 + 0x800 + 31, {0x6B});
  const MessagePrinter p = printer_on({0xFF, 0x17, 0x01, 0x02, 0xFD});
  msg_copy_to_print_buffer(rdram, p, 5, 0);
  EXPECT_EQ(data::message_inline_icon(rdram), data::kMessageInlineIconImage);
  EXPECT_EQ(guest::load<uint8_t>(rdram, data::kMessageInlineIconImage), 0x5A);
  EXPECT_EQ(guest::load<uint8_t>(rdram, data::kMessageInlineIconImage + 511), 0x5B);
  EXPECT_EQ(guest::load<uint8_t>(rdram, data::kMessageInlineIconPalette + 31), 0x6B);
}

TEST_F(MessageParserTest, ATextThatOverflowsThePrintBufferKeepsItsTerminator) {
  // More glyphs than the print buffer holds, so the copy has to go on reading after it has stopped
  // storing.
  Bytes long_text(1500, 0x10);
  long_text.push_back(0xFD);
  const MessagePrinter p = printer_on(long_text);
  // The print buffer starts 0x10 bytes into the printer, so this is the first byte behind it. It
  // is marked after printer_on has reset the printer and before the copy.
  const guest::addr_t after = p.address() + 0x10 + MessagePrinter::kPrintCapacity;
  guest::store<uint8_t>(rdram, after, 0x77);
  msg_copy_to_print_buffer(rdram, p, 1, 1);
  // The position stops at the last byte, which is kept for the terminator; without that limit a
  // drawing loop would find no 0xFB to end on.
  EXPECT_EQ(p.print_pos(), MessagePrinter::kPrintCapacity - 1);
  EXPECT_EQ(p.print_buffer(MessagePrinter::kPrintCapacity - 1), 0xFB);
  EXPECT_EQ(guest::load<uint8_t>(rdram, after), 0x77) << "nothing after the buffer is written";
  // The text is read to its end code although the surplus glyphs are dropped, so the message still
  // finishes.
  EXPECT_EQ(p.read_pos(), long_text.size());
}

}  // namespace
}  // namespace message_parser_test
}  // namespace game
