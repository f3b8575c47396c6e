#pragma once

// The mirror rooms' reflection drawing: the render-task draw functions that draw the
// player's reflection in a mirror floor from player sprite slot 1 and in a mirror wall
// from slot 2.

#include "game_data/player_record.h"
#include "guest/copy.h"

namespace game {

// The player's sprite, upside down at 5/7 scale, facing the drawn camera with the
// player's roll and turn (its facing flipped for a turn from 90 up to 270), at the
// player's position mirrored through the plane y = 0.
void draw_player_floor_reflection(guest::Rdram rdram, const guest::NoCopyValues& copy, PlayerRecord player);
// While the player's flag 0x20000 is set: the floor reflection tinted grey by how far
// the turn is from facing the camera, turned about half the player's height, then its
// afterimage in black at alpha 64, turned by the latest history entry's angle and at its
// mirrored height.
void draw_player_floor_reflection_with_afterimage(guest::Rdram rdram, const guest::NoCopyValues& copy,
                                                  PlayerRecord player);
// The player's sprite, upright at 5/7 scale, facing the drawn camera with the player's
// roll and turn, at the player's position mirrored through the plane z = -1.5.
void draw_player_wall_reflection(guest::Rdram rdram, const guest::NoCopyValues& copy, PlayerRecord player);

// The placements and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kDrawPlayerFloorReflectionCopies[] = {
#include "copies/draw_player_floor_reflection.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDrawPlayerFloorReflectionWithAfterimageCopies[] = {
#include "copies/draw_player_floor_reflection_with_afterimage.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDrawPlayerWallReflectionCopies[] = {
#include "copies/draw_player_wall_reflection.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kDrawPlayerFloorReflectionCounts[] = {
#include "copies/draw_player_floor_reflection.inc"
};
inline constexpr guest::CopyCount kDrawPlayerFloorReflectionWithAfterimageCounts[] = {
#include "copies/draw_player_floor_reflection_with_afterimage.inc"
};
inline constexpr guest::CopyCount kDrawPlayerWallReflectionCounts[] = {
#include "copies/draw_player_wall_reflection.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kDrawPlayerFloorReflectionWithAfterimageSize =
#include "copies/draw_player_floor_reflection_with_afterimage.inc"
    ;
#undef COPY_SIZE

}  // namespace game
