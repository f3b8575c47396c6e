// Effect 0x51, the trailing screen patch: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/trailing_screen_patch.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// Redraws patches of the picture already in the frame buffer, at the effect's current screen
// position and at the positions it held in earlier draws. The update ages the effect and writes
// its position into trail slot 0; the queued draw projects that slot, draws the patches strip by
// strip, then moves the results one slot along. Slot 0 therefore holds a position still to be
// projected, while the later slots hold screen coordinates and a shown mark. The trail advances
// once a draw, not once an update, and an update has to fill slot 0 before the first draw.
constexpr int32_t kPatchEndLife = 30, kPatchFadeFrames = 16, kPatchFadeStep = 8, kPatchStartAlpha = 127;
constexpr int32_t kPatchProbeIndex = -1;
constexpr float kPatchScreenWidth = 320.0f, kPatchScreenHeight = 240.0f;
constexpr int32_t kPatchRightLimit = 320, kPatchBottomLimit = 240, kPatchLastColumn = 319, kPatchLastRow = 239;
constexpr int32_t kPatchEnvBase = 32, kPatchEnvTop = 127;
constexpr uint16_t kPatchTmem = 0x100;
constexpr uint8_t kPatchLoadTile = 7, kPatchPictureTile = 1;
constexpr uint32_t kPatchFrameLineBytes = 640;  // a row of the 320-pixel 16-bit picture

// The record is the effect's part 0, the one part the entry allocates.
Effect51Data patch_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect51Data>(rdram, effect, 0); }

// A tile of the frame's picture in texture memory: 16-bit colour, masks 8 on t and 9 on s.
gbi::Command patch_picture_tile(uint8_t tile, uint16_t line) {
  gbi::SetTileFields f;
  f.format = gbi::TexelFormat::Rgba;
  f.size = gbi::TexelSize::Bits16;
  f.line = line;
  // Both the load tile and the picture tile are built here with the same texture memory address
  // and line, so what goes in through tile 7 is read back through tile 1.
  f.tmem = kPatchTmem;
  f.tile = tile;
  f.maskt = 8;
  f.masks = 9;
  return gbi::set_tile(f);
}

uint16_t patch_field(int32_t v) { return tile_field(static_cast<uint32_t>(v)); }

