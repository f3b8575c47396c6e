#pragma once

// The town rooms' tint fades: native script functions that shade the whole room to black
// over 32 frames (models and background on the blend colour, every NPC but the partner's
// and the room's spared one, and every created item entity, marked to fade) and bring it
// back.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the id of the room's NPC that is never marked.
struct RoomTintCopy {
  int32_t spared_npc_id;
};

// First call: tint on, marks set, amount 0; every call adds 8 (to at most 255), kept in
// the script's first scratch word. Returns 2 once the amount is 255, else 0.
int32_t FadeInRoomTint(guest::Rdram rdram, const RoomTintCopy& copy, ScriptInstance script, bool isInitialCall);
// First call: amount 255; every call takes 8 off (to no less than 0). The call after the
// one that reached 0 switches the tint off, clears the marks and returns 2; 0 before.
int32_t FadeOutRoomTint(guest::Rdram rdram, const RoomTintCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, spared_npc_id) {section, address, {spared_npc_id}},
inline constexpr guest::CopyRow<RoomTintCopy> kFadeInRoomTintCopies[] = {
#include "copies/FadeInRoomTint.inc"
};
inline constexpr guest::CopyRow<RoomTintCopy> kFadeOutRoomTintCopies[] = {
#include "copies/FadeOutRoomTint.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFadeInRoomTintCounts[] = {
#include "copies/FadeInRoomTint.inc"
};
inline constexpr guest::CopyCount kFadeOutRoomTintCounts[] = {
#include "copies/FadeOutRoomTint.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kFadeInRoomTintSize =
#include "copies/FadeInRoomTint.inc"
    ;
inline constexpr uint32_t kFadeOutRoomTintSize =
#include "copies/FadeOutRoomTint.inc"
    ;
#undef COPY_SIZE

}  // namespace game
