// The event-trigger tables and their per-frame update.

#include <array>

#include "boot_core/heap.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "guest/call.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "script_fatal.h"
#include "script_interpreter/event_trigger.h"
#include "script_interpreter/save_vars.h"

namespace game {

namespace {

// The conditions, in the order the update tests them. Most compare one id halfword of
// the player's contact record with the trigger's target; the others are tested by kind.
enum class Test { FireAtOnce, Id, TouchLatch, Interaction, PressedOnFloor, Blast, SaveFlag, SaveFlagB };
struct Condition {
  uint32_t bit;
  Test test;
  uint32_t id_offset;  // in `PlayerContactRecord`
};
// Order matters, and it is not the numeric order of the bits: `fires` stops at the first condition
// that fails, so later side effects are skipped. A trigger with bits 0x40 and 0x100 that fails the
// touch test does not mark an interaction in reach. The at-once entry has to stay first to win
// over the rest.
constexpr std::array<Condition, 16> kConditions = {{
    {0x00000010, Test::FireAtOnce, 0},
    {0x00000040, Test::TouchLatch, 0x00},
    {0x00000080, Test::Id, 0x02},
    {0x00080000, Test::Id, 0x06},
    {0x00000100, Test::Interaction, 0x0A},
    {0x00000400, Test::Id, 0x12},
    {0x00000200, Test::Id, 0x04},
    {0x00000800, Test::PressedOnFloor, 0x02},
    {0x00001000, Test::Id, 0x14},
    {0x00040000, Test::Id, 0x08},
    {0x00002000, Test::Id, 0x0C},
    {0x00004000, Test::Id, 0x0E},
    {0x00008000, Test::Id, 0x10},
    {0x00100000, Test::Blast, 0},
    {0x00010000, Test::SaveFlag, 0},
    {0x00020000, Test::SaveFlagB, 0},
}};

constexpr uint32_t kInteractButton = 0x8000;

// The point record a blast trigger targets: {x, y, z, size}.
struct BlastPoint : guest::Record<BlastPoint, 0x10> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x0);
  GUEST_FIELD(float, y, 0x4);
  GUEST_FIELD(float, z, 0x8);
  GUEST_FIELD(float, size, 0xC);
};

// A negative marker means that no blast is recorded. Otherwise the limit is half the point's size
// plus 50, itself included: a size of 60 gives 60 * 0.5 + 50 = 80.
bool near_blast(guest::Rdram rdram, PlayerContactRecord contact, BlastPoint point) {
  if (contact.blast_marker() < 0)
    return false;
  const float distance = call::spatial_distance(rdram, point.x(), point.y(), point.z(), contact.blast_x(),
                                                contact.blast_y(), contact.blast_z());
  return distance <= point.size() * 0.5f + 50.0f;
}

// One condition; the latch and interaction side effects happen whatever follows.
bool passes(guest::Rdram rdram, EventTrigger trigger, const Condition& c) {
  const PlayerContactRecord contact = player_contact(rdram);
  const int32_t target = trigger.triggerTarget();
  const bool id_matches = contact.id_at(c.id_offset) == target;
  const bool reaches = contact.facing_wall() == target;
  switch (c.test) {
    case Test::Id:
      return id_matches;
    case Test::TouchLatch:
      // Facing the target raises the inspect flag even when the condition then fails. If the id
      // matches as well, the flag is lowered again just below, so it stays up only for a faced
      // target whose id does not match.
      if (reaches)
        call::set_inspect_trigger_flag(rdram, 1);
      if (!id_matches)
        return false;
      call::set_inspect_trigger_flag(rdram, 0);
      return true;
    case Test::Interaction:
      // The mark comes before the id test, so it is set even when the trigger does not fire.
      // `update_triggers` zeroes it at the start of each pass.
      if (reaches)
        contact.interact_in_reach() = 1;
      return id_matches && call::player_interaction_allowed(rdram) != 0;
    case Test::PressedOnFloor:
      return id_matches && (game_status(rdram).buttons_pressed(0) & kInteractButton) != 0 &&
             (player_record(rdram).flags() & PlayerRecord::kInputLocked) == 0;
    case Test::Blast:
      // For this kind the target is not an id but the guest address of a point record.
      return near_blast(rdram, contact, BlastPoint(rdram, static_cast<guest::addr_t>(target)));
    case Test::SaveFlag:
      return call::save_flag_test(rdram, trigger.flagIndex()) != 0;
    case Test::SaveFlagB:
      return call::save_flag_b_test(rdram, trigger.flagIndex()) != 0;
    case Test::FireAtOnce:
      break;
  }
  return true;
}

