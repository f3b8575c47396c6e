// The screen overlays' setters and the map transitions that drive the front overlay.

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/map_transitions.h"
#include "messages_items/screen_overlays.h"

namespace game {
namespace screen_transitions_test {
namespace {

// The guest address of the 16-bit counter that the transitions advance. The setters' test borrows
// it for the query's two results.
constexpr guest::addr_t kProgress = 0x80500000;

class ScreenTransitionsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    // Puts both overlays at their defaults, which the first test reads back: type -1, amount -1
    // and opacity 255.
    screen_overlays_init(rdram);
  }
  guest::Field<int16_t> progress() const { return guest::Field<int16_t>(rdram, kProgress); }
  ScreenOverlay front() const { return screen_overlays(rdram, kScreenOverlayFront); }

  // Calls the update until it reports done (at most 300 times); the counter and the
  // front amount seen at each call, and the number of calls.
  struct Run {
    std::vector<int16_t> counters;
    std::vector<float> amounts;
  };
  // Takes either the exit or the entry update. The limit of 300 keeps an update that never reports
  // done from hanging the test, and is well above the longest run here, 129 calls.
  template <class Update>
  Run run_until_done(Update update) {
    Run run;
    for (int i = 0; i < 300; ++i) {
      // The counter is read before the call and the amount after it, so entries with the same
      // index belong to one call.
      run.counters.push_back(progress());
      const int32_t done = update(rdram, kProgress);
      run.amounts.push_back(data::screen_overlay_front_amount(rdram));
      if (done != 0)
        break;
    }
    return run;
  }

  // Empty until SetUp installs the record in guest memory.
  GameStatusRecord status{nullptr, 0};
};

TEST_F(ScreenTransitionsTest, TheSettersKeepTheTypesLowByteAndIgnoreOtherOverlays) {
  EXPECT_EQ(data::screen_overlay_front_type(rdram), -1);
  EXPECT_EQ(data::screen_overlay_back_amount(rdram), -1.0f);
  EXPECT_EQ(front().opacity(), 255.0f);

  // 0x1FF is cut to 0xFF and reads back as 255, not as the initial -1.
  screen_overlay_set_front(rdram, 0x1FF, 12.5f);
  screen_overlay_set_back(rdram, 3, 40.0f);
  EXPECT_EQ(data::screen_overlay_front_type(rdram), 0xFF);
  EXPECT_EQ(data::screen_overlay_front_amount(rdram), 12.5f);
  EXPECT_EQ(data::screen_overlay_back_type(rdram), 3);

  // Overlay 0 is the front and 1 the back. Colours are cut to a byte too, so 0x1A0 becomes 0xA0.
  // The calls with overlay -1, 2 or 3, or with point 2, must change nothing.
  screen_overlay_set_rgb(rdram, 1, 0x1A0, 2, 3);
  screen_overlay_set_rgb(rdram, -1, 9, 9, 9);
  screen_overlay_set_point(rdram, 0, 1, 305, 156);
  screen_overlay_set_point(rdram, 2, 0, 7, 7);
  screen_overlay_set_point(rdram, 0, 2, 7, 7);
  screen_overlay_set_opacity(rdram, 0, 160.0f);
  screen_overlay_set_opacity(rdram, 3, 1.0f);
  const ScreenOverlay back = screen_overlays(rdram, kScreenOverlayBack);
  EXPECT_EQ(back.color_r(), 0xA0);
  EXPECT_EQ(back.color_g(), 2);
  EXPECT_EQ(front().color_r(), 0);
  EXPECT_EQ(front().point1_x(), 305);
  EXPECT_EQ(front().point1_y(), 156);
  EXPECT_EQ(front().point0_x(), 0);
  EXPECT_EQ(front().opacity(), 160.0f);
  EXPECT_EQ(back.opacity(), 255.0f);

  // Marks the output so that a query for an overlay that does not exist can be seen to leave it
  // alone. The type is written as one byte, the amount as a float 4 bytes on.
  guest::store<uint8_t>(rdram, kProgress, 0x77);
  guest::store<float>(rdram, kProgress + 4, 9.0f);
  screen_overlay_query(rdram, 5, kProgress, kProgress + 4);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kProgress), 0x77);
  screen_overlay_query(rdram, 1, kProgress, kProgress + 4);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kProgress), 3);
  EXPECT_EQ(guest::load<float>(rdram, kProgress + 4), 40.0f);

  // Clears the amount alone; the type set earlier stays.
  screen_overlay_clear_back_amount(rdram);
  EXPECT_EQ(data::screen_overlay_back_amount(rdram), 0.0f);
  EXPECT_EQ(data::screen_overlay_back_type(rdram), 3);
}

