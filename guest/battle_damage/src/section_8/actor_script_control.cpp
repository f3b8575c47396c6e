/*
 * Lets battle scripts choose and control the scripts that drive an actor. An actor has numbered
 * slots, each with a source address, and for some commands also a running script's address and id.
 * Setting a turn, event or phase script only changes the source, while the background script is
 * launched here as well and can then be suspended, resumed or restarted. The address and the id
 * stored at launch are what the later control calls work from.
 */
#include "battle_damage/actor_script_control.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/script_interpreter.h"

namespace game {

namespace script_control {

// The background script starts at this priority, with no flags.
constexpr int32_t kBackgroundScriptPriority = 10;
// `ControlActorBackgroundScript` modes.
constexpr int32_t kBackgroundSuspend = 0, kBackgroundResume = 1, kBackgroundRestart = -1;
// Index of the background script in the actor's source, address and id arrays; the three entries
// have to be kept in step.
constexpr int32_t kBackgroundScript = 0;

// Stores the address word of the call as the source of `slot`; nothing is started.
int32_t bind_script_source(ScriptInstance script, int32_t slot) {
  // One body serves the turn, event and phase commands, which differ only in the slot. A missing
  // actor leaves every source as it was.
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const uint32_t source = static_cast<uint32_t>(args.next_int());
  if (actor)
    actor.script_source(slot) = source;
  return kScriptDoneGoOn;
}

// The second word is evaluated and not used.
template <void (*Apply)(guest::Rdram, int32_t)>
int32_t apply_to_turn_scripts(guest::Rdram rdram, ScriptInstance script) {
  // The function to apply is a template argument, so suspending and resuming share the same
  // argument reading and cannot drift apart.
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  args.next_int();
  if (actor)
    Apply(rdram, actor.script_id(BattleActor::kTurnSlot));
  return kScriptDoneGoOn;
}

// These wrappers have exactly the signature that the template parameter asks for.
void suspend_by_id(guest::Rdram rdram, int32_t id) { call::suspend_scripts_with_id(rdram, id); }
void resume_by_id(guest::Rdram rdram, int32_t id) { call::resume_scripts_with_id(rdram, id); }

}  // namespace script_control

using namespace script_control;

int32_t SetActorTurnScript(guest::Rdram, ScriptInstance script, bool) {
  return bind_script_source(script, BattleActor::kTurnSlot);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80278930, SetActorTurnScript)

int32_t SuspendActorTurnScript(guest::Rdram rdram, ScriptInstance script, bool) {
  return apply_to_turn_scripts<suspend_by_id>(rdram, script);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802789A4, SuspendActorTurnScript)

int32_t ResumeActorTurnScript(guest::Rdram rdram, ScriptInstance script, bool) {
  return apply_to_turn_scripts<resume_by_id>(rdram, script);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80278A1C, ResumeActorTurnScript)

// The background script running before is stopped first, so that one actor never runs
// two; the new one belongs to the actor named, whoever calls.
int32_t StartActorBackgroundScript(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  // The id is kept beside the actor because the new script needs it as its owner at the end.
  const int32_t id = args.next_actor_id();
  const guest::addr_t source = static_cast<guest::addr_t>(args.next_int());
  const BattleActor actor = call::actor_from_id(rdram, id);
  if (!actor)
    return kScriptDoneGoOn;
  // A nonzero address marks a running background script. It must be stopped by its old id before
  // that id is overwritten below, or nothing here could reach it again.
  if (actor.script(kBackgroundScript) != 0) {
    call::stop_scripts_with_id(rdram, actor.script_id(kBackgroundScript));
    actor.script(kBackgroundScript) = 0;
  }
  actor.script_source(kBackgroundScript) = source;
  const ScriptInstance started = call::launch_script(rdram, source, kBackgroundScriptPriority, 0);
  // Both handles are kept: the address serves the running test and the rewind, the id the stop,
  // suspend and resume calls.
  actor.script(kBackgroundScript) = started.address();
  actor.script_id(kBackgroundScript) = started.scriptId();
  // The owner is the id as the argument reader gave it, and it is set after launch because the
  // launch call has no argument for it.
  started.ownerActorId() = id;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80278A94, StartActorBackgroundScript)

int32_t ControlActorBackgroundScript(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t mode = args.next_int();
  // Without a stored address there is nothing to control, and the id in the record may belong to
  // an earlier script.
  if (!actor || actor.script(kBackgroundScript) == 0)
    return kScriptDoneGoOn;
  const int32_t id = actor.script_id(kBackgroundScript);
  switch (mode) {
    case kBackgroundSuspend:
      call::suspend_scripts_with_id(rdram, id);
      break;
    case kBackgroundResume:
      call::resume_scripts_with_id(rdram, id);
      break;
    case kBackgroundRestart:
      // The rewind takes the script instance itself, so it is rebuilt from the stored address. The
      // resume that follows lets a script that was suspended run again from its start.
      call::rewind_script(rdram, ScriptInstance(rdram, actor.script(kBackgroundScript)));
      call::resume_scripts_with_id(rdram, id);
      break;
    // An unknown mode is ignored and leaves the script running or suspended as it was.
    default:
      break;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80278B4C, ControlActorBackgroundScript)

int32_t SetActorEventScript(guest::Rdram, ScriptInstance script, bool) {
  return bind_script_source(script, BattleActor::kEventSlot);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80278C20, SetActorEventScript)

int32_t SetActorPhaseScript(guest::Rdram, ScriptInstance script, bool) {
  return bind_script_source(script, BattleActor::kPhaseSlot);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80278C94, SetActorPhaseScript)

}  // namespace game
