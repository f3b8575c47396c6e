// Room x630 with its section resident: the surroundings' fade and camera 0's background
// step by step, the player's slide and drop over a floor of the test's own, NPC 1's
// shadowing of the player's z, the effect grid's arguments and data, and the state
// functions. The host's trigonometry stands in for the game's tables; stand-ins give the
// floor, NPC 1, the effects and the numbers and record the tints and blend colours.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/x630_room_functions.h"

namespace game {
namespace x630_room_functions_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kNpc = 0x80330000, kEffects = 0x80340000, kEffectData = 0x80350000;
constexpr double kRadians = 3.14159265358979323846 / 180.0;

std::vector<std::string> calls;
std::string line(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
uint8_t blend_alpha = 0;
void group_tint(guest::Rdram, uint16_t group, int32_t low, int32_t high, int32_t others) {
  calls.push_back(line("group %d %d %d %d", group, low, high, others));
}
void get_blend(guest::Rdram rdram, addr_t r, addr_t g, addr_t b, addr_t a) {
  for (addr_t at : {r, g, b})
    guest::store<uint8_t>(rdram, at, 0);
  guest::store<uint8_t>(rdram, a, blend_alpha);
}
void set_blend(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  calls.push_back(line("blend %d %d %d %d", r, g, b, a));
}
// A floor at y -3 wherever x > -50, or at `floor_y` when set.
float floor_y = -3.0f;
int32_t floor(guest::Rdram rdram, uint32_t, addr_t x, addr_t y, addr_t z, addr_t length) {
  calls.push_back(line("probe %.2f %.2f %.2f %.1f", guest::load<float>(rdram, x), guest::load<float>(rdram, y),
                       guest::load<float>(rdram, z), guest::load<float>(rdram, length)));
  if (guest::load<float>(rdram, x) <= -50.0f)
    return 0;
  guest::store<float>(rdram, length, guest::load<float>(rdram, y) - floor_y);
  guest::store<float>(rdram, y, floor_y);
  return 1;
}
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
float cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kRadians)); }
NpcRecord npc1(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 1);
  return NpcRecord(rdram, kNpc);
}
int spawned = 0;
addr_t effect7a(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, int32_t n) {
  calls.push_back(line("effect %d %.1f %.1f %.1f %.1f %d", kind, x, y, z, size, n));
  const addr_t instance = kEffects + 0x20 * static_cast<addr_t>(spawned);
  EffectObject(rdram, instance).data() = kEffectData + 0x100 * static_cast<addr_t>(spawned);
  ++spawned;
  return instance;
}
int32_t draws = 0;
int32_t random(guest::Rdram, int32_t n) {
  EXPECT_EQ(n, 10);
  return draws++ % 2 == 0 ? 3 : 8;
}

