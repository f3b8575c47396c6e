// The small flo rooms' own script functions, each with its room's section resident: the
// circling NPC's three ways of moving, worked out on the circle by hand, effect 0x72's
// start and colours, the sound ramps' sounds and pitches, the effect words and the
// function that only finishes. The host's trigonometry stands in for the game's tables;
// stand-ins give the NPCs and the effect and record the moves and sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/flo_room_functions.h"

namespace game {
namespace flo_room_functions_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kNpc = 0x80330000, kEnemy = 0x80331000,
                 kAnimations = 0x80331200, kEffect = 0x80332000, kEffectData = 0x80332100;
constexpr double kRadians = 3.14159265358979323846 / 180.0;
constexpr float kQx = -210.0f, kQz = -183.0f;

std::vector<std::string> calls;
std::string line(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
float heading(guest::Rdram, float x1, float z1, float x2, float z2) {
  const double a = std::atan2(static_cast<double>(x2 - x1), static_cast<double>(z1 - z2)) / kRadians;
  return static_cast<float>(a < 0.0 ? a + 360.0 : a);
}
void move_point(guest::Rdram rdram, addr_t x, addr_t z, float d, float h) {
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + d * static_cast<float>(std::sin(h * kRadians)));
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) - d * static_cast<float>(std::cos(h * kRadians)));
}
int32_t wanted_npc = 0;
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, wanted_npc);
  return NpcRecord(rdram, kNpc);
}
void walk(guest::Rdram, NpcRecord, float d, float yaw) { calls.push_back(line("walk %.1f %.3f", d, yaw)); }
addr_t effect72(guest::Rdram, int32_t v, float x, float y, float z, float a, float b, float c, int32_t i, int32_t j) {
  calls.push_back(line("effect72 %d %.1f %.1f %.1f %.1f %.1f %.1f %d %d", v, x, y, z, a, b, c, i, j));
  return kEffect;
}
void spatialize(guest::Rdram rdram, float x, float y, float z, addr_t volume, addr_t pan, uint32_t flags) {
  calls.push_back(line("at %.1f %.1f %.1f %X", x, y, z, flags));
  guest::store<int16_t>(rdram, volume, 0x1A3);  // the low bytes pass: 0xA3
  guest::store<int16_t>(rdram, pan, 64);
}
void sound(guest::Rdram, int32_t id, int32_t volume, int32_t pan, int32_t pitch) {
  calls.push_back(line("sound %d %d %d %d", id, volume, pan, pitch));
}

// The circle's point at heading h about (-210, -183), radius 46.
struct Point {
  float x, z;
};
Point circle(double h) {
  return {kQx + 46.0f * static_cast<float>(std::sin(h * kRadians)),
          kQz - 46.0f * static_cast<float>(std::cos(h * kRadians))};
}

class FloRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::angle_to_point.address, &guest::entry<&heading>);
    replace_function(call::move_point_by_heading.address, &guest::entry<&move_point>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::npc_move_along_heading.address, &guest::entry<&walk>);
    replace_function(effects::spawn_effect_72.address, &guest::entry<&effect72>);
    replace_function(call::sound_spatialize.address, &guest::entry<&spatialize>);
    replace_function(call::sound_start_ex.address, &guest::entry<&sound>);
    calls.clear();
  }
  int32_t call(addr_t native, bool initial = true, std::vector<int32_t> words = {}) {
    calls.clear();
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc{rdram, kNpc};
  const PlayerRecord player = player_record(rdram);
};

TEST_F(FloRooms, TheNpcKeepsOppositeThePlayerRoundTheCircle) {
  ASSERT_TRUE(testing::make_room_resident(kFloX602Section.value));
  const EnemyRecord enemy(rdram, kEnemy);
  script.ownerActorId() = static_cast<int32_t>(kEnemy);
  enemy.npc_id() = 6;
  wanted_npc = 6;
  enemy.animations() = kAnimations;
  for (int i = 0; i < 3; ++i)
    guest::store<int32_t>(rdram, kAnimations + 4 * static_cast<addr_t>(i), 0x100 + i);
  data::flo_x602_snap_distance(rdram) = 0.5;
  struct Case {
    double player_heading;  // of the player from the centre
    double npc_heading;     // of the NPC on the circle
    double goes_to;         // the heading of the point it heads for
  };
  // The opposite point is at player + 180.
  const Case cases[] = {
      {180, 90, 70},   // 90 round: toward 90 - 20
      {0, 90, 110},    // -90 round: toward 90 + 20
      {180, 270, 0},   // 270 raw: straight
      {190, 350, 10},  // 350 against 10: 340 raw, straight at the opposite point
      {180, 20, 0},    // 20 exactly: straight
  };
  for (const Case& c : cases) {
    const Point p = circle(c.player_heading);
    player.pos_x() = kQx + 2.0f * (p.x - kQx);
    player.pos_z() = kQz + 2.0f * (p.z - kQz);
    const Point at = circle(c.npc_heading);
    npc.pos().x() = at.x;
    npc.pos().z() = at.z;
    EXPECT_EQ(call(call::flo_x602_CircleOppositePlayer.address), 0);
    const Point to = circle(c.goes_to);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], line("walk 2.0 %.3f", heading(rdram, at.x, at.z, to.x, to.z))) << c.npc_heading;
    EXPECT_EQ(npc.animation(), 0x102u);
    EXPECT_EQ(npc.pos().x(), at.x);  // the walk moves it
  }
  // Within 2 of the opposite point: placed on it facing it; within the snap distance,
  // placed with the yaw left.
  const Point t = circle(0);
  player.pos_x() = kQx;
  player.pos_z() = kQz + 100.0f;
  npc.pos().x() = t.x - 1.5f;
  npc.pos().z() = t.z;
  call(call::flo_x602_CircleOppositePlayer.address);
  EXPECT_TRUE(calls.empty());
  EXPECT_NEAR(npc.yaw(), 90.0f, 1e-3);
  EXPECT_EQ(npc.pos().x(), t.x);
  EXPECT_EQ(npc.pos().z(), t.z);
  EXPECT_EQ(npc.animation(), 0x101u);
  npc.pos().x() = t.x + 0.25f;
  npc.yaw() = 33.0f;
  call(call::flo_x602_CircleOppositePlayer.address);
  EXPECT_EQ(npc.yaw(), 33.0f);
  EXPECT_EQ(npc.pos().x(), t.x);
  EXPECT_EQ(npc.animation(), 0x100u);
}

