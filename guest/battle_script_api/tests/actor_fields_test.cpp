// Actor and part fields from battle scripts, on actors the tests lay out: each flag word
// function touches its own word of the part named only, the switches set and clear their
// bits, the owner id can be changed, and the status bit set is built from every source.

#include "battle_script_api/actor_fields.h"

#include <functional>

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace actor_fields_test {
namespace {

using testing::LW;

// The owner is laid out with parts numbered 1 and 2. Scripts name a part by that number, while
// part() takes its index, so script argument 2 is part(actor, 1) throughout. The two calls with
// side effects are replaced by recorders, which lets the tests count them and look at their
// arguments.
class ActorFieldsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    stand_in(call::reset_actor_palette_modes.address, record_only<call::reset_actor_palette_modes.address>);
    stand_in(call::clear_actor_timed_state.address, record_only<call::clear_actor_timed_state.address>);
    actor = add_actor(kOwner, {1, 2});
  }
  // A null actor until SetUp puts the owner here for each test.
  BattleActor actor{nullptr, 0};
};

// Runs the same sequence for each flag word, so a function bound to a wrong offset fails in the
// row that names it.
TEST_F(ActorFieldsTest, EachPartFlagWordFunctionTouchesItsOwnWordOfTheNamedPart) {
  const struct {
    uint32_t offset;
    addr_t put, adjust, fetch;  // fetch 0: none
  } cases[] = {
      {0x00, call::PutPartFlagWord.address, call::AdjustPartFlagWord.address, call::FetchPartFlagWord.address},
      {0x04, call::PutPartFlagWord2.address, call::AdjustPartFlagWord2.address, call::FetchPartFlagWord2.address},
      {0x7C, call::PutPartFlagWord3.address, call::AdjustPartFlagWord3.address, call::FetchPartFlagWord3.address},
      {0x80, call::PutPartFlagWord4.address, call::AdjustPartFlagWord4.address, 0},
  };
  // The words are filled anew for each row, so no row depends on what the one before it wrote.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    const addr_t named = part(actor, 1).address(), other = part(actor, 0).address();
    const uint32_t words[] = {0x00, 0x04, 0x7C, 0x80};
    for (const uint32_t w : words) {
      // The offset is part of the fill value, as in 0x1111007C, and the two parts have different
      // upper halves. A write or copy that lands in the wrong word or part therefore shows.
      guest::store<uint32_t>(rdram, named + w, 0x11110000u + w);
      guest::store<uint32_t>(rdram, other + w, 0x22220000u + w);
    }
    run(c.put, {-127, 2, LW(7)});  // the value is the word as written
    EXPECT_EQ(guest::load<uint32_t>(rdram, named + c.offset), static_cast<uint32_t>(LW(7)));
    // From 0xF00000F0, adjusting with 1 sets 0x0F and gives 0xF00000FF; adjusting with 0 then
    // clears 0xC0000000 and leaves 0x300000FF. The second call names the owner by its id instead
    // of -127 and must reach the same part.
    run(c.put, {-127, 2, static_cast<int32_t>(0xF00000F0u)});
    run(c.adjust, {-127, 2, 0x0F, 1});
    run(c.adjust, {kOwner, 2, static_cast<int32_t>(0xC0000000u), 0});
    EXPECT_EQ(guest::load<uint32_t>(rdram, named + c.offset), 0x300000FFu);
    if (c.fetch != 0) {
      EXPECT_EQ(run(c.fetch, {-127, 2, LW(0)}).localWords(0), 0x300000FF);
    }
    // No word of the other part may change, and in the named part only the word of this row.
    for (const uint32_t w : words) {
      EXPECT_EQ(guest::load<uint32_t>(rdram, other + w), 0x22220000u + w);
      if (w != c.offset) {
        EXPECT_EQ(guest::load<uint32_t>(rdram, named + w), 0x11110000u + w);
      }
    }
  }
}

