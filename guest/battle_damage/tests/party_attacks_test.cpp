// The party's hits without an attacking actor over a table of attacks, defences, reaction
// flags, boosts, statuses, chance rolls and hit modes, against a model of the routine
// written here; and the attack test's answers.

#include <set>
#include <vector>

#include "battle_damage/party_attacks.h"
#include "damage_fixture.h"

namespace game::battle_testing {
namespace party_attacks_test {
namespace {

using testing::LW;

// What the replaced routines answer. They are plain functions bound at compile time and cannot
// capture anything, so they read the answers from one shared object that each test fills.
struct PartyAnswers {
  int32_t defence = 0;
  std::set<int32_t> statuses_taking;
};
PartyAnswers& party_answers() {
  static PartyAnswers a;
  return a;
}
int32_t party_defence_in(guest::Rdram, uint32_t, uint32_t, uint32_t) { return party_answers().defence; }
int32_t party_roll_in(guest::Rdram, BattleActor actor, int32_t kind, int32_t key) {
  log_call(call::roll_status_from_attack.address, {actor.address(), iw(kind), iw(key)});
  // An answer of 2 counts as a status taken and 0 as refused. The attempt is logged either way,
  // which lets a test check the order of refused tries.
  return party_answers().statuses_taking.contains(kind) ? 2 : 0;
}
int32_t inflict_in(guest::Rdram, BattleActor actor, int32_t kind, int32_t turns) {
  log_call(call::inflict_status.address, {actor.address(), iw(kind), iw(turns)});
  return 1;
}
void icon_group_b_in(guest::Rdram, int32_t id) { log_call(call::status_icon_end_group_b.address, {iw(id)}); }
void icon_group_c_in(guest::Rdram, int32_t id) { log_call(call::status_icon_end_group_c.address, {iw(id)}); }

class PartyAttackTest : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    // The answers are static and outlive a test, so they are reset here before each one.
    party_answers() = PartyAnswers{};
    stand_in(call::defense_for_attack_elements.address, guest::entry<&party_defence_in>);
    stand_in(call::roll_status_from_attack.address, guest::entry<&party_roll_in>);
    stand_in(call::inflict_status.address, guest::entry<&inflict_in>);
    stand_in(call::status_icon_end_group_b.address, guest::entry<&icon_group_b_in>);
    stand_in(call::status_icon_end_group_c.address, guest::entry<&icon_group_c_in>);
    // The routines read a part and a blueprint of the target, so both possible targets get records
    // of their own.
    for (const BattleActor a : {partner(), enemy()}) {
      a.first_part_ptr() = alloc(ActorPartRecord::kSize);
      a.blueprint_ptr() = alloc(ActorBlueprint::kSize);
    }
    // Scripts started at these addresses get a body that waits 100000 frames, far longer than the
    // frames a test runs, so they do nothing to the state.
    for (const addr_t at : {0x802945E0u, 0x802945FCu, 0x80294618u, 0x80294634u, 0x80294650u, 0x8029466Cu, 0x802946B8u})
      testing::Bytecode(rdram, at).op(testing::op::PAUSE_FRAMES, 100000).end();
    // The two goals differ in x alone, so the position passed to a sound tells whose goal was
    // used.
    player().motion().goal().x() = 1.0f;
    partner().motion().goal().x() = 2.0f;
  }
  std::vector<int32_t> sounds() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::sound_play_positional.address))
      out.push_back(r.arg(0));
    return out;
  }
  // Runs `native` from a script of the player's, with local 1 set to 77 first.
  ScriptInstance hit(addr_t native, int32_t flags, int32_t status, int32_t power, int32_t mode) {
    // The order matters: the script is created first, then gets its owner and the 77, and runs
    // when frames(1) is called. A result that was not written would show up as 77.
    const ScriptInstance script = call_script(native, LW(1), flags, status, power, mode);
    script.ownerActorId() = actor_id::kPlayer;
    script.localWords(1) = 77;
    frames(1);
    return script;
  }
};

