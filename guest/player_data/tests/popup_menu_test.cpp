// A popup menu driven by button words through open, scroll, choose, hide and close, with
// the result word its owner polls each frame; the cancel, switch, refusal and
// confirmation paths by type and mode.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "call_recorder.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/popup_menu.h"
#include "game_data/status_bar.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace popup_menu_test {
namespace {

using testing::Call;
using testing::CallRecorder;

constexpr guest::addr_t kMenu = 0x80310000, kPrinter = 0x80320000;
constexpr uint32_t kA = 0x8000, kB = 0x4000, kSideA = 0x0001, kSideB = 0x0002, kUp = 0x10000, kDown = 0x20000;
constexpr int32_t kHook = 7;

// Runs the popup code on guest memory while the recorder replaces the engine calls around it. The
// menu keeps its progress in guest globals between frames, so tests can both read a state and set
// up a cursor or page directly.
class PopupMenuTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    gs = test_data::install_game_status(rdram);
    // A zeroed status bar starts unpinned, which lets the first test tell a pin set by opening
    // from one that was there before.
    for (guest::addr_t a = 0; a < StatusBarRecord::kSize; ++a)
      guest::store<uint8_t>(rdram, 0x8010EF58 + a, 0);
    for (const uint32_t address :
         {call::hud_element_add_flags.address, call::hud_element_tint.address, call::hud_element_set_zoom.address,
          call::hud_element_change_script.address, call::hud_element_destroy.address, call::window_setup.address,
          call::window_queue_update_fn.address, call::sound_start.address, call::render_hook_remove.address,
          call::msg_printer_set_origin.address})
      recorder.stand_in(address);
    // Each allocated element gets its own id, so later checks can tell the arrows and the list
    // mark apart by id alone.
    recorder.stand_in(call::hud_element_alloc.address, CallRecorder::kNextId);
    recorder.stand_in(call::render_hook_add_front_ui.address, kHook);
    recorder.stand_in(call::msg_measure_width.address, 100);
    recorder.stand_in(call::msg_open_printer.address, kPrinter);
  }
  // Clears the whole record first, so fields a test does not set are zero, then makes every entry
  // enabled with its own script address: entry 3 gets 0x80400030. The returned record is a view of
  // kMenu, so changes made through it before opening are what the menu reads.
  PopupMenuRecord fill(int32_t type, int32_t count, int32_t initial = 0) {
    const PopupMenuRecord menu(rdram, kMenu);
    for (guest::addr_t a = 0; a < PopupMenuRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, kMenu + a, 0);
    for (int32_t i = 0; i < count; ++i) {
      menu.icon_scripts(i) = 0x80400000 + 0x10 * static_cast<uint32_t>(i);
      menu.enabled(i) = 1;
    }
    menu.menu_type() = type;
    menu.entry_count() = count;
    menu.initial_index() = initial;
    return menu;
  }
  // One frame with the buttons pressed this frame and the auto-repeat word.
  int16_t frame(uint32_t pressed = 0, uint32_t repeat = 0) {
    // Both words are rewritten on every call, so no button carries over from the frame before. A
    // fresh press is normally passed in both words, a held key in the repeat word alone.
    gs.buttons_pressed(0) = pressed;
    gs.buttons_repeat(0) = repeat;
    call::popup_menu_update(rdram);
    return PopupMenuRecord(rdram, kMenu).result();
  }
  // Opens the menu and runs it past its set-up and its input delay.
  void open_and_settle(PopupMenuRecord menu, bool battle = false) {
    if (battle)
      call::popup_menu_open_battle(rdram, menu);
    else
      call::popup_menu_open(rdram, menu);
    // The loop runs one frame more than the delay because the first frame is the set-up: five
    // frames in the field, two in battle. Confirm is held throughout to show that it is ignored
    // until the menu reaches state 1.
    const int32_t delay = battle ? 1 : 4;
    // A failed ASSERT returns from the function it stands in, which is why this helper has to
    // return void.
    for (int32_t n = 0; n <= delay; ++n)
      ASSERT_EQ(frame(kA), 0);
    ASSERT_EQ(data::popup_state(rdram), 1);
    ASSERT_EQ(data::popup_timer(rdram), 0);
  }
  // Sound ids in call order since the recorder was last cleared.
  std::vector<int32_t> sounds() const {
    std::vector<int32_t> out;
    for (const Call& c : recorder.calls_to(call::sound_start.address))
      out.push_back(c.arg(0));
    return out;
  }

  CallRecorder recorder;
  // Empty until SetUp points it at the installed game status; it must not be used before that.
  GameStatusRecord gs{nullptr, 0};
};

