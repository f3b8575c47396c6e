// The message printers: opening by id from the cartridge's message block and by address,
// the per-frame update driven by button words from open through typing, a page break, a
// choice and the close, and the update's waits, rewinds, holds and counters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "data/game_data.h"
#include "data/messages_items.h"
#include "message_fixture.h"

namespace game {
namespace message_printer_test {
namespace {

using testing::Bytes;
using testing::sounds_started_ids;

// The A, B and Z values fit in the low half of a button word, while kNext and kPrevious lie above
// bit 15 and are passed through the auto-repeat argument of frame().
constexpr uint32_t kA = 0x8000, kB = 0x4000, kZ = 0x2000, kNext = 0x20000, kPrevious = 0x10000;
// Guest word handed to msg_open_printer: it reads 0 from the opening on and becomes 1 when the
// printer is freed, so the tests can tell a finished message from a running one.
constexpr guest::addr_t kDone = 0x80501000;

class MessagePrinterTest : public testing::MessageTest {
 protected:
  // One frame with these buttons newly pressed (and so down) and auto-repeated.
  void frame(uint32_t pressed = 0, uint32_t down = 0, uint32_t repeat = 0) {
    // A press goes into all three words, so frame(kA) also counts as held and repeated, while
    // frame(0, kA) is a button still down from before with no new press. The words must be set
    // before update_messages reads them.
    status.buttons_pressed(0) = pressed;
    status.buttons_held(0) = pressed | down;
    status.buttons_repeat(0) = repeat | pressed;
    update_messages(rdram);
  }
};

TEST_F(MessagePrinterTest, OpeningTakesTheFirstFreePrinterAndMeasuresTheText) {
  // Two sections, the first with one text and the second with two. An id holds the section in its
  // high half and the index in its low half, so 0x10001 names the text that starts 0x10, 0x11.
  message_block({{{0x10, 0xFD}}, {{0x20, 0xFD}, {0x10, 0x11, 0xF0, 0x12, 0xFD}}});
  // A nonzero value beforehand, so that the zero read after the opening shows that the opening
  // cleared the word.
  guest::store<uint32_t>(rdram, kDone, 0xAAAA);
  const MessagePrinter first(rdram, msg_open_printer(rdram, 0x10001, kDone));
  EXPECT_EQ(first.address(), message_printers(rdram, 0).address());
  EXPECT_EQ(first.source(), data::kMessageTextBuffers);
  EXPECT_EQ(first.message(), 0x10001u);
  EXPECT_EQ(first.state(), kMessageStarting);
  EXPECT_EQ(first.flags(), MessagePrinter::kInUse);
  EXPECT_EQ(first.done_word(), kDone);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kDone), 0u);
  EXPECT_EQ(guest::load<uint8_t>(rdram, data::kMessageTextBuffers + 3), 0x12);
  // The width is that of the first line, the two glyphs before the 0xF0 break; the single glyph
  // 0x12 on the second line does not add to it.
  const int32_t width = testing::glyph_width(0, 0, 0x10) + testing::glyph_width(0, 0, 0x11);
  EXPECT_EQ(first.measured_width(), width);
  EXPECT_EQ(first.measured_lines(), 2);
  EXPECT_EQ(first.measured_height(), 2 * testing::kFontLineHeight[0]);
  EXPECT_EQ(first.measured_line_chars(), 2);
  EXPECT_EQ(first.measured_page_lines(), 2);

  // The second load takes the other shared buffer, the third the first again.
  const MessagePrinter second(rdram, msg_open_printer(rdram, 0x10000, 0));
  EXPECT_EQ(second.address(), message_printers(rdram, 1).address());
  EXPECT_EQ(second.source(), data::kMessageTextBuffers + kMessageTextBufferSize);
  // A text given by its guest address is read where it lies: the source is that address and not
  // one of the shared buffers.
  const MessagePrinter third(rdram, msg_open_printer(rdram, text({0x30, 0xFD}), 0));
  EXPECT_EQ(third.source(), testing::MessageTest::kText);
  EXPECT_EQ(msg_open_printer(rdram, 0x00000, 0), 0u) << "all three are in use";
  EXPECT_EQ(guest::load<uint8_t>(rdram, data::kMessageTextBuffers), 0x10) << "loaded all the same";
  EXPECT_EQ(msg_open_printer(rdram, 0, 0), 0u);

