#pragma once

// Room hos_05, the story-book room: the fade of the back overlay and the easing of the
// camera's view pitch that its scripts run (the page animation and its other functions
// are the room's first half).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kHos05Section, 450);

// The step factor of the camera easing.
GUEST_DATA(kHos05Section, 0x8024F280, hos_05_camera_ease_factor, guest::Global<double>)

// The back overlay (type 1, colour 250 grey) at 255, then 225 down to 25 by 25, then
// switched off on the eleventh call, which returns 2; 0 before.
int32_t hos_05_FadeBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// For 40 calls, the view pitch of camera 0's current (or else previous) zone settings
// eased by 1 - e K on call e; 2 on the 40th, 0 before.
int32_t hos_05_EaseCameraControl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
