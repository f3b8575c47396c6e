// Room obk_x558's tempo meter with its section resident: the HUD's creation, slide-in,
// start and removal against recording stand-ins of the HUD elements and hooks; the
// measure from the button history and the tempo it gives; the bar's easing and its
// rectangles, worked out from the rule by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio_engine/music_control.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "native_through_lookup.h"
#include "room_unique_2/obk_x558.h"

namespace game {
namespace obk_x558_meter_test {
namespace {

using guest::addr_t;

// Guest addresses 0x1000 apart for the calling script, the meter record, the game status and the
// table of scripts that find_script indexes by id.
constexpr addr_t kScript = 0x80320000, kRecordBlock = 0x80321000, kStatus = 0x80322000, kScripts = 0x80323000;
// Room variable n is the word kRoomVar + n. The tests use 6 for the record's address, 7 for the
// measure in thousandths, and 8 to 10 for the ids of the scripts whose step rate follows the
// tempo.
constexpr int32_t kRoomVar = -50000000;

struct World {
  std::map<int32_t, int32_t> vars;
  std::vector<std::string> calls, rects;
  int next_id = 40;
};
World world;
std::string text(const char* format, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}
// Only a request of exactly the record's size gets the block; another size gets a null address.
addr_t alloc(guest::Rdram, uint32_t size) { return size == MeterState::kSize ? kRecordBlock : 0; }
// A word that was never stored reads as 0, since the map creates it on first use.
int32_t resolve(guest::Rdram, ScriptInstance, int32_t word) { return world.vars[word]; }
int32_t store(guest::Rdram, ScriptInstance, int32_t word, int32_t value) { return world.vars[word] = value; }
// The fixed id 3 is what the removal must hand back, seen later as "unhook 3".
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  world.calls.push_back(text("hook %X %X", update, draw));
  return 3;
}
void remove_hook(guest::Rdram, int32_t id) { world.calls.push_back(text("unhook %d", id)); }
int32_t hud_alloc(guest::Rdram, addr_t script) {
  world.calls.push_back(text("alloc %X", script));
  return world.next_id++;
}
void hud_pos(guest::Rdram, int32_t id, int32_t x, int32_t y) { world.calls.push_back(text("pos %d %d %d", id, x, y)); }
void hud_byte(guest::Rdram, int32_t id, int32_t v) { world.calls.push_back(text("byte44 %d %d", id, v)); }
void hud_add(guest::Rdram, int32_t id, uint32_t bits) { world.calls.push_back(text("add %d %X", id, bits)); }
void hud_remove(guest::Rdram, int32_t id, uint32_t bits) { world.calls.push_back(text("remove %d %X", id, bits)); }
void hud_opacity(guest::Rdram, int32_t id, int32_t v) { world.calls.push_back(text("opacity %d %d", id, v)); }
void hud_script(guest::Rdram, int32_t id, addr_t s) { world.calls.push_back(text("script %d %X", id, s)); }
void hud_draw(guest::Rdram, int32_t id) { world.calls.push_back(text("draw %d", id)); }
// Gives the same place for every id, (50, 92), where element 41 comes to rest after the slide, and
// records no call.
void hud_get_pos(guest::Rdram rdram, int32_t, addr_t x, addr_t y) {
  guest::store<int32_t>(rdram, x, 50);
  guest::store<int32_t>(rdram, y, 92);
}
void hud_destroy(guest::Rdram, int32_t id) { world.calls.push_back(text("destroy %d", id)); }
// The corners arrive as x0, y0, x1, y1 but are written as the column span, then the row span:
// "22-34 88-93" runs from x 22 to 34 and from y 88 to 93.
void rect(guest::Rdram, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t r, int32_t g, int32_t b, int32_t a) {
  world.rects.push_back(text("%d-%d %d-%d %d %d %d %d", x0, x1, y0, y1, r, g, b, a));
}
float host_sine(guest::Rdram, float radians) { return static_cast<float>(std::sin(radians)); }
// Four decimals keep float rounding out of the comparison: 1.965 has no exact float but prints as
// 1.9650.
int32_t tempo(guest::Rdram, uint32_t song, float t) {
  world.calls.push_back(text("tempo %X %.4f", song, t));
  return 0;
}
// Id 0 gives a null instance, the way a test asks for a script that does not exist; id n gives the
// n-th slot of the table.
ScriptInstance find_script(guest::Rdram rdram, int32_t id) {
  return ScriptInstance(rdram, id == 0 ? 0 : kScripts + static_cast<addr_t>(id) * ScriptInstance::kSize);
}
void step_rate(guest::Rdram, ScriptInstance script, float factor) {
  world.calls.push_back(text("rate %X %.4f", script.address(), factor));
}

class ObkX558Meter : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kObkX558Section.value));
    world = World{};
    // Set up front so that tests which create the HUD without first running AllocMeterState still
    // find their record.
    world.vars[kRoomVar + 6] = static_cast<int32_t>(kRecordBlock);
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::evt_resolve_int.address, &guest::entry<&resolve>);
    replace_function(call::evt_store_int.address, &guest::entry<&store>);
    replace_function(call::render_hook_add_front_ui.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(call::hud_element_alloc.address, &guest::entry<&hud_alloc>);
    replace_function(call::hud_element_set_screen_pos.address, &guest::entry<&hud_pos>);
    replace_function(call::hud_element_set_byte_44.address, &guest::entry<&hud_byte>);
    replace_function(call::hud_element_add_flags.address, &guest::entry<&hud_add>);
    replace_function(call::hud_element_remove_flags.address, &guest::entry<&hud_remove>);
    replace_function(call::hud_element_set_opacity.address, &guest::entry<&hud_opacity>);
    replace_function(call::hud_element_change_script.address, &guest::entry<&hud_script>);
    replace_function(call::hud_element_draw.address, &guest::entry<&hud_draw>);
    replace_function(call::hud_element_get_screen_pos.address, &guest::entry<&hud_get_pos>);
    replace_function(call::hud_element_destroy.address, &guest::entry<&hud_destroy>);
    replace_function(call::draw_solid_rect.address, &guest::entry<&rect>);
    replace_function(call::sine_radians.address, &guest::entry<&host_sine>);
    replace_function(call::bgm_set_tempo_scale.address, &guest::entry<&tempo>);
    replace_function(call::find_script_by_id.address, &guest::entry<&find_script>);
    replace_function(call::set_script_step_rate.address, &guest::entry<&step_rate>);
    // Colours: segment j's background (j, 0, 0), fill (0, j, 0), separator (0, 0, j).
    for (int j = 0; j < 5; ++j) {
      // Each table holds three bytes per segment and uses one colour channel here, so a recorded
      // rectangle tells both its table and its segment. Segment 0 is black in all three and is
      // told apart by its place in the order.
      data::obk_x558_segment_backgrounds(rdram, 3 * j) = static_cast<uint8_t>(j);
      data::obk_x558_segment_fills(rdram, 3 * j + 1) = static_cast<uint8_t>(j);
      data::obk_x558_segment_separators(rdram, 3 * j + 2) = static_cast<uint8_t>(j);
    }
  }
  int32_t run_native(addr_t address) { return testing::call_room_native(rdram, address, script, true); }
  // The buttons are written before every frame, and the default of 0 clears those of the frame
  // before, so a press lasts for one update only.
  void update(uint32_t pressed = 0) {
    game_status(rdram).buttons_pressed(0) = pressed;
    testing::call_room_callback(rdram, call::obk_x558_update_meter_hud.address);
  }
  const ScriptInstance script{rdram, kScript};
  const MeterState rec{rdram, kRecordBlock};
};

