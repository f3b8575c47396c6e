// The hovering spell caster's hover and casting states, one body each for every room's
// copy, and their registration in the rooms.

#include "room_npc_6/flying_zizozorad.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "guest/arith.h"
#include "room_npc_6/spell_caster_steps.h"

namespace game {

namespace {

// Takes the caster from hovering through a cast and back, with the script's state choosing the
// handler and npc.state_timer() as the one clock they share. Hovering goes on to a cast when the
// room's cast test allows it, or to a relocation when the timer runs out first. The watch gives up
// on a timeout and the release on a refused test, both through give_up_cast into the cool-down,
// where recovery also ends. The cool-down takes its length from whichever handler entered it, so
// the state and the timer must be written together there.
constexpr int32_t kCasterRelocate = 15;
constexpr int32_t kCasterCastBegin = 20;
constexpr int32_t kCasterCooldown = 50;
constexpr int32_t kCasterHoverAgain = 10;
constexpr int16_t kCastChanceFrames = 50;
constexpr int16_t kRelocateDelay = 5;
constexpr int16_t kCastGiveUpFrames = 15;
constexpr int16_t kAfterCastFrames = 3;
constexpr int32_t kCastCanBegin = 1;
constexpr int32_t kCasterIdleAnimation = 0;
constexpr int32_t kNoticedSound = 0x2F4;
constexpr uint32_t kNoticedSoundFlags = 0x200000;
constexpr int32_t kNoticedEmoteFrames = 15;
constexpr int32_t kRefusedEmoteKind = 2;
constexpr int32_t kRefusedEmoteFrames = 12;
constexpr float kCastPointAhead = 30.0f;
constexpr float kCastPointHeight = 29.0f;
constexpr double kCasterBobHeight = 6.0;

// Asks the room's own test through a guest pointer, with the chase radius and look-ahead from the
// NPC's settings. Callers compare the answer with 1, so any other value counts as a refusal.
int32_t can_cast(guest::Rdram rdram, const CasterCastTestCopy& copy, ScriptInstance script, NpcAiSettings settings,
                 AiTerritoryView view) {
  return guest::call_pointer<int32_t(ScriptInstance, float, float, AiTerritoryView)>(
      rdram, copy.can_cast, script, settings.chase_radius(), settings.chase_look_ahead(), view);
}

// The cast given up: the refusal emote, the idle animation and the long cool-down.
void give_up_cast(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  caster_emote(rdram, npc, kRefusedEmoteKind, kRefusedEmoteFrames);
  set_caster_animation(enemy, npc, kCasterIdleAnimation);
  // The cool-down counts this same timer, so a refused cast waits 15 frames there against 3 after
  // a completed one.
  npc.state_timer() = kCastGiveUpFrames;
  ai_state(script) = kCasterCooldown;
}

// The shared timer a frame down; true when it has run out.
bool caster_timer_out(NpcRecord npc) {
  // Counts before testing, so a timer set to 3 runs out on the third call, and one already at zero
  // runs out on the next.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer() <= 0;
}

}  // namespace

// Sets the height afresh from the stored base instead of adding to the current one, so the bob
// can't drift. The base is kept in hundredths: 12000 means 120, and at phase 90 the NPC stands at
// 126. The phase moves on 10 degrees after use, giving a full bob in 36 calls.
void caster_hover_bob(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  const int32_t phase = enemy.vars(kCasterHoverPhase);
  const double base = static_cast<float>(static_cast<double>(enemy.vars(kCasterBaseHeight).get()) / 100.0);
  npc.pos().y() = static_cast<float>(base + static_cast<double>(call::sine_degrees(rdram, static_cast<float>(phase))) *
                                                kCasterBobHeight);
  enemy.vars(kCasterHoverPhase) = guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(phase + 10)));
}

