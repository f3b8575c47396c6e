// An enemy's hits on the player, the partner and another enemy over a table of attacks,
// defences, boosts, abilities, blocks, statuses and hit modes, against a model of the
// damage routine written here; and the attack test's answers.

#include <random>
#include <set>
#include <vector>

#include "battle_actors/battle_outcome.h"
#include "battle_core/battle_launch.h"
#include "battle_damage/enemy_attacks.h"
#include "damage_fixture.h"

namespace game::battle_testing {
namespace enemy_attacks_test {
namespace {

using testing::LW;

// What the stand-ins answer for one case.
struct Answers {
  int32_t defence = 0;
  bool guard = false;
  std::set<int32_t> statuses_taking;  // status kinds whose roll succeeds
};
Answers& answers() {
  static Answers a;
  return a;
}
// Ignores its arguments, so the defence of a case is the same whatever attack flags it carries.
int32_t defence_in(guest::Rdram, uint32_t, uint32_t, uint32_t) { return answers().defence; }
int32_t guard_in(guest::Rdram, int32_t buttons) {
  log_call(call::check_timed_guard_press.address, {static_cast<uint32_t>(buttons)});
  return answers().guard ? 1 : 0;
}
// Logs the try before answering, so refused tries are recorded too. Success is answered as 2 and
// refusal as 0.
int32_t status_roll_in(guest::Rdram, BattleActor actor, int32_t kind, int32_t key) {
  log_call(call::roll_status_from_attack.address, {actor.address(), iw(kind), iw(key)});
  return answers().statuses_taking.contains(kind) ? 2 : 0;
}
// Reports success without touching the actor, so a test can count the requests while the target's
// status stays as it was set.
int32_t stacking_in(guest::Rdram, BattleActor actor, int32_t kind, int32_t turns) {
  log_call(call::inflict_stacking_status.address, {actor.address(), iw(kind), iw(turns)});
  return 1;
}

class EnemyAttackTest : public DamageTest {
 protected:
  // The base SetUp has to come first: it allocates the first enemy and creates handler_, which the
  // second enemy also uses.
  void SetUp() override {
    DamageTest::SetUp();
    answers() = Answers{};
    stand_in(call::defense_for_attack_elements.address, guest::entry<&defence_in>);
    stand_in(call::check_timed_guard_press.address, guest::entry<&guard_in>);
    stand_in(call::roll_status_from_attack.address, guest::entry<&status_roll_in>);
    stand_in(call::inflict_stacking_status.address, guest::entry<&stacking_in>);
    // The first enemy is the attacker in these tests, so a hit on an enemy needs another actor to
    // land on.
    second_enemy_ = alloc(BattleActor::kSize);
    battle().enemy_actors(1) = second_enemy_;
    BattleActor(rdram, second_enemy_).id() = static_cast<int16_t>(actor_id::enemy(1));
    BattleActor(rdram, second_enemy_).script_source(BattleActor::kEventSlot) = handler_;
    // Each actor gets one part record of its own, because the cases steer the hit through the
    // flags of the target's first part.
    for (const BattleActor a : {player(), partner(), enemy(), BattleActor(rdram, second_enemy_)}) {
      const ActorPartRecord part(rdram, alloc(ActorPartRecord::kSize));
      a.first_part_ptr() = part.address();
    }
    // Status visual scripts live in the battle code: the tests see them started.
    for (const addr_t at : {0x802945E0u, 0x802945FCu, 0x80294618u, 0x80294634u, 0x80294650u, 0x8029466Cu, 0x802946B8u})
      testing::Bytecode(rdram, at).op(testing::op::PAUSE_FRAMES, 100000).end();
    // Three different coordinates, so a mixed-up axis would show. The damage count is later
    // expected to have 10 as its x.
    attacker().motion().goal().x() = 10.0f;
    attacker().motion().goal().y() = 20.0f;
    attacker().motion().goal().z() = 30.0f;
  }
  BattleActor attacker() { return enemy(); }
  // Differs from actor_of_class for the enemy class alone, where it gives the second enemy so that
  // the attacker does not hit itself.
  BattleActor target_of(int32_t cls) {
    return cls == actor_id::kEnemy ? BattleActor(rdram, second_enemy_) : actor_of_class(cls);
  }
  // Keeps the order of the calls, so comparing with the model checks the sequence as well as the
  // set of sounds.
  std::vector<int32_t> sounds() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::sound_play_positional.address))
      out.push_back(r.arg(0));
    return out;
  }
  addr_t second_enemy_ = 0;
};