TEST_F(ObkX558Meter, TheHudIsCreatedSlidesInStartsAndIsRemoved) {
  EXPECT_EQ(run_native(call::obk_x558_AllocMeterState.address), 2);
  EXPECT_EQ(world.vars[kRoomVar + 6], static_cast<int32_t>(kRecordBlock));
  EXPECT_EQ(run_native(call::obk_x558_CreateMeterHud.address), 2);
  EXPECT_EQ(data::game_flags(rdram).get() & 0x10, 0x10u);
  // The hook is added before the elements. Each element is then allocated, placed at x = -48, and
  // given its byte and the flags 0x82.
  EXPECT_EQ(world.calls,
            (std::vector<std::string>{"hook 80240A6C 802410C0", "alloc 80108B28", "pos 40 -48 64", "byte44 40 0",
                                      "add 40 82", "alloc 80108AFC", "pos 41 -48 92", "byte44 41 0", "add 41 82",
                                      "alloc 80109244", "pos 42 -48 92", "byte44 42 0", "add 42 82"}));
  EXPECT_EQ(rec.thresholds(5).get(), 100);
  EXPECT_EQ(rec.segments().get(), 5);
  EXPECT_EQ(rec.tempo().get(), 1.0f);
  world.calls.clear();
  update();
  // The first update only shows the elements: it takes bit 2 off the 0x82 added at creation and
  // moves nothing yet.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"opacity 40 255", "remove 40 2", "opacity 41 255", "remove 41 2",
                                                   "opacity 42 255", "remove 42 2"}));
  std::vector<int32_t> xs;
  for (int i = 0; i < 6; ++i) {
    world.calls.clear();
    update();
    xs.push_back(rec.x());
  }
  // From -48 each update adds 20, so the fourth reaches 32; the fifth would give 52 and is held at
  // 50, where the sixth stays.
  EXPECT_EQ(xs, (std::vector<int32_t>{-28, -8, 12, 32, 50, 50}));
  // The calls are cleared before each frame, so these are the last frame's alone. Element 42
  // settles 2 right of and 14 above element 41, although both were created on row 92.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"pos 40 50 64", "pos 41 50 92", "pos 42 52 78"}));
  world.vars[kRoomVar + 8] = 1;
  world.vars[kRoomVar + 9] = 0;  // no such script: its step is skipped
  world.vars[kRoomVar + 10] = 3;
  // The handle must be in place before the meter starts; it comes back as the song in the tempo
  // call below.
  music_players(rdram, 0).handle() = 0xABCD;
  EXPECT_EQ(run_native(call::obk_x558_StartMeter.address), 2);
  // State 10 lasts for one update, which changes element 40's script and moves on to 11.
  EXPECT_EQ(rec.state().get(), 10);
  world.calls.clear();
  update();
  // Shown length 0: level 0, tempo 0.25; the scripts 0.75 and 1.25.
  EXPECT_EQ(rec.state().get(), 11);
  EXPECT_EQ(world.calls,
            (std::vector<std::string>{"script 40 80108C34", "tempo ABCD 0.2500",
                                      text("rate %X 0.7500", kScripts + ScriptInstance::kSize),
                                      text("rate %X 1.2500", kScripts + 3 * ScriptInstance::kSize)}));
  world.calls.clear();
  EXPECT_EQ(run_native(call::obk_x558_DestroyMeterHud.address), 2);
  EXPECT_EQ(rec.state().get(), -1);
  EXPECT_EQ(data::game_flags(rdram).get() & 0x10, 0u);
  // The elements go in their creation order and the hook goes last.
  EXPECT_EQ(world.calls, (std::vector<std::string>{"destroy 40", "destroy 41", "destroy 42", "unhook 3"}));
}

