#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "attack_fixture.h"

namespace game::attack_testing {
namespace {

namespace ev = battle_event;

// One hit of the player on the main damage path: no counters, no statuses.
struct PlayerHitCase {
  int32_t power = 1, defence = 0, defence_boost = 0, attack_boost = 0;
  uint32_t elements = 0, flags = 0;
  int32_t hp = 20;
  bool halved = false;
  std::map<int32_t, int32_t> abilities;
  int8_t bonus_e = 0, bonus_f = 0, plus_two = 0, plus_one = 0, jump_bonus = 0, damage_bonus = 0, charge = 0;
  uint32_t part_flags = 0, harmless_elements = 0;
  int32_t badges = 0;
};

struct PlayerHitResult {
  int32_t damage, hp, event, result, charge;
};

// The damage routine worked out by hand, step by step, for the cases above.
PlayerHitResult player_hit_model(const PlayerHitCase& c) {
  const auto has = [&c](int32_t ability) {
    const auto it = c.abilities.find(ability);
    return it == c.abilities.end() ? 0 : it->second;
  };
  bool last = (c.flags & 0x20) != 0, marked = (c.flags & 0x240) != 0;
  if (last && (c.elements & 0x2) != 0 && (c.part_flags & 0x600) != 0)
    return {0, c.hp, ev::kReact34, marked ? 1 : 0, c.charge};
  const bool jump = (c.flags & 0x10) != 0 || (c.elements & 0x80) != 0;
  int32_t defence = c.defence;
  if ((c.elements & 0x8000000) != 0)
    defence = defence == 99 ? 999 : defence > 0 ? 0 : defence;
  else
    defence += c.defence_boost;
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
  attack += 2 * has(21) + has(34) - has(37);
  if (c.plus_one != 0)
    attack += 1;
  attack += c.attack_boost;
  int32_t charge = c.charge;
  for (const auto& [ability, points] : {std::pair{9, 1}, {36, 2}}) {
    if (has(ability) == 0)
      continue;
    charge += attack - points < 0 ? attack : points;
    attack -= points;
    charge = std::min(charge, 5);
  }
  if (has(10) != 0) {
    attack += 1;
    if (!marked) {
      attack = defence = 0;
      last = true;
    }
  }
  if (c.halved && attack > 0)
    attack = std::max(attack / 2, 1);
  if (last && (c.elements & 0x200) != 0 && (c.part_flags & 0x200) != 0) {
    defence = 0;
    attack = c.hp;
  }
  if ((c.elements & 0x40000000) != 0)
    attack = defence = 0;
  attack = std::min(attack, 99);
  if (attack < 0)
    defence = 0;
  int32_t damage = std::max(attack - defence, 0);
  if ((c.elements & 0x100000) != 0 && damage > 0)
    damage = std::max(damage + c.damage_bonus, 1);

  int32_t hp = c.hp, event, result;
  if (damage > 0) {
    event = ev::kHit;
    result = 0;
    if ((c.flags & 0x2000000) == 0 && (c.elements & c.harmless_elements) == 0) {
      hp -= damage;
      if (hp <= 0) {
        hp = 0;
        event = ev::kDeath;
      }
    }
  } else {
    result = 2;
    event = (c.elements & 0x40000000) != 0 && c.hp <= 0 ? ev::kDeath : ev::kZeroDamage;
  }
  if (last) {
    event = event == ev::kHit ? ev::kHitLast : event == ev::kZeroDamage ? ev::kZeroDamageLast : event;
    if (event == ev::kZeroDamageLast && hp <= 0)
      event = ev::kDeath;
    if ((c.elements & 0x202) != 0)
      event = event == ev::kHitLast ? ev::kReact14 : event == ev::kDeath ? ev::kDeath36 : event;
  } else if (event == ev::kDeath) {
    event = ev::kHit;
  }
  return {damage, hp, event, marked ? result + 1 : result, charge};
}

class PlayerAttackTest : public AttackTest {
 protected:
  void apply(const PlayerHitCase& c) {
    set_attack(c.elements, c.power, c.flags);
    set_defence(c.defence);
    target().defence_bonus() = static_cast<int8_t>(c.defence_boost);
    target().hp() = static_cast<int8_t>(c.hp);
    target().damage_sums(kDamageCounter) = 3;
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

  void check(const PlayerHitCase& c) {
    attack_log().target_events.clear();
    apply(c);
    const PlayerHitResult want = player_hit_model(c);
    EXPECT_EQ(call::calc_player_damage_enemy(rdram), want.result);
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

// The cases the routine's text singles out, then the bonuses one by one.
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

TEST_F(PlayerAttackTest, DamageFollowsTheModelOverTheSingledOutCases) {
  for (size_t i = 0; i < std::size(kPlayerHits); ++i) {
    SCOPED_TRACE(::testing::Message() << "case " << i);
    check(kPlayerHits[i]);
  }
}

TEST_F(PlayerAttackTest, DamageFollowsTheModelOverRandomAttacks) {
  std::mt19937 random(69);
  const auto pick = [&random](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  constexpr uint32_t kElements[] = {0x80, 0x100000, 0x40000000, 0x8000000, 0x200, 0x2, 0x40, 0x40000};
  constexpr uint32_t kFlags[] = {0x10, 0x20, 0x40, 0x200, 0x2000000};
  constexpr int32_t kDefences[] = {0, 1, 2, 5, 99};
  for (int32_t i = 0; i < 400; ++i) {
    PlayerHitCase c;
    c.power = pick(-3, 120);
    c.defence = kDefences[pick(0, 4)];
    c.defence_boost = pick(-2, 3);
    c.attack_boost = pick(-2, 3);
    for (const uint32_t bit : kElements)
      c.elements |= pick(0, 3) == 0 ? bit : 0;
    for (const uint32_t bit : kFlags)
      c.flags |= pick(0, 2) == 0 ? bit : 0;
    c.hp = pick(0, 60);
    c.halved = pick(0, 3) == 0;
    for (const int32_t ability : {9, 10, 21, 34, 36, 37})
      if (const int32_t count = pick(-3, 2); count > 0)
        c.abilities[ability] = count;
    c.bonus_e = static_cast<int8_t>(pick(-1, 3));
    c.bonus_f = static_cast<int8_t>(pick(-1, 3));
    c.plus_two = static_cast<int8_t>(pick(0, 1));
    c.plus_one = static_cast<int8_t>(pick(0, 1));
    c.jump_bonus = static_cast<int8_t>(pick(-1, 3));
    c.damage_bonus = static_cast<int8_t>(pick(-6, 4));
    c.charge = static_cast<int8_t>(pick(0, 5));
    c.part_flags = (pick(0, 2) == 0 ? 0x200u : 0u) | (pick(0, 5) == 0 ? 0x400u : 0u);
    c.harmless_elements = pick(0, 5) == 0 ? 0x80u : 0u;
    c.badges = pick(0, 4) == 0 ? pick(1, 2) : 0;
    SCOPED_TRACE(::testing::Message() << "draw " << i << " power " << c.power << " elements 0x" << std::hex
                                      << c.elements << " flags 0x" << c.flags);
    check(c);
    if (HasFailure())
      break;
  }
}

}  // namespace
}  // namespace game::attack_testing
