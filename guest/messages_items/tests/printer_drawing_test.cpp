// Drawing the printers each frame: the projection once before the first printer in use,
// the popup box while it opens, and the indicators by state: the rewind arrow's phases,
// the blinking arrow and the option pointer.

#include <gtest/gtest.h>

#include <numbers>

#include "calls/hud_sprites.h"
#include "game_data/display_list.h"
#include "message_fixture.h"

namespace game {
namespace printer_drawing_test {
namespace {

using testing::Bytes;
using Words = std::vector<std::pair<uint32_t, uint32_t>>;
// The list has 0x20000 bytes, room for 16384 commands, before it would run into the pool.
constexpr guest::addr_t kList = 0x80400000, kPool = 0x80420000;

// The arguments of one box call that the tests look at, copied out because the guest stack they
// lie on is reused after the call.
struct BoxCall {
  int32_t flags, x, y, width;
  float scale, rotation;
  uint32_t draw, argument;
};
// The recorder is a plain function without access to the fixture, so the calls are kept in a
// static. It outlives a test, and SetUp has to clear it.
std::vector<BoxCall>& box_calls() {
  static std::vector<BoxCall> calls;
  return calls;
}
// Stands in for the guest's box renderer. By the MIPS calling convention the first four arguments
// are in r4 to r7 and the rest are on the stack.
void record_box(uint8_t* rdram, recomp_context* ctx) {
  const auto word = [&](uint32_t i) {
    // The first 16 bytes at the stack pointer are reserved for the four register arguments, so
    // word(0) is the fifth argument and word(1) the sixth.
    return guest::load<uint32_t>(rdram, static_cast<uint32_t>(ctx->r29) + 16 + 4 * i);
  };
  // The scale and rotation are passed as raw bits in stack words, so they are reinterpreted, not
  // converted.
  box_calls().push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r6), static_cast<int32_t>(ctx->r7),
                         static_cast<int32_t>(word(1)), std::bit_cast<float>(word(5)), std::bit_cast<float>(word(9)),
                         word(10), word(11)});
  ctx->r2 = 0;
}

class PrinterDrawingTest : public testing::MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::display_list_pool_index(rdram) = 1;
    data::matrix_slot_count(rdram) = 0;
    test_data::install_trigonometry_tables(rdram);
    box_calls().clear();
    // From here on boxes are only recorded. The contents callback handed to the box never runs,
    // and a popup's box adds no commands to the list.
    recomp::overlays::replace_function(call::ui_box_render.address, record_box);
  }
  Words list() const {
    Words words;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      words.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return words;
  }
  // Both words must match, so a command of the same kind with another address or colour is not
  // counted.
  size_t count(uint32_t w0, uint32_t w1) const {
    size_t n = 0;
    for (const auto& w : list())
      n += w == std::pair{w0, w1} ? 1 : 0;
    return n;
  }
  // Each call moves on by 0x100 before use, so the first text is at kText + 0x100 and a second
  // printer does not overwrite the text of the first. A text must stay within 0x100 bytes.
  MessagePrinter open(const Bytes& codes) {
    return MessagePrinter(rdram, msg_open_printer(rdram, text(codes, next_text_ += 0x100), 0));
  }
  guest::addr_t next_text_ = kText;
};

TEST_F(PrinterDrawingTest, TheProjectionIsSetOnceBeforeThePrintersInUse) {
  msg_draw_all_printers(rdram);
  EXPECT_TRUE(list().empty()) << "no printer in use: nothing at all";
  const MessagePrinter a = open({0x10, 0xFD}), b = open({0x11, 0xFD});
  a.state() = b.state() = kMessagePrinting;
  msg_copy_to_print_buffer(rdram, a, 5, 0);
  msg_copy_to_print_buffer(rdram, b, 5, 0);
  msg_draw_all_printers(rdram);
  const Words words = list();
  // Stops the test here if the list is short, as the slice below would otherwise run past its end.
  ASSERT_GE(words.size(), 9u);
  // The matrix command takes a physical address, so the 0x80000000 segment base is taken off:
  // 0x80155CE0 becomes 0x00155CE0.
  const uint32_t projection = 0x80155CA0 + 64 - 0x80000000;
  EXPECT_EQ(Words(words.begin(), words.begin() + 9), (Words{{0xDC080008, 0x8014C280},
                                                            {0xDA380007, projection},
                                                            {0xE7000000, 0},
                                                            {0xE3000A01, 0},
                                                            {0xD9C0F9FB, 0},
                                                            {0xD9FFFFFF, 0x00200004},
                                                            {0xE7000000, 0},
                                                            {0xDE000000, 0x8014C500},
                                                            {0xED000000, 0x004FC3BC}}))
      << "then the first printer re-sends the message render state and sets its full-screen scissor";
  // The viewport belongs to the projection and is sent once for the whole pass, while the scissor
  // is sent by each printer. The scissor's corner is in quarter pixels: 0x4FC / 4 = 319 and 0x3BC
  // / 4 = 239.
  EXPECT_EQ(count(0xDC080008, 0x8014C280), 1u);
  EXPECT_EQ(count(0xED000000, 0x004FC3BC), 2u) << "both printers drawn";
}