// State 11 is set by hand, which skips the slide-in and the start. The cases share one history
// with no reset between them.
TEST_F(ObkX558Meter, TheMeasureCountsTheLastNinetyFramesPresses) {
  run_native(call::obk_x558_CreateMeterHud.address);
  rec.state() = 11;
  struct Case {
    int presses;
    int32_t value;
  };
  // 11 presses: 1100 / 22 = 50; 22 or more: 100; 5: 22.
  for (const Case& c : {Case{11, 50}, Case{30, 100}, Case{5, 22}}) {
    // Ninety updates replace the whole history, so the 30 presses of the second case no longer
    // count in the third. The presses come first and are the oldest frames still inside the
    // window. The other frames press 0x4000, which must not count.
    for (int i = 0; i < 90; ++i)
      update(i < c.presses ? 0x8000u : 0x4000u);
    EXPECT_EQ(rec.value().get(), c.value) << c.presses;
    // Room variable 7 gets the uncapped count in thousandths: 30 presses give 30000 although the
    // value stops at 100.
    EXPECT_EQ(world.vars[kRoomVar + 7], c.presses * 1000 > 90000 ? 90000 : c.presses * 1000);
  }
  // The tempo follows the shown length: 5999 hundredths (s = 99, angle 178, a = 98) gives
  // 1.965; 3000 (s = 50, angle 90, a = 50) gives 1.125.
  for (const auto& [shown, want] : {std::pair{5999, "tempo 0 1.9650"}, std::pair{3000, "tempo 0 1.1250"}}) {
    // Only the update callback runs here, not the draw that eases the length, so the length set by
    // hand is the one used. s is the length over 60, cut to a whole number: 5999 / 60 gives 99.
    // Both results fit 0.25 + 1.75 * a / 100: a = 98 adds 1.715 and a = 50 adds 0.875.
    rec.shown() = shown;
    world.calls.clear();
    update();
    // The song is 0 because StartMeter never ran in this test.
    EXPECT_EQ(world.calls.front(), want);
  }
}

