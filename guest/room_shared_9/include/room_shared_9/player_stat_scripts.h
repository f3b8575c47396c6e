#pragma once

// Player stats, coins and status-bar script functions: rooms (and one battle area) refill
// HP and FP, set or add star power, take coins one a frame or a hundred at once, release
// or blink the status bar and move the story intro on by one chapter.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Star-power bars := N (full), HP and FP to their maximum, the bar's shown values synced.
int32_t RefillAndSetStarPowerBars1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t RefillAndSetStarPowerBars2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t RefillAndSetStarPowerBars3(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t RefillAndSetStarPowerBars4(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t RefillAndSetStarPowerBars5(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t RefillAndSetStarPowerBars6(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t RefillAndSetStarPowerBars7(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
// HP, FP and star power to their maximum and player-data byte +0x292 := 2 (or 1).
int32_t RefillAllAndSetByte292To2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
int32_t RefillAllAndSetByte292To1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
// The bar's stay flag cleared, then its values synced (or shown for a while).
int32_t ReleaseStatusBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
int32_t ReleaseStatusBarTimed(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t BlinkHpAndFp(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t StopBlinkHpAndFp(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// Star power + 32 and coins − 100, each without a bound and without the status bar.
int32_t AddStarPower32(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t TakeHundredCoins(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// Ten frames of one coin and one sound each, one play counted; returns 0 until the tenth.
int32_t PayTenCoinsCountPlayA(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t PayTenCoinsCountPlayB(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Below chapter 5: the next chapter of the story intro, set up. Returns 1.
// Global flag 0x40000 set, then the status bar pinned and hidden.
int32_t SetGlobalFlag40000HideStatusBar(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                        bool isInitialCall);
int32_t AdvanceIntroPage(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAndSetStarPowerBars1Copies[] = {
#include "copies/RefillAndSetStarPowerBars1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAndSetStarPowerBars2Copies[] = {
#include "copies/RefillAndSetStarPowerBars2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAndSetStarPowerBars3Copies[] = {
#include "copies/RefillAndSetStarPowerBars3.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAndSetStarPowerBars4Copies[] = {
#include "copies/RefillAndSetStarPowerBars4.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAndSetStarPowerBars5Copies[] = {
#include "copies/RefillAndSetStarPowerBars5.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAndSetStarPowerBars6Copies[] = {
#include "copies/RefillAndSetStarPowerBars6.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAndSetStarPowerBars7Copies[] = {
#include "copies/RefillAndSetStarPowerBars7.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAllAndSetByte292To2Copies[] = {
#include "copies/RefillAllAndSetByte292To2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRefillAllAndSetByte292To1Copies[] = {
#include "copies/RefillAllAndSetByte292To1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReleaseStatusBarCopies[] = {
#include "copies/ReleaseStatusBar.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReleaseStatusBarTimedCopies[] = {
#include "copies/ReleaseStatusBarTimed.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kBlinkHpAndFpCopies[] = {
#include "copies/BlinkHpAndFp.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStopBlinkHpAndFpCopies[] = {
#include "copies/StopBlinkHpAndFp.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAddStarPower32Copies[] = {
#include "copies/AddStarPower32.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTakeHundredCoinsCopies[] = {
#include "copies/TakeHundredCoins.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPayTenCoinsCountPlayACopies[] = {
#include "copies/PayTenCoinsCountPlayA.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kPayTenCoinsCountPlayBCopies[] = {
#include "copies/PayTenCoinsCountPlayB.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kAdvanceIntroPageCopies[] = {
#include "copies/AdvanceIntroPage.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetGlobalFlag40000HideStatusBarCopies[] = {
#include "copies/SetGlobalFlag40000HideStatusBar.inc"
};
#undef COPY_ROW

}  // namespace game
