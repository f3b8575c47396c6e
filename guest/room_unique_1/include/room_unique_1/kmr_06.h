#pragma once

// Room kmr_06's floating item icon: scripts create a 32 x 32 icon in the world (its
// record, image and palette in room variables 10, 11 and 12), place it, turn it, give it
// a gravity, toss it along a parabola onto a target and destroy it; a render task draws
// it every frame through the image-effect system.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKmr06Section, 343);

struct FloatingIconRecord : guest::Record<FloatingIconRecord, 0x48> {
  using Record::Record;
  GUEST_FIELD(int32_t, imgfx, 0x00);  // reserved at creation, never released
  GUEST_FIELD(int32_t, hook_id, 0x04);
  GUEST_FIELD(float, x, 0x08);
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(float, turn_x, 0x14);  // degrees
  GUEST_FIELD(float, turn_y, 0x18);
  GUEST_FIELD(float, scale_x, 0x1C);
  GUEST_FIELD(float, scale_y, 0x20);
  GUEST_FIELD(float, scale_z, 0x24);
  GUEST_FIELD(float, target_x, 0x28);
  GUEST_FIELD(float, target_y, 0x2C);  // 12 above the target the toss was given
  GUEST_FIELD(float, target_z, 0x30);
  GUEST_FIELD(float, heading, 0x34);     // degrees
  GUEST_FIELD(float, speed, 0x38);       // across the ground, a frame
  GUEST_FIELD(float, rise_speed, 0x3C);  // a frame
  GUEST_FIELD(float, gravity, 0x40);     // taken off the rise speed each frame
  GUEST_FIELD(int32_t, frames_left, 0x44);
};

// Script functions; all return 2 but the toss, which returns 0 while the icon flies and 1
// on the call it lands.
int32_t kmr_06_CreateItemIcon(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_06_SetItemIconPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_06_SetItemIconTurn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_06_TossItemIcon(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_06_SetItemIconGravity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kmr_06_DestroyItemIcon(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The render task's draw function (its argument is not used).
void kmr_06_draw_item_icon(guest::Rdram rdram, uint32_t arg);

}  // namespace game
