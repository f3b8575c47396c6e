#pragma once

// An NPC replaced by a partner: a native script function that puts away a partner that
// is out, makes the named partner current and joined, brings it out from the NPC's place
// facing the NPC's way and hides the NPC, over several frames.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (NPC id, partner id), both resolved on every call. Scratch word 0 holds the step, word
// 1 the frames the put-away is given. Returns 0 until the NPC is hidden, then 2.
int32_t ReplaceNpcWithPartner(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kReplaceNpcWithPartnerCopies[] = {
#include "copies/ReplaceNpcWithPartner.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kReplaceNpcWithPartnerCounts[] = {
#include "copies/ReplaceNpcWithPartner.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kReplaceNpcWithPartnerSize =
#include "copies/ReplaceNpcWithPartner.inc"
    ;
#undef COPY_SIZE

}  // namespace game
