// Player and camera script values, shared by the rooms that reach fields the script API
// does not.

#include "room_shared_9/player_camera_values.h"

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Lets scripts read and write single player, camera, partner and scene fields by taking arguments
// in order, converting them to the field's width and finishing in the same call. The two height
// watchers differ: they share watch_height_bands and stay blocked, so they run again on later
// calls and report through a global word. Nothing is stored here between calls; the state lives in
// the game's records and in the script's variables.
constexpr float kSineScale = 20.0f;

// Global word 9 follows the player's stored height: 0 above the upper bound, 1 below the
// lower one, unchanged between them.
int32_t watch_height_bands(guest::Rdram rdram, ScriptInstance script, int32_t upper, int32_t lower) {
  const int16_t height = player_record(rdram).safe_pos_y();
  // -1 stands for no change and is not stored. With bounds -100 and -240, a height of -50 gives 0,
  // -300 gives 1, and -150 or exactly -100 leaves the word alone, so the last band entered is
  // remembered.
  int32_t value = -1;
  if (static_cast<double>(upper) < static_cast<double>(height))
    value = 0;
  if (lower > height)
    value = 1;
  if (value == 0 || value == 1)
    call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::ContextWords, 9).word, value);
  // Blocked on every path: the watch does not end by itself, and script steps placed after it in
  // the same script are not reached through it.
  return kScriptBlocked;
}

}  // namespace

int32_t SetPlayerByte0D(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The argument is read as a float, cut to a whole number and reduced to its low 8 bits, so 300.7
  // becomes 300 and then 44, and 200 is stored as -56.
  player_record(rdram).parasol_disguise() = static_cast<int8_t>(guest::trunc_w(args.next_float()) & 0xFF);
  return kScriptDoneGoOn;
}

int32_t SetPlayerYOnFloorCollider(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t collider = args.next_int();
  const int32_t offset = args.next_int();
  // Both arguments are taken before this test. The new height is local word 0 plus the offset,
  // added as integers; a player standing on another collider is not moved.
  if (player_contact(rdram).floor_collider() == collider)
    player_record(rdram).pos_y() = static_cast<float>(script.localWords(0) + offset);
  return kScriptDoneGoOn;
}

int32_t GetPlayerAngles(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The order of these two reads fixes the script's argument order: sprite angle first, heading
  // second. Both results lose their fraction, so 89.9 comes back as 89.
  const ScriptVar sprite_angle = args.next_var();
  const ScriptVar heading = args.next_var();
  sprite_angle.set_int(guest::trunc_w(player_record(rdram).sprite_rotation().get()));
  heading.set_int(guest::trunc_w(player_record(rdram).facing_heading().get()));
  return kScriptDoneGoOn;
}

int32_t SetCamera0FieldOfView(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  cameras(rdram, 0).fov_y() = args.next_float();
  return kScriptDoneGoOn;
}

int32_t SetCamera0ControlParam(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  cameras(rdram, 0).next_blend_speed() = args.next_float();
  return kScriptDoneGoOn;
}

int32_t SetCurrentPartnerByte(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  player_stats(rdram).current_partner() = static_cast<int8_t>(args.next_int() & 0xFF);
  return kScriptDoneGoOn;
}

int32_t SetSceneAlphaHalfword(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Keeps the low 16 bits, read as signed: 65535 is stored as -1.
  data::story_book_scene_alpha(rdram) = static_cast<int16_t>(args.next_int() & 0xFFFF);
  return kScriptDoneGoOn;
}

int32_t SineTimes20(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // One variable is both input and output, so the angle is lost after the call. 45 degrees becomes
  // 14, cut from about 14.14, and -45 becomes -14.
  const ScriptVar angle = args.next_var();
  const float sine = call::sine_degrees(rdram, static_cast<float>(angle.get_int()));
  angle.set_int(guest::trunc_w(sine * kSineScale));
  return kScriptDoneGoOn;
}

int32_t WatchPlayerHeightBandsLow(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return watch_height_bands(rdram, script, -100, -240);
}

int32_t WatchPlayerHeightBandsHigh(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return watch_height_bands(rdram, script, 200, 40);
}

}  // namespace game
