// The UI windows over frames: set-up, queued updates installed by the frame step, the
// show and hide transitions and the preset kinds, the tree drawn through the box renderer
// (stood in, with its arguments recorded) with opacity, darkening, position and flags
// combined with the parent's, the draw order, group selection and the set-up table.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "calls/hud_sprites.h"
#include "calls/vivezuzor.h"
#include "game_data/display_list.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/hud_sprites.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace windows_test {
namespace {

constexpr guest::addr_t kList = 0x80400000;
constexpr guest::addr_t kUpdate = 0x80700000;  // the tests' own update function
constexpr guest::addr_t kDraw = 0x80710000;

struct BoxCall {
  int32_t window;  // found by its draw argument
  int32_t flags, style, x, y, z, width, height, opacity, darkening;
  float scale_x, scale_y, rotation_z;
  guest::addr_t parent_matrix, out_matrix;
  int32_t clip_width, clip_height;
};
std::vector<BoxCall>& box_calls() {
  static std::vector<BoxCall> calls;
  return calls;
}
int32_t& box_result() {
  static int32_t result = 0;
  return result;
}
int32_t box_stand_in(guest::Rdram, int32_t flags, int32_t style, int32_t x, int32_t y, int32_t z, int32_t width,
                     int32_t height, int32_t opacity, int32_t darkening, float scale_x, float scale_y, float, float,
                     float rotation_z, guest::addr_t, uint32_t draw_argument, guest::addr_t parent_matrix,
                     int32_t clip_width, int32_t clip_height, guest::addr_t out_matrix) {
  box_calls().push_back({static_cast<int32_t>(draw_argument), flags, style, x, y, z, width, height, opacity, darkening,
                         scale_x, scale_y, rotation_z, parent_matrix, out_matrix, clip_width, clip_height});
  return box_result();
}

// What the tests' update writes, per window, and the windows it ran for; it shows the
// window on its first frame.
struct UpdateOut {
  int32_t box_flags = 0, opacity = 255, darkening = 0;
  float scale = 1.0f;
};
std::map<int32_t, UpdateOut>& update_outputs() {
  static std::map<int32_t, UpdateOut> outputs;
  return outputs;
}
std::vector<int32_t>& update_runs() {
  static std::vector<int32_t> runs;
  return runs;
}
// A window the tests' update hangs under itself (-1: none).
int32_t& window_hung_under_itself() {
  static int32_t window = -1;
  return window;
}
void update_stand_in(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t, guest::addr_t,
                     guest::addr_t, guest::addr_t scale_x, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                     guest::addr_t darkening, guest::addr_t opacity) {
  update_runs().push_back(window);
  if (window == window_hung_under_itself())
    ui_windows(rdram, window).parent() = static_cast<int8_t>(window);
  // Shown from its first frame on, as the show transition does.
  const UiWindow w = ui_windows(rdram, window);
  if (w.update_frames() == 0)
    w.flags() = static_cast<uint8_t>(w.flags() & ~WINDOW_FLAG_HIDDEN);
  const UpdateOut& out = update_outputs()[window];
  guest::store<int32_t>(rdram, box_flags, out.box_flags);
  guest::store<float>(rdram, scale_x, out.scale);
  guest::store<int32_t>(rdram, darkening, out.darkening);
  guest::store<int32_t>(rdram, opacity, out.opacity);
}

class WindowsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    windows_reset(rdram);
    for (int32_t i = 0; i < kUiWindows; ++i) {
      const UiWindow w = ui_windows(rdram, i);
      w.update() = 0;
      w.queued_update() = 0;
      w.update_frames() = 0;
      w.draw_position() = 0;
      data::window_styles(rdram, i) = 100 + static_cast<uint32_t>(i);
    }
    for (int32_t c = 0; c < kWindowShowFrames; ++c) {
      data::window_show_scales(rdram, c) = static_cast<uint8_t>(10 * (c + 1));
      data::window_show_box_flags(rdram, c) = c < kWindowShowFrames - 1 ? 0x08 : 0x00;
    }
    data::window_show_scale_factor(rdram) = 0.02;
    for (int32_t c = 0; c < kWindowHideFrames; ++c) {
      data::window_hide_scales(rdram, c) = static_cast<uint8_t>(100 - 10 * c);
      data::window_hide_box_flags(rdram, c) = c < kWindowHideFrames - 1 ? 0x08 : 0x00;
    }
    data::window_hide_scale_factor(rdram) = 0.01;
    box_calls().clear();
    box_result() = 0;
    update_outputs().clear();
    update_runs().clear();
    recomp::overlays::replace_function(call::ui_box_render.address, &guest::entry<&box_stand_in>);
    recomp::overlays::replace_function(kUpdate, &guest::entry<&update_stand_in>);
    data::display_list_head(rdram) = kList;
  }
  // One game frame: the frame step's install of queued updates, then the frame's draw.
  void frame() {
    box_calls().clear();
    windows_start_queued_updates(rdram);
    windows_draw_all(rdram);
  }
  // A window whose draw argument is its index, so that the box calls name it.
  void setup(int32_t index, int16_t x, int16_t y, int16_t w, int16_t h, uint8_t priority, int8_t parent) {
    window_setup(rdram, index, x, y, w, h, priority, kDraw, static_cast<uint32_t>(index), parent);
  }
};

