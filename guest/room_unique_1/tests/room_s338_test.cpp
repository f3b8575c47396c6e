// Room s338's script functions with its section in: the orbit of an NPC through its four
// states, the vanish, the camera value, the bobbing and the effect calls. The NPC lookups,
// sounds and effects stand in; the trigonometry is the game's own, compared with the
// host's.

#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/room_unique_1.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/models.h"
#include "room_test.h"
#include "room_unique_1/room_s338.h"

namespace game {
namespace room_s338_test {
namespace {

std::vector<std::string> effect_log;
void log_line(const char* format, auto... values) {
  char line[96];
  std::snprintf(line, sizeof line, format, values...);
  effect_log.push_back(line);
}
void sparkles(guest::Rdram, int32_t kind, float x, float y, float z, float spread) {
  log_line("sparkles %d %.2f %.2f %.2f %.0f", kind, x, y, z, spread);
}
guest::addr_t orb_wave(guest::Rdram, int32_t kind, float x, float y, float z, float scale, int32_t time) {
  log_line("orb %d %.1f %.1f %.1f %.2f %d", kind, x, y, z, scale, time);
  return 0;
}
void sound(guest::Rdram, int32_t id, uint32_t flags, float x, float y, float z) {
  log_line("sound %X %u %.2f %.2f %.2f", static_cast<uint32_t>(id), flags, x, y, z);
}
void tint_mode(guest::Rdram, int32_t mode) { log_line("tint %d", mode); }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

class RoomS338Scene : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in(kRoomS338Section.value);
    effect_log.clear();
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_sparkles.address, &guest::entry<&sparkles>);
    replace_function(effects::spawn_energy_orb_wave.address, &guest::entry<&orb_wave>);
    replace_function(call::sound_play_positional.address, &guest::entry<&sound>);
    replace_function(call::all_models_set_tint_mode.address, &guest::entry<&tint_mode>);
  }
};

TEST_F(RoomS338Scene, AnOrbitAppearsCirclesSinksSlowsAndStops) {
  const NpcRecord npc = add_npc(5);
  args({5, 1, 0});  // slot 1, shown at once
  EXPECT_EQ(run_native(call::room_s338_OrbitNpc.address, true), 0);
  // Angle 0: on the circle at 0 + 153 + 51 degrees, 10.5 (1 + cos) above 100.
  const double theta = radians(204.0);
  EXPECT_NEAR(npc.pos().x(), 70.0 * std::sin(theta), 0.05);
  EXPECT_NEAR(npc.pos().z(), -50.0 - 70.0 * std::cos(theta), 0.05);
  EXPECT_NEAR(npc.pos().y(), 100.0 + 10.5 * (1.0 + std::cos(theta)), 0.05);
  ASSERT_EQ(effect_log.size(), 2u);
  EXPECT_EQ(effect_log[0].substr(0, 16), "sound B000001E 0");
  EXPECT_EQ(effect_log[1].substr(0, 11), "sparkles 0 ");
  EXPECT_EQ(effect_log[1].substr(effect_log[1].size() - 3), " 20");
  EXPECT_EQ(npc.target().x(), 3.0f);  // the angle moved on by the speed
  // Circling high until the count passes 256 (the call with c = 257 moves on), sinking
  // for 182 calls, slowing by 0.03 a call: below zero on the 101st.
  int32_t calls = 1, result = 0;
  while (result == 0 && calls < 2000) {
    result = run_native(call::room_s338_OrbitNpc.address, false);
    ++calls;
    if (calls == 257 || calls == 258 || calls == 440) {
      EXPECT_EQ(script.scratch(0), calls == 257 ? 1u : calls == 258 ? 2u : 3u) << calls;
    }
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(calls, 1 + 257 + 182 + 101);
  EXPECT_LT(npc.target().y(), 0.0f);
  EXPECT_NEAR(npc.pos().y() - 10.5 * (1.0 + std::cos(radians(npc.target().x() - npc.target().y() + 153.0 + 51.0))),
              46.0, 0.1);
}

TEST_F(RoomS338Scene, AWaitingOrbitStaysHiddenAndSparklesFollowTheSlot) {
  const NpcRecord npc = add_npc(2);
  args({2, 0, 3});
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(run_native(call::room_s338_OrbitNpc.address, c == 0), 0);
    EXPECT_EQ(npc.pos().y(), -1000.0f) << c;
    EXPECT_EQ(npc.target().x(), static_cast<float>(c * 3) + 3.0f) << c;
  }
  EXPECT_TRUE(effect_log.empty());
  run_native(call::room_s338_OrbitNpc.address, false);  // c = 3: shown
  effect_log.clear();
  // Slot 0 sparkles when its count is a multiple of 13: calls with c = 4..13 give one.
  for (int32_t c = 4; c <= 13; ++c)
    run_native(call::room_s338_OrbitNpc.address, false);
  ASSERT_EQ(effect_log.size(), 1u);
  EXPECT_EQ(effect_log[0].substr(0, 11), "sparkles 3 ");
}