// One row of input for both the model and the guest routine. The rows are filled by position, so
// inserting or moving a field shifts the values of every row that reaches that far.
struct Case {
  const char* name;
  int32_t cls;  // the target's class
  // Has no effect on the result for a partner, whose HP the model counts from 127.
  int8_t hp;
  int32_t power;
  int32_t defence;
  uint32_t flags = 0;
  uint32_t mode = 0;  // the hit mode word
  uint32_t status_word = 0;
  // Must agree with status_word by hand: the model takes any nonzero kind here as a status that
  // took and does not check it against the word's bits.
  std::set<int32_t> taking = {};
  std::set<int32_t> abilities = {};
  bool guard = false;
  int8_t attack_bonus = 0, defence_bonus = 0;
  // The value 10 halves a positive attack.
  int8_t attacker_key = 0;
  // Bit 0x80 makes contact hurt the attacker, and 0x1000 lets certain attack flags cause event 13.
  uint32_t part_target_flags = 0;
};

// The game's damage routine, for the cases of the table (no immunity, reflection or
// miss): the dealt damage, the HP left, the event, the outcome and the sounds in order.
struct Expected {
  int8_t hp;
  // The full damage, not cut to the HP that was left: 7 on a target with 5 HP is still 7.
  int16_t dealt;
  int32_t event;
  int32_t outcome;
  std::vector<int32_t> sounds;
  // When set, the hit script is expected not to reach its next step, so no outcome is compared.
  bool recoil;
};
// Works in the order damage, HP, event, status, sounds. The order matters, since each event rule
// rewrites the event left by the rules before it and the status rule looks at the result of them
// all.
Expected model(const Case& c) {
  // Gives 1 or 0 so that it can be used directly in sums, and 0 for any target but the player,
  // whose abilities are the ones that count.
  const auto ab = [&](int32_t n) { return c.cls == actor_id::kPlayer && c.abilities.contains(n) ? 1 : 0; };
  // Either flag 0x10000000 or flag 0x20 prevents the recoil, even if the part has bit 0x80.
  const bool contact = (c.part_target_flags & 0x80) != 0 && (c.flags & 0x10000020) == 0;
  // Mode bit 0x10 overrules everything else. Without it, bit 0x20 or a contact recoil makes the
  // hit the last one, so the case "contact recoil" with mode 0 still ends in event 10.
  const bool last = (c.mode & 0x10) == 0 && ((c.mode & 0x20) != 0 || contact);
  int32_t defence = c.defence + c.defence_bonus;
  int32_t attack = c.power + c.attack_bonus;
  // Integer division rounds down, so a power of 7 becomes 3. The halving comes before the cap and
  // before the defence is taken off.
  if (c.attacker_key == 10 && attack > 0)
    attack /= 2;
  // The cap applies to the attack and not to the damage: power 120 against defence 1 gives 99 - 1
  // = 98. An attack of 0 or less drops the defence, so power 0 against defence 3 gives 0 and not
  // -3.
  if (attack >= 100)
    attack = 99;
  else if (attack <= 0)
    defence = 0;
  int32_t damage = attack - defence;
  if (c.cls == actor_id::kPlayer) {
    // The whole condition chooses between 1 and 0, so ability 7 takes off one point and does so
    // only when flag 0x2 is set.
    damage -= ab(7) && (c.flags & 2) ? 1 : 0;
    // With power 6, flag 0x2 and abilities 7, 0x1B and 0x22, the sum runs 6 - 1 - 1 + 1 = 5.
    damage = damage - ab(0x1B) - ab(0x25) + ab(0x22);
    // Halves after the points above are settled and looks at the HP before the hit: at 5 HP a hit
    // for 7 becomes 3 and leaves 2.
    if (c.hp < 6 && ab(0x20))
      damage /= 2;
  }
  std::vector<int32_t> sounds;
  bool blocked = false;
  // A player's guard takes off 1, or 2 with ability 0x33, so 6 becomes 4. A partner's guard takes
  // off everything. A guard answer has no effect on an enemy target.
  if (c.cls == actor_id::kPlayer && c.guard) {
    damage = damage - 1 - ab(0x33);
    blocked = true;
  } else if (c.cls == actor_id::kPartner && c.guard) {
    damage = 0;
    blocked = true;
  }
  if (blocked)
    sounds.push_back(0x231);
  // The partner is hit from 127 HP whatever the row says, so a hit for 3 leaves 124.
  const int8_t start_hp = c.cls == actor_id::kPartner ? 127 : c.hp;
  // Starts as a plain hit that is not the last and leaves the target standing: event 9 and outcome
  // 0. The rules below change it from there.
  Expected e{start_hp, 0, 9, 0, {}, contact};
  if (damage > 0) {
    e.dealt = static_cast<int16_t>(damage);
    // The difference can be negative for a moment. The largest damage in the random cases is 99 +
    // 2 = 101, so from 1 HP it reaches -100, which still fits in eight bits.
    e.hp = static_cast<int8_t>(start_hp - damage);
    if (e.hp <= 0) {
      e.hp = 0;
      e.event = 32;
    }
  } else {
    // Zero or negative damage leaves dealt at 0 and the HP unchanged. A status that takes later
    // may change the event, but the outcome stays 2.
    e.outcome = 2;
    e.event = 23;
  }
  // A target brought to 0 HP by a hit that is not the last gets the ordinary event 9, and event 32
  // is kept for the last hit. The other branch turns 9 into 10 and 23 into 25.
  if (!last)
    e.event = e.event == 32 ? 9 : e.event;
  else
    e.event = e.event == 9 ? 10 : e.event == 23 ? (e.hp <= 0 ? 32 : 25) : e.event;
  bool fire = (c.flags & 2) != 0;
  // Needs both sides to agree, one of the attack flags in 0xC80 and bit 0x1000 on the target's
  // part. It then replaces a plain hit or a zero-damage event, but not event 32.
  const bool react13 = (c.flags & 0xC80) != 0 && (c.part_target_flags & 0x1000) != 0;
  if (!last && react13 && (e.event == 9 || e.event == 23))
    e.event = 13;
  if (last && react13 && (e.event == 10 || e.event == 25))
    e.event = 13;
  // Comes after the event 13 rule, so a 13 stays. On a last hit, 10 becomes 14 and 32 becomes 41.
  // Flags 0x200 and 0x4000 also select the fire sound here, while flag 0x2 does so on any hit.
  if (last && (c.flags & 0x4202) != 0) {
    e.event = e.event == 10 ? 14 : e.event == 32 ? 41 : e.event;
    fire = true;
  }
  // A block replaces the events with its own pair, 24 before the last hit and 26 on it. A last hit
  // guarded by the partner goes 23, 25, 26, and a fatal event is left alone.
  if (blocked)
    e.event = (e.event == 9 || e.event == 23) ? 24 : (e.event == 10 || e.event == 25 || e.event == 14) ? 26 : e.event;
  // Statuses are tried on the last hit alone, and not after a block or when the event is 32.
  bool status = false;
  if (last && !blocked && e.event != 32)
    for (const int32_t kind : c.taking)
      status = status || kind != 0;
  // A status that takes counts as a hit even without damage. Power 1 against defence 4 with kind 6
  // taking goes 23, 25, 10, while the outcome stays 2.
  if (status)
    e.event = e.event == 23 ? 9 : e.event == 25 ? 10 : e.event;
  if (e.dealt > 0) {
    // The class divided by 256 is the array index: 0 for the player, 1 for the partner and 2 for
    // an enemy.
    const int32_t side = c.cls >> 8;
    const int32_t kind3[] = {0xE2, 0xEA, 0xEA}, kind5[] = {0x37A, 0x37B, 0x37B}, kind2[] = {0xE1, 0xE9, 0xE9};
    const bool shock = (c.flags & 0x20) != 0;
    // Fire comes before shock, so an attack with both flags plays the fire sound.
    sounds.push_back(fire ? kind3[side] : shock ? kind5[side] : kind2[side]);
  }
  // The dull sound is for a hit that did nothing at all. After a guard that leaves no damage it
  // follows the block sound, giving 0x231 and then 0x10C.
  if (e.dealt <= 0 && !status && !contact)
    sounds.push_back(0x10C);
  // Sounds follow the order of this list and not that of the bits, and each bit present in the
  // word adds its own, whichever kind took. A word of 0x1000 and 0x4000 gives 0x2031 and then
  // 0xEB.
  if (status)
    for (const auto& [bit, sound] : std::vector<std::pair<uint32_t, int32_t>>{{0x1000, 0x2031},
                                                                              {0x40000, 0x2032},
                                                                              {0x10000, 0x2032},
                                                                              {0x20000, 0x2032},
                                                                              {0x200000, 0x2032},
                                                                              {0x4000, 0xEB},
                                                                              {0x80000, 0x2032}})
      if ((c.status_word & bit) != 0)
        sounds.push_back(sound);
  // Added last, since the attacker is hurt after the target's hit has been played: an enemy struck
  // for 3 gives 0xE9 and then 0x37B.
  if (contact)
    sounds.push_back(0x37B);
  e.outcome = contact ? -1 : e.outcome;
  e.sounds = sounds;
  return e;
}

