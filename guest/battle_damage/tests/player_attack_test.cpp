/*
 * Checks the player's damage routine and its probe by writing battle state into guest memory,
 * calling the routine and comparing what changed. Ordinary hits are compared with a second
 * calculation, player_hit_model, first over hand-picked cases and then over random ones; counters,
 * statuses, popups and the script entry points have expectations of their own. The routines change
 * HP, flags and the attack log in place, so a loop has to put back whatever its next pass depends
 * on before the call. The last test continues past the hit, through the enemy's death handler to
 * the battle's outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "attack_fixture.h"
#include "battle_actors/battle_outcome.h"
#include "battle_core/battle_launch.h"
#include "battle_damage/actor_properties.h"
#include "battle_damage/actor_status_natives.h"

namespace game::attack_testing {
namespace player_attack_test {
namespace {

namespace ev = battle_event;

// One hit of the player on the main damage path: no counters, no statuses.
struct PlayerHitCase {
  // Designated initializers must follow the order of declaration, so moving a field here breaks
  // the tables that name it. The bonuses and bit words default to 0, so a case names just what
  // departs from a plain hit.
  int32_t power = 1, defence = 0, defence_boost = 0, attack_boost = 0;
  uint32_t elements = 0, flags = 0;
  // Stored by apply in an int8_t, so 127 is the highest usable value; the table goes up to 120.
  int32_t hp = 20;
  bool halved = false;
  // Ability number to count; a number that is absent reads as 0 in the model.
  std::map<int32_t, int32_t> abilities;
  // bonus_e and bonus_f are added whenever they are nonzero, so -1 lowers the attack, while
  // jump_bonus counts only above 0. plus_two and plus_one are switches whose size does not matter.
  // charge is the starting value of a total that the model caps at 5.
  int8_t bonus_e = 0, bonus_f = 0, plus_two = 0, plus_one = 0, jump_bonus = 0, damage_bonus = 0, charge = 0;
  uint32_t part_flags = 0, harmless_elements = 0;
  int32_t badges = 0;
};

// damage is the computed amount even when HP is left alone, so it need not equal the HP lost.
// result is the routine's return value: 0 for a hit, 2 for no damage, plus 1 when flags holds 0x40
// or 0x200.
struct PlayerHitResult {
  int32_t damage, hp, event, result, charge;
};

// The damage routine worked out by hand, step by step, for the cases above.
PlayerHitResult player_hit_model(const PlayerHitCase& c) {
  const auto has = [&c](int32_t ability) {
    const auto it = c.abilities.find(ability);
    return it == c.abilities.end() ? 0 : it->second;
  };
  // Either of the bits 0x40 and 0x200 marks the hit. last can still be turned on further down, by
  // ability 10.
  bool last = (c.flags & 0x20) != 0, marked = (c.flags & 0x240) != 0;
  // Leaves before any arithmetic, so power 9 with element 0x2 on a part with 0x400 changes neither
  // HP nor charge. A hit made last by ability 10 does not come through here, because that happens
  // later.
  if (last && (c.elements & 0x2) != 0 && (c.part_flags & 0x600) != 0)
    return {0, c.hp, ev::kReact34, marked ? 1 : 0, c.charge};
  // Flag 0x10 is enough for jump_bonus, but bonus_e insists on element 0x80: power 3 with bonuses
  // 2 and 5 gives 5 under the flag alone and 10 under the element.
  const bool jump = (c.flags & 0x10) != 0 || (c.elements & 0x80) != 0;
  int32_t defence = c.defence;
  // This element drops a positive defence to 0 and ignores the boost: defence 3 with boost 2
  // becomes 0, and power 4 deals 4. Defence 99 is the exception and rises to 999, which no attack
  // under the cap of 99 gets through.
  if ((c.elements & 0x8000000) != 0)
    defence = defence == 99 ? 999 : defence > 0 ? 0 : defence;
  else
    defence += c.defence_boost;
  // Added after the element has had its say, so a part with this flag keeps 127 even where the
  // defence was dropped to 0.
  if ((c.part_flags & 0x2000) != 0)
    defence += 127;
  int32_t attack = c.badges + c.power;
  if (c.jump_bonus > 0 && jump)
    attack += c.jump_bonus;
  if (c.bonus_e != 0 && (c.elements & 0x80) != 0)
    attack += c.bonus_e;
  if (c.bonus_f != 0 && (c.elements & 0x240040) != 0)
    attack += c.bonus_f;
  if (c.plus_two != 0)
    attack += 2;
  // Abilities 21 and 34 add 2 and 1 per count, and 37 takes 1 away. With badges 2, power 3 and
  // counts 2, 1 and 3 the attack is 5 + 4 + 1 - 3 = 7.
  attack += 2 * has(21) + has(34) - has(37);
  if (c.plus_one != 0)
    attack += 1;
  attack += c.attack_boost;
  int32_t charge = c.charge;
  // Trades attack for charge, ability 9 first and then 36. The order matters when attack runs
  // short: power 2 with charge 1 gives 1 point to ability 9, then ability 36 finds 1 left, adds
  // that 1 and takes its full 2. The charge ends at 3 and the attack at -1.
  for (const auto& [ability, points] : {std::pair{9, 1}, {36, 2}}) {
    if (has(ability) == 0)
      continue;
    charge += attack - points < 0 ? attack : points;
    attack -= points;
    charge = std::min(charge, 5);
  }
  // A marked hit gains 1 attack. An unmarked one loses attack and defence and becomes the last
  // hit, so power 3 ends as kZeroDamageLast instead of kZeroDamage.
  if (has(10) != 0) {
    attack += 1;
    if (!marked) {
      attack = defence = 0;
      last = true;
    }
  }
  // Halving rounds down but leaves at least 1: 7 becomes 3 and 1 stays 1. The test for a positive
  // attack keeps 0 and negative values from being raised to 1.
  if (c.halved && attack > 0)
    attack = std::max(attack / 2, 1);
  // Sets the attack to the target's whole HP. This stands before the cap of 99, so 40 HP are taken
  // entirely while 120 HP leave 21.
  if (last && (c.elements & 0x200) != 0 && (c.part_flags & 0x200) != 0) {
    defence = 0;
    attack = c.hp;
  }
  // Comes after the steps that raise the attack, so it overrides them all, including the one that
  // takes the whole HP.
  if ((c.elements & 0x40000000) != 0)
    attack = defence = 0;
  attack = std::min(attack, 99);
  // Matters when the defence is negative too: attack -1 against defence -2 would otherwise come
  // out as 1 damage.
  if (attack < 0)
    defence = 0;
  int32_t damage = std::max(attack - defence, 0);
  // Applied after defence and after the cap, and only to a hit that already does damage, so it
  // cannot turn a 0 into a hit. Power 2 with bonus -5 gives 1, with bonus 3 gives 5.
  if ((c.elements & 0x100000) != 0 && damage > 0)
    damage = std::max(damage + c.damage_bonus, 1);

  int32_t hp = c.hp, event, result;
  if (damage > 0) {
    event = ev::kHit;
    result = 0;
    // Under this flag or a harmless element the damage is still reported and the event stays kHit,
    // but HP does not move: power 9 against 5 HP leaves 5.
    if ((c.flags & 0x2000000) == 0 && (c.elements & c.harmless_elements) == 0) {
      hp -= damage;
      if (hp <= 0) {
        hp = 0;
        event = ev::kDeath;
      }
    }
  } else {
    result = 2;
    // A target already at 0 HP can still die from an attack of this element, although the damage
    // is 0.
    event = (c.elements & 0x40000000) != 0 && c.hp <= 0 ? ev::kDeath : ev::kZeroDamage;
  }
  // Only a last hit reports a death. The checks run in this order because a zero-damage last hit
  // on a target at 0 HP first becomes kDeath, and that kDeath may then become kDeath36 under the
  // elements 0x2 or 0x200.
  if (last) {
    event = event == ev::kHit ? ev::kHitLast : event == ev::kZeroDamage ? ev::kZeroDamageLast : event;
    if (event == ev::kZeroDamageLast && hp <= 0)
      event = ev::kDeath;
    if ((c.elements & 0x202) != 0)
      event = event == ev::kHitLast ? ev::kReact14 : event == ev::kDeath ? ev::kDeath36 : event;
  } else if (event == ev::kDeath) {
    // HP has reached 0 but more hits follow, so the event stays kHit: power 25 against 20 HP sends
    // kHit without flag 0x20 and kDeath with it.
    event = ev::kHit;
  }
  return {damage, hp, event, marked ? result + 1 : result, charge};
}

// Puts a PlayerHitCase into guest memory with apply, and with check runs the routine once and
// compares it with player_hit_model. Because apply rewrites every input the model reads, many
// cases can run one after another in a single test.
class PlayerAttackTest : public AttackTest {
 protected:
  void apply(const PlayerHitCase& c) {
    set_attack(c.elements, c.power, c.flags);
    set_defence(c.defence);
    target().defence_bonus() = static_cast<int8_t>(c.defence_boost);
    target().hp() = static_cast<int8_t>(c.hp);
    // A nonzero start shows that the routine adds to this counter instead of overwriting it; check
    // expects 3 plus the damage.
    target().damage_sums(kDamageCounter) = 3;
    // An arbitrary old value that has to be replaced, even when the new damage is 0.
    target().last_damage() = 77;
    player().attack_bonus() = static_cast<int8_t>(c.attack_boost);
    player().status_key() = c.halved ? status::kShrink : 0;
    attack_log().abilities = c.abilities;
    attack_log().bonus_badges = c.badges;
    battle().player_effect_e_turns() = c.bonus_e;
    battle().player_effect_f_turns() = c.bonus_f;
    battle().player_attack_up_turns() = c.plus_two;
    battle().player_effect_11_turns() = c.plus_one;
    battle().bonus_shown_a() = static_cast<uint8_t>(c.jump_bonus);
    battle().damage_bonus() = c.damage_bonus;
    battle().bonus_amount() = c.charge;
    part().flags3() = c.part_flags;
    part().flags4() = c.harmless_elements;
  }

  // The model works from the case alone, not from guest memory, so it makes no difference that it
  // runs before the routine changes HP and charge.
  void check(const PlayerHitCase& c) {
    attack_log().target_events.clear();
    apply(c);
    const PlayerHitResult want = player_hit_model(c);
    EXPECT_EQ(call::calc_player_damage_enemy(rdram), want.result);
    // Comparing the whole list also catches a second event or none at all.
    EXPECT_EQ(target_events(), std::vector<int32_t>{want.event});
    EXPECT_EQ(target().hp(), want.hp);
    EXPECT_EQ(battle().hit_damage(), want.damage);
    EXPECT_EQ(target().last_damage(), want.damage);
    EXPECT_EQ(target().damage_sums(kDamageCounter), 3 + want.damage);
    EXPECT_EQ(battle().bonus_amount(), want.charge);
    EXPECT_EQ(battle().hit_source(), actor_id::kPlayer);
    EXPECT_EQ(battle().hit_target(), kTargetId);
  }
};

// The cases the routine singles out, then the bonuses one by one.
const PlayerHitCase kPlayerHits[] = {
    {.power = 150},
    {.power = 5, .defence = 3},
    {.power = 2, .defence = 5},
    {.power = 5, .defence = 0, .part_flags = 0x2000},  // +127 defence
    {.power = 25, .hp = 20},
    {.power = 25, .flags = 0x20, .hp = 20},
    {.power = 0, .elements = 0x40000000, .flags = 0x20, .hp = 0},
    {.power = 9, .elements = 0x40000000, .flags = 0x20, .hp = 5},
    {.power = 0, .abilities = {{9, 1}}, .charge = 2},
    {.power = 2, .abilities = {{9, 1}, {36, 1}}, .charge = 1},
    {.power = 6, .abilities = {{9, 1}, {36, 1}}, .charge = 4},
    {.power = 3, .flags = 0x40, .abilities = {{10, 1}}},
    {.power = 3, .flags = 0x200, .abilities = {{10, 1}}},
    {.power = 3, .abilities = {{10, 1}}},
    {.power = 7, .halved = true},
    {.power = 1, .halved = true},
    {.power = 4, .defence = 99, .elements = 0x8000000},
    {.power = 4, .defence = 3, .defence_boost = 2, .elements = 0x8000000},
    {.power = 4, .defence = 3, .defence_boost = 2},
    {.power = 1, .elements = 0x200, .flags = 0x20, .hp = 40, .part_flags = 0x200},
    {.power = 1, .elements = 0x200, .flags = 0x20, .hp = 120, .part_flags = 0x200},
    {.power = 1, .elements = 0x200, .hp = 40, .part_flags = 0x200},
    {.power = 2, .elements = 0x100000, .damage_bonus = -5},
    {.power = 2, .elements = 0x100000, .damage_bonus = 3},
    {.power = 3, .flags = 0x10, .bonus_e = 5, .jump_bonus = 2},
    {.power = 3, .elements = 0x80, .bonus_e = 5, .bonus_f = 7, .jump_bonus = 2},
    {.power = 3, .elements = 0x40000, .bonus_f = 7, .plus_two = 1, .plus_one = 1},
    {.power = 3, .abilities = {{21, 2}, {34, 1}, {37, 3}}, .badges = 2},
    {.power = 9, .flags = 0x2000000, .hp = 5},
    {.power = 9, .elements = 0x80, .hp = 5, .harmless_elements = 0x80},
    {.power = 9, .elements = 0x2, .flags = 0x20, .part_flags = 0x400},
    {.power = 9, .elements = 0x2, .flags = 0x60, .hp = 4},
    {.power = -3, .defence = 5},
};

// The trace prints the position in kPlayerHits, counted from 0, so inserting a case in the middle
// renumbers those after it.
TEST_F(PlayerAttackTest, DamageFollowsTheModelOverTheSingledOutCases) {
  for (size_t i = 0; i < std::size(kPlayerHits); ++i) {
    SCOPED_TRACE(::testing::Message() << "case " << i);
    check(kPlayerHits[i]);
  }
}

// Covers combinations the table does not name, such as ability 10 together with the element that
// takes the whole HP. The seed is fixed, so a failing draw comes back on the next run with the
// same library. Adding, removing or moving a pick changes all the draws that follow it.
TEST_F(PlayerAttackTest, DamageFollowsTheModelOverRandomAttacks) {
  std::mt19937 random(69);
  const auto pick = [&random](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  constexpr uint32_t kElements[] = {0x80, 0x100000, 0x40000000, 0x8000000, 0x200, 0x2, 0x40, 0x40000};
  constexpr uint32_t kFlags[] = {0x10, 0x20, 0x40, 0x200, 0x2000000};
  // 99 is included because the defence-dropping element treats it differently from other positive
  // values.
  constexpr int32_t kDefences[] = {0, 1, 2, 5, 99};
  for (int32_t i = 0; i < 400; ++i) {
    PlayerHitCase c;
    // Reaches past 99 to exercise the cap and below 0 to exercise the negative-attack rule.
    c.power = pick(-3, 120);
    c.defence = kDefences[pick(0, 4)];
    c.defence_boost = pick(-2, 3);
    c.attack_boost = pick(-2, 3);
    // Each element bit is set in about one draw of four, and each flag below in about one of
    // three, so several often meet in one attack.
    for (const uint32_t bit : kElements)
      c.elements |= pick(0, 3) == 0 ? bit : 0;
    for (const uint32_t bit : kFlags)
      c.flags |= pick(0, 2) == 0 ? bit : 0;
    c.hp = pick(0, 60);
    c.halved = pick(0, 3) == 0;
    // The pick gives six equally likely values of which 1 and 2 are kept, so an ability is present
    // about a third of the time.
    for (const int32_t ability : {9, 10, 21, 34, 36, 37})
      if (const int32_t count = pick(-3, 2); count > 0)
        c.abilities[ability] = count;
    c.bonus_e = static_cast<int8_t>(pick(-1, 3));
    c.bonus_f = static_cast<int8_t>(pick(-1, 3));
    c.plus_two = static_cast<int8_t>(pick(0, 1));
    c.plus_one = static_cast<int8_t>(pick(0, 1));
    // The -1 separates a test for "above 0" from a test for "not 0", which bonus_e and bonus_f
    // use.
    c.jump_bonus = static_cast<int8_t>(pick(-1, 3));
    c.damage_bonus = static_cast<int8_t>(pick(-6, 4));
    c.charge = static_cast<int8_t>(pick(0, 5));
    // Only part flags the model knows are drawn. Those of the touch counters, such as 0x10 or
    // 0x8000, would end the hit in a way the model does not describe.
    c.part_flags = (pick(0, 2) == 0 ? 0x200u : 0u) | (pick(0, 5) == 0 ? 0x400u : 0u);
    c.harmless_elements = pick(0, 5) == 0 ? 0x80u : 0u;
    c.badges = pick(0, 4) == 0 ? pick(1, 2) : 0;
    SCOPED_TRACE(::testing::Message() << "draw " << i << " power " << c.power << " elements 0x" << std::hex
                                      << c.elements << " flags 0x" << c.flags);
    check(c);
    // Stops at the first draw that fails, so its trace is not buried under later ones.
    if (HasFailure())
      break;
  }
}

// The probe: target statuses, part flags, elements, suppression and the spike shield.
struct ProbeCase {
  // The bits of the struck part, of the attack, and of the word that switches some counters off.
  uint32_t part_flags, elements, suppression;
  int8_t target_key_11, target_key_12, target_key_14, player_key_11;
  bool spike_shield;
  // -1 means a counter answered the probe and sent events; the other nonzero outcomes send none.
  int32_t outcome;
  std::vector<int32_t> sounds, player_events, target_events;
};
// Blocking conditions are followed by what lifts them. Part flag 0x800 gives 6 unless the attack
// has element 0x800, and target key 11 gives 7 unless the player has the same key. Part flag
// 0x10000 gives -1 unless suppression 0x4, element 0x10000000 or 0x80, or the spike shield is
// present.
const ProbeCase kPlayerProbes[] = {
    {0, 0, 0, 0, 0, 0, 0, false, 0, {}, {}, {}},
    {0x20, 0, 0, 0, 0, 0, 0, false, 6, {}, {}, {}},
    {0, 0, 0, 0, 0, 14, 0, false, 6, {}, {}, {}},
    {0x800, 0, 0, 0, 0, 0, 0, false, 6, {}, {}, {}},
    {0x800, 0x800, 0, 0, 0, 0, 0, false, 0, {}, {}, {}},
    {0, 0, 0, 0, 12, 0, 0, false, 8, {0x10C}, {}, {}},
    {0x10, 0x80, 0, 0, 0, 0, 0, false, 4, {0x108}, {}, {}},
    {0x10, 0x80, 0, 0, 0, 0, 0, true, 0, {}, {}, {}},
    {0x10000, 0, 0, 0, 0, 0, 0, false, -1, {0x108}, {ev::kReact42}, {ev::kReact27}},
    {0x10000, 0, 0x4, 0, 0, 0, 0, false, 0, {}, {}, {}},
    {0x10000, 0x10000000, 0, 0, 0, 0, 0, false, 0, {}, {}, {}},
    {0x10000, 0x80, 0, 0, 0, 0, 0, false, 0, {}, {}, {}},
    {0x10000, 0, 0, 0, 0, 0, 0, true, 0, {}, {}, {}},
    {0, 0, 0, 11, 0, 0, 0, false, 7, {}, {}, {}},
    {0, 0, 0, 11, 0, 0, 11, false, 0, {}, {}, {}},
};

// Each case gets a fresh log and rewrites all four status keys, so nothing carries over from the
// one before.
TEST_F(PlayerAttackTest, ProbeSaysWhetherTheAttackCanTouchTheTarget) {
  for (size_t i = 0; i < std::size(kPlayerProbes); ++i) {
    const ProbeCase& c = kPlayerProbes[i];
    SCOPED_TRACE(::testing::Message() << "case " << i);
    // next_script is carried over because it is the running address for started script records; a
    // default log would lose it.
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    set_attack(c.elements, 1, 0, c.suppression);
    player_stats(rdram).hp() = 10;
    part().flags3() = c.part_flags;
    target().status_key_11() = c.target_key_11;
    target().status_key_12() = c.target_key_12;
    target().transparency_key() = c.target_key_14;
    player().status_key_11() = c.player_key_11;
    // Ability 2 is what the table calls the spike shield.
    if (c.spike_shield)
      attack_log().abilities[2] = 1;
    // Cleared so that the last check proves the probe names its target even when the outcome says
    // it cannot be touched.
    battle().hit_target() = 0;
    EXPECT_EQ(call::test_player_attack(rdram), c.outcome);
    EXPECT_EQ(attack_log().sounds, c.sounds);
    EXPECT_EQ(attack_log().player_events, c.player_events);
    EXPECT_EQ(target_events(), c.target_events);
    EXPECT_EQ(battle().hit_target(), kTargetId);
  }
}

// The counters of parts that hurt a toucher: the player takes 1 and the hit ends.
struct CounterCase {
  // suppression and abilities hold the ways to avoid a counter, such as ability 2 against part
  // flag 0x10 and ability 7 against 0x2.
  uint32_t part_flags, elements, suppression;
  std::map<int32_t, int32_t> abilities;
  int32_t sound, player_event, target_event;  // 0: no counter, the hit lands
};
// A counter that fires is followed by the same part with one thing that stops it. Part flag 0x10
// answers element 0x80 here with events and -1, where the probe gives 4 and sends none.
const CounterCase kPlayerCounters[] = {
    {0x10, 0x80, 0, {}, 0x108, ev::kReact42, ev::kReact27},
    {0x10, 0x80, 0, {{2, 1}}, 0, 0, 0},
    {0x8000, 0, 0, {}, 0xE2, ev::kReact44, ev::kReact34},
    {0x8000, 0x40, 0, {}, 0, 0, 0},
    {0x2, 0, 0, {}, 0xE2, ev::kReact44, ev::kReact28},
    {0x2, 0, 0x10, {}, 0, 0, 0},
    {0x2, 0, 0, {{7, 1}}, 0, 0, 0},
    {0x200000, 0, 0, {}, 0x108, ev::kReact42, ev::kReact27},
    {0x200000, 0, 0x80, {}, 0, 0, 0},
    {0x200000, 0x10000000, 0, {}, 0, 0, 0},
};

// A firing counter replaces the hit: the player goes from 10 to 9 HP and the target keeps 20. When
// it is avoided, power 4 lands and leaves 16.
TEST_F(PlayerAttackTest, TouchCountersHurtThePlayerInsteadOfTheTarget) {
  for (size_t i = 0; i < std::size(kPlayerCounters); ++i) {
    const CounterCase& c = kPlayerCounters[i];
    SCOPED_TRACE(::testing::Message() << "case " << i);
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    attack_log().abilities = c.abilities;
    set_attack(c.elements, 4, 0, c.suppression);
    player_stats(rdram).hp() = 10;
    target().hp() = 20;
    part().flags3() = c.part_flags;
    const int32_t outcome = call::calc_player_damage_enemy(rdram);
    if (c.sound == 0) {
      EXPECT_EQ(outcome, 0);
      EXPECT_EQ(target().hp(), 16);
      EXPECT_TRUE(attack_log().player_events.empty());
      continue;
    }
    EXPECT_EQ(outcome, -1);
    EXPECT_EQ(attack_log().sounds, std::vector<int32_t>{c.sound});
    EXPECT_EQ(attack_log().player_events, std::vector<int32_t>{c.player_event});
    EXPECT_EQ(target_events(), std::vector<int32_t>{c.target_event});
    EXPECT_EQ(player_stats(rdram).hp(), 9);
    EXPECT_EQ(target().hp(), 20);
  }
}

// Unlike the touch counters, the shock follows a hit that has already landed, so -1 is returned
// although the target lost 5 HP. Key 11 or part flag 0x80 causes it; ability 19 or element 0x20
// prevents it.
TEST_F(PlayerAttackTest, ACharmedTargetShocksThePlayerAfterTheFullHit) {
  struct Case {
    int8_t target_key_11;
    uint32_t part_flags, elements;
    bool shock_guard;
    bool shocked;
  };
  const Case cases[] = {{11, 0, 0, false, true},
                        {0, 0x80, 0, false, true},
                        {11, 0, 0, true, false},
                        {11, 0, 0x20, false, false},
                        {0, 0, 0, false, false}};
  for (const Case& c : cases) {
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    if (c.shock_guard)
      attack_log().abilities[19] = 1;
    set_attack(c.elements, 5);
    player_stats(rdram).hp() = 10;
    target().hp() = 20;
    target().status_key_11() = c.target_key_11;
    part().flags3() = c.part_flags;
    EXPECT_EQ(call::calc_player_damage_enemy(rdram), c.shocked ? -1 : 0);
    EXPECT_EQ(target().hp(), 15);  // the hit itself lands either way
    // The shock makes the hit a last hit.
    EXPECT_EQ(target_events(), std::vector<int32_t>{c.shocked ? ev::kHitLast : ev::kHit});
    EXPECT_EQ(attack_log().player_events,
              c.shocked ? std::vector<int32_t>{ev::kContactRecoil} : std::vector<int32_t>{});
    // Element 0x20 makes a spark of its own, so the case without a shock still counts one.
    EXPECT_EQ(attack_log().sparks.size(), (c.shocked ? 1u : 0u) + ((c.elements & 0x20) != 0 ? 1u : 0u));
    // Counted rather than compared as a whole list, since the log may hold other sounds besides
    // this one.
    EXPECT_EQ(std::count(attack_log().sounds.begin(), attack_log().sounds.end(), 0x37A), c.shocked ? 1 : 0);
  }
}

// Power 0 against defence 5 does no damage and returns 2, yet the event is kHitLast rather than
// kZeroDamageLast because a status took hold.
TEST_F(PlayerAttackTest, AStatusThatTakesMakesAZeroDamageLastHitCountAndStartsItsScripts) {
  // The last argument packs the status bits with the turns from bit 8 up, here 3, and the chance
  // in the low byte, here 60.
  set_attack(0, 0, 0x20, 0, 0x1000 | 0x4000 | 0x8000 | (3 << 8) | 60);
  set_defence(5);
  attack_log().taking_kinds = {6};
  EXPECT_EQ(call::calc_player_damage_enemy(rdram), 2);
  EXPECT_EQ(attack_log().rolls, (std::vector<std::pair<int32_t, int32_t>>{{6, 32}, {3, 35}}));
  EXPECT_EQ(target_events(), std::vector<int32_t>{ev::kHitLast});
  EXPECT_EQ(battle().status_inflicted(), 1);
  EXPECT_TRUE(attack_log().bursts.empty());
  // Asserted, because the two records read next exist only if both scripts were started.
  ASSERT_EQ(attack_log().scripts, (std::vector<addr_t>{0x802945E0, 0x8029466C}));
  // The records lie just below next_script in the order they were started, so the older one is two
  // sizes back.
  const ScriptInstance stop(rdram, attack_log().next_script - 2 * ScriptInstance::kSize);
  const ScriptInstance given(rdram, attack_log().next_script - ScriptInstance::kSize);
  EXPECT_EQ(stop.localWords(0), 10);
  EXPECT_EQ(stop.localWords(1), 20);
  EXPECT_EQ(stop.localWords(2), 30);
  EXPECT_EQ(given.localWords(3), static_cast<int32_t>(target().address()));
  EXPECT_NE(std::find(attack_log().sounds.begin(), attack_log().sounds.end(), 0x2031), attack_log().sounds.end());
  EXPECT_NE(std::find(attack_log().sounds.begin(), attack_log().sounds.end(), 0xE3), attack_log().sounds.end());
  EXPECT_EQ(attack_log().flashes, std::vector<addr_t>{target().address()});
}

// With power 4 the three cases are a hit that is not the last, a last hit that leaves 16 of 20 HP,
// and a last hit that kills at 3 HP.
TEST_F(PlayerAttackTest, StatusesAreTriedOnlyOnALastHitThatDidNotKill) {
  struct Case {
    uint32_t flags;
    int32_t hp;
    bool tried;
  };
  for (const Case& c : {Case{0, 20, false}, Case{0x20, 20, true}, Case{0x20, 3, false}}) {
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    set_attack(0, 4, c.flags, 0, 0x80000 | 100);
    target().hp() = static_cast<int8_t>(c.hp);
    call::calc_player_damage_enemy(rdram);
    EXPECT_EQ(attack_log().rolls.size(), c.tried ? 1u : 0u);
  }
}

// Key 12 stops the hit without an event, and the marked flag 0x40 makes the outcome 1 instead of
// 0. Flag 0x800 goes a different way: power 50 takes nothing from 20 HP, but a zero-damage event
// is sent and a last hit still rolls for its status.
TEST_F(PlayerAttackTest, StatusTwelveAndTheNoDamageFlagTakeTheirOwnPaths) {
  target().status_key_12() = status::kStatus12;
  set_attack(0, 5, 0x40);
  EXPECT_EQ(call::calc_player_damage_enemy(rdram), 1);
  EXPECT_TRUE(target_events().empty());
  EXPECT_EQ(attack_log().bursts, (std::vector<std::vector<int32_t>>{{0, 1, 1}}));
  EXPECT_EQ(attack_log().counts, (std::vector<std::vector<int32_t>>{{0, 0, 0}}));
  EXPECT_EQ(target().hp(), 20);

  // The key has to go first, or the cases below would take the path just checked.
  target().status_key_12() = 0;
  for (const auto& [flags, event, outcome] :
       {std::tuple{0x800u, ev::kZeroDamage, 2}, {0x820u, ev::kZeroDamageLast, 2}, {0xA00u, ev::kZeroDamage, 3}}) {
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    set_attack(0, 50, flags, 0, 0x1000 | 100);
    EXPECT_EQ(call::calc_player_damage_enemy(rdram), outcome);
    EXPECT_EQ(target_events(), std::vector<int32_t>{event});
    EXPECT_EQ(target().hp(), 20);
    EXPECT_EQ(attack_log().rolls.size(), (flags & 0x20) != 0 ? 1u : 0u);
  }
}

// The draw must be below the chance: with 50, a draw of 49 sends kReact57 in place of kHitLast and
// a draw of 50 does not. Under the sleep key even 10 fails. The outcome stays 0 throughout.
TEST_F(PlayerAttackTest, TheChanceRollOfALastHitSendsItsOwnEvent) {
  target().blueprint().escape_chance() = 50;
  for (const auto& [draw, key, sent] :
       {std::tuple{49, int8_t{0}, true}, {50, int8_t{0}, false}, {10, status::kSleep, false}}) {
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    battle_testing::queued_draws() = {draw};
    set_attack(0x1000, 5, 0x20, 0, 100);
    battle().attack_status_chance() = 100;
    target().hp() = 20;
    target().status_key() = key;
    EXPECT_EQ(call::calc_player_damage_enemy(rdram), 0);
    EXPECT_EQ(target_events(), std::vector<int32_t>{sent ? ev::kReact57 : ev::kHitLast});
  }
}

TEST_F(PlayerAttackTest, PopupsAndSoundsFollowTheHit) {
  struct Case {
    uint32_t elements, harmless, actor_flags;
    int32_t power, defence;
    std::vector<std::vector<int32_t>> counts;
    size_t hit_effects, bursts;
    // 0 stands for a case in which no sound at all is expected.
    int32_t last_sound;
  };
  // The elements 0x40 and 0x20000000 change the first number of the count popup. A harmless
  // element silences everything, while actor flag 0x2000000 drops the popup and the effect but
  // keeps the sound. Power 1 against defence 4 gives a burst instead of a count.
  const Case cases[] = {
      {0, 0, 0, 5, 0, {{1, 5, 0}}, 1, 0, 0xE9},
      {0x40, 0, 0, 5, 0, {{0, 5, 0}}, 1, 0, 0xE9},
      {0x20000000, 0, 0, 5, 0, {{0, 5, 0}}, 1, 0, 0xE9},
      {0x2, 0, 0, 5, 0, {{1, 5, 0}}, 1, 0, 0xEA},
      {0x8, 0, 0, 5, 0, {{1, 5, 0}}, 1, 0, 0xEB},
      {0x20, 0, 0, 5, 0, {{1, 5, 0}}, 1, 0, 0x37B},
      {0x80, 0x80, 0, 5, 0, {}, 0, 0, 0},
      {0, 0, 0x2000000, 5, 0, {}, 0, 0, 0xE9},
      {0, 0, 0, 1, 4, {}, 0, 1, 0x10C},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(::testing::Message() << "case " << i);
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    set_attack(c.elements, c.power);
    set_defence(c.defence);
    part().flags4() = c.harmless;
    target().flags() = c.actor_flags;
    target().hp() = 20;
    call::calc_player_damage_enemy(rdram);
    EXPECT_EQ(attack_log().counts, c.counts);
    EXPECT_EQ(attack_log().hit_effects.size(), c.hit_effects);
    EXPECT_EQ(attack_log().bursts.size(), c.bursts);
    if (c.last_sound != 0) {
      // back() on an empty vector is undefined, so the test stops here when nothing was played.
      ASSERT_FALSE(attack_log().sounds.empty());
      EXPECT_EQ(attack_log().sounds.back(), c.last_sound);
    } else {
      EXPECT_TRUE(attack_log().sounds.empty());
    }
    EXPECT_EQ(attack_log().timed, std::vector<addr_t>{target().address()});
  }
}

TEST_F(PlayerAttackTest, BurstBadgesPlayTheSoundOfTheirCount) {
  // Indexed by the count of ability 15. The 0 at 7 means that the effect still appears but brings
  // no sound of its own.
  constexpr int32_t kSounds[] = {0, 0x372, 0xF1, 0xDC, 0x2072, 0x2073, 0x205B, 0};
  for (int32_t n = 0; n <= 7; ++n) {
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    attack_log().abilities[15] = n;
    set_attack(0, 5);
    call::calc_player_damage_enemy(rdram);
    EXPECT_EQ(std::count(attack_log().effects.begin(), attack_log().effects.end(), "7e"), n > 0 ? 1 : 0);
    // One entry is the sound of the hit itself; the badge sound, if there is one, comes before it.
    EXPECT_EQ(attack_log().sounds.size(), kSounds[n] != 0 ? 2u : 1u);
    if (kSounds[n] != 0) {
      EXPECT_EQ(attack_log().sounds.front(), kSounds[n]);
    }
  }
}

// The first half has element 0x1000000 and a marked hit, giving rating 5. The second has ability
// 10 and no mark, giving rating 1, no damage and a streak reset.
TEST_F(PlayerAttackTest, ActionCommandSuccessRatesTheHitAndAFailedCommandUnderAbilityTenMisses) {
  player().sounds().sounds(5) = 0x3A0;
  set_attack(0x1000000, 5, 0x40);
  EXPECT_EQ(call::calc_player_damage_enemy(rdram), 1);
  EXPECT_EQ(attack_log().ratings, (std::vector<std::pair<int32_t, addr_t>>{{5, target().address()}}));
  EXPECT_EQ(attack_log().plain_sounds, std::vector<int32_t>{0x231});
  EXPECT_EQ(attack_log().sounds.front(), 0x3A0);

  attack_log() = AttackLog{.next_script = attack_log().next_script};
  attack_log().abilities[10] = 1;
  set_attack(0, 5, 0x10);
  target().hp() = 20;
  EXPECT_EQ(call::calc_player_damage_enemy(rdram), 2);
  // The routine itself turns the attack into a last hit: 0x10, set above, is gone and 0x20 has
  // taken its place.
  EXPECT_EQ(battle().flags1() & 0x270u, 0x20u);
  EXPECT_EQ(attack_log().ratings, (std::vector<std::pair<int32_t, addr_t>>{{1, target().address()}}));
  EXPECT_EQ(attack_log().streak_resets, std::vector<addr_t>{target().address()});
}

// The script functions write the attack context, run the routine and store its outcome.
TEST_F(PlayerAttackTest, HitFunctionsSetTheContextFromTheirArguments) {
  struct Case {
    uint32_t mode, before, after;
  };
  // A mode replaces the bits it governs and leaves others alone: 0x840 over 0x280 clears 0x200 and
  // 0x80, whereas 0x1000000 survives a mode of 0.
  const Case modes[] = {{0x30, 0, 0x30},
                        {0x10, 0x20, 0x10},
                        {0x20, 0x10, 0x20},
                        {0, 0x30, 0},
                        {0x40 | 0x800, 0x280, 0x840},
                        {0x200 | 0x80, 0x840, 0x280},
                        {0, 0x1000000, 0x1000000}};
  for (const Case& c : modes) {
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    battle().flags1() = c.before;
    target().hp() = 20;
    // The fourth argument comes to 0x3FF. Its low byte 0xFF is stored as chance 0, and the bits
    // above it give 3 turns.
    const ScriptInstance script = script_with_args(
        {testing::LW(1), 0x8, 0x10, 0x00000305 | (0xFF << 0), testing::LW(2), static_cast<int32_t>(c.mode)});
    // The power is passed as a reference to this local word, so it must be written before the
    // call.
    script.localWords(2) = 6;
    EXPECT_EQ(PlayerHitTarget(rdram, script, true), kScriptDoneGoOn);
    // 0x10 and 0x20 are masked out here; the two are checked together after the loop.
    EXPECT_EQ(battle().flags1() & ~0x20u & ~0x10u, c.after & ~0x20u & ~0x10u) << std::hex << c.mode;
    EXPECT_EQ(battle().attack_flags2(), 0x10u);
    EXPECT_EQ(battle().attack_status_chance(), 0);
    EXPECT_EQ(battle().attack_status_turns(), 3);
    EXPECT_EQ(battle().attack_power(), 6);
    EXPECT_EQ(battle().damage_bonus(), 0);
    EXPECT_EQ(battle().chosen_target(), static_cast<uint16_t>(kTargetId));
    // Mode 0x840 does no damage and is marked, so 2 + 1 = 3 is stored; mode 0x280 is marked and
    // hits, which stores 1.
    EXPECT_EQ(script.localWords(1),
              (c.mode & 0x800) != 0 ? 2 + ((c.after & 0x240) != 0 ? 1 : 0) : ((c.after & 0x240) != 0 ? 1 : 0));
  }
  // Both first- and last-hit bits of a mode land together.
  battle().flags1() = 0;
  PlayerHitTarget(rdram, script_with_args({testing::LW(1), 0, 0, 0, 1, 0x30}), true);
  EXPECT_EQ(battle().flags1() & 0x30u, 0x30u);

  // This variant takes the damage bonus, -5, between the power and the mode. The word 0x12C splits
  // into chance 0x2C and 1 turn.
  const ScriptInstance bonus = script_with_args({testing::LW(1), 0x100000, 0, 0x0000012C, 3, -5, 0});
  target().hp() = 20;
  EXPECT_EQ(PlayerHitTargetWithBonus(rdram, bonus, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().damage_bonus(), -5);
  EXPECT_EQ(battle().attack_status_chance(), 0x2C);
  EXPECT_EQ(battle().attack_status_turns(), 1);
  EXPECT_EQ(target().hp(), 19);  // 3 - 5 is at least 1
}

// An outcome of -1 ends the script instead of being stored, so the 42 placed in its result word
// must survive. An ordinary outcome such as 7 is stored and the script goes on.
TEST_F(PlayerAttackTest, ACounterEndsTheCallingScriptWithoutStoringTheOutcome) {
  part().flags3() = 0x10;
  player_stats(rdram).hp() = 10;
  const ScriptInstance hit = script_with_args({testing::LW(1), 0x80, 0, 0, 3, 0});
  hit.localWords(1) = 42;
  EXPECT_EQ(PlayerHitTarget(rdram, hit, true), kScriptEnded);
  EXPECT_EQ(hit.localWords(1), 42);

  part().flags3() = 0x10000;
  const ScriptInstance probe = script_with_args({testing::LW(1), 0, 0, 0, 3, 0});
  probe.localWords(1) = 42;
  EXPECT_EQ(PlayerProbeTarget(rdram, probe, true), kScriptEnded);
  EXPECT_EQ(probe.localWords(1), 42);

  // Clears the counter, so that the same script record can be used again for a probe that stores
  // its outcome.
  part().flags3() = 0;
  target().status_key_11() = 11;
  EXPECT_EQ(PlayerProbeTarget(rdram, probe, true), kScriptDoneGoOn);
  EXPECT_EQ(probe.localWords(1), 7);
}

// The parts are numbered 5 and 6, neither of which the attack aims at, so the search runs through
// the whole list and both routines answer 6.
TEST_F(PlayerAttackTest, AMissingPartMissesAndSaysSo) {
  part().blueprint().index() = 5;
  const ActorPartRecord second(rdram, alloc(ActorPartRecord::kSize));
  // The second part needs a blueprint of its own before its index can be written through it.
  second.blueprint_ptr() = alloc(PartBlueprint::kSize);
  second.blueprint().index() = 6;
  part().next() = second.address();
  set_attack(0, 5);
  EXPECT_EQ(call::calc_player_damage_enemy(rdram), 6);
  EXPECT_EQ(call::test_player_attack(rdram), 6);
  EXPECT_EQ(target().hp(), 20);
  EXPECT_TRUE(target_events().empty());
}

// The hit goes on to the battle's outcome: the death event reaches the last enemy's own
// handler, which dismisses the defeated enemy as an enemy's death handler does, and the
// outcome check then ends the battle in victory. A hit that leaves HP ends nothing. The
// event and the start of the enemy's handler are the real ones here; only the freeing of
// the dismissed record is a recorder.
addr_t death_handler = 0;
// Sends the one handler under test to the real launcher and other bytecode to the fixture's
// recorder, so unrelated scripts do not run.
ScriptInstance launch_death_handler(guest::Rdram rdram, addr_t bytecode, int32_t priority, int32_t state) {
  return bytecode == death_handler ? launch_script(rdram, bytecode, priority, state)
                                   : on_launch(rdram, bytecode, priority, state);
}

// The hit goes on to the battle's outcome: the death event of the attack's last hit reaches
// the last enemy's own handler, which dismisses the defeated enemy as an enemy's death
// handler does, and the outcome check then ends the battle in victory. The event and the
// start of the enemy's handler are the real ones here; only the freeing of the dismissed
// record is a recorder.
TEST_F(PlayerAttackTest, AHitThatTakesTheLastEnemysHpEndsTheBattleInVictory) {
  stand_in(call::send_event_to_actor.address, guest::entry<&send_event_to_actor>);
  stand_in(call::launch_script.address, guest::entry<&launch_death_handler>);
  stand_in(call::btl_delete_actor.address, battle_testing::record_only<call::btl_delete_actor.address>);
  // Must be set before the hit, because launch_death_handler recognises the handler by this
  // address.
  death_handler = alloc(0x40);
  // Reads the actor's event code into a local word and dismisses the actor itself if that code is
  // kDeath; other events fall through to the end.
  testing::Bytecode(rdram, death_handler)
      .op(testing::op::CALL_NATIVE, testing::ADDR(call::ReadActorEventCode.address), actor_id::kSelf, testing::LW(0))
      .op(testing::op::WHEN_EQUAL, testing::LW(0), battle_event::kDeath)
      .op(testing::op::CALL_NATIVE, testing::ADDR(call::DismissEnemyActor.address), actor_id::kSelf)
      .op(testing::op::WHEN_END)
      .end();
  constexpr int32_t kAfterMoveState = 14;
  target().script_source(BattleActor::kEventSlot) = death_handler;
  // Flag 0x20 is essential: without it the same blow would send kHit, and the handler would
  // dismiss nobody.
  apply({.power = 5, .flags = 0x20, .hp = 3});  // the attack's last hit
  call::calc_player_damage_enemy(rdram);
  data::battle_state(rdram) = kAfterMoveState;
  EXPECT_EQ(call::btl_finish_if_enemies_gone(rdram), 0) << "the enemy is still there until its handler runs";
  // The hit only starts the handler; this frame runs it, and with that the enemy's slot is
  // emptied.
  frames(1);
  EXPECT_EQ(target().hp(), 0);
  EXPECT_EQ(battle().enemy_actors(3), 0u);
  EXPECT_EQ(battle_testing::calls_to(call::btl_delete_actor.address).size(), 1u);
  EXPECT_EQ(call::btl_finish_if_enemies_gone(rdram), 1);
  EXPECT_EQ(data::battle_state(rdram), kBattleStateVictory);
}

}  // namespace
}  // namespace player_attack_test
}  // namespace game::attack_testing
