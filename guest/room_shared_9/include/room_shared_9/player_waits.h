#pragma once

// Waits on the player's position and action: native script functions that hold a room's
// script (returning 0) until the player has fallen below a height, reached an x, or
// stopped acting on one of the room's floor colliders, and then return 2. They keep no
// state and read no argument.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The heights are tested two ways: "below" waits while y is not below the height (an
// unordered y waits), "at or below" ends once y is not above it (an unordered y ends).
int32_t WaitUntilPlayerBelowMinus50(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);
int32_t WaitUntilPlayerBelowMinus10(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);
int32_t WaitUntilPlayerAtOrBelowMinus60(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                        bool isInitialCall);
int32_t WaitUntilPlayerAtOrBelowMinus270(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                         bool isInitialCall);
// Ends once x is not below the value (an unordered x ends).
int32_t WaitUntilPlayerXAtLeast100(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
int32_t WaitUntilPlayerXAtLeast850(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);

// What a copy of the listed-floor wait has of its own: its room's list of four collider
// words.
struct ListedFloorCopy {
  guest::addr_t listed_colliders;
};
// Waits while the player stands on a listed collider in action 14 or 16.
int32_t WaitWhileActingOnListedFloor(guest::Rdram rdram, const ListedFloorCopy& copy, ScriptInstance script,
                                     bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitUntilPlayerBelowMinus50Copies[] = {
#include "copies/WaitUntilPlayerBelowMinus50.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitUntilPlayerBelowMinus10Copies[] = {
#include "copies/WaitUntilPlayerBelowMinus10.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitUntilPlayerAtOrBelowMinus60Copies[] = {
#include "copies/WaitUntilPlayerAtOrBelowMinus60.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitUntilPlayerAtOrBelowMinus270Copies[] = {
#include "copies/WaitUntilPlayerAtOrBelowMinus270.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitUntilPlayerXAtLeast100Copies[] = {
#include "copies/WaitUntilPlayerXAtLeast100.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitUntilPlayerXAtLeast850Copies[] = {
#include "copies/WaitUntilPlayerXAtLeast850.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, listed_colliders) {section, address, {listed_colliders}},
inline constexpr guest::CopyRow<ListedFloorCopy> kWaitWhileActingOnListedFloorCopies[] = {
#include "copies/WaitWhileActingOnListedFloor.inc"
};
#undef COPY_ROW

}  // namespace game
