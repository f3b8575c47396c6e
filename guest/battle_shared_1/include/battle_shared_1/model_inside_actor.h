#pragma once

// The test whether a model's centre lies inside the upright cylinder of any battle actor
// (the player, the partner, an enemy, or an enemy's part placed on its own), which some
// battle areas carry three times over.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (model id): local word 2 becomes 1 when a body holds the model's centre, else 0.
// Returns 2.
int32_t IsModelInsideAnyActor(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kIsModelInsideAnyActorCopies[] = {
#include "copies/IsModelInsideAnyActor.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kIsModelInsideAnyActorCounts[] = {
#include "copies/IsModelInsideAnyActor.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kIsModelInsideAnyActorSize =
#include "copies/IsModelInsideAnyActor.inc"
    ;
#undef COPY_SIZE

}  // namespace game
