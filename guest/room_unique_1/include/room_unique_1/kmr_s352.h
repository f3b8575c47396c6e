#pragma once

// The kmr room of section 352, one staged scene: a floating object (one record, its
// address in room variable 0) carries an effect and drags NPC 0 along; scripts spin it,
// ease its height and angle, fade NPC 0 in, spawn effects at it, open a two-ended banner,
// flash the screen, and open and close a framed box that a callback of the full-screen
// stage overlay draws.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKmrS352Section, 352);

struct CutsceneObject : guest::Record<CutsceneObject, 0x30> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, value, 0x0C);  // eased by kmr_s352_EaseValue; read by nothing else
  GUEST_FIELD(float, angle, 0x10);  // degrees
  GUEST_FIELD(float, spin_speed, 0x14);
  GUEST_FIELD(float, turn_start, 0x18);
  GUEST_FIELD(int16_t, box_open, 0x1E);
  GUEST_FIELD(int16_t, spin_stopped, 0x20);
  GUEST_FIELD(int16_t, kind, 0x22);         // the NPC's animation pair and the effect's variant
  GUEST_FIELD(int16_t, flash_level, 0x24);  // 0 to 255
  GUEST_FIELD(uint32_t, effect, 0x28);      // effect 0x7B following the object, 0 once released
  GUEST_FIELD(uint32_t, banner, 0x2C);      // effect 0x79
};

// The follower's animations (a pair a kind: facing right, then left), the box's state,
// width and height, and the box's style.
GUEST_DATA(kKmrS352Section, 0x8024168C, kmr_s352_follower_animations, guest::addr_t)
GUEST_DATA(kKmrS352Section, 0x802417C8, kmr_s352_box_state, guest::Global<int32_t>)
GUEST_DATA(kKmrS352Section, 0x802417CC, kmr_s352_box_width, guest::Global<int32_t>)
GUEST_DATA(kKmrS352Section, 0x802417D0, kmr_s352_box_height, guest::Global<int32_t>)
GUEST_DATA(kKmrS352Section, 0x802417D8, kmr_s352_box_style, guest::addr_t)

int32_t kmr_s352_init(guest::Rdram rdram);
int32_t kmr_s352_ResetStageFx(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (kind, x, y, z): makes the object on its first call and keeps NPC 0 and the effect on
// it; never finishes (0).
int32_t kmr_s352_RunObject(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (speed): spins the object (0) until a turn stops it (2).
int32_t kmr_s352_Spin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The timed ones: 0 while running, 1 on the call the frame count is reached.
int32_t kmr_s352_ChangeSpinSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_EaseHeight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_FadeInNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_TurnTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_RaiseBanner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_WidenBanner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_EaseValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (a float, an integer): a radial shimmer at the object; returns 2.
int32_t kmr_s352_SpawnShimmer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The screen flashes white and the object's effect is released at its peak; 1 when done.
int32_t kmr_s352_Flash(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_WaitButton(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_SpawnBurst(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_OpenBox(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_s352_CloseBox(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The stage overlay's callback: grows, holds and shrinks the framed box and draws it.
void func_80240DA4_9087D4(guest::Rdram rdram);

}  // namespace game