class X630Room : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kX630Section.value));
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::model_group_set_tint_modes.address, &guest::entry<&group_tint>);
    replace_function(call::get_model_blend_color.address, &guest::entry<&get_blend>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&set_blend>);
    replace_function(call::test_floor_two_rays.address, &guest::entry<&floor>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&cosine>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&npc1>);
    replace_function(effects::spawn_effect_7a.address, &guest::entry<&effect7a>);
    replace_function(call::random_number.address, &guest::entry<&random>);
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    const int32_t colour[] = {200, 100, 51};
    for (int i = 0; i < 3; ++i)
      data::x630_background_color(rdram, i) = colour[i];
    floor_y = -3.0f;
  }
  int32_t call(addr_t native, bool initial = true) {
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  std::string background() {
    const CameraRecord c = cameras(rdram, 0);
    return line("bg %d %d %d", c.background_color(0).get(), c.background_color(1).get(), c.background_color(2).get());
  }
  void fade(int32_t direction, int32_t step) {
    script.localWords(0) = direction;
    script.localWords(1) = 0x10025;  // group 37
    script.localWords(2) = step;
  }
  const ScriptInstance script{rdram, kScript};
  const PlayerRecord player = player_record(rdram);
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(X630Room, TheSurroundingsFadeToBlackAndBack) {
  // To black by 100: alpha 100, 200, 255; the background colour times (255 - alpha) / 255.
  fade(0, 100);
  blend_alpha = 0;
  EXPECT_EQ(call(call::x630_FadeSurroundings.address), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"group 37 -1 1 1", "blend 0 0 0 100"}));
  EXPECT_EQ(background(), "bg 121 60 31");
  EXPECT_EQ(call(call::x630_FadeSurroundings.address, false), 0);
  EXPECT_EQ(background(), "bg 43 21 11");
  EXPECT_EQ(call(call::x630_FadeSurroundings.address, false), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"blend 0 0 0 255"});
  EXPECT_EQ(background(), "bg 0 0 0");
  // Back: alpha 155, 55, 0, the selectors put back at the end.
  fade(1, 100);
  blend_alpha = 255;
  EXPECT_EQ(call(call::x630_FadeSurroundings.address), 0);
  EXPECT_EQ(background(), "bg 78 39 20");
  call(call::x630_FadeSurroundings.address, false);
  EXPECT_EQ(call(call::x630_FadeSurroundings.address, false), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"blend 0 0 0 0", "group 37 -1 0 1"}));
  EXPECT_EQ(background(), "bg 200 100 51");
  // Already there: done at once, the selectors set and the level reset.
  script.scratch(0) = 77;
  fade(0, 100);
  EXPECT_EQ(call(call::x630_FadeSurroundings.address), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"group 37 -1 1 1"});
  EXPECT_EQ(script.scratch(0), 0u);
  blend_alpha = 0;
  fade(1, 100);
  EXPECT_EQ(call(call::x630_FadeSurroundings.address), 2);
  // Another direction fades as 1 does, never early and without the reset.
  fade(2, 255);
  EXPECT_EQ(call(call::x630_FadeSurroundings.address), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"group 37 -1 1 1", "blend 0 0 0 0"}));
}

TEST_F(X630Room, ThePlayerSlidesOnUntilTheFloorIsLostAndDropsOntoIt) {
  player.collision_height() = 20;
  // Steps (14, 18, 22, 26, 30, 34, 38, 42 ...) / 10 toward -x while the floor lasts.
  std::vector<float> xs;
  int frames = 0;
  int32_t result = call(call::x630_SlidePlayer.address);
  EXPECT_EQ(calls[0], "probe -1.00 10.00 0.00 500.0");  // body's middle, 500 down
  while (result == 0 && frames < 100) {
    xs.push_back(player.pos_x());
    EXPECT_EQ(player.pos_y(), -3.0f);
    EXPECT_EQ(player.facing_heading(), 270.0f);
    result = call(call::x630_SlidePlayer.address, false);
    ++frames;
  }
  EXPECT_EQ(result, 2);
  // 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 6, 6 ... from 0 until the next would pass -50.
  std::vector<float> want;
  float x = 0.0f;
  for (int n = 14;; n += 4) {
    x -= static_cast<float>(n / 10);
    if (x <= -50.0f)
      break;
    want.push_back(x);
  }
  ASSERT_EQ(xs.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(xs[i], want[i], 1e-4) << i;
  // A floor 100 or more below the probe stops the slide where it stands.
  player.pos_x() = 0.0f;
  player.pos_y() = 0.0f;
  floor_y = -90.0f;
  EXPECT_EQ(call(call::x630_SlidePlayer.address), 2);
  EXPECT_EQ(player.pos_x(), 0.0f);

  // The drop: from 10 above within 40, onto the floor, or left 10 higher on a miss.
  floor_y = -3.0f;
  player.pos_x() = 5.0f;
  player.pos_y() = 0.0f;
  player.pos_z() = 7.0f;
  EXPECT_EQ(call(call::x630_SnapPlayerToFloor.address), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"probe 5.00 10.00 7.00 40.0"});
  EXPECT_EQ(player.pos_y(), -3.0f);
  player.pos_x() = -60.0f;
  call(call::x630_SnapPlayerToFloor.address);
  EXPECT_EQ(player.pos_y(), 7.0f);
}

