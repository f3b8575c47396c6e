#pragma once

// The part-defence and equipment-level readers: native script functions with which four
// battle areas read the base defence of one part of an actor and the player's jump and
// hammer levels into script variables.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (actor id, the script's own for -127; part index; variable): the value under key 1 of
// the part's defence table (0 when it has none) into the variable. Returns 2.
int32_t GetPartBaseDefense(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// (variable, variable): the jump-equipment and hammer levels, signed. Returns 2.
int32_t GetEquipmentLevels(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPartBaseDefenseCopies[] = {
#include "copies/GetPartBaseDefense.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetEquipmentLevelsCopies[] = {
#include "copies/GetEquipmentLevels.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetPartBaseDefenseCounts[] = {
#include "copies/GetPartBaseDefense.inc"
};
inline constexpr guest::CopyCount kGetEquipmentLevelsCounts[] = {
#include "copies/GetEquipmentLevels.inc"
};
#undef COPY_COUNT

}  // namespace game
