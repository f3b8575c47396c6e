// Room hos_05's back-overlay fade and camera easing.

#include "calls/messages_items.h"
#include "game_data/camera.h"
#include "room_unique_2/hos_05.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_05 {

// Two timed script calls that keep their count in scratch word 0, viewed as signed. The fade
// counts up from 0 to 10 and the camera easing counts down from 40 to 0. Each sets its own start
// on the initial call and blocks until its count is reached.
guest::Field<int32_t> counter(ScriptInstance script) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(0).address());
}

constexpr int32_t kBackOverlay = 1, kNoOverlay = 0, kFadeCalls = 10, kFadeStart = 250, kFadeStep = 25;
constexpr int32_t kOverlayGrey = 250;
constexpr int32_t kEaseCalls = 40;

}  // namespace hos_05

int32_t hos_05_FadeBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05;
  int32_t status = kScriptBlocked;
  if (isInitialCall) {
    counter(script) = 0;
    call::screen_overlay_set_back(rdram, kBackOverlay, 255.0f);
  } else {
    counter(script) += 1;
    if (counter(script) == kFadeCalls) {
      call::screen_overlay_set_back(rdram, kNoOverlay, 0.0f);
      status = kScriptDoneGoOn;
    } else {
      // The initial call shows 255, then counts 1 to 9 give 225, 200 and so on down to 25; count
      // 10 removes the overlay instead.
      call::screen_overlay_set_back(rdram, kBackOverlay, static_cast<float>(kFadeStart - kFadeStep * counter(script)));
    }
  }
  call::screen_overlay_set_rgb(rdram, kBackOverlay, kOverlayGrey, kOverlayGrey, kOverlayGrey);
  return status;
}
GUEST_FUNCTION(kHos05RoomSection, 0x80244934, hos_05_FadeBackOverlay)

int32_t hos_05_EaseCameraControl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05;
  if (isInitialCall)
    counter(script) = kEaseCalls;
  // The initial call counts too, so the easing takes 40 calls in all, and it counts even with no
  // settings to change.
  counter(script) -= 1;
  const CameraRecord camera = cameras(rdram, 0);
  guest::addr_t settings = static_cast<guest::addr_t>(camera.current_settings().get());
  if (settings == 0)
    settings = static_cast<guest::addr_t>(camera.previous_settings().get());
  if (settings != 0) {
    const CameraZoneSettings zone(rdram, settings);
    // The change adds up from call to call: with a factor f, the first call takes 1 - f off the
    // pitch and the last 1 - 40f.
    const double eased = static_cast<double>(kEaseCalls - counter(script)) * data::hos_05_camera_ease_factor(rdram);
    zone.view_pitch() = static_cast<float>(static_cast<double>(zone.view_pitch()) - (1.0 - eased));
  }
  return counter(script) == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_FUNCTION(kHos05RoomSection, 0x802457C0, hos_05_EaseCameraControl)

}  // namespace game
