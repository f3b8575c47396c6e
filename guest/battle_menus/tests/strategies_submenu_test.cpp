// The strategies submenu driven by button words frame by frame: its open over a table of
// counts and initial rows, the build of its HUD elements and windows, the row and scroll
// against a model of the hold-stops, press-wraps rule, the choice reported every frame,
// the disabled entry's message, the cancel and the control calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "battle_menus/strategies_submenu.h"
#include "battle_state_fixture.h"
#include "calls/battle_menus.h"
#include "game_data/game_status.h"

namespace game::battle_testing {
namespace strategies_submenu_test {
namespace {

// Drives the submenu's state machine through open, update and the control calls, and checks the
// return value, the menu's fields and the engine calls made on each frame. Opening only sets
// fields; the first update after it allocates the elements and sets up the windows, so tests that
// need a live list call open, then update, then clear the recorder. While input is being taken,
// update returns 0. After a choice it returns the row plus one, after a cancel 255, and while a
// refusal message is up -1. Element ids come from a counter that open resets to 50, which makes
// allocation order visible in the ids.
constexpr uint32_t kUp = 0x10000, kDown = 0x20000, kConfirm = 0x8000, kCancel = 0x4000;

int32_t& next_hud() {
  static int32_t id = 0;
  return id;
}
void stand_in_alloc(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::hud_element_alloc.address);
  ctx->r2 = next_hud()++;
}
// A fixed width of 64 makes the message window's size and position predictable: 64 + 23 = 87 wide.
void stand_in_measure(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::msg_measure_width.address);
  ctx->r2 = 64;
}

class StratsSubmenuTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    load_section(kBattleMenuSection);
    stand_in(call::hud_element_alloc.address, stand_in_alloc);
    stand_in(call::msg_measure_width.address, stand_in_measure);
    stand_in(call::hud_element_set_zoom.address, record_only<call::hud_element_set_zoom.address>);
    stand_in(call::hud_element_add_flags.address, record_only<call::hud_element_add_flags.address>);
    stand_in(call::hud_element_set_screen_pos.address, record_only<call::hud_element_set_screen_pos.address>);
    stand_in(call::hud_element_tint.address, record_only<call::hud_element_tint.address>);
    stand_in(call::hud_element_change_script.address, record_only<call::hud_element_change_script.address>);
    stand_in(call::hud_element_destroy.address, record_only<call::hud_element_destroy.address>);
    stand_in(call::window_setup.address, record_only<call::window_setup.address>);
    stand_in(call::window_queue_update_fn.address, record_only<call::window_queue_update_fn.address>);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
  }
  // A list of `count` entries, entry i enabled as `enabled[i]`, opened and built.
  void open(int32_t count, int32_t initial, std::vector<int32_t> enabled = {}) {
    // The recorder is cleared before the call, so that what a test finds afterwards comes from
    // this opening alone.
    recorded().clear();
    next_hud() = 50;
    data::strats_menu_count(rdram) = count;
    data::strats_menu_initial_row(rdram) = initial;
    for (int32_t i = 0; i < kStratsEntries; ++i) {
      data::strats_entry_icon_script(rdram, i) = 0x80300000 + 0x100 * static_cast<uint32_t>(i);
      // Entries past the end of the given vector count as enabled, so an empty one enables the
      // whole list.
      data::strats_entry_enabled(rdram, i) =
          static_cast<size_t>(i) < enabled.size() ? enabled[static_cast<size_t>(i)] : 1;
      // Entry i thus has kind i in the low half and the same number in the high half. A read of
      // the full word would give 0x10001 for entry 1 and fail the check for kind 1.
      data::strats_entry_error_kind(rdram, i) = 0x10000 * i + i;  // only the low half counts
    }
    call::btl_submenu_strats_open(rdram);
  }
  // Both words are written on each call, so a button lasts for one update unless the test passes
  // it again.
  int32_t update(uint32_t pressed = 0, uint32_t repeated = 0) {
    battle().buttons_pressed() = pressed;
    battle().buttons_repeated() = repeated;
    return call::btl_submenu_strats_update(rdram);
  }
  // Pairs of window id and the transition queued for it, in the order they were queued.
  std::vector<std::pair<int32_t, int32_t>> transitions() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Recorded& r : calls_to(call::window_queue_update_fn.address))
      out.emplace_back(r.arg(0), r.arg(1));
    return out;
  }
  std::vector<int32_t> sounds() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::sound_start.address))
      out.push_back(r.arg(0));
    return out;
  }
  using Transitions = std::vector<std::pair<int32_t, int32_t>>;
};