void flying_zizozorad_ai_hover_step(guest::Rdram rdram, const CasterCastTestCopy& copy, ScriptInstance script,
                                    NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  caster_hover_bob(rdram, enemy, npc);
  // The cast test comes before the timer, so a chance to cast wins even on the frame the hover
  // would have run out, and the timer counts only on refused frames.
  if (can_cast(rdram, copy, script, settings, view) == kCastCanBegin) {
    caster_emote(rdram, npc, 0, kNoticedEmoteFrames);
    call::enemy_ai_play_sound(rdram, npc, kNoticedSound, kNoticedSoundFlags);
    npc.state_timer() = kCastChanceFrames;
    ai_state(script) = kCasterCastBegin;
  } else if (caster_timer_out(npc)) {
    // The relocation plan counts these 5 frames down itself before it chooses anything.
    npc.state_timer() = kRelocateDelay;
    ai_state(script) = kCasterRelocate;
  }
}

void flying_zizozorad_ai_cast_watch(guest::Rdram rdram, const CasterCastTestCopy& copy, ScriptInstance script,
                                    NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  // Tests for exactly zero, so the state must be entered with a timer above zero. The timeout is
  // checked before the aim, so the last frame can't start a cast.
  if (npc.state_timer() == 0) {
    set_caster_animation(enemy, npc, kCasterIdleAnimation);
    give_up_cast(rdram, script, enemy, npc);
    return;
  }
  // A refusal here only waits for another frame, and aiming also waits until the NPC has finished
  // turning.
  if (can_cast(rdram, copy, script, settings, view) != kCastCanBegin || npc.turn_angle() != 0)
    return;
  caster_take_aim(rdram, script, enemy, npc, kCastPointAhead, kCastPointHeight);
}

void flying_zizozorad_ai_cast_release(guest::Rdram rdram, const CasterCastTestCopy& copy, ScriptInstance script,
                                      NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  // The test is repeated at the moment of release because the player may have moved since the aim.
  // Giving up sets state 50, not 24, so the root doesn't run recovery in the same frame.
  if (can_cast(rdram, copy, script, settings, view) != kCastCanBegin) {
    give_up_cast(rdram, script, enemy, npc);
    return;
  }
  caster_release_spell(rdram, script, enemy, npc);
}

void flying_zizozorad_ai_cast_recover(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                      NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  caster_hover_bob(rdram, enemy, npc);
  if (caster_timer_out(npc)) {
    set_caster_animation(enemy, npc, kCasterIdleAnimation);
    npc.state_timer() = kAfterCastFrames;
    ai_state(script) = kCasterCooldown;
  }
}

void flying_zizozorad_ai_cooldown_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                       NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  caster_hover_bob(rdram, enemy, npc);
  // On the frame after this the root runs the hover's set-up and its first step together.
  if (caster_timer_out(npc))
    ai_state(script) = kCasterHoverAgain;
}

GUEST_COPY_COUNTS(kFlyingZizozoradAiHoverStepCopies, kFlyingZizozoradAiHoverStepCounts);
GUEST_COPY_FAMILY(kFlyingZizozoradAiHoverStepCopies, flying_zizozorad_ai_hover_step)
GUEST_COPY_COUNTS(kFlyingZizozoradAiCastWatchCopies, kFlyingZizozoradAiCastWatchCounts);
GUEST_COPY_FAMILY(kFlyingZizozoradAiCastWatchCopies, flying_zizozorad_ai_cast_watch)
GUEST_COPY_COUNTS(kFlyingZizozoradAiCastReleaseCopies, kFlyingZizozoradAiCastReleaseCounts);
GUEST_COPY_FAMILY(kFlyingZizozoradAiCastReleaseCopies, flying_zizozorad_ai_cast_release)
GUEST_COPY_COUNTS(kFlyingZizozoradAiCastRecoverCopies, kFlyingZizozoradAiCastRecoverCounts);
// Recovery and cool-down take guest::NoCopyValues because they use no value that differs between
// rooms.
GUEST_COPY_FAMILY(kFlyingZizozoradAiCastRecoverCopies, flying_zizozorad_ai_cast_recover)
GUEST_COPY_COUNTS(kFlyingZizozoradAiCooldownStepCopies, kFlyingZizozoradAiCooldownStepCounts);
GUEST_COPY_FAMILY(kFlyingZizozoradAiCooldownStepCopies, flying_zizozorad_ai_cooldown_step)

}  // namespace game
