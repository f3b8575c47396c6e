// The cleft behaviour's states 41, 50 and 51: the walk back to the territory's centre,
// the wait there until the sprite has turned, and the animation of lying down.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "room_npc_1/cleft.h"

namespace game {

namespace {

// Brings the cleft back to its territory's centre and lays it down again. The walk can still break
// off into a new pursuit, but the two states after it no longer look for the player. Each hands
// over by setting the state timer, the next state and, from the wait on, an animation.
constexpr int16_t kHomeWaitFrames = 10;
constexpr int16_t kHomeAnimFrames = 8;
constexpr int32_t kHomeWaitAnimation = 11;
constexpr int32_t kLieDownAnimation = 14;

}  // namespace

void cleft_ai_walk_home_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  // The look comes before the arrival and turning checks, so a sighting wins even at the centre or
  // in mid-turn. The root may replace the pursuit with a wind-up on its next call if the player is
  // already in reach.
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 0) != 0) {
    const PlayerRecord player = player_record_ptr(rdram);
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    ai_state(script) = kAiPursueBegin;
    return;
  }
  const auto centre_x = [&] { return static_cast<float>(EnemyTerritoryRecord(rdram, enemy.territory()).centre(0)); };
  const auto centre_z = [&] { return static_cast<float>(EnemyTerritoryRecord(rdram, enemy.territory()).centre(2)); };
  const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), centre_x(), centre_z());
  // Within one step counts as home: at speed 2 and distance 1.5 the NPC stops where it is and is
  // not moved onto the centre.
  if (distance <= npc.move_speed()) {
    npc.state_timer() = kHomeWaitFrames;
    ai_state(script) = kCleftHomeWait;
    return;
  }
  // No step is taken while the sprite is still turning; the heading is worked out afresh on each
  // frame that moves.
  if (npc.turn_angle() != 0)
    return;
  const float heading = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), centre_x(), centre_z());
  npc.yaw() = heading;
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), heading);
}

void cleft_ai_home_wait_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                             AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  // The count stops at 0 so that a turn outlasting the 10 frames can finish; both must be done
  // before going on.
  if (npc.state_timer() > 0)
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.turn_angle() != 0 || npc.state_timer() > 0)
    return;
  // The root runs the next state in the same call, which takes this 8 to 7 at once.
  npc.state_timer() = kHomeAnimFrames;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kHomeWaitAnimation).get());
  ai_state(script) = kCleftHomeAnim;
}

void cleft_ai_home_anim_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                             AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  npc.state_timer() = kHomeAnimFrames;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kLieDownAnimation).get());
  ai_state(script) = kCleftHomeCountdown;
}

}  // namespace game
