// The napping guard's look-around, walk home and lie-down, one body each for every room's
// copy, and their registration in the rooms.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "room_npc_6/zadidi_napping.h"

namespace game {

namespace {

// Brings the guard back to its nap through a look-around, a walk to the territory's centre and a
// lie-down, each a step that counts or moves a little per call. The look-around leaves for the
// state held in vars(kZadidiStateAfterLook). The walk ends by storing the lie-down there and
// asking for another look-around, so the full path is look, walk, look, lie down, roam. Seeing the
// player breaks off the look and the walk, but not the lie-down.
constexpr int32_t kZadidiWalkHomeStart = 40;
constexpr int32_t kZadidiLieDown = 50;
constexpr int32_t kZadidiLookAroundStart = 3;
constexpr int16_t kWalkHomeDelay = 20;
constexpr int16_t kLieDownFrames = 25;
constexpr int16_t kHomeLookFrames = 15;
constexpr float kHalfTurn = 180.0f;
constexpr uint8_t kLookSeesAhead = 0;

// The player noticed: the guard faces the player and gives chase.
bool chases_noticed_player(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc,
                           NpcAiSettings settings, AiTerritoryView view) {
  // Nothing is written until the player is seen, so a false result leaves the caller's step
  // undisturbed. After true the caller must return at once, or its own state change could replace
  // the pursuit.
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(),
                                 kLookSeesAhead) == 0)
    return false;
  const PlayerRecord player = player_record_ptr(rdram);
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  ai_state(script) = kAiPursueBegin;
  return true;
}

}  // namespace

void zadidi_ai_look_around_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (chases_noticed_player(rdram, script, enemy, npc, settings, view))
    return;
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  // The counter is spent once per expired timer. Starting from 3, it turns the guard at 2 and at
  // 1, then leaves at 0.
  ai_counter(script) -= 1;
  if (ai_counter(script) > 0) {
    npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + kHalfTurn);
    // Half the pause is fixed and the rest is drawn at random, so the turns don't keep an even
    // beat. The division drops the remainder: a pause of 31 gives a half of 15.
    const int32_t half = settings.pause_frames() / 2;
    npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
    return;
  }
  // Each exit loads the timer before the new state is entered. Any other stored value changes
  // neither.
  const int32_t next = enemy.vars(kZadidiStateAfterLook);
  if (next == kZadidiWalkHomeStart) {
    npc.state_timer() = kWalkHomeDelay;
    ai_state(script) = kZadidiWalkHomeStart;
  } else if (next == kZadidiLieDown) {
    npc.state_timer() = kLieDownFrames;
    ai_state(script) = kZadidiLieDown;
  }
}

void zadidi_ai_walk_home_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                              NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (chases_noticed_player(rdram, script, enemy, npc, settings, view))
    return;
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const float home_x = static_cast<float>(territory.centre(0).get());
  const float home_z = static_cast<float>(territory.centre(2).get());
  // Arrival is tested before moving, and a distance equal to one step counts: at speed 2 and
  // distance 1.5 the guard stops where it is, without being placed on the centre.
  if (npc.move_speed() >= call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), home_x, home_z)) {
    npc.state_timer() = kHomeLookFrames;
    npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
    // This must be set before the look-around ends, or that step could send the guard walking home
    // again.
    enemy.vars(kZadidiStateAfterLook) = kZadidiLieDown;
    ai_state(script) = kZadidiLookAroundStart;
    return;
  }
  // The heading is left alone while a turn is still under way; afterwards it is aimed afresh on
  // each call.
  if (npc.turn_angle() != 0)
    return;
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), home_x, home_z);
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
}

void zadidi_ai_lie_down_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                             AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  // Frames spent turning don't count toward the lie-down, so the 25 frames begin once the turn is
  // done.
  if (npc.turn_angle() != 0)
    return;
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() <= 0) {
    npc.state_timer() = 0;
    ai_state(script) = kAiRoamBegin;
  }
}

GUEST_COPY_COUNTS(kZadidiAiLookAroundStepCopies, kZadidiAiLookAroundStepCounts);
GUEST_COPY_FAMILY(kZadidiAiLookAroundStepCopies, zadidi_ai_look_around_step)
GUEST_COPY_COUNTS(kZadidiAiWalkHomeStepCopies, kZadidiAiWalkHomeStepCounts);
GUEST_COPY_FAMILY(kZadidiAiWalkHomeStepCopies, zadidi_ai_walk_home_step)
GUEST_COPY_COUNTS(kZadidiAiLieDownStepCopies, kZadidiAiLieDownStepCounts);
GUEST_COPY_FAMILY(kZadidiAiLieDownStepCopies, zadidi_ai_lie_down_step)

}  // namespace game