TEST_F(PopupMenuTest, AFieldMenuOpensScrollsChoosesHidesAndCloses) {
  // Ten entries against six visible rows make the list scroll, and the greyed entry 3 is kept for
  // the refusal further down.
  PopupMenuRecord menu = fill(0, 10);
  menu.enabled(3) = 0;
  call::popup_menu_open(rdram, menu);
  EXPECT_EQ(status_bar(rdram).pinned(), 1);
  EXPECT_EQ(data::popup_render_hook(rdram), kHook);
  const std::vector<Call> hooks = recorder.calls_to(call::render_hook_add_front_ui.address);
  ASSERT_EQ(hooks.size(), 1u);
  EXPECT_EQ(hooks[0].word[0], call::popup_menu_update.address);
  EXPECT_EQ(frame(), 0);  // the set-up
  const std::vector<Call> setups = recorder.calls_to(call::window_setup.address);
  ASSERT_FALSE(setups.empty());
  EXPECT_EQ(setups[0].arg(0), 14);
  EXPECT_EQ(setups[0].arg(3), 145);          // the list's width for type 0
  EXPECT_EQ(setups[0].arg(4), 13 * 6 + 26);  // six rows
  EXPECT_EQ(setups[0].word[6], call::popup_draw_menu_content.address);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{1}));
  // Four frames of input delay: a held confirm does nothing.
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(frame(kA), 0);
  EXPECT_EQ(data::popup_state(rdram), 1);

  recorder.clear();
  // Only the repeat word is set, so this is a held key and not a new press.
  EXPECT_EQ(frame(0, kDown), 0);  // auto-repeat moves down
  EXPECT_EQ(data::popup_cursor(rdram), 1);
  EXPECT_EQ(frame(kUp, kUp), 0);
  EXPECT_EQ(data::popup_cursor(rdram), 0);
  EXPECT_EQ(frame(0, kUp), 0);  // a held key stops at the top
  EXPECT_EQ(data::popup_cursor(rdram), 0);
  EXPECT_EQ(frame(kUp, kUp), 0);  // a fresh press wraps to the end, and the page follows
  EXPECT_EQ(data::popup_cursor(rdram), 9);
  // The end row is exclusive: with ten entries the last page starts at 10 - 6 = 4 and shows rows 4
  // to 9.
  EXPECT_EQ(data::popup_top_row(rdram), 4);
  EXPECT_EQ(data::popup_end_row(rdram), 10);
  // Three sounds for four frames: the held key that stopped at the top made none.
  EXPECT_EQ(sounds(), (std::vector<int32_t>{199, 199, 199}));
  // Stepping down onto the page's last row scrolls one row, keeping a row below the cursor.
  data::popup_cursor(rdram) = 4;
  // Cursor and page are set together to rows 0 to 5 with the cursor on 4, so the next step lands
  // on row 5, the last one in view, and must move the page to rows 1 to 6.
  data::popup_top_row(rdram) = 0;
  data::popup_end_row(rdram) = 6;
  EXPECT_EQ(frame(kDown, kDown), 0);
  EXPECT_EQ(data::popup_cursor(rdram), 5);
  EXPECT_EQ(data::popup_top_row(rdram), 1);
  EXPECT_EQ(data::popup_end_row(rdram), 7);
  EXPECT_EQ(frame(kUp, kUp), 0);  // and back up: the row above stays in view
  EXPECT_EQ(data::popup_top_row(rdram), 1);
  EXPECT_EQ(frame(kUp, kUp), 0);
  EXPECT_EQ(data::popup_cursor(rdram), 3);
  EXPECT_EQ(data::popup_top_row(rdram), 1);
  EXPECT_EQ(frame(kUp, kUp), 0);
  EXPECT_EQ(data::popup_top_row(rdram), 1);
  // The cursor goes from 2 to 1, which is the top row of the page, so the page moves up to 0. The
  // steps to 4, 3 and 2 still had a row above them in view and left it alone.
  EXPECT_EQ(frame(kUp, kUp), 0);
  EXPECT_EQ(data::popup_cursor(rdram), 1);
  EXPECT_EQ(data::popup_top_row(rdram), 0);

  // A greyed entry is refused with a sound; an enabled one is chosen.
  data::popup_cursor(rdram) = 3;
  recorder.clear();
  // The refusal leaves the state at 1, so the menu goes on taking input without being reopened.
  EXPECT_EQ(frame(kA), 0);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{541}));
  EXPECT_EQ(data::popup_state(rdram), 1);
  data::popup_cursor(rdram) = 5;
  // The frame that takes the choice still returns 0. The result follows from the next frame on and
  // counts from one, so cursor 5 is reported as 6.
  EXPECT_EQ(frame(kA), 0);
  EXPECT_EQ(data::popup_state(rdram), -2);
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(frame(), 6);  // reported every frame until the owner acts

  call::hide_popup_menu(rdram);
  std::vector<int16_t> results;
  for (int n = 0; n < 8; ++n)
    results.push_back(frame());
  // Hiding silences the result for five frames, reports the choice once more on the sixth and then
  // goes back to 0. An owner polling after the hide sees the 6 for a single frame.
  EXPECT_EQ(results, (std::vector<int16_t>{0, 0, 0, 0, 0, 6, 0, 0}));
  EXPECT_EQ(data::popup_state(rdram), 11);

  recorder.clear();
  call::popup_menu_free(rdram);
  EXPECT_EQ(recorder.calls_to(call::hud_element_destroy.address).size(), 5u);
  EXPECT_EQ(status_bar(rdram).pinned(), 0);  // released: it was not held at open
  EXPECT_EQ(status_bar(rdram).state(), kStatusBarHidden);
  EXPECT_EQ(frame(), PopupMenuRecord::kCancelled);
  const std::vector<Call> removed = recorder.calls_to(call::render_hook_remove.address);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].arg(0), kHook);
  EXPECT_EQ(frame(), PopupMenuRecord::kCancelled);
  // A further frame after the free must not remove the hook a second time.
  EXPECT_EQ(recorder.calls_to(call::render_hook_remove.address).size(), 1u);
}

