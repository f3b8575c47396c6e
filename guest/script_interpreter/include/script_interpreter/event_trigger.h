#pragma once

// Event triggers: a condition on what the player touches or does this frame (or a save
// flag, or a blast near a point, or none) tied to a callback, usually one that starts a
// bound script and keeps the trigger fired while that script runs. One 64-slot table per
// context; the frame step updates the current one before the script scheduler runs.

#include "data/script_interpreter.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct EventTrigger : guest::Record<EventTrigger, 0x38> {
  using Record::Record;
  // `triggerFlags`
  static constexpr uint32_t kActive = 0x00000001;
  static constexpr uint32_t kFired = 0x00000002;
  static constexpr uint32_t kBoundByScript = 0x01000000;  // set by every script binder; read by nothing here
  static constexpr uint32_t kInteraction = 0x00000100;    // the condition the interaction offer looks for

  GUEST_FIELD(uint32_t, triggerFlags, 0x00);
  GUEST_FIELD(int32_t, flagIndex, 0x04);         // save flag tested by conditions 0x10000 and 0x20000
  GUEST_FIELD(int32_t, triggerTarget, 0x08);     // an id, or (condition 0x100000) a point {x, y, z, size}
  GUEST_FIELD(uint32_t, triggerCallback, 0x0C);  // called with the trigger while it is fired
  GUEST_FIELD(uint32_t, scriptSource, 0x10);     // bytecode of the bound script
  GUEST_POINTER(ScriptInstance, runningScript, 0x14);
  GUEST_FIELD(int32_t, scriptPriority, 0x18);
  GUEST_ARRAY(int32_t, scriptWords, 0x1C, 3);  // local words 0 to 2 of the bound script
  GUEST_FIELD(int32_t, extraWord, 0x28);
  GUEST_FIELD(int32_t, extraRawWord, 0x2C);
  GUEST_FIELD(uint8_t, interactMark, 0x30);  // non-zero: counts for the interaction offer
  GUEST_FIELD(int32_t, runningScriptId, 0x34);
};

// What a caller hands `create_trigger`.
struct TriggerBlueprint : guest::Record<TriggerBlueprint, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(int16_t, flagIndex, 0x04);
  GUEST_FIELD(int32_t, target, 0x08);
  GUEST_FIELD(uint32_t, callback, 0x0C);  // 0: `trigger_default_callback`
  GUEST_FIELD(int32_t, extraRawWord, 0x14);
  GUEST_FIELD(int32_t, interactWord, 0x18);  // its low byte becomes `interactMark`
  GUEST_FIELD(int32_t, extraWord, 0x1C);
};

struct TriggerTable : guest::Record<TriggerTable, 0x100> {
  using Record::Record;
  static constexpr int kSlots = 64;
  GUEST_ARRAY(uint32_t, slots, 0x0, kSlots);
};

inline constexpr guest::GlobalRecord<TriggerTable> fieldTriggerTable{0x80159190};
inline constexpr guest::GlobalRecord<TriggerTable> battleTriggerTable{0x80159290};
inline constexpr guest::GlobalPointer<TriggerTable> triggerTable{0x80159390};
GUEST_DATA(guest::kNoSection, 0x80151334, triggerCount, guest::Global<int16_t>)  // counts creations; never lowered

void trigger_list_init(guest::Rdram rdram);
void trigger_list_select(guest::Rdram rdram);
EventTrigger create_trigger(guest::Rdram rdram, TriggerBlueprint blueprint);
void delete_trigger(guest::Rdram rdram, EventTrigger trigger);
void update_triggers(guest::Rdram rdram);
int32_t trigger_source_busy(guest::Rdram rdram, EventTrigger trigger, guest::addr_t bytecode);
EventTrigger trigger_in_slot(guest::Rdram rdram, int32_t slot);
int32_t collider_has_interact_trigger(guest::Rdram rdram, int32_t collider);
// Sets the fired bit for good (the callback of a trigger created without one).
uint32_t trigger_default_callback(guest::Rdram rdram, guest::addr_t flags_word);

// Triggers that start a bound script.
EventTrigger create_script_trigger(guest::Rdram rdram, guest::addr_t bytecode, int32_t flags, int32_t target,
                                   int32_t word0, int32_t word1, int32_t priority);
EventTrigger create_script_trigger_impl(guest::Rdram rdram, guest::addr_t bytecode, int32_t flags, int32_t target,
                                        int32_t word0, int32_t word1, int32_t priority, int32_t interact);
int32_t trigger_run_bound_script(guest::Rdram rdram, EventTrigger trigger);
uint32_t trigger_run_bound_script_ext(guest::Rdram rdram, EventTrigger trigger);

}  // namespace game