// The low byte of status_word is the chance in percent and the higher bits name statuses.
// part_target_flags goes to the part's flags3 and nullifying to its flags4. The default draw of 99
// fails against any chance up to 99.
struct PartyCase {
  const char* name;
  int32_t power;
  int32_t defence;
  uint32_t flags = 0;
  uint32_t mode = 0;
  uint32_t status_word = 0;
  std::set<int32_t> taking = {};
  uint32_t part_target_flags = 0;
  uint32_t nullifying = 0;
  int8_t attack_boost = 0;
  uint8_t chance_factor = 0;
  int32_t draw = 99;
  int8_t hp = 10;
  bool partner_target = false;
};

// The sounds are compared in order, so the model has to add them in the order the routine plays
// them.
struct PartyExpected {
  int8_t hp;
  int16_t dealt;
  int32_t event;
  int32_t outcome;
  std::vector<int32_t> sounds;
  int32_t ratings;
  bool burst;
  bool count_shown;
};

// The game's routine, written apart from the code.
PartyExpected party_model(const PartyCase& c) {
  const bool nullified = (c.flags & c.nullifying) != 0;
  const bool last = (c.mode & 0x20) != 0;
  const bool marked_mode = (c.mode & 0x240) != 0;
  int32_t def = c.defence;
  // Power is capped before the defence is taken off: 120 against 1 gives 99 - 1 = 98, which leaves
  // 29 of 127 hp.
  int32_t attack = c.power >= 100 ? 99 : c.power;
  // Without power the defence is dropped, so 0 against 2 gives damage 0 and not -2.
  if (c.power <= 0)
    def = 0;
  const int32_t damage = attack - def;
  PartyExpected e{c.hp, 0, 0, 0, {}, 0, false, false};
  if (damage > 0) {
    e.event = 9;
    // A nullified hit keeps event 9 and its dealt amount but leaves the hp alone. Further down it
    // also shows no count and plays no hit sound.
    if (!nullified) {
      e.hp = static_cast<int8_t>(c.hp - damage);
      if (e.hp <= 0) {
        e.hp = 0;
        e.event = 32;
      }
    }
    e.dealt = static_cast<int16_t>(damage);
  } else {
    e.outcome = 2;
    e.event = 23;
    if ((c.flags & 0x40000000) == 0)
      e.sounds.push_back(0x10C);
  }
  // The damage has already come off the hp and stays off: 5 against 2 leaves 7 of 10 hp, while
  // dealt reads 0 and the event is 32.
  if ((c.flags & 0x2000) != 0) {
    e.dealt = 0;
    e.event = 32;
    e.outcome = 0;
  }
  // A hit that is not the last turns a death back into event 9. A last hit turns 9 into 10 and 23
  // into 25, or into 32 when the target is at 0 hp.
  if (!last)
    e.event = e.event == 32 ? 9 : e.event;
  else
    e.event = e.event == 9 ? 10 : e.event == 23 ? (e.hp <= 0 ? 32 : 25) : e.event;
  bool status = false, fire = (c.flags & 2) != 0, chance_hit = false;
  const uint32_t pf = c.part_target_flags;
  if (last) {
    // The checks overwrite each other, so the latest match wins: 29 beats 19, and a positive
    // attack boost beats both with 10. The outcome becomes 0 even if nothing was stripped, and the
    // event is then 25 although damage was dealt.
    if (c.flags & 0x400000) {
      e.event = 25;
      if (pf & 0x40000)
        e.event = 19, status = true;
      if (pf & 0x400000)
        e.event = 19, status = true;
      if (pf & 0x80000)
        e.event = 29;
      e.outcome = 0;
      if (c.attack_boost > 0)
        e.event = 10, status = true;
    }
    if (c.flags & 0x800000) {
      e.event = 25;
      if (pf & (0x40000 | 0x80000))
        e.event = 20, status = true;
    }
    if (c.flags & 0x4000000)
      e.event = e.event == 10 ? 11 : e.event == 32 ? 33 : e.event;
    const bool plain = e.event == 10 || e.event == 25;
    if (plain && (c.flags & 0x480) && (pf & 0x4000))
      e.event = 12;
    // The event is tested afresh because the step before may have changed it to 12. Whichever
    // reaction matches first therefore keeps its event.
    if ((e.event == 10 || e.event == 25) && (c.flags & 0x400) && (pf & 0x800000))
      e.event = 12;
    if ((e.event == 10 || e.event == 25) && (c.flags & 0xC80) && (pf & 0x1000))
      e.event = 13;
    if (c.flags & 0x2)
      e.event = e.event == 10 ? 14 : e.event == 32 ? 36 : e.event;
    // The model looks just at whether a status is taken, not at which bits were asked for. A row
    // that fills taking must therefore also set a status bit that makes the routine try that kind.
    if (e.event != 32 && e.event != 33 && !c.taking.empty())
      status = true;
    if (status)
      e.event = e.event == 23 ? 9 : e.event == 25 ? 10 : e.event;
    // Replaces whatever event came before. A factor of 100 and a chance byte of 50 give 100 * 50 /
    // 100 = 50, so a draw of 49 hits and 50 fails. A failure gives outcome 2 even though the
    // damage was dealt.
    if (c.flags & 0x1000) {
      const int32_t chance = c.chance_factor * (c.status_word & 0xFF) / 100;
      e.event = 25;
      e.outcome = 2;
      if (c.draw < chance) {
        e.event = 57, e.outcome = 0, chance_hit = true, status = true;
        e.sounds.push_back(0x231);
      }
    }
  }
  const bool marked = marked_mode || chance_hit;
  const bool flag40 = (c.mode & 0x40) != 0 || chance_hit;
  (void)flag40;
  // Mode 0x80 silences a marked hit, but not one marked by the chance roll. With damage this adds
  // 0x231, which after a chance hit is the second one; with zero damage the rating needs element
  // 0x40000000 as well.
  if (marked && (chance_hit || (c.mode & 0x80) == 0)) {
    if (e.dealt > 0) {
      e.sounds.push_back(0x231);
      e.ratings = 1;
    } else if ((c.flags & 0x40000000) && chance_hit) {
      e.ratings = 1;
    }
  }
  e.count_shown = e.dealt != 0 && !nullified;
  // The burst stands for a hit with no effect at all, so a landed status suppresses it even at
  // zero damage.
  e.burst = e.dealt == 0 && !chance_hit && !status;
  // One sound is chosen by priority: element 0x2, then 0x20, then 0x8, then the plain 0xE9.
  if (e.dealt > 0 && !nullified)
    e.sounds.push_back(fire ? 0xEA : (c.flags & 0x20) ? 0x37B : (c.flags & 0x8) ? 0xEB : 0xE9);
  // Zero damage has already added 0x10C above, so without a status the model expects that sound
  // twice, unless element 0x40000000 held back the first.
  if (e.dealt <= 0 && !status)
    e.sounds.push_back(0x10C);
  // One sound follows for each status bit in the word, in the order of this list and not of the
  // bit values. With 0x80000 and 0x4000 set, 0x2032 is expected twice.
  if (status)
    for (const auto& [bit, sound] : std::vector<std::pair<uint32_t, int32_t>>{{0x1000, 0x2031},
                                                                              {0x40000, 0x2032},
                                                                              {0x10000, 0x2032},
                                                                              {0x20000, 0x2032},
                                                                              {0x200000, 0x2032},
                                                                              {0x4000, 0x2032},
                                                                              {0x80000, 0x2032}})
      if (c.status_word & bit)
        e.sounds.push_back(sound);
  // The mark goes in last because the steps above compare the outcome with its unmarked values: 0
  // becomes 1 and 2 becomes 3.
  if (marked)
    e.outcome = e.outcome == 0 ? 1 : e.outcome == 2 ? 3 : e.outcome;
  return e;
}