TEST_F(StratsSubmenuTest, OpenPlacesTheFirstVisibleRow) {
  struct Case {
    int32_t count, initial;
    int8_t visible, first, end;
  };
  // At most six rows are visible. A row beyond the window becomes its last one: count 8 and row 7
  // give a first row of 7 - 5 = 2. The end row is the first plus six, capped at the count, so 5 +
  // 6 becomes 3 in the case {3, 7}. With count 0x105 the visible rows come from the low byte, 5,
  // while the cap uses the whole count and leaves the end at 6.
  const Case cases[] = {
      {1, 0, 1, 0, 1}, {5, 0, 5, 0, 5}, {5, 4, 5, 0, 5},     {3, 7, 3, 5, 3},
      {8, 7, 6, 2, 8}, {8, 3, 6, 0, 6}, {3, 0xFF, 3, -1, 3}, {0x105, 2, 5, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " " << c.initial);
    open(c.count, c.initial);
    // The row is kept as a signed byte, so 0xFF becomes -1. The first row follows it to -1, which
    // makes the list offset +13 and the cursor offset 0.
    const int8_t row = static_cast<int8_t>(c.initial & 0xFF);
    EXPECT_EQ(data::strats_menu_state(rdram), 0);
    EXPECT_EQ(data::strats_menu_row(rdram), row);
    EXPECT_EQ(data::strats_menu_prev_row(rdram), row);
    EXPECT_EQ(data::strats_menu_visible_rows(rdram), c.visible);
    EXPECT_EQ(data::strats_menu_first_row(rdram), c.first);
    EXPECT_EQ(data::strats_menu_end_row(rdram), c.end);
    EXPECT_EQ(data::strats_menu_list_offset(rdram), -13 * c.first);
    EXPECT_EQ(data::strats_menu_cursor_offset(rdram), 13 * (row - c.first));
    EXPECT_EQ(data::strats_menu_opacity(rdram), 255);
    EXPECT_EQ(data::strats_menu_desc_shown(rdram), 1);
    EXPECT_EQ(data::strats_menu_result(rdram), 0);
    // Opening makes none of the recorded engine calls; allocation, windows and sounds are left to
    // later updates.
    EXPECT_TRUE(recorded().empty());
  }
}

