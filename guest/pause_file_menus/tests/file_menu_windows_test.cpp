// The file menu's window updates frame by frame against the offset tables, the screen
// shade's rectangles, the clipped texture rectangle's words, and the pointer cursor
// against a model of its glide, fade and re-appearance written from its rules.

#include <random>

#include "file_menu_fixture.h"
#include "gbi/commands.h"

namespace game::testing {
namespace file_menu_windows_test {
namespace {

// Calls the window update functions directly on window 57, a 100 x 50 child at (40, 30) of window
// 44, which covers the 320 x 240 screen. The inputs are planted afresh for a call, so its result
// depends on the frame number and the flags and not on the calls before it.
class FileMenuWindowsTest : public FileMenuTest {
 protected:
  static constexpr guest::addr_t kState = 0x80410000;  // the per-frame values an update gets
  static constexpr int32_t kWindow = 57;

  void SetUp() override {
    FileMenuTest::SetUp();
    window_setup(rdram, 44, 0, 0, 320, 240, 0, 0, 0, -1);
    window_setup(rdram, kWindow, 40, 30, 100, 50, 0, 0, 0, 44);
  }
  struct Values {
    // Words 0, 1 and 2 of the state block are box_flags, x and y, and word 7 is rotation_y;
    // window_flags is read from the window itself.
    int32_t box_flags, x, y;
    float rotation_y;
    uint8_t window_flags;
  };
  // Runs an update for frame f with the window's flags set to `flags` first.
  Values run_update(uint32_t update, int32_t f, uint8_t flags) {
    const UiWindow w = ui_windows(rdram, kWindow);
    w.flags() = flags;
    // The frame count is kept in a byte, so 255 is the highest frame a test can ask for.
    w.update_frames() = static_cast<uint8_t>(f);
    // Words 1 and 2 start at the window's own position, so an update's offset shows as the
    // distance from (40, 30). Word 7 starts as integer 0, whose bits are also 0.0f, so an update
    // that leaves the rotation alone reads back as no turn.
    const int32_t ints[11] = {0, w.x(), w.y(), 0, 0, 0, 0, 0, 0, 0, 255};
    for (int32_t i = 0; i < 11; ++i)
      guest::store<int32_t>(rdram, kState + 4u * static_cast<uint32_t>(i), ints[i]);
    // Words 4 and 5 are floats and replace the integer zeros just written; an integer 1 would have
    // the bits of a tiny float and not of 1.0.
    for (const int32_t i : {4, 5})
      guest::store<float>(rdram, kState + 4u * static_cast<uint32_t>(i), 1.0f);
    guest::call_pointer<FileMenuWindowUpdateFn>(rdram, update, kWindow, kState, kState + 4, kState + 8, kState + 12,
                                                kState + 16, kState + 20, kState + 24, kState + 28, kState + 32,
                                                kState + 36, kState + 40);
    return {guest::load<int32_t>(rdram, kState), guest::load<int32_t>(rdram, kState + 4),
            guest::load<int32_t>(rdram, kState + 8), guest::load<float>(rdram, kState + 28), w.flags()};
  }
  // Entries are signed 16-bit values, two bytes for a frame. The index is not checked, so callers
  // must keep f inside the table.
  int32_t table(guest::addr_t at, int32_t f) const {
    return guest::load<int16_t>(rdram, at + 2u * static_cast<uint32_t>(f));
  }
};

TEST_F(FileMenuWindowsTest, SlidesMoveByTheirTablesAndEndOnTheirLastEntry) {
  struct Slide {
    uint32_t update;
    guest::addr_t table;
    int32_t frames;
    char axis;  // 'x', 'y' or 'r' (rotation about y)
    int32_t sign;
  };
  const Slide slides[] = {
      {call::filemenu_update_show_x_minus_a.address, data::kFileMenuShowXMinusAOffsets, 16, 'x', -1},
      {call::filemenu_update_enter_add_x.address, data::kFileMenuEnterAddXOffsets, 16, 'x', 1},
      {call::filemenu_update_show_x_minus_b.address, data::kFileMenuShowXMinusBOffsets, 16, 'x', -1},
      {call::filemenu_update_show_x_plus.address, data::kFileMenuShowXPlusOffsets, 16, 'x', 1},
      {call::filemenu_update_enter_add_y.address, data::kFileMenuEnterAddYOffsets, 16, 'y', 1},
      {call::filemenu_update_enter_sub_y.address, data::kFileMenuEnterSubYOffsets, 16, 'y', -1},
      {call::filemenu_update_hide_x_plus_a.address, data::kFileMenuHideXPlusAOffsets, 10, 'x', 1},
      {call::filemenu_update_hide_x_minus.address, data::kFileMenuHideXMinusOffsets, 10, 'x', -1},
      {call::filemenu_update_hide_x_plus_b.address, data::kFileMenuHideXPlusBOffsets, 10, 'x', 1},
      {call::filemenu_update_leave_sub_x.address, data::kFileMenuLeaveSubXOffsets, 10, 'x', -1},
      {call::filemenu_update_hide_y_plus.address, data::kFileMenuHideYPlusOffsets, 10, 'y', 1},
      {call::filemenu_update_leave_sub_y.address, data::kFileMenuLeaveSubYOffsets, 10, 'y', -1},
      {call::filemenu_update_enter_flip.address, data::kFileMenuEnterFlipOffsets, 16, 'r', 1},
      {call::filemenu_update_hide_turn.address, data::kFileMenuHideTurnOffsets, 10, 'r', -1},
  };
  constexpr uint8_t kRunning = WINDOW_FLAG_IN_USE | WINDOW_FLAG_TRANSITION | WINDOW_FLAG_HIDDEN;
  for (const Slide& s : slides) {
    // In this list the 16-frame slides bring a window in and the 10-frame ones take it out; the
    // flags expected at the end depend on which it is.
    const bool in = s.frames == 16;
    // The first two frames, the last one with a table entry, the first one past the end and the
    // highest count a byte holds.
    for (const int32_t f : {0, 1, s.frames - 1, s.frames, 255}) {
      SCOPED_TRACE(::testing::Message() << std::hex << s.update << std::dec << " frame " << f);
      const Values v = run_update(s.update, f, kRunning);
      const bool running = f < s.frames;
      // Past the end the last entry is used again: frames 16 and 255 of a 16-frame slide both take
      // entry 15, so the window stays where the slide left it.
      const int32_t offset = s.sign * table(s.table, running ? f : s.frames - 1);
      // A turn does not hold its last entry: once over, the rotation is 0 and the box flags go
      // from 9 to 0.
      if (s.axis == 'r') {
        EXPECT_EQ(v.rotation_y, running ? static_cast<float>(offset) : 0.0f);
        EXPECT_EQ(v.box_flags, running ? 9 : 0);
      } else {
        EXPECT_EQ(v.x, 40 + (s.axis == 'x' ? offset : 0));
        EXPECT_EQ(v.y, 30 + (s.axis == 'y' ? offset : 0));
      }
      // Entering clears the hidden flag on frame 0 and on no other frame. Since run_update plants
      // that flag again for each call, it is still expected at frame 1 and after the end. A slide
      // that is over drops the transition flag, and one that leaves ends in use and hidden.
      uint8_t flags = kRunning;
      if (in && f == 0)
        flags &= static_cast<uint8_t>(~WINDOW_FLAG_HIDDEN);
      if (!running)
        flags = in ? static_cast<uint8_t>(flags & ~WINDOW_FLAG_TRANSITION)
                   : static_cast<uint8_t>(WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN);
      EXPECT_EQ(v.window_flags, flags);
    }
  }
}

TEST_F(FileMenuWindowsTest, PanelsMoveToTheCentreAndBackFromAPoint) {
  // Parent 320 x 240, window 100 x 50 at (40, 30): the centre target is (110, 61).
  for (const int32_t f : {0, 1, 5, 15, 16, 40}) {
    SCOPED_TRACE(f);
    // The x target is (320 - 100) / 2 = 110, while the y target of 61 is higher than an even
    // split, 95. The window covers 70 and 31 pixels in sixteenths, cut to whole pixels: at frame
    // 5, 21.875 and 9.6875 become 21 and 9, giving (61, 39).
    const Values to = run_update(call::filemenu_update_move_to_centre.address, f, 0x09);
    const float p = static_cast<float>(f) * 0.0625f;
    EXPECT_EQ(to.x, f < 16 ? 40 + static_cast<int32_t>(70.0f * p) : 110);
    EXPECT_EQ(to.y, f < 16 ? 30 + static_cast<int32_t>(31.0f * p) : 61);
    EXPECT_EQ(to.window_flags, f < 16 ? 0x09 : 0x01);
    // The way back starts 40 right of and 6 below the window's place, at (80, 36), and the
    // distance shrinks by a sixteenth a frame. At frame 5 the factor is 0.6875, which gives (67,
    // 34).
    const Values back = run_update(call::filemenu_update_enter_from_point.address, f, 0x09);
    const float k = f < 16 ? 1.0f - static_cast<float>(f) / 16.0f : 0.0f;
    EXPECT_EQ(back.x, static_cast<int32_t>(40.0f + 40.0f * k));
    EXPECT_EQ(back.y, static_cast<int32_t>(30.0f + 6.0f * k));
    EXPECT_EQ(back.window_flags, f < 16 ? 0x09 : 0x01);
  }
}

// The rectangles of one frame's display list, as (ulx, uly, lrx, lry) in 10.2 fixed point.
std::vector<std::array<int32_t, 4>> rectangles(guest::Rdram rdram, guest::addr_t from, guest::addr_t to) {
  std::vector<std::array<int32_t, 4>> out;
  // A command is two words, so the walk goes 8 bytes at a time and stops before `to`, the next
  // free slot. The two commands that follow a texture rectangle with its coordinates and steps do
  // not start with 0xE4 and are passed over.
  for (guest::addr_t a = from; a < to; a += 8) {
    const gbi::Command c{guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)};
    if ((c.w0 >> 24) == 0xE4) {
      const gbi::RectangleFields r = gbi::decode_rectangle(c);
      out.push_back({r.ulx, r.uly, r.lrx, r.lry});
    }
  }
  return out;
}

TEST_F(FileMenuWindowsTest, TheShadeClosesInFromTheEdgesThenCoversTheScreenAndFadesOut) {
  for (const int32_t f : {0, 3, 9, 10, 15, 19, 20, 30}) {
    SCOPED_TRACE(f);
    // The list is started again at kList for each run, so commands can be found at fixed places in
    // it.
    data::display_list_head(rdram) = kList;
    const Values v = run_update(call::filemenu_update_show_with_shade.address, f, 0x0D);
    std::vector<std::array<int32_t, 4>> expected;
    if (f < 10) {
      // The bands grow by 12 pixels a frame from top and bottom and 16 from the sides, in quarter
      // pixels. At frame 3, a = 144 and b = 192, so the hole left is 192..1088 by 144..816. At
      // frame 0 the four bands have no size and none is expected. By frame 10 they would meet at
      // 480 and 640, where one full rectangle takes over.
      const int32_t a = 48 * f, b = 64 * f;
      for (const auto& r : std::vector<std::array<int32_t, 4>>{
               {0, 0, 1280, a}, {0, 960 - a, 1280, 960}, {0, a, b, 960 - a}, {1280 - b, a, 1280, 960 - a}})
        if (r[2] > 0 && r[3] > 0 && r[1] < 960 && r[0] < 1280)
          expected.push_back(r);
    } else {
      expected = {{0, 0, 1280, 960}};
    }
    EXPECT_EQ(rectangles(rdram, kList, data::display_list_head(rdram)), expected);
    // This is the second word of the fifth command. The whole word is compared, so the bytes above
    // the alpha must be zero.
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * 8 + 4), 140u) << "the shade's alpha";
    // The window moves only after the shade has closed: frames 10 to 19 use entries 0 to 9, and
    // from 20 on it rests at y 30.
    EXPECT_EQ(v.y, f >= 10 && f < 20 ? 30 - table(0x80249D34, f - 10) : 30);
    EXPECT_EQ(v.window_flags, f < 10 ? 0x0D : f < 20 ? 0x09 : 0x05) << "shown from frame 10, over at 20";