// The step of each kind's exit and entry, and the front type each sets.
struct KindRow {
  // One kind's expected behaviour. The grey is compared with the front colour after the exit only.
  int32_t kind;
  int16_t exit_step, enter_step;
  int32_t exit_type, enter_type;
  uint8_t exit_grey;
};
// Kinds 5 and 16 do not follow the plain climb and fall and are tested separately. Kinds 17 and -1
// show what other values get: step 20, type 0 and black. Kind 17 comes after a row that ends with
// type 4, so its 0 must really have been written.
constexpr KindRow kRows[] = {
    {0, 20, 20, 1, 1, 0},  {1, 20, 20, 0, 1, 0},    {2, 50, 50, 1, 1, 0},   {3, 10, 50, 1, 0, 208},
    {4, 7, 7, 1, 1, 0},    {6, 20, 20, 1, 1, 208},  {7, 7, 7, 1, 1, 208},   {8, 20, 20, 4, 4, 0},
    {9, 7, 7, 4, 1, 208},  {10, 7, 7, 4, 1, 0},     {11, 7, 7, 1, 5, 208},  {12, 7, 7, 5, 4, 208},
    {13, 7, 20, 5, 1, 0},  {14, 50, 20, 1, 1, 208}, {15, 7, 20, 1, 4, 208}, {17, 20, 20, 0, 0, 0},
    {-1, 20, 20, 0, 0, 0},
};

TEST_F(ScreenTransitionsTest, ExitsClimbTo255AndEntriesFallTo0ByTheirKindsStep) {
  for (const KindRow& row : kRows) {
    SCOPED_TRACE(row.kind);
    choose_map_transition(rdram, row.kind);
    EXPECT_EQ(data::map_transition_kind(rdram), static_cast<uint32_t>(row.kind));
    progress() = 0;
    const Run exit = run_until_done(update_exit_map_screen_overlay);
    // The counter before each call, clamped at 255, and one more call to report it.
    std::vector<int16_t> expected;
    // Step 20 gives 0, 20, up to 240, which is 13 calls. The next value, 260, is clamped to 255,
    // and the 14th call reports done.
    for (int32_t v = 0; v < 255; v += row.exit_step)
      expected.push_back(static_cast<int16_t>(v));
    expected.push_back(255);
    EXPECT_EQ(exit.counters, expected);
    EXPECT_EQ(exit.amounts.front(), 0.0f);  // the amount is the counter before the step
    EXPECT_EQ(exit.amounts.back(), 255.0f);
    EXPECT_EQ(data::screen_overlay_front_type(rdram), row.exit_type);
    EXPECT_EQ(front().color_r(), row.exit_grey);
    EXPECT_EQ(front().color_b(), row.exit_grey);

    // Continues from the 255 the exit left in the counter, so the exit has to run first.
    const Run enter = run_until_done(update_enter_map_screen_overlay);
    expected.clear();
    // Step 20 falls 255, 235, down to 15; the next value, -5, is clamped to 0, and one more call
    // reports it.
    for (int32_t v = 255; v > 0; v -= row.enter_step)
      expected.push_back(static_cast<int16_t>(v));
    expected.push_back(0);
    EXPECT_EQ(enter.counters, expected);
    EXPECT_EQ(data::screen_overlay_front_type(rdram), row.enter_type);
    EXPECT_EQ(progress(), 0);
  }
}

