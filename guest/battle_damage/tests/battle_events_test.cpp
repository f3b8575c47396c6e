// Events start the struck actor's event-handler script in place of its previous reaction
// and its turn; deliveries of damage keep the damage sums, decide death and remap the
// event, compared with a model of the delivery written here.

#include <optional>
#include <random>
#include <vector>

#include "damage_fixture.h"

namespace game::battle_testing {
namespace battle_events_test {
namespace {

using testing::ADDR;
using testing::LW;

class BattleEventsTest : public DamageTest {};

// Each row puts a live turn script and a live reaction into the actor's slots, sends one event
// through the sender for its class, and checks which scripts survive. The enemy sender has no
// variant that keeps the turn, so the keep rows cover only the partner and the player.
TEST_F(BattleEventsTest, AnEventReplacesTheReactionAndTheTurnOfEveryClass) {
  struct Case {
    int32_t cls;
    bool has_source;
    bool keep_turn;
  };
  for (const Case c : {Case{actor_id::kEnemy, true, false}, Case{actor_id::kEnemy, false, false},
                       Case{actor_id::kPartner, true, false}, Case{actor_id::kPartner, true, true},
                       Case{actor_id::kPartner, false, false}, Case{actor_id::kPlayer, true, false},
                       Case{actor_id::kPlayer, true, true}}) {
    SCOPED_TRACE(::testing::Message() << "class " << c.cls << " source " << c.has_source << " keep " << c.keep_turn);
    const BattleActor actor = actor_of_class(c.cls);
    // With no source there is nothing to launch, which separates stopping the old reaction from
    // starting a new one.
    if (!c.has_source)
      actor.script_source(BattleActor::kEventSlot) = 0;
    // The two scripts sit at different bytecode offsets and pause far longer than the test runs,
    // so only the event can end them.
    const ScriptInstance turn = start(bytecode(0x100).op(testing::op::PAUSE_FRAMES, 100000).end());
    const ScriptInstance reaction = start(bytecode(0x200).op(testing::op::PAUSE_FRAMES, 100000).end());
    // The ids are written both in the scripts and in the actor's slots, so stopping by slot id
    // finds the right script.
    turn.scriptId() = 7001;
    reaction.scriptId() = 7002;
    actor.script(BattleActor::kTurnSlot) = turn.address();
    actor.script_id(BattleActor::kTurnSlot) = 7001;
    actor.script(BattleActor::kEventSlot) = reaction.address();
    actor.script_id(BattleActor::kEventSlot) = 7002;
    actor.last_event() = 0;
    constexpr int32_t kEvent = 0x1234;  // the low byte is the event
    if (c.cls == actor_id::kEnemy)
      call::send_event_to_actor(rdram, actor, kEvent);
    else if (c.cls == actor_id::kPartner)
      c.keep_turn ? call::send_event_to_partner_keep_turn(rdram, kEvent) : call::send_event_to_partner(rdram, kEvent);
    else
      c.keep_turn ? call::start_player_event_script_keep_turn(rdram, kEvent)
                  : call::start_player_event_script(rdram, kEvent);

    // The old reaction ends in every row, even where no handler takes its place.
    EXPECT_FALSE(call::is_script_live(rdram, reaction));
    EXPECT_EQ(call::is_script_live(rdram, turn) != 0, c.keep_turn);
    EXPECT_EQ(actor.script(BattleActor::kTurnSlot), c.keep_turn ? turn.address() : 0u);
    if (!c.has_source) {
      // The partner's event byte is stored first, whatever its source.
      EXPECT_EQ(actor.last_event(), c.cls == actor_id::kPartner ? 0x34 : 0);
      // Without a handler the event slot is left as it was, still naming the stopped reaction.
      EXPECT_EQ(actor.script(BattleActor::kEventSlot), reaction.address());
      EXPECT_EQ(actor.script_id(BattleActor::kEventSlot), 7002);
    } else {
      EXPECT_EQ(actor.last_event(), 0x34);
      const ScriptInstance handler = event_script(actor);
      // A different record is needed for the liveness checks to mean anything: the one above
      // speaks of the old reaction, the next one of the new handler.
      ASSERT_NE(handler.address(), reaction.address());
      EXPECT_TRUE(call::is_script_live(rdram, handler));
      EXPECT_EQ(actor.script_id(BattleActor::kEventSlot), handler.scriptId());
      // An enemy's handler is owned by that enemy's full id, the others' by their class constant.
      EXPECT_EQ(handler.ownerActorId(), c.cls == actor_id::kEnemy ? actor.id() : c.cls);
      EXPECT_EQ(handler.runPriority(), 10);
      // The handler has only been launched so far; one frame lets it run before its local is read.
      frames(1);
      // The player's handler is its fixed script, which marks local 0.
      EXPECT_EQ(handler.localWords(kEventLocal), c.cls == actor_id::kPlayer ? 1000 : 0);
      // The same actors serve several rows, so the handler goes now and the turn, still live in
      // the keep rows, goes below.
      call::stop_scripts_with_id(rdram, handler.scriptId());
    }
    call::stop_scripts_with_id(rdram, 7001);
  }
}

// The event must reach the one actor of the given class and leave the other two untouched. Class
// 0x300 matches none of the three, so there all of them must stay at 0.
TEST_F(BattleEventsTest, DispatchChoosesTheSenderByClass) {
  for (const int32_t cls : {actor_id::kPlayer, actor_id::kPartner, actor_id::kEnemy, 0x300}) {
    SCOPED_TRACE(cls);
    // Last events are zeroed each round, or a hit left from the round before would pass for a
    // wrong delivery.
    for (const BattleActor a : {player(), partner(), enemy()}) {
      a.last_event() = 0;
      a.script(BattleActor::kEventSlot) = 0;
    }
    // No actor has class 0x300, so the enemy borrows that id for the round and gets its own back
    // at the end.
    BattleActor target = cls == 0x300 ? enemy() : actor_of_class(cls);
    const int16_t kept_id = target.id();
    if (cls == 0x300)
      target.id() = 0x300;
    call::dispatch_actor_event(rdram, target, battle_event::kHit);
    for (const int32_t other : {actor_id::kPlayer, actor_id::kPartner, actor_id::kEnemy})
      EXPECT_EQ(actor_of_class(other).last_event(), other == cls ? battle_event::kHit : 0) << other;
    target.id() = kept_id;
  }
}

// Only the last of three linked parts carries flags, so a search that stopped at the first part
// would fail.
TEST_F(BattleEventsTest, ProtectivePartsAreFoundAnywhereInTheList) {
  const BattleActor actor = enemy();
  EXPECT_EQ(call::actor_has_part_flag_c0000(rdram, actor), 0);  // no parts
  std::vector<ActorPartRecord> parts;
  for (int i = 0; i < 3; ++i)
    parts.emplace_back(rdram, alloc(ActorPartRecord::kSize));
  actor.first_part_ptr() = parts[0].address();
  parts[0].next() = parts[1].address();
  parts[1].next() = parts[2].address();
  // The mask 0xC0000 is 0x40000 and 0x80000 together, and either bit alone is enough. The last row
  // sets the bits just below and just above the mask, which must not count.
  for (const auto& [flags, expected] :
       std::vector<std::pair<uint32_t, int32_t>>{{0x0, 0}, {0x40000, 1}, {0x80000, 1}, {0x20000 | 0x100000, 0}}) {
    parts[2].flags3() = flags;
    EXPECT_EQ(call::actor_has_part_flag_c0000(rdram, actor), expected) << std::hex << flags;
  }
}

TEST_F(BattleEventsTest, HitSoundsFollowTheTableByKindAndClass) {
  // Rows: kinds 0 to 5; columns: player, partner, enemy.
  const int32_t expected[6][3] = {{0x10C, 0x10C, 0x10C}, {0x10D, 0x10D, 0x10D}, {0xE1, 0xE9, 0xE9},
                                  {0xE2, 0xEA, 0xEA},    {0xE3, 0xEB, 0xEB},    {0x37A, 0x37B, 0x37B}};
  const BattleActor actor = enemy();
  // Classes 0x300 and 0x700 lie outside the table's columns, and kinds -1, 6 and 7 outside its
  // rows, so both edges are covered.
  for (const int32_t cls : {0x000, 0x100, 0x200, 0x300, 0x700})
    for (int32_t kind = -1; kind <= 7; ++kind) {
      recorded().clear();
      // The low bits hold a slot number, which must not affect the choice: 0x103 still counts as
      // class 0x100.
      actor.id() = static_cast<int16_t>(cls | 3);
      call::play_hit_sound(rdram, actor, 1.5f, 2.5f, 3.5f, kind);
      std::optional<int32_t> sound;
      // The column is the class shifted down by 8, so kind 3 for class 0x100 expects 0xEA. Kinds 0
      // and 1 sound the same for every class, so an unknown class still gets them: kind 1 with
      // 0x700 expects 0x10D, and kind 2 with 0x700 expects silence.
      if (kind >= 0 && kind < 6 && cls <= 0x200)
        sound = expected[kind][cls >> 8];
      else if (kind >= 0 && kind < 2)
        sound = expected[kind][0];
      const auto calls = calls_to(call::sound_play_positional.address);
      // An assertion rather than an expectation, because calls[0] is read next.
      ASSERT_EQ(calls.size(), sound ? 1u : 0u) << cls << " kind " << kind;
      if (sound) {
        EXPECT_EQ(calls[0].arg(0), *sound);
        EXPECT_EQ(calls[0].arg(1), 0);
        EXPECT_EQ(calls[0].farg(2), 1.5f);
        EXPECT_EQ(calls[0].farg(3), 2.5f);
        EXPECT_EQ(calls[0].farg(4), 3.5f);
      }
    }
}

// The delivery as the game makes it, written apart from the code.
struct DeliveryModel {
  int8_t hp;
  int16_t dealt;
  int32_t event;
  bool flashed;
};
// Hit points are subtracted in 8 bits while the amount keeps 16. From 2, an amount of 3 leaves -1,
// so 2 were dealt, hp becomes 0 and event 9 turns into 32. From 3, an amount of 300 counts as 44
// in the subtraction and leaves -41, so 259 are dealt. From 100, an amount of -30 would give 130,
// which wraps to -126 and counts as death, with -156 dealt and no flash.
DeliveryModel model_delivery(int8_t hp, int32_t amount, int32_t event, bool last_hit) {
  const int16_t total = static_cast<int16_t>(amount);
  const int8_t left = static_cast<int8_t>(static_cast<uint8_t>(hp) - static_cast<uint8_t>(total));
  DeliveryModel m{left, total, event, false};
  // Death is decided before the last hit, so event 9 on a fatal last hit becomes 32 and not 10.
  if (left <= 0) {
    m.dealt = static_cast<int16_t>(left + total);
    m.hp = 0;
    m.event = event == 17 ? 37 : event == 47 ? 38 : 32;
  } else if (last_hit) {
    m.event = event == 9 ? 10 : event == 23 ? 25 : event;
  }
  // Zero and negative results do not flash, although the count and effect may still be shown.
  m.flashed = m.dealt > 0;
  return m;
}

TEST_F(BattleEventsTest, DeliveryMatchesTheModel) {
  struct Case {
    int8_t hp;
    int32_t amount;
    int32_t event;
    bool last_hit;
    int32_t at_goal;
    int8_t targets;  // the actor's own target list
  };
  // The rows cover death with each of its three events, the last hit with and without a remapped
  // event, exact kills, zero and negative amounts, and both 8-bit wraps. Two rows have an empty
  // target list: at the goal the damage is still shown, by default it is not.
  const Case cases[] = {
      {2, 3, 9, false, 0, 1},     {2, 3, 9, true, 0, 1},   {10, 3, 9, true, 0, 1},   {10, 3, 23, true, 1, 0},
      {10, 3, 23, false, 1, 1},   {4, 4, 17, false, 0, 1}, {5, 4, 17, true, 0, 1},   {1, 1, 47, false, 1, 1},
      {6, 1, 47, false, 1, 1},    {6, 0, 23, true, 0, 1},  {6, 0, 9, false, 0, 1},   {5, -3, 9, false, 0, 1},
      {100, -30, 9, false, 0, 1}, {7, 2, 14, true, 0, 0},  {3, 300, 9, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hp " << int(c.hp) << " amount " << c.amount << " event " << c.event
                                      << " last " << c.last_hit << " goal " << c.at_goal);
    recorded().clear();
    const BattleActor actor = enemy();
    actor.hp() = c.hp;
    // The counter starts at 5 to show that it is added to, not overwritten.
    actor.damage_sums(kPendingHpChange) = 0;
    actor.damage_sums(kDamageCounter) = 5;
    actor.flags() = 0x1;
    // The default delivery builds a target list for the actor itself; the actor's own target must
    // come out of that unchanged.
    actor.target_actor() = 0x201;
    actor.motion().goal().x() = 4.0f;
    actor.motion().goal().y() = 5.0f;
    actor.motion().goal().z() = 6.0f;
    target_list_answer().count = c.targets;
    battle().flags1() = c.last_hit ? hit_flag::kLast : 0;
    // A non-zero start shows that the delivery itself clears the byte.
    battle().script_byte() = 9;
    const DeliveryModel m = model_delivery(c.hp, c.amount, c.event, c.last_hit);

    EXPECT_EQ(c.at_goal ? call::deliver_damage_event_at_goal(rdram, actor, c.amount, c.event)
                        : call::deliver_damage_event_default(rdram, actor, c.amount, c.event),
              0);
    EXPECT_EQ(actor.hp(), m.hp);
    EXPECT_EQ(battle().hit_damage(), m.dealt);
    EXPECT_EQ(actor.last_damage(), m.dealt);
    EXPECT_EQ(battle().attack_power(), static_cast<int16_t>(c.amount));
    EXPECT_EQ(actor.damage_sums(kPendingHpChange), 0);
    // The counter takes the whole amount, not what was dealt: hp 2 with amount 3 deals 2 but
    // brings the counter from 5 to 8.
    EXPECT_EQ(actor.damage_sums(kDamageCounter), static_cast<int16_t>(5 + c.amount));
    EXPECT_EQ(battle().script_byte(), 0);
    // The timed flag is added and the bit that was already set stays.
    EXPECT_EQ(actor.flags(), 0x1u | BattleActor::kTimedFlag);
    EXPECT_EQ(actor.last_event(), m.event);
    EXPECT_EQ(actor.target_actor(), 0x201);
    EXPECT_EQ(calls_to(call::apply_flash_mode_to_actor.address).size(), m.flashed ? 1u : 0u);
    const auto counts = calls_to(call::show_damage_count.address);
    const auto effects = calls_to(call::show_hit_effect.address);
    // Delivery at the goal needs no targets; the default one shows nothing when its list is empty,
    // yet hp, sums and event change all the same.
    const bool shown = c.at_goal != 0 || c.targets > 0;
    ASSERT_EQ(counts.size(), shown ? 1u : 0u);
    ASSERT_EQ(effects.size(), shown ? 1u : 0u);
    EXPECT_EQ(calls_to(call::build_single_actor_target_list.address).size(), c.at_goal ? 0u : 1u);
    if (shown) {
      // The goal and the default position differ in every coordinate, so a number shown at the
      // wrong place is caught.
      const float x = c.at_goal ? 4.0f : 11.0f, y = c.at_goal ? 5.0f : 22.0f, z = c.at_goal ? 6.0f : 33.0f;
      EXPECT_EQ(counts[0].farg(0), x);
      EXPECT_EQ(counts[0].farg(1), y);
      EXPECT_EQ(counts[0].farg(2), z);
      EXPECT_EQ(counts[0].arg(3), m.dealt);
      EXPECT_EQ(counts[0].arg(4), 0);
      EXPECT_EQ(effects[0].word[0], actor.address());
      EXPECT_EQ(effects[0].farg(1), x);
      EXPECT_EQ(effects[0].arg(4), m.dealt);
    }
    call::stop_scripts_with_id(rdram, actor.script_id(BattleActor::kEventSlot));
  }
}

TEST_F(BattleEventsTest, RandomDeliveriesMatchTheModel) {
  // The generator's seed is fixed, so a failing round can be run again; the trace prints its
  // inputs.
  std::mt19937 random(69);
  const int32_t events[] = {9, 10, 17, 23, 25, 47, 14};
  for (int i = 0; i < 400; ++i) {
    // The ranges go past what 8 bits hold in both directions: 127 with -140 and -20 with 140 both
    // wrap. Negative starting hp is included too.
    const auto hp = static_cast<int8_t>(std::uniform_int_distribution<int>(-20, 127)(random));
    const int32_t amount = std::uniform_int_distribution<int>(-140, 140)(random);
    const int32_t event = events[std::uniform_int_distribution<size_t>(0, std::size(events) - 1)(random)];
    const bool last = (random() & 1) != 0;
    SCOPED_TRACE(::testing::Message() << "hp " << int(hp) << " amount " << amount << " event " << event << " last "
                                      << last);
    const BattleActor actor = enemy();
    actor.hp() = hp;
    actor.damage_sums(kDamageCounter) = 0;
    battle().flags1() = last ? hit_flag::kLast : 0;
    recorded().clear();
    const DeliveryModel m = model_delivery(hp, amount, event, last);
    call::deliver_damage_event_at_goal(rdram, actor, amount, event);
    EXPECT_EQ(actor.hp(), m.hp);
    EXPECT_EQ(battle().hit_damage(), m.dealt);
    EXPECT_EQ(actor.last_event(), m.event);
    // Even a fatal or negative delivery adds the plain amount, here onto a counter of 0.
    EXPECT_EQ(actor.damage_sums(kDamageCounter), static_cast<int16_t>(amount));
    EXPECT_EQ(calls_to(call::apply_flash_mode_to_actor.address).size(), m.flashed ? 1u : 0u);
    call::stop_scripts_with_id(rdram, actor.script_id(BattleActor::kEventSlot));
  }
}

TEST_F(BattleEventsTest, ScriptFunctionsDeliverAndSend) {
  enemy().hp() = 9;
  // With no last-hit flag and hp left over, the event is delivered as sent, so kHit can be
  // compared directly.
  battle().flags1() = 0;
  // An ordinary script delivers to enemy 0 and goes on.
  const ScriptInstance caller = run_once(call::DeliverDamageEvent.address, actor_id::enemy(0), 4, battle_event::kHit);
  EXPECT_TRUE(passed(caller));
  EXPECT_EQ(enemy().hp(), 5);
  EXPECT_EQ(enemy().last_event(), battle_event::kHit);

  // From the struck actor's own event script: the new event stops it, and the function says 0.
  testing::Bytecode own(rdram, alloc(0x80));
  // The addition after the call would mark the local if the script were allowed to go on.
  own.op(testing::op::CALL_NATIVE, ADDR(call::DeliverDamageEvent.address), actor_id::kSelf, 1, battle_event::kHit)
      .op(testing::op::ADD_INT, LW(kPassedLocal), 1)
      .op(testing::op::PAUSE_FRAMES, 100000)
      .end();
  const ScriptInstance reacting = start(own);
  // The owner is what kSelf in the call's arguments stands for, so the script strikes enemy 0.
  reacting.ownerActorId() = actor_id::enemy(0);
  // Both the address and the id go into the event slot, which makes this script the enemy's
  // current reaction and so the one the new event replaces.
  enemy().script(BattleActor::kEventSlot) = reacting.address();
  enemy().script_id(BattleActor::kEventSlot) = reacting.scriptId();
  // The native called as the interpreter calls it, its arguments after the function word.
  reacting.argPointer() = own.start() + 12;
  // The caller is stopped during its own call, so the result must keep the interpreter from
  // carrying on with it.
  EXPECT_EQ(call::DeliverDamageEvent(rdram, reacting, true), kScriptBlocked);
  EXPECT_FALSE(call::is_script_live(rdram, reacting));
  // The damage of 1 still counts, taking hp from 5 to 4, although the script that dealt it is
  // gone.
  EXPECT_EQ(enemy().hp(), 4);

  const ScriptInstance sender = run_once(call::SendActorEvent.address, actor_id::kPartner, battle_event::kReact55);
  EXPECT_TRUE(passed(sender));
  EXPECT_EQ(partner().last_event(), battle_event::kReact55);  // sent as to any actor, with its source
  const ScriptInstance player_sender = run_once(call::SendPlayerEvent.address, battle_event::kDeath);
  EXPECT_TRUE(passed(player_sender));
  EXPECT_EQ(player().last_event(), battle_event::kDeath);
  // The launched handler belongs to the player, not to the script that sent the event.
  EXPECT_EQ(event_script(player()).ownerActorId(), actor_id::kPlayer);
}

}  // namespace
}  // namespace battle_events_test
}  // namespace game::battle_testing
