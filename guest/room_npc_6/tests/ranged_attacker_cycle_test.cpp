// A whole throw of the ranged attacker in every room, frame by frame through the root with
// the room's own aim routine, attack states and countdown behind it (no stand-in for any of
// them): the chase start that becomes a wind-up, the wind-up's frames, the launch of the
// first idle projectile, the recovery and the roaming again. Only the services are
// stand-ins; what each frame leaves is the game's cycle, worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "behaviour_test_setup.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_npc_6/ranged_attacker.h"
#include "room_shared_5/ranged_attack.h"
#include "script_interpreter/native.h"

namespace game {
namespace ranged_attacker_cycle_test {
namespace {

using guest::addr_t;
using room_npc_6_testing::own_enemy;
using room_npc_6_testing::set_animations;

using namespace room_npc_6_testing::root_layout;
constexpr addr_t kProjectileEnemies = 0x80301000;  // ids 5 and 6
constexpr addr_t kProjectileNpcs = 0x80301400;

std::vector<std::string> events;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  if (id == 4)
    return NpcRecord(rdram, kNpc);
  EXPECT_TRUE(id == 5 || id == 6) << id;
  return NpcRecord(rdram, kProjectileNpcs + 0x100u * static_cast<uint32_t>(id - 5));
}
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  EXPECT_TRUE(id == 5 || id == 6) << id;
  return EnemyRecord(rdram, kProjectileEnemies + 0x100u * static_cast<uint32_t>(id - 5));
}
int32_t yes_ahead(guest::Rdram, EnemyRecord, int32_t, float, float) { return 1; }
int32_t yes_sees(guest::Rdram, AiTerritoryView, EnemyRecord, float radius, float look_ahead, uint8_t) {
  EXPECT_EQ(radius, 120.0f);
  EXPECT_EQ(look_ahead, 30.0f);
  return 1;
}
float wrap(guest::Rdram, float angle) {
  const float w = std::fmod(angle, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}
float difference(guest::Rdram, float a, float b) {
  float d = b - a;
  while (d >= 180.0f)
    d -= 360.0f;
  while (d < -180.0f)
    d += 360.0f;
  return d;
}
float toward_player(guest::Rdram, float, float, float, float) { return 95.0f; }
float far_away(guest::Rdram, float, float, float, float) { return 200.0f; }
void no_emote(guest::Rdram, int32_t, addr_t, int32_t, float, float, float, float, int32_t, addr_t) {
  ADD_FAILURE() << "an emote in a throw that goes through";
}
template <int I>
void base_state(uint8_t*, recomp_context*) {
  events.push_back("base " + std::to_string(I));
}

class RangedAttackerCycle : public guest::testing::GuestTest {
 protected:
  void lay_out() {
    own_enemy(rdram, script, enemy, 4, kProjectileNpcs + 0x200);
    script.argPointer() = kArgs;
    guest::store<uint32_t>(rdram, kArgs, kSettings);
    ai_state(script) = kAiPursueBegin;
    enemy.territory() = kTerritory;
    set_animations(enemy, kAnimations, 0x00C30000);
    enemy.vars(kRangedCloseRangeWord) = 50;
    enemy.vars(kRangedWindupWord) = 3;
    enemy.vars(kRangedRecoveryWord) = 2;
    enemy.vars(kRangedProjectileCountWord) = 2;
    enemy.ai_flags() = 0;
    for (int32_t id = 5; id <= 6; ++id)
      find_enemy(rdram, id).npc_id() = static_cast<int16_t>(id);
    find_enemy(rdram, 5).vars(kProjectileLaunchWord) = 2;  // the first still in flight
    npc.yaw() = 40.0f;
    npc.collision_height() = 26;
    npc.animation() = 0x00C40001;
    const NpcAiSettings settings(rdram, kSettings);
    settings.chase_radius() = 120.0f, settings.chase_look_ahead() = 30.0f;
    data::active_camera_index(rdram) = 0;
    cameras(rdram, 0).yaw() = 10.0f;
    player_record_ptr.pointer(rdram) = player_record.address;
    partner_action(rdram).partner_ability_id() = 0;
  }
  static void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::enemy_ai_player_ahead.address, &guest::entry<&yes_ahead>);
    replace_function(call::enemy_ai_sees_player.address, &guest::entry<&yes_sees>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
    replace_function(call::signed_angle_difference.address, &guest::entry<&difference>);
    replace_function(call::angle_to_point.address, &guest::entry<&toward_player>);
    replace_function(call::planar_distance.address, &guest::entry<&far_away>);
    replace_function(effects::spawn_effect_10.address, &guest::entry<&no_emote>);
    replace_function(call::enemy_ai_roam_begin.address, &base_state<0>);
    replace_function(call::enemy_ai_roam.address, &base_state<1>);
    replace_function(call::enemy_ai_pursue_begin.address, &base_state<12>);
    replace_function(call::enemy_ai_pursue.address, &base_state<13>);
  }

  const ScriptInstance script{rdram, kScript};
  const EnemyRecord enemy{rdram, kEnemy};
  const NpcRecord npc{rdram, kNpc};
};

// What a frame leaves: the state, the timer, the animation entry, the projectiles' launch
// and thrower words, and the base states run.
struct Frame {
  int32_t state;
  int16_t timer;
  int animation;
  int32_t launch5, launch6, thrower6;
  std::vector<std::string> base;
};

TEST_F(RangedAttackerCycle, AThrowRunsFromTheChaseStartBackToRoaming) {
  // A wind-up of 3 and a recovery of 2; the aim is 90 (the yaw 30 across the camera is
  // below the split of 45) and the player at 95, inside the cone of 10.
  const std::vector<Frame> frames = {
      {30, 3, 8, 2, 0, 0, {}},  // the chase start becomes the wind-up
      {30, 2, 8, 2, 0, 0, {}},  // the wind-up counts down
      {30, 1, 8, 2, 0, 0, {}},
      {33, 2, 9, 2, 1, 4, {}},                   // the launch of the first idle one
      {33, 1, 9, 2, 1, 4, {}},                   // the recovery
      {0, 0, 9, 2, 1, 4, {}},                    // back to roaming
      {0, 0, 9, 2, 1, 4, {"base 0", "base 1"}},  // the roam starts on the next frame
  };
  for (const auto& root : kRangedAttackAIMainCopies) {
    EXPECT_CHILD_OK([&] {
      stand_in();
      const auto sections = guest::testing::bind_copy_sections(
          std::span<const guest::CopyRow<RangedAttackRootCopy>>(kRangedAttackAIMainCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RangedAttackAI_Main>(root, sections));
      const guest::CopyRow<RangedPickCopy>* pick = nullptr;
      for (const auto& row : kRangedAiPickProjectileCopies)
        if (row.section == root.section)
          pick = &row;
      ASSERT_NE(pick, nullptr);
      guest::store<double>(rdram, pick->values.facing_split, 45.0);
      guest::store<double>(rdram, pick->values.aim_cone, 10.0);
      lay_out();
      for (size_t f = 0; f < frames.size(); ++f) {
        const std::string where = "section " + std::to_string(root.section) + " frame " + std::to_string(f + 1);
        const Frame& want = frames[f];
        events.clear();
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, root.address, script, false),
                  kScriptBlocked)
            << where;
        EXPECT_EQ(ai_state(script), want.state) << where;
        EXPECT_EQ(npc.state_timer(), want.timer) << where;
        EXPECT_EQ(npc.animation(), static_cast<uint32_t>(0x00C30000 + want.animation)) << where;
        EXPECT_EQ(find_enemy(rdram, 5).vars(kProjectileLaunchWord), want.launch5) << where;
        EXPECT_EQ(find_enemy(rdram, 6).vars(kProjectileLaunchWord), want.launch6) << where;
        EXPECT_EQ(find_enemy(rdram, 6).vars(kProjectileThrowerWord), want.thrower6) << where;
        EXPECT_EQ(events, want.base) << where;
      }
    });
  }
}

}  // namespace
}  // namespace ranged_attacker_cycle_test
}  // namespace game
