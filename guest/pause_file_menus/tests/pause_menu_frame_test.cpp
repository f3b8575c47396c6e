// The pause menu's frame pieces on their own: the cursor's placements and glide against a
// model of its rules, the help box's scroll limits, scrolling and drawing, the easing
// steps against models over their whole range, the window updates frame by frame against
// the overlay's tables, the clipped rectangle's words, the labels and arrows, and the
// tutorial window's display list.

#include <random>

#include "gbi/commands.h"
#include "pause_menu_fixture.h"

namespace game::testing::pause_menu_frame {

// Adds two things to the shared fixture: a reader for the display list and a harness that runs one
// window update by its guest address. Both work on fixed guest addresses, so a test that draws
// twice has to rewind the list in between.
class PauseFrameTest : public PauseMenuTest {
 protected:
  static constexpr guest::addr_t kState = 0x80410000;  // the per-frame values an update gets

  // Decodes the list from its start up to the current head, eight bytes a command. It leaves the
  // head alone, so a second draw without reset_list() is appended and read back together with the
  // first.
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  // Moves the head back and leaves the old words in memory; commands() stops at the head and does
  // not see them.
  void reset_list() { data::display_list_head(rdram) = kList; }

  // What the tests check of an update: words 0, 9, 10 and 6 of the block at kState, and the
  // window's flags as the call left them.
  struct Values {
    int32_t box_flags, darkening, opacity;
    float rotation_x;
    uint8_t window_flags;
  };
  // One call of a window update on window 31 at frame f, from the window system's presets.
  Values run_update(uint32_t update, int32_t f, uint8_t flags) {
    const UiWindow w = ui_windows(rdram, 31);
    w.flags() = flags;
    // The frame count is one byte in the window, so f has to stay below 256; the largest used here
    // is 40.
    w.update_frames() = static_cast<uint8_t>(f);
    const int32_t ints[12] = {0, 10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 255};
    for (uint32_t i = 0; i < 12; ++i)
      guest::store<int32_t>(rdram, kState + 4 * i, ints[i]);
    // Words 4 to 6 are floats, so these stores have to follow the integer loop, which would
    // otherwise put integer zeros back over them.
    guest::store<float>(rdram, kState + 16, 1.0f);
    guest::store<float>(rdram, kState + 20, 1.0f);
    guest::store<float>(rdram, kState + 24, 0.0f);
    using Update = void(int32_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                        guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t);
    // The call goes through an address instead of a named function, so updates known just from the
    // menu's descriptors run the same way as named ones. Argument n after the window index points
    // at word n - 1 of the block.
    guest::call_pointer<Update>(rdram, update, 31, kState, kState + 4, kState + 8, kState + 12, kState + 16,
                                kState + 20, kState + 24, kState + 28, kState + 32, kState + 36, kState + 40);
    return {guest::load<int32_t>(rdram, kState), guest::load<int32_t>(rdram, kState + 36),
            guest::load<int32_t>(rdram, kState + 40), guest::load<float>(rdram, kState + 24), w.flags()};
  }
};

// The easing steps, each against a model of its rule over the fixture's tables.
TEST_F(PauseFrameTest, EasingStepsFollowTheirTablesAndTheirCaps) {
  for (int32_t d = -100; d <= 100; ++d) {
    const int32_t m = std::abs(d), sign = d > 0 ? 1 : d < 0 ? -1 : 0;
    // Rounding up keeps the step at 1 or more until the distance is gone: 1 gives 1, 2 gives 1, 15
    // gives 8. From 16 on the step stays 8.
    EXPECT_EQ(call::pause_interp_step(rdram, d), sign * (m < 16 ? (m + 1) / 2 : 8)) << d;
    // The rule changes between 15 and 16, and the step jumps there: 15 gives 17 / 3 = 5, while 16
    // gives 16 / 2 = 8. The cap of 20 is reached at 40.
    EXPECT_EQ(call::pause_ease_step_20(rdram, d), sign * (m > 15 ? std::min(m / 2, 20) : (m + 2) / 3)) << d;
  }
  // Literal results beside the model, so an error shared by model and code would still show: -100
  // halves to 50 and is capped at 20, 30 halves to 15, and 41 halves to 20 without needing the
  // cap.
  EXPECT_EQ(call::pause_ease_step_20(rdram, 0), 0);
  EXPECT_EQ(call::pause_ease_step_20(rdram, -100), -20);
  EXPECT_EQ(call::pause_ease_step_20(rdram, 30), 15);
  EXPECT_EQ(call::pause_ease_step_20(rdram, 41), 20);
}

TEST_F(PauseFrameTest, TheHelpBoxScrollsTwoLinesAtATimeWithinTheMessage) {
  open();
  struct Case {
    uint32_t message;
    int32_t lines, max;
  };
  // The limit is the line count rounded up to an even number, less the two lines in view, and not
  // below 0: 3 lines give 4 - 2 = 2, 5 give 6 - 2 = 4, and 8 give 6.
  const Case cases[] = {{0, 0, 0},     {0x300, 1, 0}, {0x301, 2, 0}, {0x302, 3, 2},
                        {0x303, 4, 2}, {0x304, 5, 4}, {0x305, 8, 6}};
  for (const Case& c : cases) {
    pause_recorder().message_lines[c.message] = c.lines;
    data::pause_page_index(rdram) = 1;  // a page that leaves the help message alone
    data::pause_help_msg(rdram) = c.message;
    pause_frame();
    EXPECT_EQ(data::pause_help_shown_msg(rdram), c.message);
    EXPECT_EQ(data::pause_help_max_scroll(rdram), c.max) << c.lines << " lines";
  }
  // Scrolling down as far as the message goes, eased 16 pixels a line.
  data::pause_help_msg(rdram) = 0x304;
  // The last case left 0x305 shown, so this frame switches the message, which puts the scroll back
  // to the top; the model below can then start from 0.
  pause_frame();
  EXPECT_EQ(data::pause_help_scroll_target(rdram), 0);
  int32_t pos = 0;
  // Runs one frame and moves the model by the same easing step. The same message is requested
  // again, so the frame has no new message to restart the scroll for. The position is checked in
  // the frame of the button, so the glide begins at once: the first press sets 2 lines, 32 pixels,
  // and moves 8.
  const auto expect_frame = [&](uint32_t repeat, int32_t target) {
    data::pause_help_msg(rdram) = 0x304;
    pause_frame(0, repeat);
    EXPECT_EQ(data::pause_help_scroll_target(rdram), target);
    const int32_t d = target * 16 - pos, m = std::abs(d);
    pos += (d > 0 ? 1 : d < 0 ? -1 : 0) * (m < 16 ? (m + 1) / 2 : 8);
    EXPECT_EQ(data::pause_help_scroll_pos(rdram), pos);
  };
  expect_frame(kMenuButtonCDown, 2);
  expect_frame(kMenuButtonCDown, 4);
  // A third press finds the target at the limit of 4 and leaves it there, while the position goes
  // on gliding from 16 to 24.
  expect_frame(kMenuButtonCDown, 4);
  // Twelve frames are more than enough: from 24 the position passes 32, 40, 48, 56, 60, 62, 63 and
  // reaches 64 on the eighth, and the rest show that it stays there.
  for (int32_t f = 0; f < 12; ++f)
    expect_frame(0, 4);
  EXPECT_EQ(pos, 64);
  expect_frame(kMenuButtonCUp, 2);
  expect_frame(kMenuButtonCUp, 0);
  expect_frame(kMenuButtonCUp, 0);
  // A new message starts at the top.
  data::pause_help_msg(rdram) = 0x305;
  // The button arrives in the same frame as the new message, so this checks the order: the scroll
  // is reset first and the press counts afterwards. The position was 40; without the reset it
  // would ease towards 32 and end at 36, not 8.
  pause_frame(0, kMenuButtonCDown);
  EXPECT_EQ(data::pause_help_scroll_target(rdram), 2);
  EXPECT_EQ(data::pause_help_scroll_pos(rdram), 8);
  EXPECT_EQ(data::pause_help_shown_msg(rdram), 0x305u);
  // The icon follows the page's request.
  data::pause_help_icon(rdram) = 0x80261000;
  pause_frame();
  EXPECT_EQ(data::pause_help_shown_icon(rdram), 0x80261000u);
}

TEST_F(PauseFrameTest, TheHelpBoxDrawsItsArrowsTextAndIconByTheScroll) {
  open();
  const int32_t up = data::pause_hud_ids(rdram, 1), down = data::pause_hud_ids(rdram, 2), icon = data::pause_hud_ids(rdram, 3);
  // Writes the help box's values directly instead of running frames, so that scroll states can be
  // combined freely. The records and the list are cleared first, so what is read afterwards
  // belongs to the latest call.
  const auto draw = [&](uint32_t message, int32_t target, int32_t max, uint32_t shown_icon) {
    data::pause_help_shown_msg(rdram) = message;
    data::pause_help_scroll_target(rdram) = target;
    data::pause_help_max_scroll(rdram) = max;
    data::pause_help_scroll_pos(rdram) = 24;
    data::pause_help_shown_icon(rdram) = shown_icon;
    pause_recorder().huds_drawn.clear();
    pause_recorder().texts.clear();
    reset_list();
    call::pause_help_box_draw_contents(rdram, 0, 20, 180, 280, 40, 255, 0);
    return pause_recorder().huds_drawn;
  };
  EXPECT_EQ(draw(0x304, 0, 0, 0), std::vector<int32_t>{});
  // The down arrow depends on target < max and the up arrow on target > 0. They follow the target,
  // not the eased position, which is 24 in all of these calls.
  EXPECT_EQ(draw(0x304, 0, 4, 0), std::vector<int32_t>{down});
  // Four pixels in from the box's lower right corner: 20 + 280 - 4 = 296 and 180 + 40 - 4 = 216.
  // The up arrow is four below the top, at 184.
  EXPECT_EQ(pause_recorder().hud_pos[down], (std::array<int32_t, 2>{296, 216}));
  EXPECT_EQ(draw(0x304, 2, 4, 0), (std::vector<int32_t>{up, down}));
  EXPECT_EQ(pause_recorder().hud_pos[up], (std::array<int32_t, 2>{296, 184}));
  EXPECT_EQ(draw(0x304, 4, 4, 0), std::vector<int32_t>{up});
  // The text is clipped one pixel inside the box and moved up by the scroll.
  ASSERT_EQ(pause_recorder().texts.size(), 1u);
  // The text's y is the box top less the scroll, 180 - 24 = 156, and its x is 20 + 10.
  EXPECT_EQ(pause_recorder().texts[0], (std::array<int32_t, 7>{0x304, 30, 156, 255, 10, 0, 0}));
  // The corners are in quarter pixels: 84 / 4 = 21 and 724 / 4 = 181 at the upper left, 1196 / 4 =
  // 299 and 876 / 4 = 219 at the lower right.
  EXPECT_EQ(commands(),
            (std::vector<gbi::Command>{{0xE7000000, 0}, {0xED000000 | (84 << 12) | 724, (1196 << 12) | 876}}));
  // The icon, after a scissor of the whole screen.
  EXPECT_EQ(draw(0x304, 0, 0, 0x80261000), std::vector<int32_t>{icon});
  EXPECT_EQ(pause_recorder().hud_pos[icon], (std::array<int32_t, 2>{16, 196}));
  // 0x500 is 320 * 4 and 0x3C0 is 240 * 4. The wider scissor is needed because the icon's x of 16
  // lies left of the box, where the text's clip begins at 21.
  EXPECT_EQ(commands().back(), (gbi::Command{0xED000000, 0x005003C0}));
  // Without a message nothing is drawn, the icon neither.
  EXPECT_EQ(draw(0, 0, 0, 0x80261000), std::vector<int32_t>{});
  EXPECT_TRUE(pause_recorder().texts.empty());
  EXPECT_TRUE(commands().empty());
}

TEST_F(PauseFrameTest, TheCursorGlidesByHalvesLandsExactlyAndFades) {
  data::pause_cursor_x(rdram) = 0;
  data::pause_cursor_y(rdram) = 100;
  data::pause_cursor_target_x(rdram) = 101;
  data::pause_cursor_target_y(rdram) = 37;
  data::pause_cursor_opacity(rdram) = 0;
  data::pause_cursor_visible(rdram) = 255;
  int32_t x = 0, y = 100, opacity = 0;
  for (int32_t f = 0; f < 12; ++f) {
    // Hidden on request for frames 4 and 5.
    if (f == 4 || f == 5)
      call::pause_set_cursor_visible(rdram, 0);
    const bool shown = f != 4 && f != 5;
    call::pause_cursor_update(rdram);
    // Integer halving truncates towards zero, so both steps reach 0 one pixel short of the target,
    // and the jump needs both to be 0 in the same frame. Here y stands at 38 from frame 5 and
    // waits through frame 6, while x still goes from 99 to 100; frame 7 then lands on (101, 37).
    int32_t dx = (101 - x) / 2, dy = (37 - y) / 2;
    if ((x != 101 || y != 37) && dx == 0 && dy == 0) {
      x = 101;
      y = 37;
    }
    x += dx;
    y += dy;
    // Fading out is four times as fast as fading in: the four shown frames reach 128, and the
    // first hidden one takes that to 0.
    opacity = shown ? std::min(opacity + 32, 255) : std::max(opacity - 128, 0);
    EXPECT_EQ(data::pause_cursor_x(rdram), x) << f;
    EXPECT_EQ(data::pause_cursor_y(rdram), y) << f;
    EXPECT_EQ(data::pause_cursor_opacity(rdram), opacity) << f;
    // The update sets the flag back after using it, so a request to hide lasts for one update and
    // has to be repeated in each frame that wants it.
    EXPECT_EQ(data::pause_cursor_visible(rdram), 255);
  }
  EXPECT_EQ(x, 101);
  EXPECT_EQ(y, 37);
}

TEST_F(PauseFrameTest, PlacementsWaitForMovingWindowsAndSnapWhileTheMenuOpens) {
  // The last argument is the parent: 30 stands at the top, 31 belongs to it, and 40 belongs to 45,
  // a window outside that family.
  window_setup(rdram, 30, 0, 0, 10, 10, 0, 0, 0, -1);
  window_setup(rdram, 31, 0, 0, 10, 10, 0, 0, 0, 30);
  window_setup(rdram, 40, 0, 0, 10, 10, 0, 0, 0, 45);
  // Fills position and target with 1 to 4 before the call, so the returned four values show which
  // of them the placement wrote and which it left.
  const auto place = [&](bool glide, int32_t window, int32_t px, int32_t py) {
    data::pause_cursor_x(rdram) = 1;
    data::pause_cursor_y(rdram) = 2;
    data::pause_cursor_target_x(rdram) = 3;
    data::pause_cursor_target_y(rdram) = 4;
    if (glide)
      call::pause_set_cursor_pos(rdram, window, px, py);
    else
      call::pause_set_cursor_pos_immediate(rdram, window, px, py);
    return std::array<int32_t, 4>{data::pause_cursor_x(rdram), data::pause_cursor_y(rdram), data::pause_cursor_target_x(rdram),
                                  data::pause_cursor_target_y(rdram)};
  };
  using Cursor = std::array<int32_t, 4>;
  // With the snap request off, a gliding placement writes the target alone and an immediate one
  // writes both.
  data::pause_cursor_snap(rdram) = 0;
  EXPECT_EQ(place(true, 31, 50, 60), (Cursor{1, 2, 50, 60}));
  EXPECT_EQ(place(false, 31, 50, 60), (Cursor{50, 60, 50, 60}));
  // A window, or its parent, in a transition holds every placement back.
  ui_windows(rdram, 30).flags() |= WINDOW_FLAG_TRANSITION;
  EXPECT_EQ(place(true, 31, 50, 60), (Cursor{1, 2, 3, 4}));
  EXPECT_EQ(place(false, 31, 50, 60), (Cursor{1, 2, 3, 4}));
  EXPECT_EQ(place(true, 30, 50, 60), (Cursor{1, 2, 3, 4}));
  // Leaving the file menu, placements jump whatever moves.
  recorder().game_mode = kGameModeLeaveSave;
  // Window 30 is still in transition here, so this also shows that the mode is tested before the
  // hold.
  EXPECT_EQ(place(true, 31, 50, 60), (Cursor{50, 60, 50, 60}));
  EXPECT_EQ(place(false, 31, 50, 60), (Cursor{50, 60, 50, 60}));
  recorder().game_mode = 0;
  // While a top-level window of the menu moves, placements snap and the request stays.
  data::pause_cursor_snap(rdram) = 1;
  // The snap request also overrides the hold: window 31's parent is still moving, yet even the
  // gliding call writes position and target.
  EXPECT_EQ(place(true, 31, 70, 80), (Cursor{70, 80, 70, 80}));
  EXPECT_EQ(data::pause_cursor_snap(rdram), 1);
  // A moving window under another parent does not keep it.
  ui_windows(rdram, 30).flags() &= static_cast<uint8_t>(~WINDOW_FLAG_TRANSITION);
  ui_windows(rdram, 40).flags() |= WINDOW_FLAG_TRANSITION;
  // This placement still snaps, although window 40 itself is moving. The request is dropped in the
  // same call, since window 30 has settled, so the next placement glides again.
  EXPECT_EQ(place(false, 40, 70, 80), (Cursor{70, 80, 70, 80}));
  EXPECT_EQ(data::pause_cursor_snap(rdram), 0);
  EXPECT_EQ(place(true, 31, 90, 95), (Cursor{1, 2, 90, 95}));
}

TEST_F(PauseFrameTest, TheCursorWindowDrawsTheCursorElementAtItsPosition) {
  open();
  data::pause_cursor_x(rdram) = 30;
  data::pause_cursor_y(rdram) = 40;
  data::pause_cursor_target_x(rdram) = 30;
  data::pause_cursor_target_y(rdram) = 40;
  data::pause_cursor_opacity(rdram) = 0;
  data::pause_cursor_visible(rdram) = 0;
  pause_recorder().huds_drawn.clear();
  // The opacity is still 0 after this call, so nothing is drawn. The call also sets the visible
  // flag back, so the second one fades in to 32 and draws. Position and target are equal, which
  // keeps the glide out of the result.
  call::pause_cursor_draw(rdram, 0, 5, 6, 320, 240, 255, 0);
  EXPECT_TRUE(pause_recorder().huds_drawn.empty());
  call::pause_cursor_draw(rdram, 0, 5, 6, 320, 240, 255, 0);
  EXPECT_EQ(pause_recorder().huds_drawn, std::vector<int32_t>{data::pause_hud_ids(rdram, 0)});
  // The element is placed relative to the window: 30 + 5 and 40 + 6.
  EXPECT_EQ(pause_recorder().hud_pos[data::pause_hud_ids(rdram, 0)], (std::array<int32_t, 2>{35, 46}));
}

TEST_F(PauseFrameTest, TheDimmingAndRestoringUpdatesFollowTheirFrames) {
  window_setup(rdram, 31, 0, 0, 10, 10, 0, 0, 0, -1);
  for (int32_t f = 0; f < 12; ++f) {
    // Each frame starts with the same flags instead of the previous result, so the checks show
    // what a single frame changes: frame 0 clears the hidden flag, later ones leave it, and the
    // transition flag goes from frame 10 on. The darkening runs 16, 32 up to 160 at frame 9.
    const Values v = run_update(call::pause_window_tab_deselect.address, f,
                                WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION);
    EXPECT_EQ(v.darkening, f < 10 ? 16 * f + 16 : 160) << f;
    EXPECT_EQ((v.window_flags & WINDOW_FLAG_HIDDEN) != 0, f != 0) << f;
    EXPECT_EQ((v.window_flags & WINDOW_FLAG_TRANSITION) != 0, f < 10) << f;
  }
  for (int32_t f = 0; f < 3; ++f) {
    const Values v =
        run_update(call::pause_update_window_restore.address, f, WINDOW_FLAG_IN_USE | WINDOW_FLAG_TRANSITION);
    EXPECT_EQ(v.darkening, 0);
    EXPECT_EQ((v.window_flags & WINDOW_FLAG_TRANSITION) != 0, f != 0) << f;
  }
  const Values dimmed = run_update(call::pause_update_window_dimmed.address, 7,
                                   WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION);
  // The frame number plays no part: frame 7 already has the full 160, with the window shown and
  // settled.
  EXPECT_EQ(dimmed.darkening, 160);
  EXPECT_EQ(dimmed.window_flags, WINDOW_FLAG_IN_USE);
}

// The frame's descriptors name the fades and the half dimming; the menu binds them.
TEST_F(PauseFrameTest, TheFadesStepSixteenAFrameAndTheHalfDimmingHoldsAtOnce) {
  window_setup(rdram, 31, 0, 0, 10, 10, 0, 0, 0, -1);
  lay_out_pause_data();
  // The binding has to come before the updates run, because the fades and the half dimming are
  // called by the addresses in the descriptors' data.
  ASSERT_GE(pause_bind_page_functions(rdram), 3);
  const PauseMenuData data;
  const uint8_t hidden_moving = WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION;
  // Frame by frame from a hidden window: in, opacity 0, 16, ... 240 over 16 frames, shown
  // from the first frame, 255 and settled from the 17th call.
  uint8_t flags = hidden_moving;
  // Unlike the tab test above, the flags are carried from call to call, so a flag cleared in one
  // frame has to stay cleared in the next.
  for (int32_t f = 0; f <= 17; ++f) {
    const Values v = run_update(data.fade_in, f, flags);
    flags = v.window_flags;
    // The last computed step is 16 * 15 = 240. Frame 16 would give 256, so the end value 255 is
    // set instead.
    EXPECT_EQ(v.opacity, f < 16 ? 16 * f : 255) << f;
    EXPECT_EQ(v.darkening, 0) << f;
    EXPECT_EQ((flags & WINDOW_FLAG_HIDDEN) != 0, false) << f;
    EXPECT_EQ((flags & WINDOW_FLAG_TRANSITION) != 0, f < 16) << f;
  }
  // Out from a shown window: 255, 239, ... 15, then 0 and hidden.
  flags = WINDOW_FLAG_IN_USE | WINDOW_FLAG_TRANSITION;
  for (int32_t f = 0; f <= 17; ++f) {
    const Values v = run_update(data.fade_out, f, flags);
    flags = v.window_flags;
    EXPECT_EQ(v.opacity, f < 16 ? 255 - 16 * f : 0) << f;
    EXPECT_EQ((flags & WINDOW_FLAG_HIDDEN) != 0, f >= 16) << f;
    EXPECT_EQ((flags & WINDOW_FLAG_TRANSITION) != 0, f < 16) << f;
  }
  // A fade out that starts hidden stays hidden while it runs.
  EXPECT_NE(run_update(data.fade_out, 3, hidden_moving).window_flags & WINDOW_FLAG_HIDDEN, 0);
  // Frame 40 shows that the values do not drift or run out with time.
  for (const int32_t f : {0, 1, 40}) {
    const Values v = run_update(data.dim_half, f, hidden_moving);
    EXPECT_EQ(v.darkening, 160) << f;
    EXPECT_EQ(v.opacity, 80) << f;
    EXPECT_EQ(v.window_flags, WINDOW_FLAG_IN_USE) << f;
  }
}

TEST_F(PauseFrameTest, TheFlipsTurnByTheirTablesAndEndShownOrHidden) {
  window_setup(rdram, 31, 0, 0, 10, 10, 0, 0, 0, -1);
  // The angle tables as the overlay lays them out; the flip-ins' last entries overlap the
  // next table (the next flip-in's last angle is made of the flip-out's first flag bytes).
  struct Flip {
    uint32_t update;
    bool in;
    guest::addr_t angles;
  };
  const Flip flips[] = {{call::pause_update_tab_flip_in_next.address, true, 0x8024EFD8},
                        {call::pause_window_flip_open_a.address, true, 0x8024EFCC},
                        {call::pause_update_tab_flip_out_next.address, false, 0x8024F000},
                        {call::pause_window_flip_close_a.address, false, 0x8024F00C}};
  for (const Flip& flip : flips) {
    const int32_t frames = flip.in ? 7 : 5;
    uint8_t flags = WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION;
    for (int32_t f = 0; f <= frames; ++f) {
      const Values v = run_update(flip.update, f, flags);
      flags = v.window_flags;
      // From the frame after the last entry on, the angle holds that last entry. For the second
      // flip, entry 6 is read at 0x8024EFCC + 12 = 0x8024EFD8, which is the first angle of the
      // table above it.
      const int32_t entry = f < frames ? f : frames - 1;
      EXPECT_EQ(v.rotation_x,
                static_cast<float>(guest::load<int16_t>(rdram, flip.angles + 2u * static_cast<uint32_t>(entry))))
          << f;
      // The settled box flags are not always the last ones used: a flip-in shows 16 at frame 6 and
      // then falls back to 15, while a flip-out stays at 24.
      const int32_t flag_entry = f < frames ? f : (flip.in ? 5 : 4);
      EXPECT_EQ(v.box_flags, (flip.in ? 10 : 20) + flag_entry) << f;
      EXPECT_EQ((flags & WINDOW_FLAG_TRANSITION) != 0, f < frames) << f;
      EXPECT_EQ((flags & WINDOW_FLAG_HIDDEN) != 0, !flip.in) << f;
    }
  }
}

// An independent model of the clipped rectangle's three commands.
std::vector<gbi::Command> texrect_model(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile, int32_t s,
                                        int32_t t, int32_t dsdx, int32_t dtdy) {
  // Coordinates are in quarter pixels, so 1280 and 960 are the right and bottom edges of a 320 by
  // 240 screen. The corners are tested separately and not against each other, so an inverted
  // rectangle still yields commands.
  if (ulx < -2687 || uly < -2687 || lrx <= 0 || lry <= 0 || ulx >= 1280 || uly >= 960 || lrx >= 2688 || lry >= 2688)
    return {};
  // When an edge is cut at 0, the texture has to start further in by the part cut off. The
  // coordinate has 2 fraction bits, the step 10 and the texel value 5, hence the shift by 2 + 10 -
  // 5 = 7: -8 times 1024 is -8192, shifted -64, so the start grows by 64, which is two texels.
  const auto start = [](int32_t c, int32_t v, int32_t step) {
    if (c >= 0)
      return v;
    const int32_t p = int32_t{static_cast<int16_t>(step)} * int32_t{static_cast<int16_t>(c)};
    return step < 0 ? v - (std::max(p, 0) >> 7) : v - (p >> 7);
  };
  const uint32_t w0 = 0xE4000000u | (static_cast<uint32_t>(lrx) & 0xFFF) << 12 | (static_cast<uint32_t>(lry) & 0xFFF);
  // The upper left corner is cut to 0, as the field has no sign. The tile has three bits, so tile
  // 8, which the random cases reach, becomes 0.
  const uint32_t w1 = (static_cast<uint32_t>(tile) & 7) << 24 |
                      (ulx > 0 ? (static_cast<uint32_t>(ulx) & 0xFFF) << 12 : 0) |
                      (uly > 0 ? static_cast<uint32_t>(uly) & 0xFFF : 0);
  // The mask on the lower half keeps a negative t from spilling its sign bits into s.
  const uint32_t st =
      static_cast<uint32_t>(start(ulx, s, dsdx)) << 16 | (static_cast<uint32_t>(start(uly, t, dtdy)) & 0xFFFF);
  return {{w0, w1},
          {0xE1000000, st},
          {0xF1000000, static_cast<uint32_t>(dsdx) << 16 | (static_cast<uint32_t>(dtdy) & 0xFFFF)}};
}

TEST_F(PauseFrameTest, TheClippedRectangleMatchesAModelOfTheCommand) {
  const auto draw = [&](int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile, int32_t s, int32_t t,
                        int32_t dsdx, int32_t dtdy) {
    reset_list();
    call::pause_draw_texrect(rdram, ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy);
    return commands();
  };
  // Two pixels left of the edge at one texel per pixel starts two texels in.
  const std::vector<gbi::Command> left = draw(-8, 40, 200, 100, 0, 0, 0, 1024, 1024);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[1].w1 >> 16, 64u);
  EXPECT_TRUE(draw(-40, 40, 0, 100, 0, 0, 0, 1024, 1024).empty());
  // The fixed seed makes a failing case repeatable. The coordinates run past both limits of the
  // model, so rejected rectangles are compared as well as drawn ones.
  std::mt19937 random(61);
  std::uniform_int_distribution<int32_t> coordinate(-3000, 3000), texel(-2048, 2048), step(-2048, 2048);
  for (int32_t i = 0; i < 400; ++i) {
    const int32_t ulx = coordinate(random), uly = coordinate(random), lrx = coordinate(random),
                  lry = coordinate(random), tile = i % 9, s = texel(random), t = texel(random), dsdx = step(random),
                  dtdy = step(random);
    EXPECT_EQ(draw(ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy),
              texrect_model(ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy))
        << ulx << " " << uly << " " << lrx << " " << lry << " " << dsdx << " " << dtdy;
  }
}

