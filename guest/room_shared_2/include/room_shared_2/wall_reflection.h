#pragma once

// The wall mirror of the mirror rooms: the draw function of the player's wall-reflection
// hook, which keeps player sprite slot 2 on the player's animation (turned to the view
// the mirror shows), marks the player's shadow for the mirror and queues the room's
// reflection draw; and the two mappers of animation ids to their front and back views.

#include "guest/copy.h"

namespace game {

// What the hook's copy has of its own: its room's mappers and its room's draw function.
struct WallReflectionCopy {
  guest::addr_t anim_id_to_front;
  guest::addr_t anim_id_to_back;
  guest::addr_t draw_player_wall_reflection;
};

// While the player's reflection flag is set, once per camera view drawing world objects.
void queue_player_wall_reflection(guest::Rdram rdram, const WallReflectionCopy& copy);
// The front view of a player animation id: the back-view flag cleared, an odd member of
// sprite 6's pairs to its even partner.
uint32_t anim_id_to_front(guest::Rdram rdram, const guest::NoCopyValues& copy, uint32_t id);
// The back view: the flag set where the sprite has a back view, sprite 6's pairs to their
// odd member.
uint32_t anim_id_to_back(guest::Rdram rdram, const guest::NoCopyValues& copy, uint32_t id);

inline constexpr uint32_t kPlayerAnimBackView = 0x1000000;

// The copies and what the descriptions count of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kAnimIdToFrontCopies[] = {
#include "copies/anim_id_to_front.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAnimIdToBackCopies[] = {
#include "copies/anim_id_to_back.inc"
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
inline constexpr guest::CopyCount kQueuePlayerWallReflectionCounts[] = {
#include "copies/queue_player_wall_reflection.inc"
};
#undef COPY_COUNT

}  // namespace game
