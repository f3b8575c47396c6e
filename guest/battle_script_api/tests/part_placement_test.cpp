// Part placement, shifts, draw offsets, animations and facing set and read by battle
// scripts on parts placed relative to their actor and on their own, the player and the
// classes that have no parts of their own.

#include "battle_script_api/part_placement.h"

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace part_placement_test {
namespace {

using testing::FX;
using testing::LW;

using Triple = std::array<int32_t, 3>;

// The fixture gives the owner one part of each kind: own, id 1, flagged as placed on its own, and
// relative, id 2, placed by its offset from the actor. For own, placement lives in the float
// own_position and shifts in second_offset; for relative, both live in the 16-bit offset. Each
// test runs the same calls on both kinds, or on the player and a partner, and checks which field
// was read or written.
class PartPlacementTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    actor = add_actor(kOwner, {1, 2});
    own = part(actor, 0);
    relative = part(actor, 1);
    own.flags() = ActorPartRecord::kPlacedOnItsOwn;
    // The fractions show that reads truncate toward zero: 12.9 reads as 12 and -3.5 as -3, not -4.
    own.own_position().set(12.9f, -3.5f, 0.0f);
    own.second_offset(0) = 4;
    own.second_offset(1) = -5;
    own.second_offset(2) = 6;
    relative.offset(0) = -5;
    relative.offset(1) = 300;
    relative.offset(2) = 7;
  }
  // Runs a fetch call with local words 4 to 6 as its three outputs and returns what it left there.
  Triple fetch(addr_t native, int32_t actor_word, int32_t index) {
    const ScriptInstance script = run(native, {actor_word, index, LW(4), LW(5), LW(6)});
    return {script.localWords(4), script.localWords(5), script.localWords(6)};
  }
  static Triple offset(ActorPartRecord p) { return {p.offset(0), p.offset(1), p.offset(2)}; }
  static Triple shift(ActorPartRecord p) { return {p.second_offset(0), p.second_offset(1), p.second_offset(2)}; }
  BattleActor actor{nullptr, 0};
  ActorPartRecord own{nullptr, 0}, relative{nullptr, 0};
};

TEST_F(PartPlacementTest, PlacementsAndShiftsAreReadByHowThePartIsPlaced) {
  EXPECT_EQ(fetch(call::FetchPartPlacement.address, -127, 1), (Triple{12, -3, 0}));
  EXPECT_EQ(fetch(call::FetchPartPlacement.address, -127, 2), (Triple{-5, 300, 7}));
  EXPECT_EQ(fetch(call::FetchPartShift.address, -127, 1), (Triple{4, -5, 6}));
  EXPECT_EQ(fetch(call::FetchPartShift.address, -127, 2), (Triple{-5, 300, 7}));
  // The drawn location comes from the world position, not from the offset that the placement call
  // reads for this part; -0.5 truncates to 0.
  relative.world_position().set(-0.5f, 88.8f, -99.9f);
  EXPECT_EQ(fetch(call::FetchPartDrawnLocation.address, -127, 2), (Triple{0, 88, -99}));
}

TEST_F(PartPlacementTest, PlacementsAreWrittenByClassAndPlacement) {
  const BattleActor player = add_actor(actor_id::kPlayer, {1});
  const BattleActor partner = add_actor(actor_id::kPartner, {1, 2});
  run(call::PutPartPlacement.address, {-127, 1, 40, LW(1), -15});
  EXPECT_EQ(own.own_position().x(), 40.0f);
  EXPECT_EQ(own.own_position().z(), -15.0f);
  run(call::PutPartPlacement.address, {-127, 2, 70000, -2, 3});  // low 16 bits of 70000
  EXPECT_EQ(offset(relative), (Triple{4464, -2, 3}));
  run(call::PutPartPlacement.address, {actor_id::kPartner, 2, 1, 2, 3});
  EXPECT_EQ(offset(part(partner, 1)), (Triple{1, 2, 3}));
  // The player has no part 77, yet the call takes effect: for the player the position of the actor
  // itself is written, and its part's offset stays as it was.
  run(call::PutPartPlacement.address, {actor_id::kPlayer, 77, 9, 8, 7});
  EXPECT_EQ(player.position().x(), 9.0f);
  EXPECT_EQ(player.position().z(), 7.0f);
  EXPECT_EQ(offset(part(player, 0)), (Triple{0, 0, 0}));
}

TEST_F(PartPlacementTest, AimOffsetsAreForPartnersAndEnemiesOnly) {
  const BattleActor player = add_actor(actor_id::kPlayer, {1});
  run(call::PutPartAimOffset.address, {-127, 2, -7, 70000});
  EXPECT_EQ(relative.aim_offset(0), -7);
  EXPECT_EQ(relative.aim_offset(1), 4464);
  // The index names a part the player does have, so it is the actor's class that stops the write.
  run(call::PutPartAimOffset.address, {actor_id::kPlayer, 1, 5, 5});
  EXPECT_EQ(part(player, 0).aim_offset(0), 0);
  EXPECT_EQ(part(player, 0).aim_offset(1), 0);
}

