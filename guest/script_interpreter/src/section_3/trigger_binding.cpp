// Triggers bound to scripts: the binding opcodes 71, 72 and 78, the creation of a
// script trigger by room code, and the callbacks that start the bound script.

#include "calls/script_interpreter.h"
#include "command_args.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "script_interpreter/event_trigger.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter/script_tables.h"

namespace game {

namespace {

struct Binding {
  guest::addr_t bytecode;
  uint32_t flags;
  int32_t target;
  int32_t flag_index;
  guest::addr_t callback;
  int32_t extra_raw, interact, extra;
};

EventTrigger bind(guest::Rdram rdram, const Binding& b) {
  guest::Frame frame(rdram);
  const TriggerBlueprint blueprint = frame.alloc<TriggerBlueprint>();
  blueprint.flags() = b.flags | EventTrigger::kBoundByScript;
  blueprint.flagIndex() = static_cast<int16_t>(b.flag_index);
  blueprint.target() = b.target;
  blueprint.callback() = b.callback;
  blueprint.extraRawWord() = b.extra_raw;
  blueprint.interactWord() = b.interact;
  blueprint.extraWord() = b.extra;
  const EventTrigger trigger = call::create_trigger(rdram, blueprint);
  trigger.scriptSource() = b.bytecode;
  trigger.runningScript_ptr() = 0;
  return trigger;
}

// A script binding passes its own priority and its local words 0 to 2 as they read now.
EventTrigger bind_from_script(guest::Rdram rdram, ScriptInstance script, Binding b) {
  b.bytecode = static_cast<guest::addr_t>(int_arg(script, 0));
  b.flags = static_cast<uint32_t>(raw_arg(script, 1));
  b.target = int_arg(script, 2);
  b.flag_index = call::evt_var_slot(rdram, script, raw_arg(script, 2));
  const EventTrigger trigger = bind(rdram, b);
  trigger.scriptPriority() = script.runPriority();
  for (int i = 0; i < 3; ++i)
    trigger.scriptWords(i) = call::evt_resolve_int(rdram, script, script.localWords(i));
  return trigger;
}

// Starts the bound script when none runs yet; the script finds the trigger's address in
// its `ownerNpcId`.
void start_bound_script(guest::Rdram rdram, EventTrigger trigger) {
  const ScriptInstance script =
      call::launch_script(rdram, trigger.scriptSource(), trigger.scriptPriority(), ScriptInstance::kJoinRunningPass);
  trigger.runningScript_ptr() = script.address();
  trigger.runningScriptId() = script.scriptId();
  for (int i = 0; i < 3; ++i)
    script.localWords(i) = trigger.scriptWords(i).get();
  script.ownerNpcId() = static_cast<int32_t>(trigger.address());
}

}  // namespace

EventTrigger create_script_trigger_impl(guest::Rdram rdram, guest::addr_t bytecode, int32_t flags, int32_t target,
                                        int32_t word0, int32_t word1, int32_t priority, int32_t interact) {
  const EventTrigger trigger = bind(rdram, {bytecode, static_cast<uint32_t>(flags), target, 0,
                                            call::trigger_run_bound_script.address, 0, interact, 0});
  trigger.scriptPriority() = priority;
  trigger.scriptWords(0) = word0;
  trigger.scriptWords(1) = word1;
  trigger.scriptWords(2) = 0;
  return trigger;
}
GUEST_FUNCTION(guest::kSection3, 0x802C4220, create_script_trigger_impl)

EventTrigger create_script_trigger(guest::Rdram rdram, guest::addr_t bytecode, int32_t flags, int32_t target,
                                   int32_t word0, int32_t word1, int32_t priority) {
  return call::create_script_trigger_impl(rdram, bytecode, flags, target, word0, word1, priority, 1);
}
GUEST_FUNCTION(guest::kSection3, 0x802C42A8, create_script_trigger)

// While another fired trigger already runs the same bytecode nothing is started and the
// trigger is tested afresh next frame; the trigger stays fired while its script lives.
int32_t trigger_run_bound_script(guest::Rdram rdram, EventTrigger trigger) {
  if (!trigger.runningScript()) {
    if (call::trigger_source_busy(rdram, trigger, trigger.scriptSource()) == 1)
      return 0;
    start_bound_script(rdram, trigger);
  }
  if (call::is_script_id_live(rdram, trigger.runningScriptId()) != 0)
    return 1;
  trigger.runningScript_ptr() = 0;
  return 0;
}
GUEST_FUNCTION(guest::kSection3, 0x802C667C, trigger_run_bound_script)

uint32_t trigger_run_bound_script_ext(guest::Rdram rdram, EventTrigger trigger) {
  if (!trigger.runningScript())
    start_bound_script(rdram, trigger);
  if (call::is_script_id_live(rdram, trigger.runningScriptId()) != 0)
    return 1;
  trigger.runningScript_ptr() = 0;
  trigger.triggerFlags() &= ~EventTrigger::kFired;
  return trigger.triggerFlags();
}
GUEST_FUNCTION(guest::kSection3, 0x802C6AD0, trigger_run_bound_script_ext)

// The fifth argument, when not 0, names the variable that receives the trigger.
int32_t evt_handle_bind_event(guest::Rdram rdram, ScriptInstance script) {
  const EventTrigger trigger =
      bind_from_script(rdram, script, {0, 0, 0, 0, call::trigger_run_bound_script.address, 0, raw_arg(script, 3), 0});
  const int32_t receiver = raw_arg(script, 4);
  if (receiver != 0)
    call::evt_store_int(rdram, script, receiver, static_cast<int32_t>(trigger.address()));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6714, evt_handle_bind_event)

// Deletes the trigger that started this script.
int32_t evt_handle_unbind_own_event(guest::Rdram rdram, ScriptInstance script) {
  call::delete_trigger(rdram, EventTrigger(rdram, static_cast<guest::addr_t>(script.ownerNpcId().get())));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6850, evt_handle_unbind_own_event)

int32_t evt_handle_bind_event_extended(guest::Rdram rdram, ScriptInstance script) {
  bind_from_script(rdram, script,
                   {0, 0, 0, 0, call::trigger_run_bound_script_ext.address, raw_arg(script, 4), raw_arg(script, 5),
                    int_arg(script, 3)});
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6B54, evt_handle_bind_event_extended)

}  // namespace game
