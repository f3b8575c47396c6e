// The start of a turn stepped frame by frame: the per-turn resets, the enemies' turn order,
// the low-HP abilities, the phase scripts (or the enemies' event scripts) launched with
// their owners and waited for, and the next state; and the turn bonus rolls against a
// model of their own over many seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "battle_state_fixture.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {
namespace battle_state_turn_start_test {
namespace {

// Checks the start-of-turn state by planting a battle in guest memory, stepping frames and
// comparing the words left behind. The fixture puts a player in state 5 for each test, and the
// tests then add enemies, a partner and scripts before the first frame, because that frame does
// the resets, the ordering and the script launches. Later frames only wait for the scripts and
// pick the next state. The bonus rolls are called directly instead, and their recorded random
// draws are replayed through a separate model. Tests that run several cases replant between them,
// so handles from an earlier case belong to the old layout.
class TurnStartTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    plant();
  }
  // SetUp runs once per test, so each row of a table comes through here; the plant must follow
  // fresh() to put back the player handle, the HP and state 5.
  void next_case() {
    fresh();
    plant();
  }
  // HP 10 is above the 5 at which the low-HP marks begin, and zero uses makes a bonus roll return
  // before it draws, so a test sees either effect only when it asks for it.
  void plant() {
    player = place_actor(actor_id::kPlayer);
    player_stats(rdram).hp() = 10;
    player_stats(rdram).coinless_victories() = 0;  // no turn bonus uses
    call::btl_enter_state(rdram, 5);
  }

  // A phase of 0 leaves the enemy without a phase script, and the state then launches nothing for
  // it.
  BattleActor enemy(int32_t slot, int8_t priority, float home_x, addr_t phase = 0) {
    const BattleActor e = place_actor(actor_id::enemy(slot));
    e.turn_priority() = priority;
    e.home().x() = home_x;
    e.script_source(BattleActor::kPhaseSlot) = phase;
    return e;
  }
  // Only turn_count() entries are read, so ids left beyond the count cannot affect a comparison.
  std::vector<int16_t> turn_order() {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < battle().turn_count(); ++i)
      out.push_back(battle().turn_order(i));
    return out;
  }

  // A null placeholder until plant() assigns the placed actor.
  BattleActor player{nullptr, 0};
};

TEST_F(TurnStartTest, TheFirstFrameResetsTheTurnAndOrdersTheEnemies) {
  BattleRecord b = battle();
  b.bonus_shown_a() = 3;
  b.bonus_shown_b() = 4;
  // Of these bits only 0x80 must remain after the frame. 0x8000000 goes too, because HP 10 earns
  // no low-HP mark.
  b.flags2() = 0x1E | 0x1000000 | 0x8000000 | 0x80;
  b.room_set_byte() = 2;
  b.player_effect_e_turns() = 5;
  b.player_effect_f_turns() = 6;
  b.turn_cursor() = 9;
  player.status_display_delay() = 7;
  const BattleActor partner = place_actor(actor_id::kPartner);
  partner.status_display_delay() = 7;
  // Priorities 5, 7, (empty), 5, 9 in slots 0, 1, 3 and 4: the exchanges leave the two 5s
  // in the reverse of their slots.
  enemy(0, 5, 0.0f);
  enemy(1, 7, 0.0f);
  enemy(3, 5, 0.0f);
  enemy(4, 9, 0.0f);
  frame();
  // Exchanging whenever a later key is strictly greater gives this order: 5,7,5,9 becomes 7,5,5,9,
  // then 9,5,5,7 with 0x204 first, and the last exchange brings 0x201 forward and sends 0x200
  // behind 0x203. A stable sort would leave 0x200 before 0x203 and fail here.
  EXPECT_EQ(turn_order(), (std::vector<int16_t>{0x204, 0x201, 0x203, 0x200}));
  EXPECT_EQ(b.turn_cursor(), 0);
  EXPECT_EQ(b.bonus_shown_a(), 0);
  EXPECT_EQ(b.bonus_shown_b(), 0);
  EXPECT_EQ(b.flags2(), 0x80u);
  EXPECT_EQ(b.flags1() & 0x4000000u, 0x4000000u);
  EXPECT_EQ(b.player_effect_e_turns(), 0);
  EXPECT_EQ(b.player_effect_f_turns(), 0);
  for (const BattleActor ally : {player, partner}) {
    // Both bits of the mask must be set; comparing with the mask itself fails if only one is.
    EXPECT_EQ(ally.flags() & 0xC000000u, 0xC000000u);
    EXPECT_EQ(ally.status_display_delay(), 0);
  }

  // The kept effects survive the next turn start.
  next_case();
  // The assignment replaces the whole word, so kActorsLive has to be given again beside the two
  // bits under which the effect turns are kept.
  battle().flags1() = BattleRecord::kActorsLive | 0x10000000 | 0x20000000;
  battle().player_effect_e_turns() = 5;
  battle().player_effect_f_turns() = 6;
  frame();
  EXPECT_EQ(battle().player_effect_e_turns(), 5);
  EXPECT_EQ(battle().player_effect_f_turns(), 6);
  EXPECT_EQ(battle().flags1() & 0x4000000u, 0u);
  EXPECT_EQ(battle().turn_count(), 0);
}