// Rows are positional, in field order: after the mode come status word, taken kinds, part flags,
// nullifying elements, attack boost, chance factor, draw, hp and partner target. A new field has
// to go at the end of the struct or every longer row shifts.
const PartyCase kPartyCases[] = {
    {"5 against 2", 5, 2},
    {"5 against 2, marked", 5, 2, 0, 0x40},
    {"marked 0x80 without a chance hit", 5, 2, 0, 0x200 | 0x80},
    {"strip, nothing to strip", 5, 2, 0x400000, 0x20},
    {"strip a boost, no damage", 0, 2, 0x400000, 0x20, 0, {}, 0, 0, 2},
    {"strip into reaction 19", 5, 0, 0x400000, 0x20, 0, {}, 0x40000},
    {"strip into reaction 29", 5, 0, 0x400000, 0x20, 0, {}, 0x80000},
    {"soothe into reaction 20", 5, 0, 0x800000, 0x20, 0, {}, 0x80000},
    {"nullified", 5, 2, 0x4, 0x20, 0, {}, 0, 0x4},
    {"kills, not last", 5, 2, 0x2000},
    {"kills, last", 5, 2, 0x2000, 0x30},
    {"chance roll fails", 6, 1, 0x1000, 0x20, 50, {}, 0, 0, 0, 100, 50},
    {"chance roll hits", 1, 5, 0x1000, 0x20, 50, {}, 0, 0, 0, 100, 49},
    {"chance hit, quiet", 1, 5, 0x1000 | 0x40000000, 0x20, 50, {}, 0, 0, 0, 100, 0},
    {"fire, last", 5, 2, 0x2, 0x20},
    {"fire kills, last", 15, 2, 0x2, 0x20},
    {"reaction 12", 5, 2, 0x80, 0x20, 0, {}, 0x4000},
    {"reaction 12 by 0x400", 5, 2, 0x400, 0x20, 0, {}, 0x800000},
    {"reaction 13", 5, 2, 0x800, 0x20, 0, {}, 0x1000},
    {"reaction 11", 5, 2, 0x4000000, 0x20},
    {"death 33 skips statuses", 15, 2, 0x4000000, 0x20, 0x80000, {10}},
    {"status on zero damage", 1, 2, 0, 0x20, 0x80000 | 0x4000, {10}},
    {"shock and element 8 sounds", 5, 2, 0x20, 0x20},
    {"element 8 sound", 5, 2, 0x8, 0x20},
    {"capped", 120, 1, 0, 0, 0, {}, 0, 0, 0, 0, 99, 127},
    {"partner stacks its key", 5, 2, 0, 0x20, 0, {}, 0, 0, 0, 0, 99, 10, true},
};

