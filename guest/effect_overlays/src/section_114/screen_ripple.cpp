// Effect 0x5d, the screen ripple: the entry, update, render and draw of its overlay.

#include "effect_overlays/screen_ripple.h"

#include <array>

#include "boot_core/graphics.h"
#include "calls/effect_overlays.h"
#include "data/boot_core.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// Runs a small height field as a damped wave and redraws the picture through a grid of cells whose
// corners those heights displace. The update drives one lattice row with a moving sine, then
// spreads it through the velocities to the heights. The draw copies the frame into the depth
// buffer, draws it back cell by cell with a tint, and then puts the depth buffer and the camera
// projection back in order. Heights, velocities and alpha are shared through the effect's part.
constexpr int32_t kRippleUnlimited = 1000, kRippleEndLife = 32, kRippleFadeIn = 16;
constexpr uint8_t kRippleTint[3] = {10, 110, 255}, kRippleSecond[3] = {190, 220, 255};
constexpr int32_t kRippleSourceRow = 6;
constexpr float kRippleSourceHeight = -64.0f;
constexpr int32_t kRippleSourceStep = -20;  // degrees per lattice column and per frame

// The copy of the picture into the second buffer: 40 strips of six lines, each loaded
// into the texture memory and drawn as one copy-mode rectangle.
constexpr int32_t kRippleStrips = 40, kRippleStripLines = 6;
// A strip takes 320 * 2 * 6 = 3840 bytes, which fits the 4096 bytes of texture memory. A seventh
// line would not.
constexpr uint32_t kRippleStripBytes = 320 * 2 * kRippleStripLines;
constexpr uint32_t kRippleCopySetup = 0x09000528, kRippleCopyRestore = 0x09000570, kRippleMeshVertices = 0x09000428;
constexpr gbi::Command kStripLoadTile{0xF510A000, 0x07000000};  // tile 7: 320-wide 16-bit lines at 0
constexpr gbi::Command kStripLoad{0xF4000000, 0x074FC014};      // 320 x 6 texels into tile 7
constexpr gbi::Command kStripTile{0xF510A000, 0x00000000};      // tile 0 on them
constexpr gbi::Command kStripTileSize{0xF2000000, 0x004FC014};  // 320 x 6
constexpr gbi::Command kStripSteps{0xF1000000, 0x10000400};     // steps 4.0 (copy mode) and 1.0
constexpr uint32_t kStripRectangle = 0xE44FC000;                // to x 319, in quarter pixels

// The mesh's modes: the primitive colour times its alpha added to the copy's texel; the
// blender passes the result; perspective correction and bilinear filtering.
constexpr gbi::Command kMeshModes[] = {
    {0xE3000A01, 0x00000000},
    {0xFC357E6A, 0xFFFCF87C},
};
constexpr gbi::Command kMeshRenderModes[] = {
    {0xE200001C, 0x0F0A4300},
    {0xE3000C00, 0x00080000},
    {0xE3001201, 0x00002000},
};
constexpr gbi::Command kMeshGeometry[] = {
    {0xD9FDF9FF, 0x00000000}, {0xD9FFFFFF, 0x00200004},  // no lighting or culling; smooth shading
};
constexpr float kRippleFrustum[7] = {-80.0f, 80.0f, 60.0f, -60.0f, 160.0f, 640.0f, 1.0f};

// A cell's texels: tile 7 loads the cell's rectangle of the copy, tile 0 draws it.
constexpr uint32_t kCellLoadTile = 0x07098260, kCellTile = 0x00098260;
// Cells span x 16 to 304 and y 24 to 216. The outermost ones reach four pixels further, to 12 and
// 308, 20 and 220.
constexpr int32_t kCellColumns = 18, kCellRows = 12, kCellSize = 16, kCellLeft = 16, kCellTop = 24, kCellReach = 4;

Effect5DData ripple_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect5DData>(rdram, effect, 0);
}

// Keeps the low bits and wraps without clamping: 130 becomes -126. low_half does the same at 16
// bits.
int8_t low_byte(int32_t v) { return static_cast<int8_t>(static_cast<uint8_t>(v)); }
int16_t low_half(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

}  // namespace

