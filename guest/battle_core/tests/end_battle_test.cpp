// The state that ends a battle in the field: the fade, the stage's post-battle script, the
// clean-up in its order and the switch back to the field or, after a defeat that ends the
// game, to the battle code's defeat map. Every routine of another system is a recording
// stand-in at its guest address.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "battle_core/battle_record.h"
#include "boot_core/game_status.h"
#include "boot_core_testing/game_data.h"
#include "game_states/encounter_records.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"

namespace game {
namespace {

using guest::addr_t;

struct Call {
  std::string name;
  uint32_t a0;
  bool operator==(const Call&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Call& c) { return out << c.name << "(" << c.a0 << ")"; }
};
std::vector<Call>& calls() {
  static std::vector<Call> log;
  return log;
}
int32_t script_live = 1;
constexpr addr_t kScriptRecord = 0x80500000, kStage = 0x80510000, kStageEntry = 0x80510100;

template <const char* Name>
void record(uint8_t*, recomp_context* ctx) {
  calls().push_back({Name, static_cast<uint32_t>(ctx->r4)});
}
// A routine without arguments.
template <const char* Name>
void record_call(uint8_t*, recomp_context*) {
  calls().push_back({Name, 0});
}
constexpr char kUnlock[] = "btl_cam_unlock", kPreset[] = "btl_cam_use_preset_unless_locked",
               kRgb[] = "screen_overlay_set_rgb", kPoint[] = "screen_overlay_set_point",
               kTerminate[] = "terminate_all_scripts", kDelete[] = "btl_delete_actor",
               kDeletePlayer[] = "btl_delete_player_actor", kPurge[] = "purge_battle_effects",
               kGroup[] = "windows_select_group", kResume[] = "status_bar_resume",
               kDone[] = "set_encounter_battle_done", kMode[] = "switch_game_mode", kLaunch[] = "launch_script",
               kFind[] = "find_map_indices_by_name";

class EndBattleTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    using recomp::overlays::replace_function;
    replace_function(0x8024E600, record_call<kUnlock>);
    replace_function(0x8024E40C, record<kPreset>);
    replace_function(0x80137E10, record<kRgb>);
    replace_function(0x80137E4C, record<kPoint>);
    replace_function(0x802C4114, record_call<kTerminate>);
    replace_function(0x80240BBC, record<kDelete>);
    replace_function(0x80240D68, record<kDeletePlayer>);
    replace_function(0x8005A4E0, record_call<kPurge>);
    replace_function(0x80147EC4, record<kGroup>);
    replace_function(0x800E9B30, record_call<kResume>);
    replace_function(0x8003E514, record<kDone>);
    replace_function(0x800334F0, record<kMode>);
    replace_function(0x802C33E0, [](uint8_t* rdram, recomp_context* ctx) {
      calls().push_back({kLaunch, static_cast<uint32_t>(ctx->r4)});
      guest::store<int32_t>(rdram, kScriptRecord + 0x144, 77);  // the script's id
      ctx->r2 = static_cast<int32_t>(kScriptRecord);
    });
    replace_function(0x802C4164, [](uint8_t*, recomp_context* ctx) { ctx->r2 = script_live; });
    replace_function(0x8005ABF8, [](uint8_t* rdram, recomp_context* ctx) {
      calls().push_back({kFind, static_cast<uint32_t>(ctx->r4)});
      guest::store<int16_t>(rdram, static_cast<addr_t>(ctx->r5), 3);
      guest::store<int16_t>(rdram, static_cast<addr_t>(ctx->r6), 4);
      ctx->r2 = 1;
    });
    calls().clear();
    script_live = 1;
    const BattleRecord battle = battle_record(rdram);
    for (addr_t i = 0; i < BattleRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, battle.address() + i, 0);
    battle.flags1() = BattleRecord::kActorsLive;
    battle.fade_step() = 100;
    battle.player_actor() = 0x80600000;
    battle.enemy_actors(2) = 0x80600200;
    battle.enemy_actors(5) = 0x80600500;
    current_battle_stage_entry(rdram) = kStageEntry;
    guest::store<uint32_t>(rdram, kStageEntry + 4, kStage);
    guest::store<uint32_t>(rdram, kStage + 0x10, 0x80520000);
    encounter_status(rdram).battle_outcome() = 0;
    battle_state(rdram) = kBattleStateEndBattle;
    battle_substate(rdram) = 0;
  }
  // The state's own step; the state machine's dispatch to it is tested with the machine.
  void frame() { btl_state_update_end_battle(rdram); }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(EndBattleTest, AWonBattleFadesOutRunsThePostBattleScriptAndReturnsToTheField) {
  const BattleRecord battle = battle_record(rdram);
  battle.coin_bonus() = 6;
  battle.turn_bonus_kind() = 4;
  frame();
  EXPECT_EQ(btl_fade_amount(rdram), 0);
  EXPECT_EQ(battle_substate(rdram), 1);
  std::vector<int32_t> fades;
  while (battle_substate(rdram) == 1) {
    frame();
    fades.push_back(btl_fade_amount(rdram));
  }
  EXPECT_EQ(fades, (std::vector<int32_t>{100, 200, 255, 255}));
  EXPECT_TRUE(calls().empty());
  frame();
  EXPECT_EQ(battle_substate(rdram), 3);
  EXPECT_EQ(battle.flags1() & BattleRecord::kActorsLive, 0u);
  EXPECT_EQ(battle.running_script(), kScriptRecord);
  EXPECT_EQ(battle.running_script_id(), 77);
  EXPECT_EQ(calls(), (std::vector<Call>{{kLaunch, 0x80520000}}));
  frame();
  EXPECT_EQ(battle_substate(rdram), 3);  // the script still runs
  calls().clear();
  script_live = 0;
  frame();
  EXPECT_EQ(calls(), (std::vector<Call>{{kTerminate, 0},
                                        {kDelete, 0x80600200},
                                        {kDelete, 0x80600500},
                                        {kDeletePlayer, 0x80600000},
                                        {kPurge, 0},
                                        {kGroup, 0},
                                        {kDone, 1},
                                        {kMode, 9}}));
  const EncounterStatusRecord encounter = encounter_status(rdram);
  EXPECT_EQ(encounter.coin_triple(), 1);
  EXPECT_EQ(battle.turn_bonus_kind(), 0);
  EXPECT_EQ(encounter.coin_bonus(), 6);
  EXPECT_EQ(battle_state(rdram), 0);
  EXPECT_EQ(battle_substate(rdram), 0);
  EXPECT_EQ(battle_state_drawn(rdram), 0);
}

TEST_F(EndBattleTest, ADefeatThatEndsTheGameGoesToTheDefeatMap) {
  encounter_status(rdram).battle_outcome() = 1;
  battle_record(rdram).flags2() = BattleRecord::kSpecialMode;
  guest::store<uint32_t>(rdram, kStage + 0x10, 0);  // no post-battle script
  battle_record(rdram).partner_actor() = 0x80600100;
  frame();
  EXPECT_EQ(calls(), (std::vector<Call>{{kUnlock, 0}, {kPreset, 1}, {kRgb, 0}, {kPoint, 0}}));
  calls().clear();
  btl_fade_amount(rdram) = 255;
  frame();
  frame();
  EXPECT_EQ(battle_substate(rdram), 4);
  EXPECT_TRUE(calls().empty());
  frame();
  EXPECT_EQ(calls(), (std::vector<Call>{{kTerminate, 0},
                                        {kDelete, 0x80600200},
                                        {kDelete, 0x80600500},
                                        {kDelete, 0x80600100},
                                        {kDeletePlayer, 0x80600000},
                                        {kPurge, 0},
                                        {kGroup, 0},
                                        {kResume, 0},
                                        {kFind, kBtlDefeatMapName},
                                        {kMode, 6}}));
  EXPECT_EQ(status.area(), 3);
  EXPECT_EQ(status.room(), 4);
  EXPECT_EQ(status.entry(), 0);

  // A defeat the battle marks as not ending the game goes back to the field.
  SetUp();
  encounter_status(rdram).battle_outcome() = 1;
  battle_record(rdram).flags1() |= BattleRecord::kDefeatIsNotOver;
  frame();
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace game