TEST_F(PartyAttackTest, HitsMatchTheModel) {
  for (const PartyCase& c : kPartyCases) {
    SCOPED_TRACE(c.name);
    // The log, the queued draw and the target's state all outlive a case, so each is set again
    // before the next hit.
    recorded().clear();
    party_answers() = {c.defence, c.taking};
    queued_draws().assign({c.draw});
    const BattleActor target = c.partner_target ? partner() : enemy();
    target.hp() = c.hp;
    target.flags() = 0;
    target.attack_bonus() = c.attack_boost;
    target.defence_bonus() = 0;
    target.last_event() = 0;
    target.first_part().flags3() = c.part_target_flags;
    target.first_part().flags4() = c.nullifying;
    target.blueprint().partner_chance_factor() = c.chance_factor;
    player().target_actor() = target.id();
    player().target_part() = 1;
    // The mode reaches the battle through the script's arguments, so flags from the previous case
    // have to be gone first.
    battle().flags1() = 0;
    const PartyExpected e = party_model(c);

    const ScriptInstance script = hit(call::PartyHitTarget.address, static_cast<int32_t>(c.flags),
                                      static_cast<int32_t>(c.status_word), c.power, static_cast<int32_t>(c.mode));
    EXPECT_TRUE(passed(script));
    EXPECT_EQ(script.localWords(1), e.outcome);
    EXPECT_EQ(target.hp(), e.hp);
    EXPECT_EQ(battle().hit_damage(), e.dealt);
    EXPECT_EQ(target.last_event(), e.event);
    EXPECT_EQ(sounds(), e.sounds);
    // The boost is cleared when a last hit strips, and it stays as it was when either condition is
    // missing.
    EXPECT_EQ(target.attack_bonus(), (c.flags & 0x400000) != 0 && (c.mode & 0x20) != 0 ? 0 : c.attack_boost);
    EXPECT_EQ(calls_to(call::show_action_rating.address).size(), static_cast<size_t>(e.ratings));
    EXPECT_EQ(calls_to(call::btl_spawn_model_burst.address).size(), e.burst ? 1u : 0u);
    EXPECT_EQ(calls_to(call::show_damage_count_single.address).size(), e.count_shown ? 1u : 0u);
    EXPECT_EQ(calls_to(call::apply_flash_mode_to_actor.address).size(), e.count_shown && e.dealt > 0 ? 1u : 0u);
    EXPECT_EQ(battle().hit_source(), actor_id::kPlayer);
    const auto stacked = calls_to(call::inflict_status.address);
    // Status kind 13 is stacked on the partner alone, by a last hit that dealt damage, with that
    // damage as its value. The assertion guards the indexing below.
    ASSERT_EQ(stacked.size(), c.partner_target && e.dealt > 0 && (c.mode & 0x20) != 0 ? 1u : 0u);
    if (!stacked.empty()) {
      EXPECT_EQ(stacked[0].arg(1), 13);
      EXPECT_EQ(stacked[0].arg(2), e.dealt);
    }
    for (const Recorded& r : calls_to(call::sound_play_positional.address))
      EXPECT_EQ(r.farg(2), 1.0f);  // at the player's goal
    // Ends the event script the target got in this case, so it cannot run into the next one.
    call::stop_scripts_with_id(rdram, target.script_id(BattleActor::kEventSlot));
  }
}