TEST_F(PartPlacementTest, ShiftsAndDrawOffsetsTruncateToSixteenBits) {
  // 40000 does not fit in 16 signed bits and wraps to 40000 - 65536 = -25536.
  run(call::PutPartShift.address, {-127, 2, 40000, FX(-3.75), FX(0.5)});
  EXPECT_EQ(offset(relative), (Triple{-25536, -3, 0}));
  run(call::PutPartShift.address, {-127, 1, 1, 2, 3});
  EXPECT_EQ(shift(own), (Triple{1, 2, 3}));
  relative.offset(0) = 10;
  relative.offset(1) = -10;
  relative.offset(2) = 32767;
  // The fraction is added before truncating: 10 - 0.5 = 9.5 gives 9, and -10 - 0.5 = -10.5 gives
  // -10. Truncating the amount first would leave 10 unchanged. 32767 + 1 wraps to -32768.
  run(call::NudgePartShift.address, {-127, 2, FX(-0.5), FX(-0.5), 1});
  EXPECT_EQ(offset(relative), (Triple{9, -10, -32768}));
  run(call::NudgePartShift.address, {-127, 1, FX(2.5), 0, 0});
  EXPECT_EQ(shift(own), (Triple{3, 2, 3}));
  run(call::PutActorDrawShift.address, {-127, FX(3.9), FX(-3.9), 40000});
  EXPECT_EQ((Triple{actor.draw_offset(0), actor.draw_offset(1), actor.draw_offset(2)}), (Triple{3, -3, -25536}));
}

TEST_F(PartPlacementTest, AnimationsChangeOnlyForANewIdAndAMissingPartKeepsTheOutput) {
  relative.sprite_instance() = 3;
  // sprite_calls is a running total across the cases. The repeated id and -1 add no call and keep
  // the animation; LW(1) is evaluated to a new id and adds the second call.
  const struct {
    int32_t anim_word;
    int32_t anim;
    size_t sprite_calls;
  } cases[] = {{0x10004, 0x10004, 1}, {0x10004, 0x10004, 1}, {-1, 0x10004, 1}, {LW(1), 0x10007, 2}};
  for (const auto& c : cases) {
    const ScriptInstance script = call_script(call::PlayPartAnimation.address, {-127, 2, c.anim_word});
    // Set in every case, though only the last one reads it.
    script.localWords(1) = 0x10007;
    frames(1);
    EXPECT_EQ(relative.anim(), c.anim);
    EXPECT_EQ(calls_to(call::npc_sprite_animate.address).size(), c.sprite_calls);
  }
  EXPECT_EQ(calls_to(call::npc_sprite_animate.address).back().arg(0), 3);
  EXPECT_EQ(own.anim(), 0);
  EXPECT_EQ(run(call::FetchPartAnimation.address, {-127, 2, LW(0)}).localWords(0), 0x10007);
  const ScriptInstance missing = call_script(call::FetchPartAnimation.address, {-127, 9, LW(0)});
  // Part 9 does not exist, so the 55 must survive the fetch.
  missing.localWords(0) = 55;
  frames(1);
  EXPECT_EQ(missing.localWords(0), 55);
}

TEST_F(PartPlacementTest, AnimationRatesReachThePartAndThePartnersFirstPartForAMissingIndex) {
  const BattleActor partner = add_actor(actor_id::kPartner, {1, 2});
  run(call::PutPartAnimationSpeed.address, {-127, 2, FX(1.5)});
  EXPECT_EQ(relative.anim_rate(), 1.5f);
  EXPECT_EQ(own.anim_rate(), 0.0f);
  run(call::PutPartAnimationSpeed.address, {-127, 9, FX(2.0)});  // an enemy's missing part: nothing
  EXPECT_EQ(own.anim_rate(), 0.0f);
  // For a partner, an index that matches no part falls back to the first part, unlike the enemy
  // case above.
  run(call::PutPartAnimationSpeed.address, {actor_id::kPartner, 9, FX(0.5)});
  EXPECT_EQ(part(partner, 0).anim_rate(), 0.5f);
  EXPECT_EQ(part(partner, 1).anim_rate(), 0.0f);
}

TEST_F(PartPlacementTest, FacingIsWholeDegreesInAndTruncatedOut) {
  run(call::PutActorFacing.address, {-127, 90});
  EXPECT_EQ(actor.yaw(), 90.0f);
  run(call::PutPartFacing.address, {-127, 2, -45});
  EXPECT_EQ(relative.yaw(), -45.0f);
  EXPECT_EQ(own.yaw(), 0.0f);
  // Truncation is toward zero on both sides, and negative angles are not folded into 0 to 359:
  // with 359.99 the part holds -359.99 and reads as -359.
  const struct {
    float yaw;
    int32_t out;
  } cases[] = {{2.9f, 2}, {-2.9f, -2}, {359.99f, 359}};
  for (const auto& c : cases) {
    actor.yaw() = c.yaw;
    // The part gets the opposite sign, so one row covers both directions and tells the two fetches
    // apart.
    own.yaw() = -c.yaw;
    EXPECT_EQ(run(call::FetchActorFacing.address, {-127, LW(0)}).localWords(0), c.out);
    EXPECT_EQ(run(call::FetchPartFacing.address, {-127, 1, LW(0)}).localWords(0), -c.out);
  }
}

}  // namespace
}  // namespace part_placement_test
}  // namespace game::battle_testing
