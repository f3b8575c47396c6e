#pragma once

// Custom display-list builders of rooms: one makes the models of its slot pulse in size
// with a scale matrix, two recolour a vertex copy with two travelling sine waves and call
// the copy's display list. The model system calls each with its slot number.

#include "guest/copy.h"

namespace game {

// What a builder's copy has of its own: its phase word in the room's data, and for the
// pulse the room's double it pulses about.
struct PulseScaleCopy {
  guest::addr_t phase;
  guest::addr_t pulse_base;
};
struct VertexColourWaveCopy {
  guest::addr_t phase;
};

// A scale of D + sin(phase) / 4 onto the model-view matrix; the phase advances by 409.
void pulse_scale_builder(guest::Rdram rdram, const PulseScaleCopy& copy, int32_t slot);
// Vertex copy 0 (or 2) recoloured by the phase, its display list called; the phase
// advances by 595.
void vertex_colour_wave_copy0(guest::Rdram rdram, const VertexColourWaveCopy& copy, int32_t slot);
void vertex_colour_wave_copy2(guest::Rdram rdram, const VertexColourWaveCopy& copy, int32_t slot);

inline constexpr uint16_t kPulseScaleStep = 409, kVertexColourWaveStep = 595;

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, phase, pulse_base) {section, address, {phase, pulse_base}},
inline constexpr guest::CopyRow<PulseScaleCopy> kPulseScaleBuilderCopies[] = {
#include "copies/pulse_scale_builder.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, phase) {section, address, {phase}},
inline constexpr guest::CopyRow<VertexColourWaveCopy> kVertexColourWaveCopy0Copies[] = {
#include "copies/vertex_colour_wave_copy0.inc"
};
inline constexpr guest::CopyRow<VertexColourWaveCopy> kVertexColourWaveCopy2Copies[] = {
#include "copies/vertex_colour_wave_copy2.inc"
};
#undef COPY_ROW

}  // namespace game
