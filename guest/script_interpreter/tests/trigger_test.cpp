// Event triggers: their conditions, their callbacks and the scripts they start.

#include "calls/script_interpreter.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace trigger_test {
namespace {

// Fixture that clears the player and partner state some conditions depend on, so a trigger is
// refused only for a reason the test itself sets up.
class Triggers : public ScriptTest {
 protected:
  static constexpr guest::addr_t kPoint = 0x80630000;

  void SetUp() override {
    ScriptTest::SetUp();
    player_record(rdram).flags() = 0;
    player_record(rdram).action_state() = 0;
    partner_action(rdram).partner_ability_active() = 0;
    partner_action(rdram).partner_ability_id() = 0;
  }

  // Builds the blueprint in a guest stack frame that ends with this call, so the trigger must hold
  // its own copy of the fields. A callback of 0 selects the default callback. The flag index is
  // left at 0, and tests that need another write it on the returned trigger.
  EventTrigger make(uint32_t flags, int32_t target, guest::addr_t callback = 0, int32_t interact = 0) {
    guest::Frame frame(rdram);
    const TriggerBlueprint blueprint = frame.alloc<TriggerBlueprint>();
    blueprint.flags() = flags;
    blueprint.flagIndex() = 0;
    blueprint.target() = target;
    blueprint.callback() = callback;
    blueprint.extraRawWord() = 0;
    blueprint.interactWord() = interact;
    blueprint.extraWord() = 0;
    return create_trigger(rdram, blueprint);
  }
  bool fired(EventTrigger t) { return (t.triggerFlags() & EventTrigger::kFired) != 0; }
  // The frame step's order: triggers, then scripts.
  void frame() {
    // Because scripts step second, a script that a trigger's callback starts already runs in the
    // same call.
    update_triggers(rdram);
    update_scripts_frame(rdram);
  }
  PlayerContactRecord contact() { return player_contact(rdram); }
};

TEST_F(Triggers, ConditionsCompareTheContactIdsWithTheTarget) {
  struct Id {
    uint32_t bit, offset;
  };
  // Each condition bit is paired with the offset, in the player contact record, of the id it
  // compares with the trigger's target.
  const Id ids[] = {{0x80, 0x02},    {0x80000, 0x06}, {0x400, 0x12},  {0x200, 0x04}, {0x1000, 0x14},
                    {0x40000, 0x08}, {0x2000, 0x0C},  {0x4000, 0x0E}, {0x8000, 0x10}};
  for (const Id& id : ids) {
    SCOPED_TRACE(id.bit);
    // A fresh table for each bit, so triggers from earlier rounds cannot add to the result.
    reset_game_state();
    for (const Id& other : ids)
      contact().id_at(other.offset) = -1;
    const EventTrigger t = make(id.bit, 17);
    EXPECT_EQ(t.triggerFlags(), id.bit | EventTrigger::kActive);
    EXPECT_EQ(t.triggerCallback(), call::trigger_default_callback.address);
    update_triggers(rdram);
    EXPECT_FALSE(fired(t));
    // The reverse pattern: every other id matches and only the tested one does not. A condition
    // that read the wrong offset would fire here.
    for (const Id& other : ids)
      contact().id_at(other.offset) = other.offset == id.offset ? -1 : 17;
    update_triggers(rdram);
    EXPECT_FALSE(fired(t));
    contact().id_at(id.offset) = 17;
    update_triggers(rdram);
    EXPECT_TRUE(fired(t));  // and the default callback keeps it fired
    contact().id_at(id.offset) = -1;
    update_triggers(rdram);
    EXPECT_TRUE(fired(t));
  }
}

TEST_F(Triggers, EveryConditionBitMustHold) {
  const EventTrigger none = make(0, 0);
  // Needs two things at once: floor collider 5 and save flag 37. The second update below supplies
  // only the floor, the third both.
  const EventTrigger floor_and_flag = make(0x80 | 0x10000, 5);
  floor_and_flag.flagIndex() = 37;
  const EventTrigger at_once = make(0x10 | 0x80, 99);  // 0x10 looks at nothing else
  const EventTrigger room_flag = make(0x20000, 0);
  room_flag.flagIndex() = 3;
  update_triggers(rdram);
  EXPECT_TRUE(fired(none));
  EXPECT_TRUE(fired(at_once));
  EXPECT_FALSE(fired(floor_and_flag));
  EXPECT_FALSE(fired(room_flag));
  contact().floor_collider() = 5;
  update_triggers(rdram);
  EXPECT_FALSE(fired(floor_and_flag));
  // The two flag conditions read separate sets: 0x10000 looks up index 37 among the flags written
  // here, 0x20000 looks up index 3 among those written by save_flag_b_set.
  save_flag_set(rdram, 37);
  save_flag_b_set(rdram, 3);
  update_triggers(rdram);
  EXPECT_TRUE(fired(floor_and_flag));
  EXPECT_TRUE(fired(room_flag));

  // An inactive trigger is neither tested nor called back.
  const EventTrigger inactive = make(0, 0);
  inactive.triggerFlags() = 0;
  update_triggers(rdram);
  EXPECT_EQ(inactive.triggerFlags(), 0u);
  EXPECT_EQ(data::triggerCount(rdram), 5);
}

TEST_F(Triggers, TouchLatchAndInteractionSideEffects) {
  const EventTrigger touch = make(0x40, 8);
  // Starts at 7, a value the update writes in neither case, so both the 1 and the 0 below must
  // come from the update.
  data::inspect_trigger_flag(rdram) = 7;
  contact().facing_wall() = 8;
  update_triggers(rdram);
  EXPECT_EQ(data::inspect_trigger_flag(rdram), 1);  // set even though the push test fails
  EXPECT_FALSE(fired(touch));
  contact().pushing_wall() = 8;
  update_triggers(rdram);
  EXPECT_EQ(data::inspect_trigger_flag(rdram), 0);
  EXPECT_TRUE(fired(touch));

  // The requirements are met one by one over the next updates; the last step, action state 2
  // instead of 3, is what lets it fire.
  const EventTrigger interact = make(0x100 | 0x200, 9);
  contact().facing_wall() = 9;
  update_triggers(rdram);
  EXPECT_EQ(contact().interact_in_reach(), 1);  // even though the later tests fail
  EXPECT_FALSE(fired(interact));
  contact().front_collider() = 9;
  update_triggers(rdram);
  EXPECT_FALSE(fired(interact));
  contact().takeoff_collider() = 9;
  player_record(rdram).action_state() = 3;  // the player may not interact now
  update_triggers(rdram);
  EXPECT_FALSE(fired(interact));
  player_record(rdram).action_state() = 2;
  update_triggers(rdram);
  EXPECT_TRUE(fired(interact));
  contact().facing_wall() = -1;
  update_triggers(rdram);
  EXPECT_EQ(contact().interact_in_reach(), 0);  // cleared at the start of each update
}

TEST_F(Triggers, PressOnTheFloorNeedsTheButtonAndNoInputLock) {
  const EventTrigger press = make(0x800, 4);
  contact().floor_collider() = 4;
  update_triggers(rdram);
  EXPECT_FALSE(fired(press));
  // The button stays pressed for the rest of the test, so the last two updates differ only in the
  // input lock.
  status.buttons_pressed(0) = 0x8000;
  player_record(rdram).flags() = PlayerRecord::kInputLocked;
  update_triggers(rdram);
  EXPECT_FALSE(fired(press));
  player_record(rdram).flags() = 0;
  update_triggers(rdram);
  EXPECT_TRUE(fired(press));
}

TEST_F(Triggers, BlastNearAPoint) {
  guest::store<float>(rdram, kPoint, 100.0f);
  guest::store<float>(rdram, kPoint + 4, 0.0f);
  guest::store<float>(rdram, kPoint + 8, 0.0f);
  guest::store<float>(rdram, kPoint + 12, 20.0f);  // reach: 20 / 2 + 50 = 60
  // For this condition the target is no collider id but the guest address of four floats: x, y, z
  // and a size that sets the reach.
  const EventTrigger blast = make(0x100000, static_cast<int32_t>(kPoint));
  contact().blast_marker() = 0;
  // 60.5 from the point along x, half a unit beyond the reach.
  contact().blast_x() = 160.5f;
  update_triggers(rdram);
  EXPECT_FALSE(fired(blast));
  contact().blast_x() = 100.0f;
  // Offsets of 0, 36 and 48 give the square root of 1296 + 2304, which is 60. The marker of -1
  // refuses the blast at this distance; with marker 2 the same position fires, so the reach
  // includes its limit.
  contact().blast_y() = 36.0f;
  contact().blast_z() = 48.0f;  // exactly 60 away
  contact().blast_marker() = -1;
  update_triggers(rdram);
  EXPECT_FALSE(fired(blast));
  contact().blast_marker() = 2;
  update_triggers(rdram);
  EXPECT_TRUE(fired(blast));
}

TEST_F(Triggers, InteractionOfferAndTableHousekeeping) {
  // Only the low byte of the interact word becomes the mark: 0x301 gives 1.
  const EventTrigger t = make(0x100, 12, 0, 0x301);
  EXPECT_EQ(t.interactMark(), 1);
  const EventTrigger unmarked = make(0x100, 13, 0, 0);
  make(0x80, 14, 0, 1);
  t.triggerFlags() |= EventTrigger::kFired;
  t.triggerFlags() &= ~EventTrigger::kActive;  // not looked at
  EXPECT_EQ(collider_has_interact_trigger(rdram, 12), 1);
  // Collider 13 has the interact condition but no mark, and collider 14 has a mark but a floor
  // condition. The lookup wants both.
  EXPECT_EQ(collider_has_interact_trigger(rdram, 13), 0);
  EXPECT_EQ(collider_has_interact_trigger(rdram, 14), 0);
  partner_action(rdram).partner_ability_active() = 1;
  partner_action(rdram).partner_ability_id() = 3;
  EXPECT_EQ(collider_has_interact_trigger(rdram, 12), 0);  // the partner's ability is not far enough
  partner_action(rdram).partner_ability_active() = 3;
  player_record(rdram).action_state() = 9;
  EXPECT_EQ(collider_has_interact_trigger(rdram, 12), 1);

  // The second trigger made, so it sits in slot 1.
  delete_trigger(rdram, unmarked);
  EXPECT_FALSE(trigger_in_slot(rdram, 1));
  delete_trigger(rdram, EventTrigger(rdram, 0x80631234));  // not in the table: nothing
  EXPECT_TRUE(trigger_in_slot(rdram, 0));
  // Takes the freed slot 1; its target of 0 tells it apart from the deleted trigger, whose target
  // was 13.
  make(0, 0);
  EXPECT_EQ(trigger_in_slot(rdram, 1).triggerTarget(), 0);
  // Four triggers were made and one deleted, so the count follows creations and does not drop on
  // deletion.
  EXPECT_EQ(data::triggerCount(rdram), 4);

  // The battle table is its own; selecting keeps a table's triggers.
  status.in_battle() = 1;
  // Init switches to the table for the current mode, empties it, zeroes the count and resets the
  // contact ids to -1.
  trigger_list_init(rdram);
  EXPECT_EQ(triggerTable.pointer(rdram), battleTriggerTable.address);
  EXPECT_FALSE(trigger_in_slot(rdram, 0));
  EXPECT_EQ(contact().floor_collider(), -1);
  EXPECT_EQ(contact().blast_marker(), -1);
  status.in_battle() = 0;
  trigger_list_select(rdram);
  EXPECT_EQ(trigger_in_slot(rdram, 0).address(), t.address());
  // Selecting the field table brings back its triggers but leaves the count at the 0 that the
  // battle init wrote.
  EXPECT_EQ(data::triggerCount(rdram), 0);
}

TEST_F(Triggers, BoundScriptsStartOnceAndKeepTheTriggerFired) {
  // CW(0) counts the runs and CW(1) takes the trigger's second word, 11 or 21, which shows which
  // of the two triggers started the script.
  const guest::addr_t bound = bytecode(0x100)
                                  .op(op::ADD_INT, CW(0), 1)
                                  .op(op::ASSIGN, CW(1), LW(1))
                                  .op(op::PAUSE_FRAMES, 2)
                                  .op(op::FINISH)
                                  .end()
                                  .start();
  const EventTrigger lower = create_script_trigger(rdram, bound, 0, 0, 10, 11, 7);
  const EventTrigger higher = create_script_trigger(rdram, bound, 0, 0, 20, 21, 7);
  EXPECT_EQ(lower.triggerFlags(), 0x01000001u);
  EXPECT_EQ(lower.interactMark(), 1);
  // A script that only waits, giving the test a live instance through which to read the common
  // words.
  const ScriptInstance probe = start(bytecode(0x200).op(op::PAUSE_FRAMES, 1000).end(), 200);
  frame();
  EXPECT_FALSE(fired(lower));  // it saw the higher one fired: it starts nothing
  EXPECT_TRUE(fired(higher));
  const ScriptInstance script = higher.runningScript();
  ASSERT_TRUE(script);
  // For a script started by a trigger, the owner field holds the trigger's guest address.
  EXPECT_EQ(script.ownerNpcId(), static_cast<int32_t>(higher.address()));
  EXPECT_EQ(script.runPriority(), 7);
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(0)), 1);   // ran in the same frame
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(1)), 21);  // the trigger's words
  // Triggers are updated before scripts, so in the frame where the script ends its trigger has
  // already seen it alive. The trigger can let go only in the next frame, and the restart comes
  // one frame after that: start in frame 1, end in 3, release in 4, start again in 5.
  frame();
  frame();  // the script ends in this frame
  EXPECT_FALSE(fired(lower));
  EXPECT_FALSE(is_script_live(rdram, script));
  frame();  // the higher trigger sees it gone and lets go; the lower one still saw it fired
  EXPECT_FALSE(fired(higher));
  EXPECT_EQ(higher.runningScript_ptr(), 0u);
  EXPECT_FALSE(fired(lower));
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(0)), 1);
  frame();  // tested afresh: the higher one starts the script again
  EXPECT_TRUE(fired(higher));
  EXPECT_FALSE(fired(lower));
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(0)), 2);
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(1)), 21);
}