// The exchanges never swap equal keys, by priority or by home x.
TEST_F(TurnStartTest, EqualKeysAreNeverExchanged) {
  struct Case {
    bool by_x;
    std::vector<int8_t> priorities;
    std::vector<float> homes;
    std::vector<int16_t> order;
  };
  // In the home x rows the priorities would give another order, and in the first row the homes
  // would, so a sort by the wrong key shows. In the second row 2,3,3 takes one exchange to 3,2,3
  // and another to 3,3,2, which keeps 0x201 ahead of 0x202.
  const Case cases[] = {
      {false, {3, 3, 3}, {0.0f, -5.0f, 5.0f}, {0x200, 0x201, 0x202}},
      {false, {2, 3, 3}, {0.0f, 0.0f, 0.0f}, {0x201, 0x202, 0x200}},
      {true, {1, 2, 3}, {7.0f, 7.0f, 7.0f}, {0x200, 0x201, 0x202}},
      {true, {3, 2, 1}, {9.0f, 7.0f, 7.0f}, {0x201, 0x202, 0x200}},
  };
  for (const Case& c : cases) {
    next_case();
    // This bit belongs to flags1; the same value in flags2 goes with the low-HP marks.
    if (c.by_x)
      battle().flags1() |= 0x8000000;
    for (size_t i = 0; i < c.priorities.size(); ++i)
      enemy(static_cast<int32_t>(i), c.priorities[i], c.homes[i]);
    frame();
    EXPECT_EQ(turn_order(), c.order);
  }
}

// With distinct keys the order is a plain sort: by descending priority, or by ascending
// home x when the battle asks for that.
TEST_F(TurnStartTest, DistinctKeysSortByPriorityOrByHomeX) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    next_case();
    const bool by_x = round % 2 == 1;
    if (by_x)
      battle().flags1() |= 0x8000000;
    // The keys run from -30 to 39 in steps of 3, so they are distinct, fit the signed priority
    // byte, and stay exact as floats when scaled by 1.5.
    std::vector<int32_t> keys(24);
    for (int32_t i = 0; i < 24; ++i)
      keys[static_cast<size_t>(i)] = i * 3 - 30;
    std::shuffle(keys.begin(), keys.end(), random);
    std::vector<std::pair<int32_t, int16_t>> model;
    // About a third of the slots stay empty, so the order also has to be gathered across gaps.
    for (int32_t slot = 0; slot < 24; ++slot) {
      if (random() % 3 == 0)
        continue;
      const int32_t key = keys[static_cast<size_t>(slot)];
      enemy(slot, static_cast<int8_t>(key), static_cast<float>(key) * 1.5f);
      // Negating the key turns the ascending sort into descending priority. As keys are distinct,
      // the id beside it never decides the order.
      model.emplace_back(by_x ? key : -key, static_cast<int16_t>(0x200 + slot));
    }
    std::sort(model.begin(), model.end());
    std::vector<int16_t> expected;
    for (const auto& [key, id] : model)
      expected.push_back(id);
    frame();
    EXPECT_EQ(turn_order(), expected);
  }
}