TEST_F(ScreenTransitionsTest, TheKindsWithExtrasSetThemOnEveryCall) {
  // Kind 5 darkens a full fill from grey to black.
  choose_map_transition(rdram, 5);
  progress() = 100;
  EXPECT_EQ(update_exit_map_screen_overlay(rdram, kProgress), 0);
  // 208 * (255 - 100) / 255 = 126.4, cut to 126. The amount is full whatever the counter holds, so
  // only the colour shows the progress, which moves by 7 a call.
  EXPECT_EQ(front().color_g(), 126);
  EXPECT_EQ(data::screen_overlay_front_amount(rdram), 255.0f);
  EXPECT_EQ(progress(), 107);

  // Kind 16 closes at once over its rectangle and opens by 2 a frame.
  choose_map_transition(rdram, 16);
  progress() = 0;
  // Done is reported on the first call, with the counter put straight to 255 for the entry to
  // start from.
  EXPECT_EQ(update_exit_map_screen_overlay(rdram, kProgress), 1);
  EXPECT_EQ(progress(), 255);
  EXPECT_EQ(data::screen_overlay_front_type(rdram), 12);
  EXPECT_EQ(front().point0_x(), 15);
  EXPECT_EQ(front().point1_y(), 156);
  const Run enter = run_until_done(update_enter_map_screen_overlay);
  // 255, 253, down to 1 are 128 calls; 1 - 2 is clamped to 0, and the call that sees 0 is the
  // 129th.
  EXPECT_EQ(enter.counters.size(), 129u);
  EXPECT_EQ(enter.counters[127], 1);

  // Kinds 8 to 10, 12 and 13 set the front opacity.
  choose_map_transition(rdram, 12);
  update_exit_map_screen_overlay(rdram, kProgress);
  EXPECT_EQ(front().opacity(), 160.0f);
  choose_map_transition(rdram, 8);
  // The 160 left by kind 12 makes the 0 visible as a new value.
  update_exit_map_screen_overlay(rdram, kProgress);
  EXPECT_EQ(front().opacity(), 0.0f);

  // Kinds 3 and 7 send an interrupted demo to its last scene, on exits only.
  for (const int32_t kind : {3, 7, 0}) {
    SCOPED_TRACE(kind);
    choose_map_transition(rdram, kind);
    status.demo_state() = kDemoInterrupted;
    status.demo_scene() = 4;
    progress() = 0;
    // The entry runs first, while the scene is still 4, so a change made by it would show before
    // the exit sets 18.
    update_enter_map_screen_overlay(rdram, kProgress);
    EXPECT_EQ(status.demo_scene(), 4);
    update_exit_map_screen_overlay(rdram, kProgress);
    EXPECT_EQ(status.demo_scene(), kind == 0 ? 4 : 18);
    // A demo that is still running is not redirected, so the same exit now leaves the scene alone.
    status.demo_state() = kDemoRunning;
    status.demo_scene() = 4;
    update_exit_map_screen_overlay(rdram, kProgress);
    EXPECT_EQ(status.demo_scene(), 4);
  }

  // Out-of-range counters are clamped, and a negative one reports nothing.
  choose_map_transition(rdram, 0);
  // The clamping call returns 0 although it leaves the counter at the end value: done depends on
  // the counter as it was before the call. -5 on an entry goes the same way.
  progress() = 300;
  EXPECT_EQ(update_exit_map_screen_overlay(rdram, kProgress), 0);
  EXPECT_EQ(progress(), 255);
  progress() = -5;
  EXPECT_EQ(update_enter_map_screen_overlay(rdram, kProgress), 0);
  EXPECT_EQ(progress(), 0);
}

}  // namespace
}  // namespace screen_transitions_test
}  // namespace game
