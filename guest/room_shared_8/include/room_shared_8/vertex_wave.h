#pragma once

// The vertex wave of three rooms: two map models whose vertices past x = 30 are laid
// again along a curling chain of 10-unit segments every frame, the curl running through
// one sine cycle of a phase word (0 to 356 in steps of 4, then stopped at -1) that NPC 0
// restarts while it plays one of two animations.

#include "guest/copy.h"

namespace game {

// The geometry step: bends `count` vertices of `source` into `destination` (x and y
// only) by the phase word at `phase_word`, which it first restarts at 0 when the wave is
// stopped and NPC 0 plays animation 0xB60001 or 0xB60009.
void unkVtxFunc001(guest::Rdram rdram, const guest::NoCopyValues& copy, guest::addr_t source, guest::addr_t destination,
                   int32_t count, guest::addr_t phase_word);

// What a builder copy has of its own: its vertex copy, its phase word and its room's
// copy of the geometry step.
struct VertexWaveCopy {
  int32_t vertex_copy;
  guest::addr_t phase_word;
  guest::addr_t geometry_step;  // unkVtxFunc001 in the same room
};
// The custom display-list builder: bends the vertex copy's current buffer, appends a call
// of its display list, flips the copy and advances the phase. The slot is not read;
// returns -1.
int32_t appendGfx_vertex_wave(guest::Rdram rdram, const VertexWaveCopy& copy, int32_t slot);

inline constexpr uint32_t kVertexWaveRestartAnimations[] = {0xB60001, 0xB60009};
inline constexpr int32_t kVertexWavePhaseStep = 4, kVertexWaveStopped = -1;

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kUnkVtxFunc001Copies[] = {
#include "copies/unkVtxFunc001.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, n, phase_word, geometry_step) \
  {section, address, {static_cast<int32_t>(n), phase_word, geometry_step}},
inline constexpr guest::CopyRow<VertexWaveCopy> kAppendGfxVertexWaveCopies[] = {
#include "copies/appendGfx_vertex_wave.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kUnkVtxFunc001Counts[] = {
#include "copies/unkVtxFunc001.inc"
};
inline constexpr guest::CopyCount kAppendGfxVertexWaveCounts[] = {
#include "copies/appendGfx_vertex_wave.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kUnkVtxFunc001Size =
#include "copies/unkVtxFunc001.inc"
    ;
inline constexpr uint32_t kAppendGfxVertexWaveSize =
#include "copies/appendGfx_vertex_wave.inc"
    ;
#undef COPY_SIZE

}  // namespace game