  // Retargeting keeps what is printed and goes on with the new text from its start.
  msg_copy_to_print_buffer(rdram, third, 5, 0);
  // Set by hand so that the retargeting has a hold to clear.
  third.flags() |= MessagePrinter::kHeld;
  EXPECT_EQ(msg_printer_set_message(rdram, text({0x31, 0xFD}, 0x80502000), third), 1);
  EXPECT_EQ(third.flags() & MessagePrinter::kHeld, 0u);
  msg_copy_to_print_buffer(rdram, third, 5, 0);
  // The first copy leaves 0x30 and 0xFB, the print form of its end code. The second copy goes on
  // behind them with 0x31 and its own 0xFB, and the last 0xFB is the terminator.
  EXPECT_EQ(print_buffer(third), (Bytes{0x30, 0xFB, 0x31, 0xFB, 0xFB}));

  // Closing marks the printer as kFree but leaves it in use, so its slot is not given up yet.
  // After the reset has cleared the flags there is nothing left to close, and the call returns 0.
  EXPECT_EQ(msg_printer_close(rdram, second), 1);
  EXPECT_EQ(second.flags(), MessagePrinter::kInUse | MessagePrinter::kFree);
  msg_printer_reset(rdram, second);
  EXPECT_EQ(msg_printer_close(rdram, second), 0);
  EXPECT_EQ(second.flags(), 0u);
}

// Where the tables give a message a range of bytes without the end code (an empty or
// backward range, as an id past its section's table reads, among them), the text loaded
// is ended within that range, with a warning naming the message: the buffer's earlier
// bytes are never read on as its text, and nothing past the range is written.
TEST_F(MessagePrinterTest, ARangeWithoutTheEndCodeLoadsAsATextEndedWithinIt) {
  // A glyph code that none of the ranges below contains. If a text were read on past its end, this
  // glyph would show up in the print buffer.
  constexpr uint8_t kStale = 0x10;
  constexpr guest::addr_t kBuffer = 0x80504000;
  // `range` is what the cartridge holds from `start` on, `loaded` what the buffer must begin with.
  // For the four glyphs from 0x220 to 0x224 the end code takes the place of the last one, 0x14, so
  // the text stays four bytes long.
  const struct {
    const char* name;
    uint32_t start, end;
    Bytes range, loaded;
    bool warned;
  } cases[] = {
      {"an empty range", 0x200, 0x200, {}, {0xFD}, true},
      {"a backward range", 0x210, 0x208, {0x11, 0x12}, {0xFD}, true},
      {"a range of glyphs alone", 0x220, 0x224, {0x11, 0x12, 0x13, 0x14}, {0x11, 0x12, 0x13, 0xFD}, true},
      {"an ended text with bytes after its end",
       0x230,
       0x234,
       {0x11, 0xFD, 0x00, 0x00},
       {0x11, 0xFD, 0x00, 0x00},
       false},
  };
  for (uint32_t s = 0; s < std::size(cases); ++s) {
    const auto& c = cases[s];
    // Each case gets a section of its own. Word s of the block points to the section's table,
    // whose first two words are the start and end of message 0, all as offsets from the block's
    // start. Case 2 thus has its table at 0x120, holding 0x220 and 0x224.
    const uint32_t table = 0x100 + 0x10 * s;
    testing::put_cartridge_word(kMessageBlockRom + 4 * s, table);
    testing::put_cartridge_word(kMessageBlockRom + table, c.start);
    testing::put_cartridge_word(kMessageBlockRom + table + 4, c.end);
    testing::put_cartridge_bytes(kMessageBlockRom + c.start, c.range);
  }
  for (uint32_t s = 0; s < std::size(cases); ++s) {
    const auto& c = cases[s];
    const int32_t id = static_cast<int32_t>(s << 16);
    for (guest::addr_t a = kBuffer; a < kBuffer + 2 * kMessageTextBufferSize; ++a)
      guest::store<uint8_t>(rdram, a, kStale);
    ::testing::internal::CaptureStderr();
    msg_load_text(rdram, id, kBuffer);
    const std::string err = ::testing::internal::GetCapturedStderr();
    Bytes loaded;
    // Reads one byte more than the expected text. That byte must still be kStale, which shows that
    // the load stopped there.
    for (guest::addr_t a = kBuffer; a < kBuffer + c.loaded.size() + 1; ++a)
      loaded.push_back(guest::load<uint8_t>(rdram, a));
    Bytes expected = c.loaded;
    expected.push_back(kStale);
    EXPECT_EQ(loaded, expected) << c.name;
    char warning[80];
    std::snprintf(warning, sizeof warning, "[WARN] Message %08X has no end code", static_cast<uint32_t>(id));
    EXPECT_EQ(err.find(warning) != std::string::npos, c.warned) << c.name << ": " << err;
    // Drawn whole, the text prints what it loaded up to its end and no more.
    const MessagePrinter p = message_printers(rdram, 0);
    // The same printer serves all the cases, and printing continues behind what is already there,
    // so it is reset before each text. The source is set after the reset.
    msg_printer_reset(rdram, p);
    p.source() = kBuffer;
    // The count is far beyond the length of these texts, so it is the end code that must stop the
    // copy.
    msg_copy_to_print_buffer(rdram, p, 10000, 1);
    // Codes up to the first 0xFD are printed. The ended text 0x11, 0xFD, 0x00, 0x00 gives just
    // 0x11, and the empty range gives no glyph at all.
    Bytes printed(c.loaded.begin(), std::find(c.loaded.begin(), c.loaded.end(), 0xFD));
    printed.push_back(0xFB);  // the end code's print-buffer form, then the terminator
    printed.push_back(0xFB);
    EXPECT_EQ(print_buffer(p), printed) << c.name;
  }
}

TEST_F(MessagePrinterTest, TheOriginIsClampedToTheScreen) {
  const MessagePrinter p = message_printers(rdram, 2);
  // Each row holds the x and y asked for, then the x and y expected. Both axes are cut at 0 below,
  // and at 320 across and 220 down; a point within these limits is kept as it is.
  for (const auto& [x, y, ex, ey] : {std::tuple{-5, 300, 0, 220}, {400, -1, 320, 0}, {100, 50, 100, 50}}) {
    msg_printer_set_origin(rdram, p, x, y);
    EXPECT_EQ(p.origin_x(), ex);
    EXPECT_EQ(p.origin_y(), ey);
  }
}

TEST_F(MessagePrinterTest, FontSetsLoadUnlessTheMarkerNamesThem) {
  // One marker byte at the start of each cartridge range. Set 0 brings in 0x11 and 0x12, set 1
  // brings in 0x21 and 0x23, and 0x12 and 0x23 go to the same guest address, so the byte there
  // tells which set was loaded last.
  testing::put_cartridge_bytes(kMessageFontRom, {0x11});
  testing::put_cartridge_bytes(kMessageFontRom + 0x5300, {0x12});
  testing::put_cartridge_bytes(kMessageFontRom + 0x5800, {0x21});
  testing::put_cartridge_bytes(kMessageFontRom + 0x72E8, {0x23});
  const auto reads = [&] {
    return Bytes{guest::load<uint8_t>(rdram, 0x802EE8D0), guest::load<uint8_t>(rdram, 0x802F4560),
                 guest::load<uint8_t>(rdram, 0x802ED970)};
  };
  msg_load_font_set(rdram, 0);
  EXPECT_EQ(reads(), (Bytes{0x11, 0x12, 0}));
  msg_load_font_set(rdram, 1);
  EXPECT_EQ(reads(), (Bytes{0x11, 0x23, 0x21}));
  msg_load_font_set(rdram, 0);
  EXPECT_EQ(reads(), (Bytes{0x11, 0x12, 0x21})) << "the marker stays -1: set 0 loads again";
  // Clearing the shared byte makes a further load visible. It stays 0 for set 2, which loads
  // nothing into these places, and for set 0 once the marker names it.
  guest::store<uint8_t>(rdram, 0x802F4560, 0);
  msg_load_font_set(rdram, 2);
  EXPECT_EQ(reads(), (Bytes{0x11, 0, 0x21}));
  data::message_font_set(rdram) = 0;
  msg_load_font_set(rdram, 0);
  EXPECT_EQ(reads(), (Bytes{0x11, 0, 0x21}));
  msg_invalidate_font_set(rdram);
  EXPECT_EQ(data::message_font_set(rdram), -1);
}

TEST_F(MessagePrinterTest, TheFrameStepStepsItsCounters) {
  // The start values lie just before each wrap. The wave counter runs from 0 to 359. The scrolls
  // move by 12 modulo 2048: 2040 + 12 = 2052 becomes 4, and 4 - 12 = -8 becomes 2040.
  data::message_wave_counter(rdram) = 358;
  data::message_scroll_forward(rdram) = 2040;
  data::message_scroll_backward(rdram) = 4;
  update_messages(rdram);
  EXPECT_EQ(data::message_wave_counter(rdram), 359);
  EXPECT_EQ(data::message_scroll_forward(rdram), 4);
  EXPECT_EQ(data::message_scroll_backward(rdram), 2040);
  update_messages(rdram);
  EXPECT_EQ(data::message_wave_counter(rdram), 0);
  EXPECT_EQ(data::message_scroll_forward(rdram), 16);
  EXPECT_EQ(data::message_scroll_backward(rdram), 2028);
}

// A message from open to close: one character per frame, a wait, a page scroll, a
// choice of two options and the end; the state, the print position and the scroll after
// each frame, and the sounds of the whole run.
TEST_F(MessagePrinterTest, AMessageRunsFromOpenToItsChosenOption) {
  message_block({{{0xFD}}, {{0xFD}, {0x10, 0x11, 0xF0, 0x12, 0xF1, 0xF0, 0xFB, 0x13, 0xFF, 0x1F, 0x02, 0xFD}}});
  const MessagePrinter p(rdram, msg_open_printer(rdram, 0x10001, kDone));
  struct Frame {
    uint32_t pressed, repeat;
    uint8_t state;
    uint16_t print_pos;
    int32_t scroll;
  };
  constexpr uint8_t kPrint = kMessagePrinting, kWait = kMessageWaiting, kScroll = kMessageScrolling;
  // The third frame takes the line break together with the glyph after it, so the position goes
  // from 2 to 4. The scroll moves by 6 a frame and its last step is cut from 36 to 32. Four frames
  // then pass without a character before 0x13 is typed in the 17th.
  const Frame frames[] = {
      {0, 0, kPrint, 1, 0},
      {0, 0, kPrint, 2, 0},
      {0, 0, kPrint, 4, 0},
      {0, 0, kWait, 4, 0},
      {0, 0, kWait, 4, 0},
      {kA, 0, kScroll, 6, 0},
      {0, 0, kScroll, 6, 6},
      {0, 0, kScroll, 6, 12},
      {0, 0, kScroll, 6, 18},
      {0, 0, kScroll, 6, 24},
      {0, 0, kScroll, 6, 30},
      {0, 0, kPrint, 6, 32},
      {0, 0, kPrint, 6, 32},
      {0, 0, kPrint, 6, 32},
      {0, 0, kPrint, 6, 32},
      {0, 0, kPrint, 6, 32},
      {0, 0, kPrint, 7, 32},
      {0, 0, kMessageChoosing, 7, 32},
      {0, kNext, kMessageMoving, 7, 32},
      {0, 0, kMessageMoving, 7, 32},
      {0, 0, kMessageMoving, 7, 32},
      {0, 0, kMessageChoosing, 7, 32},
      {0, kNext, kMessageChoosing, 7, 32},
      {kA, 0, kMessageIdle, 8, 32},
  };
  int32_t n = 0;
  for (const Frame& f : frames) {
    ++n;
    // Checked before each frame, the last included, so the word can have become 1 in no frame but
    // the one that takes the end code.
    EXPECT_EQ(guest::load<uint32_t>(rdram, kDone), 0u) << "frame " << n;
    frame(f.pressed, 0, f.repeat);
    EXPECT_EQ(p.state(), f.state) << "frame " << n;
    EXPECT_EQ(p.print_pos(), f.print_pos) << "frame " << n;
    EXPECT_EQ(p.scroll(), f.scroll) << "frame " << n;
    // Frames are counted from 1, so 19 is the frame of the first kNext press and 22 the one in
    // which the move has ended and the new option counts as selected.
    if (n == 19) {
      EXPECT_EQ(p.option_move_step(), 2);
    }
    if (n == 22) {
      EXPECT_EQ(p.selected_option(), 1);
      EXPECT_EQ(p.cursor_option(), 1);
    }
  }
  EXPECT_EQ(p.page_starts(0), 0);
  EXPECT_EQ(p.page_starts(1), 32);
  EXPECT_EQ(p.selected_option(), 1) << "the chosen option stays readable";
  EXPECT_EQ(p.option_chosen(), 1);
  EXPECT_EQ(p.flags(), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kDone), 1u);
  EXPECT_EQ(p.done_word(), 0u);
  // Control codes change on their way into the print buffer: the page break 0xFB becomes 0xFA and
  // the end code 0xFD becomes 0xFB. The wait and the choice leave nothing there.
  EXPECT_EQ(print_buffer(p), (Bytes{0x10, 0x11, 0xF0, 0x12, 0xF0, 0xFA, 0x13, 0xFB, 0xFB}));
  // In order: the wait begins, A ends it, the choice opens, the pointer moves, A confirms. The
  // second kNext, at the last option, is silent.
  EXPECT_EQ(sounds_started_ids(), (std::vector<int32_t>{0xCB, 0xC9, 9, 0xC7, 0xC9}));
}

