// The pause menu driven by button words from its opening through the tab bar, into a page
// and back, to its close and teardown, its state words, windows and sounds checked frame
// by frame against what the menu's rules say.

#include "pause_menu_fixture.h"

namespace game::testing::pause_menu_flow {

using Sounds = std::vector<int32_t>;
using Calls = std::vector<std::string>;

class PauseMenuFlowTest : public PauseMenuTest {
 protected:
  // Opens with the given pages (1 to 6) enabled by their inits and lets the windows settle.
  void open_with(std::initializer_list<int32_t> disabled = {}) {
    for (const int32_t k : disabled)
      pause_recorder().page_enables[static_cast<size_t>(k)] = false;
    open();
    pause_settle();
    take_sounds();
    take_page_calls();
  }
  int32_t tab() const { return pause_record(0).col(); }
  // The update a window runs or has queued.
  uint32_t update_of(int32_t window) const {
    const UiWindow w = ui_windows(rdram, window);
    return (w.flags() & WINDOW_FLAG_UPDATE_PENDING) != 0 ? w.queued_update() : w.update();
  }
};

TEST_F(PauseMenuFlowTest, OpeningBuildsTheFrameAndLaysTheTabsOutFromTheRight) {
  pause_recorder().page_enables[3] = false;
  open();
  // The images below the overlay's code, then the eight shared elements.
  ASSERT_EQ(recorder().rom_loads.size(), 1u);
  EXPECT_EQ(recorder().rom_loads[0], (std::array<uint32_t, 3>{0x131340, 0x135EE0, 0x8023E000}));
  for (int32_t i = 0; i < 8; ++i)
    EXPECT_EQ(data::pause_hud_ids(rdram, i), 100 + i);
  EXPECT_EQ(take_page_calls(), (Calls{"init 1", "init 2", "init 3", "init 4", "init 5", "init 6"}));
  EXPECT_EQ(data::pause_page_index(rdram), 0);
  EXPECT_EQ(pause_record(0).enabled(), 1);
  EXPECT_EQ(data::pause_tabs_prev_tab(rdram), 5);
  // Five tabs from the right, 45 apart; page 3's tab is put away.
  const int16_t expected_x[7] = {0, 59, 104, 0, 149, 194, 239};
  for (int32_t k = 1; k <= 6; ++k) {
    const UiWindow w = ui_windows(rdram, 24 + k);
    if (k == 3) {
      EXPECT_EQ(w.queued_update(), static_cast<uint32_t>(kWindowUpdateHide));
      EXPECT_NE(w.flags() & WINDOW_FLAG_UPDATE_PENDING, 0);
    } else {
      EXPECT_EQ(w.x(), expected_x[k]) << "page " << k;
    }
  }
  EXPECT_EQ(ui_windows(rdram, 43).x(), 59 + 6);
  EXPECT_EQ(ui_windows(rdram, 43).y(), 25);
  // The cursor's window is drawn after every other.
  uint8_t highest = 0;
  for (int32_t i = 0; i < kUiWindows; ++i)
    if (i != 44 && ui_windows(rdram, i).flags() != 0)
      highest = std::max<uint8_t>(highest, ui_windows(rdram, i).draw_position());
  EXPECT_GT(ui_windows(rdram, 44).draw_position(), highest);
  EXPECT_TRUE(pause_recorder().sprites.empty());
  EXPECT_TRUE(take_sounds().empty());
}

TEST_F(PauseMenuFlowTest, AllSixTabsSitFourteenPixelsInAndFortyFiveApart) {
  open();
  const int16_t expected_x[6] = {14, 59, 104, 149, 194, 239};
  for (int32_t k = 0; k < 6; ++k)
    EXPECT_EQ(ui_windows(rdram, 25 + k).x(), expected_x[k]);
}

TEST_F(PauseMenuFlowTest, StartClosesFromAnyPageAndBClosesOnlyFromTheTabBar) {
  open_with();
  pause_frame(0, kMenuStickRight);
  pause_settle();
  take_sounds();
  pause_frame(kMenuButtonA);
  EXPECT_EQ(data::pause_page_index(rdram), 2);
  EXPECT_EQ(take_sounds(), Sounds{201});
  pause_settle();
  take_page_calls();
  // B inside a page goes back to the tab bar; the menu stays open.
  pause_frame(kMenuButtonB);
  EXPECT_EQ(data::pause_page_index(rdram), 0);
  EXPECT_EQ(take_sounds(), Sounds{202});
  EXPECT_TRUE(recorder().mode_switches.empty());
  take_page_calls();
  // Back on the tab bar, B closes in that frame and nothing else runs.
  pause_frame(kMenuButtonB);
  EXPECT_EQ(take_sounds(), Sounds{198});
  EXPECT_EQ(recorder().mode_switches, std::vector<int16_t>{11});
  EXPECT_EQ(pause_recorder().refreshes, 1);
  EXPECT_TRUE(take_page_calls().empty());

  // Start inside a page closes at once.
  recorder().mode_switches.clear();
  data::pause_page_index(rdram) = 4;
  pause_frame(kMenuButtonStart);
  EXPECT_EQ(recorder().mode_switches, std::vector<int16_t>{11});
  EXPECT_EQ(take_sounds(), Sounds{198});
  EXPECT_TRUE(take_page_calls().empty());
}

TEST_F(PauseMenuFlowTest, OnlyTheShownPageTakesInputAndEveryEnabledPageUpdates) {
  open_with({5});
  pause_frame();
  EXPECT_EQ(take_page_calls(), (Calls{"update 1", "update 2", "update 3", "update 4", "update 6"}));
  data::pause_page_index(rdram) = 3;
  pause_frame();
  EXPECT_EQ(take_page_calls(), (Calls{"input 3", "update 1", "update 2", "update 3", "update 4", "update 6"}));
  // A page not built yet is a record with zero pointers: entered, it is skipped.
  test_page(2, false);
  data::pause_page_index(rdram) = 2;
  pause_frame();
  EXPECT_EQ(take_page_calls(), (Calls{"update 1", "update 3", "update 4", "update 6"}));
  pause_frame(kMenuButtonStart);
  EXPECT_EQ(recorder().mode_switches, std::vector<int16_t>{11});
}

// Tab moves with some pages disabled: tab k shows page k + 1.
struct TabMove {
  std::vector<int32_t> disabled_pages;
  int32_t from;
  uint32_t repeat;
  int32_t to;
  int32_t angle_before, angle_after;
};
class PauseTabMoveTest : public PauseMenuFlowTest, public ::testing::WithParamInterface<TabMove> {};

TEST_P(PauseTabMoveTest, SkipsDisabledTabsAndWrapsWithTheAngle) {
  const TabMove& m = GetParam();
  for (const int32_t k : m.disabled_pages)
    pause_recorder().page_enables[static_cast<size_t>(k)] = false;
  pause_record(0).col() = static_cast<int8_t>(m.from);
  data::pause_tabs_last_tab(rdram) = m.from;
  open();
  pause_settle();
  take_sounds();
  data::pause_tabs_angle(rdram) = m.angle_before;
  pause_frame(0, m.repeat);
  EXPECT_EQ(tab(), m.to);
  EXPECT_EQ(data::pause_tabs_angle(rdram), m.angle_after);
  EXPECT_EQ(data::pause_tabs_last_tab(rdram), m.to);
  EXPECT_EQ(data::pause_tabs_prev_tab(rdram), m.from);
  EXPECT_EQ(take_sounds(), Sounds{200});
  // The new tab's window is restored and the old one dims, both at priority 64.
  EXPECT_EQ(update_of(25 + m.to), call::pause_update_window_restore.address);
  EXPECT_EQ(update_of(25 + m.from), call::pause_window_tab_deselect.address);
  EXPECT_EQ(ui_windows(rdram, 25 + m.to).priority(), 64);
  EXPECT_EQ(ui_windows(rdram, 43).x(), ui_windows(rdram, 25 + m.to).x() + 6);
  EXPECT_EQ(data::pause_help_msg(rdram), kHelpMessageBase + 20 + static_cast<uint32_t>(m.to));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PauseTabMoveTest,
    ::testing::Values(TabMove{{3, 4}, 1, kMenuButtonR, 4, 0, 0}, TabMove{{3, 4}, 4, kMenuStickLeft, 1, 0, 0},
                      TabMove{{}, 0, kMenuButtonZ, 5, 0, 1800}, TabMove{{}, 0, kMenuButtonZ, 5, 1800, 1800},
                      TabMove{{6}, 0, kMenuStickLeft, 4, 600, 2400}, TabMove{{}, 5, kMenuStickRight, 0, 1800, 0},
                      TabMove{{}, 5, kMenuButtonR, 0, 0, 0}, TabMove{{1}, 5, kMenuButtonR, 1, 0, 0}));

TEST_F(PauseMenuFlowTest, ConfirmEntersOnlyAPageEnabledExactlyOnce) {
  open_with();
  pause_record(1).enabled() = 2;
  pause_frame(kMenuButtonA);
  EXPECT_EQ(data::pause_page_index(rdram), 0);
  EXPECT_TRUE(take_sounds().empty());
  pause_record(1).enabled() = 1;
  pause_frame(kMenuButtonA);
  EXPECT_EQ(data::pause_page_index(rdram), 1);
  EXPECT_EQ(take_sounds(), Sounds{201});
}

TEST_F(PauseMenuFlowTest, AChangeOfTabFlipsTheOldContentOutThenTheNewOneIn) {
  open();
  // The first content window opens with the plain opening once the put-away windows settle.
  for (int32_t f = 0; f < 20 && data::pause_tab_first_show(rdram) != 0; ++f)
    pause_frame();
  EXPECT_EQ(data::pause_tab_first_show(rdram), 0);
  EXPECT_EQ(update_of(31), call::window_update_show.address);
  pause_settle();
  take_sounds();

  struct Step {
    uint32_t repeat;
    uint32_t out, in;
    int32_t old_window, new_window;
  };
  const Step steps[] = {
      {kMenuButtonR, call::pause_update_tab_flip_out_next.address, call::pause_update_tab_flip_in_next.address, 31, 32},
      {kMenuButtonZ, call::pause_window_flip_close_a.address, call::pause_window_flip_open_a.address, 32, 31},
      {kMenuButtonZ, call::pause_window_flip_close_a.address, call::pause_window_flip_open_a.address, 31, 36},
      {kMenuButtonR, call::pause_update_tab_flip_out_next.address, call::pause_update_tab_flip_in_next.address, 36, 31},
  };
  for (const Step& s : steps) {
    pause_frame(0, s.repeat);
    EXPECT_EQ(update_of(s.old_window), s.out);
    // While the old window flips out (five frames; its last frame, the game's windows
    // updating after the menu's step, queues the new one's flip), the new one waits hidden.
    float angle = 0;
    for (int32_t f = 0; f < 5; ++f) {
      pause_frame();
      EXPECT_NE(update_of(s.new_window), s.in) << "frame " << f;
      if (const DrawnWindow* d = drawn(s.old_window); d != nullptr)
        angle = d->rotation_x;
    }
    EXPECT_NE(angle, 0.0f);
    EXPECT_NE(ui_windows(rdram, s.old_window).flags() & WINDOW_FLAG_HIDDEN, 0);
    pause_frame();
    EXPECT_EQ(update_of(s.new_window), s.in);
    pause_settle();
    EXPECT_EQ(ui_windows(rdram, s.new_window).flags() & WINDOW_FLAG_HIDDEN, 0);
    for (int32_t w = 31; w <= 36; ++w) {
      if (w != s.new_window) {
        EXPECT_NE(ui_windows(rdram, w).flags() & WINDOW_FLAG_HIDDEN, 0) << "window " << w;
      }
    }
  }
}

TEST_F(PauseMenuFlowTest, TheTabIconsFadeWithTheirWindowsDarkeningAndTheCursorPointsAtTheSelectedTab) {
  open_with();
  pause_frame(0, kMenuButtonR);
  pause_settle();
  for (int32_t k = 0; k < 6; ++k) {
    const DrawnWindow* d = drawn(25 + k);
    ASSERT_NE(d, nullptr) << "tab " << k;
    EXPECT_EQ(d->darkening, k == 1 ? 0 : 160) << "tab " << k;
    const int32_t icon = data::pause_tab_icon_ids(rdram, k);
    EXPECT_EQ(pause_recorder().hud_pos[icon], (std::array<int32_t, 2>{d->x + 22, d->y + 7}));
  }
  const DrawnWindow* selected = drawn(26);
  EXPECT_EQ(data::pause_cursor_target_x(rdram), selected->x);
  EXPECT_EQ(data::pause_cursor_target_y(rdram), selected->y + 6);
  EXPECT_EQ(data::pause_cursor_x(rdram), selected->x);
  // Inside a page the tabs leave the cursor alone.
  pause_frame(kMenuButtonA);
  data::pause_cursor_target_x(rdram) = 7;
  pause_frame();
  EXPECT_EQ(data::pause_cursor_target_x(rdram), 7);
}

TEST_F(PauseMenuFlowTest, TeardownFreesWhatTheEnabledPagesHoldAndPutsTheWindowsAway) {
  open_with({2});
  pause_frame(kMenuButtonStart);
  recorder().huds_destroyed.clear();
  call::pause_cleanup(rdram);
  std::vector<int32_t> expected;
  for (int32_t i = 0; i < 8; ++i)
    expected.push_back(100 + i);
  for (int32_t k = 0; k < 6; ++k)
    expected.push_back(data::pause_tab_icon_ids(rdram, k));
  EXPECT_EQ(recorder().huds_destroyed, expected);
  EXPECT_EQ(take_page_calls(), (Calls{"cleanup 1", "cleanup 3", "cleanup 4", "cleanup 5", "cleanup 6"}));
  EXPECT_TRUE(pause_recorder().sprites.empty());
  // The field comes back without the menu's step: only the windows run.
  for (int32_t f = 0; f < 2; ++f) {
    windows_start_queued_updates(rdram);
    windows_draw_all(rdram);
  }
  for (int32_t w = 22; w <= 44; ++w) {
    if (ui_windows(rdram, w).flags() == 0)
      continue;
    EXPECT_EQ(ui_windows(rdram, w).update(), static_cast<uint32_t>(kWindowUpdateHide)) << "window " << w;
    EXPECT_NE(ui_windows(rdram, w).flags() & WINDOW_FLAG_HIDDEN, 0) << "window " << w;
  }
}

TEST_F(PauseMenuFlowTest, TheTutorialShowsItsWindowAndCharactersAndFiltersEachStep) {
  pause_recorder().tutorial = true;
  open();
  EXPECT_EQ(pause_recorder().sprites, (std::vector<std::string>{"new 10485760", "new 10485761", "new 10485762"}));
  EXPECT_EQ(update_of(24), static_cast<uint32_t>(kWindowUpdateShow));
  EXPECT_EQ(take_sounds(), Sounds{9});
  pause_settle();
  pause_recorder().sprites.clear();
  take_sounds();
  take_page_calls();

  // A wrong button buzzes and nothing else happens.
  pause_frame(kMenuButtonR, kMenuButtonR);
  EXPECT_EQ(take_sounds(), Sounds{541});
  EXPECT_EQ(tab(), 0);
  EXPECT_EQ(data::pause_tutorial_state(rdram), 0);
  EXPECT_EQ(pause_recorder().sprites[0], "animate 41 10485761");
  // The first step's button advances the tutorial, but the menu does not see it.
  pause_frame(kMenuButtonA);
  EXPECT_EQ(data::pause_page_index(rdram), 0);
  EXPECT_EQ(data::pause_pressed_buttons(rdram), 0u);
  EXPECT_EQ(data::pause_tutorial_state(rdram), 1);
  // Nineteen frames without input, then step 1 lets R through.
  for (int32_t f = 0; f < 19; ++f) {
    pause_frame(kMenuButtonR, kMenuButtonR);
    EXPECT_EQ(data::pause_pressed_buttons(rdram), 0u) << "frame " << f;
    EXPECT_EQ(tab(), 0);
  }
  EXPECT_EQ(data::pause_tutorial_state(rdram), 0);
  EXPECT_EQ(data::pause_tutorial_step(rdram), 1);
  take_sounds();
  pause_frame(kMenuButtonR, kMenuButtonR);
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(take_sounds(), Sounds{200});

  // The tutorial's characters go with the menu.
  pause_recorder().sprites.clear();
  call::pause_cleanup(rdram);
  EXPECT_EQ(pause_recorder().sprites, (std::vector<std::string>{"release 41", "release 42", "release 43"}));
}

}  // namespace game::testing::pause_menu_flow
