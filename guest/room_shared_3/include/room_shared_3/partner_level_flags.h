#pragma once

// The room unit's small script functions of sixteen rooms: a partner's level raised by
// one, the current partner's name put into a text variable, an effect instance asked to
// end, and the encounter hold flag set and cleared; and the wait of two further rooms
// until one value of the game reads their constant.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of the wait has of its own: the global it reads, its width in bytes (read
// signed) and the value it waits for.
struct GlobalValueWaitCopy {
  uint32_t global;
  uint32_t width;
  int32_t value;
};

// Adds one to the level byte of the partner of argument 0 (a level of 255 becomes 0) and
// stores the new level, read signed, in the variable of argument 1. Returns 2.
int32_t IncrementPartnerLevel(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Text variable 0 := the name message of the partner the player has out. Returns 2.
int32_t StoreCurrentPartnerName(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// Sets the end request in the flags of the effect instance whose address argument 0
// gives. Returns 2.
int32_t DismissEffectInstance(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Set and clear the encounter hold flag of the game flags, every other bit kept. Return 2.
int32_t SetEncounterHoldFlag(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t ClearEncounterHoldFlag(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// Returns 2 when the copy's global equals its value, else 0 (called again next frame).
int32_t WaitForGlobalValue(guest::Rdram rdram, const GlobalValueWaitCopy& copy, ScriptInstance script,
                           bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kIncrementPartnerLevelCopies[] = {
#include "copies/IncrementPartnerLevel.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStoreCurrentPartnerNameCopies[] = {
#include "copies/StoreCurrentPartnerName.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDismissEffectInstanceCopies[] = {
#include "copies/DismissEffectInstance.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetEncounterHoldFlagCopies[] = {
#include "copies/SetEncounterHoldFlag.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearEncounterHoldFlagCopies[] = {
#include "copies/ClearEncounterHoldFlag.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, global, width, value) {section, address, {global, width, value}},
inline constexpr guest::CopyRow<GlobalValueWaitCopy> kWaitForGlobalValueCopies[] = {
#include "copies/WaitForGlobalValue.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kIncrementPartnerLevelCounts[] = {
#include "copies/IncrementPartnerLevel.inc"
};
inline constexpr guest::CopyCount kStoreCurrentPartnerNameCounts[] = {
#include "copies/StoreCurrentPartnerName.inc"
};
inline constexpr guest::CopyCount kDismissEffectInstanceCounts[] = {
#include "copies/DismissEffectInstance.inc"
};
inline constexpr guest::CopyCount kSetEncounterHoldFlagCounts[] = {
#include "copies/SetEncounterHoldFlag.inc"
};
inline constexpr guest::CopyCount kClearEncounterHoldFlagCounts[] = {
#include "copies/ClearEncounterHoldFlag.inc"
};
inline constexpr guest::CopyCount kWaitForGlobalValueCounts[] = {
#include "copies/WaitForGlobalValue.inc"
};
#undef COPY_COUNT

}  // namespace game
