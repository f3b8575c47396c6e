/*
 * Pairs every switch function with a table of its placements, a row giving an overlay section, an
 * address and the values special to that copy. Most functions behave alike in all their placements
 * and take NoCopyValues; the two flag-word functions take an OverlayFlagWordCopy, because the word
 * they write lies elsewhere in each overlay. The rows come from .inc lists expanded through
 * COPY_ROW, which is redefined before the second group since its rows carry one more value.
 * Scripts and other code meet only through the state written: a switch keeps no count, so one
 * clear undoes any number of sets.
 */
#pragma once

// Flag and switch setters: one-line native script functions with which rooms (and a few
// battle-area and move overlays) turn world switches on and off: each stores one fixed
// value into one fixed target (or sets or clears one bit of it), reads no argument and
// returns 2, except HoldCamera0BlendComplete, which returns 0 on every call and so repeats
// its store every frame until its script is stopped.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Enable and disable are two functions, not a toggle, so repeating either call changes nothing
// further.
int32_t EnableEntityDrawFilter(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t DisableEntityDrawFilter(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t SetEquipmentByte0To1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// The level held before is overwritten and not handed back to the script, so a script that wants
// to restore it has to save it before this call.
int32_t ClearHammerLevel(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
int32_t SetPlayerDataByte0ATo1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// This and ClearCurrentPartner write the same target with different fixed values, so the later
// call wins and neither remembers which partner was current before.
int32_t SetCurrentPartnerTo1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t ClearCurrentPartner(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t SetCurrentPartnerFromLocal(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t SetBattleRecordByte8BTo2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
int32_t SetOwnerEnemyPendingState3(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
// The numbers in the flag names are hexadecimal masks of a single bit: 80 is 0x80, bit 7, and
// 40000 is 0x40000, bit 18. The other bits of the word keep their values.
int32_t ClearGlobalFlag80(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
int32_t ClearGlobalFlag40000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Mask 4 is bit 2 and mask 8, in the next function, is bit 3. Neither has a clearing counterpart
// among these functions, unlike flag 10.
int32_t SetGameStatusFlag4(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t SetGameStatusFlag8(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// The mask is 0x10, bit 4, not ten; ClearGameStatusFlag10 takes the same bit away again.
int32_t SetGameStatusFlag10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t ClearGameStatusFlag10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Mask 0x1000 is bit 12. The setter and its clearing counterpart act on camera 0 alone, so other
// cameras keep their flags.
int32_t SetCamera0Flag1000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t ClearCamera0Flag1000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t SetCamera0SecondFlag1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t ClearCamera0SecondFlag1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t SetCamera0FieldOfView35(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// Since it returns 0, the calling script never gets past this call and nothing after it in that
// script runs. It therefore belongs in a script of its own that another one can stop; changing the
// result to 2 would reduce the hold to a single store.
int32_t HoldCamera0BlendComplete(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
// Scratch words belong to the calling script instance, and native functions keep progress in them
// between frames, as SpinCameraRoll does with its angle in word 0. Clearing word 1 restarts
// whatever such a function keeps there and leaves the other words alone.
int32_t ClearScratchWord1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// A cleared word reads as zero both as an integer and as a float.
int32_t ClearScratchWord3(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// The first seven or two lights of the world's current sprite-shading profile off.
int32_t TurnOffSpriteLights7(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// The two lights are the first two of the seven that TurnOffSpriteLights7 covers, so calling this
// after it has no further effect.
int32_t TurnOffSpriteLights2(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);

// What a copy of the overlay flag-word setters has of its own: the word in its overlay's
// data that the overlay's other functions read.
struct OverlayFlagWordCopy {
  // A guest address, not the word's value: it has to be read or written through rdram.
  guest::addr_t flag_word;
};
// One body serves all overlays by writing through copy.flag_word, so a row with a wrong address
// would change unrelated data of that overlay.
int32_t SetOverlayFlagWord(guest::Rdram rdram, const OverlayFlagWordCopy& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t ClearOverlayFlagWord(guest::Rdram rdram, const OverlayFlagWordCopy& copy, ScriptInstance script,
                             bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
// The empty braces in each row build the NoCopyValues. The array takes its length from the list,
// which must hold at least one row, as standard C++ has no empty arrays.
inline constexpr guest::CopyRow<guest::NoCopyValues> kEnableEntityDrawFilterCopies[] = {
#include "copies/EnableEntityDrawFilter.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDisableEntityDrawFilterCopies[] = {
#include "copies/DisableEntityDrawFilter.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEquipmentByte0To1Copies[] = {
#include "copies/SetEquipmentByte0To1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearHammerLevelCopies[] = {
#include "copies/ClearHammerLevel.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPlayerDataByte0ATo1Copies[] = {
#include "copies/SetPlayerDataByte0ATo1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCurrentPartnerTo1Copies[] = {
#include "copies/SetCurrentPartnerTo1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearCurrentPartnerCopies[] = {
#include "copies/ClearCurrentPartner.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCurrentPartnerFromLocalCopies[] = {
#include "copies/SetCurrentPartnerFromLocal.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetBattleRecordByte8BTo2Copies[] = {
#include "copies/SetBattleRecordByte8BTo2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetOwnerEnemyPendingState3Copies[] = {
#include "copies/SetOwnerEnemyPendingState3.inc"
};
// The mask is part of the function and not of the row, so another flag needs another function and
// table, not another row here.
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearGlobalFlag80Copies[] = {
#include "copies/ClearGlobalFlag80.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearGlobalFlag40000Copies[] = {
#include "copies/ClearGlobalFlag40000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetGameStatusFlag4Copies[] = {
#include "copies/SetGameStatusFlag4.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetGameStatusFlag8Copies[] = {
#include "copies/SetGameStatusFlag8.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetGameStatusFlag10Copies[] = {
#include "copies/SetGameStatusFlag10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearGameStatusFlag10Copies[] = {
#include "copies/ClearGameStatusFlag10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCamera0Flag1000Copies[] = {
#include "copies/SetCamera0Flag1000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearCamera0Flag1000Copies[] = {
#include "copies/ClearCamera0Flag1000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCamera0SecondFlag1Copies[] = {
#include "copies/SetCamera0SecondFlag1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearCamera0SecondFlag1Copies[] = {
#include "copies/ClearCamera0SecondFlag1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetCamera0FieldOfView35Copies[] = {
#include "copies/SetCamera0FieldOfView35.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kHoldCamera0BlendCompleteCopies[] = {
#include "copies/HoldCamera0BlendComplete.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearScratchWord1Copies[] = {
#include "copies/ClearScratchWord1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearScratchWord3Copies[] = {
#include "copies/ClearScratchWord3.inc"
};
// The count of lights is fixed in each function as well, which is why seven and two have separate
// tables with no values in their rows.
inline constexpr guest::CopyRow<guest::NoCopyValues> kTurnOffSpriteLights7Copies[] = {
#include "copies/TurnOffSpriteLights7.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTurnOffSpriteLights2Copies[] = {
#include "copies/TurnOffSpriteLights2.inc"
};
#undef COPY_ROW
// A row COPY_ROW(s, a, w) now becomes {s, a, {w}}, with w landing in flag_word. Lists of the first
// group do not fit this form, as they give two arguments.
#define COPY_ROW(section, address, flag_word) {section, address, {flag_word}},
inline constexpr guest::CopyRow<OverlayFlagWordCopy> kSetOverlayFlagWordCopies[] = {
#include "copies/SetOverlayFlagWord.inc"
};
// Set and clear act on the same word only where their rows for an overlay name the same flag_word,
// so keep the two lists in agreement.
inline constexpr guest::CopyRow<OverlayFlagWordCopy> kClearOverlayFlagWordCopies[] = {
#include "copies/ClearOverlayFlagWord.inc"
};
#undef COPY_ROW

}  // namespace game
