#pragma once

// Texture-pan scrolling, the native script functions that rooms (and three battle
// areas) call to keep the textures of one texture-pan unit sliding. The calling
// script's local words hold the inputs: word 0 the unit, words 1 to 4 the speeds of the
// four channels (first U, first V, second U, second V), words 5 to 8 their intervals
// and words 9 to 12 their running offsets. Each call steps the offsets, keeps them
// within one period of 0x20000 (one correction per step), writes all four to the unit
// and returns 0: the command never finishes by itself.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Steps channel c when its counter (the script's scratch word c) is 0; every channel
// counts the calls up to its interval, 1 or less meaning every call. The counters
// start at 0 on the command's first call.
int32_t ScrollTexPanOffsets(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);

// Steps every channel on every call; the intervals and counters are not used.
int32_t ScrollTexPanOffsetsEveryStep(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                     bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kScrollTexPanOffsetsCopies[] = {
#include "copies/ScrollTexPanOffsets.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kScrollTexPanOffsetsEveryStepCopies[] = {
#include "copies/ScrollTexPanOffsetsEveryStep.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kScrollTexPanOffsetsCounts[] = {
#include "copies/ScrollTexPanOffsets.inc"
};
inline constexpr guest::CopyCount kScrollTexPanOffsetsEveryStepCounts[] = {
#include "copies/ScrollTexPanOffsetsEveryStep.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kScrollTexPanOffsetsSize =
#include "copies/ScrollTexPanOffsets.inc"
    ;
inline constexpr uint32_t kScrollTexPanOffsetsEveryStepSize =
#include "copies/ScrollTexPanOffsetsEveryStep.inc"
    ;
#undef COPY_SIZE

}  // namespace game
