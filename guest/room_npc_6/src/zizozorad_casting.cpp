// The ground spell caster's watch, release and recovery, one body each for every room's
// copy, and their registration in the rooms.

#include "room_npc_6/zizozorad_casting.h"

#include "calls/game_states.h"
#include "room_npc_6/spell_caster_steps.h"
#include "room_npc_6/zizozorad_stand_ins.h"

namespace game {

namespace {

// Takes the caster from watching for a chance to cast, through the release, to recovery, with the
// NPC's state timer pacing each step. Watch and release ask the same room-specific test, so a cast
// must be allowed both when aim is taken and when the spell leaves. Giving up and recovering both
// return to state 0, with 15 and 3 frames on the timer, so a failed cast waits longer than a
// finished one.
constexpr int32_t kGroundCasterWaiting = 0;
constexpr int32_t kGroundIdleAnimation = 0;
constexpr int16_t kGroundGiveUpWait = 15;
constexpr int16_t kGroundRecoveredWait = 3;  // frames before the next vanish begins
constexpr int32_t kGroundGiveUpEmote = 2;
constexpr int32_t kGroundGiveUpEmoteFrames = 12;
constexpr float kGroundGlowAhead = 17.0f;
constexpr float kGroundGlowHeight = 32.0f;
constexpr int32_t kGroundCastAllowed = 1;

// The room's cast test, or its stand-in where the room's copy is at a place not known.
int32_t ground_cast_test(guest::Rdram rdram, const ZizozoradCastTestCopy& copy, ScriptInstance script,
                         NpcAiSettings settings, AiTerritoryView view) {
  // A zero address means there is no room routine to call, so this check has to come before the
  // call through the pointer. Both branches get the same radius, look-ahead and view, so callers
  // needn't know which one answered.
  if (copy.can_cast == 0)
    return zizozorad_ai_can_cast_stand_in(rdram, guest::StandInCopy{copy.section}, script, settings.chase_radius(),
                                          settings.chase_look_ahead(), view);
  return guest::call_pointer<int32_t(ScriptInstance, float, float, AiTerritoryView)>(
      rdram, copy.can_cast, script, settings.chase_radius(), settings.chase_look_ahead(), view);
}

// The cast given up: the emote, the idle animation and the wait before the next vanish.
void give_up_ground_cast(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  caster_emote(rdram, npc, kGroundGiveUpEmote, kGroundGiveUpEmoteFrames);
  set_caster_animation(enemy, npc, kGroundIdleAnimation);
  // The timer is loaded along with the state because the waiting state inherits it; otherwise it
  // would start from whatever the watch or the release had left.
  npc.state_timer() = kGroundGiveUpWait;
  ai_state(script) = kGroundCasterWaiting;
}

}  // namespace

void zizozorad_ai_cast_watch(guest::Rdram rdram, const ZizozoradCastTestCopy& copy, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  // Time running out is checked before the cast test, so a timer of 40 allows 39 tests and the
  // 40th call gives up untested. Only exactly zero matches, so the timer has to enter this state
  // above zero.
  if (npc.state_timer() == 0) {
    give_up_ground_cast(rdram, script, enemy, npc);
    return;
  }
  // Only the value 1 permits the cast; any other result, nonzero or not, keeps the watch going.
  if (ground_cast_test(rdram, copy, script, settings, view) != kGroundCastAllowed)
    return;
  caster_take_aim(rdram, script, enemy, npc, kGroundGlowAhead, kGroundGlowHeight);
}

void zizozorad_ai_cast_release(guest::Rdram rdram, const ZizozoradCastTestCopy& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  // The cast test waits for the timer to run out, so a player who slips out of reach and comes
  // back meanwhile doesn't cancel the cast.
  if (npc.state_timer() > 0)
    return;
  // Asked again because the answer that started the cast may no longer hold. Here a refusal ends
  // the attempt instead of waiting for another chance.
  if (ground_cast_test(rdram, copy, script, settings, view) != kGroundCastAllowed) {
    give_up_ground_cast(rdram, script, enemy, npc);
    return;
  }
  caster_release_spell(rdram, script, enemy, npc);
}

void zizozorad_ai_cast_recover(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                               AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  // Recovery runs its full time whatever the player does, as no cast test is made here.
  if (npc.state_timer() > 0)
    return;
  set_caster_animation(enemy, npc, kGroundIdleAnimation);
  npc.state_timer() = kGroundRecoveredWait;
  ai_state(script) = kGroundCasterWaiting;
}

// Watch and release take the room's cast-test values, while recovery reads nothing from its copy,
// so its behaviour is the same in each room.
GUEST_COPY_COUNTS(kZizozoradAiCastWatchCopies, kZizozoradAiCastWatchCounts);
GUEST_COPY_FAMILY(kZizozoradAiCastWatchCopies, zizozorad_ai_cast_watch)
GUEST_COPY_COUNTS(kZizozoradAiCastReleaseCopies, kZizozoradAiCastReleaseCounts);
GUEST_COPY_FAMILY(kZizozoradAiCastReleaseCopies, zizozorad_ai_cast_release)
GUEST_COPY_COUNTS(kZizozoradAiCastRecoverCopies, kZizozoradAiCastRecoverCounts);
GUEST_COPY_FAMILY(kZizozoradAiCastRecoverCopies, zizozorad_ai_cast_recover)

}  // namespace game
