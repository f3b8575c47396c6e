#pragma once

// Whether a map model's centre lies inside a character: the native script function with
// which rooms test the model against the collision cylinders of the player, the partner's
// NPC and the NPCs of ids 0 to 63, each lowered by 1.5.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (model id): local word 2 receives 1 when a cylinder holds the model's centre, else 0.
// Returns 2.
int32_t CheckModelInsideCharacters(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCheckModelInsideCharactersCopies[] = {
#include "copies/CheckModelInsideCharacters.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCheckModelInsideCharactersCounts[] = {
#include "copies/CheckModelInsideCharacters.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kCheckModelInsideCharactersSize =
#include "copies/CheckModelInsideCharacters.inc"
    ;
#undef COPY_SIZE

}  // namespace game
