#pragma once

// Small forms several effect overlays share: the frame counter that starts again past
// 324000, a float scaled by an overlay's double, the group fades, and the matrix of a
// tumbling sprite in a group's camera-facing frame.

#include <cstdint>

#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "guest/frame.h"

namespace game {

// A frame counter one frame on: past 324000 it starts again at `restart`.
inline int32_t next_frame_count(int32_t count, int32_t restart) {
  constexpr int32_t kFrameCountTop = 324000;
  const int32_t next = count + 1;
  return next > kFrameCountTop ? restart : next;
}

// v x factor in double precision, rounded to single.
inline float scaled(float v, double factor) { return static_cast<float>(static_cast<double>(v) * factor); }

// An alpha moved toward 255 by a rate, and one scaled down by a factor (in double
// precision, truncated).
inline int32_t faded_in(int32_t alpha, double rate) {
  return static_cast<int32_t>(static_cast<double>(alpha) + static_cast<double>(255 - alpha) * rate);
}
inline int32_t faded_out(int32_t alpha, double factor) {
  return static_cast<int32_t>(static_cast<double>(alpha) * factor);
}

// A sprite's matrix into `out`: placed at its offset in the group's frame `base`, rolled
// by `roll` degrees about z and turned by `turn` about y; `scratch` is a matrix of the
// caller's.
inline void place_tumbling_sprite(guest::Rdram rdram, FloatMatrix base, FloatMatrix scratch, FloatMatrix out, float x,
                                  float y, float z, float roll, float turn) {
  fxlib::mtx_translate(rdram, scratch.address(), x, y, z);
  fxlib::mtx_multiply(rdram, scratch.address(), base.address(), out.address());
  fxlib::mtx_rotate(rdram, scratch.address(), roll, 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, scratch.address(), out.address(), out.address());
  fxlib::mtx_rotate(rdram, scratch.address(), turn, 0.0f, 1.0f, 0.0f);
  fxlib::mtx_multiply(rdram, scratch.address(), out.address(), out.address());
}

// A block of `bytes` inside the frame's list, which the list branches over; its address.
inline guest::addr_t reserve_in_list(guest::Rdram rdram, uint32_t bytes) {
  const guest::addr_t branch = data::display_list_head(rdram);
  const guest::addr_t block = branch + 8;
  gfx_store(rdram, branch, gbi::branch_list(block + bytes));
  data::display_list_head(rdram) = block + bytes;
  return block;
}

// The quads of a strip of `pairs` vertex pairs loaded from slot 0 (pair k in slots 2k and
// 2k + 1), two triangles each; the first quad's corners are written turned.
inline void append_strip_quads(guest::Rdram rdram, uint32_t pairs) {
  gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {1, 2, 3}));
  for (uint32_t j = 1; j + 1 < pairs; ++j)
    gfx_append(rdram, gbi::two_triangles({2 * j + 1, 2 * j, 2 * j + 2}, {2 * j + 3, 2 * j + 1, 2 * j + 2}));
}

// A group of tumbling sprites round its header's point, facing the camera: parts 1 on,
// each placed by place_tumbling_sprite in the header's frame and drawn with `sprite_list`.
template <class Part>
void draw_tumbling_group(guest::Rdram rdram, EffectObject effect, uint32_t sprite_list) {
  const Part header = effect_part<Part>(rdram, effect, 0);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const FloatMatrix base = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), header.x(), header.y(), header.z());
  face_current_camera(rdram, step);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), base.address());
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Part p = effect_part<Part>(rdram, effect, i);
    place_tumbling_sprite(rdram, base, step, placed, p.x(), p.y(), p.z(), p.roll(), p.turn());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(sprite_list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}

}  // namespace game