// The strips of one patch with its corners and its texture's window from the look.
struct PatchBox {
  int32_t left, top, right, bottom;
};
// Cuts the box into strips of the look's height, each loaded from the frame buffer and drawn back
// over the same rows. The zero test has to precede the two divisions by d.
void patch_strips(guest::Rdram rdram, const Effect51Look& look, const PatchBox& box) {
  const int32_t d = look.strip_height();
  if (d == 0)
    return;  // no strips of no height
  // Only the drawn and loaded columns start at the clipped x0; the texture window below still
  // follows the unclipped left edge, so the pattern does not shift as the patch crosses the
  // screen's edge.
  const int32_t x0 = box.left < 0 ? 0 : box.left;
  // Whole strips above the top edge are skipped: a top of -16 with strips of 8 gives 2, and y
  // starts at 0. The strip number still counts from the box's own top, which keeps the texture
  // window in step.
  const int32_t first = guest::divide((box.top < 0 ? -box.top : 0), d).quotient;
  // The remainder is dropped, so a box 20 high with strips of 8 gets 2 strips and its last 4 rows
  // are not drawn.
  const int32_t count = guest::divide(box.bottom - box.top, d).quotient;
  if (first >= count)
    return;
  // The row length in 64-bit words, rounded up, at two bytes a texel: 32 columns give 8 and 33
  // give 9.
  const auto line = static_cast<uint16_t>(((((box.right - x0) * 2) + 7) >> 3) & 0x1FF);
  const float s = look.s_factor(), t = look.t_factor();
  const int32_t w = look.window_width(), h = look.window_height();
  // Tile limits are inclusive and in quarter texels, so a right edge of 100 gives 396, column 99.
  // The t limit runs from 0 because the image address already points at the strip's first row.
  const uint16_t load_lrs = patch_field(box.right * 4 - 4), load_lrt = patch_field(d * 4 - 4);
  int32_t y = box.top + d * first;
  // A strip whose end reaches row 240 stops the loop: with d at 8, y of 231 is drawn and y of 232
  // is not.
  for (int32_t strip = first; y + d < kPatchBottomLimit && strip < count; ++strip, y += d) {
    const auto o = static_cast<float>(d * strip);
    const int32_t uls = guest::trunc_w(static_cast<float>(box.left) * s);
    // Each strip down moves the window up by d times the t factor, and starting at 20 window
    // heights leaves room for that subtraction. The mask at the tile size wraps the result to 1024
    // texels, negative values too, before it becomes quarter texels.
    const int32_t ult = guest::trunc_w(static_cast<float>(20 * h) - o * t);
    const int32_t lrs = guest::trunc_w(static_cast<float>(box.left) * s + static_cast<float>(w));
    const int32_t lrt = guest::trunc_w(static_cast<float>(21 * h) - o * t);
    gfx_append(rdram, gbi::set_tile_size({0, patch_field(uls * 4), patch_field((ult & 0x3FF) << 2),
                                          patch_field(lrs * 4), patch_field((lrt & 0x3FF) << 2)}));
    const guest::addr_t row =
        gfx_physical(data::drawn_frame_buffer(rdram)) + kPatchFrameLineBytes * static_cast<uint32_t>(y);
    // Both passes issue the same load and the same rectangle; nothing in the body depends on the
    // pass number.
    for (int pass = 0; pass < 2; ++pass) {
      gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 320, row));
      gfx_append(rdram, patch_picture_tile(kPatchLoadTile, line));
      gfx_append(rdram, gbi::load_sync());
      gfx_append(rdram, gbi::load_tile({kPatchLoadTile, patch_field(x0 * 4), 0, load_lrs, load_lrt}));
      // The picture tile is changed next, so the pipe has to finish with the load first.
      gfx_append(rdram, gbi::pipe_sync());
      gfx_append(rdram, patch_picture_tile(kPatchPictureTile, line));
      gfx_append(rdram, gbi::set_tile_size({kPatchPictureTile, patch_field(x0 * 4), 0, load_lrs, load_lrt}));
      // The rectangle names tile 0, the scrolling window. In two-cycle mode the RDP takes its
      // second texel from the next tile, 1, which is the frame's picture. The two half commands
      // have to follow directly, since they carry the rest of this command.
      gfx_append(rdram, gbi::rectangle_command(gbi::Op::TextureRectangle,
                                               {0, patch_field(x0 * 4), patch_field(y * 4), patch_field(box.right * 4),
                                                patch_field((y + d) * 4)}));
      // The start s sits in the upper half with five fraction bits, hence the shift of 21, and t
      // is 0. Starting at x0 puts picture column x0 on screen column x0.
      gfx_append(rdram, gbi::rdp_half_1((static_cast<uint32_t>(x0) & 0x1FF) << 21));
      gfx_append(rdram, gbi::rdp_half_2(0x04000400));  // a texel a pixel both ways
      gfx_append(rdram, gbi::pipe_sync());
    }
  }
}

}  // namespace

// A negative life means held: the update counts down only lives below the held value. The sixth
// argument is ignored.
EffectObject effect_51_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kTrailingScreenPatchEffectId,
                   {call::effect_51_init.address, call::effect_51_update.address, call::effect_51_render.address});
  const Effect51Data p = alloc_effect_parts<Effect51Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.offset_x() = 0.0f;
  p.offset_y() = 0.0f;
  p.offset_z() = 0.0f;
  // A shown mark of 0 makes the draw skip the older slots until real positions have moved into
  // them; their coordinates are not set here.
  for (int32_t j = 1; j < kTrailingScreenPatchSlots; ++j)
    p.trail_shown(j) = 0.0f;
  p.alpha() = kPatchStartAlpha;
  p.life() = life < 0 ? kTrailingScreenPatchHeldLife : life;
  p.age() = 0;
  for (int32_t c = 0; c < 3; ++c)
    p.tint(c) = 255;
  return effect;
}
GUEST_FUNCTION(kTrailingScreenPatchSection, 0xE00A2000, effect_51_main)

void effect_51_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTrailingScreenPatchSection, 0xE00A2118, effect_51_init)

void effect_51_update(guest::Rdram rdram, EffectObject effect) {
  const Effect51Data p = patch_of(rdram, effect);
  // Ending shortens the life to 30 rather than destroying at once, so the fade below still plays.
  // Life 0 is still drawn, and the effect goes when the count reaches -1.
  if (take_end_request(effect))
    p.life() = kPatchEndLife;
  p.age() = p.age() + 1;
  if (p.life() < kTrailingScreenPatchHeldLife)
    p.life() = p.life() - 1;
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Fades in from 7 at age 1 to 127 at age 16. The fade-out comes second so that it wins when both
  // apply, going from 120 at life 15 to 0.
  if (age <= kPatchFadeFrames)
    p.alpha() = age * kPatchFadeStep - 1;
  if (life < kPatchFadeFrames)
    p.alpha() = life * kPatchFadeStep;
  p.trail_x(0) = p.x() + p.offset_x();
  p.trail_y(0) = p.y() + p.offset_y();
  // In slot 0 this field carries z for the projection, not a shown mark; the draw leaves slot 0 as
  // it is and writes only the later ones.
  p.trail_shown(0) = p.z() + p.offset_z();
}
GUEST_FUNCTION(kTrailingScreenPatchSection, 0xE00A2120, effect_51_update)

