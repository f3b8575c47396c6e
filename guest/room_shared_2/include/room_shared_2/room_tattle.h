#pragma once

// The room tattle getter: the first function of two rooms, named by the room's tattle
// word, that gives one of two consecutive message ids by the story value.

#include <cstdint>

#include "guest/copy.h"

namespace game {

// What differs between the copies: the story value from which the second message is
// told (a signed word), and the first message's id.
struct RoomTattleCopy {
  uint32_t threshold;
  uint32_t first_message;
};

// No arguments; the message id: the first below the threshold, the next one from it on.
int32_t get_room_tattle_msg(guest::Rdram rdram, const RoomTattleCopy& copy);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<RoomTattleCopy> kGetRoomTattleMsgCopies[] = {
#include "copies/get_room_tattle_msg.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetRoomTattleMsgCounts[] = {
#include "copies/get_room_tattle_msg.inc"
};
#undef COPY_COUNT

}  // namespace game
