#pragma once

// The floor and wall mirrors of the mirror rooms: the draw functions of the player's
// reflection hooks, which keep a player sprite slot on the player's animation (for the
// wall turned to the view the mirror shows) and queue the room's reflection draw; and
// the two mappers of animation ids to their front and back views.

#include "guest/copy.h"

namespace game {

// What the floor hook's copy has of its own: its room's two draw functions, the plain
// reflection and the one with the afterimage.
struct FloorReflectionCopy {
  guest::addr_t draw_player_floor_reflection;
  guest::addr_t draw_with_afterimage;
};
// What the wall hook's copy has of its own: its room's mappers and its room's draw function.
struct WallReflectionCopy {
  guest::addr_t anim_id_to_front;
  guest::addr_t anim_id_to_back;
  guest::addr_t draw_player_wall_reflection;
};

// While the player's reflection flag is set, once per camera view drawing world objects:
// player sprite slot 1 on the player's animation, its opacity effect in step, and the
// room's floor reflection (with the afterimage while the player's flag 0x20000 is set)
// queued at the depth of the mirror image below the floor.
void queue_player_floor_reflection(guest::Rdram rdram, const FloorReflectionCopy& copy);
// The same for the wall: slot 2 turned to the view the wall shows, the player's shadow
// marked to be drawn mirrored too.
void queue_player_wall_reflection(guest::Rdram rdram, const WallReflectionCopy& copy);
// The front view of a player animation id: the back-view flag cleared, an odd member of
// sprite 6's pairs to its even partner.
uint32_t anim_id_to_front(guest::Rdram rdram, const guest::NoCopyValues& copy, uint32_t id);
// The back view: the flag set where the sprite has a back view, sprite 6's pairs to their
// odd member.
uint32_t anim_id_to_back(guest::Rdram rdram, const guest::NoCopyValues& copy, uint32_t id);

inline constexpr uint32_t kPlayerAnimBackView = 0x1000000;

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kAnimIdToFrontCopies[] = {
#include "copies/anim_id_to_front.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAnimIdToBackCopies[] = {
#include "copies/anim_id_to_back.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, plain, afterimage) {section, address, {plain, afterimage}},
inline constexpr guest::CopyRow<FloorReflectionCopy> kQueuePlayerFloorReflectionCopies[] = {
#include "copies/queue_player_floor_reflection.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, front, back, draw) {section, address, {front, back, draw}},
inline constexpr guest::CopyRow<WallReflectionCopy> kQueuePlayerWallReflectionCopies[] = {
#include "copies/queue_player_wall_reflection.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAnimIdToFrontCounts[] = {
#include "copies/anim_id_to_front.inc"
};
inline constexpr guest::CopyCount kAnimIdToBackCounts[] = {
#include "copies/anim_id_to_back.inc"
};
inline constexpr guest::CopyCount kQueuePlayerFloorReflectionCounts[] = {
#include "copies/queue_player_floor_reflection.inc"
};
inline constexpr guest::CopyCount kQueuePlayerWallReflectionCounts[] = {
#include "copies/queue_player_wall_reflection.inc"
};
#undef COPY_COUNT

}  // namespace game