TEST_F(FloRooms, EffectColoursWordsAndNothing) {
  ASSERT_TRUE(testing::make_room_resident(kFloX603Section.value));
  EffectObject(rdram, kEffect).data() = kEffectData;
  const Effect72Colours colours(rdram, kEffectData);
  colours.primitive(3) = 99;
  colours.environment(3) = 98;
  EXPECT_EQ(call(call::flo_x603_SpawnEffect72.address), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"effect72 3 -272.0 80.0 20.0 200.0 120.0 4.0 8 0"});
  const int32_t primitive[] = {240, 240, 240, 99}, environment[] = {230, 230, 240, 98};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(colours.primitive(i), primitive[i]);
    EXPECT_EQ(colours.environment(i), environment[i]);
  }

  ASSERT_TRUE(testing::make_room_resident(kFloX613Section.value));
  script.localWords(15) = static_cast<int32_t>(kEffect);
  const FloX613EffectWords words(rdram, kEffectData);
  words.words(3) = -1;
  EXPECT_EQ(call(call::flo_x613_SetEffectWords.address), 2);
  const int32_t want[] = {69, 255, 217, -1, 176, 254, 124};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(words.words(i), want[i]) << i;

  ASSERT_TRUE(testing::make_room_resident(kFloX616Section.value));
  EXPECT_EQ(call(call::flo_x616_Nop.address), 2);
}

TEST_F(FloRooms, TheSoundRampsFallEveryFifthFrame) {
  ASSERT_TRUE(testing::make_room_resident(kFlo13Section.value));
  npc.pos().x() = 1.0f;
  npc.pos().y() = 2.0f;
  npc.pos().z() = 3.0f;
  // Over 12: sounds at 0, 5 and 10 with pitch trunc(500 - 500 t / 12): 500, 291, 83; done
  // on the 13th call.
  wanted_npc = 1;
  std::vector<std::string> sounds;
  for (int t = 0; t <= 12; ++t) {
    ASSERT_EQ(call(call::flo_13_PlayNpc1SoundRamp.address, t == 0, {12}), t == 12 ? 2 : 0) << t;
    sounds.insert(sounds.end(), calls.begin(), calls.end());
  }
  EXPECT_EQ(sounds, (std::vector<std::string>{"at 1.0 2.0 3.0 200002", "sound 661 163 64 500", "at 1.0 2.0 3.0 200002",
                                              "sound 661 163 64 291", "at 1.0 2.0 3.0 200002", "sound 661 163 64 83"}));
  EXPECT_EQ(script.scratch(1), 12u);
  // Of no length: one sound at pitch 0, done at once.
  EXPECT_EQ(call(call::flo_13_PlayNpc1SoundRamp.address, true, {0}), 2);
  EXPECT_EQ(calls.back(), "sound 661 163 64 0");
  // NPC 0's: 17 sounds over 81 calls, nothing kept in the second scratch word.
  wanted_npc = 0;
  script.scratch(1) = 5;
  int played = 0;
  for (int t = 0; t <= 80; ++t) {
    ASSERT_EQ(call(call::flo_13_PlayNpc0SoundRamp.address, t == 0), t == 80 ? 2 : 0) << t;
    played += static_cast<int>(calls.size()) / 2;
  }
  EXPECT_EQ(played, 17);
  EXPECT_EQ(calls.back(), "sound 661 163 64 0");
  EXPECT_EQ(script.scratch(1), 5u);
}

}  // namespace
}  // namespace flo_room_functions_test
}  // namespace game