TEST_F(Triggers, BindingFromAScript) {
  // Copies its words to common words, where the test can read them after the trigger is gone, then
  // unbinds and stays alive.
  const guest::addr_t bound = bytecode(0x200)
                                  .op(op::ASSIGN, CW(0), LW(0))
                                  .op(op::ASSIGN, CW(2), LW(2))
                                  .op(op::UNBIND_OWN_EVENT)
                                  .op(op::PAUSE_FRAMES, 1000)
                                  .end()
                                  .start();
  // LW(0) changes from 5 to 6 between the two bindings, which shows that each trigger keeps the
  // words as they were when it was bound. LW(7) receives the first trigger's address.
  const ScriptInstance binder = start(bytecode()
                                          .op(op::ASSIGN, LW(0), 5)
                                          .op(op::ASSIGN, LW(2), FX(2.0))  // resolved when bound
                                          .op(op::BIND_EVENT, ADDR(bound), 0x10000, SF(44), 0x100, LW(7))
                                          .op(op::ASSIGN, LW(0), 6)
                                          .op(op::BIND_EVENT_EXTENDED, ADDR(bound), 0x80, 3, LW(0), LW(0), 2)
                                          .op(op::PAUSE_FRAMES, 1000)
                                          .end(),
                                      /*priority=*/4);
  frame();
  const EventTrigger flagged(rdram, static_cast<guest::addr_t>(binder.localWords(7)));
  ASSERT_EQ(trigger_in_slot(rdram, 0).address(), flagged.address());
  // The condition bit 0x10000 on top of 0x01000001, the flags a bound trigger has with no
  // condition of its own.
  EXPECT_EQ(flagged.triggerFlags(), 0x01010001u);
  EXPECT_EQ(flagged.flagIndex(), 44);
  EXPECT_EQ(flagged.triggerTarget(), 0);  // the flag's value when bound
  // Taken from the script that did the binding, which was started with priority 4.
  EXPECT_EQ(flagged.scriptPriority(), 4);
  EXPECT_EQ(flagged.scriptWords(0), 5);
  EXPECT_EQ(flagged.scriptWords(2), 2);
  EXPECT_EQ(flagged.interactMark(), 0);  // the low byte of 0x100
  EXPECT_EQ(flagged.triggerCallback(), call::trigger_run_bound_script.address);
  const EventTrigger extended = trigger_in_slot(rdram, 1);
  EXPECT_EQ(extended.triggerCallback(), call::trigger_run_bound_script_ext.address);
  // The same operand, LW(0), was passed twice: the first is resolved to its value 6, the second is
  // stored as the unresolved word.
  EXPECT_EQ(extended.extraWord(), 6);
  EXPECT_EQ(extended.extraRawWord(), LW(0));
  EXPECT_EQ(extended.interactMark(), 2);
  EXPECT_EQ(extended.scriptWords(0), 6);

  save_flag_set(rdram, 44);
  frame();  // the flag trigger's script copies its words and deletes its own trigger
  // Still 5, although the binder has since set its own LW(0) to 6.
  EXPECT_EQ(evt_resolve_int(rdram, binder, CW(0)), 5);
  EXPECT_EQ(evt_resolve_int(rdram, binder, CW(2)), 2);
  EXPECT_FALSE(trigger_in_slot(rdram, 0));
  EXPECT_EQ(trigger_in_slot(rdram, 1).address(), extended.address());
}