TEST_F(StratsSubmenuTest, TheFirstUpdateBuildsTheIconsPointersAndWindows) {
  open(3, 1);
  data::strats_menu_input_disabled(rdram) = 1;
  // A second opening must clear the disabled flag. It takes no ids, as no update has run yet, so
  // the icons still start at 50.
  call::btl_submenu_strats_open(rdram);
  EXPECT_EQ(data::strats_menu_input_disabled(rdram), 0);
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(data::strats_menu_state(rdram), 1);
  const auto allocs = calls_to(call::hud_element_alloc.address);
  // The order matters for the ids that follow: three icons take 50 to 52, then the cursor, the up
  // arrow and the down arrow take 53 to 55.
  const std::vector<addr_t> scripts = {0x80300000, 0x80300100, 0x80300200, 0x80104A28, 0x801077E4, 0x80107798};
  ASSERT_EQ(allocs.size(), scripts.size());
  for (size_t i = 0; i < scripts.size(); ++i)
    EXPECT_EQ(static_cast<addr_t>(allocs[i].arg(0)), scripts[i]);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(data::strats_menu_icon_huds(rdram, i), 50 + i);
  EXPECT_EQ(data::strats_menu_cursor_hud(rdram), 53);
  EXPECT_EQ(data::strats_menu_up_arrow_hud(rdram), 54);
  EXPECT_EQ(data::strats_menu_down_arrow_hud(rdram), 55);
  const auto zooms = calls_to(call::hud_element_set_zoom.address);
  ASSERT_EQ(zooms.size(), 3u);
  EXPECT_FLOAT_EQ(zooms[0].farg(1), 0.45f);
  const auto flags = calls_to(call::hud_element_add_flags.address);
  ASSERT_EQ(flags.size(), 6u);
  EXPECT_EQ(static_cast<uint32_t>(flags[0].arg(1)), 0x8080u);
  EXPECT_EQ(static_cast<uint32_t>(flags[5].arg(1)), 0x20000080u);
  const auto places = calls_to(call::hud_element_set_screen_pos.address);
  ASSERT_EQ(places.size(), 3u);
  const int32_t expected_places[3][3] = {{53, 20, 68}, {54, 59, 61}, {55, 59, 146}};
  for (size_t i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(places[i].arg(k), expected_places[i][k]);
  const auto windows = calls_to(call::window_setup.address);
  ASSERT_EQ(windows.size(), 3u);
  // The list window grows with its rows, 13 * 3 + 26 = 65 high for three entries, while the title
  // and description windows have fixed sizes.
  const int32_t expected_windows[3][6] = {
      {6, 20, 68, 144, 13 * 3 + 26, 0}, {7, 38, 62, 108, 16, 1}, {8, 20, 186, 280, 32, 20}};
  const addr_t draws[3] = {call::btl_menu_strats_draw_content.address, call::btl_menu_strats_draw_title.address,
                           call::btl_menu_strats_show_desc.address};
  for (size_t i = 0; i < 3; ++i) {
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(windows[i].arg(k), expected_windows[i][k]) << i << " " << k;
    EXPECT_EQ(static_cast<addr_t>(windows[i].arg(6)), draws[i]);
    EXPECT_EQ(windows[i].arg(7), 0);
  }
  EXPECT_EQ(transitions(), (Transitions{{6, 1}, {7, 1}, {8, 1}}));
  EXPECT_EQ(data::strats_menu_text_palette(rdram), 10);
}

// Holding a direction stops at the ends and a fresh press wraps; the visible rows follow.
TEST_F(StratsSubmenuTest, DirectionsMoveTheRowAgainstAModel) {
  // The fixed seed gives the same button sequence on each run, so a failing count, round and frame
  // can be reproduced.
  std::mt19937 random(140);
  for (int32_t count = 1; count <= 5; ++count)
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(::testing::Message() << "count " << count << " round " << round);
      open(count, round % count);
      update();
      recorded().clear();
      int32_t row = round % count, moves = 0;
      for (int frame = 0; frame < 60; ++frame) {
        uint32_t repeated = 0, pressed = 0;
        const uint32_t dir = random() % 2 ? kUp : kDown;
        if (random() % 4 != 0) {
          // A press comes only together with a repeat of the same direction. A repeat without a
          // press stands for a held button, which may not leave the ends of the list.
          repeated = dir;
          pressed = random() % 3 == 0 ? dir : 0;
        }
        const int32_t before = row;
        if (repeated == kUp && (row > 0 || pressed))
          row -= 1;
        if (repeated == kDown && (row < count - 1 || pressed))
          row += 1;
        // Only a fresh press can take the row out of range, so this line is the wrap. With one
        // entry it leads back to the same row, which counts as no move and must make no sound.
        row = row < 0 ? count - 1 : row > count - 1 ? 0 : row;
        moves += row != before ? 1 : 0;
        EXPECT_EQ(update(pressed, repeated), 0);
        ASSERT_EQ(data::strats_menu_row(rdram), row) << "frame " << frame;
        // The previous row is refreshed on each update, even when nothing moved, so it equals the
        // row as it stood before this frame.
        EXPECT_EQ(data::strats_menu_prev_row(rdram), before);
        EXPECT_EQ(data::strats_menu_first_row(rdram), 0);  // five rows always fit
        EXPECT_EQ(data::strats_menu_end_row(rdram), count);
      }
      EXPECT_EQ(sounds(), std::vector<int32_t>(static_cast<size_t>(moves), 199));
      // One zoom call per move; the calls made while building were cleared before the loop.
      EXPECT_EQ(calls_to(call::hud_element_set_zoom.address).size(), static_cast<size_t>(moves));
    }
}

