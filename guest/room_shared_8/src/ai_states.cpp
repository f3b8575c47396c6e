// The AI state handlers shared by the rooms' patrol, guard, flying, hopping and other
// NPC behaviours.

#include "room_shared_8/ai_states.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"

namespace game {

namespace {

constexpr int32_t kChaseAnimation = 3;   // entry of the enemy's animation list
constexpr uint32_t kAiAirborne = 0x800;  // the NPC system leaves the NPC off the floor

}  // namespace

void ai_pursue_start(guest::Rdram rdram, const PursueStartCopy& copy, ScriptInstance script, NpcAiSettings settings,
                     AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int32_t half = guest::load<int32_t>(rdram, settings.address() + copy.pursuit_frames) / 2;
  npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
  npc.animation() = static_cast<uint32_t>(enemy.animation(kChaseAnimation).get());
  npc.move_speed() = guest::load<float>(rdram, settings.address() + copy.pursuit_speed);
  const PlayerRecord player = player_record_ptr(rdram);
  const float target = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const float angle = npc.yaw();
  const float turn = call::signed_angle_difference(rdram, angle, target);
  const auto limit = static_cast<float>(guest::load<int32_t>(rdram, settings.address() + copy.turn_limit));
  // A turn of exactly the limit reaches the player's direction.
  float heading = target;
  if (std::fabs(turn) > limit)
    heading = turn >= 0.0f ? angle + limit : angle - limit;
  npc.yaw() = call::wrap_angle_360(rdram, heading);
  ai_state(script) = kAiPursue;
}

void ai_alert_hop_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                       AiTerritoryView) {
  const NpcRecord npc = ai_npc(rdram, script);
  const float height = npc.pos().y() + npc.vertical_speed();
  npc.vertical_speed() = npc.vertical_speed() - npc.jump_scale();
  npc.pos().y() = height;
  // Landed, also exactly at the landing height.
  if (!(height > npc.target().y())) {
    npc.pos().y() = npc.target().y().get();
    npc.vertical_speed() = 0.0f;
    npc.flags() = npc.flags() & ~kAiAirborne;
    ai_state(script) = kAiPursueBegin;
  }
}

void ai_countdown_to_roam(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                          AiTerritoryView) {
  const NpcRecord npc = ai_npc(rdram, script);
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() <= 0)
    ai_state(script) = kAiRoamBegin;
}

}  // namespace game
