#pragma once

// How the battle stage looks: every model and the background tinted toward black (at
// once, to an alpha, or in a 20-frame ramp in or out), a dark grey fog with a dark battle
// backdrop, and the background's wave.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// No arguments. The ramp in turns both tint selectors to 1 on a first call, then sets
// alpha 200 - 10 x the counter (scratch word 0, 20 on a first call) and counts down: 0 on
// calls 1 to 19, 2 on the 20th (alpha 190).
int32_t RampStageTint(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// No arguments. Alpha 10 x the counter, down to 0 on the 20th call, which is done (2).
int32_t RampStageTintOut(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// No arguments: both tint selectors to 1, alpha 0. Returns 2.
int32_t EnableStageTint(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (alpha): its low byte. Returns 2.
int32_t SetStageTintAlpha(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// No arguments: fog on from 950 to 1000 in (16, 16, 16), the battle camera's backdrop
// (20, 20, 28). Returns 2.
int32_t SetStageFog(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// No arguments: the background waves. Returns 1.
int32_t EnableBackgroundWave(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kRampStageTintCopies[] = {
#include "copies/RampStageTint.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRampStageTintOutCopies[] = {
#include "copies/RampStageTintOut.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kEnableStageTintCopies[] = {
#include "copies/EnableStageTint.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetStageTintAlphaCopies[] = {
#include "copies/SetStageTintAlpha.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetStageFogCopies[] = {
#include "copies/SetStageFog.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kEnableBackgroundWaveCopies[] = {
#include "copies/EnableBackgroundWave.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRampStageTintCounts[] = {
#include "copies/RampStageTint.inc"
};
inline constexpr guest::CopyCount kRampStageTintOutCounts[] = {
#include "copies/RampStageTintOut.inc"
};
inline constexpr guest::CopyCount kEnableStageTintCounts[] = {
#include "copies/EnableStageTint.inc"
};
inline constexpr guest::CopyCount kSetStageTintAlphaCounts[] = {
#include "copies/SetStageTintAlpha.inc"
};
inline constexpr guest::CopyCount kSetStageFogCounts[] = {
#include "copies/SetStageFog.inc"
};
inline constexpr guest::CopyCount kEnableBackgroundWaveCounts[] = {
#include "copies/EnableBackgroundWave.inc"
};
#undef COPY_COUNT

}  // namespace game
