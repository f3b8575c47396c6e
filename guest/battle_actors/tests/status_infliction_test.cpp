// Status infliction: the slots each key writes, who is exempt, the capped turns, the
// palette modes, icons and effects that go with the keys, the attack's roll against the
// target's status table (compared with a model of the rule over many random draws), the
// stacking key, the turn counters after a move, the player-side effects' removal and the
// timed flag.

#include <random>

#include "battle_actor_fixture.h"
#include "battle_actors/status_infliction.h"
#include "calls/audio_engine.h"
#include "calls/effects_maps.h"

namespace game::battle_testing {
namespace status_infliction_test {
namespace {

struct StatusWorld {
  static inline std::vector<int32_t> draws;  // what random_number answers, in turn
  static inline size_t next_draw = 0;
};
int32_t stand_in_random(guest::Rdram, int32_t n) {
  recorded().push_back({call::random_number.address, {static_cast<uint32_t>(n)}});
  // When the queue is used up the answer is 99, which fails a roll whose chance is below 99.
  return StatusWorld::next_draw < StatusWorld::draws.size() ? StatusWorld::draws[StatusWorld::next_draw++] : 99;
}
void stand_in_status_7(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_81.address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}

class StatusInflictionTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    StatusWorld::draws.clear();
    StatusWorld::next_draw = 0;
    stand_in(call::apply_palette_mode_to_actor.address, record_only<call::apply_palette_mode_to_actor.address>);
    stand_in(call::status_icon_show_group_a.address, record_only<call::status_icon_show_group_a.address>);
    stand_in(call::status_icon_show_group_b.address, record_only<call::status_icon_show_group_b.address>);
    stand_in(call::status_icon_show_group_c.address, record_only<call::status_icon_show_group_c.address>);
    stand_in(call::status_icon_end_group_b.address, record_only<call::status_icon_end_group_b.address>);
    stand_in(call::status_icon_end_group_c.address, record_only<call::status_icon_end_group_c.address>);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
    stand_in(call::random_number.address, guest::entry<&stand_in_random>);
    stand_in(effects::spawn_effect_81.address, stand_in_status_7);
    stand_in(effects::spawn_effect_5a.address, record_only<effects::spawn_effect_5a.address>);
    stand_in(effects::spawn_effect_5f.address, record_only<effects::spawn_effect_5f.address>);
    stand_in(call::free_effect_instance.address, record_only<call::free_effect_instance.address>);
  }

