#pragma once

// The ground spell caster's casting states that follow its root's watch: the recovery
// after a launch (state 24), which holds the caster for its timer and then sends it back
// to its wait before the next vanish. Every room that has such casters carries its own
// copy.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

// State 24: the frames after the launch; then the idle animation, a 3-frame wait and
// state 0.
void zizozorad_ai_cast_recover(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               NpcAiSettings settings, AiTerritoryView view);

// The copies and what the descriptions count of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAiCastRecoverCopies[] = {
#include "copies/zizozorad_ai_cast_recover.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZizozoradAiCastRecoverCounts[] = {
#include "copies/zizozorad_ai_cast_recover.inc"
};
#undef COPY_COUNT

}  // namespace game
