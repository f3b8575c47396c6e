// The look-around start and the countdown to the walk home, shared by the rooms of the
// cleft and the napping behaviours.

#include "room_shared_8/look_around_states.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"

namespace game {

namespace {

constexpr int32_t kIdleAnimation = 0, kWalkAnimation = 1;  // entries of the enemy's animation list
constexpr int32_t kTurnDraw = 180;                         // a whole number from 0 to 180 ...
constexpr float kTurnOffset = 90.0f;                       // ... less 90 degrees
constexpr int32_t kLookDraw = 1000;
constexpr int32_t kFewestLooks = 2;
constexpr int32_t kWalkHome = 41;

}  // namespace

void ai_look_around_start(guest::Rdram rdram, const LookAroundStartCopy& copy, ScriptInstance script, NpcAiSettings,
                          AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The draw is added to the angle before the offset is taken off, each step rounded.
  const float turned = static_cast<float>(call::random_number(rdram, kTurnDraw)) + npc.yaw();
  npc.yaw() = call::wrap_angle_360(rdram, turned - kTurnOffset);
  npc.animation() = static_cast<uint32_t>(enemy.animation(kIdleAnimation).get());
  ai_counter(script) = call::random_number(rdram, kLookDraw) % 2 + kFewestLooks;
  ai_state(script) = static_cast<int32_t>(copy.next_state);
}

void ai_countdown_to_return(guest::Rdram rdram, const CountdownToReturnCopy& copy, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kWalkAnimation).get());
  const int32_t speed = EnemyTerritoryRecord(rdram, enemy.territory()).speed_override();
  npc.move_speed() = speed < 0
                         ? settings.roam_speed().get()
                         : static_cast<float>(static_cast<double>(speed) / guest::load<double>(rdram, copy.divisor));
  ai_state(script) = kWalkHome;
}

}  // namespace game
