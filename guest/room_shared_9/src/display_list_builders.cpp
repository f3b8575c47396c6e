// The rooms' custom display-list builders.

#include "room_shared_9/display_list_builders.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"

namespace game {

namespace {

// Builds two animated effects straight into the frame's display list: a uniform scale that pulses,
// and model vertices recoloured by sine waves. Both take their time from a 16-bit phase in guest
// memory, use it, then store it back advanced, so the speed follows how often the builder is
// called. The phase wraps at 65536, which is one full turn of the sine, so the motion has no jump
// there.
constexpr float kSineScale = 1.0f / 32768.0f;
constexpr double kQuarter = 0.5;  // applied twice
constexpr int kRed = 0, kGreen = 1, kBlue = 2;  // the vertex's colour bytes
constexpr int32_t kWaveRange = 155, kColourBase = 100;
constexpr uint32_t kHalfTurn = 0x8000;

// The frame's display list: a multiply of the matrix onto the model-view matrix, no push.
constexpr uint32_t kMultiplyModelView = 0xDA380001;

void recolour_and_call(guest::Rdram rdram, const VertexColourWaveCopy& copy, int32_t vertex_copy) {
  const VertexCopyView vertices = get_vertex_copy(rdram, vertex_copy);
  for (uint32_t i = 0; static_cast<int32_t>(i) < vertices.count; ++i) {
    const uint32_t p = guest::load<uint16_t>(rdram, copy.phase);
    const ListVertex vertex = ListVertex(rdram, vertices.copy).at(static_cast<int32_t>(i));
    // The phase runs one, two or three times as fast for neighbouring vertices, and the cast to 16
    // bits wraps the sum into one turn.
    const int32_t s1 = call::sine_s16(rdram, static_cast<uint16_t>(i + p * (i % 3 + 1)));
    // Moves the sine from its signed range to 0 to 32767, so the level runs from 100 to 254. A
    // sine of 0 gives 16384, then 77 after the division, and a level of 177.
    const int32_t w = (s1 + 0x8000) / 2;
    const auto level = static_cast<uint8_t>(kColourBase + w * kWaveRange / 32768);
    vertex.colour(kRed) = level;
    vertex.colour(kGreen) = level;
    const uint32_t k = i / 2 % 3 + 1;
    const int32_t s2 =
        call::sine_s16(rdram, static_cast<uint16_t>(i + k * kHalfTurn * (p >> 15) - (p >> 14) * kHalfTurn));
    const uint32_t red = vertex.colour(kRed);
    // Blue is a fraction of red, so it can't exceed it: s2 = 0 with red 177 gives 88.
    vertex.colour(kBlue) = static_cast<uint8_t>(static_cast<uint32_t>(s2 + 0x8000) * red / 65536);
  }
  // The flip follows the loop, once the colours are written, and the list address it returns is
  // the one called.
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, vertex_copy)));
  guest::store<uint16_t>(rdram, copy.phase,
                         static_cast<uint16_t>(guest::load<uint16_t>(rdram, copy.phase) + kVertexColourWaveStep));
}

}  // namespace

void pulse_scale_builder(guest::Rdram rdram, const PulseScaleCopy& copy, int32_t) {
  const uint16_t phase = guest::load<uint16_t>(rdram, copy.phase);
  const float f = static_cast<float>(call::sine_s16(rdram, phase)) * kSineScale;
  // The sine adds at most a quarter either way to the base, so a base of 1.0 would pulse between
  // about 0.75 and 1.25.
  const auto scale =
      static_cast<float>(static_cast<double>(f) * kQuarter * kQuarter + guest::load<double>(rdram, copy.pulse_base));
  guest::store<uint16_t>(rdram, copy.phase, static_cast<uint16_t>(phase + kPulseScaleStep));
  const guest::addr_t matrix = take_matrix_slot(rdram);
  call::mtx_scale(rdram, FixedMatrix(rdram, matrix), scale, scale, scale);
  // Without a push, the scale stays on the current matrix for what is drawn next.
  gfx_append(rdram, gbi::Command{kMultiplyModelView, matrix});
}

void vertex_colour_wave_copy0(guest::Rdram rdram, const VertexColourWaveCopy& copy, int32_t) {
  recolour_and_call(rdram, copy, 0);
}

void vertex_colour_wave_copy2(guest::Rdram rdram, const VertexColourWaveCopy& copy, int32_t) {
  recolour_and_call(rdram, copy, 2);
}

}  // namespace game