  // A bare actor with its status display, placed in the battle record by its id.
  BattleActor actor(int16_t id, addr_t status_table = 0) {
    const BattleActor a(rdram, alloc(BattleActor::kSize));
    // Tests read 0 as "not written", so the slots have to start at zero.
    clear(a.address(), BattleActor::kSize);
    a.id() = id;
    a.status_table() = status_table;
    // The icon number follows from the low byte of the id, 33 for 0x203, so a call made with
    // another actor's number is noticed.
    a.status_icons() = static_cast<int16_t>(30 + (id & 0xFF));
    a.status_display() = make_effect(rdram);
    a.first_part_ptr() = alloc(ActorPartRecord::kSize);
    clear(a.first_part().address(), ActorPartRecord::kSize);
    a.position().set(10.0f, 20.0f, 30.0f);
    // The refresh and tick functions find actors through the battle record, not through an
    // argument. Creating another actor with the same id replaces the earlier one there.
    if (id == actor_id::kPlayer)
      battle().player_actor() = a.address();
    else if (id == actor_id::kPartner)
      battle().partner_actor() = a.address();
    else
      battle().enemy_actors(id & actor_id::kSlotMask) = a.address();
    return a;
  }
  // Reads the count held in the display effect's data, which is separate from the turns stored in
  // the actor.
  int32_t shown_turns(BattleActor a) { return StatusDisplayData(rdram, EffectObject(rdram, a.status_display()).data()).turn_count(); }
};

// Which slot a key writes, with its turns byte.
struct Slot {
  int32_t key_offset, turns_offset;
};

TEST_F(StatusInflictionTest, EachKeyWritesItsSlotWithItsLookAndIcon) {
  const int32_t none = -1;
  // Keys 3 to 10 share the slot at 0x210, and 11 to 14 each have their own, two bytes apart. The
  // byte after a key holds its turns. Keys 0 to 2, 15 and -1 belong to no slot.
  struct Case {
    int32_t key;
    int32_t key_at;  // slot offset, -1: nothing written
    int32_t palette;
    addr_t icon;     // 0: none
    bool partner_exempt;
  } cases[] = {
      {0, none, none, 0, true},         {1, none, none, 0, true},
      {2, none, none, 0, true},         {3, 0x210, 5, call::status_icon_show_group_a.address, true},
      {4, 0x210, none, call::status_icon_show_group_a.address, true},
      {5, 0x210, 7, call::status_icon_show_group_a.address, true},
      {6, 0x210, 3, call::status_icon_show_group_a.address, true},
      {7, 0x210, none, call::status_icon_show_group_a.address, true},
      {8, 0x210, none, 0, true},        {9, 0x210, 6, call::status_icon_show_group_a.address, true},
      {10, 0x210, none, call::status_icon_show_group_a.address, true},
      {11, 0x212, 4, call::status_icon_show_group_b.address, true},
      {12, 0x214, none, 0, true},       {13, 0x216, none, 0, false},
      {14, 0x218, none, call::status_icon_show_group_c.address, true},
      {15, none, none, 0, true},        {-1, none, none, 0, true},
  };
  for (const Case& c : cases) {
    // Each key is tried on an enemy and on the partner. The partner takes key 13 alone.
    for (const int16_t id : {int16_t{0x200 + 3}, int16_t{actor_id::kPartner}}) {
      SCOPED_TRACE(::testing::Message() << "key " << c.key << " id " << id);
      recorded().clear();
      const BattleActor a = actor(id);
      // The answer is 1 even when no slot is written, so callers cannot tell from it whether the
      // status took.
      EXPECT_EQ(call::inflict_status(rdram, a, c.key, 4), 1);
      const bool written = c.key_at != none && (id != actor_id::kPartner || !c.partner_exempt);
      // All five slots are checked for each key, which catches a write into a neighbouring slot as
      // well as a missing one.
      for (const int32_t offset : {0x210, 0x212, 0x214, 0x216, 0x218}) {
        const bool here = written && offset == c.key_at;
        EXPECT_EQ(guest::load<uint8_t>(rdram, a.address() + offset), here ? c.key : 0) << std::hex << offset;
        EXPECT_EQ(guest::load<uint8_t>(rdram, a.address() + offset + 1), here ? 4 : 0) << std::hex << offset;
      }
      EXPECT_EQ(a.last_status_key(), written ? c.key : 0);
      const auto palettes = calls_to(call::apply_palette_mode_to_actor.address);
      ASSERT_EQ(palettes.size(), written && c.palette != none ? 1u : 0u);
      if (!palettes.empty()) {
        EXPECT_EQ(palettes[0].word[0], a.address());
        EXPECT_EQ(palettes[0].arg(1), c.palette);
      }
      // All three icon functions are looked at, so showing the icon in the wrong group fails as
      // surely as not showing it.
      for (const addr_t icon : {call::status_icon_show_group_a.address, call::status_icon_show_group_b.address,
                                call::status_icon_show_group_c.address}) {
        const auto icons = calls_to(icon);
        ASSERT_EQ(icons.size(), written && icon == c.icon ? 1u : 0u);
        if (!icons.empty()) {
          EXPECT_EQ(icons[0].arg(0), a.status_icons());
          EXPECT_EQ(icons[0].arg(1), c.key);
        }
      }
      EXPECT_EQ(calls_to(effects::spawn_effect_81.address).size(), written && c.key == 7 ? 1u : 0u);
    }
  }
}

TEST_F(StatusInflictionTest, TurnsAreCappedByTheirLowByte) {
  // The count is cut to its low byte and read as signed, and 10 or more becomes 9. So 300 is 0x2C,
  // or 44, and is stored as 9, while 200 is -56 and stays 0xC8. The value 261 wraps to 5.
  const std::pair<int32_t, uint8_t> cases[] = {{0, 0}, {3, 3}, {9, 9}, {10, 9}, {12, 9}, {127, 9}, {300, 9},
                                               {200, 0xC8}, {-1, 0xFF}, {256 + 5, 5}};
  for (const auto& [turns, stored] : cases) {
    const BattleActor a = actor(0x200);
    // The two keys go to different slots, showing that the rule is the same for the primary slot
    // and for key 11's.
    call::inflict_status(rdram, a, status::kPoison, turns);
    call::inflict_status(rdram, a, status::kLasting, turns);
    EXPECT_EQ(a.status_turns(), stored) << turns;
    EXPECT_EQ(a.status_turns_11(), stored) << turns;
  }
}

TEST_F(StatusInflictionTest, AProtectedPlayerRefusesThePrimaryKeys) {
  const BattleActor player = actor(actor_id::kPlayer);
  // Either ability is enough alone. A refusal answers 0 and leaves the slot empty.
  for (const int32_t ability : {14, 21}) {
    stand_ins().active_abilities = {ability};
    EXPECT_EQ(call::inflict_status(rdram, player, status::kParalyze, 3), 0);
    EXPECT_EQ(player.status_key(), 0);
  }
  stand_ins().active_abilities = {};
  // The abilities are gone here, so the refusal comes from this byte alone.
  battle().refuse_statuses() = 1;
  EXPECT_EQ(call::inflict_status(rdram, player, status::kParalyze, 3), 0);
  EXPECT_EQ(call::inflict_status(rdram, player, status::kLasting, 3), 1);  // the other slots are open
  EXPECT_EQ(player.status_key_11(), status::kLasting);
  battle().refuse_statuses() = 0;
  // The same call now succeeds, which shows that the refusals came from the abilities and the
  // byte, not from the key or the actor.
  EXPECT_EQ(call::inflict_status(rdram, player, status::kParalyze, 3), 1);
  EXPECT_EQ(player.status_key(), status::kParalyze);
  EXPECT_EQ(player.status_turns(), 3);
}

TEST_F(StatusInflictionTest, PrimaryKeysReplaceEachOtherAndResetTheShownCount) {
  const BattleActor a = actor(0x201);
  // Starts at 6 to show that a new primary status sets the displayed count back to 0.
  StatusDisplayData(rdram, EffectObject(rdram, a.status_display()).data()).turn_count() = 6;
  call::inflict_status(rdram, a, status::kDizzy, 2);
  EXPECT_EQ(shown_turns(a), 0);
  // A marker that no status writes. Inflicting the same key again renews the turns from 2 to 5 but
  // skips the update of the last key.
  a.last_status_key() = 99;
  call::inflict_status(rdram, a, status::kDizzy, 5);  // the same key keeps the last key
  EXPECT_EQ(a.last_status_key(), 99);
  EXPECT_EQ(a.status_turns(), 5);
  // A different key takes over the slot at once, even with fewer turns than the old one had left.
  call::inflict_status(rdram, a, status::kSleep, 1);
  EXPECT_EQ(a.status_key(), status::kSleep);
  EXPECT_EQ(a.last_status_key(), status::kSleep);
  // Key 13 is written only below 13.
  a.status_key_13() = status::kTransparent;
  call::inflict_status(rdram, a, status::kPartnerKey13, 2);
  // The refusal covers the whole slot: neither the key nor the turns change.
  EXPECT_EQ(a.status_key_13(), status::kTransparent);
  EXPECT_EQ(a.status_turns_13(), 0);
}

TEST_F(StatusInflictionTest, Key7ReplacesItsEffectAtTheActor) {
  const BattleActor a = actor(0x202);
  call::inflict_status(rdram, a, status::kStatus7, 2);
  const addr_t first = a.status_7_effect();
  ASSERT_NE(first, 0u);
  // The effect is started at the actor's position, which the helper set to 10, 20, 30.
  const auto spawn = calls_to(effects::spawn_effect_81.address).at(0);
  EXPECT_EQ(spawn.arg(0), 0);
  EXPECT_EQ(spawn.farg(1), 10.0f);
  EXPECT_EQ(spawn.farg(2), 20.0f);
  EXPECT_EQ(spawn.farg(3), 30.0f);
  EXPECT_EQ(spawn.farg(4), 1.0f);
  EXPECT_EQ(spawn.arg(5), 0);
  // Repeating the key does not keep the running effect. The old one is asked to end through its
  // flag, and the actor then holds a new one that has no such request.
  call::inflict_status(rdram, a, status::kStatus7, 2);
  EXPECT_NE(EffectObject(rdram, first).flags() & kEffectEndRequest, 0u);
  EXPECT_NE(a.status_7_effect(), first);
  EXPECT_EQ(EffectObject(rdram, a.status_7_effect()).flags() & kEffectEndRequest, 0u);
}

TEST_F(StatusInflictionTest, StackingAddsTurnsToKey13UpToNine) {
  const BattleActor a = actor(0x203);
  // Any other key is ignored yet still answers 1, so the empty slot is what proves that nothing
  // happened.
  EXPECT_EQ(call::inflict_stacking_status(rdram, a, status::kPoison, 5), 1);  // only key 13 stacks
  EXPECT_EQ(a.status_key(), 0);
  call::inflict_stacking_status(rdram, a, status::kPartnerKey13, 5);
  EXPECT_EQ(a.status_key_13(), status::kPartnerKey13);
  EXPECT_EQ(a.status_turns_13(), 5);
  // The sound belongs to the first infliction, when the count rises from 0. Later additions are
  // silent.
  ASSERT_EQ(calls_to(call::sound_start.address).size(), 1u);
  EXPECT_EQ(calls_to(call::sound_start.address)[0].arg(0), 0x2107);
  call::inflict_stacking_status(rdram, a, status::kPartnerKey13, 3);
  EXPECT_EQ(a.status_turns_13(), 8);
  // 8 + 5 = 13 is held at 9. The sum is capped, not just the added turns.
  call::inflict_stacking_status(rdram, a, status::kPartnerKey13, 5);
  EXPECT_EQ(a.status_turns_13(), 9);
  EXPECT_EQ(calls_to(call::sound_start.address).size(), 1u);
}

// The game's rule of the roll, written apart from the code: the turns the attack
// inflicts when the status takes (the attack's own turns may make them 0 or less),
// nothing when it does not.
std::optional<int32_t> model_roll(int32_t chance, std::optional<int32_t> table_chance, int32_t bonus, bool certain, bool own_turns,
                   int32_t attack_turns, int32_t draw) {
  // Zero means that the status does not take, and it stays so unless a branch below sets it.
  int32_t turns = 0;
  // An actor with no table is open to the status for 3 turns, whatever the chance and the draw.
  if (!table_chance) {
    turns = 3;
  } else {
    // The certain flag turns any nonzero table chance into 100, a negative one included, but
    // leaves 0 as it is. A target that is immune by a zero entry therefore stays immune.
    const int32_t p = certain ? (*table_chance != 0 ? 100 : 0) : *table_chance;
    // The product is divided as an integer. Chance 50 against 30 gives 15, so a draw of 15 takes
    // and 16 does not. Chance 5 against 10 gives 0 and fails even on a draw of 0.
    if (p > 0 && chance * p / 100 > 0 && draw <= chance * p / 100)
      turns = bonus + 3;
  }
  // Decided before the attack's own turns are used. A bonus of -3 makes 0 and blocks the status,
  // while a bonus of 1 with attack turns of -2 still takes, with -1.
  if (turns <= 0)
    return std::nullopt;
  return own_turns ? bonus + attack_turns : turns;
}

TEST_F(StatusInflictionTest, TheRollFollowsTheChancesOverManyDraws) {
  // A fixed seed repeats the same rounds on each run, so a failing round can be found again by its
  // number.
  std::mt19937 rng(67);
  constexpr int32_t kKey = status::kSleep, kTurnKey = 33;
  const BattleActor a = actor(0x204);
  for (int32_t round = 0; round < 300; ++round) {
    // The ranges go past the ordinary on purpose: attack chances above 100, negative table chances
    // and turns that can add up to 0 or less.
    const int32_t chance = std::uniform_int_distribution<int32_t>(0, 120)(rng);
    const int32_t table_chance = std::uniform_int_distribution<int32_t>(-10, 100)(rng);
    const bool has_table = rng() % 5 != 0, by_default = rng() % 3 == 0;
    const int32_t bonus = std::uniform_int_distribution<int32_t>(-3, 4)(rng);
    const bool certain = rng() % 4 == 0, own_turns = rng() % 4 == 0;
    const int32_t attack_turns = std::uniform_int_distribution<int32_t>(-2, 5)(rng);
    const int32_t draw = std::uniform_int_distribution<int32_t>(0, 100)(rng);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    // The chance under the key itself or the default key 2; the bonus under the turn key
    // or the default key 31.
    const addr_t t = !has_table ? 0
                     : by_default
                         ? table({{2, static_cast<uint32_t>(table_chance)}, {31, static_cast<uint32_t>(bonus)}})
                         : table({{kKey, static_cast<uint32_t>(table_chance)},
                                  {kTurnKey, static_cast<uint32_t>(bonus)}});
    a.status_table() = t;
    // The actor is reused over the rounds, so its slot is emptied or an earlier success would pass
    // for this one.
    a.status_key() = 0;
    a.status_turns() = 0;
    battle().attack_status_chance() = static_cast<uint8_t>(chance);
    battle().attack_status_turns() = static_cast<int8_t>(attack_turns);
    battle().attack_status_flags() = (certain ? kAttackStatusCertain : 0) | (own_turns ? kAttackStatusOwnTurns : 0);
    StatusWorld::draws = {draw};
    StatusWorld::next_draw = 0;
    // Without a table there is no entry to supply a bonus, so the model receives 0 for it.
    const std::optional<int32_t> took = model_roll(chance, has_table ? std::optional(table_chance) : std::nullopt,
                                        has_table ? bonus : 0, certain, own_turns, attack_turns, draw);
    // The answer is the number of turns, and 0 can mean either a failure or a status that took
    // with 0 turns. The key checked next tells the two apart.
    EXPECT_EQ(call::roll_status_from_attack(rdram, a, kKey, kTurnKey), took.value_or(0));
    EXPECT_EQ(a.status_key(), took ? kKey : 0);
    if (took) {
      // Turns are stored by the same low-byte rule as in a plain infliction, so a result of -4 is
      // stored as 0xFC.
      const auto low = static_cast<int8_t>(*took);
      EXPECT_EQ(a.status_turns(), static_cast<uint8_t>(low >= 10 ? 9 : low));
    }
  }
}

TEST_F(StatusInflictionTest, ChanceNoRollInflictsWhereTheTableAllows) {
  constexpr int32_t kTurnKey = 35;
  // At 254 the roll is skipped. The table entry of 40 counts only as nonzero, and the turns are
  // the attack's 2 plus the bonus of 1, which makes 3. The answer is then 1 and not the turn
  // count.
  battle().attack_status_chance() = 254;
  battle().attack_status_turns() = 2;
  const BattleActor open = actor(0x205, table({{status::kStop, 40}, {kTurnKey, 1}}));
  EXPECT_EQ(call::roll_status_from_attack(rdram, open, status::kStop, kTurnKey), 1);
  EXPECT_EQ(open.status_key(), status::kStop);
  EXPECT_EQ(open.status_turns(), 3);
  // The key's own entry of 0 decides. The 50 under default key 2 is used when the key has no
  // entry, so it does not open this target.
  const BattleActor immune = actor(0x206, table({{status::kStop, 0}, {2, 50}}));
  EXPECT_EQ(call::roll_status_from_attack(rdram, immune, status::kStop, kTurnKey), 0);
  EXPECT_EQ(immune.status_key(), 0);
  EXPECT_TRUE(calls_to(call::random_number.address).empty());
  // The susceptibility test alone: no table is open, a refusing table or no turns inflict nothing.
  const BattleActor bare = actor(0x207);
  EXPECT_EQ(call::inflict_status_if_susceptible(rdram, bare, status::kShrink, 0, 2), 1);
  EXPECT_EQ(bare.status_key(), status::kShrink);
  // The actor is open to the key, so the 0 turns alone cause the refusal.
  EXPECT_EQ(call::inflict_status_if_susceptible(rdram, actor(0x208), status::kShrink, 0, 0), 0);
  EXPECT_EQ(call::inflict_status_if_susceptible(rdram, immune, status::kStop, 0, 2), 0);
}

TEST_F(StatusInflictionTest, TurnCountersFollowThePrimaryStatus) {
  const BattleActor player = actor(actor_id::kPlayer), partner = actor(actor_id::kPartner);
  const BattleActor e0 = actor(0x200), e5 = actor(0x205);
  // The turns of the primary slot feed the count in key 13's slot. For the player and enemies the
  // count is set to them, up or down; for the partner the larger is kept, here 4 over 2.
  player.status_turns() = 3;
  partner.status_turns() = 2;
  partner.status_turns_13() = 4;  // the partner's count only rises
  // An enemy with no primary turns left loses its count, so the 7 below must become 0.
  e0.status_turns() = 0;
  e0.status_turns_13() = 7;
  e5.status_turns() = 6;
  call::btl_refresh_status_turn_counters(rdram);
  EXPECT_EQ(player.status_turns_13(), 3);
  EXPECT_EQ(player.status_key_13(), status::kPartnerKey13);
  EXPECT_EQ(shown_turns(player), 3);
  // Enemy 5 also rises from 0, to 6, without adding a sound.
  EXPECT_EQ(calls_to(call::sound_start.address).size(), 1u);  // the player's count was 0
  EXPECT_EQ(partner.status_turns_13(), 4);
  EXPECT_EQ(shown_turns(partner), 4);
  EXPECT_EQ(e0.status_turns_13(), 0);
  EXPECT_EQ(e0.status_key_13(), 0);
  EXPECT_EQ(e5.status_turns_13(), 6);
  EXPECT_EQ(shown_turns(e5), 6);
  // The player's count is already 3 this time, so the sound is not repeated.
  call::btl_refresh_status_turn_counters(rdram);
  EXPECT_EQ(calls_to(call::sound_start.address).size(), 1u);
}

TEST_F(StatusInflictionTest, RemovingPlayerEffectsEndsWhatTheBitsSelect) {
  const BattleActor player = actor(actor_id::kPlayer), partner = actor(actor_id::kPartner);
  const addr_t display = make_effect(rdram), follow_a = make_effect(rdram), follow_b = make_effect(rdram);
  battle().player_effects_display() = display;
  const addr_t data = EffectObject(rdram, display).data();
  // Switches on everything that the removal can end and fills flags1 with ones, so the cleared
  // bits can be read off exactly.
  const auto arm = [&] {
    battle().flags1() = 0xFFFFFFFF;
    battle().player_effect_e_turns() = 1;
    battle().player_effect_f_turns() = 1;
    battle().room_set_byte() = 1;
    battle().player_follow_a_turns() = 1;
    battle().player_follow_a() = follow_a;
    battle().player_effect_11_turns() = 1;
    battle().player_follow_b_turns() = 1;
    battle().player_follow_b() = follow_b;
    // Three halfwords in the display's data, 10 bytes apart, all of which the removal must set to
    // 0.
    for (const uint32_t at : {0x10u, 0x1Au, 0x24u})
      guest::store<int16_t>(rdram, data + at, 7);
    player.status_key_11() = 11;
    player.status_key_12() = 12;
    player.transparency_key() = 14;
    player.first_part().flags() = 0x101;
    partner.boost_mark() = 1;
  };
  arm();
  call::btl_remove_player_effects(rdram, 0x4);  // bit 0x4 does nothing
  EXPECT_EQ(battle().flags1(), 0xFFFFFFFFu);
  EXPECT_TRUE(recorded().empty());
  // Selects the low ten bits without 0x4, and 0x10000 as well.
  call::btl_remove_player_effects(rdram, 0x103FB);
  // The four cleared bits add up to 0x74000000, leaving 0x8BFFFFFF. Clearing any further bit would
  // fail here.
  EXPECT_EQ(battle().flags1(), ~(0x20000000u | 0x10000000u | 0x04000000u | 0x40000000u));
  // Joined with OR, so the result is 0 only when each of the counts is 0.
  EXPECT_EQ(battle().player_effect_e_turns() | battle().player_effect_f_turns() | battle().room_set_byte() |
                battle().player_follow_a_turns() | battle().player_effect_11_turns() |
                battle().player_follow_b_turns(),
            0);
  for (const uint32_t at : {0x10u, 0x1Au, 0x24u})
    EXPECT_EQ(guest::load<int16_t>(rdram, data + at), 0) << at;
  EXPECT_EQ(player.status_key_11() | player.status_key_12() | player.transparency_key(), 0);
  // Only 0x100 is taken from the part's flags; the other bit must survive.
  EXPECT_EQ(player.first_part().flags(), 0x1u);
  EXPECT_EQ(partner.boost_mark(), 0);
  // The two following effects end differently: the first is asked to end through its flag, the
  // second is freed directly. Both pointers are cleared so that neither effect can be reached from
  // the record again.
  EXPECT_NE(EffectObject(rdram, follow_a).flags() & kEffectEndRequest, 0u);
  EXPECT_EQ(battle().player_follow_a(), 0u);
  EXPECT_EQ(battle().player_follow_b(), 0u);
  ASSERT_EQ(calls_to(call::free_effect_instance.address).size(), 1u);
  EXPECT_EQ(calls_to(call::free_effect_instance.address)[0].word[0], follow_b);
  const auto sparks = calls_to(effects::spawn_effect_5f.address);
  ASSERT_EQ(sparks.size(), 3u);
  EXPECT_EQ(sparks[2].arg(0), 1);
  // The last spark stands at the player's position plus 15, 22 and 5: 10 + 15 = 25, 20 + 22 = 42
  // and 30 + 5 = 35.
  EXPECT_EQ(sparks[2].farg(1), 25.0f);
  EXPECT_EQ(sparks[2].farg(2), 42.0f);
  EXPECT_EQ(sparks[2].farg(3), 35.0f);
  EXPECT_EQ(calls_to(effects::spawn_effect_5a.address).size(), 1u);
  EXPECT_EQ(calls_to(call::status_icon_end_group_b.address).size(), 1u);
  EXPECT_EQ(calls_to(call::status_icon_end_group_c.address).size(), 1u);
  ASSERT_EQ(calls_to(call::sound_start.address).size(), 1u);
  EXPECT_EQ(calls_to(call::sound_start.address)[0].arg(0), 0x299);
  // Nothing left to end: no icons, spawns or sounds.
  recorded().clear();
  // The same mask now finds everything off. Each part acts only on something still active, so
  // removing twice is harmless.
  call::btl_remove_player_effects(rdram, 0x103FB);
  EXPECT_TRUE(recorded().empty());
}

TEST_F(StatusInflictionTest, TheTimedFlagCountsDownForEnemiesOnly) {
  const BattleActor player = actor(actor_id::kPlayer), e1 = actor(0x201), e2 = actor(0x202);
  // Sets the flag with a timer of -1, which the tick leaves alone, so the state lasts until it is
  // cleared by hand.
  call::set_actor_timed_state(rdram, e1);
  call::set_actor_timed_state(rdram, player);
  e2.flags() = BattleActor::kTimedFlag;
  // Two ticks are left: the first brings the timer to 1 with the flag still on, the second to 0
  // and takes the flag off. The third tick must not bring it back.
  e2.timed_flag_timer() = 2;
  // Written after the call above, which sets the timer itself. One tick would use it up if the
  // player were counted down, so an unchanged 1 shows that the player is passed over.
  player.timed_flag_timer() = 1;
  for (int32_t frame = 1; frame <= 3; ++frame) {
    call::btl_tick_actor_timed_states(rdram);
    EXPECT_NE(e1.flags() & BattleActor::kTimedFlag, 0u);
    EXPECT_EQ(e1.timed_flag_timer(), -1);
    EXPECT_EQ((e2.flags() & BattleActor::kTimedFlag) != 0, frame < 2) << frame;
    EXPECT_EQ(player.timed_flag_timer(), 1);
  }
  // Clearing also returns the timer from -1 to 0, so no endless count is left behind without its
  // flag.
  call::clear_actor_timed_state(rdram, e1);
  EXPECT_EQ(e1.flags() & BattleActor::kTimedFlag, 0u);
  EXPECT_EQ(e1.timed_flag_timer(), 0);
}

}  // namespace
}  // namespace status_infliction_test
}  // namespace game::battle_testing