    data::display_list_head(rdram) = kList;
    // Starts shown and moving, 0x09. From frame 10 the moving bit 0x08 is gone and the hidden bit
    // 0x04 is set, which gives 0x05.
    const Values out = run_update(call::filemenu_update_hide_with_shade.address, f, 0x09);
    if (f < 10) {
      EXPECT_EQ(rectangles(rdram, kList, data::display_list_head(rdram)),
                (std::vector<std::array<int32_t, 4>>{{0, 0, 1280, 960}}));
      // The alpha falls by 14 a frame, from 140 through 98 at frame 3 to 14 at frame 9. It would
      // reach 0 at frame 10, where drawing stops.
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * 8 + 4), static_cast<uint32_t>(140 - 14 * f));
      EXPECT_EQ(out.y, 30 - table(0x80249D48, f));
      EXPECT_EQ(out.window_flags, 0x09);
    } else {
      EXPECT_EQ(data::display_list_head(rdram), kList) << "nothing drawn";
      EXPECT_EQ(out.window_flags, 0x05);
    }
  }
}

TEST_F(FileMenuWindowsTest, TheTextureRectangleIsDroppedOffScreenAndCutAtTheLeftAndTop) {
  struct Case {
    int32_t ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy;
    bool drawn;
    uint32_t words[6];
  };
  // Corners are in quarter pixels. Cutting 8 units off the left with a step of 1024 adds 1024 x 8
  // / 128 = 64 to s; cutting 12 off the top with a step of 512 adds 48 to t. With s = 100 and a
  // step of -1024 the result is 36, and the step is stored as its low 16 bits, 0xFC00. Tile 9
  // keeps its low three bits and becomes 1. A rectangle that just touches an edge from outside,
  // with its right side at 0 or its left at 1280, is dropped.
  const Case cases[] = {
      {40,
       80,
       100,
       120,
       1,
       0,
       0,
       1024,
       1024,
       true,
       {0xE4000000 | 100 << 12 | 120, 0x01000000 | 40 << 12 | 80, 0xE1000000, 0, 0xF1000000, 0x04000400}},
      // Cut at x 0: the texture moves on by dsdx x ulx / 128 in its 10.5 units.
      {-8,
       4,
       20,
       24,
       0,
       0,
       32,
       1024,
       1024,
       true,
       {0xE4000000 | 20 << 12 | 24, 0x00000004, 0xE1000000, (64u << 16) | 32, 0xF1000000, 0x04000400}},
      {4,
       -12,
       20,
       24,
       9,
       5,
       0,
       1024,
       512,
       true,
       {0xE4000000 | 20 << 12 | 24, 0x01000000 | 4 << 12, 0xE1000000, (5u << 16) | 48, 0xF1000000, 0x04000200}},
      // A negative step moves the coordinate back.
      {-8,
       0,
       20,
       24,
       0,
       100,
       0,
       -1024,
       1024,
       true,
       {0xE4000000 | 20 << 12 | 24, 0, 0xE1000000, (36u << 16), 0xF1000000, 0xFC000400}},
      {1280, 0, 1300, 10, 0, 0, 0, 0, 0, false, {}},
      {0, 960, 10, 970, 0, 0, 0, 0, 0, false, {}},
      {-20, 0, 0, 10, 0, 0, 0, 0, 0, false, {}},
      {0, 0, 2688, 10, 0, 0, 0, 0, 0, false, {}},
      {-2688, 0, 10, 10, 0, 0, 0, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ulx << ", " << c.uly << " - " << c.lrx << ", " << c.lry);
    data::display_list_head(rdram) = kList;
    call::filemenu_draw_rect(rdram, c.ulx, c.uly, c.lrx, c.lry, c.tile, c.s, c.t, c.dsdx, c.dtdy);
    if (!c.drawn) {
      EXPECT_EQ(data::display_list_head(rdram), kList);
      continue;
    }
    // A drawn rectangle takes three commands of 8 bytes, and a dropped one must leave the list's
    // head where it was.
    ASSERT_EQ(data::display_list_head(rdram), kList + 24);
    for (uint32_t i = 0; i < 6; ++i)
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * i), c.words[i]) << i;
  }
}

