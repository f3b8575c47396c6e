// The spell projectile and StopSpellFlight, called directly on a laid-out spell and caster
// (no room's copy has a known address): parked until its caster casts, the launch point beside
// the caster, the aim and the bolt toward the player (worked out here from the geometry),
// the flight's frames, the burst's growing cylinder and the way back to ready.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_npc_4/spell_projectile.h"
#include "script_interpreter/native.h"

namespace game {
namespace spell_projectile_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80330000, kSpellEnemy = 0x80330400, kSpellNpc = 0x80330800;
constexpr addr_t kCasterEnemy = 0x80331000, kCasterNpc = 0x80331400, kPlayer = 0x80331800;
constexpr addr_t kPitchOffset = 0x80331C00;
constexpr int16_t kSpellId = 9;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_TRUE(id == kSpellId || id == kSpellId - 1) << id;
  return NpcRecord(rdram, id == kSpellId ? kSpellNpc : kCasterNpc);
}
EnemyRecord find_caster(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kSpellId - 1);
  return EnemyRecord(rdram, kCasterEnemy);
}
struct Bolt {
  int32_t kind;
  float from[3], to[3];
  int32_t frames;
};
std::vector<Bolt> bolts;
addr_t bolt(guest::Rdram, int32_t kind, float x0, float y0, float z0, float x1, float y1, float z1, int32_t frames) {
  bolts.push_back({kind, {x0, y0, z0}, {x1, y1, z1}, frames});
  return 0x80440000 + 0x10 * static_cast<addr_t>(bolts.size());
}

class SpellProjectile : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    for (addr_t a = kScript; a < kPitchOffset + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    script.ownerActorId() = static_cast<int32_t>(kSpellEnemy);
    enemy.npc_id() = kSpellId;
    caster_enemy.npc_id() = kSpellId - 1;
    enemy.vars(1) = 30;  // launch height
    enemy.vars(2) = 20;  // launch distance
    npc.scale().z() = 2.0f;
    caster.pos().set(50.0f, 0.0f, 100.0f);
    caster.drawn_yaw() = 180.0f;  // the launch heading 270 - 180 = 90: toward +x
    player_record_ptr.pointer(rdram) = kPlayer;
    guest::store<double>(rdram, kPitchOffset, 0.0);
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_caster>);
    replace_function(effects::spawn_effect_12.address, &guest::entry<&bolt>);
    bolts.clear();
  }
  void place_player(float x, float y, float z) {
    const PlayerRecord player(rdram, kPlayer);
    player.pos_x() = x, player.pos_y() = y, player.pos_z() = z;
  }
  int32_t run(bool initial) { return ZizozoradAI_SpellMain(rdram, {kPitchOffset}, script, initial); }
  void expect_parked(const char* where) {
    EXPECT_EQ(npc.pos().x(), 0.0f) << where;
    EXPECT_EQ(npc.pos().y(), -1000.0f) << where;
    EXPECT_EQ(npc.pos().z(), 0.0f) << where;
    EXPECT_EQ(npc.collision_diameter(), 20) << where;
    EXPECT_EQ(npc.collision_height(), 20) << where;
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kSpellEnemy};
  const EnemyRecord caster_enemy{rdram, kCasterEnemy};
  const NpcRecord npc{rdram, kSpellNpc};
  const NpcRecord caster{rdram, kCasterNpc};
};