// The hundreds of the type become the variant and the rest is stored: 203 gives type 3 and variant
// 2, while 12 stays 12. The cursor is held to the last entry, so 40 with seven entries becomes 6,
// and the rows are the entry count up to six.
TEST_F(PopupMenuTest, OpeningNormalisesTheTypeAndClampsTheCursor) {
  struct Case {
    int32_t type, count, initial;
    int32_t stored_type, plain, variant, cursor, rows;
  } cases[] = {
      {203, 7, 40, 3, 0, 2, 6, 6},
      {103, 3, 0, 3, 0, 1, 0, 3},
      {12, 20, 2, 12, 1, 0, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const PopupMenuRecord menu = fill(c.type, c.count, c.initial);
    // Set to a non-zero mode so that the check below proves opening resets it; fill alone would
    // leave it at 0.
    menu.title_mode() = 2;
    call::popup_menu_open(rdram, menu);
    EXPECT_EQ(menu.menu_type(), c.stored_type);
    EXPECT_EQ(data::popup_plain_type(rdram), c.plain);
    EXPECT_EQ(data::popup_variant(rdram), c.variant);
    EXPECT_EQ(data::popup_cursor(rdram), c.cursor);
    EXPECT_EQ(data::popup_visible_rows(rdram), c.rows);
    // In the first case the cursor is 6 and the end row is also 6, so opening by itself does not
    // bring the page to the cursor.
    EXPECT_EQ(data::popup_end_row(rdram), c.rows);
    EXPECT_EQ(menu.title_mode(), 0);
  }
}

// The two side buttons trade roles between types 0 and 1: one cancels and the other switches. Rows
// expecting state 1 are buttons the menu ignores. All rows share one fixture, so each open also
// has to start cleanly from the state the row before left.
TEST_F(PopupMenuTest, CancelAndSwitchFollowTheTypeAndTheMode) {
  struct Case {
    int32_t type;
    bool battle;
    uint32_t button;
    int32_t state;
    int16_t result;
  } cases[] = {
      {0, false, kB, -7, 255},    {0, false, kSideB, -7, 255}, {0, false, kSideA, -6, -2},
      {1, false, kSideB, -6, -2}, {1, false, kSideA, -7, 255}, {8, false, kSideB, 1, 0},
      {14, false, kB, 1, 0},      {0, true, kSideA, 1, 0},     {0, true, kB, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.battle << " " << c.button);
    open_and_settle(fill(c.type, 4), c.battle);
    recorder.clear();
    // The press only changes the state; the result word is checked on the frame after it.
    frame(c.button);
    EXPECT_EQ(data::popup_state(rdram), c.state);
    if (c.state != 1) {
      EXPECT_EQ(sounds(), (std::vector<int32_t>{202}));
    }
    EXPECT_EQ(frame(), c.state == -3 ? 255 : c.result);
    if (c.state == -3) {
      // The battle menu frees itself and removes its hook.
      EXPECT_EQ(recorder.calls_to(call::render_hook_remove.address).size(), 1u);
      EXPECT_EQ(data::popup_state(rdram), -5);
      // The result stays at 255 after the menu has freed itself, so an owner that polls late still
      // sees the cancel.
      EXPECT_EQ(frame(), 255);
    }
  }
}

// A greyed entry in a type 1 menu does more than play the refusal sound: the result is -1 while
// the notice is up, then 0 once input is open again.
TEST_F(PopupMenuTest, ARefusedPartnerShowsTheNoticeUntilItsTimeOrAPress) {
  for (const bool press : {false, true}) {
    SCOPED_TRACE(press);
    PopupMenuRecord menu = fill(1, 4);
    menu.enabled(0) = 0;
    open_and_settle(menu);
    recorder.clear();
    EXPECT_EQ(frame(kA), 0);
    EXPECT_EQ(sounds(), (std::vector<int32_t>{541}));
    EXPECT_EQ(frame(), -1);  // 30
    EXPECT_EQ(frame(), -1);  // 31: the notice window
    const std::vector<Call> setup = recorder.calls_to(call::window_setup.address);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].arg(0), 9);
    // Centres the window on x 160; the division truncates, so 160 - 61 gives 99.
    EXPECT_EQ(setup[0].arg(1), 160 - 123 / 2);
    EXPECT_EQ(setup[0].arg(3), 123);
    int frames = 0;
    int16_t result = -1;
    // The limit of 100 ends the loop if the notice never closes, and the frame count below then
    // fails.
    while (result == -1 && frames < 100) {
      result = frame(press && frames == 5 ? kA : 0);
      ++frames;
    }
    // The press goes in on the sixth pass and closes the notice in that same frame. Without it the
    // result is -1 for 60 passes and 0 on the 61st.
    EXPECT_EQ(frames, press ? 6 : 61);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(data::popup_state(rdram), 1);
  }
}