// The cursor's rules, written apart: each frame it halves the way to its goal (snapping on
// the last pixel), fades in by 32 or out by 128, and a hidden cursor comes back at its
// goal one frame after the windows stop moving.
struct CursorModel {
  int32_t x = 0, y = 0, alpha = 0, goal_x = 0, goal_y = 0, shown = 255, request = 255, countdown = 0;
  void step(bool moving) {
    // Division cuts towards zero, so a distance of one pixel gives a half step of 0. From 0 to a
    // goal of 50 the cursor passes 25, 37, 43, 46, 48 and 49, then snaps. The snap needs both axes
    // within a pixel: x waits one short of its goal until y is as near.
    const int32_t hx = (goal_x - x) / 2, hy = (goal_y - y) / 2;
    if ((x != goal_x || y != goal_y) && hx == 0 && hy == 0) {
      x = goal_x;
      y = goal_y;
    }
    x += hx;
    y += hy;
    // Uses `shown` as it stood before this step changes it, so a cursor that comes back starts to
    // brighten one frame later. From 0 it takes eight frames to reach 255; from 255 it is gone in
    // two, by way of 127.
    alpha = shown != 0 ? std::min(alpha + 32, 255) : std::max(alpha - 128, 0);
    if (countdown == 0 && shown == 0)
      countdown = 1;
    // Movement holds the countdown of a hidden cursor at 1, so it cannot come back until a step
    // without movement has run.
    if (moving) {
      if (shown == 0)
        countdown = 1;
    } else if (request == 255) {
      // 255 means nobody asked for the cursor to be hidden in this frame. After a hide request the
      // first still step sets the countdown to 1 and the second brings it to 0, jumps to the goal
      // and shows the cursor; a cursor at full alpha has just faded to 0 by then, so the jump is
      // not seen.
      if (countdown > 0 && --countdown == 0) {
        x = goal_x;
        y = goal_y;
      }
      if (countdown == 0)
        shown = 255;
    } else if (countdown == 0) {
      shown = request;
    }
    // A request lasts one step, so a caller that wants the cursor kept hidden has to ask again.
    request = 255;
  }
};