TEST_F(ActorFieldsTest, ActorFlagWordsAndSwitches) {
  // Clearing 0x4000000 from 0x0C004000 leaves 0x08004000, with the unrelated bit 0x4000 kept.
  run(call::PutActorFlagWord.address, {-127, 0x0C004000});
  run(call::AdjustActorFlagWord.address, {-127, 0x4000000, 0});
  EXPECT_EQ(actor.flags(), 0x08004000u);
  EXPECT_EQ(run(call::FetchActorFlagWord.address, {-127, LW(0)}).localWords(0), 0x08004000);

  // Switching bit 26 on adds only that bit and resets no palette modes. Switching it off clears
  // bit 27 too, so 0x0C004000 drops to 0x00004000, and makes one reset call for this actor.
  run(call::SwitchActorBit26.address, {-127, 1});
  EXPECT_EQ(actor.flags(), 0x0C004000u);
  EXPECT_TRUE(calls_to(call::reset_actor_palette_modes.address).empty());
  run(call::SwitchActorBit26.address, {-127, 0});
  EXPECT_EQ(actor.flags(), 0x00004000u);
  ASSERT_EQ(calls_to(call::reset_actor_palette_modes.address).size(), 1u);
  EXPECT_EQ(calls_to(call::reset_actor_palette_modes.address)[0].word[0], actor.address());

  // Bit 27 is not the mirror of bit 26: switching it off leaves bit 26 set. The reset count stays
  // at 1 after switching on and reaches 2 after switching off.
  actor.flags() = 0x0C000000;
  run(call::SwitchActorBit27.address, {-127, 1});
  EXPECT_EQ(actor.flags(), 0x0C000000u);
  EXPECT_EQ(calls_to(call::reset_actor_palette_modes.address).size(), 1u);
  run(call::SwitchActorBit27.address, {-127, 0});
  EXPECT_EQ(actor.flags(), 0x04000000u);
  EXPECT_EQ(calls_to(call::reset_actor_palette_modes.address).size(), 2u);

  // Any nonzero argument has to count as on, hence the 5. Bit 0 is set beforehand to show that the
  // switch keeps the other flags.
  part(actor, 1).flags() = 0x1;
  run(call::SwitchPartBit24.address, {-127, 2, 5});
  EXPECT_EQ(part(actor, 1).flags(), 0x01000001u);
  run(call::SwitchPartBit24.address, {-127, 2, 0});
  EXPECT_EQ(part(actor, 1).flags(), 0x1u);
  EXPECT_EQ(part(actor, 0).flags(), 0u);

  run(call::EndActorTimedState.address, {-127});
  ASSERT_EQ(calls_to(call::clear_actor_timed_state.address).size(), 1u);
  EXPECT_EQ(calls_to(call::clear_actor_timed_state.address)[0].word[0], actor.address());
}

// All calls are made by one script, because the owner id belongs to the script instance and has to
// carry over from one command to the next.
TEST_F(ActorFieldsTest, AChangedOwnerIdNamesTheOwnActorOfLaterArguments) {
  const BattleActor other = add_actor(actor_id::enemy(5));
  other.flags() = 0x55;
  testing::Bytecode code = bytecode();
  // After 0x205 is stored, -127 resolves to the other actor, whose flags 0x55 land in local word
  // 1. Storing -127 afterwards puts in that very number and not the id it stood for. The long
  // pause keeps the script from reaching its end during the frame that is run.
  code.command(testing::op::CALL_NATIVE, {testing::ADDR(call::FetchOwnerActorId.address), LW(0)})
      .command(testing::op::CALL_NATIVE, {testing::ADDR(call::PutOwnerActorId.address), 0x205})
      .command(testing::op::CALL_NATIVE, {testing::ADDR(call::FetchActorFlagWord.address), -127, LW(1)})
      .command(testing::op::CALL_NATIVE, {testing::ADDR(call::PutOwnerActorId.address), -127})
      .command(testing::op::CALL_NATIVE, {testing::ADDR(call::FetchOwnerActorId.address), LW(2)})
      .op(testing::op::PAUSE_FRAMES, 100000)
      .end();
  const ScriptInstance script = start(code);
  // Set before the first frame, since the first command already reads it.
  script.ownerActorId() = kOwner;
  frames(1);
  EXPECT_EQ(script.localWords(0), kOwner);
  EXPECT_EQ(script.localWords(1), 0x55);
  EXPECT_EQ(script.localWords(2), -127) << "stored as resolved";
}