// Cancelling a type from the hundreds goes to state 100 instead of closing, opens a message on the
// next frame and waits in 101 for the answer. Choice 1 returns to the list, choice 0 ends the menu
// in -5.
TEST_F(PopupMenuTest, CancellingAVariantMenuAsksFirst) {
  struct Case {
    int32_t type;
    int32_t message;
    uint8_t choice;
    int32_t state_after;
  } cases[] = {{103, 0x1D0068, 1, 1}, {203, 0x1D0069, 1, 1}, {103, 0x1D0068, 0, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    open_and_settle(fill(c.type, 4));
    recorder.clear();
    frame(kB);
    EXPECT_EQ(data::popup_state(rdram), 100);
    frame();
    EXPECT_EQ(data::popup_state(rdram), 101);
    const std::vector<Call> measured = recorder.calls_to(call::msg_measure_width.address);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].arg(0), c.message);
    const std::vector<Call> printers = recorder.calls_to(call::msg_open_printer.address);
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].arg(0), 0x1E001D);
    // The printer is handed the address of the done flag. No real printer runs here, so the test
    // sets that flag itself.
    EXPECT_EQ(printers[0].word[1], data::popup_confirm_done.address);
    EXPECT_EQ(data::popup_text_palette(rdram), 13);
    frame();
    EXPECT_EQ(data::popup_state(rdram), 101);  // waits for the printer
    // Both the choice and the done flag must be in place before the next frame, since the menu
    // leaves its wait as soon as it sees the flag.
    guest::store<uint8_t>(rdram, kPrinter + 0x4E8, c.choice);
    data::popup_confirm_done(rdram) = 1;
    // Stops at the expected state within four frames, so the exact number of closing frames is
    // left open.
    for (int n = 0; n < 4 && data::popup_state(rdram) != c.state_after; ++n)
      frame();
    EXPECT_EQ(data::popup_state(rdram), c.state_after);
    if (c.state_after == 1) {
      EXPECT_EQ(data::popup_text_palette(rdram), 10);
    }
  }
}