TEST_F(StratsSubmenuTest, ConfirmReportsTheRowFromTheNextUpdateOn) {
  open(4, 2);
  update();
  recorded().clear();
  // All three inputs arrive on one frame. The move runs first, from row 2 to 3, so the confirm
  // applies to row 3 and the cancel is ignored. The return is still 0, as the choice is reported
  // from the next update on.
  EXPECT_EQ(update(kConfirm | kCancel | kDown, kDown), 0);  // the move, then confirm before cancel
  EXPECT_EQ(data::strats_menu_state(rdram), -1);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{199, 201}));
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_EQ(update(kCancel, kUp), 4);
  // Dimming is repeated on each reporting frame: four icons, the cursor and two arrows make seven
  // tints, each with colour parts adding up to 480.
  EXPECT_EQ(calls_to(call::hud_element_tint.address).size(), 3u * 7u);
  for (const Recorded& r : calls_to(call::hud_element_tint.address))
    EXPECT_EQ(r.arg(1) + r.arg(2) + r.arg(3), 3 * 160);
  EXPECT_EQ(static_cast<addr_t>(calls_to(call::hud_element_change_script.address).at(0).arg(1)), 0x80104A00u);
  EXPECT_EQ(data::strats_menu_text_palette(rdram), 13);
  const Transitions dimmed = transitions();
  // Three windows over three frames: the list and title get transition 4, while the description is
  // hidden with 2.
  ASSERT_EQ(dimmed.size(), 9u);
  EXPECT_EQ(Transitions(dimmed.begin(), dimmed.begin() + 3), (Transitions{{6, 4}, {7, 4}, {8, 2}}));
}

TEST_F(StratsSubmenuTest, ADisabledEntryShowsItsMessageUntilItEnds) {
  struct Case {
    int32_t enabled, row;
    uint32_t message;
    bool ended_by_button;
  };
  // The message follows the row's error kind, not its enabled value: kind 0 gives the first text,
  // kinds 1 and 2 the second. An enabled value of 2 is refused just like 0, so only 1 lets an
  // entry be chosen here.
  const Case cases[] = {{0, 0, 0x1D00CB, false}, {2, 1, 0x1D00CC, false}, {0, 2, 0x1D00CC, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    open(3, c.row, {c.enabled, c.enabled, c.enabled});
    update();
    recorded().clear();
    EXPECT_EQ(update(kConfirm), 0);
    EXPECT_EQ(sounds(), std::vector<int32_t>{541});
    EXPECT_EQ(data::strats_menu_error_kind(rdram), c.row);
    // The refusal takes two steps: the confirm frame plays the sound and stores the kind, and this
    // update puts up the window and starts reporting -1.
    EXPECT_EQ(update(), -1);
    EXPECT_EQ(data::strats_menu_result(rdram), -1);
    EXPECT_EQ(update(), -1);
    const auto window = calls_to(call::window_setup.address);
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(calls_to(call::msg_measure_width.address).at(0).arg(0)), c.message);
    EXPECT_EQ(window[0].arg(0), 9);
    // Centred on x = 160 with whole-number division: 87 / 2 is 43, so the left edge is 117.
    EXPECT_EQ(window[0].arg(1), 160 - (64 + 23) / 2);
    EXPECT_EQ(window[0].arg(2), 80);
    EXPECT_EQ(window[0].arg(3), 64 + 23);
    EXPECT_EQ(window[0].arg(4), 28);
    EXPECT_EQ(static_cast<addr_t>(window[0].arg(6)), call::btl_menu_strats_draw_error.address);
    EXPECT_EQ(transitions(), (Transitions{{6, 2}, {7, 2}, {8, 2}, {9, 1}}));
    int frames = 0;
    if (c.ended_by_button) {
      // The message listens to the game status buttons, not to the battle's own words that update
      // writes, so the button has to be set here.
      game_status(rdram).buttons_pressed(0) = 0x4000;
    } else {
      // Without a button the message ends by itself. The loop counts 60 more updates returning -1,
      // after the two checked above.
      while (update(kConfirm) == -1)  // the battle's buttons do not end it
        ++frames;
    }
    if (c.ended_by_button) {
      EXPECT_EQ(update(), 0);
    }
    // Cleared again so that the held button cannot end the message of a case that comes after this
    // one.
    game_status(rdram).buttons_pressed(0) = 0;
    EXPECT_EQ(frames, c.ended_by_button ? 0 : 60);
    EXPECT_EQ(data::strats_menu_state(rdram), 1);
    const auto after = transitions();
    // Only the last four transitions are compared: the message window closes first, then the three
    // list windows come back.
    EXPECT_EQ(Transitions(after.end() - 4, after.end()), (Transitions{{9, 2}, {6, 1}, {7, 1}, {8, 1}}));
  }
}