TEST_F(ActorFieldsTest, PresenceSpriteWordsAndTheDistanceToTheGoal) {
  const struct {
    int32_t id;
    int32_t present;
  } ids[] = {{actor_id::kPartner, 0}, {actor_id::kPlayer, 1}, {-127, 1}, {actor_id::enemy(4), 0}};
  // The player is added and the owner comes from SetUp, so these two are present; the partner and
  // enemy 4 were never added and give 0.
  add_actor(actor_id::kPlayer);
  for (const auto& c : ids)
    EXPECT_EQ(run(call::FetchActorPresence.address, {c.id, LW(0)}).localWords(0), c.present) << c.id;

  // Both values have the top bit set, so they also show that the full 32 bits come back unchanged.
  part(actor, 1).sprite_instance() = -1;
  part(actor, 1).anim_result() = 0x80004000;
  EXPECT_EQ(run(call::FetchPartSpriteInstance.address, {-127, 2, LW(0)}).localWords(0), -1);
  EXPECT_EQ(run(call::FetchPartSpriteWord.address, {-127, 2, LW(0)}).localWords(0), static_cast<int32_t>(0x80004000));

  // Distance is measured in x and z and cut to a whole number: offsets 3 and 4 give 5, and 4.9
  // gives 4 in either direction. The heights 99 and -50 differ on purpose, as they must not count.
  const struct {
    float x, z, goal_x, goal_z;
    int32_t out;
  } distances[] = {{10, 0, 13, 4, 5}, {0, 0, 4.9f, 0, 4}, {0, 0, -4.9f, 0, 4}, {-1, -1, -1, -1, 0}};
  for (const auto& d : distances) {
    actor.position().set(d.x, 99.0f, d.z);
    actor.motion().goal().set(d.goal_x, -50.0f, d.goal_z);
    EXPECT_EQ(run(call::FetchDestinationDistance.address, {-127, LW(0)}).localWords(0), d.out) << d.goal_x;
  }
  const BattleActor before = actor;
  run(call::AcceptActorValue.address, {-127, 9});
  EXPECT_EQ(actor.flags(), before.flags());
}