TEST_F(TurnStartTest, TheLowHpAbilitiesMarkTheirBits) {
  struct Case {
    int8_t hp;
    std::set<int32_t> abilities;
    bool special;
    uint8_t marks;
  };
  // Ability 20 marks 1 at HP 1 or less and takes precedence over ability 30, which marks 2 up to
  // HP 5. So with both abilities HP 1 gives 1, HP 2 gives 2 and HP 6 gives 0, while special mode
  // gives 0 even at HP 1.
  const Case cases[] = {
      {1, {20, 30}, false, 1}, {1, {30}, false, 2}, {2, {20, 30}, false, 2}, {5, {30}, false, 2},
      {6, {20, 30}, false, 0}, {1, {20}, true, 0},  {0, {20}, false, 1},     {-3, {}, false, 0},
  };
  for (const Case& c : cases) {
    // The braces widen the int8_t, which would otherwise be streamed as a character.
    SCOPED_TRACE(::testing::Message() << "hp " << int{c.hp} << " special " << c.special);
    next_case();
    player_stats(rdram).hp() = c.hp;
    stand_ins().active_abilities = c.abilities;
    // The bit is set beforehand so that the rows without a mark show it being cleared.
    battle().flags2() = c.special ? BattleRecord::kSpecialMode | 0x8000000 : 0x8000000;
    // A stale 4 shows that the byte is written afresh; merging the new mark into it would leave 5
    // or 6.
    battle().danger_marks() = 4;
    frame();
    EXPECT_EQ(battle().danger_marks(), c.marks);
    EXPECT_EQ((battle().flags2() & 0x8000000) != 0, c.marks != 0);
  }
}

// Every enemy's and then the partner's phase script with cue 10, waited for until the
// longest ends; then the player's turn (the partner's in special mode) or the victory.
TEST_F(TurnStartTest, ThePhaseScriptsRunToTheirEndBeforeTheAlliesTurn) {
  struct Case {
    const char* what;
    bool special;
    bool defeated;
    int32_t state;
  };
  for (const Case& c : {Case{"normal", false, false, 7}, Case{"special mode", true, false, 8},
                        Case{"no enemy left", false, true, 26}}) {
    SCOPED_TRACE(c.what);
    next_case();
    if (c.special)
      battle().flags2() = BattleRecord::kSpecialMode;
    // The scripts last 3, 6 and 9 frames, so a wait that watched only the first enemy, or only the
    // enemies, would end too early. The enemy in slot 2 has no script and must not hold up the
    // others.
    const BattleActor a = enemy(0, 1, 0.0f, wait_script(3));
    const BattleActor none = enemy(2, 2, 0.0f);
    const BattleActor d = enemy(5, 3, 0.0f, wait_script(6));
    const BattleActor partner = place_actor(actor_id::kPartner);
    partner.script_source(BattleActor::kPhaseSlot) = wait_script(9);
    // The player has a script source too, so its empty running-script word below proves it was
    // passed over and not merely that there was nothing to launch.
    player.script_source(BattleActor::kPhaseSlot) = wait_script(9);
    world().enemies_defeated = c.defeated;
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 5);
    EXPECT_EQ(battle().situation(), 10);
    // The literal 3 here and below relies on being the same slot as kPhaseSlot.
    expect_actor_script(a.script_id(BattleActor::kPhaseSlot), 0x200, a.script_source(3));
    expect_actor_script(d.script_id(BattleActor::kPhaseSlot), 0x205, d.script_source(3));
    expect_actor_script(partner.script_id(BattleActor::kPhaseSlot), 0x100, partner.script_source(3));
    EXPECT_EQ(a.script(BattleActor::kPhaseSlot), find_script_by_id(rdram, a.script_id(3)).address());
    EXPECT_EQ(none.script(BattleActor::kPhaseSlot), 0u);
    EXPECT_EQ(player.script(BattleActor::kPhaseSlot), 0u) << "the player gets none";
    // The partner's script is the longest: the state waits for it.
    int frames = 0;
    // The bound of 100 turns a state that never ends into a failed check instead of a hang.
    while (data::battle_state(rdram) == 5 && frames < 100) {
      // Looked at before every frame, so the victory check may come only in the frame that leaves
      // the state, even when the enemies are already defeated.
      EXPECT_TRUE(calls_to(call::btl_finish_if_enemies_gone.address).empty());
      frame();
      ++frames;
    }
    EXPECT_GE(frames, 9);
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_EQ(calls_to(call::btl_finish_if_enemies_gone.address).size(), 1u);
    // A nonzero word after the wait therefore does not mean that the script is still running.
    EXPECT_NE(a.script(BattleActor::kPhaseSlot), 0u) << "the wait leaves the running-script words";
  }
}

