// Battle area s203's ribbons and script functions, with its section resident: the
// script functions against worked values, the music cue counted call by call, the
// drawing's commands and in-line vertices decoded from the frame's display list (worked
// out by hand from the drawing's rules), the set-up from the scripts' points and angles through
// the area's own curve sampler, and the render hook the installer registers.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle_area_test.h"
#include "battle_unique/s203_ribbons.h"
#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/battle_unique.h"
#include "calls/entities_models.h"
#include "data/battle_unique.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace s203_ribbons_test {
namespace {

using guest::addr_t;

constexpr addr_t kHead = 0x803B0000, kEffect = 0x80389000, kEffectData = 0x80389100;

std::vector<std::string> calls;
void sound(guest::Rdram, int32_t id) { calls.push_back("sound " + std::to_string(id)); }
int32_t set_song(guest::Rdram, int32_t player, int32_t song, int32_t variation, int32_t fade, int32_t volume) {
  calls.push_back("song " + std::to_string(player) + " " + std::to_string(song) + " " + std::to_string(variation) +
                  " " + std::to_string(fade) + " " + std::to_string(volume));
  return 1;
}
int32_t stop_both(guest::Rdram) {
  calls.push_back("stop");
  return 1;
}
int32_t add_world_hook(guest::Rdram, addr_t update, addr_t draw) {
  calls.push_back("hook " + std::to_string(update) + " " + std::to_string(draw));
  return 3;
}

class S203Ribbons : public testing::BattleAreaTest {
 protected:
  void SetUp() override {
    BattleAreaTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    bring_in(kS203AreaSection.value);
    EffectObject(rdram, kEffect).data() = kEffectData;
    data::display_list_head(rdram) = kHead;
    calls.clear();
  }
  float effect(uint32_t offset) const { return guest::load<float>(rdram, kEffectData + offset); }
  // The commands from the list's start to its head, as word pairs.
  std::vector<std::pair<uint32_t, uint32_t>> commands_from(addr_t at, addr_t end) const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (; at < end; at += 8)
      out.emplace_back(guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4));
    return out;
  }
  struct Vertex {
    int16_t x, y, z;
    uint16_t s, t;
    uint8_t r, g, b;
    bool operator==(const Vertex&) const = default;
  };
  Vertex vertex(addr_t at) const {
    return {guest::load<int16_t>(rdram, at),       guest::load<int16_t>(rdram, at + 2),
            guest::load<int16_t>(rdram, at + 4),   guest::load<uint16_t>(rdram, at + 8),
            guest::load<uint16_t>(rdram, at + 10), guest::load<uint8_t>(rdram, at + 12),
            guest::load<uint8_t>(rdram, at + 13),  guest::load<uint8_t>(rdram, at + 14)};
  }
  void chain(int32_t c, int32_t controls, std::vector<float> angles, float width,
             std::vector<std::array<float, 3>> points) {
    const RibbonChain r = ribbon_chain(rdram, c);
    r.control_count() = controls;
    for (size_t k = 0; k < angles.size(); ++k)
      r.angles(static_cast<int32_t>(k)) = angles[k];
    r.half_width() = width;
    r.curve_count() = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i)
      for (int32_t a = 0; a < 3; ++a)
        r.curve_points(3 * static_cast<int32_t>(i) + a) = points[i][static_cast<size_t>(a)];
  }
};

TEST_F(S203Ribbons, TheScriptFunctionsPlaceWhatTheyAreGiven) {
  // A control point.
  EXPECT_EQ(call_script(call::b_area_s203_SetChainPoint.address, {2, 3, 10, -20, 30}), kScriptDoneGoOn);
  EXPECT_EQ(guest::load<float>(rdram, data::kRibbonChains + 480 * 2 + 12 * 3), 10.0f);
  EXPECT_EQ(guest::load<float>(rdram, data::kRibbonChains + 480 * 2 + 12 * 3 + 4), -20.0f);
  EXPECT_EQ(guest::load<float>(rdram, data::kRibbonChains + 480 * 2 + 12 * 3 + 8), 30.0f);
  // Row 1, column 2 is the float at 0x8022B024; the two middle words are read and dropped.
  EXPECT_EQ(call_script(call::StoreRowFloat.address, {1, 2, 77, 88, -45}), kScriptDoneGoOn);
  EXPECT_EQ(guest::load<float>(rdram, 0x8022B024), -45.0f);
  // Five arguments, variables among them, read and nothing changed.
  script().localWords(3) = 9;
  EXPECT_EQ(call_script(call::DiscardFiveArgs.address, {1, local(3), 2, local(4), 3}, true, false), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(3), 9);
  // The word tables.
  guest::store<int32_t>(rdram, data::kS203WordTableA + 8, 1234);
  guest::store<int32_t>(rdram, data::kS203WordTableB + 4, -5);
  EXPECT_EQ(call_script(call::GetTableWordA.address, {2, local(1)}), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(1), 1234);
  EXPECT_EQ(call_script(call::GetTableWordB.address, {1, local(1)}), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(1), -5);
  // The effect data's floats.
  EXPECT_EQ(call_script(call::b_area_s203_SetEffectData2C.address,
                        {static_cast<int32_t>(kEffect), ScriptArgWord::encode(2.5f)}),
            kScriptDoneGoOn);
  EXPECT_EQ(effect(0x2C), 2.5f);
  EXPECT_EQ(call_script(call::b_area_s203_SetEffectData04.address, {static_cast<int32_t>(kEffect), -7}),
            kScriptDoneGoOn);
  EXPECT_EQ(effect(0x04), -7.0f);
  EXPECT_EQ(
      call_script(call::SetEffectFloatPair.address, {static_cast<int32_t>(kEffect), ScriptArgWord::encode(0.75f)}),
      kScriptDoneGoOn);
  EXPECT_EQ(effect(0x2C), 0.75f);
  EXPECT_EQ(effect(0x30), 0.75f);
}