TEST_F(PauseFrameTest, LabelsAndArrowsAreOneRectangleEach) {
  const int32_t widths[9] = {64, 64, 64, 48, 48, 48, 160, 64, 128};
  for (int32_t label = 0; label < 9; ++label) {
    reset_list();
    call::pause_draw_menu_label(rdram, label, 30, 50);
    std::vector<gbi::Command> expected{{0xDE000000, kLabelLists + 0x100u * static_cast<uint32_t>(label)}};
    // The label is 16 pixels high, (50 + 16) * 4 = 264, and drawn at one texel per pixel. The
    // model supplies the rectangle, so this test covers just the placement and the widths.
    for (const gbi::Command& c : texrect_model(120, 200, (30 + widths[label]) * 4, 264, 0, 0, 0, 0x400, 0x400))
      expected.push_back(c);
    EXPECT_EQ(commands(), expected) << "label " << label;
  }
  // Off the screen only the label's list is called.
  reset_list();
  // 400 * 4 = 1600 is past the right edge at 1280, so the rectangle is dropped after the list call
  // has already been written.
  call::pause_draw_menu_label(rdram, 2, 400, 50);
  EXPECT_EQ(commands(), (std::vector<gbi::Command>{{0xDE000000, kLabelLists + 0x200}}));
  // Starting t in 32nds of a texel, so the rows are 16 texels apart. Directions past 3 share the
  // last row with 3, and -1 is looked up at index 5 for the same row.
  const int32_t rows[6] = {0, 512, 1024, 1536, 1536, 1536};
  for (int32_t direction = -1; direction < 5; ++direction) {
    reset_list();
    call::pause_map_draw_arrow(rdram, direction, 100, 20);
    EXPECT_EQ(commands(), texrect_model(400, 80, 464, 144, 0, 0, rows[direction < 0 ? 5 : direction], 0x400, 0x400))
        << "direction " << direction;
  }
}