TEST_F(WindowsTest, TheShowAndHideTransitionsAnimateOverFrames) {
  setup(5, 10, 20, 100, 50, 0, -1);
  EXPECT_EQ(ui_windows(rdram, 5).flags(), WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN);
  frame();
  EXPECT_TRUE(box_calls().empty()) << "a window without an update is not drawn";

  window_queue_update_fn(rdram, 5, static_cast<int32_t>(call::window_update_show.address));
  EXPECT_EQ(ui_windows(rdram, 5).flags(), 0x0F);
  for (int32_t c = 0; c < 7; ++c) {
    SCOPED_TRACE(c);
    frame();
    ASSERT_EQ(box_calls().size(), 1u);
    const BoxCall& b = box_calls()[0];
    const float scale = c < 5 ? static_cast<float>((10 * (c + 1)) * 0.02) : 1.0f;
    EXPECT_EQ(b.scale_x, scale);
    EXPECT_EQ(b.scale_y, scale);
    EXPECT_EQ(b.rotation_z, c < 5 ? static_cast<float>((4 - c) * 3) : 0.0f);
    EXPECT_EQ(b.flags, c < 4 ? 0x08 : 0x00);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.width, 100);
    EXPECT_EQ(b.height, 50);
    EXPECT_EQ(b.style, 105);
    EXPECT_EQ(b.opacity, 255);
    EXPECT_EQ(b.clip_width, 320);
    EXPECT_EQ(b.clip_height, 240);
    EXPECT_EQ(b.parent_matrix, 0u);
    EXPECT_NE(b.out_matrix, 0u);
    EXPECT_EQ((ui_windows(rdram, 5).flags() & WINDOW_FLAG_TRANSITION) != 0, c < 5);
    EXPECT_EQ(ui_windows(rdram, 5).update_frames(), c + 1);
  }

  window_queue_update_fn(rdram, 5, static_cast<int32_t>(call::window_update_hide.address));
  for (int32_t c = 0; c < 11; ++c) {
    SCOPED_TRACE(c);
    frame();
    if (c < 10) {
      ASSERT_EQ(box_calls().size(), 1u);
      EXPECT_EQ(box_calls()[0].scale_x, static_cast<float>((100 - 10 * c) * 0.01));
      EXPECT_EQ(box_calls()[0].rotation_z, static_cast<float>(-c));
    } else {
      EXPECT_TRUE(box_calls().empty());
    }
  }
  EXPECT_EQ(ui_windows(rdram, 5).flags(), WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN);
  // Hidden, the update still runs and counts, up to 255.
  ui_windows(rdram, 5).update_frames() = 254;
  frame();
  frame();
  EXPECT_TRUE(box_calls().empty());
  EXPECT_EQ(ui_windows(rdram, 5).update_frames(), 255);
}