TEST_F(MessagePrinterTest, ButtonsSpeedUpTypingOnlyOnceTheWaitsPressIsReleased) {
  const MessagePrinter p(rdram, msg_open_printer(rdram,
                                                 text({0xF1, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                                                       0x1A, 0x1B, 0x1C, 0x1D, 0xFD}),
                                                 0));
  frame();
  frame();
  ASSERT_EQ(p.state(), kMessageWaiting);
  frame(kA);
  EXPECT_EQ(p.print_pos(), 1) << "the press that ended the wait types one character";
  frame(0, kA);
  EXPECT_EQ(p.print_pos(), 2) << "still held since the wait: no speed-up";
  frame();
  EXPECT_EQ(p.print_pos(), 3);
  frame(0, kA);
  EXPECT_EQ(p.print_pos(), 9) << "held again: six per frame";
  // Five glyphs and the end code are left at position 9, so the position stops at 15 although fast
  // mode would allow twelve.
  frame(kB);
  EXPECT_EQ(p.print_pos(), 15) << "B sets fast mode: twelve per frame, here up to the end";
  EXPECT_EQ(p.state(), kMessageIdle) << "freed by the end code of a box-less text";
}

TEST_F(MessagePrinterTest, BAtAWaitSkipsAheadOrEndsSilentlyBeforeTheEnd) {
  const MessagePrinter p(rdram, msg_open_printer(rdram, text({0xF1, 0x10, 0x11, 0x12, 0xF1, 0xFD}), 0));
  frame();
  // B is merely held here, with no new press, and that is enough to end a wait.
  frame(0, kB);
  EXPECT_EQ(p.print_pos(), 3) << "fast: the whole line up to the next wait in one frame";
  EXPECT_EQ(p.state(), kMessageWaiting);
  EXPECT_EQ(p.flags() & (MessagePrinter::kFast | MessagePrinter::kTyping), 0u) << "the wait ends fast mode";
  EXPECT_EQ(sounds_started_ids(), (std::vector<int32_t>{0xCB, 0xCC, 0xCB}));
  testing::sounds_started().clear();
  frame(0, kB);
  EXPECT_TRUE(sounds_started_ids().empty()) << "before the end code of a box-less text B ends the wait silently";
  EXPECT_EQ(p.state(), kMessageIdle);

  // With a box of styles 1 to 4 it confirms.
  const MessagePrinter boxed(rdram, msg_open_printer(rdram, text({0xFC, 0x02, 0xF1, 0xFD}), 0));
  frame();
  boxed.state() = kMessagePrinting;  // as the drawing does once the box is open
  frame();
  ASSERT_EQ(boxed.state(), kMessageWaiting);
  testing::sounds_started().clear();
  frame(0, kB);
  EXPECT_EQ(sounds_started_ids(), std::vector<int32_t>{0xC9});
  // A printer with a box goes to the closing state first, where the box-less one above became idle
  // at once.
  EXPECT_EQ(boxed.state(), kMessageClosing);
}