bool fires(guest::Rdram rdram, EventTrigger trigger) {
  const uint32_t flags = trigger.triggerFlags();
  for (const Condition& c : kConditions) {
    if ((flags & c.bit) == 0)
      continue;
    if (c.test == Test::FireAtOnce)
      return true;
    if (!passes(rdram, trigger, c))
      return false;
  }
  // The conditions are joined with AND, so a trigger with none of these bits set passes untested
  // and fires on each update.
  return true;
}

// Makes the battle or the field table current for lookup, creation and deletion. The slots keep
// their contents, so a caller that wants an empty table clears them itself, as `trigger_list_init`
// does.
guest::addr_t select_table(guest::Rdram rdram) {
  const guest::addr_t table =
      game_status(rdram).in_battle() != 0 ? battleTriggerTable.address : fieldTriggerTable.address;
  triggerTable.pointer(rdram) = table;
  data::triggerCount(rdram) = 0;
  return table;
}

// An empty slot yields a null trigger, so the null test has to come before the flags are read.
bool active(EventTrigger trigger) { return trigger && (trigger.triggerFlags() & EventTrigger::kActive) != 0; }
bool active_and_fired(EventTrigger trigger) {
  return active(trigger) && (trigger.triggerFlags() & EventTrigger::kFired) != 0;
}

}  // namespace

// Used when a blueprint names no callback. `update_triggers` passes the trigger's address, which
// is taken here as that of the flags word, so that word must stay at the start of the record. The
// answer includes the fired bit and is therefore not 0, which leaves the trigger fired.
uint32_t trigger_default_callback(guest::Rdram rdram, guest::addr_t flags_word) {
  const guest::Field<uint32_t> flags(rdram, flags_word);
  flags |= EventTrigger::kFired;
  return flags;
}
GUEST_FUNCTION(guest::kSection2, 0x80145670, trigger_default_callback)

void trigger_list_init(guest::Rdram rdram) {
  const TriggerTable table(rdram, select_table(rdram));
  for (int slot = 0; slot < TriggerTable::kSlots; ++slot)
    table.slots(slot) = 0;
  const PlayerContactRecord contact = player_contact(rdram);
  for (const uint32_t offset : {0x00u, 0x02u, 0x04u, 0x08u, 0x0Au, 0x0Cu, 0x0Eu, 0x10u, 0x12u, 0x14u})
    contact.id_at(offset) = -1;
  contact.interact_in_reach() = 0;
  contact.blast_marker() = -1;
  contact.blast_x() = 0.0f;
  contact.blast_y() = 0.0f;
  contact.blast_z() = 0.0f;
}
GUEST_FUNCTION(guest::kSection2, 0x80145680, trigger_list_init)