TEST_F(RoomS338Scene, AVanishTakesFourCallsAndHidesTheNpc) {
  const NpcRecord npc = add_npc(7);
  npc.pos().set(10.0f, 5.0f, -20.0f);
  args({7});
  const int32_t results[] = {0, 0, 0, 2};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(run_native(call::room_s338_VanishNpc.address, i == 0), results[i]) << i;
    EXPECT_EQ(npc.pos().y(), i < 3 ? 5.0f : -1000.0f) << i;
  }
  EXPECT_EQ(effect_log,
            (std::vector<std::string>{"sound B000001E 0 10.00 5.00 -20.00", "sparkles 0 10.00 25.00 -20.00 10"}));
}

TEST_F(RoomS338Scene, TheCameraValueComesFromLocalWordZero) {
  script.localWords(0) = 1500;
  EXPECT_EQ(run_native(call::room_s338_SetCameraParamFromLocal.address), 2);
  EXPECT_EQ(cameras(rdram, 0).own_settings().pitch(), 1500.0f * 0.001f);
  // The local may name a variable that holds the number.
  script.localWords(0) = ScriptArgWord::variable(VarSpace::LocalWords, 3).word;
  script.localWords(3) = 250;
  run_native(call::room_s338_SetCameraParamFromLocal.address);
  EXPECT_EQ(cameras(rdram, 0).own_settings().pitch(), 250.0f * 0.001f);
}

TEST_F(RoomS338Scene, TheOwnerBobsAfterItsDelay) {
  const NpcRecord npc = add_npc(2);
  script.ownerNpcId() = 2;
  data::room_s338_bob_delays(rdram, 1) = 5;  // the table is by id - 1
  npc.draw_offset_y() = 9;
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(run_native(call::room_s338_BobOwnerNpc.address, i == 0), 0);
    EXPECT_EQ(npc.draw_offset_y(), 9) << i;
  }
  // trunc(1.5 sin a) for a = 0, 18, ..., 342.
  const int8_t cycle[] = {0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0};
  for (int32_t round = 0; round < 2; ++round)
    for (const int8_t want : cycle) {
      EXPECT_EQ(run_native(call::room_s338_BobOwnerNpc.address, false), 0);
      EXPECT_EQ(npc.draw_offset_y(), want);
    }
}

TEST_F(RoomS338Scene, TintWaveAndSparkleCalls) {
  constexpr guest::addr_t kTintByte = 0x80340000;
  data::current_model_byte(rdram) = kTintByte;
  EXPECT_EQ(run_native(call::room_s338_EnableModelTintMode3.address), 2);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kTintByte), 3);
  EXPECT_EQ(run_native(call::room_s338_SpawnEnergyOrbWave.address), 2);
  const NpcRecord npc = add_npc(4);
  npc.pos().set(1.0f, 2.0f, 3.0f);
  args({4});
  EXPECT_EQ(run_native(call::room_s338_SparkleAtNpc.address), 2);
  EXPECT_EQ(effect_log,
            (std::vector<std::string>{"tint 3", "orb 4 0.0 0.0 0.0 0.30 30", "sparkles 3 1.00 12.00 3.00 10"}));
}

}  // namespace
}  // namespace room_s338_test
}  // namespace game