// Values follow the field order of Case, and the trailing ones may be left out. In "boosts" the
// attack is 4 + 3 = 7 and the defence 1 + 2 = 3, so the enemy goes from 20 HP to 16.
const Case kCases[] = {
    {"player 5 HP hit for 7, not last", actor_id::kPlayer, 5, 7, 0},
    {"player 5 HP hit for 7, last", actor_id::kPlayer, 5, 7, 0, 0, 0x20},
    {"player killed by fire, last", actor_id::kPlayer, 5, 7, 0, 0x2, 0x20},
    {"attack capped before the defence", actor_id::kPlayer, 127, 120, 1},
    {"no attack ignores the defence", actor_id::kPlayer, 10, 0, 3},
    {"defence above the attack", actor_id::kPartner, 10, 2, 3, 0, 0x20},
    {"boosts", actor_id::kEnemy, 20, 4, 1, 0, 0x20, 0, {}, {}, false, 3, 2},
    {"shrunk attacker halves", actor_id::kEnemy, 20, 7, 0, 0, 0, 0, {}, {}, false, 0, 0, 10},
    {"partner guard", actor_id::kPartner, 10, 5, 0, 0, 0, 0, {}, {}, true},
    {"partner guard, last", actor_id::kPartner, 10, 5, 0, 0, 0x20, 0x1000, {6}, {}, true},
    {"player guard against 1", actor_id::kPlayer, 10, 1, 0, 0, 0, 0, {}, {}, true},
    {"player guard with bonus badge", actor_id::kPlayer, 10, 6, 0, 0, 0x20, 0, {}, {0x33}, true},
    {"player damage badges", actor_id::kPlayer, 10, 6, 0, 0x2, 0x20, 0, {}, {7, 0x1B, 0x22}},
    {"player low HP halves", actor_id::kPlayer, 5, 7, 0, 0, 0, 0, {}, {0x20}},
    {"status on zero damage", actor_id::kEnemy, 9, 1, 4, 0, 0x20, 0x1000 | 0x4000, {6}},
    {"status on a hit", actor_id::kPlayer, 9, 3, 0, 0, 0x20, 0x80000, {10}},
    {"status refused", actor_id::kPlayer, 9, 3, 0, 0, 0x20, 0x80000, {}},
    {"status without last hit", actor_id::kPlayer, 9, 3, 0, 0, 0x10, 0x80000, {10}},
    {"reaction 13", actor_id::kEnemy, 9, 3, 0, 0x80, 0x20, 0, {}, {}, false, 0, 0, 0, 0x1000},
    {"reaction 13, not last", actor_id::kEnemy, 9, 3, 0, 0x400, 0, 0, {}, {}, false, 0, 0, 0, 0x1000},
    {"reaction 14", actor_id::kEnemy, 9, 3, 0, 0x4000, 0x20, 0},
    {"shock sound", actor_id::kPartner, 9, 3, 0, 0x20, 0x20},
    {"contact recoil", actor_id::kEnemy, 9, 3, 0, 0, 0, 0, {}, {}, false, 0, 0, 0, 0x80},
    {"contact prevented", actor_id::kEnemy, 9, 3, 0, 0x10000000, 0, 0, {}, {}, false, 0, 0, 0, 0x80},
};

