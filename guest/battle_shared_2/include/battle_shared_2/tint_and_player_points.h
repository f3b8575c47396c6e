#pragma once

// Small functions of the move, item and star-power overlays: the stage tint's alpha eased
// down to 200 over black, and an amount added to the player's HP or FP up to its maximum.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of the ramp has of its own: the alpha it starts from.
struct StageTintRampCopy {
  int32_t start_alpha;
};

// No arguments: sets the blend colour black at the ramp's alpha (scratch word 0, the
// copy's start on a first call) and lowers it by 5. Returns 0, then 2 once it reaches 200.
int32_t RampStageTintAlpha(guest::Rdram rdram, const StageTintRampCopy& copy, ScriptInstance script,
                           bool isInitialCall);
// (amount): HP (or FP) + amount, no more than the maximum. Returns 2.
int32_t AddPlayerHP(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t AddPlayerFP(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, start_alpha) {section, address, {start_alpha}},
inline constexpr guest::CopyRow<StageTintRampCopy> kRampStageTintAlphaCopies[] = {
#include "copies/RampStageTintAlpha.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kAddPlayerHPCopies[] = {
#include "copies/AddPlayerHP.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAddPlayerFPCopies[] = {
#include "copies/AddPlayerFP.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRampStageTintAlphaCounts[] = {
#include "copies/RampStageTintAlpha.inc"
};
inline constexpr guest::CopyCount kAddPlayerHPCounts[] = {
#include "copies/AddPlayerHP.inc"
};
inline constexpr guest::CopyCount kAddPlayerFPCounts[] = {
#include "copies/AddPlayerFP.inc"
};
#undef COPY_COUNT

}  // namespace game
