// The actor and part field functions: each reader against the field it names (with the
// field's sign), each writer against the field it sets and the fields around it, health
// held to the maximum with its fraction, sizes kept or set with their scales, and the
// reset of the sprite and image effects.

#include "battle_damage/actor_properties.h"

#include <functional>

#include "battle_actors/palette_adjust.h"
#include "battle_actors/part_image_effect.h"
#include "battle_script_fixture.h"
#include "calls/battle_damage.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {
namespace actor_properties_test {
namespace {

using testing::LW;

// The natives under test are called from a small script. run() passes the script's words and
// returns the instance, so a result is read back from the local word named in the call, while
// records are set up and checked through their typed accessors.
class ActorPropertiesTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    // The sprite effect call is only recorded, so a test can check which sprites were reset and
    // with which arguments. Registering it after the base set-up keeps the fixture ready for it.
    stand_in(call::npc_sprite_apply_imgfx_simple.address, record_only<call::npc_sprite_apply_imgfx_simple.address>);
  }
  // A different actor from kOwner, which owns the calling scripts. A native that used the caller
  // instead of the id it was given would read or write the wrong record here.
  static constexpr int32_t kOther = actor_id::enemy(9);
};

TEST_F(ActorPropertiesTest, ReadersStoreTheirFieldWithItsSign) {
  const BattleActor own = add_actor(kOwner);
  const BattleActor other = add_actor(kOther);
  // The blueprint is a separate record reached through the actor's pointer, so the actor's own
  // kind and the blueprint's kind are two different bytes, each with its own reader.
  const ActorBlueprint blueprint(rdram, alloc(ActorBlueprint::kSize));
  other.blueprint_ptr() = blueprint.address();
  const struct {
    const char* name;
    addr_t native;
    std::function<void(uint8_t)> put;  // the byte (or the halfword's low byte) to read back
    bool is_signed;
  } cases[] = {
      {"event", call::ReadActorEventCode.address, [&](uint8_t v) { other.last_event() = v; }, true},
      {"hp cap", call::ReadActorHealthCap.address, [&](uint8_t v) { other.max_hp() = static_cast<int8_t>(v); }, true},
      {"208", call::ReadActorByte208.address, [&](uint8_t v) { other.encounter_byte() = v; }, true},
      {"kind", call::ReadActorKind.address, [&](uint8_t v) { other.type() = v; }, false},
      {"blueprint kind", call::ReadActorBlueprintKind.address, [&](uint8_t v) { blueprint.type() = v; }, false},
      {"enemy hp", call::ReadActorHealth.address, [&](uint8_t v) { other.hp() = static_cast<int8_t>(v); }, true},
  };
  for (const auto& c : cases) {
    // 5 and 0x7F read the same with or without a sign. The other two tell the cases apart: 0x80 is
    // -128 or 128, and 0xFE is -2 or 254.
    for (const uint8_t v : {uint8_t{5}, uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFE}}) {
      c.put(v);
      // Both arms are promoted to int before one is chosen, so a signed 0xFE stays -2 and an
      // unsigned one stays 254.
      const int32_t expected = c.is_signed ? static_cast<int8_t>(v) : v;
      EXPECT_EQ(run(c.native, {kOther, LW(4)}).localWords(4), expected) << c.name << " " << int(v);
    }
  }
  // -300 does not fit in a byte, so this shows that the whole halfword is read, with its sign.
  other.last_damage() = -300;
  EXPECT_EQ(run(call::ReadActorLastDamage.address, {kOther, LW(0)}).localWords(0), -300);
  // kSelf must resolve to the actor that owns the script. The other actor's event byte still holds
  // 0xFE from the loop, so reading the wrong actor would give -2 instead of 21.
  own.last_event() = 21;
  EXPECT_EQ(run(call::ReadActorEventCode.address, {actor_id::kSelf, LW(0)}).localWords(0), 21);
  // 200 would come back as -56 if the size bytes were read as signed. The first result is size_y
  // and the second size_x, and the two different values would show a swap.
  other.size_y() = 200;
  other.size_x() = 3;
  const ScriptInstance dims = run(call::ReadActorDimensions.address, {kOther, LW(1), LW(2)});
  EXPECT_EQ(dims.localWords(1), 200);
  EXPECT_EQ(dims.localWords(2), 3);
}