// All rows run in one fixture, so whatever a hit reads or changes is written again before each
// one. A new field that affects the hit needs the same treatment, or a row would depend on those
// before it.
TEST_F(EnemyAttackTest, HitsMatchTheModel) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    answers() = {c.defence, c.guard, c.taking};
    stand_ins().active_abilities = c.abilities;
    const BattleActor target = target_of(c.cls);
    target.hp() = c.hp;
    target.flags() = 0;
    target.status_key() = 0;
    target.defence_bonus() = c.defence_bonus;
    target.last_event() = 0;
    target.first_part().flags3() = c.part_target_flags;
    // The player's HP is kept in the player stats as well as in the actor, so both are set before
    // the hit and both are checked after it.
    player_stats(rdram).hp() = c.cls == actor_id::kPlayer ? c.hp : 50;
    // Chosen so that a recoil of 1 shows as 4 and no recoil as 5.
    attacker().hp() = 5;
    attacker().attack_bonus() = c.attack_bonus;
    attacker().status_key() = c.attacker_key;
    attacker().last_event() = 0;
    attacker().target_actor() = target.id();
    attacker().target_part() = 1;
    battle().flags1() = 0;
    battle().coin_bonus() = 0;
    const Expected e = model(c);

    // Started without running a frame, which leaves room to plant the marker below before the
    // script stores anything.
    const ScriptInstance script =
        call_script(call::EnemyHitTarget.address, actor_id::enemy(0), LW(1), static_cast<int32_t>(c.flags), 0,
                    static_cast<int32_t>(c.status_word), c.power, static_cast<int32_t>(c.mode));
    // Not a value the model gives as an outcome, so finding it afterwards shows that nothing was
    // stored.
    constexpr int32_t kUnstored = 77;
    script.localWords(1) = kUnstored;
    frames(1);
    EXPECT_EQ(target.hp(), e.hp);
    // A recoil delivers 1 to the attacker after the hit.
    EXPECT_EQ(battle().hit_damage(), e.recoil ? 1 : e.dealt);
    EXPECT_EQ(target.last_damage(), e.dealt);
    EXPECT_EQ(target.last_event(), e.event);
    EXPECT_EQ(sounds(), e.sounds);
    EXPECT_EQ(battle().hit_target(), target.id());
    EXPECT_EQ(battle().hit_source(), attacker().id());
    if (c.cls == actor_id::kPlayer) {
      EXPECT_EQ(player_stats(rdram).hp(), e.hp);
      // Cleared before the hit, so it should equal the damage the player took in this one hit.
      EXPECT_EQ(battle().coin_bonus(), e.dealt > 0 ? e.dealt : 0);
    }
    // After a recoil the hit script does not go on to its next step. The marker is still there,
    // and the attacker has lost 1 HP and received its own event.
    if (e.recoil) {
      EXPECT_FALSE(passed(script));
      EXPECT_EQ(script.localWords(1), kUnstored);
      EXPECT_EQ(attacker().hp(), 4);
      EXPECT_EQ(attacker().last_event(), battle_event::kContactRecoil);
    } else {
      EXPECT_TRUE(passed(script));
      EXPECT_EQ(script.localWords(1), e.outcome);
      EXPECT_EQ(attacker().hp(), 5);
    }
    const bool ally = c.cls != actor_id::kEnemy;
    const auto counts = calls_to(call::show_damage_count_single.address);
    if (e.dealt != 0) {
      ASSERT_EQ(counts.size(), 1u);
      // Index 3 holds the number shown and index 4 the side, which is 1 for the player and partner
      // and 0 for an enemy.
      EXPECT_EQ(counts[0].arg(3), e.dealt);
      EXPECT_EQ(counts[0].arg(4), ally ? 1 : 0);
      EXPECT_EQ(counts[0].farg(0), 10.0f);
    } else {
      EXPECT_TRUE(counts.empty());
    }
    const auto bursts = calls_to(call::btl_spawn_model_burst.address);
    const bool status = battle().status_inflicted() != 0;
    // The burst stands in for a damage count: it appears once when no damage was dealt and no
    // status took, and not otherwise.
    ASSERT_EQ(bursts.size(), e.dealt == 0 && !status ? 1u : 0u);
    if (!bursts.empty()) {
      // The sign of the pattern tells the sides apart, negative for the player and partner.
      EXPECT_EQ(bursts[0].arg(5), ally ? -3 : 3);
    }
    // One flash for the target that lost HP and one for the attacker hurt by a recoil, so a
    // contact hit makes two.
    EXPECT_EQ(calls_to(call::apply_flash_mode_to_actor.address).size(), (e.dealt > 0 ? 1u : 0u) + (e.recoil ? 1u : 0u));
    const auto stacking = calls_to(call::inflict_stacking_status.address);
    // Requested once when a partner takes damage from a hit with mode bit 0x20. A guarded partner
    // takes none, so no request is expected.
    EXPECT_EQ(stacking.size(), c.cls == actor_id::kPartner && e.dealt > 0 && (c.mode & 0x20) != 0 ? 1u : 0u);
    // The handler would otherwise wait on into the next row, where the slot must start a fresh
    // script.
    call::stop_scripts_with_id(rdram, target.script_id(BattleActor::kEventSlot));
    call::stop_scripts_with_id(rdram, script.scriptId());  // the recoil leaves it to its actor's event
  }
}

