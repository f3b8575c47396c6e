#pragma once

// The trd rooms' own functions: trd_s430 and trd_s431 show a player sprite's raster as a
// free picture in the world, turned, scaled and placed by a room record and drawn every
// frame by a world render hook through an image effect; the others re-centre an enemy's
// territory, read the stick against two colliders and the frame counter, place points
// beside the camera's line of sight, spawn a directed effect and read an enemy's word.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTrd01Section, 426);
GUEST_SECTION(kTrd03Section, 428);
GUEST_SECTION(kTrdS430Section, 430);
GUEST_SECTION(kTrdS431Section, 431);
GUEST_SECTION(kTrd07Section, 432);
GUEST_SECTION(kTrdS434Section, 434);

// trd_s430's picture.
struct TrdSpritePicture : guest::Record<TrdSpritePicture, 0x34> {
  using Record::Record;
  GUEST_FIELD(int32_t, imgfx, 0x00);
  GUEST_FIELD(int32_t, hook_id, 0x04);
  GUEST_FIELD(int32_t, sprite_id, 0x08);
  GUEST_FIELD(int32_t, raster, 0x0C);
  GUEST_ARRAY(float, pos, 0x10, 3);
  GUEST_ARRAY(float, rotation, 0x1C, 3);  // degrees about x, y, z
  GUEST_ARRAY(float, scale, 0x28, 3);
};
// trd_s431's picture: a flag that keeps the sprite and raster as stored, and the sizes of
// the raster last drawn.
struct TrdSpritePictureEx : guest::Record<TrdSpritePictureEx, 0x40> {
  using Record::Record;
  GUEST_FIELD(int32_t, manual_raster, 0x00);
  GUEST_FIELD(int32_t, imgfx, 0x04);
  GUEST_FIELD(int32_t, hook_id, 0x08);
  GUEST_FIELD(int32_t, sprite_id, 0x0C);
  GUEST_FIELD(int32_t, raster, 0x10);
  GUEST_ARRAY(float, pos, 0x14, 3);
  GUEST_ARRAY(float, rotation, 0x20, 3);  // degrees about x, y, z
  GUEST_ARRAY(float, scale, 0x2C, 3);
  GUEST_FIELD(float, width, 0x38);
  GUEST_FIELD(float, height, 0x3C);
};
GUEST_DATA(kTrdS430Section, 0x80243090, kTrdS430Picture, guest::addr_t)
GUEST_DATA(kTrdS431Section, 0x802451F0, kTrdS431Picture, guest::addr_t)
inline constexpr guest::GlobalRecord<TrdSpritePicture> trd_s430_picture{data::kTrdS430Picture};
inline constexpr guest::GlobalRecord<TrdSpritePictureEx> trd_s431_picture{data::kTrdS431Picture};
// Height factors of the picture's placement above the player.
GUEST_DATA(kTrdS430Section, 0x80243070, trd_s430_create_height_factor, guest::Global<double>)
GUEST_DATA(kTrdS430Section, 0x80243078, trd_s430_move_height_factor, guest::Global<double>)
GUEST_DATA(kTrdS431Section, 0x802451C0, trd_s431_height_factor, guest::Global<double>)

// The hooks' draw functions.
void trd_s430_draw_sprite_image(guest::Rdram rdram, uint32_t flags);
void trd_s431_draw_sprite_image(guest::Rdram rdram, uint32_t flags);
// Script functions, all 2.
int32_t trd_s430_CreateSpriteAtPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t trd_s430_DeleteSprite(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z): in whole numbers, y lifted as at the creation.
int32_t trd_s430_MoveSprite(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t trd_s430_SpawnEffect7AtLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t trd_s431_CreateSpriteAtPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t trd_s431_DeleteSprite(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t trd_s431_UseSprite1Raster0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local word 0: the partner's size word x 2 / 3 + 145.
int32_t trd_s431_GetPartnerSizeValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The territory of the script's enemy centred on its NPC.
int32_t trd_01_CentreTerritoryOnNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (out): 1 against collider 35 with the stick left, 2 against 37 with it right, else 0.
int32_t trd_03_GetStickAgainstCollider(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t trd_03_GetFrameCounter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, z, angle offset): local words 0 to 3, two points 1000 units either side of (x, z)
// across the camera's view, as script numbers.
int32_t trd_07_PointsBesideViewLine(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z, angle): effect 7 along the angle.
int32_t trd_07_SpawnEffect7Directed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (NPC id, -1 for the script's own enemy; index; out): the enemy's variable word.
int32_t trd_s434_GetEnemyVar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
