#pragma once

// The sprite figures of rooms isk_05, isk_13 and isk_14: one raster of the player-sprite
// set stands in the scene at an NPC, turned and scaled to 5/7, drawn in the front-UI pass
// with the current camera's viewport and projection set again, through an image effect
// that colours or fades it. Each room has a creating script function and a draw function
// (one design at one address in all three); isk_13 also moves, turns, colours, blinks and
// removes its figure.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "room_unique_1/isk_area.h"

namespace game {

GUEST_SECTION(kIsk13Section, 421);
GUEST_SECTION(kIsk14Section, 422);

// The figure from its image-effect instance on; isk_13's record has a blink word before
// it (at -4), isk_05's and isk_14's start here. What follows the added yaw differs by room.
struct SpriteFigure : guest::Record<SpriteFigure, 0x38> {
  using Record::Record;
  GUEST_FIELD(int32_t, imgfx, 0x00);
  GUEST_FIELD(int32_t, hook, 0x04);
  GUEST_FIELD(int32_t, sprite, 0x08);  // in the player-sprite set
  GUEST_FIELD(int32_t, raster, 0x0C);
  GUEST_FIELD(float, x, 0x10);
  GUEST_FIELD(float, y, 0x14);
  GUEST_FIELD(float, z, 0x18);
  GUEST_FIELD(float, rotation_x, 0x1C);  // degrees
  GUEST_FIELD(float, yaw, 0x20);         // relative to the camera
  GUEST_FIELD(float, rotation_z, 0x24);
  GUEST_FIELD(float, scale_x, 0x28);
  GUEST_FIELD(float, scale_y, 0x2C);
  GUEST_FIELD(float, scale_z, 0x30);
  GUEST_FIELD(float, added_yaw, 0x34);
};
// isk_13's whole record (from game_alloc, its address in room variable 10).
struct Isk13SpriteFigure : guest::Record<Isk13SpriteFigure, 0x54> {
  using Record::Record;
  GUEST_FIELD(int32_t, blink, 0x00);  // non-zero: the raster alternates
  GUEST_SUBRECORD(SpriteFigure, figure, 0x04);
  GUEST_ARRAY(float, color, 0x3C, 3);  // red, green, blue, 0 to 255
  GUEST_FIELD(float, alpha, 0x48);
  GUEST_FIELD(float, raster_width, 0x4C);
  GUEST_FIELD(float, raster_height, 0x50);
};
// isk_05's and isk_14's records (at fixed places of their rooms).
struct Isk05SpriteFigure : guest::Record<Isk05SpriteFigure, 0x44> {
  using Record::Record;
  GUEST_SUBRECORD(SpriteFigure, figure, 0x00);
  GUEST_FIELD(int32_t, alpha, 0x38);
  GUEST_FIELD(float, raster_width, 0x3C);
  GUEST_FIELD(float, raster_height, 0x40);
};
struct Isk14SpriteFigure : guest::Record<Isk14SpriteFigure, 0x40> {
  using Record::Record;
  GUEST_SUBRECORD(SpriteFigure, figure, 0x00);
  GUEST_FIELD(float, raster_width, 0x38);
  GUEST_FIELD(float, raster_height, 0x3C);
};

GUEST_DATA(kIsk05Section, 0x80242614, isk_05_sprite_figure, guest::addr_t)
GUEST_DATA(kIsk14Section, 0x80242AC0, isk_14_sprite_figure, guest::addr_t)
// The rooms' lift factors of the figure above its NPC (and, in isk_13, above the place it
// is moved to).
GUEST_DATA(kIsk05Section, 0x80242F38, isk_05_figure_lift, guest::Global<double>)
GUEST_DATA(kIsk13Section, 0x80242F38, isk_13_figure_lift, guest::Global<double>)
GUEST_DATA(kIsk13Section, 0x80242F40, isk_13_figure_move_lift, guest::Global<double>)

// The draws (front-UI hooks, their argument unused) and the creating script functions
// (return 2).
void isk_05_draw_sprite_figure(guest::Rdram rdram, uint32_t flags);
void isk_13_draw_sprite_figure(guest::Rdram rdram, uint32_t flags);
void isk_14_draw_sprite_figure(guest::Rdram rdram, uint32_t flags);
int32_t isk_05_CreateSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t isk_13_CreateSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t isk_14_CreateSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// isk_13's controls, all returning 2: the hook removed (the record kept); (x, y, z)
// truncated; (x rotation, yaw, z rotation) truncated; (red, green, blue, alpha) clamped to
// 0..255; the blink started.
int32_t isk_13_RemoveSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t isk_13_SetSpriteFigurePosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t isk_13_SetSpriteFigureRotation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t isk_13_SetSpriteFigureColor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t isk_13_StartSpriteFigureBlink(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