// Compares the model with the routine over wide ranges of power, defence and bonuses. The seed is
// fixed, so a failure comes back on the next run with the same standard library.
TEST_F(EnemyAttackTest, RandomHitsMatchTheModel) {
  std::mt19937 random(1029);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int i = 0; i < 300; ++i) {
    // A braced initialiser is evaluated from left to right, so the picks are drawn in a set order.
    // The power range reaches below 0 and above 100 to meet both the dropped defence and the cap.
    Case c{"random", pick(0, 2) << 8, static_cast<int8_t>(pick(1, 99)), pick(-5, 130), pick(0, 12)};
    c.mode = (random() & 1) != 0 ? 0x20u : 0u;
    c.flags = (random() & 1) != 0 ? 0x2u : 0u;
    c.attack_bonus = static_cast<int8_t>(pick(-3, 5));
    c.defence_bonus = static_cast<int8_t>(pick(-2, 4));
    c.attacker_key = (random() & 3) == 0 ? 10 : 0;
    c.guard = (random() & 3) == 0;
    // Abilities 0x1B and 0x22 cancel out, -1 and +1, which leaves the halving by 0x20 as the net
    // effect when the HP is below 6.
    if (c.cls == actor_id::kPlayer && (random() & 1) != 0)
      c.abilities = {0x1B, 0x22, 0x20};
    SCOPED_TRACE(::testing::Message() << "class " << c.cls << " hp " << int(c.hp) << " power " << c.power << " defence "
                                      << c.defence << " mode " << c.mode << " guard " << c.guard);
    recorded().clear();
    // No status kinds and, in the call below, no status word, so these cases test damage, guards
    // and events alone.
    answers() = {c.defence, c.guard, {}};
    stand_ins().active_abilities = c.abilities;
    const BattleActor target = target_of(c.cls);
    target.hp() = c.hp;
    target.defence_bonus() = c.defence_bonus;
    target.last_event() = 0;
    player_stats(rdram).hp() = c.hp;
    attacker().attack_bonus() = c.attack_bonus;
    attacker().status_key() = c.attacker_key;
    attacker().target_actor() = target.id();
    battle().flags1() = 0;
    const Expected e = model(c);
    // No contact bits are set in these cases, so the script always goes on and its stored outcome
    // can be compared.
    const ScriptInstance script = run_once(call::EnemyHitTarget.address, actor_id::enemy(0), LW(1),
                                           static_cast<int32_t>(c.flags), 0, 0, c.power, static_cast<int32_t>(c.mode));
    EXPECT_EQ(script.localWords(1), e.outcome);
    EXPECT_EQ(target.hp(), e.hp);
    EXPECT_EQ(battle().hit_damage(), e.dealt);
    EXPECT_EQ(target.last_event(), e.event);
    EXPECT_EQ(sounds(), e.sounds);
    call::stop_scripts_with_id(rdram, target.script_id(BattleActor::kEventSlot));
    call::stop_scripts_with_id(rdram, script.scriptId());
  }
}

