// The end of a turn (state 6), stepped frame by frame: the enemies' scripts waited for, the
// walk back, what is reset for the next turn, the star power refill, the phase scripts at
// the turn's end with their cue and owners, and the next turn's start.

#include <gtest/gtest.h>

#include <vector>

#include "battle_turn_fixture.h"
#include "game_data/player_stats.h"

namespace game {
namespace battle_state_end_turn_test {
namespace {

using turn_testing::BattleTurnTest;
using turn_testing::calls_to;
using turn_testing::world;

constexpr uint32_t kInFront = 0x100000;

class EndTurnTest : public BattleTurnTest {
 protected:
  void SetUp() override {
    BattleTurnTest::SetUp();
    fresh_battle(6);
  }
};

TEST_F(EndTurnTest, ATurnEndsAfterTheEnemiesScriptsWithTheAlliesBackAndResetAndThePhaseScripts) {
  const BattleActor partner = add_partner();
  const BattleActor acted = add_enemy(0), reacting = add_enemy(2), quiet = add_enemy(7);
  acted.script_source(1) = lasting_script();
  acted.script_source(3) = lasting_script();
  reacting.script_source(2) = lasting_script();
  reacting.script_source(3) = lasting_script();
  partner.script_source(3) = lasting_script();
  player.script_source(3) = lasting_script();  // the player has no phase script at a turn's end
  // The enemies' scripts of the turn, still running.
  for (const auto& [actor, slot] : {std::pair{acted, 1}, std::pair{reacting, 2}}) {
    const ScriptInstance script = launch_script(rdram, actor.script_source(slot), 10, 0);
    actor.script(slot) = script.address();
    actor.script_id(slot) = script.scriptId();
  }
  battle().flags1() = kInFront | 0x400000 | 0x1;
  battle().flags2() = 0x10000 | 0x2;
  player.home().set(-95.0f, 0.0f, 0.0f);
  partner.home().set(-60.0f, 0.0f, -10.0f);
  player.position().set(-95.0f, 0.0f, 0.0f);
  partner.position().set(-60.0f, 0.0f, -10.0f);
  player.flags() = 0x8000000;
  partner.flags() = 0x8000000;
  player.status_display_delay() = 4;
  partner.status_display_delay() = 5;
  player_stats(rdram).star_power_bars() = 2;
  player_stats(rdram).star_power() = 100;

  frame();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 0);
  end_script(reacting, 2);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 0) << "the turn script of the enemy that acted still runs";
  EXPECT_EQ(reacting.script(2), 0u);
  EXPECT_TRUE(calls_to(call::btl_cam_use_preset_unless_locked.address).empty());
  end_script(acted, 1);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 11);
  EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), std::vector<int32_t>{2});
  EXPECT_EQ(player.flags(), 0x4000000u);
  EXPECT_EQ(partner.flags(), 0x4000000u);
  EXPECT_TRUE(world().launches.empty());
  // Four more frames: the walk's last step and its snap, then the reset in the same frame.
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 11);
  }
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  // Each ally stands in the other's place and makes it its home.
  EXPECT_FLOAT_EQ(player.position().x(), -60.0f);
  EXPECT_FLOAT_EQ(player.position().z(), -10.0f);
  EXPECT_FLOAT_EQ(partner.position().x(), -95.0f);
  EXPECT_FLOAT_EQ(partner.position().z(), 0.0f);
  EXPECT_FLOAT_EQ(player.home().x(), -60.0f);
  EXPECT_FLOAT_EQ(player.home().z(), -10.0f);
  EXPECT_FLOAT_EQ(partner.home().x(), -95.0f);
  EXPECT_FLOAT_EQ(partner.home().z(), 0.0f);
  EXPECT_EQ(battle().flags1(), 0x1u);
  EXPECT_EQ(battle().flags2(), 0x2u);
  EXPECT_EQ(player.flags(), 0xC000000u);
  EXPECT_EQ(partner.flags(), 0xC000000u);
  EXPECT_EQ(player.status_display_delay(), 0);
  EXPECT_EQ(partner.status_display_delay(), 0);
  EXPECT_EQ(calls_to(call::btl_refresh_player_anim_table.address).size(), 1u);
  EXPECT_EQ(player_stats(rdram).star_power(), 132);

  // Every enemy with a phase script, in slot order, then the partner; all with cue 11.
  ASSERT_EQ(world().launches.size(), 3u);
  EXPECT_EQ(world().launches[0].source, acted.script_source(3).get());
  EXPECT_EQ(world().launches[1].source, reacting.script_source(3).get());
  EXPECT_EQ(world().launches[2].source, partner.script_source(3).get());
  for (const auto& l : world().launches) {
    EXPECT_EQ(l.cue, 11);
    EXPECT_EQ(l.priority, 10);
    EXPECT_EQ(l.flags, 0);
  }
  EXPECT_EQ(running(acted, 3).ownerActorId(), 0x200);
  EXPECT_EQ(running(reacting, 3).ownerActorId(), 0x202);
  EXPECT_EQ(running(partner, 3).ownerActorId(), 0x100);
  EXPECT_EQ(quiet.script(3), 0u);
  EXPECT_EQ(player.script(3), 0u);

  for (const BattleActor& a : {acted, reacting}) {
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 2);
    end_script(a, 3);
  }
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2) << "the partner's phase script still runs";
  end_script(partner, 3);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 5);
  EXPECT_EQ(data::battle_substate(rdram), 0);
  EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), (std::vector<int32_t>{2, 2}));
  // The state makes no outcome checks of its own.
  EXPECT_TRUE(calls_to(call::btl_finish_if_player_down.address).empty());
  EXPECT_TRUE(calls_to(call::btl_finish_if_enemies_gone.address).empty());
}

// A quiet turn end takes one frame; allies that stand in their own places, or a special-mode
// battle, have no walk (the special mode keeps its exchanged places).
TEST_F(EndTurnTest, WithoutAWalkTheNextTurnStartsAtOnce) {
  struct Case {
    const char* what;
    uint32_t flags1, flags2;
    bool partner;
  };
  const Case cases[] = {
      {"own places", 0, 0, true},
      {"special mode", kInFront, 0x40, true},
      {"no partner", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(6);
    if (c.partner)
      add_partner().position().set(3.0f, 0.0f, 4.0f);
    battle().flags1() = c.flags1;
    battle().flags2() = c.flags2;
    frame();
    EXPECT_EQ(data::battle_state(rdram), 5);
    EXPECT_EQ(battle().flags1(), c.flags1);
    EXPECT_EQ(player.flags(), 0xC000000u);
    if (c.partner) {
      const BattleActor partner(rdram, battle().partner_actor());
      EXPECT_FLOAT_EQ(partner.position().x(), 3.0f);
      EXPECT_EQ(partner.flags(), 0xC000000u);
    }
  }
}

// 32/256 of a bar at every turn end, never beyond the bars; a value past them is set back.
TEST_F(EndTurnTest, StarPowerRefillsUpToItsBars) {
  struct Case {
    int16_t power;
    int8_t bars;
    int16_t after;
  };
  const Case cases[] = {{0, 3, 32},    {100, 1, 132}, {740, 3, 768},  {768, 3, 768},
                        {900, 3, 768}, {0, 0, 0},     {1792, 7, 1792}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.power << " of " << static_cast<int>(c.bars));
    fresh_battle(6);
    player_stats(rdram).star_power_bars() = c.bars;
    player_stats(rdram).star_power() = c.power;
    frame();
    EXPECT_EQ(player_stats(rdram).star_power(), c.after);
  }
}

}  // namespace
}  // namespace battle_state_end_turn_test
}  // namespace game