EffectObject effect_5d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kScreenRippleEffectId,
                   {call::effect_5d_init.address, call::effect_5d_update.address, call::effect_5d_render.address});
  const Effect5DData p = alloc_effect_parts<Effect5DData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // Zero or a negative duration means unlimited, since the update counts down only below 1000.
  p.life() = duration > 0 ? duration : kRippleUnlimited;
  p.age() = 0;
  p.scale() = scale;
  for (int32_t k = 0; k < 3; ++k)
    p.tint(k) = kRippleTint[k];
  p.alpha() = 0;
  for (int32_t k = 0; k < 3; ++k)
    p.second_colour(k) = kRippleSecond[k];
  // The field starts flat. The update writes interior points only, so the outer edge keeps these
  // zeros and acts as a fixed border.
  for (int32_t k = 0; k < kRipplePoints; ++k) {
    p.height(k) = 0;
    p.velocity(k) = 0;
  }
  return effect;
}
GUEST_FUNCTION(kScreenRippleSection, 0xE00BA000, effect_5d_main)

void effect_5d_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScreenRippleSection, 0xE00BA16C, effect_5d_init)

void effect_5d_update(guest::Rdram rdram, EffectObject effect) {
  const Effect5DData p = ripple_part(rdram, effect);
  // Set before the countdown, so the first ending frame has life 31 and alpha 248.
  if (take_end_request(effect))
    p.life() = kRippleEndLife;
  if (p.life() < kRippleUnlimited)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  int32_t alpha = 255;
  if (life < kRippleEndLife)
    alpha = life * 8;
  // The fade in is tested last and overrides the fade out. Age 1 gives 31 and age 15 gives 255.
  if (age < kRippleFadeIn)
    alpha = age * 16 + 15;
  p.alpha() = static_cast<uint8_t>(alpha);
  // The same fade scales the driving wave and, near the end, the heights, so the motion dies down
  // with the tint.
  const float f = static_cast<float>(alpha) / 255.0f;

  const auto h = [&](int32_t i, int32_t j) { return p.height(ripple_point(i, j)); };
  for (int32_t i = 1; i < kRippleColumns - 1; ++i) {
    // Age and column enter as a difference, so the wave moves one column per frame and repeats
    // every 18. At age 23 with full alpha, column 1 gets -64 * sin(-440) = 63. The amplitude of 64
    // fits the signed byte.
    const auto angle = static_cast<float>((age - i) * kRippleSourceStep);
    h(i, kRippleSourceRow) = low_byte(guest::trunc_w(kRippleSourceHeight * fxlib::sin_deg(rdram, angle) * f));
  }
  const double stiffness = data::screen_ripple_stiffness(rdram), damping = data::screen_ripple_damping(rdram);
  // Velocities are computed for the whole interior before the second pass moves the heights, so
  // until the ending begins the update order doesn't affect the neighbours a point reads.
  for (int32_t i = 1; i < kRippleColumns - 1; ++i) {
    for (int32_t j = 1; j < kRippleRows - 1; ++j) {
      const int32_t here = h(i, j);
      // Side neighbours pull fully and corners by half. A lone height of 10 gives -40 here,
      // pulling it back to flat, while a uniform 10 gives 0 and leaves a corner share of 20.
      const int32_t sides = h(i - 1, j) + h(i + 1, j) + h(i, j - 1) + h(i, j + 1) - 4 * here;
      const int32_t corners = h(i - 1, j - 1) + h(i - 1, j + 1) + h(i + 1, j - 1) + h(i + 1, j + 1);
      const float l = static_cast<float>(sides) + 0.5f * static_cast<float>(corners);
      const float four_h = 4.0f * static_cast<float>(here);
      const guest::Field<int16_t> v = p.velocity(ripple_point(i, j));
      const int16_t a = low_half(guest::trunc_w(static_cast<double>(v.get()) +
                                                (static_cast<double>(l) - static_cast<double>(four_h) * stiffness)));
      // v refers to the stored velocity, so this assignment writes it back. The sum is truncated
      // to 16 bits before damping and again after, each time towards zero.
      v = low_half(guest::trunc_w(static_cast<double>(a) * damping));
      // In the last 32 lives the heights shrink in place, so points handled later in this pass
      // read neighbours already scaled.
      if (life < kRippleEndLife)
        h(i, j) = low_byte(guest::trunc_w(static_cast<float>(here) * f));
    }
  }
  const double speed = data::screen_ripple_speed(rdram);
  for (int32_t i = 1; i < kRippleColumns - 1; ++i) {
    for (int32_t j = 1; j < kRippleRows - 1; ++j) {
      // Moves the heights by the new velocities. The driven row moves as well, but the next update
      // overwrites it before using it.
      const int32_t k = ripple_point(i, j);
      p.height(k) = low_byte(
          guest::trunc_w(static_cast<double>(p.height(k).get()) + static_cast<double>(p.velocity(k).get()) * speed));
    }
  }
}
GUEST_FUNCTION(kScreenRippleSection, 0xE00BA174, effect_5d_update)

