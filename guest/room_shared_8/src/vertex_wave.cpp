// The vertex wave's geometry step and its display-list builder.

#include "room_shared_8/vertex_wave.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "entities_models/vertex_copies.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"

namespace game {

namespace vertex_wave {

// Bends a strip of vertices into a moving curve and draws it. appendGfx_vertex_wave has
// unkVtxFunc001 write the bent positions from the source vertices into a copy, adds a display-list
// call for that copy, and then moves the phase on. Both share the phase word: from 0 up the wave
// runs, and a negative phase stands still until NPC 0 plays one of the restart animations.
constexpr int16_t kFlatReach = 30;  // vertices up to here stay as they are
constexpr int32_t kSegment = 10;
constexpr float kSegmentLength = 10.0f, kBaseTurn = 15.0f, kWaveTurn = 40.0f;
constexpr int32_t kFullTurn = 360;

// The heading of segment i: i/15 radians plus i/40 of the phase's sine.
float segment_heading(guest::Rdram rdram, int32_t i, int32_t phase) {
  // Segment 0 has heading 0 at every phase, so the bend starts level with the flat part. Segment 3
  // at phase 90 has 3/15 + 3/40 = 0.275 radians.
  const float s = call::sine_degrees(rdram, static_cast<float>(phase));
  return static_cast<float>(i) / kBaseTurn + static_cast<float>(i) / kWaveTurn * s;
}

}  // namespace vertex_wave

void unkVtxFunc001(guest::Rdram rdram, const guest::NoCopyValues&, guest::addr_t source, guest::addr_t destination,
                   int32_t count, guest::addr_t phase_word) {
  using namespace vertex_wave;
  int32_t phase = guest::load<int32_t>(rdram, phase_word);
  // Without NPC 0 the wave is not restarted (the game reads the record unchecked).
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, 0);
  // Only a negative phase is restarted, so an animation that lasts many frames does not hold the
  // wave at its start.
  if (npc.address() != 0 && phase < 0 && std::ranges::count(kVertexWaveRestartAnimations, npc.animation().get()) != 0) {
    phase = 0;
    guest::store<int32_t>(rdram, phase_word, 0);
  }
  for (int32_t k = 0; k < count; ++k) {
    const ListVertex src(rdram, source + 16 * static_cast<guest::addr_t>(k));
    const int16_t x = src.x();
    if (x <= kFlatReach)
      continue;
    // A vertex at x 57 is 27 into the bend: two whole segments and a rest of 7.
    const int32_t reach = x - kFlatReach, segments = reach / kSegment, rest = reach - kSegment * segments;
    float sum_x = 0.0f, sum_y = 0.0f;
    for (int32_t i = 0; i < segments; ++i) {
      const float h = segment_heading(rdram, i, phase);
      // Each segment is laid on the end of the one before at its own heading, so the strip curves
      // without stretching.
      sum_x = sum_x + kSegmentLength * call::cosine_radians(rdram, h);
      sum_y = sum_y + kSegmentLength * call::sine_radians(rdram, h);
    }
    // The rest follows the heading of the next segment, so vertices on either side of a segment's
    // end still join up.
    const float h = segment_heading(rdram, segments, phase);
    sum_x = sum_x + static_cast<float>(rest) * call::cosine_radians(rdram, h);
    sum_y = sum_y + static_cast<float>(rest) * call::sine_radians(rdram, h);
    const ListVertex dst(rdram, destination + 16 * static_cast<guest::addr_t>(k));
    // The height is added to the source's y, not the copy's, so the bend does not build up from
    // frame to frame. The vertex's other fields are not written here.
    dst.x() = static_cast<int16_t>(guest::trunc_w(sum_x));
    dst.y() = static_cast<int16_t>(guest::trunc_w(static_cast<float>(src.y().get()) + sum_y));
  }
}

int32_t appendGfx_vertex_wave(guest::Rdram rdram, const VertexWaveCopy& copy, int32_t) {
  using namespace vertex_wave;
  const VertexCopyView vertices = get_vertex_copy(rdram, copy.vertex_copy);
  // The copy must be filled before the flip below, which supplies the address the display list
  // calls.
  guest::call_copy<&unkVtxFunc001>(rdram, copy.geometry_step, vertices.source, vertices.copy, vertices.count,
                                   copy.phase_word);
  const guest::addr_t head = data::display_list_head(rdram);
  // Claims the eight bytes of one command by moving the head on; the two words then go in at the
  // old head.
  data::display_list_head(rdram) = head + 8;
  guest::store<uint32_t>(rdram, head, gbi::call_list(0).w0);
  guest::store<uint32_t>(rdram, head + 4, call::model_vertex_copy_flip(rdram, copy.vertex_copy));
  int32_t phase = guest::load<int32_t>(rdram, copy.phase_word);
  // A wave runs through one turn: at 360 or more the phase becomes kVertexWaveStopped instead of
  // wrapping.
  if (phase >= 0)
    phase += kVertexWavePhaseStep;
  if (phase >= kFullTurn)
    phase = kVertexWaveStopped;
  guest::store<int32_t>(rdram, copy.phase_word, phase);
  return -1;
}

}  // namespace game