TEST_F(ActorPropertiesTest, HealthIsThePlayerDataForThePlayerAndNinetyNineForThePartner) {
  const BattleActor player = add_actor(actor_id::kPlayer);
  const BattleActor partner = add_actor(actor_id::kPartner);
  // Both actor records hold values that differ from the expected results, so neither answer can
  // come from the hp byte of the actor record: the player's 17 is in the player stats, and the
  // partner's 99 does not follow its 3.
  player.hp() = 1;
  partner.hp() = 3;
  player_stats(rdram).hp() = 17;
  EXPECT_EQ(run(call::ReadActorHealth.address, {actor_id::kPlayer, LW(0)}).localWords(0), 17);
  EXPECT_EQ(run(call::ReadActorHealth.address, {actor_id::kPartner, LW(0)}).localWords(0), 99);
}

TEST_F(ActorPropertiesTest, EnemyHealthIsHeldToTheMaximumWithItsFraction) {
  const BattleActor actor = add_actor(kOwner);
  const struct {
    int8_t max;
    int32_t hp;
    // The stored health, and the bar fill worked out from it as health × 25 / maximum, truncated
    // toward zero. 7 of 20 gives 175 / 20 = 8, and 98 of 99 gives 2450 / 99 = 24. A negative value
    // is not raised to zero: -4 of 20 gives -100 / 20 = -5.
    int8_t after, fill;
  } cases[] = {{20, 50, 20, 25}, {20, 7, 7, 8},     {20, 0, 0, 0},    {20, 20, 20, 25},
               {99, 98, 98, 24}, {20, 276, 20, 25}, {20, -4, -4, -5}, {40, 300, 40, 25}};
  // Two rows pass more than a byte can hold: 276 has the low byte 20 and 300 has the low byte 44.
  // Both must end at their maximum, 20 and 40, with a full bar of 25.
  for (const auto& c : cases) {
    actor.max_hp() = c.max;
    run(call::AssignEnemyHealth.address, {actor_id::kSelf, c.hp});
    EXPECT_EQ(actor.hp(), c.after) << int(c.max) << " " << c.hp;
    EXPECT_EQ(actor.hp_bar_fill(), c.fill) << int(c.max) << " " << c.hp;
  }
  // No maximum: nothing to divide by, and nothing is changed.
  actor.max_hp() = 0;
  // Health and fill start at values that the call would not produce, so a write of either would
  // show.
  actor.hp() = 6;
  actor.hp_bar_fill() = 9;
  run(call::AssignEnemyHealth.address, {actor_id::kSelf, 3});
  EXPECT_EQ(actor.hp(), 6);
  EXPECT_EQ(actor.hp_bar_fill(), 9);
}