DrawQueueEntry effect_5d_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 100, call::effect_5d_appendGfx.address, false});
}
GUEST_FUNCTION(kScreenRippleSection, 0xE00BA5DC, effect_5d_render)

void effect_5d_empty(guest::Rdram) {}
GUEST_FUNCTION(kScreenRippleSection, 0xE00BA618, effect_5d_empty)

namespace {

// The picture so far into the second buffer, strip by strip.
void copy_frame_strips(guest::Rdram rdram, uint32_t frame, uint32_t copy) {
  gfx_append(rdram, frame_color_image(copy));
  gfx_append(rdram, gbi::call_list(kRippleCopySetup));
  for (uint32_t n = 0; n < kRippleStrips; ++n) {
    const uint32_t top = 4 * kRippleStripLines * n;
    const gbi::Command strip[] = {
        gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 320, frame + kRippleStripBytes * n),
        kStripLoadTile,
        gbi::load_sync(),
        kStripLoad,
        gbi::pipe_sync(),
        kStripTile,
        kStripTileSize,
        {kStripRectangle | (top + 4 * (kRippleStripLines - 1)), top},
        {0xE1000000, 0},
        kStripSteps,
        gbi::pipe_sync(),
    };
    gfx_append(rdram, strip);
  }
}

// The copy drawn back cell by cell, each cell's corners raised by the ripple's heights.
void draw_ripple_cells(guest::Rdram rdram, const Effect5DData& p) {
  const auto h = [&](int32_t i, int32_t j) { return static_cast<int32_t>(p.height(ripple_point(i, j)).get()); };
  // Here c counts down the screen and r across it, so the lattice is read as h(r, c), column
  // first.
  for (int32_t c = 0; c < kCellRows; ++c) {
    for (int32_t r = 0; r < kCellColumns; ++r) {
      const bool left = r == 0, right = r == kCellColumns - 1, top = c == 0, bottom = c == kCellRows - 1;
      const auto xl = static_cast<uint32_t>(kCellLeft + kCellSize * r - (left ? kCellReach : 0));
      const auto xr = static_cast<uint32_t>(kCellLeft + kCellSize * (r + 1) + (right ? kCellReach : 0));
      const auto yt = static_cast<uint32_t>(kCellTop + kCellSize * c - (top ? kCellReach : 0));
      const auto yb = static_cast<uint32_t>(kCellTop + kCellSize * (c + 1) + (bottom ? kCellReach : 0));
      // The corner groups of the mesh's vertices: inner cells, the side columns, the top
      // and bottom rows, the corners.
      const uint32_t g = ((left || right) ? 4u : 0u) + ((top || bottom) ? 8u : 0u);
      // Row length in 64-bit words, with the last texel included: an inner cell has 17 texels, 34
      // bytes, 5 words, and a side cell has 21 texels and 6 words.
      const uint32_t line = ((xr - xl + 1) * 2 + 7) >> 3;
      // Height counts quarter pixels and a positive one moves the corner down. The sum must not go
      // negative, or its sign bits would overwrite x. Row 0 heights stay 0 and row 1 lies at y 40,
      // so the lowest possible value is 160 - 128 = 32.
      const auto corner = [&](uint32_t x, uint32_t y, int32_t height) {
        return (4 * x) << 16 | static_cast<uint32_t>(static_cast<int32_t>(4 * y) + height);
      };
      // Overwrites only the screen position of a loaded vertex, so the same 16 vertices serve
      // every cell and keep their texture coordinates.
      const auto move = [](uint32_t vertex, uint32_t position) {
        return gbi::Command{0x02180000 | 2 * vertex, position};
      };
      // The texels come from the undisplaced rectangle while the corners move, and that bends the
      // picture. Neighbouring cells compute a shared corner from the same height, so no gaps open
      // between them.
      const gbi::Command cell[] = {
          {0xF5100000 | line << 9, kCellLoadTile},
          gbi::load_sync(),
          {0xF4000000 | (4 * xl) << 12 | 4 * yt, 0x07000000 | (4 * xr) << 12 | 4 * yb},
          gbi::pipe_sync(),
          {0xF5100000 | line << 9, kCellTile},
          {0xF2000000, (4 * xr + 60) << 12 | (4 * yb + 60)},
          move(g, corner(xl, yt, h(r, c))),
          move(g + 1, corner(xr, yt, h(r + 1, c))),
          move(g + 2, corner(xl, yb, h(r, c + 1))),
          move(g + 3, corner(xr, yb, h(r + 1, c + 1))),
          gbi::two_triangles({g, g + 3, g + 1}, {g, g + 2, g + 3}),
          gbi::pipe_sync(),
      };
      gfx_append(rdram, cell);
    }
  }
}

}  // namespace