DrawQueueEntry effect_51_render(guest::Rdram rdram, EffectObject effect) {
  // Adds no drawing commands itself; it queues effect_51_appendGfx to run later.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 100, call::effect_51_appendGfx.address});
}
GUEST_FUNCTION(kTrailingScreenPatchSection, 0xE00A21EC, effect_51_render)

void effect_51_empty(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTrailingScreenPatchSection, 0xE00A2234, effect_51_empty)

void effect_51_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect51Data p = patch_of(rdram, effect);
  const int32_t kind = p.kind();
  const Effect51Look look = kind_row(rdram, effect_51_looks, kind);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_51_kind_lists, kind)));

  float screen_x[kTrailingScreenPatchSlots], screen_y[kTrailingScreenPatchSlots];
  int32_t shown[kTrailingScreenPatchSlots];
  for (int32_t j = 0; j < kTrailingScreenPatchSlots; ++j) {
    if (j == 0) {
      guest::Frame frame(rdram);
      // Eight bytes of guest stack take the projected x and y, which are loaded before the frame
      // goes out of scope.
      const guest::addr_t out = frame.bytes(8);
      shown[0] =
          fxlib::probe_collision(rdram, p.trail_x(0), p.trail_y(0), p.trail_shown(0), kPatchProbeIndex, out, out + 4);
      screen_x[0] = guest::load<float>(rdram, out);
      screen_y[0] = guest::load<float>(rdram, out + 4);
    } else {
      screen_x[j] = p.trail_x(j);
      screen_y[j] = p.trail_y(j);
      shown[j] = guest::trunc_w(p.trail_shown(j).get());
    }
    const float sx = screen_x[j], sy = screen_y[j];
    // Skips the drawing alone: the slot is still passed along the trail below. Written as negated
    // ranges, the test also rejects a NaN.
    if (shown[j] == 0 || !(sx >= 0.0f && sx < kPatchScreenWidth) || !(sy >= 0.0f && sy < kPatchScreenHeight))
      continue;

    // The slot's strength is a percentage of the alpha: 127 at 50 gives 63. With a tint of 255 the
    // loop then makes c1 31, an environment channel of 63 and a primitive channel of 7.
    const int32_t strength = p.alpha() * data::effect_51_trail_strengths(rdram, j) / 100;
    uint32_t prim = 0xFF, env = 0;
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t c1 = (p.tint(c) * strength) >> 9;
      const int32_t e = c1 + kPatchEnvBase;
      const auto shift = static_cast<uint32_t>(24 - 8 * c);
      prim |= static_cast<uint32_t>(((c1 * strength) >> 8) & 0xFF) << shift;
      env |= static_cast<uint32_t>((e > kPatchEnvTop ? kPatchEnvTop : e) & 0xFF) << shift;
    }
    gfx_append(rdram, gbi::set_prim_color(prim));
    gfx_append(rdram, gbi::set_env_color(env));

    const int32_t r = look.half_size();
    PatchBox box;
    box.left = guest::trunc_w(sx - static_cast<float>(r));
    box.top = guest::trunc_w(sy - static_cast<float>(r));
    box.right = box.left + 2 * r;
    // Right and bottom are clamped here, left and top inside patch_strips, which needs their
    // unclipped values. At sx 300 with a half size of 32 the box runs from 268 to 332, cut to 319.
    box.right = box.right > kPatchRightLimit ? kPatchLastColumn : box.right;
    box.bottom = box.top + 2 * r;
    box.bottom = box.bottom > kPatchBottomLimit ? kPatchLastRow : box.bottom;
    patch_strips(rdram, look, box);
  }

  // The sources are this draw's local copies, so going upward overwrites nothing still needed. The
  // oldest slot's values drop out.
  for (int32_t j = 0; j + 1 < kTrailingScreenPatchSlots; ++j) {
    p.trail_x(j + 1) = screen_x[j];
    p.trail_y(j + 1) = screen_y[j];
    p.trail_shown(j + 1) = static_cast<float>(shown[j]);
  }
}
GUEST_FUNCTION(kTrailingScreenPatchSection, 0xE00A223C, effect_51_appendGfx)

}  // namespace game