// Pins down which status kinds are tried, with which keys and in what order.
TEST_F(EnemyAttackTest, StatusTriesFollowTheTableAndTheirOrder) {
  // Kind 3 takes at the ninth try, and the list below goes on with two more, so a success does not
  // end the tries.
  answers().statuses_taking = {3};
  const BattleActor target = enemy();
  attacker().target_actor() = static_cast<int16_t>(actor_id::enemy(1));
  BattleActor(rdram, second_enemy_).hp() = 20;
  BattleActor(rdram, second_enemy_).status_key() = 7;  // no try of kind 7 on a target of key 7
  (void)target;
  // The complement is applied first, giving 0xFFFFFF00: every status bit above the low byte is
  // set, so each entry controlled by those bits is asked for.
  run_once(call::EnemyHitTarget.address, actor_id::enemy(0), LW(1), 0, 0, -1 & ~0xFF, 3, 0x20);
  std::vector<std::pair<int32_t, int32_t>> tries;
  for (const Recorded& r : calls_to(call::roll_status_from_attack.address))
    tries.emplace_back(r.arg(1), r.arg(2));
  // Pairs of kind and key in the order of the calls. Kinds 4 and 5 come twice, so the list must be
  // compared as a sequence and not as a set.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{10, 0x27}, {9, 0x25}, {12, 0x28}, {6, 0x20},
                                                             {4, 0x24},  {8, 0x29}, {11, 0x21}, {5, 0x26},
                                                             {3, 0x23},  {5, 0x26}, {4, 0x24}};
  EXPECT_EQ(tries, expected);
  EXPECT_EQ(battle().status_inflicted(), 1);
}