TEST_F(ActorFieldsTest, StatusBitsGatherEverySource) {
  const BattleActor partner = add_actor(actor_id::kPartner, {1, 2});
  // Each row sets one source or a few and lists the exact word expected, so a stray extra bit
  // fails as well. Key 11 counts only in its own field: in the primary slot it gives 0. Where a
  // row sets several sources their bits are combined, as with boost mark, defence and group in
  // 0x32000000.
  const struct {
    const char* name;
    std::function<void(BattleActor)> set;
    uint32_t bits;
    // Dimming the player side shows on the partner but not on an enemy, so some rows have to ask
    // about the partner.
    bool on_partner = false;
  } cases[] = {
      {"nothing", [](BattleActor) {}, 0},
      {"key 3 and attack bonus", [](BattleActor a) { a.status_key() = 3; a.attack_bonus() = 2; }, 0x8008000},
      {"key 4", [](BattleActor a) { a.status_key() = 4; }, 0x40000},
      {"key 5", [](BattleActor a) { a.status_key() = 5; }, 0x10000},
      {"key 6", [](BattleActor a) { a.status_key() = 6; }, 0x1000},
      {"key 7", [](BattleActor a) { a.status_key() = 7; }, 0x4000},
      {"key 8", [](BattleActor a) { a.status_key() = 8; }, 0x200000},
      {"key 9", [](BattleActor a) { a.status_key() = 9; }, 0x20000},
      {"key 10", [](BattleActor a) { a.status_key() = 10; }, 0x80000},
      {"key 11 in the primary slot", [](BattleActor a) { a.status_key() = 11; }, 0},
      {"key 11", [](BattleActor a) { a.status_key_11() = 11; }, 0x2000},
      {"key 12", [](BattleActor a) { a.status_key_12() = 12; }, 0x100000},
      {"key 13", [](BattleActor a) { a.status_key_13() = 13; }, 0x1000000},
      {"key 14", [](BattleActor a) { a.transparency_key() = 14; }, 0x4000000},
      {"a translucent part", [this](BattleActor a) { part(a, 1).flags() = 0x100; }, 0x4000000},
      {"part flags 3 bit 0x20", [this](BattleActor a) { part(a, 1).flags3() = 0x20; }, 0x4000000},
      {"boost mark, defence, group", [](BattleActor a) { a.boost_mark() = 1; a.defence_bonus() = -1; a.icon_group_d() = 2; },
       0x32000000},
      {"dimmed battle, enemy", [this](BattleActor) { battle().player_dimmed() = 1; }, 0},
      {"dimmed battle, partner", [this](BattleActor) { battle().player_dimmed() = 1; }, 0x4000000, true},
      {"every transparency source", [this](BattleActor a) {
         // Three sources of the same bit at once still give 0x4000000, which holds only if they
         // are ORed and not added.
         a.transparency_key() = 14;
         part(a, 0).flags() = 0x100;
         battle().player_dimmed() = 1;
       }, 0x4000000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both actors live through the whole loop, so the status bytes 0x210 to 0x225 and the part
    // flags are zeroed before each row; otherwise bits of earlier rows would add up.
    for (const BattleActor a : {actor, partner}) {
      for (uint32_t o = 0x210; o < 0x226; ++o)
        guest::store<uint8_t>(rdram, a.address() + o, 0);
      for (int32_t i = 0; i < 2; ++i) {
        part(a, i).flags() = 0;
        part(a, i).flags3() = 0;
      }
    }
    // This one belongs to the battle and not to an actor, so clearing the actors does not cover
    // it.
    battle().player_dimmed() = 0;
    const BattleActor subject = c.on_partner ? partner : actor;
    c.set(subject);
    const int32_t id = c.on_partner ? actor_id::kPartner : -127;
    EXPECT_EQ(static_cast<uint32_t>(run(call::FetchActorStatusBits.address, {id, LW(0)}).localWords(0)), c.bits);
  }
}

// The side's ability 22 answers 1 for the owner's actor only.
void side_ability(uint8_t* rdram, recomp_context* ctx) {
  // The guest's calling convention applies: r4 and r5 carry the first two arguments, here the
  // actor's address and the ability, and r2 carries the answer. Recording comes first so that the
  // test can check who was asked about.
  record(rdram, ctx, call::actor_side_has_ability.address);
  ctx->r2 = BattleActor(rdram, static_cast<addr_t>(ctx->r4)).id() == actor_id::enemy(3) && ctx->r5 == 22 ? 1 : 0;
}

TEST_F(ActorFieldsTest, TheSideAbilityAddsItsBit) {
  stand_in(call::actor_side_has_ability.address, side_ability);
  add_actor(actor_id::enemy(4));
  EXPECT_EQ(run(call::FetchActorStatusBits.address, {-127, LW(0)}).localWords(0), 0x40000000);
  EXPECT_EQ(run(call::FetchActorStatusBits.address, {actor_id::enemy(4), LW(0)}).localWords(0), 0);
  ASSERT_EQ(calls_to(call::actor_side_has_ability.address).size(), 2u);
  EXPECT_EQ(calls_to(call::actor_side_has_ability.address)[0].word[0], actor.address());
}

// The target's status key is set to 9 beforehand, to show that a copy of the bonuses leaves its
// status alone.
TEST_F(ActorFieldsTest, BonusesAreReadSignedAndCopiedWhole) {
  const BattleActor target = add_actor(actor_id::enemy(6));
  actor.boost_mark() = 1;
  actor.attack_bonus() = -3;
  actor.defence_bonus() = 4;
  actor.icon_group_d() = 5;
  actor.bonus_companion() = 6;
  target.status_key() = 9;
  // A negative bonus has to keep its sign when widened to the script's 32-bit word; an unsigned
  // read would give a large positive number.
  EXPECT_EQ(run(call::FetchActorAttackBonus.address, {-127, LW(0)}).localWords(0), -3);
  EXPECT_EQ(run(call::FetchActorDefenseBonus.address, {-127, LW(0)}).localWords(0), 4);
  run(call::CopyActorBonuses.address, {-127, actor_id::enemy(6)});
  EXPECT_EQ(target.boost_mark(), 1);
  EXPECT_EQ(target.attack_bonus(), -3);
  EXPECT_EQ(target.defence_bonus(), 4);
  EXPECT_EQ(target.icon_group_d(), 5);
  EXPECT_EQ(target.bonus_companion(), 6);
  EXPECT_EQ(target.status_key(), 9);
  // The copy must also leave the word at 0x228 untouched.
  EXPECT_EQ(guest::load<uint32_t>(rdram, target.address() + 0x228), 0u);
  // Source and target may be the same actor, and the values must survive that.
  run(call::CopyActorBonuses.address, {-127, -127});
  EXPECT_EQ(actor.attack_bonus(), -3);
  EXPECT_EQ(actor.bonus_companion(), 6);
}

}  // namespace
}  // namespace actor_fields_test
}  // namespace game::battle_testing
