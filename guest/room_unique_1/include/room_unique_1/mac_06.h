#pragma once

// Room mac_06's own functions: the seats beside the carrier NPC 0 (as in mac_05, with
// its own radii and a hop of the player's seat), the hop started by a button press in
// time, a model's translation, a heading that follows the direction of travel kept in
// script locals, and the effects that follow NPC 3 below the ground.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kMac06Section, 313);

// The hop: the height added to the player's seat, its speed, its state and the frames
// waited for the button; and the heading tracker's smoothing factor.
GUEST_DATA(kMac06Section, 0x80243434, mac_06_hop_height, guest::Global<float>)
GUEST_DATA(kMac06Section, 0x80243438, mac_06_hop_speed, guest::Global<float>)
GUEST_DATA(kMac06Section, 0x8024343C, mac_06_hop_state, guest::Global<int32_t>)
GUEST_DATA(kMac06Section, 0x80243440, mac_06_hop_wait, guest::Global<int32_t>)
GUEST_DATA(kMac06Section, 0x80244968, mac_06_heading_smoothing, guest::Global<double>)

int32_t mac_06_KeepBesideNpcZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_06_RunHopOnButton(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_06_GetModelTranslation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_06_TrackHeadingInLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_06_UpdateNpcThreeLowEffects(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
