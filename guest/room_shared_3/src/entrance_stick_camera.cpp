// The rooms' entrance, player-point, stick and camera-yaw unit.

#include "room_shared_3/entrance_stick_camera.h"

#include <cstdlib>

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace entrance_stick_camera {

using NoCopy = guest::NoCopyValues;

// Small script functions that read the player, the stick, the camera or the loaded room and hand
// their results back through the script's local words. Most finish in a single call; the stick
// wait instead blocks, and is decided afresh on each call from the collider under the player and
// the stick's direction. Callers must set the input words first, and the result words are
// overwritten.
constexpr uint32_t kMenusAndAbilitiesLock = 0x100000;
constexpr float kStickDownSector = 60.0f;  // directions below this count as down
constexpr float kHalfTurn = 180.0f;
constexpr guest::addr_t kEntranceSize = 16;
constexpr int32_t kLocalCollider = 11;

// The script's local word `index` as an argument word.
ScriptVar local_var(ScriptInstance script, int32_t index) {
  return ScriptVar{script, ScriptArgWord::variable(VarSpace::LocalWords, index).word};
}

}  // namespace entrance_stick_camera

using namespace entrance_stick_camera;

int32_t DisablePlayerMenusAndAbilities(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  const PlayerRecord player = player_record_ptr(rdram);
  // Sets just this bit and keeps the other flags; nothing in this unit clears it again.
  player.flags2() = player.flags2() | kMenusAndAbilitiesLock;
  return kScriptDoneGoOn;
}

int32_t WaitForStickDownOnCollider(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const int32_t floor = player_contact(rdram).floor_collider();
  // Local word 11 must hold the awaited collider. Stepping off it ends the wait with 0 in local
  // word 0, so the script can tell this from a press, which gives 1.
  if (script.localWords(kLocalCollider) != floor) {
    script.localWords(0) = 0;
    return kScriptDoneGoOn;
  }
  const GameStatusRecord status = game_status(rdram);
  // Dropping the sign folds left onto right: -30 and 30 both become 30, so one limit covers both
  // sides of the sector.
  const int32_t across = std::abs(static_cast<int32_t>(status.stick_x(0)));
  const int32_t up = status.stick_y(0);
  // A centred stick has no direction, so the angle isn't asked for and the wait goes on.
  if (across == 0 && up == 0)
    return kScriptBlocked;
  if (call::angle_to_point(rdram, 0.0f, 0.0f, static_cast<float>(across), static_cast<float>(up)) < kStickDownSector) {
    script.localWords(0) = 1;
    return kScriptDoneGoOn;
  }
  return kScriptBlocked;
}

int32_t GetEntranceCoords(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const RoomSetupRecord room = call::get_loaded_map_config(rdram);
  const int32_t number = local_var(script, 0).get_int();
  // Each entrance is four floats, 16 bytes, so number 2 starts 32 bytes in. The number isn't
  // checked here and must lie within the room's list.
  const guest::addr_t entrance = room.entries() + kEntranceSize * static_cast<guest::addr_t>(number);
  // The four values go to local variables 1 to 4, leaving the number in 0 intact. Fractions are
  // cut towards zero: -12.7 becomes -12.
  for (int32_t i = 0; i < 4; ++i)
    local_var(script, 1 + i)
        .set_int(guest::trunc_w(guest::load<float>(rdram, entrance + 4 * static_cast<guest::addr_t>(i))));
  return kScriptDoneGoOn;
}

int32_t GetOppositeCameraYaw(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // Wrapped before it is cut to a whole number: a yaw of 270 gives 450, which is stored as 90.
  script.localWords(0) = guest::trunc_w(call::wrap_angle_360(rdram, current_camera_yaw(rdram) + kHalfTurn));
  return kScriptDoneGoOn;
}

int32_t GetPointAtDistanceAheadOfPlayer(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float distance = args.next_float();
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  // One 8-byte block holds x and z side by side, as the call below moves the point through their
  // addresses.
  const guest::addr_t x = frame.bytes(8), z = x + 4;
  guest::store<float>(rdram, x, player.pos_x());
  guest::store<float>(rdram, z, player.pos_z());
  // The move changes only x and z, so the player's own height is passed on unchanged.
  const float y = player.pos_y();
  call::move_point_by_heading(rdram, x, z, distance, player.facing_heading());
  local_var(script, 0).set_float(guest::load<float>(rdram, x));
  local_var(script, 1).set_float(y);
  local_var(script, 2).set_float(guest::load<float>(rdram, z));
  return kScriptDoneGoOn;
}

}  // namespace game