TEST_F(MessagePrinterTest, ChoicesIgnoreMovesPastTheirEndsAndCancelToTheirOwnResult) {
  const MessagePrinter p(rdram, msg_open_printer(rdram, text({0xFF, 0x20, 0x05, 0xFF, 0x1F, 0x03, 0xFD}), 0));
  frame();
  ASSERT_EQ(p.state(), kMessageChoosing);
  frame(0, 0, kPrevious);
  EXPECT_EQ(p.state(), kMessageChoosing) << "no option before the first";
  // Puts the choice on the last of its three options, numbered 0 to 2, without running the moves.
  p.selected_option() = 2;
  p.cursor_option() = 2;
  frame(0, 0, kNext);
  EXPECT_EQ(p.state(), kMessageChoosing) << "no option after the last";
  EXPECT_TRUE(sounds_started_ids() == std::vector<int32_t>{9});
  frame(0, 0, kPrevious | kNext);
  EXPECT_EQ(p.state(), kMessageChoosing) << "the next-option bit is tested first, and ignored at the last";
  frame(kB);
  EXPECT_EQ(p.selected_option(), 5);
  EXPECT_EQ(p.cursor_option(), 2) << "a cancel result beyond the options leaves the pointer";
  EXPECT_EQ(p.option_chosen(), 1);
  EXPECT_EQ(p.state(), kMessageIdle) << "the end code follows and frees the printer";
  EXPECT_EQ(sounds_started_ids(), (std::vector<int32_t>{9, 0xCA}));
}

