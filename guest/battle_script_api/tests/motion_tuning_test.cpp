// Motion tuning and the actor and part variables, called from battle scripts on actors
// the tests lay out: each function writes only its own field.

#include "battle_script_api/motion_tuning.h"

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace motion_tuning_test {
namespace {

using testing::FX;
using testing::LW;

// Each test lays out actors with add_actor, runs one script call at a time and reads the result
// through the typed accessors, in places also at a raw byte offset so that the field's position is
// pinned too. The actor word -127 reaches the actor added as kOwner, and the two are used
// interchangeably.
class MotionTuningTest : public BattleScriptTest {};

TEST_F(MotionTuningTest, EachSetterWritesItsOwnRecordOnly) {
  const struct {
    const char* name;
    addr_t native;
    bool part;
    uint32_t offset;  // of the field written, from the actor or the part's movement record
  } cases[] = {
      {"arc gravity", call::PutActorArcGravity.address, false, 0x48},
      {"aux arc gravity", call::PutActorAuxArcGravity.address, false, 0x104},
      {"pace", call::PutActorPace.address, false, 0x4C},
      {"aux pace", call::PutActorAuxPace.address, false, 0x108},
      {"part arc gravity", call::PutPartArcGravity.address, true, 0x24},
      {"part pace", call::PutPartPace.address, true, 0x28},
  };
  // Every case adds its actor anew, and the scan below expects zeros, so a value left over from an
  // earlier case would fail it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BattleActor actor = add_actor(kOwner, {1, 2});
    // part() counts from zero, while the script names a part by the id given to add_actor:
    // argument 2 is the part at position 1 here.
    const addr_t motion = part(actor, 1).motion_ptr();
    if (c.part)
      run(c.native, {-127, 2, FX(2.5)});
    else
      run(c.native, {-127, FX(2.5)});
    const addr_t field = (c.part ? motion : actor.address()) + c.offset;
    EXPECT_EQ(guest::load<float>(rdram, field), 2.5f);
    // Nothing else in the actor or either part's movement record changed.
    for (const addr_t base : {actor.address(), part(actor, 0).motion_ptr().get(), motion}) {
      const uint32_t size = base == actor.address() ? BattleActor::kSize : PartMotion::kSize;
      for (uint32_t o = 0; o < size; o += 4) {
        // Three actor words are exempt from the zero check. The exemption holds for the actor
        // only; the same offsets would still be checked in a movement record.
        if (base + o != field && !(base == actor.address() && (o == 0x188 || o == 0x1F4 || o == 0x190))) {
          ASSERT_EQ(guest::load<uint32_t>(rdram, base + o), 0u) << std::hex << base << "+" << o;
        }
      }
    }
  }
}

TEST_F(MotionTuningTest, LeapAnimationsAreStoredAsWrittenWithTheLowByteOfThePartIndex) {
  const BattleActor actor = add_actor(kOwner);
  // 258 is 0x102, so its low byte stores part index 2.
  const ScriptInstance script = call_script(call::PutActorLeapAnimations.address, {-127, 258, 0x10002, LW(3), -5});
  // Set before the frame runs, so a call that evaluated LW(3) would store 77 and fail the check on
  // the fall animation.
  script.localWords(3) = 77;
  frames(1);
  const ActorMotion motion = actor.motion();
  EXPECT_EQ(motion.jump_part_index(), 2);  // actor +0x77
  EXPECT_EQ(guest::load<int8_t>(rdram, actor.address() + 0x77), 2);
  EXPECT_EQ(motion.rise_anim(), 0x10002);
  EXPECT_EQ(motion.fall_anim(), LW(3));  // the variable's word, not its value
  EXPECT_EQ(motion.land_anim(), -5);
  EXPECT_EQ(guest::load<int32_t>(rdram, actor.address() + 0x64), 0x10002);
}

TEST_F(MotionTuningTest, ActorAndPartVariablesAreSeparateAndWrapWhenAdded) {
  const BattleActor actor = add_actor(kOwner, {1, 4});
  const PartMotion motion = part(actor, 1).motion();
  actor.variables(3) = 2;
  actor.variables(15) = INT32_MAX;
  // 2 + (-5) leaves -3, which the fetch below must hand back through local word 0.
  run(call::AccumulateActorScratch.address, {-127, 3, -5});
  EXPECT_EQ(actor.variables(3), -3);
  const ScriptInstance fetched = run(call::FetchActorScratch.address, {kOwner, 3, LW(0)});
  EXPECT_EQ(fetched.localWords(0), -3);
  // INT32_MAX + 1 must wrap to INT32_MIN rather than saturate.
  run(call::AccumulateActorScratch.address, {-127, 15, 1});
  EXPECT_EQ(actor.variables(15), INT32_MIN);

  // Part id 4 is at position 1. Index 0 is used for both the part and the actor, so a write to the
  // wrong set of variables shows at once.
  run(call::PutPartScratch.address, {-127, 4, 0, 99});
  EXPECT_EQ(motion.variables(0), 99);
  EXPECT_EQ(actor.variables(0), 0);
  EXPECT_EQ(guest::load<int32_t>(rdram, motion.address() + 0x4C), 99);
  run(call::AccumulatePartScratch.address, {-127, 4, 0, -100});
  EXPECT_EQ(motion.variables(0), -1);
  const ScriptInstance part_fetched = run(call::FetchPartScratch.address, {-127, 4, 0, LW(2)});
  EXPECT_EQ(part_fetched.localWords(2), -1);
  run(call::PutActorScratch.address, {-127, 0, 12});
  EXPECT_EQ(actor.variables(0), 12);
  EXPECT_EQ(guest::load<int32_t>(rdram, actor.address() + 0x88), 12);
  EXPECT_EQ(motion.variables(0), -1);
}

TEST_F(MotionTuningTest, MissingActorsAndIndexesPastTheSixteenVariablesChangeNothing) {
  const BattleActor actor = add_actor(kOwner);
  const ScriptInstance script = call_script(call::FetchActorScratch.address, {actor_id::enemy(9), 0, LW(0)});
  // A nonzero start value shows that the missing actor leaves the output alone instead of zeroing
  // it; the script still goes on to its next command.
  script.localWords(0) = 5;
  frames(1);
  EXPECT_EQ(script.localWords(0), 5);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  // Valid indexes are 0 to 15, so 16 is the first one past the end. An integer 7 stored there
  // would read back as a tiny nonzero float.
  run(call::PutActorScratch.address, {-127, 16, 7});
  EXPECT_EQ(actor.alt_motion().position().x(), 0.0f);  // the word after the variables
  run(call::PutPartScratch.address, {-127, 1, -1, 7});
  EXPECT_EQ(part(actor, 0).motion().variables(0), 0);
}

}  // namespace
}  // namespace motion_tuning_test
}  // namespace game::battle_testing
