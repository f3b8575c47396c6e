#pragma once

// The formation priority hand-over of one enemy kind of three battle areas: a native
// script function that copies the calling actor's turn-order priority into the formation
// entry of a form, so that an actor spawned later from that entry takes its place in the
// turn order.

#include <array>

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: its area's formation entries of forms 1 to 4 and 6 to 9
// (form 5 has none).
struct AdjustFormationPriorityCopy {
  std::array<guest::addr_t, 8> form_entries;
};

// (form): the entry's priority word := the script actor's turn-order priority, signed;
// a form without an entry changes nothing. Returns 2.
int32_t AdjustFormationPriority(guest::Rdram rdram, const AdjustFormationPriorityCopy& copy, ScriptInstance script,
                                bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {{__VA_ARGS__}}},
inline constexpr guest::CopyRow<AdjustFormationPriorityCopy> kAdjustFormationPriorityCopies[] = {
#include "copies/AdjustFormationPriority.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAdjustFormationPriorityCounts[] = {
#include "copies/AdjustFormationPriority.inc"
};
#undef COPY_COUNT

}  // namespace game
