/*
 * Declares a family of script functions that share one signature, and pairs each with a constant
 * table of the places where copies of it sit. A table row gives a section and an address, and its
 * third part is empty because these copies have no values of their own. The rows come from
 * included lists, which a locally defined macro turns into initializers.
 */
#pragma once

// One-call game, player and partner controls: native script functions that each call one
// base function with a fixed argument and return 2.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

int32_t AddOneCoin(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// The step is fixed by which function a room calls, so a different step needs its own function and
// its own table.
int32_t SetFadeStep10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SetFadeStep5(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SetFadeStep1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SetAllModelsTintMode3(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t ChooseMapTransition4(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t SetStageFxTargetA2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
int32_t LoseOneHp(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Game mode 10 in slot 0; returns 1 (done, the script's step ends).
int32_t SwitchToGameMode10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t EndProxyNpc(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SetPartnerFollowParam20(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);

// Must be defined before the lists below are included, since they are expanded through it.
// COPY_ROW(s, a) becomes {s, a, {}}, with the comma supplied here, so the rows need no separators.
#define COPY_ROW(section, address) {section, address, {}},
// The array takes its length from the number of rows, so the list needs at least one: standard C++
// has no zero-length arrays.
inline constexpr guest::CopyRow<guest::NoCopyValues> kAddOneCoinCopies[] = {
#include "copies/AddOneCoin.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetFadeStep10Copies[] = {
#include "copies/SetFadeStep10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetFadeStep5Copies[] = {
#include "copies/SetFadeStep5.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetFadeStep1Copies[] = {
#include "copies/SetFadeStep1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetAllModelsTintMode3Copies[] = {
#include "copies/SetAllModelsTintMode3.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kChooseMapTransition4Copies[] = {
#include "copies/ChooseMapTransition4.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetStageFxTargetA2Copies[] = {
#include "copies/SetStageFxTargetA2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kLoseOneHpCopies[] = {
#include "copies/LoseOneHp.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSwitchToGameMode10Copies[] = {
#include "copies/SwitchToGameMode10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kEndProxyNpcCopies[] = {
#include "copies/EndProxyNpc.inc"
};
// Last table in the two-column form. Copies with a value of their own would need the macro
// undefined and defined again with a further column.
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPartnerFollowParam20Copies[] = {
#include "copies/SetPartnerFollowParam20.inc"
};
#undef COPY_ROW

}  // namespace game