TEST_F(StratsSubmenuTest, CancelFreesTheListAndReportsItEveryFrame) {
  open(2, 0);
  update();
  recorded().clear();
  EXPECT_EQ(update(kCancel), 0);
  EXPECT_EQ(sounds(), std::vector<int32_t>{202});
  EXPECT_EQ(transitions(), (Transitions{{6, 2}, {7, 2}, {8, 2}}));
  std::vector<int32_t> destroyed;
  for (const Recorded& r : calls_to(call::hud_element_destroy.address))
    destroyed.push_back(r.arg(0));
  // Two entries make five elements, and all of them are freed, icons first. This happens on the
  // cancel frame itself, before 255 is first reported.
  EXPECT_EQ(destroyed, (std::vector<int32_t>{50, 51, 52, 53, 54}));
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_EQ(update(kConfirm), 255);
}

TEST_F(StratsSubmenuTest, TheControlCallsHideDimAndBringBackTheList) {
  open(3, 1);
  update();
  // Confirming leaves row 1 chosen, so the value 2 that the later updates report is the row plus
  // one.
  update(kConfirm);
  // Conceal: one frame hides the windows, every frame reports.
  recorded().clear();
  call::btl_submenu_strats_conceal(rdram);
  EXPECT_EQ(update(), 2);
  EXPECT_EQ(update(kDown, kDown), 2);
  // Two updates have run but each window was queued once, so the second one only reports the
  // choice.
  EXPECT_EQ(transitions(), (Transitions{{6, 2}, {7, 2}, {8, 2}}));
  // Reshow: brighter at once, one reporting frame, then input again.
  recorded().clear();
  call::btl_submenu_strats_reshow(rdram);
  // These transitions are queued by the call itself, before any update has run.
  EXPECT_EQ(transitions(), (Transitions{{6, 5}, {7, 5}, {8, 1}}));
  EXPECT_EQ(data::strats_menu_text_palette(rdram), 10);
  EXPECT_EQ(update(), 2);
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(data::strats_menu_state(rdram), 1);
  // Dim: the next update shows the windows and the one after reports dimmed.
  call::btl_submenu_strats_dim(rdram);
  // Returns 0 because the list is only being shown again on this frame; the next update enters
  // state -1 and reports row 1 as 2.
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(update(), 2);
  EXPECT_EQ(data::strats_menu_state(rdram), -1);
  // Reactivate: full brightness, the normal cursor and input.
  recorded().clear();
  // Values that differ from the defaults are put in first, so the checks below prove that
  // reactivating writes both fields.
  data::strats_menu_opacity(rdram) = 7;
  data::strats_menu_desc_shown(rdram) = 0;
  call::btl_submenu_strats_reactivate(rdram);
  EXPECT_EQ(data::strats_menu_state(rdram), 1);
  EXPECT_EQ(data::strats_menu_opacity(rdram), 255);
  EXPECT_EQ(data::strats_menu_desc_shown(rdram), 1);
  // Three icons, the cursor and two arrows are tinted back to 255 within the call, with no update
  // needed.
  EXPECT_EQ(calls_to(call::hud_element_tint.address).size(), 6u);
  EXPECT_EQ(calls_to(call::hud_element_tint.address).at(0).arg(1), 255);
  EXPECT_EQ(static_cast<addr_t>(calls_to(call::hud_element_change_script.address).at(0).arg(1)), 0x80104A28u);
  EXPECT_EQ(transitions(), (Transitions{{6, 5}, {7, 5}, {8, 1}}));
}

TEST_F(StratsSubmenuTest, NoInputWhileDisabledAndOtherStatesDoNothing) {
  open(3, 1);
  update();
  data::strats_menu_input_disabled(rdram) = 1;
  recorded().clear();
  // A move and a confirm arrive together and neither gets through: the row, the state and the
  // recorder all stay as they were.
  EXPECT_EQ(update(kDown | kConfirm, kDown), 0);
  EXPECT_EQ(data::strats_menu_row(rdram), 1);
  EXPECT_EQ(data::strats_menu_state(rdram), 1);
  EXPECT_TRUE(recorded().empty());
  // These values lie below, between and above the states in use. Update must return 0, keep the
  // state as it is and make no recorded call.
  for (int8_t state : {int8_t{-3}, int8_t{2}, int8_t{12}, int8_t{43}, int8_t{100}}) {
    data::strats_menu_state(rdram) = state;
    EXPECT_EQ(update(kConfirm), 0);
    EXPECT_EQ(data::strats_menu_state(rdram), state);
  }
  EXPECT_TRUE(recorded().empty());
}

}  // namespace
}  // namespace strategies_submenu_test
}  // namespace game::battle_testing
