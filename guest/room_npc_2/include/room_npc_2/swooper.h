#pragma once

// The swooper: a field enemy that hangs upside down, drops at the player when it notices
// it, swoops past in an arc and climbs back to hang again. One routine holds its root and
// every state; each of its four rooms carries a copy, which reads the room's two blend
// factors of the dive's lowest height.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// What a room's copy has of its own: its state table (read only in the range trap's
// report) and the two doubles of its data that place the dive's lowest height between
// the floor, or the player, and the perch.
struct SwooperCopy {
  guest::addr_t state_table;
  guest::addr_t floor_blend;
  guest::addr_t player_blend;
};

// The swooper's states.
inline constexpr int32_t kSwooperHangBegin = 0;
inline constexpr int32_t kSwooperHang = 1;
inline constexpr int32_t kSwooperDiveBegin = 10;
inline constexpr int32_t kSwooperDive = 11;
inline constexpr int32_t kSwooperSwoopBegin = 12;
inline constexpr int32_t kSwooperSwoop = 13;
inline constexpr int32_t kSwooperRehangBegin = 14;
inline constexpr int32_t kSwooperRehang = 15;

// The EnemyRecord working words: the swoop's 5-frame cycle and the floor height found at
// the set-up, in whole units.
inline constexpr int kSwooperCycle = 0;
inline constexpr int kSwooperFloor = 1;

int32_t SwooperAI_Main(guest::Rdram rdram, const SwooperCopy& copy, ScriptInstance script, bool isInitialCall);

#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<SwooperCopy> kSwooperAIMainCopies[] = {
#include "copies/SwooperAI_Main.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSwooperAIMainCounts[] = {
#include "copies/SwooperAI_Main.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSwooperAIMainSize =
#include "copies/SwooperAI_Main.inc"
    ;
#undef COPY_SIZE

}  // namespace game
