// The melee strike zone, called directly on a laid-out zone and melee NPC (no room's copy
// has a known address): parked out of the world until the melee NPC's swing strikes, then beside
// it on the side its sprite faces (worked out here with the host's sine and cosine),
// turned to the player, open to the encounter's tests for the strike and parked again at
// the recovery.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_4/melee_attack.h"
#include "room_npc_4/melee_strike_zone.h"

namespace game {
namespace melee_strike_zone_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kZoneEnemy = 0x80320400, kZoneNpc = 0x80320800;
constexpr addr_t kMeleeEnemy = 0x80321000, kMeleeNpc = 0x80321400, kPlayer = 0x80321800;
constexpr int16_t kZoneId = 7;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_TRUE(id == kZoneId || id == kZoneId - 1) << id;
  return NpcRecord(rdram, id == kZoneId ? kZoneNpc : kMeleeNpc);
}
EnemyRecord find_melee(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kZoneId - 1);
  return EnemyRecord(rdram, kMeleeEnemy);
}
std::vector<std::pair<addr_t, int32_t>> sounds;
void sound(guest::Rdram, NpcRecord npc, int32_t id, uint32_t flags) {
  EXPECT_EQ(flags, 0u);
  sounds.push_back({npc.address(), id});
}

class MeleeStrikeZone : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    for (addr_t a = kScript; a < kPlayer + 0x100; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kZoneEnemy);
    zone_enemy.npc_id() = kZoneId;
    melee_enemy.npc_id() = kZoneId - 1;
    zone_enemy.flags() = 0x00000001;
    zone_enemy.vars(kStrikeZoneHeightWord) = 12;
    zone_enemy.vars(kStrikeZoneDistanceWord) = 25;
    zone_enemy.vars(kStrikeZoneContactFramesWord) = 3;
    zone_enemy.vars(kStrikeZoneSoundWord) = 0x2C1;
    zone.flags() = 0x00000001;
    melee.pos().set(100.0f, 10.0f, -50.0f);
    melee.drawn_yaw() = 90.0f;
    player_record_ptr.pointer(rdram) = kPlayer;
    PlayerRecord(rdram, kPlayer).pos_x() = 100.0f;
    PlayerRecord(rdram, kPlayer).pos_z() = 200.0f;
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_melee>);
    replace_function(call::enemy_ai_play_sound.address, &guest::entry<&sound>);
    sounds.clear();
  }
  int32_t run(bool initial) { return MeleeStrikeZoneAI_Main(rdram, {}, script, initial); }
  void expect_parked(const char* where) {
    EXPECT_EQ(zone.pos().x(), 0.0f) << where;
    EXPECT_EQ(zone.pos().y(), -1000.0f) << where;
    EXPECT_EQ(zone.pos().z(), 0.0f) << where;
    EXPECT_EQ(zone_enemy.flags() & 0x1F100000u, 0x1F100000u) << where;
    EXPECT_EQ(zone_enemy.fixed_centre_on(), 1) << where;
    EXPECT_EQ(ai_state(script), 0) << where;
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord zone_enemy{rdram, kZoneEnemy};
  const EnemyRecord melee_enemy{rdram, kMeleeEnemy};
  const NpcRecord zone{rdram, kZoneNpc};
  const NpcRecord melee{rdram, kMeleeNpc};
};

TEST_F(MeleeStrikeZone, ParksUntilTheStrikeThenStandsBesideTheMeleeNpcUntilTheRecovery) {
  EXPECT_CHILD_OK([&] {
    EXPECT_EQ(run(true), kScriptBlocked);
    expect_parked("first call");
    EXPECT_EQ(zone.flags(), 0x00000103u);
    EXPECT_EQ(zone_enemy.flags(), 0x1F300001u);
    for (const int32_t phase : {0, 1, 2, 4}) {
      melee_enemy.vars(kMeleePhaseWord) = phase;
      run(false);
      expect_parked("a phase before the strike");
    }
    EXPECT_TRUE(sounds.empty());
    // The strike: beside the melee NPC at x = mx - d cos f, z = mz + d sin f, 12 above it.
    melee_enemy.vars(kMeleePhaseWord) = kMeleeStriking;
    run(false);
    const double f = 90.0 * std::numbers::pi / 180.0;
    EXPECT_NEAR(zone.pos().x(), 100.0 - 25.0 * std::cos(f), 0.01);
    EXPECT_NEAR(zone.pos().z(), -50.0 + 25.0 * std::sin(f), 0.01);
    EXPECT_EQ(zone.pos().y(), 22.0f);
    EXPECT_EQ(zone_enemy.fixed_centre(0), static_cast<int16_t>(std::trunc(zone.pos().x())));
    EXPECT_EQ(zone_enemy.fixed_centre(1), 22);
    EXPECT_EQ(zone_enemy.fixed_centre(2), static_cast<int16_t>(std::trunc(zone.pos().z())));
    EXPECT_EQ(zone.yaw(), 180.0f);  // the player lies straight toward +z
    EXPECT_EQ(zone_enemy.flags(), 0x00200001u);
    EXPECT_EQ(zone_enemy.fixed_centre_on(), 1);
    EXPECT_EQ(ai_state(script), 1);
    EXPECT_EQ(sounds, (std::vector<std::pair<addr_t, int32_t>>{{kMeleeNpc, 0x2C1}}));
    // It stays where it was put while the strike lasts, the contact origin for 3 frames.
    const float placed_x = zone.pos().x();
    melee.pos().x() = 300.0f;
    for (int frame = 1; frame <= 4; ++frame) {
      run(false);
      EXPECT_EQ(zone.pos().x(), placed_x) << frame;
      EXPECT_EQ(zone_enemy.fixed_centre_on(), frame < 3 ? 1 : 0) << frame;
      EXPECT_EQ(zone.state_timer(), frame) << frame;
    }
    EXPECT_EQ(sounds.size(), 1u) << "one sound a strike";
    melee_enemy.vars(kMeleePhaseWord) = kMeleeRecovering;
    run(false);
    expect_parked("the recovery");
    // A restart request while placed parks it again at once.
    melee_enemy.vars(kMeleePhaseWord) = kMeleeStriking;
    run(false);
    EXPECT_EQ(ai_state(script), 1);
    melee_enemy.vars(kMeleePhaseWord) = kMeleeIdle;
    zone_enemy.ai_flags() = 0x4;
    run(false);
    expect_parked("a restart");
    EXPECT_EQ(zone_enemy.ai_flags(), 0u);
  });
}

// Without a sound no sound plays; a state other than 0 and 1 changes nothing.
TEST_F(MeleeStrikeZone, SilentZonesAndForeignStates) {
  EXPECT_CHILD_OK([&] {
    zone_enemy.vars(kStrikeZoneSoundWord) = 0;
    run(true);
    melee_enemy.vars(kMeleePhaseWord) = kMeleeStriking;
    run(false);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(ai_state(script), 1);
    ai_state(script) = 5;
    zone.pos().x() = 33.0f;
    zone_enemy.fixed_centre_on() = 0;
    melee_enemy.vars(kMeleePhaseWord) = kMeleeRecovering;
    run(false);
    EXPECT_EQ(ai_state(script), 5);
    EXPECT_EQ(zone.pos().x(), 33.0f);
    EXPECT_EQ(zone_enemy.fixed_centre_on(), 0);
  });
}

}  // namespace
}  // namespace melee_strike_zone_test
}  // namespace game