TEST_F(FileMenuWindowsTest, TheCursorGlidesFadesAndReappearsAsItsModelDoes) {
  window_setup(rdram, 44, 0, 0, 320, 240, 0, 0, 0, -1);
  ui_windows(rdram, 44).flags() = WINDOW_FLAG_IN_USE;
  CursorModel model;
  // The guest's variables get the model's starting values. Snapping is switched off because the
  // model has no rule for it.
  data::filemenu_cursor_x(rdram) = 0;
  data::filemenu_cursor_y(rdram) = 0;
  data::filemenu_cursor_alpha(rdram) = 0;
  data::filemenu_cursor_goal_x(rdram) = 0;
  data::filemenu_cursor_goal_y(rdram) = 0;
  data::filemenu_cursor_shown(rdram) = 255;
  data::filemenu_cursor_request(rdram) = 255;
  data::filemenu_cursor_countdown(rdram) = 0;
  data::filemenu_cursor_snap(rdram) = 0;
  // The fixed seed gives the same 400 frames on each run, so a failing frame number can be found
  // again.
  std::mt19937 random(7);
  for (int32_t frame = 0; frame < 400; ++frame) {
    SCOPED_TRACE(frame);
    // One roll decides the frame: 0 to 2 a moving window, 5 a hide request, 12 to 15 a new goal,
    // and the rest nothing new.
    const uint32_t roll = random() % 16;
    const bool moving = roll < 3;
    ui_windows(rdram, 44).flags() = static_cast<uint8_t>(WINDOW_FLAG_IN_USE | (moving ? WINDOW_FLAG_TRANSITION : 0));
    if (roll >= 12) {
      const int32_t gx = static_cast<int32_t>(random() % 320), gy = static_cast<int32_t>(random() % 240);
      filemenu_set_cursor_goal_pos(rdram, 44, gx, gy);
      if (!moving) {
        model.goal_x = gx;
        model.goal_y = gy;
      }
    }
    if (roll == 5) {
      filemenu_set_cursor_visibility(rdram, 0);
      // The hide call takes effect on both values at once, before the update runs, so the model
      // changes both before its step.
      model.shown = model.request = 0;
    }
    run(call::filemenu_update_cursor.address);
    model.step(moving);
    // Compared after each frame with assertions that stop the test, since one difference would
    // carry on into the frames that follow.
    ASSERT_EQ(data::filemenu_cursor_x(rdram), model.x);
    ASSERT_EQ(data::filemenu_cursor_y(rdram), model.y);
    ASSERT_EQ(data::filemenu_cursor_alpha(rdram), model.alpha);
    ASSERT_EQ(data::filemenu_cursor_shown(rdram), model.shown);
    ASSERT_EQ(data::filemenu_cursor_countdown(rdram), model.countdown);
  }
}