TEST_F(WindowsTest, ChildrenCombineWithTheirParentAndFollowItsDrawing) {
  setup(1, 50, 60, 200, 100, 0, -1);
  setup(2, 5, 6, 40, 30, 1, 1);
  EXPECT_NE(ui_windows(rdram, 1).flags() & WINDOW_FLAG_HAS_CHILDREN, 0);
  window_queue_update_fn(rdram, 1, static_cast<int32_t>(kUpdate));
  window_queue_update_fn(rdram, 2, static_cast<int32_t>(kUpdate));
  update_outputs()[1] = {0, 128, 200, 1.0f};
  update_outputs()[2] = {0, 128, 100, 1.0f};
  frame();
  ASSERT_EQ(box_calls().size(), 2u);
  const BoxCall parent = box_calls()[0], child = box_calls()[1];
  EXPECT_EQ(parent.window, 1);
  EXPECT_EQ(parent.opacity, 128);
  EXPECT_EQ(child.window, 2);
  EXPECT_EQ(child.opacity, 64);     // 128 x 128 / 255
  EXPECT_EQ(child.darkening, 255);  // 100 + 200, limited
  EXPECT_EQ(child.x, 55);
  EXPECT_EQ(child.y, 66);
  EXPECT_EQ(child.clip_width, 200);
  EXPECT_EQ(child.clip_height, 100);
  EXPECT_EQ(child.parent_matrix, 0u);  // no flags and no matrix handed down

  // In 3D the parent's transform places the child: no offset, the parent's matrix.
  update_outputs()[1] = {BOX_FLAG_3D, 255, 0, 1.0f};
  ui_windows(rdram, 1).flags() |= WINDOW_FLAG_SCROLL_BACKGROUND;
  frame();
  ASSERT_EQ(box_calls().size(), 2u);
  EXPECT_EQ(box_calls()[0].flags, BOX_FLAG_3D | BOX_FLAG_SCROLL_BACKGROUND);
  EXPECT_EQ(box_calls()[1].flags, BOX_FLAG_3D);
  EXPECT_EQ(box_calls()[1].x, 5);
  EXPECT_EQ(box_calls()[1].parent_matrix, box_calls()[0].out_matrix);

  // A parent the renderer rejects, hides or shrinks to nothing draws no child, and the
  // child's update does not run.
  struct Case {
    const char* what;
    int32_t rejected;
    bool hidden;
    float scale;
    size_t boxes;
  };
  for (const Case& c : {Case{"rejected", 1, false, 1.0f, 1}, Case{"hidden", 0, true, 1.0f, 0},
                        Case{"scaled to nothing", 0, false, 0.0f, 0}}) {
    SCOPED_TRACE(c.what);
    box_result() = c.rejected;
    update_outputs()[1] = {0, 255, 0, c.scale};
    if (c.hidden)
      ui_windows(rdram, 1).flags() |= WINDOW_FLAG_HIDDEN;
    update_runs().clear();
    frame();
    EXPECT_EQ(box_calls().size(), c.boxes);
    EXPECT_EQ(update_runs(), std::vector<int32_t>{1});
    ui_windows(rdram, 1).flags() &= static_cast<uint8_t>(~WINDOW_FLAG_HIDDEN);
    box_result() = 0;
  }

  // A disabled window neither installs nor runs its updates.
  ui_windows(rdram, 1).flags() |= WINDOW_FLAG_DISABLED;
  window_queue_update_fn(rdram, 1, static_cast<int32_t>(call::window_update_show.address));
  update_runs().clear();
  frame();
  EXPECT_TRUE(update_runs().empty());
  EXPECT_EQ(ui_windows(rdram, 1).update(), kUpdate);
  EXPECT_TRUE(box_calls().empty());
}

// An update that hangs its window under itself while the tree is drawn: the walk meets
// the window again below itself, and ends once it has gone deeper than there are windows.
TEST_F(WindowsTest, AWindowHungUnderItselfWhileDrawnEndsTheWalkWithAWarning) {
  setup(1, 50, 60, 200, 100, 0, -1);
  setup(2, 5, 6, 40, 30, 1, 1);
  window_queue_update_fn(rdram, 1, static_cast<int32_t>(kUpdate));
  window_queue_update_fn(rdram, 2, static_cast<int32_t>(kUpdate));
  window_hung_under_itself() = 2;
  ui_windows(rdram, 2).flags() = static_cast<uint8_t>(ui_windows(rdram, 2).flags() | WINDOW_FLAG_HAS_CHILDREN);
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [&] {
        frame();
        // The root's call and one for each window drawn with children below it: window 1,
        // then window 2 again and again.
        ASSERT_EQ(box_calls().size(), static_cast<size_t>(kUiWindows + 1));
        EXPECT_EQ(box_calls()[0].window, 1);
        for (size_t i = 1; i < box_calls().size(); ++i)
          EXPECT_EQ(box_calls()[i].window, 2) << i;
      },
      std::chrono::seconds(60));
  window_hung_under_itself() = -1;
  EXPECT_EQ(child.exit_code, 0) << "signal " << child.signal << "\n" << child.err;
  EXPECT_EQ(
      child.err,
      "[WARN] A walk over a window tree met more than 65 nodes (a chain too deep or a tree that holds itself): it "
      "ends there\n");
}

