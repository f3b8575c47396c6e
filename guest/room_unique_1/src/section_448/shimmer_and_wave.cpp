// Room hos_03's vertex animation: a model turning to and fro with shimmering colours, and
// a travelling wave through another's heights; and its script function that does nothing.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "game_data/matrix.h"
#include "hos_vertex_shimmer.h"
#include "room_unique_1/hos_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace hos_03_vertices {

// Animates two vertex copies, one swayed by a matrix and recoloured, the other with its heights
// shifted in a wave. Each effect reads a 16-bit phase from the room's data, draws with it and then
// advances it, so speed depends on how often the draw functions run.
constexpr int32_t kShimmerCopy = 1, kWaveCopy = 0;
// A phase wraps at 65536, so a sway takes 64 draws, a shimmer about 40 and the wave's phase about
// 402.
constexpr uint16_t kSwayStep = 1024, kShimmerStep = 1638, kWaveStep = 163;
constexpr uint32_t kWaveSpacing = 10922;  // a sixth of a turn from one vertex to the next

}  // namespace hos_03_vertices

void hos_03_draw_swaying_shimmer(guest::Rdram rdram) {
  using namespace hos_03_vertices;
  const uint16_t sway = data::hos_03_sway_phase(rdram);
  // Scales the 16-bit sine to a swing of 45 degrees either way: a sine of 16384 gives 22.5.
  const float degrees = static_cast<float>(call::sine_s16(rdram, sway)) * (1.0f / 32768.0f) * 45.0f;
  data::hos_03_sway_phase(rdram) = static_cast<uint16_t>(sway + kSwayStep);
  const FixedMatrix slot(rdram, take_matrix_slot(rdram));
  call::mtx_rotate_axis(rdram, slot, degrees, 0.0f, 1.0f, 0.0f);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, gfx_physical(slot.address())));
  hos_vertex_shimmer::recolour(rdram, kShimmerCopy, data::hos_03_shimmer_phase(rdram), {100.0, 100.0, 0.0});
  // With culling off, both faces stay visible while the model turns.
  gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack));
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, kShimmerCopy)));
  data::hos_03_shimmer_phase(rdram) = static_cast<uint16_t>(data::hos_03_shimmer_phase(rdram) + kShimmerStep);
}
GUEST_FUNCTION(kHos03Section, 0x8024033C, hos_03_draw_swaying_shimmer)

void hos_03_draw_vertex_wave(guest::Rdram rdram) {
  using namespace hos_03_vertices;
  const VertexCopyView copy = get_vertex_copy(rdram, kWaveCopy);
  const uint32_t p = data::hos_03_wave_phase(rdram);
  for (int32_t i = 0; i < copy.count; ++i) {
    // Vertices take the phase at one, two or three times its speed in turn. These whole multiples
    // keep the wave from jumping when the phase wraps at 65536.
    const uint32_t k = static_cast<uint32_t>(i % 3) + 1;
    const uint16_t angle = static_cast<uint16_t>(k * p + kWaveSpacing * static_cast<uint32_t>(i));
    const int32_t d = call::sine_s16(rdram, angle) * 50 / 32768;
    // The height is built from the source and not from the copy, so offsets don't pile up from
    // draw to draw. A sine of 16384 raises the vertex by 25.
    ListVertex(rdram, copy.copy).at(i).y() = static_cast<int16_t>(ListVertex(rdram, copy.source).at(i).y() + d);
  }
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, kWaveCopy)));
  data::hos_03_wave_phase(rdram) = static_cast<uint16_t>(p + kWaveStep);
}
GUEST_FUNCTION(kHos03Section, 0x802407E8, hos_03_draw_vertex_wave)

int32_t hos_03_Done(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kHos03Section, 0x8024249C, hos_03_Done)

}  // namespace game