// The steps build on one another: the position (52, 62) reached in the second call is what the
// later checks expect to find unchanged.
TEST_F(FileMenuWindowsTest, TheCursorJumpsWhileSnappingOrLeaving) {
  data::filemenu_cursor_x(rdram) = 0;
  data::filemenu_cursor_y(rdram) = 0;
  data::filemenu_cursor_snap(rdram) = 1;
  ui_windows(rdram, kWindow).flags() = WINDOW_FLAG_IN_USE | WINDOW_FLAG_TRANSITION;
  filemenu_set_cursor_goal_pos(rdram, kWindow, 50, 60);
  EXPECT_EQ(data::filemenu_cursor_x(rdram), 50);
  EXPECT_EQ(data::filemenu_cursor_y(rdram), 60);
  EXPECT_EQ(data::filemenu_cursor_snap(rdram), 1) << "snapping lasts while a window moves";
  // With the window at rest the snap still applies to this call, moving the cursor at once, and is
  // then switched off.
  ui_windows(rdram, kWindow).flags() = WINDOW_FLAG_IN_USE;
  filemenu_set_cursor_goal_pos(rdram, kWindow, 52, 62);
  EXPECT_EQ(data::filemenu_cursor_x(rdram), 52);
  EXPECT_EQ(data::filemenu_cursor_snap(rdram), 0);
  ui_windows(rdram, kWindow).flags() = WINDOW_FLAG_IN_USE | WINDOW_FLAG_TRANSITION;
  filemenu_set_cursor_goal_pos(rdram, kWindow, 70, 80);
  EXPECT_EQ(data::filemenu_cursor_goal_x(rdram), 52) << "a moving window does not move the goal";
  ui_windows(rdram, kWindow).flags() = WINDOW_FLAG_IN_USE;
  ui_windows(rdram, 44).flags() = WINDOW_FLAG_IN_USE | WINDOW_FLAG_TRANSITION;
  filemenu_set_cursor_goal_pos(rdram, kWindow, 70, 80);
  EXPECT_EQ(data::filemenu_cursor_goal_x(rdram), 52) << "nor one whose parent moves";
  ui_windows(rdram, 44).flags() = WINDOW_FLAG_IN_USE;
  filemenu_set_cursor_goal_pos(rdram, kWindow, 70, 80);
  EXPECT_EQ(data::filemenu_cursor_goal_x(rdram), 70);
  EXPECT_EQ(data::filemenu_cursor_x(rdram), 52) << "the goal alone moves";
  // In this game mode the cursor goes straight to the new goal although snapping is off.
  recorder().game_mode = kGameModeLeaveSave;
  filemenu_set_cursor_goal_pos(rdram, kWindow, 90, 100);
  EXPECT_EQ(data::filemenu_cursor_x(rdram), 90);
  EXPECT_EQ(data::filemenu_cursor_goal_y(rdram), 100);
}

}  // namespace
}  // namespace file_menu_windows_test
}  // namespace game::testing