TEST_F(PrinterDrawingTest, APopupBoxGrowsByItsTableThenPrints) {
  // Percentages, one a frame, ended by a zero: 50 becomes a scale of 0.5 and 80 becomes 0.8.
  const Bytes scales = {50, 80, 100, 0};
  for (size_t i = 0; i < scales.size(); ++i)
    guest::store<uint8_t>(rdram, 0x8014C580 + static_cast<uint32_t>(i), scales[i]);
  const MessagePrinter p = open({0x10, 0xFD});
  p.state() = kMessagePopupOpening;
  p.box_width() = 100;
  p.box_height() = 40;
  // Every draw takes one step. The third moves the step to 3, where the table holds its zero, so
  // the state changes to printing in that same frame and no box is drawn at 100.
  for (int i = 0; i < 3; ++i)
    msg_draw_printer(rdram, p);
  ASSERT_EQ(box_calls().size(), 2u) << "the frame that ends the table prints instead";
  EXPECT_EQ(box_calls()[0].flags, BOX_FLAG_3D);
  // (320 - 100) / 2 = 110: the box is centred across the screen by its width.
  EXPECT_EQ(box_calls()[0].x, 110);
  EXPECT_EQ(box_calls()[0].y, 56);
  EXPECT_EQ(box_calls()[0].width, 100);
  EXPECT_EQ(box_calls()[0].scale, 0.5f);
  EXPECT_EQ(box_calls()[0].rotation, 12.0f);
  EXPECT_EQ(box_calls()[1].scale, 0.8f);
  EXPECT_EQ(box_calls()[1].rotation, 9.0f);
  // The box is given the contents function and the printer's address as its argument, so the
  // contents can be drawn as part of the box.
  EXPECT_EQ(box_calls()[1].draw, call::msg_draw_popup_contents.address);
  EXPECT_EQ(box_calls()[1].argument, p.address());
  EXPECT_EQ(p.state(), kMessagePrinting);
  EXPECT_EQ(p.open_step(), 3);
}

TEST_F(PrinterDrawingTest, TheRewindArrowGrowsRestsAndSwings) {
  guest::store<double>(rdram, 0x80150710, 0.125);
  const MessagePrinter p = open({0xF1, 0xFD});
  p.state() = kMessageWaiting;
  p.arrow_x() = 100;
  p.arrow_y() = 50;
  std::vector<std::tuple<int, int, int>> seen;  // phase, timer, angle after each frame
  // The list starts over on each frame, so after the loop it holds the last frame alone. seen[i]
  // is the state after i + 1 updates.
  for (int i = 0; i < 32; ++i) {
    data::display_list_head(rdram) = kList;
    msg_update_rewind_arrow(rdram, 0);
    seen.emplace_back(p.arrow_phase(), p.arrow_timer(), p.arrow_angle());
  }
  EXPECT_EQ(seen[0], std::make_tuple(1, 1, 0));
  // The frame that ends the growth already makes the first swing, which is why the angle is 15
  // while the timer is back at 0.
  EXPECT_EQ(seen[3], std::make_tuple(2, 0, 15)) << "four frames of growth, then it swings";
  EXPECT_EQ(seen[4], std::make_tuple(2, 1, 30));
  // The first swing is at index 3, so index 26 is the 24th: 24 * 15 = 360, stored as 0.
  EXPECT_EQ(seen[26], std::make_tuple(2, 23, 0)) << "24 swings of 15 degrees come back to 0, not 360";
  // The swing goes on through the change of phase: index 28 is the 26th swing, and 390 - 360 = 30.
  EXPECT_EQ(seen[28], std::make_tuple(3, 0, 30)) << "25 frames of rest";
  const Words words = list();
  EXPECT_EQ(words[0], (std::pair<uint32_t, uint32_t>{0xE7000000, 0}));
  EXPECT_EQ(words[1], (std::pair<uint32_t, uint32_t>{0xDE000000, 0x8014C2D8}));
  // The tail of the frame does not depend on the animation: two textures, four vertices and two
  // triangles. The first image is 16 by 18 at 2 bytes a pixel, 576 = 0x240 bytes, which is the
  // distance to the second.
  EXPECT_EQ(Words(words.end() - 16, words.end()), (Words{{0xFD10000F, 0x802ED690},
                                                         {0xF5100800, 0x07010140},
                                                         {0xE6000000, 0},
                                                         {0xF4000000, 0x0703C044},
                                                         {0xE7000000, 0},
                                                         {0xF5100800, 0x00010140},
                                                         {0xF2000000, 0x0003C044},
                                                         {0xFD880007, 0x802ED8D0},
                                                         {0xF5880300, 0x07014140},
                                                         {0xE6000000, 0},
                                                         {0xF4000000, 0x0701E048},
                                                         {0xE7000000, 0},
                                                         {0xF5800300, 0x01014140},
                                                         {0xF2000000, 0x0103C048},
                                                         {0x01004008, 0x8014C298},
                                                         {0x06000402, 0x00020406}}));
  // Only the command word of the arrow's matrix is compared; its address is left open.
  EXPECT_EQ(words[words.size() - 17].first, 0xDA380002u);
  // The tint of phase 3's first frames: white toward (224, 224, 208).
  for (int i = 0; i < 3; ++i) {
    data::display_list_head(rdram) = kList;
    msg_update_rewind_arrow(rdram, 0);
  }
  EXPECT_EQ(list()[2].first, 0xFA000000u);
  // Just the red byte is checked: 255 - 31 * 5 / 15 = 244.67, cut to 244.
  EXPECT_EQ(list()[2].second >> 24, static_cast<uint32_t>(255.0f + (224.0f - 255.0f) * 5 / 15));

  // Drawn by the frame's pass only at a wait, and not for held or popup text.
  data::display_list_head(rdram) = kList;
  p.flags() |= MessagePrinter::kHeld;
  // Kept to show that the held printer's arrow is not merely hidden: its animation must stand
  // still too.
  const uint8_t phase = p.arrow_phase();
  const int16_t timer = p.arrow_timer();
  msg_draw_all_printers(rdram);
  EXPECT_EQ(count(0xDE000000, 0x8014C2D8), 0u);
  EXPECT_EQ(p.arrow_phase(), phase);
  EXPECT_EQ(p.arrow_timer(), timer);
}