// A cast on a level line toward +x, 72 units: 20 flight frames (19 steps of 3.6), the
// burst on the 20th call, the cylinder 27 to 62 over the next six, parked on the seventh
// after it and ready on the sixteenth.
TEST_F(SpellProjectile, CastFliesTheFramesItsDistanceTakesThenBurstsAndComesBackReady) {
  EXPECT_CHILD_OK([&] {
    enemy.vars(0) = kSpellCast;  // a request before the first call is dropped
    EXPECT_EQ(run(true), kScriptBlocked);
    expect_parked("first call");
    EXPECT_EQ(enemy.vars(0), kSpellReady);
    EXPECT_EQ(ai_state(script), 1);
    EXPECT_EQ(npc.flags(), 0x00240102u);
    EXPECT_EQ(enemy.flags(), 0x16200040u);
    EXPECT_EQ(npc.scale().x(), 0.4f);
    EXPECT_EQ(npc.scale().y(), 0.4f);
    EXPECT_EQ(npc.scale().z(), 2.0f);
    run(false);
    EXPECT_TRUE(bolts.empty());
    // The launch point: 20 toward +x from the caster, 30 above it; the player 72 on at
    // the launch height less the aim's 10.
    place_player(142.0f, 20.0f, 100.0f);
    enemy.vars(0) = kSpellCast;
    run(false);
    EXPECT_NEAR(npc.pos().x(), 70.0f, 0.01f);
    EXPECT_EQ(npc.pos().y(), 30.0f);
    EXPECT_NEAR(npc.pos().z(), 100.0f, 0.01f);
    EXPECT_EQ(enemy.fixed_centre_on(), 1);
    EXPECT_EQ(enemy.fixed_centre(1), 30);
    EXPECT_EQ(enemy.vars(0), kSpellFlying);
    EXPECT_EQ(npc.move_speed(), 3.6f);
    EXPECT_NEAR(npc.yaw(), 90.0f, 0.01f);
    EXPECT_NEAR(npc.vertical_speed(), 3.6f, 0.01f);  // the pitch of a level line is 90, the sine 1
    const auto frames = static_cast<int32_t>(std::trunc(72.0f / 3.6f));
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0].kind, 0);
    EXPECT_NEAR(bolts[0].from[0], 70.0f, 0.01f);
    EXPECT_EQ(bolts[0].from[1], 44.0f);
    EXPECT_EQ(bolts[0].to[0], 142.0f);
    EXPECT_EQ(bolts[0].to[1], 44.0f);
    EXPECT_EQ(bolts[0].to[2], 100.0f);
    EXPECT_NEAR(bolts[0].frames, frames, 1);
    EXPECT_EQ(npc.state_timer(), bolts[0].frames);
    EXPECT_EQ(static_cast<addr_t>(enemy.vars(3).get()), 0x80440010u);
    const int32_t n = bolts[0].frames;
    npc.vertical_speed() = 0.0f;  // keep the height for the burst's arithmetic
    for (int32_t call = 1; call < n; ++call) {
      run(false);
      EXPECT_EQ(ai_state(script), 2) << call;
    }
    EXPECT_NEAR(npc.pos().x(), 70.0f + 3.6f * static_cast<float>(n - 1), 0.05f);
    run(false);
    EXPECT_EQ(ai_state(script), 4) << "the burst starts on the n-th call";
    EXPECT_EQ(enemy.vars(0), kSpellBursting);
    EXPECT_EQ(npc.pos().y(), 20.0f) << "centred: half the height of 20 lower";
    EXPECT_EQ(npc.move_speed(), 0.0f);
    const int16_t sizes[] = {27, 34, 41, 48, 55, 62};
    for (int t = 0; t < 6; ++t) {
      run(false);
      EXPECT_EQ(npc.collision_diameter(), sizes[t]) << t;
      EXPECT_EQ(npc.collision_height(), sizes[t]) << t;
      EXPECT_FLOAT_EQ(npc.pos().y(), 20.0f - 3.5f * static_cast<float>(t + 1)) << t;
    }
    run(false);
    expect_parked("burst frame 7");
    for (int t = 8; t < 16; ++t) {
      run(false);
      EXPECT_EQ(enemy.vars(0), kSpellBursting) << t;
    }
    run(false);
    EXPECT_EQ(enemy.vars(0), kSpellReady);
    EXPECT_EQ(ai_state(script), 0);
    run(false);
    EXPECT_EQ(ai_state(script), 1);
    EXPECT_EQ(enemy.vars(3), 0);
  });
}

// A target nearer than one step flies one frame; StopSpellFlight stops a flying spell
// where it is and leaves any other alone; a restart parks a flying spell at once.
TEST_F(SpellProjectile, ShortFlightsStopsAndRestarts) {
  EXPECT_CHILD_OK([&] {
    run(true);
    place_player(71.0f, 20.0f, 100.0f);
    enemy.vars(0) = kSpellCast;
    run(false);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0].frames, 1);
    run(false);
    EXPECT_EQ(ai_state(script), 4) << "no step before the burst";
    run(true);
    place_player(142.0f, 20.0f, 100.0f);
    enemy.vars(0) = kSpellCast;
    run(false);
    for (const int32_t phase : {kSpellReady, kSpellBursting, kSpellFlying}) {
      npc.move_speed() = 3.6f;
      npc.vertical_speed() = 1.0f;
      enemy.vars(0) = phase;
      EXPECT_EQ(StopSpellFlight(rdram, {}, script, true), kScriptDoneGoOn);
      EXPECT_EQ(npc.move_speed(), phase == kSpellFlying ? 0.0f : 3.6f) << phase;
      EXPECT_EQ(npc.vertical_speed(), phase == kSpellFlying ? 0.0f : 1.0f) << phase;
    }
    const float x = npc.pos().x();
    run(false);
    EXPECT_EQ(npc.pos().x(), x) << "a stopped spell stands";
    EXPECT_EQ(ai_state(script), 2);
    enemy.ai_flags() = 0x4;
    run(false);
    expect_parked("a restart");
    EXPECT_EQ(enemy.ai_flags(), 0u);
    EXPECT_EQ(ai_state(script), 1);
  });
}

}  // namespace
}  // namespace spell_projectile_test
}  // namespace game
