#pragma once

// The tint selectors and tint colours of the map's models: native script functions with
// which room and battle scripts choose the tint mode of listed models, model groups, all
// models or the background, and store the blend, fog-tint and tint-pair colours.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (mode, list, value). List -1: every model's tint mode. Else mode 0: the list holds
// model ids, mode 1 model tree ids (low 16 bits), each word up to 0x0000FFFF; mode 2:
// the background's tint mode byte takes the value's low byte. Returns 2.
int32_t ApplyTintModeToModels(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// (mode, then nine values): mode 1 the blend colour from the first four, 2 the fog-tint
// parameters from all nine, 3 the tint pair from the first six; all ten are resolved
// whatever the mode. Returns 2.
int32_t StoreTintColors(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kApplyTintModeToModelsCopies[] = {
#include "copies/ApplyTintModeToModels.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStoreTintColorsCopies[] = {
#include "copies/StoreTintColors.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kApplyTintModeToModelsCounts[] = {
#include "copies/ApplyTintModeToModels.inc"
};
inline constexpr guest::CopyCount kStoreTintColorsCounts[] = {
#include "copies/StoreTintColors.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kApplyTintModeToModelsSize =
#include "copies/ApplyTintModeToModels.inc"
    ;
inline constexpr uint32_t kStoreTintColorsSize =
#include "copies/StoreTintColors.inc"
    ;
#undef COPY_SIZE

}  // namespace game
