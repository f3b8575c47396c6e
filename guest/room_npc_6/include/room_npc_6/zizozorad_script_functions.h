#pragma once

// The two script functions that the ground spell casters' rooms carry beside the caster's
// root for their scripts: `ZizozoradAI_Restart` puts the caster back at the start of its
// cycle, opaque and in animation entry 2; `ZizozoradAI_ResetAppearance` makes it opaque
// and clears the image effect of its sprite. Both finish on their first call. Every such
// room carries its own copy of each.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/copy.h"

namespace game {

int32_t ZizozoradAI_Restart(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t ZizozoradAI_ResetAppearance(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAIRestartCopies[] = {
#include "copies/ZizozoradAI_Restart.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kZizozoradAIResetAppearanceCopies[] = {
#include "copies/ZizozoradAI_ResetAppearance.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kZizozoradAIRestartCounts[] = {
#include "copies/ZizozoradAI_Restart.inc"
};
inline constexpr guest::CopyCount kZizozoradAIResetAppearanceCounts[] = {
#include "copies/ZizozoradAI_ResetAppearance.inc"
};
#undef COPY_COUNT

}  // namespace game
