// The stage vertex colour wave and bob offset, one shared unit of the battle areas'
// source files that include it.

#include "battle_shared_2/vertex_color_wave.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Recolours a slot's vertex copy in a moving wave and appends its display list, and separately
// turns a script's count into a vertical offset. The wave takes two sine angles per vertex from a
// 16-bit phase kept for each slot, and stores the phase moved on for the next call. The offset
// keeps no state.
constexpr int kRed = 0, kGreen = 1, kBlue = 2;  // the vertex's colour bytes
constexpr int32_t kWaveRange = 155, kBlueBase = 100, kGreenBase = 50;
constexpr uint32_t kHalfTurn = 0x8000;

// Vertices run at one, two or three times the phase by index modulo 3: vertex 4 gets 4 + 2p, cut
// to 16 bits.
uint16_t sine_angle_1(uint32_t v, uint32_t p) { return static_cast<uint16_t>(v + ((v % 3) + 1) * p); }
// Only bits 15 and 14 of the phase count here.
uint16_t sine_angle_2(uint32_t v, uint32_t p) {
  // The result is v or v plus half a turn. With p = 0x8000, vertex 0 gives 0x8000 and vertex 2
  // gives 2.
  return static_cast<uint16_t>(v + ((v / 2 % 3) + 1) * kHalfTurn * (p >> 15) - ((p >> 14) << 15));
}

constexpr float kTwoPi = 6.28318f;
constexpr float kDegreesPerTurn = 360.0f, kDegreesPerStep = 8.0f, kBobHeight = 10.0f;
constexpr int32_t kCountsPerStep = 10;

}  // namespace

void appendGfx_vertex_color_wave(guest::Rdram rdram, const VertexColorWaveCopy& copy, int32_t slot) {
  if (slot < 0 || slot >= kVertexCopySlots)
    return;
  const VertexCopyView vertices = get_vertex_copy(rdram, slot);
  if (vertices.copy == 0)
    return;
  const guest::addr_t phase = copy.phase_array + 2 * static_cast<uint32_t>(slot);
  const uint32_t p = guest::load<uint16_t>(rdram, phase);
  for (uint32_t v = 0; static_cast<int32_t>(v) < vertices.count; ++v) {
    const ListVertex vertex = ListVertex(rdram, vertices.copy).at(static_cast<int32_t>(v));
    const int32_t t = (call::sine_s16(rdram, sine_angle_1(v, p)) + 0x8000) >> 1;
    // t lies in 0 to 0x7FFF, so w is at most 154 and both sums fit a byte. A sine of 0 gives w =
    // 77, blue 177 and green 127.
    const int32_t w = (t * kWaveRange) >> 15;
    vertex.colour(kBlue) = static_cast<uint8_t>(w + kBlueBase);
    vertex.colour(kGreen) = static_cast<uint8_t>(w + kGreenBase);
    const int32_t s2 = call::sine_s16(rdram, sine_angle_2(v, p));
    const uint32_t red = vertex.colour(kRed);
    // Red is scaled from its present value, not replaced: with s2 = 0, 200 becomes 100.
    vertex.colour(kRed) = static_cast<uint8_t>((static_cast<uint32_t>(s2 + 0x8000) * red) >> 16);
  }
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, slot)));
  guest::store<uint16_t>(rdram, phase, static_cast<uint16_t>(p + kVertexColorWaveStep));
}

int32_t GetBobOffset(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Whole division makes the offset move in steps: 20 to 29 give q = 2, 16 degrees and y = 2.
  const int32_t q = args.next_int() / kCountsPerStep;
  const int32_t out_x = args.next_raw(), out_y = args.next_raw(), out_z = args.next_raw();
  const float theta = static_cast<float>(q) * kTwoPi / kDegreesPerTurn * kDegreesPerStep;
  const int32_t y = guest::trunc_w(call::sine_radians(rdram, theta) * kBobHeight);
  call::evt_store_int(rdram, script, out_x, 0);
  call::evt_store_int(rdram, script, out_y, y);
  call::evt_store_int(rdram, script, out_z, 0);
  return kScriptDoneGoOn;
}

}  // namespace game
