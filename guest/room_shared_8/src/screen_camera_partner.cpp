// The town rooms' screen overlay, camera and partner script functions.

#include "room_shared_8/screen_camera_partner.h"

#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace screen_camera_partner {

// Script functions for the overlay, the cameras, the player's stats and the partner, each of which
// does its work in one call and lets the script go on. They read their arguments in the order the
// script lists them and keep nothing between calls. Answers go back through the script: the
// restored test writes a local word, and the stash writes to the variable its argument names.
constexpr int32_t kFrontOverlay = 0, kFixedPoint = 0, kNoPartner = 0;
constexpr int32_t kCameras = 4, kStarPowerUnit = 256, kResultWord = 1;

// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
int32_t low_byte(int32_t value) { return value & 0xFF; }

}  // namespace screen_camera_partner

int32_t SetFrontOverlayRgb(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace screen_camera_partner;
  ScriptArgs args(script);
  // One declaration per argument fixes the reading order from left to right; calls placed inside a
  // function's argument list would have no fixed order.
  const int32_t red = args.next_int(), green = args.next_int(), blue = args.next_int();
  call::screen_overlay_set_rgb(rdram, kFrontOverlay, low_byte(red), low_byte(green), low_byte(blue));
  return kScriptDoneGoOn;
}

int32_t SetIndexedCameraFieldOfView(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace screen_camera_partner;
  ScriptArgs args(script);
  const int32_t camera = args.next_int(), angle = args.next_int();
  // An index outside 0 to 3 changes no camera, and the script still goes on.
  if (camera >= 0 && camera < kCameras)
    cameras(rdram, camera).fov_y() = static_cast<float>(angle);
  return kScriptDoneGoOn;
}

int32_t SetFrontOverlayKindAndAmount(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace screen_camera_partner;
  ScriptArgs args(script);
  const int32_t kind = args.next_int(), amount = args.next_int();
  call::screen_overlay_set_point(rdram, kFrontOverlay, kFixedPoint, kFrontOverlayPointX, kFrontOverlayPointY);
  call::screen_overlay_set_front(rdram, low_byte(kind), static_cast<float>(amount));
  return kScriptDoneGoOn;
}

int32_t TestPlayerFullyRestored(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace screen_camera_partner;
  const PlayerStatsRecord stats = player_stats(rdram);
  // Cleared first, so the early return below already reports "not restored".
  script.localWords(kResultWord) = 0;
  if (stats.hp() != stats.max_hp() || stats.fp() != stats.max_fp())
    return kScriptDoneGoOn;
  // Star power counts 256 to a bar, so three bars are full at 768. The test is for equality, and
  // 767 leaves the answer at 0.
  if (stats.star_power() == stats.star_power_bars() * kStarPowerUnit)
    script.localWords(kResultWord) = 1;
  return kScriptDoneGoOn;
}

int32_t StashPartnerAndDismiss(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace screen_camera_partner;
  ScriptArgs args(script);
  // Taken raw because the word names the variable to write, not a value to read.
  const int32_t out = args.next_raw();
  // Stored ahead of the request, so the script gets the partner that was out before the dismissal.
  call::evt_store_int(rdram, script, out, player_stats(rdram).current_partner());
  call::partner_request_change(rdram, kNoPartner);
  return kScriptDoneGoOn;
}

int32_t RequestPartnerById(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The id is narrowed to a signed byte: 200 would be passed on as -56.
  call::partner_request_change(rdram, static_cast<int8_t>(args.next_int()));
  return kScriptDoneGoOn;
}

int32_t SuspendPartnerScript(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  using namespace screen_camera_partner;
  // With no partner out there is no script to suspend, and the call is skipped.
  if (player_stats(rdram).current_partner() != kNoPartner)
    call::partner_suspend_script(rdram);
  return kScriptDoneGoOn;
}

}  // namespace game
