// The cleft behaviour's states 2, 3 and 5: the reveal when it has noticed the player,
// the reveal's end, and the looking around after the random turn of state 4.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_npc_1/cleft.h"

namespace game {

namespace {

// Takes the cleft from noticing the player to standing revealed, then has it look around until it
// sees the player or gives up. The state timer measures every phase, while the shared counter,
// used for the look interval when dormant, here holds the looks left. Both reveal steps turn the
// NPC to the player as they end; the looking around leads to the pursuit or to the walk home.
constexpr int32_t kRevealAnimation = 10;
constexpr int16_t kRevealFinishFrames = 8;
constexpr int16_t kRevealedHeight = 26;
constexpr int16_t kRevealedDiameter = 24;
constexpr float kLookBackTurn = 180.0f;
constexpr int32_t kGiveUpEmote = 2;
constexpr int32_t kGiveUpEmoteFrames = 12;
constexpr int16_t kGiveUpWalkDelay = 15;

// The NPC's timer counted down by one (16 bits); true when it has run out.
bool count_down(NpcRecord npc) {
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer() <= 0;
}

float yaw_to_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record_ptr(rdram);
  return call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
}

}  // namespace

void cleft_ai_reveal_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                          AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  // Waits out the 12 frames set when the player was noticed.
  if (!count_down(npc))
    return;
  npc.yaw() = yaw_to_player(rdram, npc);
  // Undoes the shadow's removal at the start of the dormant form.
  call::npc_enable_shadow(rdram, npc);
  npc.state_timer() = kRevealFinishFrames;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kRevealAnimation).get());
  ai_state(script) = kCleftRevealFinish;
}

void cleft_ai_reveal_finish_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                 AiTerritoryView) {
  const NpcRecord npc = ai_npc(rdram, script);
  if (!count_down(npc))
    return;
  const float yaw = yaw_to_player(rdram, npc);
  // The collision height grows from the dormant 22 to 26 only now, when the reveal is over.
  npc.collision_height() = kRevealedHeight;
  npc.collision_diameter() = kRevealedDiameter;
  npc.yaw() = yaw;
  ai_state(script) = kCleftTurnBegin;
}

void cleft_ai_look_around_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  // Checked every frame before the timer, so a sighting cuts any pause short.
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 0) != 0) {
    npc.yaw() = yaw_to_player(rdram, npc);
    ai_state(script) = kAiPursueBegin;
    return;
  }
  if (!count_down(npc))
    return;
  // One look is used up per pause: a counter of 2 gives one turn about and a second pause, then
  // the giving up; a counter of 1 gives up without turning.
  ai_counter(script) -= 1;
  if (ai_counter(script) > 0) {
    npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + kLookBackTurn);
    // Whole-number halving: 31 pause frames give 15, so the new pause is 15 plus a random number
    // drawn with 16.
    const int32_t half = settings.pause_frames() / 2;
    npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
    return;
  }
  guest::Frame frame(rdram);
  const guest::addr_t emote = frame.bytes(4);
  effects::spawn_effect_10(rdram, kGiveUpEmote, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f,
                           2.0f, -20.0f, kGiveUpEmoteFrames, emote);
  npc.state_timer() = kGiveUpWalkDelay;
  ai_state(script) = kCleftWalkHomeBegin;
}

}  // namespace game
