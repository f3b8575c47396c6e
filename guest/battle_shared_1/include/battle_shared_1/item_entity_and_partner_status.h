#pragma once

// Two native script functions that several battle item overlays carry together: the
// move of the script's item entity to a point, and the countdown of the partner's
// status slot, which ends the status (event 52 to the partner) when its turns run out.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (x, y, z): the item entity whose index local word 14 holds moves there. Returns 2.
int32_t PlaceItemEntityAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// (turns): takes them off the partner's status slot; at 0 the status ends. Returns 2.
int32_t ReducePartnerStatusTurns(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kPlaceItemEntityAtCopies[] = {
#include "copies/PlaceItemEntityAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReducePartnerStatusTurnsCopies[] = {
#include "copies/ReducePartnerStatusTurns.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kPlaceItemEntityAtCounts[] = {
#include "copies/PlaceItemEntityAt.inc"
};
inline constexpr guest::CopyCount kReducePartnerStatusTurnsCounts[] = {
#include "copies/ReducePartnerStatusTurns.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kPlaceItemEntityAtSize =
#include "copies/PlaceItemEntityAt.inc"
    ;
inline constexpr uint32_t kReducePartnerStatusTurnsSize =
#include "copies/ReducePartnerStatusTurns.inc"
    ;
#undef COPY_SIZE

}  // namespace game