TEST_F(MessagePrinterTest, ZRewindsToEarlierPagesAndBackInSlowingSteps) {
  const MessagePrinter p(rdram, msg_open_printer(rdram, text({0xFD}), 0));
  // Sets up by hand a printer waiting on its third page. The count of 2 is the index of that
  // newest page, and the scroll of 64 matches its start.
  p.state() = kMessageWaiting;
  p.page_count() = 2;
  p.page_starts(0) = 0;
  p.page_starts(1) = 32;
  p.page_starts(2) = 64;
  p.scroll() = 64;
  frame(kZ);
  EXPECT_EQ(p.state(), kMessageRewinding);
  EXPECT_EQ(p.shown_page(), 1);
  EXPECT_EQ(p.rewind_distance(), 32);
  std::vector<int32_t> scrolls{p.scroll()};  // the first step is taken in the frame of the press
  // The bound keeps a rewind that never ends from hanging the test; the checks after the loop
  // would then fail.
  for (int i = 0; i < 20 && p.state() == kMessageRewinding; ++i) {
    frame();
    scrolls.push_back(p.scroll());
  }
  // The steps are 7, 7, 5, 4, 4, 3 and 2, the first one from 64 to 57, and add up to the distance
  // of 32.
  EXPECT_EQ(scrolls, (std::vector<int32_t>{57, 50, 45, 41, 37, 34, 32}));
  EXPECT_EQ(p.state(), kMessageRewound);
  frame(kZ);
  EXPECT_EQ(p.shown_page(), 0);
  for (int i = 0; i < 20 && p.state() == kMessageRewinding; ++i)
    frame();
  EXPECT_EQ(p.scroll(), 0);
  frame(kZ);
  EXPECT_EQ(p.state(), kMessageRewound) << "nothing before page 0";
  frame(kA);
  EXPECT_EQ(p.shown_page(), 1);
  for (int i = 0; i < 20 && p.state() == kMessageRewinding; ++i)
    frame();
  frame(kB);
  EXPECT_EQ(p.shown_page(), 2);
  for (int i = 0; i < 40 && p.state() == kMessageRewinding; ++i)
    frame();
  EXPECT_EQ(p.scroll(), 64);
  EXPECT_EQ(p.state(), kMessageWaiting) << "back on the newest page";
  // Two rewinds with Z, then A and B going forward, each with its sound. The Z press on page 0
  // adds none.
  EXPECT_EQ(sounds_started_ids(), (std::vector<int32_t>{0xCD, 0xCD, 0xCE, 0xCC}));

  // Not when the text forbids it.
  p.flags() |= MessagePrinter::kNoRewind;
  frame(kZ);
  EXPECT_EQ(p.state(), kMessageWaiting);
}

