// The spell casters' watch start and wind-up wait, one body each for every room's copy,
// and their registration in the rooms.

#include "room_npc_4/spell_caster.h"

#include "calls/game_states.h"

namespace game {

// The wait and the state that follows are data of the room's copy, so one body serves rooms with
// different timings. The settings and territory arguments are ignored but keep the common handler
// signature.
void spell_caster_watch_start(guest::Rdram rdram, const SpellCasterWatchStartCopy& copy, ScriptInstance script,
                              NpcAiSettings, AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  npc.state_timer() = static_cast<int16_t>(copy.timer);
  ai_state(script) = copy.next_state;
}

void spell_caster_windup_wait(guest::Rdram rdram, const SpellCasterWindupWaitCopy& copy, ScriptInstance script,
                              NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // Counted before the test: a timer of 3 returns on two calls, and the third switches to the cast
  // pose, loads its timer from the copy and moves the state on.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kSpellCasterCastPoseAnimation).get());
  npc.state_timer() = static_cast<int16_t>(copy.cast_pose_timer);
  ai_state(script) = kSpellCasterCastPose;
}

GUEST_COPY_COUNTS(kSpellCasterWatchStartCopies, kSpellCasterWatchStartCounts);
GUEST_COPY_FAMILY(kSpellCasterWatchStartCopies, spell_caster_watch_start)
GUEST_COPY_FAMILY(kSpellCasterWindupWaitCopies, spell_caster_windup_wait)

}  // namespace game
