/*
 * Tests how the partner's attack on a target is resolved and how damage is delivered back to the
 * partner. The main damage path is compared with a small model of the same rules, first over
 * picked cases and then over seeded random ones; probes, counters, statuses, ratings and script
 * functions are checked against tables or fixed values. Each test writes its inputs into the
 * battle state through the fixture, calls the routine on rdram, then reads back the state and the
 * attack log. Both outlive a single call, so a loop has to reset what it compares before the next
 * case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "attack_fixture.h"

namespace game::attack_testing {
namespace partner_attack_test {
namespace {

namespace ev = battle_event;

// One hit of the partner on the main damage path: no counters, no statuses.
struct PartnerHitCase {
  // The defaults describe a hit of 1 on an undefended target with 20 hp, so a row names just what
  // it changes. check() narrows hp and both boosts to int8_t, so they have to stay within -128 to
  // 127.
  int32_t power = 1, defence = 0, defence_boost = 0, attack_boost = 0;
  // In flags, 0x20 makes the hit the last one, and 0x40 or 0x200 marks it, which adds 1 to the
  // result.
  uint32_t elements = 0, flags = 0;
  int32_t hp = 20;
  bool halved = false;
  int8_t damage_bonus = 0;
  // These fill flags3 and flags4 of the target's part. A bit shared by elements and
  // harmless_elements leaves the hp alone while the damage is still reported.
  uint32_t part_flags = 0, harmless_elements = 0;
};

// The damage is not cut to the hp that was left: power 30 on 10 hp gives damage 30 and hp 0. The
// result is 0 for a hit and 2 for zero damage, or 1 and 3 when the hit is marked.
struct PartnerHitResult {
  int32_t damage, hp, event, result;
};

// The partner's damage routine worked out by hand for the cases above.
PartnerHitResult partner_hit_model(const PartnerHitCase& c) {
  // The flag 0x240 is two separate marks, and either of them is enough.
  const bool last = (c.flags & 0x20) != 0, marked = (c.flags & 0x240) != 0;
  // This reaction comes before any arithmetic, so power and defence do not matter: damage is 0 and
  // the hp stays as it was. It needs the last hit, element 0x2 and part flag 0x200 or 0x400.
  if (last && (c.elements & 0x2) != 0 && (c.part_flags & 0x600) != 0)
    return {0, c.hp, ev::kReact34, marked ? 1 : 0};
  // With element 0x8000000 a positive defence drops to 0, except that 99 becomes 999 and so still
  // stops everything under the attack cap of 99. The defence boost is skipped on this path: power
  // 4 against 3 with a boost of 2 deals 4, not 0.
  int32_t defence = c.defence;
  if ((c.elements & 0x8000000) != 0)
    defence = defence == 99 ? 999 : defence > 0 ? 0 : defence;
  else
    defence += c.defence_boost;
  int32_t attack = c.power + c.attack_boost;
  // The attack becomes the target's whole hp here, ahead of the halving and the cap below. So 40
  // hp gives 40, or 20 when halved, and 120 hp gives 99 and leaves 21.
  if (last && (c.elements & 0x200) != 0 && (c.part_flags & 0x200) != 0) {
    defence = 0;
    attack = c.hp;
  }
  if ((c.elements & 0x40000000) != 0)
    attack = defence = 0;
  // Integer division truncates toward zero, and a quotient of 0 is raised to 1: 9 becomes 4, 1
  // stays 1, -3 becomes -1, and -1 becomes 1. An attack of 0 has to skip this step or it would
  // turn into 1.
  if (c.halved && attack != 0)
    attack = attack / 2 == 0 ? 1 : attack / 2;
  attack = std::min(attack, 99);
  // The defence can be below zero through its boost. Without this reset, an attack of -1 against a
  // defence of -2 would come out as 1 damage.
  if (attack < 0)
    defence = 0;
  int32_t damage = std::max(attack - defence, 0);
  // The bonus applies to positive damage and cannot bring it under 1: power 2 with a bonus of -5
  // gives -3, raised to 1. A hit that is already at 0 gains nothing from a positive bonus.
  if ((c.elements & 0x100000) != 0 && damage > 0)
    damage = std::max(damage + c.damage_bonus, 1);

  int32_t hp = c.hp, event = ev::kZeroDamage, result = 2;
  if (damage > 0) {
    event = ev::kHit;
    result = 0;
    // Flag 0x2000000 and a harmless element both protect the hp, but event and result stay those
    // of a real hit and the damage is still returned.
    if ((c.flags & 0x2000000) == 0 && (c.elements & c.harmless_elements) == 0) {
      hp -= damage;
      if (hp <= 0) {
        hp = 0;
        event = ev::kDeath;
      }
    }
  } else if ((c.elements & 0x40000000) != 0 && c.hp <= 0) {
    event = ev::kDeath;
  }
  // A hit that is not the last hides the death: hp reaches 0, yet the target gets the plain hit
  // event.
  if (!last) {
    if (event == ev::kDeath)
      event = ev::kHit;
  } else {
    event = event == ev::kHit ? ev::kHitLast : event == ev::kZeroDamage ? ev::kZeroDamageLast : event;
    // A target already at 0 hp dies on a last hit even when that hit deals nothing.
    if (event == ev::kZeroDamageLast && hp <= 0)
      event = ev::kDeath;
    // This has to run before the next step, which would otherwise turn the same events into
    // kReact14 or kDeath36. Once the event is kReact34 the next step leaves it alone.
    if ((c.elements & 0x200) != 0 && (c.part_flags & 0x200) != 0 &&
        (event == ev::kHitLast || event == ev::kZeroDamageLast || event == ev::kDeath))
      event = ev::kReact34;
    if ((c.elements & 0x202) != 0)
      event = event == ev::kHitLast ? ev::kReact14 : event == ev::kDeath ? ev::kDeath36 : event;
  }
  return {damage, hp, event, marked ? result + 1 : result};
}

class PartnerAttackTest : public AttackTest {
 protected:
  // Sets every input the model reads, runs the routine once and compares the state with the model.
  // Just the target events are cleared from the log, so other log entries pile up over the cases
  // and must not be compared here.
  void check(const PartnerHitCase& c) {
    attack_log().target_events.clear();
    set_attack(c.elements, c.power, c.flags);
    set_defence(c.defence);
    target().defence_bonus() = static_cast<int8_t>(c.defence_boost);
    target().hp() = static_cast<int8_t>(c.hp);
    // Starting at 3 instead of 0 shows that the routine adds to the counter and does not overwrite
    // it.
    target().damage_sums(kDamageCounter) = 3;
    partner().attack_bonus() = static_cast<int8_t>(c.attack_boost);
    partner().status_key() = c.halved ? status::kShrink : 0;
    battle().damage_bonus() = c.damage_bonus;
    part().flags3() = c.part_flags;
    part().flags4() = c.harmless_elements;

    const PartnerHitResult want = partner_hit_model(c);
    EXPECT_EQ(call::resolve_partner_attack(rdram), want.result);
    EXPECT_EQ(target_events(), std::vector<int32_t>{want.event});
    EXPECT_EQ(target().hp(), want.hp);
    EXPECT_EQ(battle().hit_damage(), want.damage);
    EXPECT_EQ(target().damage_sums(kDamageCounter), 3 + want.damage);
    EXPECT_EQ(battle().hit_source(), actor_id::kPartner);
  }
};

// Each row pins down one branch or rounding edge of the model. The row with 0x40000000 and hp 0
// reaches death through zero damage, and the final row takes the early exit by part flag 0x400.
const PartnerHitCase kPartnerHits[] = {
    {.power = 150},
    {.power = 7, .defence = 9},
    {.power = -3, .defence = 5},
    {.power = 1, .halved = true},
    {.power = -3, .halved = true},
    {.power = 9, .halved = true},
    {.power = 2, .elements = 0x100000, .damage_bonus = -5},
    {.power = 1, .elements = 0x200, .flags = 0x20, .hp = 40, .part_flags = 0x200},
    {.power = 1, .elements = 0x200, .flags = 0x20, .hp = 120, .part_flags = 0x200},
    {.power = 1, .elements = 0x200, .flags = 0x20, .hp = 40, .halved = true, .part_flags = 0x200},
    {.power = 30, .hp = 10},
    {.power = 30, .flags = 0x20, .hp = 10},
    {.power = 5, .flags = 0x200, .hp = 10, .harmless_elements = 0x0},
    {.power = 1, .defence = 4, .flags = 0x200},
    {.power = 8, .elements = 0x80, .hp = 10, .harmless_elements = 0x80},
    {.power = 4, .defence = 99, .elements = 0x8000000},
    {.power = 4, .defence = 3, .defence_boost = 2, .elements = 0x8000000},
    {.power = 4, .defence = 3, .defence_boost = 2, .attack_boost = 2},
    {.power = 9, .elements = 0x40000000, .flags = 0x20, .hp = 0},
    {.power = 9, .elements = 0x2, .flags = 0x20, .part_flags = 0x400},
};

TEST_F(PartnerAttackTest, DamageFollowsTheModelOverTheSingledOutCases) {
  for (size_t i = 0; i < std::size(kPartnerHits); ++i) {
    SCOPED_TRACE(::testing::Message() << "case " << i);
    check(kPartnerHits[i]);
  }
}

TEST_F(PartnerAttackTest, DamageFollowsTheModelOverRandomAttacks) {
  // The fixed seed repeats the same run with a given standard library. The engine's sequence is
  // set by the C++ standard but that of uniform_int_distribution is not, so the draws can differ
  // between libraries.
  std::mt19937 random(180);
  const auto pick = [&random](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  // Element 0x40 and flag 0x10 are drawn although the model ignores them: the routine has to
  // ignore them too on this path.
  constexpr uint32_t kElements[] = {0x80, 0x100000, 0x40000000, 0x8000000, 0x200, 0x2, 0x40};
  constexpr uint32_t kFlags[] = {0x10, 0x20, 0x40, 0x200, 0x2000000};
  constexpr int32_t kDefences[] = {0, 1, 2, 5, 99};
  for (int32_t i = 0; i < 400; ++i) {
    PartnerHitCase c;
    c.power = pick(-3, 120);
    c.defence = kDefences[pick(0, 4)];
    c.defence_boost = pick(-2, 3);
    c.attack_boost = pick(-2, 3);
    // Each element bit is set in one draw out of four and each flag bit in one out of three, so
    // combinations of several bits come up often.
    for (const uint32_t bit : kElements)
      c.elements |= pick(0, 3) == 0 ? bit : 0;
    for (const uint32_t bit : kFlags)
      c.flags |= pick(0, 2) == 0 ? bit : 0;
    c.hp = pick(0, 60);
    c.halved = pick(0, 3) == 0;
    c.damage_bonus = static_cast<int8_t>(pick(-6, 4));
    c.part_flags = (pick(0, 2) == 0 ? 0x200u : 0u) | (pick(0, 5) == 0 ? 0x400u : 0u);
    c.harmless_elements = pick(0, 5) == 0 ? 0x80u : 0u;
    SCOPED_TRACE(::testing::Message() << "draw " << i << " power " << c.power << " elements 0x" << std::hex
                                      << c.elements << " flags 0x" << c.flags);
    check(c);
    // Stops at the first bad draw, so the trace shows one case and not hundreds.
    if (HasFailure())
      break;
  }
}

// The probe over part flags, statuses, elements and suppression.
struct PartnerProbeCase {
  // The two target flag words are separate columns, and 0x800 has its own effect in each: in
  // target_flags2 it lifts outcome 4, while in target_flags it cancels the counter of part flag
  // 0x10.
  uint32_t part_flags, elements, suppression, target_flags, target_flags2;
  int8_t target_key_11, target_key_12, partner_key_11;
  // Here -1 means that the partner was countered, 0 that the attack can go on, and 4, 6 and 8 are
  // the ways it fails to touch the target.
  int32_t outcome;
  std::vector<int32_t> partner_events, target_events;
};
// Rows come in groups: one that triggers a reaction, then the same row with a suppression bit,
// element or status that cancels it. With element 0x8000, a row whose counter is cancelled ends in
// kReact58 on the target instead.
const PartnerProbeCase kPartnerProbes[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}},
    {0, 0, 0, 0, 0, 0, 12, 0, 8, {}, {}},
    {0x20, 0, 0, 0, 0, 0, 0, 0, 6, {}, {}},
    {0x800, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}},  // the probe does not test the reach by 0x800
    {0x10, 0x80, 0, 0, 0, 0, 0, 0, 4, {}, {}},
    {0x10, 0x80, 0, 0, 0x800, 0, 0, 0, 0, {}, {}},
    {0x10000, 0, 0, 0, 0, 0, 0, 0, -1, {ev::kReact42}, {ev::kReact27}},
    {0x10000, 0, 0x4, 0, 0, 0, 0, 0, 0, {}, {}},
    {0x2, 0, 0, 0, 0, 0, 0, 0, -1, {ev::kReact44}, {ev::kReact28}},
    {0x2, 0x40, 0, 0, 0, 0, 0, 0, 0, {}, {}},
    {0x2, 0, 0x10, 0, 0, 0, 0, 0, 0, {}, {}},
    {0, 0x8000, 0, 0, 0, 0, 0, 0, 0, {}, {ev::kReact58}},
    {0x10, 0x8000, 0, 0, 0, 0, 0, 0, -1, {ev::kReact42}, {ev::kReact27}},
    {0x10, 0x8000, 0x1, 0, 0, 0, 0, 0, 0, {}, {ev::kReact58}},
    {0x10, 0x8000, 0, 0x800, 0, 0, 0, 0, 0, {}, {ev::kReact58}},
    {0x200000, 0x8000, 0, 0, 0, 0, 0, 0, -1, {ev::kReact42}, {ev::kReact27}},
    {0, 0x8000, 0, 0, 0, 11, 0, 0, -1, {ev::kContactRecoil}, {}},
    {0x80, 0x8000, 0, 0, 0, 0, 0, 0, -1, {ev::kContactRecoil}, {}},
    {0, 0x8000, 0, 0, 0, 11, 0, 11, 0, {}, {ev::kReact58}},
    {0, 0x8000, 0x8, 0, 0, 11, 0, 0, 0, {}, {ev::kReact58}},
};

TEST_F(PartnerAttackTest, ProbeSaysWhetherTheAttackCanTouchTheTarget) {
  for (size_t i = 0; i < std::size(kPartnerProbes); ++i) {
    const PartnerProbeCase& c = kPartnerProbes[i];
    SCOPED_TRACE(::testing::Message() << "case " << i);
    // Clears the log between cases but carries next_script over, so script numbering is not
    // restarted.
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    set_attack(c.elements, 1, 0, c.suppression);
    part().flags3() = c.part_flags;
    target().flags() = c.target_flags;
    target().flags2() = c.target_flags2;
    target().status_key_11() = c.target_key_11;
    target().status_key_12() = c.target_key_12;
    partner().status_key_11() = c.partner_key_11;
    EXPECT_EQ(call::test_partner_attack(rdram), c.outcome);
    EXPECT_EQ(attack_log().partner_events, c.partner_events);
    EXPECT_EQ(target_events(), c.target_events);
    // The attack is set up with power 1, so a probe that really hit would show here as 19.
    EXPECT_EQ(target().hp(), 20);
  }
}

// The counters of the hit: the partner takes 1, the target reacts, nothing else happens.
struct PartnerCounterCase {
  uint32_t part_flags, elements, suppression, target_flags;
  int32_t outcome, sound;
  std::vector<int32_t> partner_events, target_events;
};
// Suppression 0x2 in the third row removes the partner's event and gives outcome 0, but the target
// still reacts with kReact34. The two closing rows have their counter cancelled, so they end as
// ordinary hits.
const PartnerCounterCase kPartnerCounters[] = {
    {0x10, 0x80, 0, 0x800, -1, 0x108, {ev::kReact42}, {ev::kReact27}},
    {0x8000, 0, 0, 0, -1, 0xEA, {ev::kReact44}, {ev::kReact34}},
    {0x8000, 0, 0x2, 0, 0, 0xEA, {}, {ev::kReact34}},
    {0x2, 0, 0, 0, -1, 0xEA, {ev::kReact44}, {ev::kReact28}},
    {0x10000, 0, 0, 0, -1, 0x108, {ev::kReact42}, {ev::kReact27}},
    {0x200000, 0, 0, 0, -1, 0x108, {ev::kReact42}, {ev::kReact27}},
    {0x10, 0, 0, 0, -1, 0x108, {ev::kReact42}, {ev::kReact27}},
    {0x10, 0, 0x1, 0, 0, 0xE9, {}, {ev::kHit}},
    {0x200000, 0, 0, 0x800, 0, 0xE9, {}, {ev::kHit}},
};

TEST_F(PartnerAttackTest, TouchCountersHurtThePartnerInsteadOfTheTarget) {
  for (size_t i = 0; i < std::size(kPartnerCounters); ++i) {
    const PartnerCounterCase& c = kPartnerCounters[i];
    SCOPED_TRACE(::testing::Message() << "case " << i);
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    set_attack(c.elements, 4, 0, c.suppression);
    part().flags3() = c.part_flags;
    target().flags() = c.target_flags;
    target().hp() = 20;
    EXPECT_EQ(call::resolve_partner_attack(rdram), c.outcome);
    // The assertion must stop the test here, since front() on an empty list is undefined. Just the
    // first sound is compared; later ones are free to vary.
    ASSERT_FALSE(attack_log().sounds.empty());
    EXPECT_EQ(attack_log().sounds.front(), c.sound);
    EXPECT_EQ(attack_log().partner_events, c.partner_events);
    EXPECT_EQ(target_events(), c.target_events);
    // An attack of 4 takes the hp from 20 to 16 when the plain hit event was sent, and any other
    // reaction leaves it at 20.
    EXPECT_EQ(target().hp(), c.target_events == std::vector<int32_t>{ev::kHit} ? 16 : 20);
  }
}

TEST_F(PartnerAttackTest, ACharmedTargetShocksThePartnerAfterTheFullHit) {
  target().status_key_11() = 11;
  set_attack(0, 5);
  EXPECT_EQ(call::resolve_partner_attack(rdram), -1);
  EXPECT_EQ(target().hp(), 15);
  // set_attack was called without flags, and the event shows that its default makes this a last
  // hit.
  EXPECT_EQ(target_events(), std::vector<int32_t>{ev::kHitLast});
  EXPECT_EQ(attack_log().partner_events, std::vector<int32_t>{ev::kContactRecoil});
  EXPECT_EQ(attack_log().sparks, std::vector<addr_t>{partner().address()});
  // A touch-only attack shocks at once.
  attack_log() = AttackLog{.next_script = attack_log().next_script};
  set_attack(0x8000, 5);
  EXPECT_EQ(call::resolve_partner_attack(rdram), -1);
  EXPECT_TRUE(target_events().empty());
  // The hp is still 15 from the first hit: with 0x8000 the recoil comes before any damage.
  EXPECT_EQ(target().hp(), 15);
}

TEST_F(PartnerAttackTest, StatusesAndChanceRollsOfALastHit) {
  target().blueprint().partner_chance_factor() = 50;  // chance 99 * 50 / 100 = 49 for element 0x1000
  struct Case {
    uint32_t elements, status;
    std::set<int32_t> taking;
    std::vector<int32_t> draws;
    int32_t power, event, outcome;
    uint8_t inflicted;
    std::vector<addr_t> scripts;
  };
  // A roll succeeds when the draw is below the chance: 98 passes against 99 and 99 fails, 48
  // passes against 49 and 49 fails. A failed roll reports zero damage although power 5 meets no
  // defence. In the first row a status lands on zero damage, which lifts the event to kHitLast but
  // leaves the outcome at 2.
  const Case cases[] = {
      {0, 0x1000 | 0x4000, {6}, {}, 0, ev::kHitLast, 2, 1, {0x802945E0, 0x8029466C}},
      {0, 0x1000, {}, {}, 0, ev::kZeroDamageLast, 2, 0, {}},
      {0, 0x400000, {}, {99}, 5, ev::kZeroDamageLast, 2, 0, {}},
      {0, 0x400000, {}, {98}, 5, ev::kReact57, 1, 1, {}},  // a success marks the hit
      {0x1000, 0, {}, {48}, 5, ev::kReact57, 1, 1, {}},
      {0x1000, 0, {}, {49}, 5, ev::kZeroDamageLast, 2, 0, {}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(::testing::Message() << "case " << i);
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    attack_log().taking_kinds = c.taking;
    // Assigning replaces the queue, so a draw left over from one case cannot feed the next.
    battle_testing::queued_draws().assign(c.draws.begin(), c.draws.end());
    set_defence(0);
    // The low byte of the status word carries the chance, so 99 is merged with the status bits.
    set_attack(c.elements, c.power, 0x20, 0, c.status | 99);
    battle().attack_status_chance() = 99;
    target().hp() = 20;
    EXPECT_EQ(call::resolve_partner_attack(rdram), c.outcome);
    EXPECT_EQ(target_events(), std::vector<int32_t>{c.event});
    EXPECT_EQ(battle().status_inflicted(), c.inflicted);
    EXPECT_EQ(attack_log().scripts, c.scripts);
  }
}

TEST_F(PartnerAttackTest, TheRatingShowsOnAMarkedHit) {
  struct Case {
    uint32_t flags;
    std::vector<std::pair<int32_t, addr_t>> ratings;
  };
  const addr_t t = target().address();
  // Flag 0x80 silences the rating even when both marks are set.
  for (const Case& c : {Case{0x40, {{0, t}}}, Case{0x200, {{3, t}}}, Case{0x240 | 0x80, {}}, Case{0, {}}}) {
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    set_attack(0, 5, c.flags);
    target().hp() = 20;
    call::resolve_partner_attack(rdram);
    EXPECT_EQ(attack_log().ratings, c.ratings);
  }
}

// Amount, pending change, battle flags: damage taken, the event the partner gets, result.
struct PartnerDelivery {
  int32_t amount, pending;
  uint32_t flags;
  int32_t event, taken, sent, result;
  bool last_after;
};
// Damage and pending change add up before the hp is cut: 1 and 2 give 3. Reaching 0 hp sends
// kDeath even without flag 0x20. In the fourth row kHit goes out unchanged although 0x20 is set
// afterwards, so the event follows the flag as it stood on entry.
const PartnerDelivery kPartnerDeliveries[] = {
    {200, 0, 0, ev::kHit, 127, ev::kDeath, 0, true},
    {127, 0, 0, ev::kHit, 127, ev::kDeath, 0, true},
    {5, 0, 0x20, ev::kHit, 5, ev::kHitLast, 0, true},
    {5, 0, 0, ev::kHit, 5, ev::kHit, 0, true},
    {0, 0, 0x40, ev::kZeroDamage, 0, ev::kZeroDamage, 1, false},
    {0, 0, 0x220, ev::kZeroDamage, 0, ev::kZeroDamageLast, 1, true},
    {1, 2, 0, ev::kReact42, 3, ev::kReact42, 0, true},
};

TEST_F(PartnerAttackTest, DeliveryStartsFromAFullHpByteAndSendsTheEvent) {
  for (const PartnerDelivery& c : kPartnerDeliveries) {
    SCOPED_TRACE(::testing::Message() << "amount " << c.amount);
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    // The hp of 3 is there to be ignored, since the expected hp below counts down from 127.
    partner().hp() = 3;
    partner().flags() = 0;
    partner().damage_sums(kPendingHpChange) = static_cast<int16_t>(c.pending);
    partner().damage_sums(kDamageCounter) = 0;
    battle().flags1() = c.flags;
    battle().script_byte() = 9;
    EXPECT_EQ(call::deliver_partner_damage_event_default(rdram, c.amount, c.event), c.result);
    EXPECT_EQ(battle().hit_damage(), c.taken);
    EXPECT_EQ(partner().last_damage(), c.taken);
    EXPECT_EQ(partner().hp(), std::max(127 - c.amount - c.pending, 0));
    // The counter takes the full sum without a cap: an amount of 200 adds 200, while hit_damage
    // stops at 127.
    EXPECT_EQ(partner().damage_sums(kDamageCounter), c.amount + c.pending);
    EXPECT_EQ(partner().damage_sums(kPendingHpChange), 0);
    EXPECT_EQ(battle().script_byte(), 0);
    EXPECT_EQ((battle().flags1() & 0x20) != 0, c.last_after);
    EXPECT_NE(partner().flags() & BattleActor::kTimedFlag, 0u);
    EXPECT_EQ(attack_log().partner_events, std::vector<int32_t>{c.sent});
    EXPECT_EQ(attack_log().aims, std::vector<int32_t>{actor_id::kPartner});
    EXPECT_EQ(attack_log().counts, (std::vector<std::vector<int32_t>>{{0, c.taken, 1}}));
    using Inflicted = std::vector<std::pair<int32_t, int32_t>>;
    // Status kind 13 is given with the damage taken as its value, and it is skipped along with the
    // flash when nothing was taken.
    const Inflicted inflicted = c.taken > 0 ? Inflicted{{13, c.taken}} : Inflicted{};
    EXPECT_EQ(attack_log().inflicted, inflicted);
    EXPECT_EQ(attack_log().flashes.size(), c.taken > 0 ? 1u : 0u);
  }
  attack_log() = AttackLog{.next_script = attack_log().next_script};
  call::deliver_partner_damage_event_keep_goal(rdram, 1, ev::kReact44);
  EXPECT_TRUE(attack_log().aims.empty());
}

TEST_F(PartnerAttackTest, ScriptFunctionsSetTheContextAndStoreTheOutcome) {
  const ScriptInstance with_status =
      script_with_args({testing::LW(1), 0, 0, 0x1000 | 0x0232, testing::LW(2), 6, 0x20}, actor_id::kPartner);
  // The extra status bits come from a script variable and are merged into the word: 0x1232 with
  // 0x80000 gives 0x81232. Of that, the low byte 0x32 is the chance and the next four bits, 2, are
  // the turns.
  with_status.localWords(2) = 0x80000;
  EXPECT_EQ(PartnerHitTargetWithStatus(rdram, with_status, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().attack_status_flags(), 0x81232u);
  EXPECT_EQ(battle().attack_status_chance(), 0x32);
  EXPECT_EQ(battle().attack_status_turns(), 2);
  EXPECT_EQ(battle().attack_power(), 6);
  EXPECT_EQ(with_status.localWords(1), 0);
  EXPECT_EQ(target().hp(), 14);

  const ScriptInstance bonus = script_with_args({testing::LW(1), 0x100000, 0, 0, 2, -5, 0x200}, actor_id::kPartner);
  EXPECT_EQ(PartnerHitTargetWithBonus(rdram, bonus, true), kScriptDoneGoOn);
  // Power 2 with a bonus of -5 is raised to 1 damage, so the hp goes from 14 to 13, and mode 0x200
  // marks the outcome as 1.
  EXPECT_EQ(bonus.localWords(1), 1);
  EXPECT_EQ(target().hp(), 13);

  // Further hits on the same target reuse the context as it stands.
  const ScriptInstance current = script_with_args({actor_id::kSelf, testing::LW(3)}, actor_id::kPartner);
  // Clearing the flags drops the mark, so the outcome is 0 this time. Power, element and bonus
  // stay in place and take 1 more hp, and the kHitLast below shows that this function makes its
  // hit the last one by itself.
  battle().flags1() = 0;
  EXPECT_EQ(PartnerHitCurrentTarget(rdram, current, true), kScriptDoneGoOn);
  EXPECT_EQ(current.localWords(3), 0);
  EXPECT_EQ(target().hp(), 12);
  EXPECT_EQ(target_events().back(), ev::kHitLast);
  EXPECT_EQ(attack_log().counts.back(), (std::vector<int32_t>{0, 1, 0}));

  // Part flag 0x2 now counters the partner. PartnerHitCurrentTarget stores -1 and lets the script
  // go on, while the probe and PartnerHitTarget end the script; the probe leaves its variable at
  // 9.
  part().flags3() = 0x2;
  current.localWords(3) = 5;
  EXPECT_EQ(PartnerHitCurrentTarget(rdram, current, true), kScriptDoneGoOn);
  EXPECT_EQ(current.localWords(3), -1);
  const ScriptInstance probe = script_with_args({testing::LW(1), 0, 0, 0, 1, 0}, actor_id::kPartner);
  probe.localWords(1) = 9;
  EXPECT_EQ(PartnerProbeTarget(rdram, probe, true), kScriptEnded);
  EXPECT_EQ(probe.localWords(1), 9);
  const ScriptInstance hit = script_with_args({testing::LW(1), 0, 0, 0, 1, 0}, actor_id::kPartner);
  EXPECT_EQ(PartnerHitTarget(rdram, hit, true), kScriptEnded);
}

TEST_F(PartnerAttackTest, HurtPartnerAimsAtTheOwnersTargetAndDelivers) {
  const ScriptInstance script = script_with_args({testing::LW(0), ev::kHit}, actor_id::kPartner);
  script.localWords(0) = 4;
  // Starts from a wrong target, so the check below proves that the function took it from the
  // script owner.
  battle().chosen_target() = 0;
  EXPECT_EQ(HurtPartner(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().chosen_target(), static_cast<uint16_t>(kTargetId));
  EXPECT_EQ(battle().hit_damage(), 4);
  EXPECT_EQ(attack_log().partner_events, std::vector<int32_t>{ev::kHit});
}

}  // namespace
}  // namespace partner_attack_test
}  // namespace game::attack_testing