TEST_F(TurnStartTest, TheGameStatusModesRunAwayOrRaiseTheEnemiesEvent) {
  game_status(rdram).saved_flag_74() = 4;
  enemy(0, 1, 0.0f, wait_script(3));
  frame();
  EXPECT_EQ(data::battle_state(rdram), 24);
  // The turn order is already built when the state is left for 24.
  EXPECT_EQ(battle().turn_count(), 1);
  EXPECT_EQ(battle().situation(), 0) << "no phase script starts";

  next_case();
  game_status(rdram).saved_flag_74() = 3;
  const BattleActor a = enemy(1, 1, 0.0f, wait_script(3));
  a.script_source(BattleActor::kEventSlot) = wait_script(5);
  const BattleActor b = enemy(4, 1, 0.0f);
  const BattleActor partner = place_actor(actor_id::kPartner);
  // At 50 frames this script would stretch the wait if it were launched by mistake; in this mode
  // only the enemies' event scripts run.
  partner.script_source(BattleActor::kPhaseSlot) = wait_script(50);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 10);
  EXPECT_EQ(a.last_event(), 32);
  EXPECT_EQ(b.last_event(), 0) << "an enemy without an event script gets no event";
  expect_actor_script(a.script_id(BattleActor::kEventSlot), 0x201, a.script_source(2));
  EXPECT_EQ(a.script(BattleActor::kPhaseSlot), 0u);
  EXPECT_EQ(partner.script(BattleActor::kPhaseSlot), 0u);
  EXPECT_GE(frames_until_change(), 5);
  EXPECT_EQ(data::battle_state(rdram), 7);
}

// An independent reading of the two bonus rolls over the recorded draws.
struct BonusModel {
  bool special = false;
  bool odds = false;
  int8_t armed = 0, uses = 0, kind = 0;
  int16_t countdown = 0;

  // Replays one roll over the recorded draws. `next` is the caller's cursor, which carries on from
  // turn to turn and moves once per draw taken, so a missing, extra or differently ranged draw is
  // noticed.
  void roll(const std::vector<std::pair<int32_t, int32_t>>& draws, size_t& next, bool opening) {
    const auto take = [&](int32_t n) {
      // EXPECT does not stop the function, so the test after it is what prevents a read past the
      // end.
      EXPECT_LT(next, draws.size());
      if (next >= draws.size())
        return 0;
      EXPECT_EQ(draws[next].first, n);
      return draws[next++].second;
    };
    // An armed 3 or 4 blocks the roll until it is consumed, while an armed 1 or 2 can be replaced.
    if (special || armed == 3 || armed == 4 || uses <= 0)
      return;
    if (countdown <= 0) {
      const int32_t r = take(100);
      // With these odds kind 4 cannot come up: 45 gives 1, 46 gives 2 and 91 gives 3. With the
      // others, 81 and above give 4.
      if (odds)
        kind = static_cast<int8_t>(r <= 45 ? 1 : (r <= 90 ? 2 : 3));
      else
        kind = static_cast<int8_t>(r <= 30 ? 1 : (r <= 60 ? 2 : (r <= 80 ? 3 : 4)));
      if (!opening)
        countdown = static_cast<int16_t>(take(10) + 6);
      else
        countdown = static_cast<int16_t>(kind == 4 ? take(8) + 5 : take(5) + 5);
    }
    // An opening roll may draw kind 1 or 2 with its countdown but does not lower it: draws 60 and
    // 5 leave kind 2 at 10.
    if (opening && kind != 3 && kind != 4)
      return;
    if (countdown > 1) {
      countdown = static_cast<int16_t>(countdown - 1);
    } else {
      // Arming spends one use and zeroes the countdown, so the next roll that is not blocked draws
      // a new kind.
      countdown = 0;
      armed = kind;
      uses = static_cast<int8_t>(uses - 1);
    }
  }
};

