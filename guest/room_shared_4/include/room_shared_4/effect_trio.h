#pragma once

// The town rooms' effect trio: native script functions that spawn a lead (0x4e), a mid
// (0x54) and a tail (0x80) effect at the point in the script's array and fade the lead
// in, steer the lead's period and shade and the tail's image cycle, and dismiss the trio
// together with the room's front-UI hook.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The room's words that keep the three effects, and the hook's id.
struct TrioSpawnCopy {
  guest::addr_t lead, mid, tail;
};
struct TrioDismissCopy {
  guest::addr_t lead, mid, tail, hook_id;
};
struct TrioLeadCopy {
  guest::addr_t lead;
};
struct TrioTailCopy {
  guest::addr_t tail;
};

// First call: spawns the three at array elements 1 to 3 and sets the lead's five levels
// to 0; every call adds 10 to them. Returns 2 once the first reaches 255 (held there),
// else 0.
int32_t SpawnEffectTrio(guest::Rdram rdram, const TrioSpawnCopy& copy, ScriptInstance script, bool isInitialCall);
// First call: asks the mid and tail to end. Every call takes 10 off the lead's levels;
// once the first is 0 or less it is set to 0, the lead freed and the hook removed, and
// returns 2, else 0.
int32_t DismissEffectTrio(guest::Rdram rdram, const TrioDismissCopy& copy, ScriptInstance script, bool isInitialCall);
// Argument: the lead's step period in frames. Returns 2.
int32_t SetTrioLeadPeriod(guest::Rdram rdram, const TrioLeadCopy& copy, ScriptInstance script, bool isInitialCall);
// Argument: 0, 1 or 2 gives the lead the shade 192, 128 or 64, anything else 0. Returns 2.
int32_t SetTrioLeadShade(guest::Rdram rdram, const TrioLeadCopy& copy, ScriptInstance script, bool isInitialCall);
// The tail's image cycle: its first image only, five images, four images. Return 2.
int32_t SetTrioTailStill(guest::Rdram rdram, const TrioTailCopy& copy, ScriptInstance script, bool isInitialCall);
int32_t SetTrioTailCycleFive(guest::Rdram rdram, const TrioTailCopy& copy, ScriptInstance script, bool isInitialCall);
int32_t SetTrioTailCycleFour(guest::Rdram rdram, const TrioTailCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, lead, mid, tail) {section, address, {lead, mid, tail}},
inline constexpr guest::CopyRow<TrioSpawnCopy> kSpawnEffectTrioCopies[] = {
#include "copies/SpawnEffectTrio.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, lead, mid, tail, hook_id) {section, address, {lead, mid, tail, hook_id}},
inline constexpr guest::CopyRow<TrioDismissCopy> kDismissEffectTrioCopies[] = {
#include "copies/DismissEffectTrio.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, word) {section, address, {word}},
inline constexpr guest::CopyRow<TrioLeadCopy> kSetTrioLeadPeriodCopies[] = {
#include "copies/SetTrioLeadPeriod.inc"
};
inline constexpr guest::CopyRow<TrioLeadCopy> kSetTrioLeadShadeCopies[] = {
#include "copies/SetTrioLeadShade.inc"
};
inline constexpr guest::CopyRow<TrioTailCopy> kSetTrioTailStillCopies[] = {
#include "copies/SetTrioTailStill.inc"
};
inline constexpr guest::CopyRow<TrioTailCopy> kSetTrioTailCycleFiveCopies[] = {
#include "copies/SetTrioTailCycleFive.inc"
};
inline constexpr guest::CopyRow<TrioTailCopy> kSetTrioTailCycleFourCopies[] = {
#include "copies/SetTrioTailCycleFour.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpawnEffectTrioCounts[] = {
#include "copies/SpawnEffectTrio.inc"
};
inline constexpr guest::CopyCount kDismissEffectTrioCounts[] = {
#include "copies/DismissEffectTrio.inc"
};
inline constexpr guest::CopyCount kSetTrioLeadPeriodCounts[] = {
#include "copies/SetTrioLeadPeriod.inc"
};
inline constexpr guest::CopyCount kSetTrioLeadShadeCounts[] = {
#include "copies/SetTrioLeadShade.inc"
};
inline constexpr guest::CopyCount kSetTrioTailStillCounts[] = {
#include "copies/SetTrioTailStill.inc"
};
inline constexpr guest::CopyCount kSetTrioTailCycleFiveCounts[] = {
#include "copies/SetTrioTailCycleFive.inc"
};
inline constexpr guest::CopyCount kSetTrioTailCycleFourCounts[] = {
#include "copies/SetTrioTailCycleFour.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSpawnEffectTrioSize =
#include "copies/SpawnEffectTrio.inc"
    ;
inline constexpr uint32_t kDismissEffectTrioSize =
#include "copies/DismissEffectTrio.inc"
    ;
inline constexpr uint32_t kSetTrioLeadPeriodSize =
#include "copies/SetTrioLeadPeriod.inc"
    ;
inline constexpr uint32_t kSetTrioLeadShadeSize =
#include "copies/SetTrioLeadShade.inc"
    ;
inline constexpr uint32_t kSetTrioTailStillSize =
#include "copies/SetTrioTailStill.inc"
    ;
inline constexpr uint32_t kSetTrioTailCycleFiveSize =
#include "copies/SetTrioTailCycleFive.inc"
    ;
inline constexpr uint32_t kSetTrioTailCycleFourSize =
#include "copies/SetTrioTailCycleFour.inc"
    ;
#undef COPY_SIZE

}  // namespace game
