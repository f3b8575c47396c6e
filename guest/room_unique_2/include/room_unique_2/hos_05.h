#pragma once

// Room hos_05, the story-book room: the lift of NPC 9, the fade of the back overlay and
// the easing of the camera's view pitch that its scripts run, and the frame callback that
// draws the book's picture and moves the intro's messages on (the page animation and the
// room's other functions are the room's first half).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kHos05RoomSection, 450);

// The step factor of the camera easing.
GUEST_DATA(kHos05RoomSection, 0x8024F280, hos_05_camera_ease_factor, guest::Global<double>)
// The lift's frames so far, kept from one lift to the next (the image's value at load),
// and NPC 9's height when the lift began, just past the image.
GUEST_DATA(kHos05RoomSection, 0x8024AEC8, hos_05_lift_elapsed, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8024F378, hos_05_lift_start_height, guest::Global<float>)
// The intro's message lists, one per language.
GUEST_DATA(kHos05RoomSection, 0x8024DBCC, kHos05IntroMessageLists, guest::addr_t)

// NPC 9 (when the room has it) raised by 500 over 40 frames, easing in and out from its
// height at the first call; 1 once the lift's count has passed 40, 0 before.
int32_t hos_05_LiftNpc9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The back overlay (type 1, colour 250 grey) at 255, then 225 down to 25 by 25, then
// switched off on the eleventh call, which returns 2; 0 before.
int32_t hos_05_FadeBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// For 40 calls, the view pitch of camera 0's current (or else previous) zone settings
// eased by 1 - e K on call e; 2 on the 40th, 0 before.
int32_t hos_05_EaseCameraControl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Every frame while registered: the book's picture, then one frame of the intro's
// messages.
void hos_05_draw_picture_and_messages(guest::Rdram rdram);

}  // namespace game