TEST_F(PartyAttackTest, ThePartnersGoalAndTheStrippedStatuses) {
  const BattleActor target = enemy();
  player().target_actor() = target.id();
  target.hp() = 10;
  // The target carries a status and transparency together, so one hit has to clear both keys and
  // both turn counts, and end an icon in each group.
  target.status_key_11() = 11;
  target.status_turns_11() = 2;
  target.transparency_key() = 14;
  target.transparency_turns() = 3;
  target.status_icons() = 5;
  // The transparent target is still hit by a stripping attack.
  battle().flags1() = 0x80000;
  const ScriptInstance script = hit(call::PartyHitTarget.address, 0x400000, 0, 1, 0x20);
  // Taking a status off counts as an effect, so the event is kHitLast and not the 25 of a strip
  // that finds nothing.
  EXPECT_EQ(script.localWords(1), attack_outcome::kHit);
  EXPECT_EQ(target.last_event(), battle_event::kHitLast);
  EXPECT_EQ(target.status_key_11(), 0);
  EXPECT_EQ(target.status_turns_11(), 0);
  EXPECT_EQ(target.transparency_key(), 0);
  EXPECT_EQ(target.transparency_turns(), 0);
  ASSERT_EQ(calls_to(call::status_icon_end_group_b.address).size(), 1u);
  EXPECT_EQ(calls_to(call::status_icon_end_group_b.address)[0].arg(0), 5);
  EXPECT_EQ(calls_to(call::status_icon_end_group_c.address).size(), 1u);
  for (const Recorded& r : calls_to(call::sound_play_positional.address))
    EXPECT_EQ(r.farg(2), 2.0f);  // at the partner's goal
}