// Covers the cases the model leaves out. In each one the target keeps its 10 HP, and what differs
// is whether the script goes on, which event is sent and which sounds play.
TEST_F(EnemyAttackTest, ImmuneReflectingAndUntouchableTargets) {
  const BattleActor target = BattleActor(rdram, second_enemy_);
  attacker().target_actor() = target.id();
  struct Row {
    const char* name;
    int8_t key12;
    uint32_t part_flags;
    uint32_t flags;
    int32_t outcome;  // -1: the script ended
    int32_t event;
    std::vector<int32_t> sounds;
  };
  // Immunity still counts as a hit, with outcome 0, an event and a sound. The reflecting row needs
  // bit 0x200 both on the part and in the attack flags. The last two rows miss with outcome 6 and
  // send the target nothing.
  const Row rows[] = {
      {"immune", 12, 0, 0, 0, battle_event::kZeroDamageLast, {0x10C}},
      {"reflects", 0, 0x200, 0x200, -1, battle_event::kReact34, {0xEA}},
      {"untouchable", 0, 0x20, 0, 6, 0, {}},
      {"special only", 0, 0x800, 0, 6, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    recorded().clear();
    target.hp() = 10;
    target.status_key_12() = r.key12;
    target.first_part().flags3() = r.part_flags;
    target.last_event() = 0;
    const ScriptInstance script =
        run_once(call::EnemyHitTarget.address, actor_id::enemy(0), LW(1), static_cast<int32_t>(r.flags), 0, 0, 5, 0x20);
    EXPECT_EQ(passed(script), r.outcome >= 0);
    if (r.outcome >= 0) {
      EXPECT_EQ(script.localWords(1), r.outcome);
    }
    EXPECT_EQ(target.hp(), 10);
    EXPECT_EQ(target.last_event(), r.event);
    EXPECT_EQ(sounds(), r.sounds);
  }
}

// The probe reports what a hit would meet without taking HP. The expected number of draws in each
// row also shows which checks were reached.
TEST_F(EnemyAttackTest, TheProbeAnswers) {
  struct Row {
    const char* name;
    int32_t cls;
    uint32_t flags;
    uint32_t part_flags;
    int8_t key11, key12, key14;
    int8_t evade_turns, evade_chance;
    std::set<int32_t> abilities;
    std::vector<int32_t> draws;
    int8_t hp;
    int32_t outcome;
  };
  // Draws succeed below a limit: 39 evades a chance of 40 and 40 does not, and ability 8 takes 9
  // but not 10. Ability 0x21 draws at 5 HP and not at 6. Flag 0x10 gives outcome 0 even on a part
  // with bit 0x20, and flag 0x80000000 gives 0 despite that bit and key 12.
  const Row rows[] = {
      {"plain", actor_id::kEnemy, 0, 0, 0, 0, 0, 0, 0, {}, {}, 9, 0},
      {"untouchable part", actor_id::kEnemy, 0, 0x20, 0, 0, 0, 0, 0, {}, {}, 9, 6},
      {"never misses", actor_id::kEnemy, 0x10, 0x20, 0, 0, 0, 0, 0, {}, {}, 9, 0},
      {"transparent", actor_id::kPartner, 0, 0, 0, 0, 14, 0, 0, {}, {}, 9, 6},
      {"immune", actor_id::kPartner, 0, 0, 0, 12, 0, 0, 0, {}, {}, 9, 8},
      {"contact harm", actor_id::kEnemy, 0, 0, 11, 0, 0, 0, 0, {}, {}, 9, 7},
      {"evasion succeeds", actor_id::kPlayer, 0, 0, 0, 0, 0, 2, 40, {8}, {39}, 9, 6},
      {"evasion fails, no badge asked", actor_id::kPlayer, 0, 0, 0, 0, 0, 2, 40, {8}, {40}, 9, 0},
      {"lucky badge", actor_id::kPlayer, 0, 0, 0, 0, 0, 0, 0, {8}, {9}, 9, 5},
      {"lucky badge misses", actor_id::kPlayer, 0, 0, 0, 0, 0, 0, 0, {8}, {10}, 9, 0},
      {"low HP badge", actor_id::kPlayer, 0, 0, 0, 0, 0, 0, 0, {0x21}, {29}, 5, 5},
      {"low HP badge at 6", actor_id::kPlayer, 0, 0, 0, 0, 0, 0, 0, {0x21}, {}, 6, 0},
      {"third badge", actor_id::kPlayer, 0, 0, 0, 0, 0, 0, 0, {0x23}, {19}, 9, 5},
      {"probe event", actor_id::kPartner, 0x80000000, 0x20, 0, 12, 0, 0, 0, {}, {}, 9, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    recorded().clear();
    const BattleActor target = target_of(r.cls);
    target.first_part().flags3() = r.part_flags;
    target.status_key_11() = r.key11;
    target.status_key_12() = r.key12;
    target.transparency_key() = r.key14;
    target.last_event() = 0;
    player_stats(rdram).hp() = r.hp;
    battle().player_follow_b_turns() = r.evade_turns;
    battle().player_evade_chance() = r.evade_chance;
    stand_ins().active_abilities = r.abilities;
    // Queued in the order they will be drawn. After a failed evasion with ability 8 active one
    // draw is still all that is used, so the ability is not asked.
    queued_draws().assign(r.draws.begin(), r.draws.end());
    attacker().target_actor() = target.id();
    const ScriptInstance script =
        run_once(call::EnemyProbeTarget.address, actor_id::enemy(0), LW(2), static_cast<int32_t>(r.flags), 0, 3, 0x20);
    EXPECT_TRUE(passed(script));
    EXPECT_EQ(script.localWords(2), r.outcome);
    // The target receives an event only when flag 0x80000000 is set; the other rows must leave it
    // at 0.
    EXPECT_EQ(target.last_event(), (r.flags & 0x80000000) != 0 ? battle_event::kReact55 : 0);
    EXPECT_EQ(target.hp(), r.cls == actor_id::kPartner ? 127 : r.cls == actor_id::kPlayer ? r.hp : target.hp());
    // Catches both a check that draws when it should not and one that is skipped, even where the
    // outcome would be the same.
    EXPECT_EQ(calls_to(call::random_number.address).size(), r.draws.size());
    call::stop_scripts_with_id(rdram, target.script_id(BattleActor::kEventSlot));
  }
}

// The low mode bits replace their counterparts in the battle flags, while an unrelated bit is
// kept.
TEST_F(EnemyAttackTest, HitModeSetsTheBattleFlags) {
  struct Row {
    uint32_t mode;
    uint32_t flags;
  };
  // Mode 0x30 asks for both 0x10 and 0x20 and gives 0x10 alone, the same priority the model uses
  // when it decides the last hit.
  for (const Row r :
       {Row{0x10, 0x10}, Row{0x20, 0x20}, Row{0x30, 0x10}, Row{0x0, 0x0}, Row{0x240, 0x240}, Row{0x80, 0x80}}) {
    // Starts with every mode bit set plus the unrelated bit 0x1, so bits that are not asked for
    // must be cleared. Mode 0x20 turns 0x2F1 into 0x21.
    battle().flags1() = 0x10 | 0x20 | 0x40 | 0x80 | 0x200 | 0x1;
    BattleActor(rdram, second_enemy_).first_part().flags3() = 0x20;  // a miss: nothing else moves the flags
    attacker().target_actor() = static_cast<int16_t>(actor_id::enemy(1));
    run_once(call::EnemyHitTarget.address, actor_id::enemy(0), LW(1), 0, 0, 0, 1, static_cast<int32_t>(r.mode));
    EXPECT_EQ(battle().flags1(), 0x1u | r.flags) << std::hex << r.mode;
  }
}

// The second call passes no power, flags or mode, so its result has to come from what the first
// hit left in the battle record.
TEST_F(EnemyAttackTest, HittingAgainKeepsTheAttackContext) {
  const BattleActor target = BattleActor(rdram, second_enemy_);
  target.hp() = 30;
  attacker().target_actor() = target.id();
  answers().defence = 1;
  // Power 6 against defence 1 takes 5 HP, from 30 to 25, and the repeat takes the same 5 again,
  // down to 20.
  run_once(call::EnemyHitTarget.address, actor_id::enemy(0), LW(1), 0x4, 0, 0, 6, 0x40);
  EXPECT_EQ(target.hp(), 25);
  EXPECT_EQ(battle().flags1(), 0x40u);
  battle().flags1() |= 0x20;  // kept as it stands by the second hit
  target.last_event() = 0;
  // Cleared between the hits so that the effect counted below belongs to the second one.
  recorded().clear();
  const ScriptInstance again = run_once(call::EnemyHitTargetAgain.address, actor_id::enemy(0), LW(2));
  EXPECT_TRUE(passed(again));
  EXPECT_EQ(again.localWords(2), attack_outcome::kHit);
  EXPECT_EQ(target.hp(), 20);
  EXPECT_EQ(target.last_event(), battle_event::kHitLast);
  EXPECT_EQ(battle().attack_power(), 6);
  EXPECT_EQ(battle().attack_flags(), 0x4);
  EXPECT_EQ(calls_to(effects::spawn_effect_5f.address).size(), 1u);
  call::stop_scripts_with_id(rdram, target.script_id(BattleActor::kEventSlot));
}

// The hit goes on to the battle's outcome with no stand-in between: a hit that takes the
// player's last HP makes the outcome check end the battle in the player's defeat, keeping
// the state it interrupted; one that leaves HP lets the battle go on.
TEST_F(EnemyAttackTest, AHitThatTakesThePlayersLastHpEndsTheBattleInDefeat) {
  // Different nonzero numbers, so that saved copies of the state and substate cannot be confused
  // with each other or with cleared memory.
  constexpr int32_t kEnemyPhaseState = 13, kSubstate = 4;
  // One value on each side of the hit's 7 points: 5 HP falls to 0, and 9 HP leaves 2.
  for (const int8_t hp : {int8_t{5}, int8_t{9}}) {
    SCOPED_TRACE(static_cast<int>(hp));
    recorded().clear();
    const BattleActor target = actor_of_class(actor_id::kPlayer);
    target.hp() = hp;
    target.flags() = 0;
    target.status_key() = 0;
    target.last_event() = 0;
    player_stats(rdram).hp() = hp;
    attacker().target_actor() = target.id();
    attacker().target_part() = 1;
    battle().flags1() = 0;
    battle().flags2() = 0;
    const ScriptInstance script =
        call_script(call::EnemyHitTarget.address, actor_id::enemy(0), LW(1), 0, 0, 0, 7, 0x20);
    frames(1);
    const bool down = hp <= 7;
    EXPECT_EQ(player_stats(rdram).hp(), down ? 0 : hp - 7);
    // Set after the hit and just before the check, so the saved state can be compared with known
    // values.
    data::battle_state(rdram) = kEnemyPhaseState;
    data::battle_substate(rdram) = kSubstate;
    EXPECT_EQ(call::btl_finish_if_player_down(rdram), down ? 1 : 0);
    EXPECT_EQ(data::battle_state(rdram), down ? kBattleStatePlayerDown : kEnemyPhaseState);
    // With HP left the state stays as it was and nothing is asked about the saved copies.
    if (down) {
      EXPECT_EQ(data::battle_state_before_down(rdram), kEnemyPhaseState);
      EXPECT_EQ(data::battle_substate_before_down(rdram), kSubstate);
    }
    call::stop_scripts_with_id(rdram, target.script_id(BattleActor::kEventSlot));
    call::stop_scripts_with_id(rdram, script.scriptId());
  }
}

}  // namespace
}  // namespace enemy_attacks_test
}  // namespace game::battle_testing