void trigger_list_select(guest::Rdram rdram) { select_table(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x80145728, trigger_list_select)

EventTrigger create_trigger(guest::Rdram rdram, TriggerBlueprint blueprint) {
  // Takes the lowest free slot, so one emptied by `delete_trigger` is used again. Both failures
  // below stop the thread, so the caller never gets a null trigger.
  const TriggerTable table = triggerTable(rdram);
  int slot = 0;
  while (slot < TriggerTable::kSlots && table.slots(slot) != 0)
    ++slot;
  if (slot == TriggerTable::kSlots)
    stop_script_thread(rdram, "the event-trigger table is full", "blueprint", blueprint.address());
  const guest::addr_t record = call::game_alloc(rdram, EventTrigger::kSize);
  if (record == 0)
    stop_script_thread(rdram, "no heap block for an event trigger", "blueprint", blueprint.address());
  table.slots(slot) = record;
  data::triggerCount(rdram) += 1;
  const EventTrigger trigger(rdram, record);
  trigger.triggerFlags() = blueprint.flags() | EventTrigger::kActive;
  trigger.flagIndex() = blueprint.flagIndex();
  trigger.triggerTarget() = blueprint.target();
  trigger.extraWord() = blueprint.extraWord();
  trigger.extraRawWord() = blueprint.extraRawWord();
  // Only the low byte is kept: a word of 0x100 would leave a mark of 0 and hide the trigger from
  // `collider_has_interact_trigger`.
  trigger.interactMark() = static_cast<uint8_t>(blueprint.interactWord());
  // A callback address is always stored, because `update_triggers` calls it without testing for 0.
  trigger.triggerCallback() =
      blueprint.callback() != 0 ? blueprint.callback().get() : call::trigger_default_callback.address;
  return trigger;
}
GUEST_FUNCTION(guest::kSection2, 0x8014576C, create_trigger)

// Conditions first, for every trigger of the table; then the callbacks of the fired
// ones, which clear the fired bit by answering 0.
void update_triggers(guest::Rdram rdram) {
  player_contact(rdram).interact_in_reach() = 0;
  for (int slot = 0; slot < TriggerTable::kSlots; ++slot) {
    const EventTrigger trigger = call::trigger_in_slot(rdram, slot);
    // A trigger that has already fired is tested again, which repeats its side effects, but a
    // failed test does not take the fired bit away.
    if (active(trigger) && fires(rdram, trigger))
      trigger.triggerFlags() |= EventTrigger::kFired;
  }
  for (int slot = 0; slot < TriggerTable::kSlots; ++slot) {
    // The slot is read afresh, so a trigger that an earlier callback deleted shows up as null and
    // is passed over.
    const EventTrigger trigger = call::trigger_in_slot(rdram, slot);
    // The fired bit is cleared after the callback returns, so a callback that answers 0 must leave
    // its record allocated.
    if (active_and_fired(trigger) &&
        guest::call_pointer<int32_t(EventTrigger)>(rdram, trigger.triggerCallback(), trigger) == 0)
      trigger.triggerFlags() &= ~EventTrigger::kFired;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80145860, update_triggers)

void delete_trigger(guest::Rdram rdram, EventTrigger trigger) {
  // The search covers the current table alone: a trigger held by the other table is neither freed
  // nor removed.
  const TriggerTable table = triggerTable(rdram);
  for (int slot = 0; slot < TriggerTable::kSlots; ++slot) {
    if (table.slots(slot) == trigger.address()) {
      call::game_free(rdram, trigger.address());
      table.slots(slot) = 0;
      return;
    }
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80145BF4, delete_trigger)

int32_t trigger_source_busy(guest::Rdram rdram, EventTrigger trigger, guest::addr_t bytecode) {
  // Looks for another fired trigger with the same bytecode address. The asking trigger is left
  // out, since it may be fired itself and would then report itself as busy.
  for (int slot = 0; slot < TriggerTable::kSlots; ++slot) {
    const EventTrigger other = call::trigger_in_slot(rdram, slot);
    if (other && other.address() != trigger.address() && active_and_fired(other) && other.scriptSource() == bytecode)
      return 1;
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80145C6C, trigger_source_busy)

EventTrigger trigger_in_slot(guest::Rdram rdram, int32_t slot) {
  // Reads the table pointer on each call, so it follows a switch between field and battle. The
  // slot is not range-tested and must lie from 0 to `kSlots` - 1.
  return EventTrigger(rdram, triggerTable(rdram).slots(slot));
}
GUEST_FUNCTION(guest::kSection2, 0x80145CD0, trigger_in_slot)

// The interaction offer: its active bit is not looked at.
int32_t collider_has_interact_trigger(guest::Rdram rdram, int32_t collider) {
  if (call::player_interaction_allowed(rdram) == 0)
    return 0;
  for (int slot = 0; slot < TriggerTable::kSlots; ++slot) {
    const EventTrigger trigger = call::trigger_in_slot(rdram, slot);
    if (trigger && trigger.interactMark() != 0 && trigger.triggerTarget() == collider &&
        (trigger.triggerFlags() & EventTrigger::kInteraction) != 0) {
      return 1;
    }
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80145CE8, collider_has_interact_trigger)

}  // namespace game
