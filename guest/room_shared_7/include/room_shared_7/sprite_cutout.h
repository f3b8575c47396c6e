#pragma once

// The sprite cut-out: one raster of a sprite shown as a flat picture standing in the
// world, placed, turned and scaled by the room's scripts. Its record lives on the heap;
// one script variable shared by all scripts holds its address, so a room has one at a
// time. The native script functions create, change and delete it; a world render hook
// draws it every frame through an image-effect instance.

#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

struct SpriteCutout : guest::Record<SpriteCutout, 0x3C> {
  using Record::Record;
  GUEST_FIELD(int32_t, imgfx, 0x00);  // the image-effect instance, -1 when none was free
  GUEST_FIELD(int32_t, hook, 0x04);   // the world render hook's id
  GUEST_FIELD(int32_t, sprite, 0x08);
  GUEST_FIELD(int32_t, raster, 0x0C);
  GUEST_SUBRECORD(Vec3f, position, 0x10);
  GUEST_SUBRECORD(Vec3f, rotation, 0x1C);  // degrees about x, y and z
  GUEST_SUBRECORD(Vec3f, scale, 0x28);
  GUEST_FIELD(float, width, 0x34);  // of the raster last drawn, in texels
  GUEST_FIELD(float, height, 0x38);
};

// What a copy of the creator has of its own: its room's draw routine.
struct CreateSpriteCutoutCopy {
  guest::addr_t draw;  // sprite_cutout_draw
};

// The world hook's draw: the cut-out under its model matrix, pushed and popped.
void sprite_cutout_draw(guest::Rdram rdram, const guest::NoCopyValues& copy);
// (sprite id, raster index): the record at the player's place, not turned, scaled by 5/7,
// with an image-effect instance and its room's hook. Returns 2.
int32_t CreateSpriteCutout(guest::Rdram rdram, const CreateSpriteCutoutCopy& copy, ScriptInstance script,
                           bool isInitialCall);
// Frees the instance, the hook and the record, then clears the variable. Returns 2.
int32_t DeleteSpriteCutout(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// (x, y, z): each truncated toward zero to a whole number. Return 2.
int32_t SetSpriteCutoutPosition(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t SetSpriteCutoutRotation(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t SetSpriteCutoutScale(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// (sprite id, raster index). Returns 2.
int32_t SetSpriteCutoutRaster(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpriteCutoutDrawCopies[] = {
#include "copies/sprite_cutout_draw.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDeleteSpriteCutoutCopies[] = {
#include "copies/DeleteSpriteCutout.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetSpriteCutoutPositionCopies[] = {
#include "copies/SetSpriteCutoutPosition.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetSpriteCutoutRotationCopies[] = {
#include "copies/SetSpriteCutoutRotation.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetSpriteCutoutScaleCopies[] = {
#include "copies/SetSpriteCutoutScale.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetSpriteCutoutRasterCopies[] = {
#include "copies/SetSpriteCutoutRaster.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, draw) {section, address, {draw}},
inline constexpr guest::CopyRow<CreateSpriteCutoutCopy> kCreateSpriteCutoutCopies[] = {
#include "copies/CreateSpriteCutout.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpriteCutoutDrawCounts[] = {
#include "copies/sprite_cutout_draw.inc"
};
inline constexpr guest::CopyCount kCreateSpriteCutoutCounts[] = {
#include "copies/CreateSpriteCutout.inc"
};
inline constexpr guest::CopyCount kDeleteSpriteCutoutCounts[] = {
#include "copies/DeleteSpriteCutout.inc"
};
inline constexpr guest::CopyCount kSetSpriteCutoutPositionCounts[] = {
#include "copies/SetSpriteCutoutPosition.inc"
};
inline constexpr guest::CopyCount kSetSpriteCutoutRotationCounts[] = {
#include "copies/SetSpriteCutoutRotation.inc"
};
inline constexpr guest::CopyCount kSetSpriteCutoutScaleCounts[] = {
#include "copies/SetSpriteCutoutScale.inc"
};
inline constexpr guest::CopyCount kSetSpriteCutoutRasterCounts[] = {
#include "copies/SetSpriteCutoutRaster.inc"
};
#undef COPY_COUNT

}  // namespace game
