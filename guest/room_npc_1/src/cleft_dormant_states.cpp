// The cleft behaviour's states 0 and 1: the dormant form and the watch for the player.

#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "guest/frame.h"
#include "room_npc_1/cleft.h"

namespace game {

namespace {

// Keeps the cleft in its dormant form and looks for the player at intervals. The start sets the
// small collision size and clears the shared counter, which the step then uses to space its looks.
// A sighting plays the notice effects and hands over to the reveal through the state and the state
// timer.
constexpr int16_t kDormantHeight = 22;
constexpr int16_t kDormantDiameter = 24;
constexpr int32_t kDormantAnimation = 8;
constexpr int32_t kNoticedAnimation = 9;
constexpr int16_t kNoticedRevealFrames = 12;
constexpr int32_t kNoticedSound = 0x2F4;
constexpr uint32_t kNoticedSoundFlags = 0x200000;
constexpr int32_t kNoticedEmoteFrames = 15;

}  // namespace

// The zero counter makes the step look at once, in this same call, since the root always runs it
// next.
void cleft_ai_dormant_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                            AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  call::npc_disable_shadow(rdram, npc);
  npc.collision_height() = kDormantHeight;
  npc.collision_diameter() = kDormantDiameter;
  ai_counter(script) = 0;
  npc.state_timer() = 0;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kDormantAnimation).get());
  ai_state(script) = kCleftDormant;
}

void cleft_ai_dormant_step(guest::Rdram rdram, const CleftDormantCopy& copy, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  if (ai_counter(script) <= 0) {
    // With an interval of 5 the counter goes from 5 to 0 over five calls, and the sixth looks
    // again. An interval of 0 or less looks on every call.
    ai_counter(script) = settings.detect_interval();
    const float radius = static_cast<float>(static_cast<double>(settings.roam_radius()) *
                                            guest::load<double>(rdram, copy.radius_factor));
    if (call::enemy_ai_sees_player(rdram, view, enemy, radius, settings.roam_look_ahead(), 0) != 0) {
      npc.animation() = static_cast<uint32_t>(enemy.animation(kNoticedAnimation).get());
      guest::Frame frame(rdram);
      const guest::addr_t emote = frame.bytes(4);
      effects::spawn_effect_10(rdram, 0, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f,
                               -20.0f, kNoticedEmoteFrames, emote);
      call::enemy_ai_play_sound(rdram, npc, kNoticedSound, kNoticedSoundFlags);
      // The root goes on to the reveal step in the same call, so the first of these 12 frames is
      // used up at once.
      npc.state_timer() = kNoticedRevealFrames;
      ai_state(script) = kCleftReveal;
    }
  }
  ai_counter(script) -= 1;
}

}  // namespace game