TEST_F(TurnStartTest, TheBonusRollsAgreeWithAModelOverManySeeds) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const EnemyRecord enemy_record(rdram, alloc(EnemyRecord::kSize));
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 setup(seed);
    // The rolls draw from this generator and the test's own choices from `setup`, so adding a
    // choice does not shift the game's draws. Clearing the record lets `next` start at 0.
    world().random.seed(seed);
    world().draws.clear();
    BonusModel m;
    m.special = setup() % 8 == 0;
    m.odds = setup() % 3 == 0;
    m.armed = static_cast<int8_t>(setup() % 6 == 0 ? 3 + setup() % 2 : 0);
    // Uses run from -1 to 3 and the countdown below from -2 to 11, so both sides of each zero test
    // are covered.
    m.uses = static_cast<int8_t>(static_cast<int32_t>(setup() % 5) - 1);
    m.kind = static_cast<int8_t>(1 + setup() % 4);
    m.countdown = static_cast<int16_t>(static_cast<int32_t>(setup() % 14) - 2);
    // The special odds are read from the current enemy's record, so they need an encounter.
    // Otherwise half the seeds have none and must roll with the ordinary odds.
    const bool with_encounter = m.odds || setup() % 2 == 0;
    enemy_record.flags() = m.odds ? 0x40000u | 0x1u : 0x1u;
    encounter_status(rdram).current_enemy() = with_encounter ? enemy_record.address() : 0;
    battle().flags2() = m.special ? BattleRecord::kSpecialMode : 0;
    battle().turn_bonus_kind() = m.armed;
    stats.coinless_victories() = m.uses;
    stats.battle_bytes(1) = static_cast<uint8_t>(m.kind);
    stats.coinless_victory_word() = m.countdown;
    size_t next = 0;
    for (int turn = 0; turn < 24; ++turn) {
      const bool opening = setup() % 4 == 0;
      if (opening)
        call::btl_roll_opening_strike_bonus(rdram);
      else
        call::btl_roll_turn_bonus(rdram);
      // The model follows the call because it reads the draws that the call has just recorded.
      m.roll(world().draws, next, opening);
      // ASSERT ends the test at the first difference, since every later turn would build on it.
      ASSERT_EQ(battle().turn_bonus_kind(), m.armed) << "turn " << turn;
      ASSERT_EQ(stats.coinless_victories(), m.uses) << "turn " << turn;
      ASSERT_EQ(static_cast<int8_t>(stats.battle_bytes(1)), m.kind) << "turn " << turn;
      ASSERT_EQ(stats.coinless_victory_word(), m.countdown) << "turn " << turn;
      ASSERT_EQ(next, world().draws.size()) << "every draw is one the model made";
      // A state consumes an armed kind now and then.
      if (setup() % 3 == 0) {
        // Without this an armed 3 or 4 would block all the remaining turns of the seed.
        battle().turn_bonus_kind() = 0;
        m.armed = 0;
      }
    }
  }
}

// The cases the rolls are known by, with the draws written out.
TEST_F(TurnStartTest, TheBonusRollsNamedCases) {
  struct Case {
    const char* what;
    bool opening;
    int8_t armed, uses, kind;
    int16_t countdown;
    std::vector<int32_t> draws;
    int8_t armed_after, uses_after, kind_after;
    int16_t countdown_after;
  };
  // In the first row 31 picks kind 2 and 3 gives a countdown of 9, lowered to 8 in the same call.
  // For the opening roll, 81 picks kind 4 and 8 gives 13, lowered to 12.
  const Case cases[] = {
      {"a new roll lowers its countdown at once", false, 0, 2, 1, 0, {31, 3}, 0, 2, 2, 8},
      {"a countdown of 1 arms without a roll", false, 0, 2, 2, 1, {}, 2, 1, 2, 0},
      {"kind 4 from the top draws", false, 0, 1, 1, -1, {100, 0}, 0, 1, 4, 5},
      {"an armed kind 3 blocks the roll", false, 3, 2, 1, 0, {}, 3, 2, 1, 0},
      {"no uses", false, 0, 0, 1, 0, {}, 0, 0, 1, 0},
      {"the opening roll leaves kind 2 alone", true, 0, 2, 2, 4, {}, 0, 2, 2, 4},
      {"the opening roll counts kind 3", true, 0, 2, 3, 4, {}, 0, 2, 3, 3},
      {"the opening roll draws kind 4's countdown from 8", true, 0, 2, 1, 0, {81, 8}, 0, 2, 4, 12},
      {"the opening roll draws kind 2's countdown from 5", true, 0, 2, 1, 0, {60, 5}, 0, 2, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    world().next_draws.assign(c.draws.begin(), c.draws.end());
    battle().turn_bonus_kind() = c.armed;
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.coinless_victories() = c.uses;
    stats.battle_bytes(1) = static_cast<uint8_t>(c.kind);
    stats.coinless_victory_word() = c.countdown;
    if (c.opening)
      call::btl_roll_opening_strike_bonus(rdram);
    else
      call::btl_roll_turn_bonus(rdram);
    EXPECT_EQ(battle().turn_bonus_kind(), c.armed_after);
    EXPECT_EQ(stats.coinless_victories(), c.uses_after);
    EXPECT_EQ(static_cast<int8_t>(stats.battle_bytes(1)), c.kind_after);
    EXPECT_EQ(stats.coinless_victory_word(), c.countdown_after);
    // Rows with an empty list also prove that nothing was drawn.
    EXPECT_EQ(world().draws.size(), c.draws.size());
  }
}

}  // namespace
}  // namespace battle_state_turn_start_test
}  // namespace game::battle_testing
