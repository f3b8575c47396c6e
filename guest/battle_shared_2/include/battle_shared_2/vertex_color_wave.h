#pragma once

// The stage vertex colour wave and bob offset: a custom display-list builder with which
// four battle areas recolour a model's vertex copy with a sine wave every frame, and the
// native script function that turns a counter into a small vertical bob.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a builder copy has of its own: its array of sixteen 16-bit phase words, one per
// custom display-list slot.
struct VertexColorWaveCopy {
  guest::addr_t phase_array;
};

// For custom display-list slot n (0 to 15): recolours the current buffer of vertex copy
// n by the slot's phase, appends a call of that buffer's display list, flips the copy to
// its other buffer and advances the phase by 595. A slot outside 0 to 15, or a copy
// without buffers, gets nothing.
void appendGfx_vertex_color_wave(guest::Rdram rdram, const VertexColorWaveCopy& copy, int32_t slot);
// (counter, X, Y, Z): 0, the bob for counter / 10 steps of 8 degrees (-10 to 10), 0.
// Returns 2.
int32_t GetBobOffset(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

inline constexpr uint16_t kVertexColorWaveStep = 595;

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, phase_array) {section, address, {phase_array}},
inline constexpr guest::CopyRow<VertexColorWaveCopy> kAppendGfxVertexColorWaveCopies[] = {
#include "copies/appendGfx_vertex_color_wave.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetBobOffsetCopies[] = {
#include "copies/GetBobOffset.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kAppendGfxVertexColorWaveCounts[] = {
#include "copies/appendGfx_vertex_color_wave.inc"
};
inline constexpr guest::CopyCount kGetBobOffsetCounts[] = {
#include "copies/GetBobOffset.inc"
};
#undef COPY_COUNT

}  // namespace game
