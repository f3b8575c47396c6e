#pragma once

// Effect 0x82 of two battle areas, its kind chosen by the field room in which the battle
// began: 1 when that room's name is one of the copy's eleven, 0 otherwise.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: its list of eleven room-name pointers.
struct FieldRoomEffectCopy {
  guest::addr_t room_names;
};

inline constexpr int32_t kFieldRoomEffectNames = 11;

// No arguments: a permanent effect 0x82 at the origin, of kind 1 when the current room is
// listed. Returns 2.
int32_t SpawnEffectForFieldRoom(guest::Rdram rdram, const FieldRoomEffectCopy& copy, ScriptInstance script,
                                bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, room_names) {section, address, {room_names}},
inline constexpr guest::CopyRow<FieldRoomEffectCopy> kSpawnEffectForFieldRoomCopies[] = {
#include "copies/SpawnEffectForFieldRoom.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpawnEffectForFieldRoomCounts[] = {
#include "copies/SpawnEffectForFieldRoom.inc"
};
#undef COPY_COUNT

}  // namespace game
