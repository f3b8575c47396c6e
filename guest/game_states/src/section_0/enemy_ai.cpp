// The base AI's state convention: the basic root that an enemy's AI script calls every
// frame, the suspended state 99, and the library's small helpers.

#include "game_states/enemy_ai.h"

#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "encounter_loops.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "script_interpreter/native.h"

namespace game {

using namespace encounters;

namespace {

// The timer is lowered before the test, so a timer of 3 changes the state on the third call, and
// one of 0 or 1 does so at once. The state is a field of guest memory, so assigning to the
// parameter writes through to the script.
void countdown_then(NpcRecord npc, guest::Field<int32_t> state, int32_t next) {
  npc.state_timer() -= 1;
  if (npc.state_timer() <= 0)
    state = next;
}

}  // namespace

// Only elements 0 and 2 of the centre are taken, the x and z; height is covered by the band the
// caller passes, 65 in BasicAI_Main.
void build_territory_view(AiTerritoryView view, EnemyTerritoryRecord territory, float height_band) {
  view.chance() = 0;
  view.shape() = territory.detect_shape();
  view.centre_x() = territory.detect_centre(0);
  view.centre_z() = territory.detect_centre(2);
  view.size_x() = territory.detect_size_x();
  view.size_z() = territory.detect_size_z();
  view.height_band() = height_band;
  view.flags() = 0;
}

NpcRecord ai_npc(guest::Rdram rdram, ScriptInstance script) {
  return call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
}

// Always returns kScriptBlocked, so the calling script stays on this call and the state machine
// runs again next time. What must last between calls is kept in the script, the NPC and the enemy;
// the territory view is rebuilt on each call.
int32_t BasicAI_Main(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, territory, 65.0f);

  // Besides the first call, a restart flag on the enemy brings the same fresh start to a script
  // that is already running.
  if (isInitialCall || (enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    // Roaming is only the default. The checks below can replace it, and waiting takes precedence
    // over pursuing when both flags are set.
    ai_state(script) = kAiRoamBegin;
    npc.state_timer() = 0;
    npc.flags() &= ~kNpcNoFloorHandling;
    npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
    // An airborne enemy neither falls nor is dropped to the floor. Both bits are written in both
    // branches, so nothing remains from an earlier state.
    if (territory.airborne() != 0) {
      npc.flags() |= kNpcNoDropToFloor;
      npc.flags() &= ~kNpcGravity;
    } else {
      npc.flags() &= ~kNpcNoDropToFloor;
      npc.flags() |= kNpcGravity;
    }
    if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
      ai_state(script) = kAiWaitResume;
      // While waiting, the counter holds the state to return to, so enemy_ai_wait_resume will go
      // on with state 0.
      ai_counter(script) = 0;
    } else if ((enemy.flags() & kEnemyStartsPursuing) != 0) {
      ai_state(script) = kAiPursueBegin;
    }
    // Both requests are used once. A pursuit request is dropped here even if waiting took its
    // place.
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
    enemy.flags() &= ~kEnemyStartsPursuing;
  }

