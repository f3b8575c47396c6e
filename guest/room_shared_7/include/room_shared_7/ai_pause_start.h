#pragma once

// The start of an NPC's pause (AI state 2) that most room behaviours share, each room's
// roots calling the copy in their own overlay: the pause timer drawn from the settings'
// pause time, the NPC turned by a random whole number of degrees from -90 to +90 and put
// into its standing animation, and the behaviour moved on to state 3, which counts the
// pause down.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// The territory view is not read.
void ai_pause_start(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, NpcAiSettings settings,
                    AiTerritoryView view);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kAiPauseStartCopies[] = {
#include "copies/ai_pause_start.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAiPauseStartCounts[] = {
#include "copies/ai_pause_start.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kAiPauseStartSize =
#include "copies/ai_pause_start.inc"
    ;
#undef COPY_SIZE

}  // namespace game
