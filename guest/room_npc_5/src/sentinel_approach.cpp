// The sentinel's approach: 12, the hang and the aim at the player, and 13, the flight at
// the player at the height where it noticed the player.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "room_npc_5/sentinel_behaviour.h"

namespace game {

namespace {

constexpr int32_t kPursueAnimation = 8;
// At a speed of 4 the player is caught within 10 units.
constexpr double kCaptureReach = 2.5;  // in speeds, after the frame's move

}  // namespace

// Waits out the state timer, then aims and starts the flight. A hang of 6 frames returns five
// times and aims on the sixth call; coming back from a finished flight the timer is already spent,
// so it aims at once.
void sentinel_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  npc.flags() &= ~kNpcTurnWithoutFlip;
  const int32_t half = settings.pursue_frames() / 2;
  // The flight lasts at least half the setting, plus a random part: 30 frames give 15 plus a draw
  // bounded by 16.
  npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
  npc.animation() = static_cast<uint32_t>(enemy.animation(kPursueAnimation).get());
  npc.move_speed() = settings.pursue_speed();
  const PlayerRecord player = player_record_ptr(rdram);
  const float target = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const float turn = call::signed_angle_difference(rdram, npc.yaw(), target);
  const float limit = static_cast<float>(settings.pursue_turn().get());
  float heading = target;
  // One aim turns by no more than the limit. With yaw 350, target 40 and limit 30, the difference
  // of 50 is cut to 30, and 380 wraps to 20.
  if (std::fabs(turn) > limit)
    heading = turn < 0.0f ? npc.yaw() - limit : npc.yaw() + limit;
  npc.yaw() = call::wrap_angle_360(rdram, heading);
  ai_state(script) = kSentinelPursue;
}

void sentinel_ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                             NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // Sight is checked before the move, so a lost player means the release starts without another
  // step forward.
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 1) == 0) {
    ai_state(script) = kSentinelRelease;
    return;
  }
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  const PlayerRecord player = player_record_ptr(rdram);
  const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  // The distance is measured in the ground plane only; a difference in height does not prevent the
  // capture.
  if (static_cast<double>(npc.move_speed()) * kCaptureReach >= static_cast<double>(distance)) {
    npc.state_timer() = 0;
    ai_state(script) = kSentinelCapture;
    return;
  }
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  // The flag cleared at the aim is set again here. The heading was fixed for the whole flight, and
  // the next aim corrects it.
  npc.flags() |= kNpcTurnWithoutFlip;
  ai_state(script) = kSentinelAim;
}

}  // namespace game