TEST_F(PopupMenuTest, TheListEasesToItsPageAndShowsArrowsOnlyForLongLists) {
  for (const uint32_t address : {call::msg_draw_immediate.address, call::msg_draw_number_text.address,
                                 call::hud_element_set_screen_pos.address, call::hud_element_set_opacity.address,
                                 call::hud_element_draw_keep_scissor.address, call::hud_element_draw_batched.address})
    recorder.stand_in(address);
  data::display_list_head(rdram) = 0x80330000;
  const PopupMenuRecord menu = fill(0, 10);
  open_and_settle(menu);
  data::popup_top_row(rdram) = 1;
  data::popup_end_row(rdram) = 7;
  std::vector<int16_t> scroll;
  for (int n = 0; n < 6; ++n) {
    call::popup_draw_menu_content(rdram, 0, 20, 72, 145, 104, 255, 0);
    scroll.push_back(data::popup_scroll_y(rdram));
  }
  // The target is -13, one row of 13 above the start. Each draw covers half the remaining
  // distance, rounded down but at least 1: 6 of 13, 3 of 7, 2 of 4, then 1 and 1, after which it
  // rests.
  EXPECT_EQ(scroll, (std::vector<int16_t>{-6, -9, -11, -12, -13, -13}));
  // Back from the last page of a long list: two-thirds steps while the distance is 130 or
  // more, then halves.
  data::popup_scroll_y(rdram) = -13 * 27;
  data::popup_top_row(rdram) = 0;
  call::popup_draw_menu_content(rdram, 0, 20, 72, 145, 104, 255, 0);
  // The distance is 351, so the step is 351 * 100 / 150 = 234 and the scroll lands on -117, near
  // enough for halves from there on.
  EXPECT_EQ(data::popup_scroll_y(rdram), -351 + 351 * 100 / 150);

  // Draws one page and returns which of the up arrow, down arrow and list mark were drawn, in
  // drawing order. The end row is kept six past the top, as the menu itself keeps it for a long
  // list.
  const auto arrows_drawn = [&](int32_t count, int8_t top) {
    menu.entry_count() = count;
    data::popup_top_row(rdram) = top;
    data::popup_end_row(rdram) = static_cast<int8_t>(top + 6);
    recorder.clear();
    call::popup_draw_menu_content(rdram, 0, 20, 72, 145, 104, 255, 0);
    std::vector<int32_t> drawn;
    for (const Call& c : recorder.calls_to(call::hud_element_draw_keep_scissor.address))
      if (c.arg(0) == data::popup_hud_arrow_up(rdram) || c.arg(0) == data::popup_hud_arrow_down(rdram) ||
          c.arg(0) == data::popup_hud_list_mark(rdram))
        drawn.push_back(c.arg(0));
    return drawn;
  };
  EXPECT_TRUE(arrows_drawn(6, 0).empty());
  EXPECT_EQ(arrows_drawn(10, 0),
            (std::vector<int32_t>{data::popup_hud_list_mark(rdram), data::popup_hud_arrow_down(rdram)}));
  // Top 4 puts the end row at 10, the entry count, so nothing lies below and only the up arrow is
  // left.
  EXPECT_EQ(arrows_drawn(10, 4),
            (std::vector<int32_t>{data::popup_hud_list_mark(rdram), data::popup_hud_arrow_up(rdram)}));
  // Nothing is drawn before the set-up or after the free.
  data::popup_state(rdram) = 0;
  // Drops the calls of the arrow checks, so the list is empty only if this last draw made no
  // calls.
  recorder.clear();
  call::popup_draw_menu_content(rdram, 0, 20, 72, 145, 104, 255, 0);
  EXPECT_TRUE(recorder.calls().empty());
}

// The menu is never opened here, because opening would reset the title mode to 0. The globals the
// title drawing needs are set by hand instead.
TEST_F(PopupMenuTest, TitlesByModeShowTheirCountAndPage) {
  recorder.stand_in(call::msg_draw_immediate.address);
  recorder.stand_in(call::msg_draw_number_text.address);
  const PopupMenuRecord menu = fill(0, 4);
  data::popup_menu(rdram) = kMenu;
  data::popup_opacity(rdram) = 255;
  menu.title_mode() = 2;
  menu.title_count() = 1;
  call::popup_draw_title_content(rdram, 0, 10, 20, 0, 0, 0, 0);
  const std::vector<Call> texts = recorder.calls_to(call::msg_draw_immediate.address);
  ASSERT_EQ(texts.size(), 1u);
  // The text lands 6 right of and 2 below the position 10, 20 passed to the drawing.
  EXPECT_EQ((std::vector<int32_t>{texts[0].arg(0), texts[0].arg(1), texts[0].arg(2), texts[0].arg(4)}),
            (std::vector<int32_t>{0x1D0042, 16, 22, 50}));
  const std::vector<Call> numbers = recorder.calls_to(call::msg_draw_number_text.address);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ((std::vector<int32_t>{numbers[0].arg(0), numbers[0].arg(1), numbers[1].arg(0), numbers[1].arg(1)}),
            (std::vector<int32_t>{1, 104, 3, 124}));
}

}  // namespace
}  // namespace popup_menu_test
}  // namespace game
