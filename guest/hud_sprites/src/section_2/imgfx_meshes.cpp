// Drawing an image through an image effect: the image becomes the current image, a mesh
// of vertices is built for it by the instance's mesh kind (strips, a grid or a keyframe
// animation read from the cartridge), a wave moves the vertices, per-vertex colours are
// copied in, and the mesh's commands are appended.

#include <cstdio>

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "hud_sprites/imgfx.h"

namespace game {

namespace {

// Turns the image being drawn into vertices and passes them on to the code that appends display
// commands. imgfx_render_image copies the caller's image into one shared current image, and
// imgfx_make_mesh picks a builder that reads it, then applies the wave and the vertex colours.
// Strips and grids take vertices from the frame's shared buffer and advance its count, while a
// keyframe animation fills a buffer of its own instance. The first and last vertex stored in the
// instance carry the range between these steps. Flags raised while the animation steps decide what
// the draw returns and whether the effect ends.
ImgFxVertex frame_vertex(guest::Rdram rdram, uint32_t index) {
  return ImgFxVertex(rdram, data::imgfx_vertex_buffer(rdram) + index * ImgFxVertex::kSize);
}

void set_vertex(ImgFxVertex v, int32_t x, int32_t y, int32_t s, int32_t t) {
  v.x() = static_cast<int16_t>(x);
  v.y() = static_cast<int16_t>(y);
  // Strips and grids start flat; the wave can add depth afterwards.
  v.z() = 0;
  v.s() = static_cast<int16_t>(s);
  v.t() = static_cast<int16_t>(t);
}

void set_grey(ImgFxVertex v, int32_t level) {
  for (int32_t i = 0; i < 3; ++i)
    v.color(i) = static_cast<uint8_t>(level);
}

// Whether `vertices` more fit in this frame's vertex buffer; a mesh that does not is not
// built, so that it never writes past the buffer into the sprite heap.
bool vertices_fit(guest::Rdram rdram, uint32_t vertices) {
  // The sum is taken in 32 bits, so it cannot wrap at 16. With a count of 990 and a budget of
  // 1000, ten more vertices fit and eleven do not.
  if (uint32_t{data::imgfx_vertex_count(rdram)} + vertices <= data::imgfx_vertex_budget(rdram))
    return true;
  std::fprintf(stderr, "[WARN] Image effect mesh of %u vertices does not fit the frame's %u: not drawn\n", vertices,
               static_cast<unsigned>(data::imgfx_vertex_budget(rdram) - data::imgfx_vertex_count(rdram)));
  return false;
}

}  // namespace

bool imgfx_build_strips(guest::Rdram rdram, ImgFxInstance instance) {
  const ImgFxCurrentImage image = imgfx_current_image(rdram);
  const int32_t w = image.width(), h = image.height(), x0 = image.x(), y0 = image.y();
  // Rows of 4-bit texels that fit 2048 bytes; an image wider than 4096 texels has none.
  int32_t rows = w == 0 ? 0 : 4096 / w;
  rows = h < rows ? h : rows;
  // A height of 0 also ends here, before the divisions by rows and h.
  if (rows == 0)
    return false;
  // Rounds up: a 64 by 100 image has 64 rows to a band, so (100 + 63) / 64 = 2 bands, which share
  // edges and need 2 * 3 = 6 vertices.
  const auto strips = static_cast<uint32_t>((h + rows - 1) / rows);
  if (!vertices_fit(rdram, 2 * (strips + 1)))
    return false;
  uint32_t c = data::imgfx_vertex_count(rdram);
  const uint32_t first = c;
  instance.first_vertex() = static_cast<uint16_t>(c);
  set_vertex(frame_vertex(rdram, c), x0, y0, imgfx_texel_coord(0), imgfx_texel_coord(0));
  set_grey(frame_vertex(rdram, c), 240);
  set_vertex(frame_vertex(rdram, c + 1), x0 + w, y0, imgfx_texel_coord(w), imgfx_texel_coord(0));
  set_grey(frame_vertex(rdram, c + 1), 120);
  int32_t b = rows, y = y0, step = rows;
  for (;;) {
    // The left edge is 120 brighter than the right. For h of 100, b of 64 gives 196 and 76, and b
    // of 100 gives 240 and 120.
    const int32_t g = 120 * b / h;
    // Y falls while the texel row rises, since the image hangs down from its top edge.
    const int32_t below = y - step;
    c += 2;
    set_vertex(frame_vertex(rdram, c), x0, below, imgfx_texel_coord(0), imgfx_texel_coord(b));
    set_grey(frame_vertex(rdram, c), g + 120);
    set_vertex(frame_vertex(rdram, c + 1), x0 + w, below, imgfx_texel_coord(w), imgfx_texel_coord(b));
    set_grey(frame_vertex(rdram, c + 1), g);
    if (b == h)
      break;
    // The last band takes what remains, so that b lands exactly on h and the loop ends: with h of
    // 100, b goes from 64 to 100 by a step cut to 36.
    if (b + step > h)
      step = h - b;
    y = below;
    b += step;
  }
  c += 2;
  instance.columns() = 1;
  instance.last_vertex() = static_cast<uint16_t>(c - 1);
  // Six vertices give (6 - 1) / 2 = 2 bands.
  instance.rows() = static_cast<uint8_t>((c - first - 1) / 2);
  data::imgfx_vertex_count(rdram) = static_cast<uint16_t>(c);
  return true;
}

bool imgfx_build_grid(guest::Rdram rdram, ImgFxInstance instance) {
  const ImgFxCurrentImage image = imgfx_current_image(rdram);
  const int32_t w = image.width(), h = image.height(), x0 = image.x(), y0 = image.y();
  const int32_t cols = instance.columns(), rows = instance.rows();
  // Cells share corners, so each direction has one vertex more than cells: 4 by 4 needs 25.
  if (!vertices_fit(rdram, static_cast<uint32_t>((cols + 1) * (rows + 1))))
    return false;
  uint32_t c = data::imgfx_vertex_count(rdram);
  instance.first_vertex() = static_cast<uint16_t>(c);
  const float dx = static_cast<float>(w) / static_cast<float>(cols);
  const float dy = static_cast<float>(h) / static_cast<float>(rows);
  float y = static_cast<float>(y0), v = 0.0f;
  for (int32_t i = 0; i <= rows; ++i) {
    // The last row and column are set to the exact edge instead of the running sum, so rounding in
    // the steps cannot leave the mesh short of the image. A width of 50 in 4 columns puts x at 0,
    // 12, 25, 37 and 50 from the left edge.
    if (i == rows) {
      y = static_cast<float>(y0 - h);
      v = static_cast<float>(h);
    }
    float x = static_cast<float>(x0), u = 0.0f;
    const int32_t row_y = guest::trunc_w(y), t = imgfx_texel_coord(guest::trunc_w(v));
    for (int32_t j = 0; j <= cols; ++j) {
      if (j == cols) {
        u = static_cast<float>(w);
        x = static_cast<float>(x0 + w);
      }
      set_vertex(frame_vertex(rdram, c), guest::trunc_w(x), row_y, imgfx_texel_coord(guest::trunc_w(u)), t);
      c += 1;
      x += dx;
      // One texel covers one unit of the image, so position and texture share the step.
      u += dx;
    }
    y -= dy;
    v += dy;
  }
  instance.last_vertex() = static_cast<uint16_t>(c - 1);
  data::imgfx_vertex_count(rdram) = static_cast<uint16_t>(c);
  return true;
}

void imgfx_wave_vertices(guest::Rdram rdram, ImgFxInstance instance) {
  const double frame = game_status(rdram).step_counter();
  const double offsets[] = {0.0, 40.0, 25.0};
  for (int32_t p = 0; p < 3; ++p) {
    // The table holds a pair for each axis, the divisor at 2p and the wrap at 2p + 1. With a
    // divisor of 2 and a wrap of 10, frame 30 on the first axis gives 15, then 5.
    const double wrap = data::imgfx_wave_steps(rdram, 2 * p + 1);
    auto phase = static_cast<float>((frame + offsets[p]) / data::imgfx_wave_steps(rdram, 2 * p));
    while (wrap > 0.0 && phase > wrap)  // a wrap of 0 or less would never end
      phase = static_cast<float>(phase - wrap);
    instance.wave_phase(p) = phase;
  }
  const double limit = data::imgfx_wave_phase_limit(rdram);
  for (int32_t p = 0; p < 3; ++p) {
    if (instance.wave_phase(p) >= limit)
      instance.wave_phase(p) = static_cast<float>(instance.wave_phase(p) - limit);
  }
  const int32_t cols = instance.columns();
  // Leaves the bottom row in place: 25 vertices in 4 columns give 24 - 4 = 20 moved, and the last
  // five stay still.
  const int32_t moved = (instance.last_vertex() - instance.first_vertex()) - cols;
  const float amplitude[] = {static_cast<float>(instance.motion_param(0).get()),
                             static_cast<float>(instance.motion_param(1).get()),
                             static_cast<float>(instance.motion_param(2).get())};
  int32_t k = 0;
  float o = 0.0f;
  for (int32_t i = 0; i < moved; ++i) {
    const ImgFxVertex v = frame_vertex(rdram, instance.first_vertex() + static_cast<uint32_t>(i));
    // The coordinates were rebuilt for this draw, so the offsets do not pile up from frame to
    // frame.
    const guest::Field<int16_t> coords[] = {v.x(), v.y(), v.z()};
    for (int32_t p = 0; p < 3; ++p) {
      const float angle = instance.wave_phase(p) + o + 180.0f * static_cast<float>(k);
      coords[p] =
          static_cast<int16_t>(guest::trunc_w(amplitude[p] * call::sine_radians(rdram, angle) + coords[p].get()));
    }
    // The switch follows a row's first vertex, which therefore still continues the row above. With
    // 4 columns, the amounts added to the phase are 0 for vertex 0, then 180, 225, 270 and 315,
    // then 360 for vertex 5 and 0 for vertex 6.
    if (i % (cols + 1) == 0) {
      k = 1 - k;
      o = 0.0f;
    } else {
      o += 45.0f;
    }
  }
}

namespace {

int32_t lerp16(int32_t a, int32_t b, float frac) {
  // Truncates toward zero: from 10 to 20 at 0.25 gives 12, not 13.
  return static_cast<int16_t>(guest::trunc_w(static_cast<float>(b - a) * frac + static_cast<float>(a)));
}

// A keyframe's vertices in a temporary block, 0 when the heap has no room.
guest::addr_t read_keyframe(guest::Rdram rdram, ImgFxAnimHeader header, int32_t keyframe) {
  const uint32_t size = uint32_t{header.vertex_count()} * ImgFxKeyframeVertex::kSize;
  // The caller owns the block; imgfx_anim_vertices frees it once the blend is done.
  const guest::addr_t block = call::game_alloc(rdram, size);
  if (block == 0)
    return 0;
  // Keyframes lie back to back, so with 10 vertices each, keyframe 2 starts 20 vertex records in.
  // The number must already be in range.
  const uint32_t rom = kImgFxAnimBlockRom + header.keyframes() + static_cast<uint32_t>(keyframe) * size;
  call::load_rom_range(rdram, rom, rom + size, block);
  return block;
}

// Moves the keyframe `by` keyframes on (negative: back); past either end the animation
// wraps, holds or ends as its flags say.
int32_t step_keyframe(ImgFxInstance instance, int32_t cur, int32_t by, int32_t count, bool wrap_by_modulo) {
  const bool backwards = (instance.flags() & kImgFxAnimBackwards) != 0;
  cur += backwards ? -by : by;
  const bool past = backwards ? cur < 0 : cur >= count;
  if (!past)
    return cur;
  // Looping is tested first, so it wins when the hold flag is set too.
  if ((instance.flags() & kImgFxAnimLoops) != 0) {
    if (!wrap_by_modulo)
      return backwards ? count - 1 : 0;
    // The remainder of a negative number is not positive in C++, hence the added count: of 10
    // keyframes, -3 becomes 7 and 12 becomes 2.
    return ((cur % count) + count) % count;
  }
  if ((instance.flags() & kImgFxAnimHoldAtEnd) != 0) {
    // Makes imgfx_render_image return 2, and later draws blend the end keyframe with itself.
    instance.flags() |= kImgFxAnimHeld;
    return backwards ? 0 : count - 1;
  }
  // The keyframe stays past the end; imgfx_render_image ends the animation after this draw.
  instance.flags() |= kImgFxEndAfterDraw;
  return cur;
}

// The vertices of keyframe a, or between a and b at time of speed, scaled to the current
// image unless the animation is in model units, shaded by its colours or its texels.
void blend_keyframes(guest::Rdram rdram, const ImgFxAnimHeader& header, guest::addr_t a_block, guest::addr_t b_block,
                     guest::addr_t out, int32_t n, int32_t time, int32_t speed, uint32_t flags) {
  const ImgFxCurrentImage image = imgfx_current_image(rdram);
  const int32_t w = image.width(), h = image.height();
  const bool model_units = (header.flags() & ImgFxAnimHeader::kModelUnits) != 0;
  const double k = data::imgfx_anim_fraction_scale(rdram);
  // At a speed of 1 or less the caller passes no second block, so b and frac are used only when
  // this holds.
  const bool between = speed >= 2;
  const float frac = static_cast<float>(time) / static_cast<float>(speed);
  // Depth has no image size of its own and takes the mean of the two: 32 by 64 scales z by 48.
  const int32_t sizes[] = {w, h, (w + h) >> 1};
  const double shade_step = between ? data::imgfx_anim_shade_step_between(rdram) : data::imgfx_anim_shade_step(rdram);
  for (int32_t i = 0; i < n; ++i) {
    const ImgFxKeyframeVertex a(rdram, a_block + static_cast<uint32_t>(i) * ImgFxKeyframeVertex::kSize);
    const ImgFxKeyframeVertex b(rdram, b_block + static_cast<uint32_t>(i) * ImgFxKeyframeVertex::kSize);
    const ImgFxVertex v(rdram, out + static_cast<uint32_t>(i) * ImgFxVertex::kSize);
    const int32_t pa[] = {a.x(), a.y(), a.z()};
    const guest::Field<int16_t> coords[] = {v.x(), v.y(), v.z()};
    for (int32_t c = 0; c < 3; ++c) {
      int32_t p = pa[c];
      if (between) {
        const int32_t pb[] = {b.x(), b.y(), b.z()};
        p = lerp16(pa[c], pb[c], frac);
      }
      coords[c] = static_cast<int16_t>(model_units ? p : guest::trunc_w(p * k * sizes[c]));
    }
    if ((flags & kImgFxAnimColors) != 0) {
      for (int32_t c = 0; c < 3; ++c)
        v.color(c) = static_cast<uint8_t>(between ? lerp16(a.color(c), b.color(c), frac) : a.color(c));
    } else {
      // The grey darkens from 240 as the texel moves right and down: with s + t of 100 and a step
      // of 0.5 it is 190.
      const auto grey = static_cast<uint8_t>(guest::trunc_w(240.0 - (a.s() + a.t()) * shade_step));
      for (int32_t c = 0; c < 3; ++c)
        v.color(c) = grey;
    }
    // Texture coordinates come from keyframe a alone; only positions and colours are blended.
    if (model_units) {
      v.s() = imgfx_texel_coord(a.s());
      v.t() = imgfx_texel_coord(a.t());
    } else {
      v.s() = imgfx_texel_coord(guest::trunc_w(a.s() * k * w));
      v.t() = imgfx_texel_coord(guest::trunc_w(a.t() * k * h));
    }
  }
}

}  // namespace

void imgfx_anim_vertices(guest::Rdram rdram, ImgFxInstance instance) {
  const int32_t speed = instance.motion_param(1), interval = instance.motion_param(2);
  int32_t time = guest::trunc_w(instance.anim_time().get());
  const ImgFxAnimHeader header = call::imgfx_load_anim_header(rdram, instance);
  const int32_t keyframes = header.keyframe_count(), n = header.vertex_count();
  // imgfx_update starts at keyframe 0, which suits a forward run; a backwards one of 10 keyframes
  // moves to 9 here, now that the count is known.
  if ((instance.flags() & kImgFxAnimRestart) != 0) {
    instance.flags() &= ~kImgFxAnimRestart;
    if ((instance.flags() & kImgFxAnimBackwards) != 0)
      instance.anim_keyframe() = static_cast<float>(keyframes - 1);
  }
  // The instance has a vertex buffer for each display-list pool, so this write leaves the other
  // pool's vertices alone.
  const guest::addr_t out = instance.anim_vertices(static_cast<int32_t>(data::display_list_pool_index(rdram) & 1));
  if (keyframes == 0 || n == 0 || out == 0)
    return;  // an empty animation, or one whose buffers the heap had no room for
  int32_t cur = guest::trunc_w(instance.anim_keyframe().get());
  // Copied before the stepping below, so a hold reached in this draw affects the blend only from
  // the next one.
  const uint32_t flags = instance.flags();
  const bool backwards = (flags & kImgFxAnimBackwards) != 0, loops = (flags & kImgFxAnimLoops) != 0;
  int32_t next = cur;
  if ((flags & kImgFxAnimHeld) == 0) {
    next = backwards ? cur - 1 : cur + 1;
    if (backwards && next < 0)
      next = loops ? keyframes - 1 : cur;
    // At the end without looping, the last keyframe is blended with itself and the picture stands
    // still.
    if (!backwards && next == keyframes)
      next = loops ? 0 : cur;
  }
  // An animation left past its end reads its last keyframe, never past the data.
  const auto clamp = [&](int32_t k) { return k < 0 ? 0 : (k >= keyframes ? keyframes - 1 : k); };
  const guest::addr_t a_block = read_keyframe(rdram, header, clamp(cur));
  const guest::addr_t b_block = speed > 1 ? read_keyframe(rdram, header, clamp(next)) : 0;
  // If a block could not be read, the output and the vertex range stay as they were, but the time
  // still advances below.
  if (a_block != 0 && (speed <= 1 || b_block != 0)) {
    blend_keyframes(rdram, header, a_block, b_block, out, n, time, speed, flags);
    // Indices start at 0 because the animation has a buffer of its own, not a share of the
    // frame's.
    instance.first_vertex() = 0;
    instance.last_vertex() = static_cast<uint16_t>(n - 1);
  }
  if (a_block != 0)
    call::game_free(rdram, a_block);
  if (b_block != 0)
    call::game_free(rdram, b_block);

  // An interval of 3 advances on steps that are multiples of 3. An interval of 0 stops the
  // animation, and testing it first avoids a remainder by zero.
  if (interval != 0 && game_status(rdram).step_counter() % interval == 0) {
    if (speed >= 1) {
      // At a speed of 4 the time runs 0, 1, 2, 3 and the blend fraction 0 to 0.75, then the next
      // keyframe starts at 0.
      if (++time >= speed) {
        time = 0;
        cur = step_keyframe(instance, cur, 1, keyframes, false);
      }
    } else if (speed < 0) {
      // A negative speed skips ahead without blending: -3 moves three keyframes at each advance.
      cur = step_keyframe(instance, cur, -speed, keyframes, true);
    }
  }
  instance.anim_time() = static_cast<float>(time);
  instance.anim_keyframe() = static_cast<float>(cur);
}

bool imgfx_make_mesh(guest::Rdram rdram, ImgFxInstance instance) {
  switch (instance.mesh_type()) {
    case kImgFxMeshStrips:
    case kImgFxMeshOverlay:
      // A failure must reach imgfx_render_image, or it would append commands for a vertex range
      // left by an earlier draw.
      if (!imgfx_build_strips(rdram, instance))
        return false;
      break;
    case kImgFxMeshGrid:
      if (!imgfx_build_grid(rdram, instance))
        return false;
      break;
    case kImgFxMeshAnimated:
      imgfx_anim_vertices(rdram, instance);
      break;
    default:
      return true;
  }
  // Runs after the builder, since it moves the vertices that are already there.
  if (instance.motion_kind() == kImgFxWave)
    imgfx_wave_vertices(rdram, instance);
  if (instance.color_kind() == kImgFxVertexColorsMultiply || instance.color_kind() == kImgFxVertexColorsLighten)
    call::imgfx_apply_vertex_colours(rdram, instance);
  return true;
}
GUEST_FUNCTION(guest::kSection2, 0x8013B0EC, imgfx_make_mesh)

int32_t imgfx_render_image(guest::Rdram rdram, uint32_t index, ImgFxImage image, uint32_t flags, guest::addr_t matrix) {
  // A skipped image also leaves an animation where it is, because keyframes advance only while the
  // mesh is made.
  if (image.alpha() == 0 || index >= static_cast<uint32_t>(kImgFxInstances))
    return 0;
  // An image without texels has no mesh (the strip mesh divides by both sizes).
  if (image.width() == 0 || image.height() == 0)
    return 0;
  const ImgFxInstance instance = call::imgfx_get_instance(rdram, static_cast<int32_t>(index));
  instance.index() = static_cast<uint8_t>(index);
  // The caller's flags are added to the stored ones and remain for later draws until something
  // clears them.
  instance.flags() |= flags;
  const ImgFxCurrentImage current = imgfx_current_image(rdram);
  current.raster() = image.raster();
  current.palette() = image.palette();
  current.width() = image.width();
  current.height() = image.height();
  current.x() = image.x();
  current.y() = image.y();
  current.cleared_18() = 0;
  current.cleared_1e() = 0;
  current.alpha() = image.alpha();
  if (call::imgfx_make_mesh(rdram, instance))
    call::imgfx_appendGfx_mesh(rdram, instance, matrix);
  // Read again after the drawing, as making the mesh may have raised the end or held flag.
  const uint32_t now = instance.flags();
  if ((now & kImgFxEndAfterDraw) != 0) {
    instance.motion_param(0) = -1;
    instance.color_param(0) = -1;
    instance.motion_kind() = 0;
    instance.mesh_type() = 0;
    instance.render_type() = 0;
    // Only the animation's own flags go; the slot stays reserved and its colour kind is kept.
    instance.flags() &= ~(kImgFxEndAfterDraw | kImgFxAnimHoldAtEnd | kImgFxAnimBackwards | kImgFxAnimLoops);
    imgfx_drop_anim_buffers(rdram, instance);
    return 1;
  }
  // Tested before the clear flag, so a held animation is not cleared while it holds.
  if ((now & kImgFxAnimHeld) != 0)
    return 2;
  if ((now & kImgFxClearAfterDraw) != 0) {
    instance.motion_kind() = 0;
    instance.color_kind() = 0;
    instance.mesh_type() = 0;
    instance.render_type() = 0;
    instance.motion_param(0) = -1;
    instance.color_param(0) = -1;
    // Leaves only the reservation. Animation buffers, if there are any, go at the next frame
    // start.
    instance.flags() &= kImgFxInUse;
    return 1;
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8013AF70, imgfx_render_image)

}  // namespace game