TEST_F(ActorPropertiesTest, WritersSetTheirFieldOfTheActorOrPartNamed) {
  // The list gives part ids, while part() takes a position, so id 2 in the calls below is position
  // 1 here. The parts on both sides of it are there to catch a write to the wrong one.
  const BattleActor actor = add_actor(kOther, {1, 2, 3});
  const ActorPartRecord second = part(actor, 1);
  const ActorPartRecord others[] = {part(actor, 0), part(actor, 2)};
  run(call::AimActorAtActor.address, {kOther, actor_id::kSelf});
  EXPECT_EQ(actor.target_actor(), actor_id::kSelf) << "the target is taken as it stands";
  EXPECT_EQ(actor.target_part(), 1);
  // Guest addresses from 0x80000000 up do not fit a positive int32_t, so they are passed as the
  // signed word with the same bits and compared as unsigned afterwards.
  run(call::AssignActorStatusTable.address, {kOther, static_cast<int32_t>(0x80231230)});
  EXPECT_EQ(actor.status_table(), 0x80231230u);
  run(call::AssignPartDefenseTable.address, {kOther, 2, static_cast<int32_t>(0x80232000)});
  run(call::AssignPartSpriteData.address, {kOther, 2, static_cast<int32_t>(0x80233000)});
  // The offsets are halfwords: -12 keeps its sign, and 70000 (0x11170) is cut to its low 16 bits,
  // 0x1170 or 4464.
  run(call::AssignPartTargetOffset.address, {kOther, 2, -12, 70000});
  // Only the low halfword is kept, so 0x12345 is stored as 0x2345.
  run(call::AssignPartHalf70.address, {kOther, 2, 0x12345});
  // Each word is cut to a byte: 0x1FF is stored as 0xFF, and its extra bit must not spill into a
  // neighbouring byte.
  run(call::AssignPartBytes75.address, {kOther, 2, 0x1FF, 7});
  EXPECT_EQ(second.defence_table(), 0x80232000u);
  EXPECT_EQ(second.anim_table(), 0x80233000u);
  EXPECT_EQ(second.aim_offset(0), -12);
  EXPECT_EQ(second.aim_offset(1), static_cast<int16_t>(70000));
  EXPECT_EQ(second.target_word(), 0x2345);
  EXPECT_EQ(second.extra(0), 0xFF);
  EXPECT_EQ(second.extra(1), 7);
  EXPECT_EQ(second.vertical_scale(), 0) << "the bytes beside them are left";
  // The neighbouring parts were given no values, so anything other than zero here means that a
  // part id was matched to the wrong record.
  for (const ActorPartRecord p : others) {
    EXPECT_EQ(p.defence_table(), 0u);
    EXPECT_EQ(p.anim_table(), 0u);
    EXPECT_EQ(p.aim_offset(0), 0);
    EXPECT_EQ(p.target_word(), 0);
    EXPECT_EQ(p.extra(0), 0);
  }
  // The setting that is ignored reads its words and writes nothing.
  run(call::IgnorePartSetting.address, {kOther, 2, 5, 6});
  // The values written earlier serve as markers: an ignored setting that stored its 5 or 6 in one
  // of these fields would replace them.
  EXPECT_EQ(second.defence_table(), 0x80232000u);
  EXPECT_EQ(second.anim_table(), 0x80233000u);
  EXPECT_EQ(second.target_word(), 0x2345);
}

// Each row starts from the sizes the row before it left, so the order of the table matters. The
// first row keeps the starting 10, the second keeps the 48 just set, and the third keeps both.
TEST_F(ActorPropertiesTest, SizesAreKeptOrSetAndTheScaleFollowsTheSecondByte) {
  const BattleActor actor = add_actor(kOwner, {1, 4});
  const ActorPartRecord p = part(actor, 1);
  const struct {
    int32_t a, b;
    uint8_t first, second;
    // The scale is the stored second size divided by 24: 48 gives 2.0 and 36 gives 1.5. It uses
    // the byte after narrowing, so 256 + 12 is stored as 12 and gives 0.5, and 300 is stored as 44
    // in the first size.
    float scale;
  } cases[] = {{kKeepSize, 48, 10, 48, 2.0f},        {30, kKeepSize, 30, 48, 2.0f},
               {kKeepSize, kKeepSize, 30, 48, 2.0f}, {7, 36, 7, 36, 1.5f},
               {300, 256 + 12, 44, 12, 0.5f},        {1, 1, 1, 1, static_cast<float>(1.0 / 24.0)}};
  actor.size_y() = 10;
  actor.size_x() = 20;
  p.size_y() = 10;
  p.size_x() = 20;
  for (const auto& c : cases) {
    // -1 is a scale that no row expects, so the scale must be written again even when both sizes
    // are kept.
    actor.shadow_size() = -1.0f;
    p.shadow_size() = -1.0f;
    run(call::ResizeActor.address, {actor_id::kSelf, c.a, c.b});
    // The part is named by its id 4, although it stands at position 1. Actor and part are given
    // the same words and must end with the same sizes and scale.
    run(call::ResizePart.address, {actor_id::kSelf, 4, c.a, c.b});
    EXPECT_EQ(actor.size_y(), c.first) << c.a << " " << c.b;
    EXPECT_EQ(actor.size_x(), c.second);
    EXPECT_EQ(actor.shadow_size(), c.scale);
    EXPECT_EQ(p.size_y(), c.first);
    EXPECT_EQ(p.size_x(), c.second);
    EXPECT_EQ(p.shadow_size(), c.scale);
  }
  EXPECT_EQ(part(actor, 0).size_x(), 0) << "only the part named";
}