  // Each Begin case falls through to its body, so entering a state and its first step happen in
  // the same call.
  switch (ai_state(script)) {
    case kAiRoamBegin:
      call::enemy_ai_roam_begin(rdram, script, settings, view);
      [[fallthrough]];
    case kAiRoam:
      call::enemy_ai_roam(rdram, script, settings, view);
      break;
    case kAiPauseBegin:
      call::enemy_ai_pause_begin(rdram, script, settings, view);
      [[fallthrough]];
    case kAiPause:
      call::enemy_ai_pause(rdram, script, settings, view);
      break;
    case kAiNoticeBegin:
      call::enemy_ai_notice_begin(rdram, script, settings, view);
      [[fallthrough]];
    case kAiNotice:
      call::enemy_ai_notice(rdram, script, settings, view);
      break;
    case kAiPursueBegin:
      call::enemy_ai_pursue_begin(rdram, script, settings, view);
      [[fallthrough]];
    case kAiPursue:
      call::enemy_ai_pursue(rdram, script, settings, view);
      // If the pursuit has just lost its target, that state is handled in this same call; any
      // other new state waits for the next one.
      if (ai_state(script) != kAiLoseTrack)
        break;
      [[fallthrough]];
    case kAiLoseTrack:
      call::enemy_ai_lose_track(rdram, script, settings, view);
      break;
    case kAiWaitResume:
      call::enemy_ai_wait_resume(rdram, script);
      break;
    default:
      break;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004A47C, BasicAI_Main)

void enemy_ai_wait_resume(guest::Rdram, ScriptInstance script) {
  // The countdown is only read here, never lowered. Once it is 0, the state saved in the counter
  // comes back.
  if (ai_enemy(script).suspend_countdown() == 0)
    ai_state(script) = ai_counter(script).get();
}
GUEST_FUNCTION(guest::kMainSection, 0x8004A73C, enemy_ai_wait_resume)

void enemy_ai_countdown_to_state(guest::Rdram rdram, ScriptInstance script, int32_t state) {
  countdown_then(call::find_npc_by_id(rdram, ai_enemy(script).npc_id()), ai_state(script), state);
}
GUEST_FUNCTION(guest::kMainSection, 0x80049550, enemy_ai_countdown_to_state)

void enemy_ai_countdown_to_saved_state(guest::Rdram rdram, ScriptInstance script) {
  // The next state comes from the counter, so whoever starts this countdown must have saved a
  // state there first.
  countdown_then(call::find_npc_by_id(rdram, ai_enemy(script).npc_id()), ai_state(script), ai_counter(script));
}
GUEST_FUNCTION(guest::kMainSection, 0x8004A6F0, enemy_ai_countdown_to_saved_state)

void enemy_restart_ai_and_aux_scripts(guest::Rdram rdram, EnemyRecord enemy, int32_t aux_value, int32_t main_value) {
  // Both old scripts are stopped before either is launched, so no enemy runs two copies. The
  // handles are zeroed too, so a slot without a source stays marked as empty.
  if (enemy.running(EnemySlot::Main) != 0) {
    call::stop_scripts_with_id(rdram, enemy.id(EnemySlot::Main));
    enemy.running(EnemySlot::Main) = 0;
  }
  if (enemy.aux_script() != 0) {
    call::stop_scripts_with_id(rdram, enemy.aux_script_id());
    enemy.aux_script() = 0;
  }
  constexpr int32_t kRestartFlags = 0x20;
  // Stores the new script's handle and id in the enemy and ties the script back to the enemy and
  // its NPC. The handle and id are passed as fields, so one helper serves both the main and the
  // auxiliary slot.
  const auto restart = [&](guest::addr_t source, guest::Field<uint32_t> running, guest::Field<int32_t> id) {
    const ScriptInstance script = call::launch_script(rdram, source, kEnemyScriptPriority, kRestartFlags);
    running = script.address();
    id = script.scriptId();
    script.ownerActorId() = static_cast<int32_t>(enemy.address());
    script.ownerNpcId() = enemy.npc_id();
  };
  if (enemy.source(EnemySlot::Main) != 0) {
    // The value is stored before the launch, so it is in place by the time the new script exists.
    // Without a source, the old value is kept.
    enemy.main_value() = main_value;
    restart(enemy.source(EnemySlot::Main), enemy.running(EnemySlot::Main), enemy.id(EnemySlot::Main));
  }
  if (enemy.aux_source() != 0) {
    enemy.aux_value() = aux_value;
    restart(enemy.aux_source(), enemy.aux_script(), enemy.aux_script_id());
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80048E34, enemy_restart_ai_and_aux_scripts)

int32_t lookup_all_enemy_npcs(guest::Rdram rdram) {
  // The visitor returns false so that the walk reaches every enemy, passing over the disabled
  // ones. The result is 0 whatever the lookups find.
  for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
    if ((enemy.flags() & kEnemyDisabled) == 0)
      call::find_npc_by_id(rdram, enemy.npc_id());
    return false;
  });
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80048F0C, lookup_all_enemy_npcs)

}  // namespace game