TEST_F(PauseFrameTest, TheTutorialWindowDrawsOnlyWhileTheFlagIsSet) {
  open();
  data::pause_tutorial_sprites(rdram, 0) = 41;
  data::pause_tutorial_sprites(rdram, 1) = 42;
  data::pause_tutorial_sprites(rdram, 2) = 43;
  reset_list();
  call::pause_tutorial_draw_contents(rdram, 0, 40, 40, 240, 120, 255, 0);
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(pause_recorder().texts.empty());

  pause_recorder().tutorial = true;
  // A draw also advances the window's scroll by one step, so it has to be called once per modelled
  // frame. The matrix count is reset so that it counts this draw alone.
  const auto draw = [&]() {
    reset_list();
    data::matrix_slot_count(rdram) = 0;
    pause_recorder().texts.clear();
    pause_recorder().sprites.clear();
    call::pause_tutorial_draw_contents(rdram, 0, 40, 40, 240, 120, 255, 0);
  };
  draw();
  const std::vector<gbi::Command> list = commands();
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0], (gbi::Command{0xE3000A01, 0}));
  EXPECT_EQ(list[3], (gbi::Command{0xFA000000, 0x373737FF}));
  int32_t pops = 0, loads = 0;
  for (const gbi::Command& c : list) {
    pops += c == gbi::Command{0xD8380002, 0x40};
    loads += (c.w0 >> 24) == 0xDA;
  }
  // One pop for each of the three characters, but four loads and four matrix slots, as the
  // projection takes one of its own.
  EXPECT_EQ(pops, 3);
  EXPECT_EQ(loads, 4);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  EXPECT_EQ(pause_recorder().sprites, (std::vector<std::string>{"render 41", "render 42", "render 43"}));
  // Title, caption 13 below the top, instruction beside the icon.
  ASSERT_EQ(pause_recorder().texts.size(), 3u);
  EXPECT_EQ(pause_recorder().texts[0], (std::array<int32_t, 7>{int32_t(kHelpMessageBase + 1), 110, 40, 255, 0, 1, 0}));
  EXPECT_EQ(pause_recorder().texts[1],
            (std::array<int32_t, 7>{int32_t(kHelpMessageBase + 30), 110, 53, 255, 10, 1, 0}));
  EXPECT_EQ(pause_recorder().texts[2],
            (std::array<int32_t, 7>{int32_t(kHelpMessageBase + 40), 170, 84, 255, 10, 0, 0}));
  // The next step's caption starts 140 lower and slides up as the scroll catches up.
  data::pause_tutorial_step(rdram) = 1;
  int32_t scroll = 0;
  // Thirty frames suffice: sixteen steps of 8 leave 12 of the 140, and 6, 3, 2 and 1 finish it on
  // the twentieth. The first frame puts the caption at 193 - 8 = 185.
  for (int32_t f = 0; f < 30; ++f) {
    draw();
    const int32_t d = 140 - scroll, m = std::abs(d);
    scroll += (d > 0 ? 1 : d < 0 ? -1 : 0) * (m < 16 ? (m + 1) / 2 : 8);
    EXPECT_EQ(pause_recorder().texts[1][2], 40 + 140 + 13 - scroll) << f;
  }
  EXPECT_EQ(pause_recorder().texts[1][2], 53);
  EXPECT_EQ(pause_recorder().texts[1][0], int32_t(kHelpMessageBase + 31));
}

}  // namespace game::testing::pause_menu_frame