TEST_F(PartyAttackTest, StatusTriesFollowTheirOrder) {
  player().target_actor() = enemy().id();
  enemy().hp() = 20;
  const ScriptInstance none = call_script(call::PartyHitTargetWithStatus.address, LW(1), 0, 0, 0, 5, 0x20);
  none.ownerActorId() = actor_id::kPlayer;
  frames(1);
  EXPECT_TRUE(calls_to(call::roll_status_from_attack.address).empty());  // no status bits: no tries
  EXPECT_EQ(enemy().hp(), 15);
  // Without this the next check would also count calls from the first hit.
  recorded().clear();
  // The word and the extra bits together name every status.
  const ScriptInstance script =
      call_script(call::PartyHitTargetWithStatus.address, LW(1), 0, 0x80000 | 0x20000 | 0x100000,
                  0x1000 | 0x200000 | 0x2000 | 0x8000 | 0x10000 | 0x40000, 5, 0x20);
  script.ownerActorId() = actor_id::kPlayer;
  frames(1);
  EXPECT_EQ(enemy().hp(), 10);
  std::vector<std::pair<int32_t, int32_t>> tries;
  // No kind is set to be taken, so each roll is refused and the routine goes on to the next: nine
  // bits give nine tries.
  for (const Recorded& r : calls_to(call::roll_status_from_attack.address))
    tries.emplace_back(r.arg(1), r.arg(2));
  // The pairs are status kind and key in the order of the tries, which does not follow the kind
  // numbers. The comparison covers the order too.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{10, 0x27}, {9, 0x25}, {12, 0x28}, {6, 0x20}, {8, 0x29},
                                                             {11, 0x21}, {3, 0x23}, {5, 0x26},  {4, 0x24}};
  EXPECT_EQ(tries, expected);
}

TEST_F(PartyAttackTest, TheProbeAnswers) {
  struct Row {
    const char* name;
    uint32_t flags;
    uint32_t part_flags;
    int8_t key12, key14;
    int32_t outcome;
    std::vector<int32_t> sounds;
  };
  // Transparency gives the same outcome 6 as part flag 0x20. Part flag 0x10 repels with element
  // 0x80 but not with 0x40, and the immune and repelled answers are the ones that play a sound.
  const Row rows[] = {
      {"plain", 0, 0, 0, 0, 0, {}},
      {"untouchable", 0, 0x20, 0, 0, 6, {}},
      {"transparent", 0, 0, 0, 14, 6, {}},
      {"immune", 0, 0, 12, 0, 8, {0x10C}},
      {"repelled", 0x80, 0x10, 0, 0, 4, {0xE9}},
      {"not repelled", 0x40, 0x10, 0, 0, 0, {}},
  };
  const BattleActor target = enemy();
  player().target_actor() = target.id();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    recorded().clear();
    target.hp() = 10;
    target.first_part().flags3() = r.part_flags;
    target.status_key_12() = r.key12;
    target.transparency_key() = r.key14;
    target.last_event() = 0;
    // Power 9 would leave 1 hp if the probe really hit, so the unchanged 10 and the event of 0
    // show that it just tests.
    const ScriptInstance script = hit(call::PartyProbeTarget.address, static_cast<int32_t>(r.flags), 0, 9, 0x20);
    EXPECT_TRUE(passed(script));
    EXPECT_EQ(script.localWords(1), r.outcome);
    EXPECT_EQ(sounds(), r.sounds);
    EXPECT_EQ(target.hp(), 10);
    EXPECT_EQ(target.last_event(), 0);
  }
}

}  // namespace
}  // namespace party_attacks_test
}  // namespace game::battle_testing
