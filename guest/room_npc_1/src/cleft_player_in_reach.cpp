// The cleft behaviour's charge check: whether the chased player stands within the
// detection circle, to the side the NPC faces across the camera, at its height and not
// veiled by the partner's ability.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "room_npc_1/cleft.h"

namespace game {

namespace {

constexpr float kTowardMinusX = 270.0f;
constexpr float kTowardPlusX = 90.0f;
constexpr float kReachHeightBand = 40.0f;
constexpr int8_t kPartnerVeiled = 9;  // the partner action kind the world veiler's ability stores

}  // namespace

int32_t cleft_ai_player_in_reach(guest::Rdram rdram, const CleftReachCopy& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  float side = kTowardMinusX;
  int32_t result =
      call::enemy_ai_player_ahead(rdram, enemy, 0, settings.roam_radius(), settings.roam_look_ahead()) != 0 ? 1 : 0;
  const CameraRecord camera = cameras(rdram, data::active_camera_index(rdram));
  const float relative = call::wrap_angle_360(rdram, call::signed_angle_difference(rdram, camera.yaw(), npc.yaw()));
  if (guest::load<double>(rdram, copy.side_threshold) > static_cast<double>(relative))
    side = kTowardPlusX;
  const PlayerRecord player = player_record_ptr(rdram);
  const float bearing = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const float off = std::fabs(call::signed_angle_difference(rdram, side, bearing));
  if (static_cast<double>(off) > guest::load<double>(rdram, copy.bearing_tolerance))
    result = 0;
  if (std::fabs(npc.pos().y() - player.pos_y()) >= kReachHeightBand)
    result = 0;
  if (static_cast<int8_t>(partner_action(rdram).partner_ability_id().get()) == kPartnerVeiled)
    result = 0;
  return result;
}

}  // namespace game