// A fixed-point word in local words 0 to 2 is bound as its whole part, truncated toward
// zero: 2.5 as 2, -1.5 as -1, and -220,000,000 (the range's last word, 9,765.625) as 9,765.
TEST_F(Triggers, BindingTakesFixedPointLocalWordsAsTheirWholePart) {
  const guest::addr_t bound = bytecode(0x200).op(op::PAUSE_FRAMES, 1000).end().start();
  const ScriptInstance binder = start(bytecode()
                                          .op(op::BIND_EVENT, ADDR(bound), 0x10000, SF(45), 0, LW(7))
                                          .op(op::BIND_EVENT_EXTENDED, ADDR(bound), 0x80, 3, 0, 0, 0)
                                          .op(op::PAUSE_FRAMES, 1000)
                                          .end());
  // A fixed-point word is the value times 1024, less 230,000,000. Here -229,997,440 + 230,000,000
  // = 2560, and 2560 / 1024 = 2.5; the next word gives -1536 / 1024 = -1.5. They must be written
  // before the frame in which the binder runs its bind operations.
  binder.localWords(0) = -229997440;
  binder.localWords(1) = -230001536;
  binder.localWords(2) = -220000000;
  frame();
  // Both forms of binding must convert the words in the same way.
  for (const EventTrigger t : {trigger_in_slot(rdram, 0), trigger_in_slot(rdram, 1)}) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t.scriptWords(0), 2);
    EXPECT_EQ(t.scriptWords(1), -1);
    EXPECT_EQ(t.scriptWords(2), 9765);
  }
}