TEST_F(WindowsTest, PresetKindsSetFlagsEveryFrameAndReinsertOnTheFirst) {
  const WindowUpdatePreset p = window_update_presets(rdram, 3);
  p.control() = WindowUpdatePreset::kReinsert | WindowUpdatePreset::kSetsOpacity | WindowUpdatePreset::kSetsDarkening;
  p.set_flags() = WINDOW_FLAG_SCROLL_BACKGROUND;
  p.clear_flags() = WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION;
  p.darkening() = 30;
  p.opacity() = 200;
  setup(0, 0, 0, 10, 10, 0, -1);
  setup(1, 0, 0, 10, 10, 1, -1);
  ui_windows(rdram, 0).priority() = 2;  // asks to come after window 1
  window_queue_update_fn(rdram, 0, 3);
  EXPECT_EQ(ui_windows(rdram, 0).draw_position(), 0);
  frame();
  EXPECT_EQ(ui_windows(rdram, 0).draw_position(), 1);
  EXPECT_EQ(ui_windows(rdram, 1).draw_position(), 0);
  ASSERT_EQ(box_calls().size(), 1u);
  EXPECT_EQ(box_calls()[0].opacity, 200);
  EXPECT_EQ(box_calls()[0].darkening, 30);
  EXPECT_EQ(box_calls()[0].flags, BOX_FLAG_SCROLL_BACKGROUND);
  EXPECT_EQ(ui_windows(rdram, 0).flags(), WINDOW_FLAG_IN_USE | WINDOW_FLAG_SCROLL_BACKGROUND);
  // Only the first frame reinserts.
  window_set_priority(rdram, 0, 0);
  frame();
  EXPECT_EQ(ui_windows(rdram, 0).draw_position(), 0);
}

TEST_F(WindowsTest, PrioritiesKeepTheDrawOrderDense) {
  setup(10, 0, 0, 1, 1, 0, -1);
  setup(11, 0, 0, 1, 1, 1, -1);
  setup(12, 0, 0, 1, 1, 2, -1);
  EXPECT_EQ(ui_windows(rdram, 10).draw_position(), 0);
  EXPECT_EQ(ui_windows(rdram, 12).draw_position(), 2);
  window_set_priority(rdram, 12, 0);  // first; the others move one on
  EXPECT_EQ(ui_windows(rdram, 12).draw_position(), 0);
  EXPECT_EQ(ui_windows(rdram, 10).draw_position(), 1);
  EXPECT_EQ(ui_windows(rdram, 11).draw_position(), 2);
  window_set_priority(rdram, 12, 200);  // after all others
  EXPECT_EQ(ui_windows(rdram, 12).draw_position(), 2);
  EXPECT_EQ(ui_windows(rdram, 10).draw_position(), 0);
  EXPECT_EQ(ui_windows(rdram, 12).priority(), 2) << "the priority byte is the set-up's";

  // The draw goes by rank.
  for (const int32_t i : {10, 11, 12})
    window_queue_update_fn(rdram, i, static_cast<int32_t>(kUpdate));
  window_set_priority(rdram, 11, 0);
  frame();
  ASSERT_EQ(box_calls().size(), 3u);
  EXPECT_EQ(box_calls()[0].window, 11);
  EXPECT_EQ(box_calls()[1].window, 10);
  EXPECT_EQ(box_calls()[2].window, 12);
}