TEST_F(ActorPropertiesTest, TheTimedStateStartsAndEnds) {
  const BattleActor actor = add_actor(kOwner);
  run(call::StartActorTimedState.address, {actor_id::kSelf});
  EXPECT_NE(actor.flags() & BattleActor::kTimedFlag, 0u);
  // Starting the state sets the timer to -1 along with the flag, so both are checked.
  EXPECT_EQ(actor.timed_flag_timer(), -1);
  run(call::EndActorTimedStateTwin.address, {actor_id::kSelf});
  EXPECT_EQ(actor.flags() & BattleActor::kTimedFlag, 0u);
}

// The part setters run as they are: part 1 has no sprite data, so neither its sprite nor
// its render record is reached; the others have their colour cycling taken off and keep
// their palette tint.
TEST_F(ActorPropertiesTest, ByteZeroResetsTheSpriteEffectsOfPartsWithSpriteDataAndThenTheirImageEffects) {
  const BattleActor actor = add_actor(kOwner, {1, 2, 3});
  for (int32_t i = 0; i < 3; ++i) {
    const ActorPartRecord p = part(actor, i);
    // Sprite ids 30, 31 and 32 let each recorded call be traced back to its part.
    p.sprite_instance() = 30 + i;
    p.render_ptr() = alloc(PartRenderRecord::kSize);
    // The record is cleared first, so a restart value of 1 found later can only come from the
    // reset.
    clear(p.render_ptr(), PartRenderRecord::kSize);
    p.render().image_effect_mode() = kImageEffectColourCycle;
    p.render().image_effect_step() = 6;
    p.render().palette_mode() = palette_mode::kFadeBaseToSet2;
  }
  // Only positions 0 and 2 are given sprite data. Position 1 has a sprite and a full render record
  // too, so the lack of that data is the only thing that should make the reset pass it by.
  part(actor, 0).anim_table() = 0x80240000;
  part(actor, 2).anim_table() = 0x80240100;
  run(call::AssignActorByte220.address, {actor_id::kSelf, 5});
  EXPECT_EQ(actor.boost_mark(), 5);
  EXPECT_TRUE(recorded().empty()) << "a nonzero value is only stored";
  EXPECT_EQ(part(actor, 0).render().image_effect_mode(), kImageEffectColourCycle);
  run(call::AssignActorByte220.address, {actor_id::kSelf, 0});
  EXPECT_EQ(actor.boost_mark(), 0);
  // One call for each part with sprite data, in part order: sprites 30 and 32 but not 31. Every
  // argument after the sprite must be zero.
  ASSERT_EQ(recorded().size(), 2u);
  const int32_t sprites[] = {30, 32};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(recorded()[i].address, call::npc_sprite_apply_imgfx_simple.address);
    EXPECT_EQ(recorded()[i].arg(0), sprites[i]);
    for (int w = 1; w < 7; ++w)
      EXPECT_EQ(recorded()[i].arg(w), 0);
  }
  // The reset parts lose their effect, go back to step 0 and have their restart mark set. Position
  // 1 keeps its mode and its step of 6, with no restart mark.
  const struct {
    int32_t part;
    int8_t image_effect, restart, step;
  } cases[] = {{0, kImageEffectNone, 1, 0}, {1, kImageEffectColourCycle, 0, 6}, {2, kImageEffectNone, 1, 0}};
  for (const auto& c : cases) {
    const PartRenderRecord rr = part(actor, c.part).render();
    EXPECT_EQ(rr.image_effect_mode(), c.image_effect) << "part " << c.part;
    EXPECT_EQ(rr.image_effect_restart(), c.restart) << "part " << c.part;
    EXPECT_EQ(rr.image_effect_step(), c.step) << "part " << c.part;
    EXPECT_EQ(rr.palette_mode(), palette_mode::kFadeBaseToSet2) << "part " << c.part << ": the tint stays";
  }
}

