// Room hos_x452's orbiting NPC and its effect through the lookup with the room
// resident: the NPC found by a stand-in, the sparkles and the effect recorded, the
// positions worked out from the orbit's rule with the host's trigonometry (to the
// game table's precision).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/hos_x452.h"

namespace game {
namespace hos_x452_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kNpc = 0x80330000;

struct Sparkle {
  int32_t kind;
  float x, y, z, size;
};
std::vector<Sparkle> sparkles;
std::vector<std::vector<float>> effects_0f;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 7);
  return NpcRecord(rdram, kNpc);
}
void sparkle(guest::Rdram, int32_t kind, float x, float y, float z, float size) {
  sparkles.push_back({kind, x, y, z, size});
}
void effect(guest::Rdram, int32_t variant, float a, float b, float c, float d, float e, float f, float g) {
  effects_0f.push_back({static_cast<float>(variant), a, b, c, d, e, f, g});
}

class HosX452 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHosX452Section.value));
    test_data::install_trigonometry_tables(rdram);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(effects::spawn_sparkles.address, &guest::entry<&sparkle>);
    replace_function(effects::spawn_effect_0f.address, &guest::entry<&effect>);
    sparkles.clear();
    effects_0f.clear();
    script.argPointer() = kArgs;
  }
  int32_t orbit(bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::hos_x452_OrbitNpcAroundPlayer.address,
                                                              script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc{rdram, kNpc};
};

// Slot 1 with the player walking +x by 1 a frame: call k of the circle (counter k) puts
// the NPC 70 out at heading 51 + 3k + 153, call k of the spiral (counter k from 1)
// 3 + 67 (190 - k) / 190 out; the spiral's counter 191 still places it (about 2.65 out)
// and ends. Sparkles where counter + 1 is a multiple of 13.
TEST_F(HosX452, TheNpcCirclesThePlayerThenSpiralsOntoIt) {
  guest::store<int32_t>(rdram, kArgs, 7);
  guest::store<int32_t>(rdram, kArgs + 4, 1);
  guest::store<int32_t>(rdram, kArgs + 8, 1234);
  PlayerRecord player = player_record(rdram);
  player.pos_y() = 25.0f;
  player.pos_z() = -40.0f;
  std::vector<int32_t> sparkle_counters;
  int calls = 0;
  int32_t status = 0;
  for (; status == 0 && calls < 1000; ++calls) {
    player.pos_x() = static_cast<float>(calls);
    const size_t sparkled = sparkles.size();
    status = orbit(calls == 0);
    const bool circling = calls <= 351;
    const int32_t counter = circling ? calls : calls - 351;
    const double distance = circling ? 70.0 : 3.0 + 67.0 * (190.0 - counter) / 190.0;
    const double heading = (51.0 + 3.0 * counter + 153.0) * std::numbers::pi / 180.0;
    ASSERT_NEAR(npc.pos().x(), calls + distance * std::sin(heading), 0.1) << calls;
    ASSERT_NEAR(npc.pos().z(), -40.0 - distance * std::cos(heading), 0.1) << calls;
    ASSERT_EQ(npc.pos().y(), 25.0f) << calls;
    if (status == 0) {
      // the tail: the angle stepped by 3 past 3 x counter
      ASSERT_EQ(npc.target().x(), circling && counter == 351 ? 1056.0f : 3.0f * static_cast<float>(counter) + 3.0f)
          << calls;
    }
    if (sparkles.size() != sparkled) {
      sparkle_counters.push_back(counter);
      EXPECT_EQ(sparkles.back().kind, 3);
      EXPECT_EQ(sparkles.back().y, 35.0f);
      EXPECT_EQ(sparkles.back().size, 10.0f);
      EXPECT_EQ(sparkles.back().x, npc.pos().x());
    }
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(calls, 352 + 191);
  EXPECT_EQ(script.localWords(15), 1234);
  std::vector<int32_t> want;
  for (int32_t c = 12; c <= 351; c += 13)
    want.push_back(c);
  for (int32_t c = 12; c <= 191; c += 13)
    want.push_back(c);
  EXPECT_EQ(sparkle_counters, want);
}

TEST_F(HosX452, SlotZeroSparklesOnMultiplesOfThirteenAndAnOtherPhaseOnlyCounts) {
  guest::store<int32_t>(rdram, kArgs, 7);
  guest::store<int32_t>(rdram, kArgs + 4, 0);
  orbit(true);
  EXPECT_EQ(sparkles.size(), 1u);  // counter 0
  for (int i = 1; i < 13; ++i)
    orbit(false);
  EXPECT_EQ(sparkles.size(), 1u);
  orbit(false);  // counter 13
  EXPECT_EQ(sparkles.size(), 2u);
  script.scratch(0) = 5;
  npc.pos().x() = 9.0f;
  for (int i = 0; i < 600; ++i)
    ASSERT_EQ(orbit(false), 0);
  EXPECT_EQ(npc.pos().x(), 9.0f);
  EXPECT_EQ(static_cast<int32_t>(script.scratch(3)), 614);
  EXPECT_EQ(sparkles.size(), 2u);
}

TEST_F(HosX452, TheEffectIsStartedWithItsFixedArguments) {
  EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::hos_x452_SpawnEffect0F.address, script,
                                                               true),
            2);
  EXPECT_EQ(effects_0f, (std::vector<std::vector<float>>{{1, 200, 400, 1200, -300, -100, 0, 30}}));
}

}  // namespace
}  // namespace hos_x452_test
}  // namespace game
