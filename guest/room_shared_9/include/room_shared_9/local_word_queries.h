/*
 * Pairs each native script function with a compile-time table of the places where that function
 * sits in the game's sections. The functions exchange values with the calling script through its
 * local words, so a script and the function it calls must agree on the word numbers. A table row
 * holds a section, an address and the values belonging to that placement, and its element type
 * matches the type the function takes as `copy`. One function needs such a value, an address; the
 * others use the empty NoCopyValues. The rows come from .inc files expanded through COPY_ROW, so
 * the macro's shape must suit each file at the point of its include.
 */
#pragma once

// Local-word queries and transfers: native script functions with which rooms test the
// world (the collider under the player, the coins, the partner ability in use, buttons, the
// player's action, the room's entry, the play-time clock, the distance of two points) and
// leave the answer in fixed local words of the calling script, and the few that copy a
// local word into the player record or stamp the play time. None decodes an argument;
// each returns 2. Where an answer is 1/0 it is 1 when the condition holds.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The declarations below share this signature except for the type of `copy`. The int32_t result is
// the fixed 2 and not the answer, so a caller has to look in the script's local words for what was
// found.
int32_t GetFloorCollider(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
int32_t GetCoinCount(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// The destination word is fixed per function: no parameter or row value carries it. A script that
// reads a different word therefore needs this separate function, and swapping it with GetCoinCount
// would also mean changing the word the script reads.
int32_t GetCoinCountToLocal10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t TestCollisionSlot18(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t TestFloorOrSlot4For64(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// No parameter carries the number in the name, so going from the 64 test to the 28 test means
// placing the other function, not passing another value.
int32_t TestFloorOrSlot4For28(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t GetAbilityKindToLocal9(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t GetAbilityKind(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t IsAbilityKind3InUse(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t IsAbilityKind8ToLocal9(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t IsAbilityKind9(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t IsAbilityKind6ToLocal1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// Separate from the local word 1 form because a NoCopyValues row has nowhere to record which word
// receives the answer.
int32_t IsAbilityKind6ToLocal9(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t IsCurrentPartner3(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
int32_t TestButtons8000Or4000(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t TestButtons8000Or4000ToLocal8(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                      bool isInitialCall);
int32_t IsPlayerAction14Or16(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t GetEntryId(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Data runs the opposite way from the queries above: the local word is the input, so the script
// has to fill it before the call.
int32_t SetPlayerCameraHeadingFromLocal(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                        bool isInitialCall);
int32_t SetPlayerMotionParams(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
int32_t StampPlayTimeA(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Of the two stamps, only A has a test declared here, IsWithinMinutesOfStampA.
int32_t StampPlayTimeB(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t IsWithinMinutesOfStampA(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
int32_t ArePointsWithin60(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
int32_t WrapCounter720AndScale(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// What a copy of GetOverlayWord has of its own: the word of its move overlay it reads.
struct OverlayWordCopy {
  // A guest address, to be reached through `rdram` and not dereferenced as a host pointer. It is
  // filled by position from the inner braces of COPY_ROW, so a field added ahead of it would
  // receive the address instead.
  guest::addr_t overlay_word;
};
// The overlay's address arrives in `copy`, so one body can serve placements that read different
// words.
int32_t GetOverlayWord(guest::Rdram rdram, const OverlayWordCopy& copy, ScriptInstance script, bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
// Each COPY_ROW(s, a) in the .inc becomes {s, a, {}} with its own trailing comma, so two rows give
// an array of two without separators between them. The array's bound comes from the rows; standard
// C++ does not allow an empty list here. `inline` lets several source files include the header and
// share one table.
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetFloorColliderCopies[] = {
#include "copies/GetFloorCollider.inc"
};
// Nothing in a row names its function; the table is the only link. An address put in the wrong
// .inc still compiles but is listed for another function.
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetCoinCountCopies[] = {
#include "copies/GetCoinCount.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetCoinCountToLocal10Copies[] = {
#include "copies/GetCoinCountToLocal10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestCollisionSlot18Copies[] = {
#include "copies/TestCollisionSlot18.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestFloorOrSlot4For64Copies[] = {
#include "copies/TestFloorOrSlot4For64.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestFloorOrSlot4For28Copies[] = {
#include "copies/TestFloorOrSlot4For28.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetAbilityKindToLocal9Copies[] = {
#include "copies/GetAbilityKindToLocal9.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetAbilityKindCopies[] = {
#include "copies/GetAbilityKind.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsAbilityKind3InUseCopies[] = {
#include "copies/IsAbilityKind3InUse.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsAbilityKind8ToLocal9Copies[] = {
#include "copies/IsAbilityKind8ToLocal9.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsAbilityKind9Copies[] = {
#include "copies/IsAbilityKind9.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsAbilityKind6ToLocal1Copies[] = {
#include "copies/IsAbilityKind6ToLocal1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsAbilityKind6ToLocal9Copies[] = {
#include "copies/IsAbilityKind6ToLocal9.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsCurrentPartner3Copies[] = {
#include "copies/IsCurrentPartner3.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestButtons8000Or4000Copies[] = {
#include "copies/TestButtons8000Or4000.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestButtons8000Or4000ToLocal8Copies[] = {
#include "copies/TestButtons8000Or4000ToLocal8.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsPlayerAction14Or16Copies[] = {
#include "copies/IsPlayerAction14Or16.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetEntryIdCopies[] = {
#include "copies/GetEntryId.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPlayerCameraHeadingFromLocalCopies[] = {
#include "copies/SetPlayerCameraHeadingFromLocal.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPlayerMotionParamsCopies[] = {
#include "copies/SetPlayerMotionParams.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStampPlayTimeACopies[] = {
#include "copies/StampPlayTimeA.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStampPlayTimeBCopies[] = {
#include "copies/StampPlayTimeB.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsWithinMinutesOfStampACopies[] = {
#include "copies/IsWithinMinutesOfStampA.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kArePointsWithin60Copies[] = {
#include "copies/ArePointsWithin60.inc"
};
// Has to stay ahead of the #undef, because its rows use the two-argument COPY_ROW.
inline constexpr guest::CopyRow<guest::NoCopyValues> kWrapCounter720AndScaleCopies[] = {
#include "copies/WrapCounter720AndScale.inc"
};
#undef COPY_ROW
// The earlier #undef is required, since a macro can't be redefined with a different body.
// COPY_ROW(s, a, w) now gives {s, a, {w}}, which puts w in OverlayWordCopy::overlay_word.
#define COPY_ROW(section, address, overlay_word) {section, address, {overlay_word}},
// A row without its overlay word fails to compile, as the macro wants three arguments. The #undef
// after the table frees the name for other headers that define COPY_ROW in their own shape.
inline constexpr guest::CopyRow<OverlayWordCopy> kGetOverlayWordCopies[] = {
#include "copies/GetOverlayWord.inc"
};
#undef COPY_ROW

}  // namespace game