TEST_F(S203Ribbons, PolarPlacementsGoTheRadiusBackAlongTheAngle) {
  struct Case {
    int32_t angle, radius;
    float want_x, want_y;  // from (x 100, y 50 + y offset 5)
  };
  // Angle 0: 10 left; 90: 10 below; 180: 10 right.
  const Case cases[] = {
      {0, 10, 90.0f, 55.0f}, {90, 10, 100.0f, 45.0f}, {180, 10, 110.0f, 55.0f}, {0, 0, 100.0f, 55.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(call_script(call::PlaceEffectAtPolarOffset.address,
                          {static_cast<int32_t>(kEffect), 100, 50, c.angle, c.radius, 5, 150}),
              kScriptDoneGoOn);
    EXPECT_NEAR(effect(0x04), c.want_x, 1e-3) << c.angle;
    EXPECT_NEAR(effect(0x08), c.want_y, 1e-3) << c.angle;
    EXPECT_EQ(effect(0x10), 150.0f * 0.01f) << c.angle;
    EXPECT_EQ(
        call_script(call::b_area_s203_GetOffsetPoint.address, {100, 50, c.angle, c.radius, 5, local(0), local(1)}),
        kScriptDoneGoOn);
    EXPECT_EQ(script().localWords(0), static_cast<int32_t>(std::lround(c.want_x))) << c.angle;
    EXPECT_EQ(script().localWords(1), static_cast<int32_t>(std::lround(c.want_y))) << c.angle;
  }
  // Truncated toward zero: 30 degrees, radius 7 from (0, 0): x = -6.06 -> -6, y = -3.5 -> -3.
  call_script(call::b_area_s203_GetOffsetPoint.address, {0, 2, 30, 7, -2, local(0), local(1)});
  EXPECT_EQ(script().localWords(0), -6);
  EXPECT_EQ(script().localWords(1), -3);
}

TEST_F(S203Ribbons, TheMusicCueStopsOnTheEightiethCallAndChangesSongOnTheThreeHundredFortieth) {
  using recomp::overlays::replace_function;
  replace_function(call::sound_start.address, &guest::entry<&sound>);
  replace_function(call::music_set_song.address, &guest::entry<&set_song>);
  replace_function(call::music_stop_both.address, &guest::entry<&stop_both>);
  data::music_sequence_frame(rdram) = 0;
  int32_t n = 0;
  int32_t result = 0;
  std::vector<std::pair<int32_t, std::string>> seen;
  while (result == 0 && n < 1000) {
    ++n;
    const size_t before = calls.size();
    result = call_script(call::b_area_s203_PlayMusicSequence.address, {}, n == 1);
    for (size_t i = before; i < calls.size(); ++i)
      seen.emplace_back(n, calls[i]);
    EXPECT_EQ(data::music_sequence_frame(rdram), n);
  }
  EXPECT_EQ(result, kScriptDoneGoOn);
  EXPECT_EQ(n, 340);
  const std::vector<std::pair<int32_t, std::string>> want = {
      {1, "sound 212"}, {1, "song 0 139 0 500 8"}, {80, "stop"}, {340, "song 0 13 1 500 8"}};
  EXPECT_EQ(seen, want);
}

TEST_F(S203Ribbons, NothingIsDrawnWhileTheRibbonsAreOff) {
  data::ribbon_chain_state(rdram) = -1;
  guest::call_pointer<void(int32_t)>(rdram, call::b_area_s203_draw_ribbon_chains.address, 0);
  EXPECT_EQ(data::display_list_head(rdram), kHead);
  EXPECT_EQ(data::ribbon_chain_state(rdram), -1);
}

TEST_F(S203Ribbons, TheDrawingBuildsEachRibbonInLine) {
  data::ribbon_chain_state(rdram) = 1;
  chain(0, 9, {0.0f}, 10.0f, {});                      // no points: a branch alone
  chain(1, 1, {90.0f}, 8.0f, {{{5.0f, 6.0f, 7.0f}}});  // one point, no triangles
  chain(2, 2, {0.0f, 0.0f}, 8.0f, {{{10.0f, 20.0f, 30.0f}}, {{40.0f, 50.0f, -60.0f}}});
  chain(3, 3, {0.0f, 350.0f, 20.0f}, 8.0f,
        {{{0.0f, 0.0f, 0.0f}}, {{100.5f, 200.5f, 0.5f}}, {{0.5f, 0.5f, -1.5f}}, {{1.0f, 1.0f, 1.0f}}});
  guest::call_pointer<void(int32_t)>(rdram, call::b_area_s203_draw_ribbon_chains.address, 0);
  EXPECT_EQ(data::ribbon_chain_state(rdram), 1);
  // sync, material; chain 0: branch to the next command; chain 1: branch over 2 vertices.
  const addr_t c1 = kHead + 24, c2 = c1 + 8 + 32, c2_end = c2 + 8 + 64;
  const addr_t c3 = c2_end + 16, c3_end = c3 + 8 + 128;
  using Words = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(commands_from(kHead, kHead + 24),
            (Words{{0xE7000000, 0}, {0xDE000000, 0x8021CF40}, {0xDE010000, kHead + 24}}));
  EXPECT_EQ(commands_from(c1, c1 + 8), (Words{{0xDE010000, c1 + 40}}));
  EXPECT_EQ(commands_from(c2, c2 + 8), (Words{{0xDE010000, c2_end}}));
  EXPECT_EQ(commands_from(c2_end, c3 + 8),
            (Words{{0x01004008, c2 + 8}, {0x06020004, 0x00020406}, {0xDE010000, c3_end}}));
  EXPECT_EQ(commands_from(c3_end, c3_end + 56), (Words{{0x01004008, c3 + 8},
                                                       {0x06020004, 0x00020406},
                                                       {0x01004008, c3 + 8 + 32},
                                                       {0x06020004, 0x00020406},
                                                       {0x01004008, c3 + 8 + 64},
                                                       {0x06020004, 0x00020406},
                                                       {0xE7000000, 0}}));
  EXPECT_EQ(data::display_list_head(rdram), c3_end + 56);
  // Chain 1 at angle 90: the sides along x.
  EXPECT_EQ(vertex(c1 + 8), (Vertex{13, 6, 7, 0, 0, 0, 0, 0}));
  EXPECT_EQ(vertex(c1 + 24), (Vertex{-3, 6, 7, 0, 1024, 0, 0, 0}));
  // Chain 2 at angle 0: the sides along y; the second point's colours 50, 120, 30.
  EXPECT_EQ(vertex(c2 + 8), (Vertex{10, 12, 30, 0, 0, 0, 0, 0}));
  EXPECT_EQ(vertex(c2 + 24), (Vertex{10, 28, 30, 0, 1024, 0, 0, 0}));
  EXPECT_EQ(vertex(c2 + 40), (Vertex{40, 42, -60, 320, 0, 50, 120, 30}));
  EXPECT_EQ(vertex(c2 + 56), (Vertex{40, 58, -60, 320, 1024, 50, 120, 30}));
  // Chain 3, 4 points over 3 angles: point 1 at t 0.75 between 0 and 350 taken as -10,
  // so -7.5: sn = 8 sin(-7.5) = -1.044, 8 cos = 7.932.
  EXPECT_EQ(vertex(c3 + 8 + 32), (Vertex{99, 192, 0, 320, 0, 50, 120, 30}));
  EXPECT_EQ(vertex(c3 + 8 + 48), (Vertex{101, 208, 0, 320, 1024, 50, 120, 30}));
  // Point 2 at t 1.5 between 350 and 20 taken as 380: 365, sn = 0.697, 8 cos = 7.970;
  // truncated toward zero.
  EXPECT_EQ(vertex(c3 + 8 + 64), (Vertex{1, -7, -1, 640, 0, 100, 240, 60}));
  EXPECT_EQ(vertex(c3 + 8 + 80), (Vertex{0, 8, -1, 640, 1024, 100, 240, 60}));
  // Point 3 at t 2.25: the last angle, 20: sn = 2.736, 8 cos = 7.518.
  EXPECT_EQ(vertex(c3 + 8 + 96), (Vertex{3, -6, 1, 960, 0, 150, 104, 90}));
  EXPECT_EQ(vertex(c3 + 8 + 112), (Vertex{-1, 8, 1, 960, 1024, 150, 104, 90}));
}

TEST_F(S203Ribbons, TheFirstDrawAfterTheResetSetsTheRibbonsUpThroughTheAreasSampler) {
  test_data::install_game_status(rdram);
  general_heap_init(rdram);
  battle_heap_init(rdram);
  data::ribbon_angle_bias(rdram) = 0.25;
  for (int32_t c = 0; c < RibbonChain::kChains; ++c) {
    const RibbonChain r = ribbon_chain(rdram, c);
    r.control_count() = 1;  // the set-up's counts hold, whatever was there
    r.half_width() = 1.0f;
    for (int32_t k = 0; k < RibbonChain::kControlPoints; ++k) {
      r.control_points(3 * k) = 10.0f * static_cast<float>(k);
      r.control_points(3 * k + 1) = -4.0f * static_cast<float>(k);
      r.control_points(3 * k + 2) = 2.0f;
    }
  }
  const float angles[] = {10.0f, 30.0f, 350.0f, 20.0f, 40.0f};
  for (int32_t k = 0; k < 5; ++k)
    ribbon_chain(rdram, 3).angles(k) = angles[k];
  data::ribbon_chain_state(rdram) = 0;
  guest::call_pointer<void(int32_t)>(rdram, call::b_area_s203_draw_ribbon_chains.address, 0);
  EXPECT_EQ(data::ribbon_chain_state(rdram), 1);
  const int32_t counts[] = {9, 7, 7, 5}, curves[] = {27, 21, 21, 15};
  const float widths[] = {10.0f, 8.0f, 8.0f, 8.0f};
  for (int32_t c = 0; c < RibbonChain::kChains; ++c) {
    const RibbonChain r = ribbon_chain(rdram, c);
    EXPECT_EQ(r.control_count(), counts[c]) << c;
    EXPECT_EQ(r.half_width(), widths[c]) << c;
    EXPECT_EQ(r.curve_count(), curves[c]) << c;  // 3 n
    EXPECT_NEAR(r.curve_points(0), 0.0f, 1.0 / 64) << c;
    // The last point: the last control point, chain 0's nine included.
    EXPECT_NEAR(r.curve_points(3 * (curves[c] - 1)), 10.0f * static_cast<float>(counts[c] - 1), 1.0 / 64) << c;
  }
  // The angles in place: 10 and 30 give 20.25; 30 and 350 go the short way (390 + 350),
  // 370.25; 350 and 20 (350 + 380), 365.25; 20 and 40, 30.25; the last turned 90.
  const float want[] = {20.25f, 370.25f, 365.25f, 30.25f, 130.0f};
  for (int32_t k = 0; k < 5; ++k)
    EXPECT_EQ(ribbon_chain(rdram, 3).angles(k), want[k]) << k;
  // Drawn in the same call: the list starts with the sync and the material.
  EXPECT_EQ(commands_from(kHead, kHead + 16),
            (std::vector<std::pair<uint32_t, uint32_t>>{{0xE7000000, 0}, {0xDE000000, 0x8021CF40}}));
  // The next record's control points are untouched by chain 0's long curve.
  EXPECT_EQ(ribbon_chain(rdram, 1).control_points(0), 0.0f);
  EXPECT_EQ(ribbon_chain(rdram, 1).control_points(3), 10.0f);
}

TEST_F(S203Ribbons, TheInstallerTurnsTheRibbonsOffAndHooksTheAreasQueueingDraw) {
  recomp::overlays::replace_function(call::render_hook_add_world.address, &guest::entry<&add_world_hook>);
  data::ribbon_chain_state(rdram) = 1;
  EXPECT_EQ(call_script(call::b_area_s203_InstallRibbonChains.address, {}), kScriptDoneGoOn);
  EXPECT_EQ(data::ribbon_chain_state(rdram), -1);
  // No update; the draw is the area's copy of the queueing draw at 0x802188B0.
  EXPECT_EQ(calls, std::vector<std::string>{"hook 0 " + std::to_string(0x802188B0u)});
  // And the functions the area's data names are found while it is resident.
  EXPECT_EQ(recomp::overlays::find_function(call::b_area_s203_draw_ribbon_chains.address),
            &guest::entry<&b_area_s203_draw_ribbon_chains>);
  EXPECT_NE(recomp::overlays::find_function(0x802188B0), nullptr);
  EXPECT_NE(recomp::overlays::find_function(0x80218058), nullptr);
}

}  // namespace
}  // namespace s203_ribbons_test
}  // namespace game