TEST_F(WindowsTest, QueueingGroupsAndTheSetUpTable) {
  setup(3, 0, 0, 1, 1, 0, -1);
  const UiWindow w = ui_windows(rdram, 3);
  window_queue_update_fn(rdram, 3, 7);
  frame();
  EXPECT_EQ(w.update(), 7u);
  window_queue_update_fn(rdram, 3, 8);
  EXPECT_NE(w.flags() & WINDOW_FLAG_UPDATE_PENDING, 0);
  window_queue_update_fn(rdram, 3, 7);  // the current one: the queued one is dropped
  EXPECT_EQ(w.flags() & WINDOW_FLAG_UPDATE_PENDING, 0);
  frame();
  EXPECT_EQ(w.update(), 7u);
  window_queue_update_fn_with_priority(rdram, 3, 0x109, 7);  // no comparison, the low byte
  EXPECT_NE(w.flags() & WINDOW_FLAG_UPDATE_PENDING, 0);
  EXPECT_EQ(w.priority(), 9);
  // Windows not in use are left alone.
  window_queue_update_fn(rdram, 40, 7);
  window_queue_update_fn_with_priority(rdram, 40, 1, 7);
  EXPECT_EQ(ui_windows(rdram, 40).flags(), 0);

  // Groups: the range's windows in use are shown, the others hidden.
  data::window_groups(rdram, 2 * 3) = 10;
  data::window_groups(rdram, 2 * 3 + 1) = 12;
  for (int32_t i = 0; i < kUiWindows; ++i)
    ui_windows(rdram, i).flags() = i % 2 == 0 ? 0x21 : 0x00;
  ui_windows(rdram, 11).flags() = 0x09;
  windows_select_group(rdram, 3);
  EXPECT_EQ(ui_windows(rdram, 10).flags(), 0x01);
  EXPECT_EQ(ui_windows(rdram, 11).flags(), 0x09);
  EXPECT_EQ(ui_windows(rdram, 12).flags(), 0x01);
  EXPECT_EQ(ui_windows(rdram, 14).flags(), 0x21);
  EXPECT_EQ(ui_windows(rdram, 9).flags(), 0x00);
  windows_reset(rdram);
  for (int32_t i = 0; i < kUiWindows; ++i)
    EXPECT_EQ(ui_windows(rdram, i).flags(), 0) << i;

  // The set-up table: two windows, the second a child keeping its style.
  constexpr guest::addr_t kTable = 0x80720000;
  for (int32_t n = 0; n < 2; ++n) {
    const WindowSetupDesc d(rdram, kTable + WindowSetupDesc::kSize * static_cast<uint32_t>(n));
    d.index() = static_cast<int8_t>(20 + n);
    d.x() = static_cast<int16_t>(-5 * n);
    d.y() = 7;
    d.width() = 30;
    d.height() = 40;
    d.priority() = static_cast<uint8_t>(n);
    d.draw_fn() = kDraw;
    d.draw_arg() = 0xAB;
    d.parent() = static_cast<int8_t>(n == 0 ? -1 : 20);
    d.update() = call::window_update_show.address;
    d.extra_flags() = n == 0 ? WINDOW_FLAG_SCROLL_BACKGROUND : 0;
    d.style() = n == 0 ? 9u : WindowSetupDesc::kKeepStyle;
  }
  windows_setup_from_table(rdram, kTable, 2);
  EXPECT_EQ(ui_windows(rdram, 20).flags(), WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_UPDATE_PENDING |
                                               WINDOW_FLAG_TRANSITION | WINDOW_FLAG_HAS_CHILDREN |
                                               WINDOW_FLAG_SCROLL_BACKGROUND);
  EXPECT_EQ(ui_windows(rdram, 21).parent(), 20);
  EXPECT_EQ(ui_windows(rdram, 21).x(), -5);
  EXPECT_EQ(ui_windows(rdram, 21).queued_update(), call::window_update_show.address);
  EXPECT_EQ(data::window_styles(rdram, 20), 9u);
  EXPECT_EQ(data::window_styles(rdram, 21), 121u);
  windows_setup_from_table(rdram, kTable, 0);  // nothing

  // The darkening: 16 a frame to 160, then the hidden and transition bits go.
  windows_reset(rdram);
  setup(30, 0, 0, 1, 1, 0, -1);
  window_queue_update_fn(rdram, 30, static_cast<int32_t>(call::window_update_darken.address));
  for (int32_t c = 0; c < 12; ++c) {
    ui_windows(rdram, 30).flags() |= WINDOW_FLAG_HIDDEN;
    frame();
    const bool ended = c >= 10;
    EXPECT_EQ(box_calls().size(), ended ? 1u : 0u) << c;
    if (ended) {
      EXPECT_EQ(box_calls()[0].darkening, 160) << c;
    }
  }
}

TEST_F(WindowsTest, TheDrawSetsUpTheWindowRenderState) {
  constexpr guest::addr_t kFrameBuffer = 0x80380000;
  data::drawn_frame_buffer(rdram) = kFrameBuffer;
  windows_draw_all(rdram);
  const uint32_t buffer = call::osVirtualToPhysical_recomp(rdram, kFrameBuffer);
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {0xD9000000, 0},      {0xD9FFFFFF, 0x00200605}, {0xE3000800, 0},      {0xFCFFFFFF, 0xFFFE793C},
      {0xE2001E01, 0},      {0xE3000C0F, 0x00002CF0}, {0xDB040004, 2},      {0xDB04000C, 2},
      {0xDB040014, 0xFFFE}, {0xDB04001C, 0xFFFE},     {0xFF10013F, buffer}, {0xE7000000, 0},
  };
  ASSERT_EQ(data::display_list_head(rdram), kList + 8 * expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 8 * static_cast<uint32_t>(i)), expected[i].first) << i;
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 8 * static_cast<uint32_t>(i) + 4), expected[i].second) << i;
  }
}

}  // namespace
}  // namespace windows_test
}  // namespace game
