// Points beside the player and ahead of the partner, shared by the rooms that place
// things there.

#include "room_shared_6/nearby_points.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

constexpr float kSideAngle = 100.0f;  // past the perpendicular to the camera's yaw
constexpr float kSideDistance = 15.0f;
constexpr float kHeightFactor = 0.5f;
constexpr float kAheadDistance = 15.0f;
constexpr float kTowardCameraDistance = 10.0f;
constexpr float kTurnAround = 180.0f;
constexpr int32_t kPartnerNpcId = -4;

// The three variables of a point, read as integers in the order X, Y, Z.
struct PointVars {
  ScriptVar x, y, z;
};

PointVars next_point_vars(ScriptArgs& args) {
  const ScriptVar x = args.next_var(), y = args.next_var(), z = args.next_var();
  return {x, y, z};
}

// Stores X, then Y, then Z, each truncated toward zero.
void store_point(const PointVars& vars, float x, float y, float z) {
  vars.x.set_int(guest::trunc_w(x));
  vars.y.set_int(guest::trunc_w(y));
  vars.z.set_int(guest::trunc_w(z));
}

}  // namespace

int32_t GetPointBesidePlayer(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const PointVars vars = next_point_vars(args);
  float x = static_cast<float>(vars.x.get_int());
  float y = static_cast<float>(vars.y.get_int());
  float z = static_cast<float>(vars.z.get_int());
  const float yaw = current_camera_yaw(rdram);
  const PlayerRecord player = player_record(rdram);
  // The screen side the player's sprite faces: 0 (negative zero too) one way, anything
  // else (NaN too) the other.
  const float side = player.sprite_rotation() == 0.0f ? yaw - kSideAngle : yaw + kSideAngle;
  const float heading = call::wrap_angle_360(rdram, side);
  x = x + kSideDistance * call::sine_degrees(rdram, heading);
  y = y + kHeightFactor * static_cast<float>(player.collision_height());
  z = z - kSideDistance * call::cosine_degrees(rdram, heading);
  store_point(vars, x, y, z);
  return kScriptDoneGoOn;
}

int32_t GetPointAheadOfPartner(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const PointVars vars = next_point_vars(args);
  const auto x = static_cast<float>(vars.x.get_int());
  const auto y = static_cast<float>(vars.y.get_int());
  const auto z = static_cast<float>(vars.z.get_int());
  const NpcRecord partner = call::find_npc_by_id(rdram, kPartnerNpcId);
  const float toward_camera = call::wrap_angle_360(rdram, current_camera_yaw(rdram) + kTurnAround);
  guest::Frame frame(rdram);
  const guest::addr_t px = frame.bytes(8), pz = px + 4;
  guest::store<float>(rdram, px, x);
  guest::store<float>(rdram, pz, z);
  call::move_point_by_heading(rdram, px, pz, kAheadDistance, partner.yaw());
  call::move_point_by_heading(rdram, px, pz, kTowardCameraDistance, toward_camera);
  store_point(vars, guest::load<float>(rdram, px), y, guest::load<float>(rdram, pz));
  return kScriptDoneGoOn;
}

}  // namespace game