void effect_5d_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect5DData p = ripple_part(rdram, effect);
  // The depth buffer serves as the second picture buffer, so its depth values are lost during this
  // draw.
  const uint32_t frame = data::drawn_frame_buffer(rdram), copy = data::depth_buffer(rdram);
  open_effect_gfx(rdram, effect);

  copy_frame_strips(rdram, frame, copy);

  // Back into the frame through the mesh, tinted.
  gfx_append(rdram, frame_color_image(frame));
  // Half the alpha sets the tint's strength, at most 127.
  gfx_append(rdram, gbi::set_prim_color(uint32_t{p.tint(0)} << 24 | uint32_t{p.tint(1)} << 16 |
                                        uint32_t{p.tint(2)} << 8 | uint32_t{p.alpha()} >> 1));
  gfx_append(rdram, kMeshModes);
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 320, gfx_physical(copy)));
  gfx_append(rdram, kMeshRenderModes);
  {
    guest::Frame stack(rdram);
    const FloatMatrix projection = stack.alloc<FloatMatrix>();
    fxlib::mtx_frustum(rdram, projection.address(), kRippleFrustum[0], kRippleFrustum[1], kRippleFrustum[2],
                       kRippleFrustum[3], kRippleFrustum[4], kRippleFrustum[5], kRippleFrustum[6]);
    gfx_append(rdram, load_projection(fix_into_next_slot(rdram, projection)));
  }
  gfx_append(rdram, kMeshGeometry);
  // Loaded once, before the cells, which then only move these vertices.
  gfx_append(rdram, gbi::vertex(kRippleMeshVertices, 16, 0));

  draw_ripple_cells(rdram, p);

  // The restore list runs with the depth buffer as its target, and the frame must be selected
  // again afterwards so that later drawing reaches the picture.
  gfx_append(rdram, frame_color_image(copy));
  gfx_append(rdram, gbi::call_list(kRippleCopyRestore));
  gfx_append(rdram, frame_color_image(frame));
  gfx_append(rdram, gbi::pipe_sync());
  // The ripple's frustum replaced the projection, so the current camera's is loaded again for
  // whatever draws next. Matrices take 64 bytes each: camera 2 lies 128 bytes in.
  gfx_append(rdram, load_projection(data::display_list_pool(rdram) + kPoolCameraProjection +
                                    64u * static_cast<uint32_t>(data::current_camera_id(rdram))));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kScreenRippleSection, 0xE00BA620, effect_5d_appendGfx)

}  // namespace game
