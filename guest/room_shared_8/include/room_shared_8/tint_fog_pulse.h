#pragma once

// The tint fog pulse of three rooms: a set of models switched to tint mode 2 whose
// primitive alpha pulses with two superposed sine waves of a cycle word the room keeps,
// in four modes of amplitude and fog start, and the switch back to tint selector 0.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of the pulse has of its own: its room's cycle word (f32, degrees) and its
// room's scale constant (f64) of the distance mode.
struct TintFogPulseCopy {
  guest::addr_t cycle_word;
  guest::addr_t distance_scale;
};
// (mode, list): the models of the list (0: every model) take tint mode 2 on the initial
// call; every call advances the cycle and sets the tint colours. Mode 1: the amplitude
// falls off with the player's distance along x from -75 and is scaled by room variable
// 0, and the call ends (2) once that variable is 0 or less; mode 2: the fog starts at 995
// less the variable; mode 10: nothing is set. Returns 0 otherwise.
int32_t AnimateModelTintFog(guest::Rdram rdram, const TintFogPulseCopy& copy, ScriptInstance script,
                            bool isInitialCall);
// (list): the models of the list (0: every model) take tint selector 0. Returns 2.
int32_t ResetModelTintSelector(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

inline constexpr int32_t kTintFogDistanceMode = 1, kTintFogVariableStartMode = 2, kTintFogIdleMode = 10;

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, cycle_word, distance_scale) {section, address, {cycle_word, distance_scale}},
inline constexpr guest::CopyRow<TintFogPulseCopy> kAnimateModelTintFogCopies[] = {
#include "copies/AnimateModelTintFog.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kResetModelTintSelectorCopies[] = {
#include "copies/ResetModelTintSelector.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAnimateModelTintFogCounts[] = {
#include "copies/AnimateModelTintFog.inc"
};
inline constexpr guest::CopyCount kResetModelTintSelectorCounts[] = {
#include "copies/ResetModelTintSelector.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kAnimateModelTintFogSize =
#include "copies/AnimateModelTintFog.inc"
    ;
inline constexpr uint32_t kResetModelTintSelectorSize =
#include "copies/ResetModelTintSelector.inc"
    ;
#undef COPY_SIZE

}  // namespace game
