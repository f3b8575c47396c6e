// The intercept behaviour's short handlers, one body each for the copies of every room
// that has it: the rest and the watch before the alert, and the hold, act, settle and
// recheck after the reposition, each on the NPC's state timer.

#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "guest/frame.h"
#include "room_shared_4/intercept.h"

namespace game {

namespace {

// The alert: a sound, the emote, a second sound and the alert animation.
constexpr int32_t kAlertSound = 0x322;
constexpr int32_t kNoticeSound = 0x2F4;
constexpr uint32_t kNoticeSoundFlags = 0x200000;
constexpr int32_t kAlertAnimation = 8;
constexpr int32_t kHoldEndAnimation = 10;
constexpr int32_t kActAnimation = 11;
// The emotes: kind and frames of the alert, of the act's end and of a player gone.
constexpr int32_t kAlertEmote = 0, kActEmote = 3, kGoneEmote = 2;
constexpr int32_t kShortEmoteFrames = 10, kGoneEmoteFrames = 15;
// The phase values of the act.
constexpr int32_t kActPhase = 3, kActEndPhase = 4;
constexpr int16_t kSettleFrames = 8;

// The emote over the NPC at its height.
void emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames) {
  guest::Frame frame(rdram);
  effects::spawn_effect_10(rdram, kind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f,
                           -20.0f, frames, frame.bytes(4));
}

// The state timer moved by one, stored as 16 bits; the new count.
int16_t step_timer(NpcRecord npc, int delta) {
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() + delta);
  return npc.state_timer();
}

int16_t low_half(EnemyRecord enemy, int32_t word) { return static_cast<int16_t>(enemy.vars(word).get()); }

void set_animation(NpcRecord npc, EnemyRecord enemy, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

}  // namespace

void intercept_ai_rest_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                            AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (npc.state_timer() > 0) {
    step_timer(npc, -1);
    return;
  }
  enemy.vars(kInterceptPhaseWord) = 0;
  set_animation(npc, enemy, 0);
  ai_counter(script) = 0;
  ai_state(script) = kInterceptWatch;
}

void intercept_ai_watch_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.roam_radius(), settings.roam_look_ahead(), 0) == 0)
    return;
  call::enemy_ai_play_sound(rdram, npc, kAlertSound, 0);
  emote(rdram, npc, kAlertEmote, kShortEmoteFrames);
  call::enemy_ai_play_sound(rdram, npc, kNoticeSound, kNoticeSoundFlags);
  set_animation(npc, enemy, kAlertAnimation);
  npc.state_timer() = low_half(enemy, kInterceptDelayWord);
  ai_state(script) = kInterceptReposition;
}

void intercept_ai_hold_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                            AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int16_t t = step_timer(npc, -1);
  if (enemy.vars(kInterceptRevealWord) >= t)
    enemy.flags() &= ~kInterceptHiddenFlags;
  if (t == 0) {
    set_animation(npc, enemy, kHoldEndAnimation);
    npc.state_timer() = 0;
    ai_state(script) = kInterceptAct;
  }
}

void intercept_ai_act_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                           AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int16_t count = step_timer(npc, 1);
  if (count == enemy.vars(kInterceptActAnimationWord))
    set_animation(npc, enemy, kActAnimation);
  if (count == enemy.vars(kInterceptActPhaseWord))
    enemy.vars(kInterceptPhaseWord) = kActPhase;
  if (count >= enemy.vars(kInterceptActEndWord)) {
    enemy.vars(kInterceptPhaseWord) = kActEndPhase;
    npc.state_timer() = kSettleFrames;
    set_animation(npc, enemy, 0);
    emote(rdram, npc, kActEmote, kShortEmoteFrames);
    ai_state(script) = kInterceptSettle;
  }
}

void intercept_ai_settle_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (step_timer(npc, -1) == 0) {
    npc.state_timer() = low_half(enemy, kInterceptRecheckWord);
    ai_state(script) = kInterceptRecheck;
  }
}

void intercept_ai_recheck_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (step_timer(npc, -1) != 0)
    return;
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.roam_radius(), settings.roam_look_ahead(), 0) == 0)
    emote(rdram, npc, kGoneEmote, kGoneEmoteFrames);
  npc.state_timer() = 0;
  ai_state(script) = kInterceptRest;
}

}  // namespace game