TEST_F(MessagePrinterTest, AHeldPrinterStandsStillButCountsItsFrames) {
  const MessagePrinter p(rdram, msg_open_printer(rdram, text({0x10, 0xFF, 0x04, 0x11, 0xFD}), 0));
  frame();
  frame();
  ASSERT_NE(p.flags() & MessagePrinter::kHeld, 0u);
  p.anim_timer(1) = 5;
  p.delay() = 3;
  p.origin_x() = 0;
  for (int i = 0; i < 3; ++i)
    frame(kA);
  EXPECT_EQ(p.state(), kMessagePrinting);
  EXPECT_EQ(p.delay(), 3);
  EXPECT_EQ(p.anim_timer(1), 5);
  EXPECT_EQ(p.print_pos(), 1);
  // Two frames before the hold and three during it. The pan is also still worked out from the
  // origin, giving 5 for x = 0, and the A presses do not release the hold.
  EXPECT_EQ(p.frame_counter(), 5);
  EXPECT_EQ(p.char_pan(), 5);
  msg_printer_clear_flag_40(rdram, p);
  frame();
  EXPECT_EQ(p.anim_timer(1), 4);
  EXPECT_EQ(p.delay(), 2);
}

TEST_F(MessagePrinterTest, ThePanFollowsTheOriginAndTheFrameCounterWraps) {
  const MessagePrinter p(rdram, msg_open_printer(rdram, text({0xF1, 0xFD}), 0));
  // The pan is not linear in x: 40 to the right of 160 already moves it by 32, from 64 to 96,
  // while the whole way to 320 moves it by 58.
  for (const auto& [x, pan] : {std::pair{160, 64}, {0, 5}, {320, 122}, {200, 96}}) {
    p.origin_x() = static_cast<int16_t>(x);
    frame();
    EXPECT_EQ(p.char_pan(), pan) << x;
  }
  p.frame_counter() = 3599;
  frame();
  EXPECT_EQ(p.frame_counter(), 0);
}

TEST_F(MessagePrinterTest, AClosedPrinterIsFreedAtItsNextUpdate) {
  const MessagePrinter p(rdram, msg_open_printer(rdram, text({0xF1, 0xFD}), kDone));
  frame();
  EXPECT_EQ(msg_printer_close(rdram, p), 1);
  EXPECT_EQ(_update_message(rdram, p), kMessageIdle);
  EXPECT_EQ(p.flags(), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kDone), 1u);
  EXPECT_EQ(msg_open_printer(rdram, text({0xFD}), 0), p.address()) << "free again at once";
}

}  // namespace
}  // namespace message_printer_test
}  // namespace game
