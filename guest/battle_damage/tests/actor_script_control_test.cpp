// The actor script slots: the setters bind a source and start nothing, the background
// script is replaced, owned by the actor named and suspended, resumed or restarted by
// mode, and the turn script is suspended and resumed by its id.

#include "battle_damage/actor_script_control.h"

#include "battle_script_fixture.h"
#include "calls/battle_damage.h"
#include "script_interpreter/script_tables.h"

namespace game::battle_testing {
namespace actor_script_control_test {
namespace {

using testing::ADDR;
using testing::LW;

// Small counting scripts are placed in guest memory and watched through their local words, which
// shows whether a script is running, held or started again without looking at interpreter state.
class ActorScriptControlTest : public BattleScriptTest {
 protected:
  // A script that counts its first runs in local word 1 and its frames in local word 0.
  guest::addr_t counting_script(uint32_t at) {
    // Word 1 is raised before the label, so it counts starts, while word 0 is raised once per pass
    // of the loop, which then waits a frame. Separate addresses let two such scripts exist at
    // once.
    testing::Bytecode code = bytecode(at);
    code.op(op::ADD_INT, LW(1), 1)
        .op(op::LABEL_MARK, 0)
        .op(op::ADD_INT, LW(0), 1)
        .op(op::PAUSE_FRAMES, 1)
        .op(op::GO_TO_LABEL, 0)
        .end();
    return code.start();
  }
  // Goes through every slot and counts the live scripts with this id. 0 means the script was
  // stopped, and 1 means it exists exactly once.
  int scripts_with_id(int32_t id) {
    int n = 0;
    for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
      const ScriptInstance s = script_in_slot(rdram, i);
      n += (s && s.scriptId() == id) ? 1 : 0;
    }
    return n;
  }
  // The instance address is read from the actor at each call, so a test must call this again after
  // a script is replaced; a view taken earlier still points to the old instance.
  ScriptInstance background(BattleActor actor) { return ScriptInstance(rdram, actor.script(0)); }
  // Frames a running script counts over the next few frames.
  int32_t counted_over(ScriptInstance s, int n) {
    // Only the difference is returned, so the result does not depend on how long the script had
    // already run. A suspended script gives 0.
    const int32_t before = s.localWords(0);
    frames(n);
    return s.localWords(0) - before;
  }
};

TEST_F(ActorScriptControlTest, SettersBindTheirSlotOfTheActorNamedAndStartNothing) {
  const struct {
    addr_t native;
    int32_t slot;
  } cases[] = {{call::SetActorTurnScript.address, 1},
               {call::SetActorEventScript.address, 2},
               {call::SetActorPhaseScript.address, 3}};
  const BattleActor own = add_actor(kOwner);
  const BattleActor other = add_actor(actor_id::enemy(5));
  for (const auto& c : cases) {
    // Each case leaves its own slot filled, so all sources are cleared before the next one;
    // otherwise the check of the other slots would find the earlier address.
    for (int32_t s = 0; s < BattleActor::kScriptSlots; ++s)
      own.script_source(s) = other.script_source(s) = 0;
    const int live = live_scripts();
    run(c.native, {actor_id::kSelf, ADDR(0x80234560)});
    run(c.native, {actor_id::enemy(5), LW(2)});  // the address as a value
    EXPECT_EQ(live_scripts(), live + 2) << "only the two calling scripts";
    for (int32_t s = 0; s < BattleActor::kScriptSlots; ++s) {
      EXPECT_EQ(own.script_source(s), s == c.slot ? 0x80234560u : 0u) << c.slot << " " << s;
      EXPECT_EQ(other.script_source(s), 0u) << "the second call's local word 2 is 0";
      // Binding stores only the source. No instance may appear in any slot.
      EXPECT_EQ(own.script(s), 0u);
    }
  }
}

TEST_F(ActorScriptControlTest, ABackgroundScriptBelongsToTheActorNamedAndReplacesTheOneBefore) {
  const BattleActor own = add_actor(kOwner);
  const BattleActor other = add_actor(actor_id::enemy(5));
  const addr_t first = counting_script(0x1000), second = counting_script(0x2000);
  run(call::StartActorBackgroundScript.address, {actor_id::enemy(5), ADDR(first)});
  EXPECT_EQ(own.script(0), 0u);
  ASSERT_NE(other.script(0), 0u);
  const ScriptInstance one = background(other);
  // The id is copied now because the instance it belongs to is about to be stopped, and its slot
  // may then be used by another script.
  const int32_t first_id = one.scriptId();
  EXPECT_EQ(other.script_source(0), first);
  EXPECT_EQ(other.script_id(0), first_id);
  // The calling script belongs to kOwner, so this shows that the new script takes the actor named
  // and not its caller's.
  EXPECT_EQ(one.ownerActorId(), actor_id::enemy(5));
  EXPECT_GT(counted_over(one, 3), 0);

  run(call::StartActorBackgroundScript.address, {actor_id::enemy(5), ADDR(second)});
  EXPECT_EQ(scripts_with_id(first_id), 0) << "the first was stopped";
  // The view is taken again from the actor, since the second start put a new instance there.
  const ScriptInstance two = background(other);
  EXPECT_NE(other.script_id(0), first_id);
  EXPECT_EQ(scripts_with_id(other.script_id(0)), 1);
  EXPECT_EQ(other.script_source(0), second);
  EXPECT_GT(counted_over(two, 3), 0);

  // The same code as the first script, started for a different actor. Replacement works per actor,
  // so this must not stop the script that enemy 5 is running.
  run(call::StartActorBackgroundScript.address, {actor_id::kSelf, ADDR(first)});
  EXPECT_EQ(background(own).ownerActorId(), kOwner);
  EXPECT_EQ(scripts_with_id(other.script_id(0)), 1) << "another actor's background goes on";
}

TEST_F(ActorScriptControlTest, TheBackgroundIsSuspendedResumedAndRestartedByMode) {
  const BattleActor own = add_actor(kOwner);
  run(call::StartActorBackgroundScript.address, {actor_id::kSelf, ADDR(counting_script(0x1000))});
  const ScriptInstance bg = background(own);
  // The script needs time to run its first command, so that the start count is 1 before any mode
  // is tried.
  frames(2);
  ASSERT_EQ(bg.localWords(1), 1);
  const addr_t control = call::ControlActorBackgroundScript.address;
  run(control, {actor_id::kSelf, 0});
  EXPECT_EQ(counted_over(bg, 3), 0);
  // Modes 2 and -2 are tried on a suspended script here and on a running one at the end, so they
  // are shown neither to resume nor to suspend.
  for (const int32_t mode : {2, -2}) {
    run(control, {actor_id::kSelf, mode});
    EXPECT_EQ(counted_over(bg, 2), 0) << mode;
  }
  run(control, {actor_id::kSelf, 1});
  EXPECT_GT(counted_over(bg, 3), 0);
  // Resuming goes on inside the loop, so the start count stays at 1.
  EXPECT_EQ(bg.localWords(1), 1);
  // Suspending first makes the restart prove two things: the script runs again, and it begins at
  // its first command.
  run(control, {actor_id::kSelf, 0});
  run(control, {actor_id::kSelf, -1});
  EXPECT_GT(counted_over(bg, 3), 0) << "restarted and running";
  // The count goes from 1 to 2, so a restart keeps the local words and reuses the same instance,
  // which is why this view is still valid.
  EXPECT_EQ(bg.localWords(1), 2) << "from its first command";
  for (const int32_t mode : {2, -2}) {
    run(control, {actor_id::kSelf, mode});
    EXPECT_GT(counted_over(bg, 2), 0) << mode;
  }
}

TEST_F(ActorScriptControlTest, WithoutABackgroundScriptControlChangesNothing) {
  const BattleActor own = add_actor(kOwner);
  // With nothing in slot 0, no mode may start a script or store an id, not even the restart mode
  // -1.
  for (const int32_t mode : {0, 1, -1, 2}) {
    run(call::ControlActorBackgroundScript.address, {actor_id::kSelf, mode});
    EXPECT_EQ(own.script(0), 0u);
    EXPECT_EQ(own.script_id(0), 0);
  }
}

TEST_F(ActorScriptControlTest, TheTurnScriptIsSuspendedAndResumedByItsId) {
  const BattleActor own = add_actor(kOwner);
  const ScriptInstance turn = launch_script(rdram, counting_script(0x1000), 10, 0);
  own.script_id(1) = turn.scriptId();  // no instance stored: the id is all that counts
  frames(1);
  // The script to hold is found from the id in the actor's slot 1. The second word differs between
  // this call and the resume below, and both must still act on the same script.
  run(call::SuspendActorTurnScript.address, {actor_id::kSelf, LW(7)});
  EXPECT_EQ(counted_over(turn, 3), 0);
  run(call::ResumeActorTurnScript.address, {actor_id::kSelf, 12345});
  EXPECT_GT(counted_over(turn, 3), 0);
}

}  // namespace
}  // namespace actor_script_control_test
}  // namespace game::battle_testing