TEST_F(Triggers, ExtendedCallbackClearsTheFiredBitWhenItsScriptEnds) {
  // Has no pause, so it starts and finishes within one frame.
  const guest::addr_t bound = bytecode(0x100).op(op::ADD_INT, CW(0), 1).op(op::FINISH).end().start();
  const ScriptInstance probe = start(bytecode(0x200).op(op::PAUSE_FRAMES, 1000).end());
  const ScriptInstance binder =
      start(bytecode().op(op::BIND_EVENT_EXTENDED, ADDR(bound), 0x80, 6, 0, 0, 0).op(op::PAUSE_FRAMES, 1000).end());
  // The binder has to run once before the trigger exists in slot 0.
  frame();
  const EventTrigger t = trigger_in_slot(rdram, 0);
  ASSERT_TRUE(t);
  contact().floor_collider() = 6;
  frame();  // fires, starts the script (no busy test), which runs and ends
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(0)), 1);
  EXPECT_TRUE(fired(t));
  // With the contact gone the condition no longer holds, so a new firing cannot hide the cleared
  // bit.
  contact().floor_collider() = -1;
  frame();  // the callback finds its script gone and clears the fired bit itself
  EXPECT_FALSE(fired(t));
  EXPECT_EQ(t.runningScript_ptr(), 0u);
  // Only the bound script has ended; the one that bound it is still in its long pause.
  EXPECT_EQ(is_script_live(rdram, binder), 1);
}

}  // namespace
}  // namespace trigger_test
}  // namespace game::testing