TEST_F(X630Room, Npc1ShadowsThePlayersZWithinItsBand) {
  EXPECT_EQ(call(call::x630_PlaceNpc1.address), 2);
  EXPECT_EQ(npc.pos().x(), 470.0f);
  EXPECT_EQ(npc.pos().z(), 5.0f);
  EXPECT_EQ(script.localWords(10), 0x40A00000);
  player.pos_x() = 420.0f;
  player.pos_z() = 30.0f;  // 55.9 away
  struct Step {
    float z;
    uint32_t animation;
  };
  // Up by 4 to 30, stopping on it; standing once the last call saw no change.
  const Step steps[] = {{9, 0x9A0001},  {13, 0x9A0002}, {17, 0x9A0002}, {21, 0x9A0002}, {25, 0x9A0002},
                        {29, 0x9A0002}, {30, 0x9A0002}, {30, 0x9A0002}, {30, 0x9A0001}};
  for (const Step& s : steps) {
    EXPECT_EQ(call(call::x630_Npc1FollowPlayerZ.address), 2);
    EXPECT_EQ(npc.pos().z(), s.z);
    EXPECT_EQ(npc.animation(), s.animation) << s.z;
  }
  // Above the band's top the target is 50; down from 60 to it.
  player.pos_z() = 80.0f;
  npc.pos().z() = 48.0f;
  call(call::x630_Npc1FollowPlayerZ.address);
  EXPECT_EQ(npc.pos().z(), 50.0f);
  EXPECT_EQ(npc.animation(), 0x9A0002u);
  npc.pos().z() = 52.0f;
  call(call::x630_Npc1FollowPlayerZ.address);
  EXPECT_EQ(npc.pos().z(), 50.0f);
  // Too near: no move, but the animation still shows the last change.
  player.pos_x() = 470.0f;
  player.pos_z() = 79.9f;  // 29.9 away
  npc.pos().z() = 50.0f;  // moved since the last call, which saw 52
  call(call::x630_Npc1FollowPlayerZ.address);
  EXPECT_EQ(npc.pos().z(), 50.0f);
  EXPECT_EQ(npc.animation(), 0x9A0002u);
  call(call::x630_Npc1FollowPlayerZ.address);
  EXPECT_EQ(npc.animation(), 0x9A0001u);
}

TEST_F(X630Room, TheEffectGridAndTheStateFunctions) {
  data::x630_grid_k1(rdram) = 0.5;
  data::x630_grid_k2(rdram) = 2.0;
  spawned = 0;
  draws = 0;
  EXPECT_EQ(call(call::x630_SpawnEffectGrid.address), 2);
  ASSERT_EQ(calls.size(), 24u);
  EXPECT_EQ(calls[0], "effect 0 -100.0 -10.0 150.0 2.0 30");
  EXPECT_EQ(calls[7], "effect 1 -60.0 -10.0 190.0 8.0 42");  // column 1, row 1, i mod 4 = 3
  EXPECT_EQ(calls[23], "effect 1 100.0 -10.0 270.0 8.0 42");
  const X630GridEffectData d(rdram, kEffectData + 0x700);
  EXPECT_EQ(d.word_44(), 0.0f);
  EXPECT_EQ(d.word_48(), 6.5f);  // 3 K2 + K1
  EXPECT_EQ(d.word_3c(), 245.0f);
  EXPECT_EQ(d.word_40(), 3.0f);  // 8 - 5
  EXPECT_EQ(d.word_4c(), -30.0f);
  EXPECT_EQ(d.word_50(), 4.0f);
  EXPECT_EQ(d.word_54(), -30.0f);
  EXPECT_EQ(d.word_58(), -0.1f);

  EXPECT_EQ(call(call::x630_SetEntityDrawMode2.address), 2);
  EXPECT_EQ(data::entity_visibility_mode(rdram), 2);
  struct Lock {
    uint32_t flags;
    int32_t locked;
  };
  for (const Lock l : {Lock{0x1000, 1}, Lock{0x2000, 1}, Lock{0x4000, 0}, Lock{0, 0}}) {
    player.flags() = l.flags;
    EXPECT_EQ(call(call::x630_GetPlayerLocked.address), 2);
    EXPECT_EQ(script.localWords(0), l.locked);
  }
  struct Mark {
    int16_t height;
    int32_t var7;  // 5: left as it was
  };
  for (const Mark m : {Mark{0x181, 0}, Mark{0x96, 1}, Mark{0x95, 5}}) {
    guest::store<int32_t>(rdram, data::kFieldContextWords + 28, 5);
    player.safe_pos_y() = m.height;
    EXPECT_EQ(call(call::x630_UpdateRoomVar7FromPlayer.address), 0);
    EXPECT_EQ(guest::load<int32_t>(rdram, data::kFieldContextWords + 28), m.var7);
  }
}

}  // namespace
}  // namespace x630_room_functions_test
}  // namespace game
