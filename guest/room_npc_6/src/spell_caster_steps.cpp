// What the spell casters' states do alike.

#include "room_npc_6/spell_caster_steps.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_states/enemy_ai.h"
#include "guest/frame.h"

namespace game {

namespace {

// Carries a caster through the two ends of a cast, aiming and releasing. Aiming shows the cues and
// leaves the NPC in state 22 with a timer of 15; releasing signals the spell and leaves it in
// state 24 with a timer of 20. Neither step counts the timer down itself, so the handlers of those
// two states must do so.
constexpr int32_t kCasterAimAnimation = 8;
constexpr int32_t kCasterAimSound = 0x20D4;
constexpr int32_t kCasterReleaseSound = 0x20D5;
constexpr int16_t kCasterAimFrames = 15;
constexpr int16_t kCasterRecoverFrames = 20;
constexpr int32_t kCasterCountdownState = 22;
constexpr int32_t kCasterRecoverState = 24;
constexpr int32_t kSpellCastRequest = 1;  // the spell's command word

}  // namespace

void set_caster_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

void caster_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames) {
  guest::Frame frame(rdram);
  const guest::addr_t instance = frame.bytes(4);
  effects::spawn_effect_10(rdram, kind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f,
                           -20.0f, frames, instance);
}

void caster_take_aim(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc, float ahead,
                     float height) {
  call::enemy_ai_play_sound(rdram, npc, kCasterAimSound, 0);
  set_caster_animation(enemy, npc, kCasterAimAnimation);
  guest::Frame frame(rdram);
  const guest::addr_t point = frame.bytes(8);
  guest::store<float>(rdram, point, npc.pos().x());
  guest::store<float>(rdram, point + 4, npc.pos().z() + 1.0f);
  // The point is x at offset 0 and z at offset 4, moved in place; height is added only in the
  // spawn call.
  call::move_point_by_heading(rdram, point, point + 4, ahead, 270.0f - npc.drawn_yaw());
  effects::spawn_effect_13(rdram, 0, guest::load<float>(rdram, point), npc.pos().y() + height,
                           guest::load<float>(rdram, point + 4), 0.1f, 13);
  // The timer and the state are set together, since the next state's handler starts from this
  // count.
  npc.state_timer() = kCasterAimFrames;
  ai_state(script) = kCasterCountdownState;
}

void caster_release_spell(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  call::enemy_ai_play_sound(rdram, npc, kCasterReleaseSound, 0);
  // The spell is an enemy of its own, found by the NPC id right after the caster's: caster 4
  // writes the request into variable 0 of enemy 5. Renumbering either one breaks the link.
  call::find_enemy_by_npc_id(rdram, enemy.npc_id() + 1).vars(0) = kSpellCastRequest;
  npc.state_timer() = kCasterRecoverFrames;
  ai_state(script) = kCasterRecoverState;
}

}  // namespace game