TEST_F(ActorPropertiesTest, BattleAndEncounterBytesAndTheFlag) {
  // 0xFF must be read with its sign, as -1. The actor named in the call was not added in this
  // test.
  battle().status_inflicted() = 0xFF;
  EXPECT_EQ(run(call::ReadStatusInflicted.address, {kOther, LW(3)}).localWords(3), -1) << "no actor needed";
  battle().status_inflicted() = 1;
  EXPECT_EQ(run(call::ReadStatusInflicted.address, {kOther, LW(3)}).localWords(3), 1);
  // 0x90 has its top bit set, so the signed reader must give -112 and not 144.
  encounter_status(rdram).contact_kind() = 0x90;
  EXPECT_EQ(run(call::ReadEncounterByte5.address, {LW(6)}).localWords(6), static_cast<int8_t>(0x90));
  // A flag that is already set shows that the new one is added to the word: 0x1 with 0x200000
  // gives 0x200001.
  battle().flags1() = 0x1;
  run(call::RaiseBattleFlag200000Again.address, {});
  EXPECT_EQ(battle().flags1(), 0x200001u);
}

// An id that names no actor: every function finishes, writes no result and touches no
// record (the script's own actor stands beside it, unchanged).
TEST_F(ActorPropertiesTest, AnIdWithoutAnActorChangesNothing) {
  const BattleActor own = add_actor(kOwner);
  // With a maximum of 20, the health of 9 passed below would be stored unchanged if it went to the
  // script's own actor, so the 4 would be lost.
  own.max_hp() = 20;
  own.hp() = 4;
  // No actor is added at this enemy index, so looking it up finds nothing.
  constexpr int32_t kNobody = actor_id::enemy(20);
  const struct {
    addr_t native;
    std::vector<int32_t> words;
  } cases[] = {
      {call::ReadActorEventCode.address, {kNobody, LW(0)}},
      {call::ReadActorHealth.address, {kNobody, LW(0)}},
      {call::ReadActorHealthCap.address, {kNobody, LW(0)}},
      {call::ReadActorDimensions.address, {kNobody, LW(0), LW(1)}},
      {call::ReadActorKind.address, {kNobody, LW(0)}},
      {call::ReadActorLastDamage.address, {kNobody, LW(0)}},
      {call::AssignEnemyHealth.address, {kNobody, 9}},
      {call::AimActorAtActor.address, {kNobody, kOwner}},
      {call::ResizeActor.address, {kNobody, 4, 4}},
      {call::ResizePart.address, {kNobody, 1, 4, 4}},
      {call::AssignPartDefenseTable.address, {kNobody, 1, 5}},
      {call::AssignActorByte220.address, {kNobody, 0}},
      {call::StartActorTimedState.address, {kNobody}},
      {call::StartActorBackgroundScript.address, {kNobody, testing::ADDR(0x80234000)}},
      {call::ControlActorBackgroundScript.address, {kNobody, -1}},
      {call::SetActorTurnScript.address, {kNobody, testing::ADDR(0x80234000)}},
      {call::InflictActorStatus.address, {kNobody, 4, 2}},
      {call::CopyActorStatuses.address, {kNobody, actor_id::kSelf}},
      {call::ClearActorStatuses.address, {kNobody}},
      {call::ToggleActorAfterimage.address, {kNobody, 1}},
      {call::DismissEnemyActor.address, {kNobody}},
      {call::ScatterStarPointItems.address, {kNobody}},
  };
  for (const auto& c : cases) {
    recorded().clear();
    const int live = live_scripts();
    // The script is made here but first runs in frames(1), which leaves time to put 77 and 78 in
    // the words where a reader would store its results. run() would leave no such gap.
    const ScriptInstance s = call_script(c.native, c.words);
    s.localWords(0) = 77;
    s.localWords(1) = 78;
    frames(1);
    // The word after the call is set only when the script gets past it, so 1 shows that the native
    // finished within its first frame and did not hold the script up.
    EXPECT_EQ(s.localWords(kAfterCall), 1) << std::hex << c.native;
    EXPECT_EQ(s.localWords(0), 77) << std::hex << c.native;
    EXPECT_EQ(s.localWords(1), 78) << std::hex << c.native;
    // The one extra script is the caller, so binding or starting a script for a missing actor must
    // not leave another one running.
    EXPECT_EQ(live_scripts(), live + 1) << std::hex << c.native;
    EXPECT_TRUE(recorded().empty()) << std::hex << c.native;
    EXPECT_EQ(own.hp(), 4);
    EXPECT_EQ(own.target_actor(), 0);
    EXPECT_EQ(own.last_status_key(), 0);
    EXPECT_EQ(battle().flags1(), 0u);
  }
}

}  // namespace
}  // namespace actor_properties_test
}  // namespace game::battle_testing