TEST_F(ObkX558Meter, TheShownLengthEasesByHalvesAndTheBarDrawsItsSegments) {
  run_native(call::obk_x558_CreateMeterHud.address);
  rec.value() = 100;
  std::vector<int32_t> shown;
  for (int i = 0; i < 5; ++i) {
    testing::call_room_callback(rdram, call::obk_x558_draw_meter_hud.address);
    shown.push_back(rec.shown());
  }
  // Value 100 aims at 6000 hundredths of a pixel, and each draw covers half of what is left: 3000,
  // 1500, 750, 375, then 187, as 187.5 is cut down.
  EXPECT_EQ(shown, (std::vector<int32_t>{3000, 4500, 5250, 5625, 5812}));
  EXPECT_EQ(rec.easing_divisor().get(), 2);
  // Value 30 at its settled length 1800 (18 pixels) under the frame at (50, 92): left 22,
  // rows 88 to 93; backgrounds every 12 with separators at 12 to 48; the fill 12 in
  // segment 0, 6 in segment 1, and empty fills from there.
  rec.shown() = 1800;
  // The five draws above left their rectangles here, so they are dropped before the bar is drawn
  // once by hand.
  world.rects.clear();
  guest::call_pointer<void(int32_t, int32_t, int32_t)>(rdram, call::obk_x558_draw_meter_bar.address, 50, 92, 30);
  // At the settled length there is no distance left to halve, so the draw leaves it alone.
  EXPECT_EQ(rec.shown().get(), 1800);
  // Two passes of nine rectangles, each with five segments and four separators between them. The
  // backgrounds come first so that the fills lie over them. The fill stops at 22 + 18 = 40, and
  // the later segments collapse to zero width there.
  const std::vector<std::string> want = {
      "22-34 88-93 0 0 0 255", "34-34 88-93 0 0 0 255", "34-46 88-93 1 0 0 255", "46-46 88-93 0 0 1 255",
      "46-58 88-93 2 0 0 255", "58-58 88-93 0 0 2 255", "58-70 88-93 3 0 0 255", "70-70 88-93 0 0 3 255",
      "70-82 88-93 4 0 0 255", "22-34 88-93 0 0 0 255", "34-34 88-93 0 0 0 255", "34-40 88-93 0 1 0 255",
      "40-40 88-93 0 0 1 255", "40-40 88-93 0 2 0 255", "40-40 88-93 0 0 2 255", "40-40 88-93 0 3 0 255",
      "40-40 88-93 0 0 3 255", "40-40 88-93 0 4 0 255"};
  EXPECT_EQ(world.rects, want);
}

TEST_F(ObkX558Meter, SetTempoFromValueUsesTheFirstHalfsCurveThroughout) {
  run_native(call::obk_x558_CreateMeterHud.address);
  rec.song() = 7;
  // Values are in thousandths. The results fit a = 50 * sin(1.8 degrees * value): 50 gives 90
  // degrees, a = 50 and 1.125; 100 gives 180 degrees, a = 0 and 0.25 again, whereas the update
  // callback is near 2 at that end.
  for (const auto& [value, want] : {std::pair{50000, "tempo 7 1.1250"}, std::pair{100000, "tempo 7 0.2500"},
                                    std::pair{0, "tempo 7 0.2500"}}) {
    world.calls.clear();
    // The native takes its value from local 0, so it is set anew before each call.
    script.localWords(0) = value;
    EXPECT_EQ(run_native(call::obk_x558_SetTempoFromValue.address), 2);
    EXPECT_EQ(world.calls.front(), want) << value;
  }
}

}  // namespace
}  // namespace obk_x558_meter_test
}  // namespace game