TEST_F(PrinterDrawingTest, TheBlinkingArrowShowsSixFramesOfTwelve) {
  const MessagePrinter p = open({0xFD});
  p.state() = kMessageRewound;
  // Fourteen frames cover one whole period of twelve and the first two of the next, so the wrap
  // back to shown is seen as well.
  std::vector<int> shown;
  for (int i = 0; i < 14; ++i) {
    data::display_list_head(rdram) = kList;
    msg_draw_all_printers(rdram);
    // The load of the arrow's image is the sign that it was drawn in this frame.
    shown.push_back(count(0xFD100000, 0x802ED670) != 0 ? 1 : 0);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(PrinterDrawingTest, TheOptionPointerMovesInSixthsAndFadesWhenPicked) {
  guest::store<double>(rdram, 0x80150718, 0.0);  // no bob
  guest::store<double>(rdram, 0x80150720, 255.0);
  guest::store<double>(rdram, 0x80150728, 14.0);
  const MessagePrinter p = open({0xFD});
  // The screen and box offsets add up to an origin of (30, 20), to which the option positions are
  // relative. The pointer itself sits 2 left of and 1 below an option's place.
  p.screen_x() = 10;
  p.box_x() = 20;
  p.screen_y() = 5;
  p.box_y() = 15;
  p.option_x(0) = 30;
  p.option_y(0) = 40;
  p.option_x(1) = 90;
  p.option_y(1) = 100;
  // Draws one frame and returns the pointer's top left corner in whole pixels. The frame stays in
  // the list afterwards, so its colours can still be counted.
  const auto pointer_at = [&] {
    data::display_list_head(rdram) = kList;
    msg_draw_option_pointer(rdram, p);
    // The pointer's rectangle is the last one drawn.
    const Words words = list();
    for (auto it = words.rbegin(); it != words.rend(); ++it)
      if (it->first >> 24 == 0xE4)
        return std::pair<uint32_t, uint32_t>{(it->second >> 14) & 0x3FF, (it->second >> 2) & 0x3FF};
    // No rectangle was drawn; (0, 0) matches none of the positions expected below.
    return std::pair<uint32_t, uint32_t>{0, 0};
  };
  p.state() = kMessageChoosing;
  p.cursor_option() = 0;
  EXPECT_EQ(pointer_at(), (std::pair<uint32_t, uint32_t>{30 + 30 - 2, 20 + 40 + 1}));
  p.state() = kMessageMoving;
  p.target_option() = 1;
  // The step counts from 0, so step 2 is three sixths of the way: x moves 60 * 3 / 6 = 30 from 58
  // to 88, and y likewise from 61 to 91.
  p.option_move_step() = 2;
  EXPECT_EQ(pointer_at(), (std::pair<uint32_t, uint32_t>{30 + 30 + 30 - 2, 20 + 40 + 30 + 1})) << "half way";
  // The last step, six sixths, is exactly the target: 118 and 121.
  p.option_move_step() = 5;
  EXPECT_EQ(pointer_at(), (std::pair<uint32_t, uint32_t>{30 + 90 - 2, 20 + 100 + 1}));
  // The state is still moving and the step still 5, yet the pointer is back at option 0: once
  // picked, the place comes from cursor_option and not from the move.
  p.flags() |= MessagePrinter::kOptionPicked;
  p.close_step() = 2;
  EXPECT_EQ(pointer_at(), (std::pair<uint32_t, uint32_t>{30 + 30 - 2, 20 + 40 + 1})) << "at rest once picked";
  // Both colours of the last frame have lost opacity at close step 2: the dark grey one is down to
  // 72 - 28 = 44 and the black one to 255 - 92 = 163.
  EXPECT_EQ(count(0xFA000000, 0x28282800 | (72 - 28)), 1u);
  EXPECT_EQ(count(0xFA000000, 255 - 92), 1u);
}

}  // namespace
}  // namespace printer_drawing_test
}  // namespace game
