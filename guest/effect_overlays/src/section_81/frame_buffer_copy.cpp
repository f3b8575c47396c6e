// Effect 0x3c, the frame-buffer copy: the entry, update, render and draw of its overlay.

#include "effect_overlays/frame_buffer_copy.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// Redraws a square of the picture already in the frame buffer, blended with a texture of its own,
// round a point in the world. The entry stores the point, a sequence number and a random tint. The
// update runs the life and, for kind 0, a flicker that ends by changing the kind. The draw finds
// where the point falls on the screen, cuts the square to the screen's edges and sends it strip by
// strip, each strip being loaded from the frame buffer and drawn back in its own place.
constexpr int32_t kFrameCopyHeld = 100, kFrameCopyTimed = 80, kFrameCopyTimedFrom = 256, kFrameCopyEndLife = 10;
constexpr int32_t kFrameCopyLastSequence = 15;
constexpr int32_t kFrameCopyAlpha = 127;  // the start, and the most that is drawn
constexpr int32_t kFrameCopyFlickerKind = 0, kFrameCopyFlickerLast = 10, kFrameCopyFlickerHold = 64,
                  kFrameCopySettled = 15;
constexpr int32_t kFrameCopySettledKind = 4;
constexpr int32_t kFrameCopyScreenKind = 5;  // drawn in the screen's own pass, wherever its point is
constexpr int32_t kFrameCopyScreenRenderMode = 1, kFrameCopyWorldDepth = -100;
constexpr int32_t kFrameCopyScreenWidth = 320, kFrameCopyScreenHeight = 240;
constexpr uint32_t kFrameCopyLineBytes = 2 * kFrameCopyScreenWidth;  // the frame buffer's 16-bit pixels
// This is the halfway point of the 4 KB texture memory, so a strip has 2048 bytes for its rows. A
// strip 64 pixels wide takes 128 bytes a row and can be at most 16 rows high.
constexpr uint16_t kFrameCopyTextureArea = 0x100;                    // where the copied rows go, in 64-bit words
constexpr uint8_t kFrameCopyLoadTile = 7, kFrameCopyBlendTile = 1, kFrameCopyTextureTile = 0;
// The two divides of the strips reach the break at the draw's own address.
constexpr guest::addr_t kFrameCopyStripBreak = 0xE007827C;

Effect3CData frame_buffer_copy_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect3CData>(rdram, effect, 0);
}

// The tile that the copied rows load through and the one they are drawn from.
gbi::Command frame_buffer_copy_tile(uint8_t tile, int32_t width_bytes) {
  // The line length is in 64-bit words, rounded up so that the last pixels of a row are kept: 33
  // pixels are 66 bytes and take 9 words.
  return gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16,
                        static_cast<uint16_t>(static_cast<uint32_t>(width_bytes + 7) >> 3 & 0x1FF),
                        kFrameCopyTextureArea, tile, 0, 0, 8, 0, 0, 9, 0});
}

// One strip of the square: its window of the effect's texture, its rows of the frame
// loaded and drawn back over themselves.
void frame_buffer_copy_strip(guest::Rdram rdram, const FrameBufferCopyGeometry& g, int32_t j, int32_t top, int32_t left,
                             int32_t x0, int32_t right, int32_t strip, int32_t width_bytes) {
  // The strip number counts from the top of the uncut square, so the texture stays in line when
  // the first strips are left out.
  const float d = static_cast<float>(j * strip) * g.strip_factor();
  const float edge = static_cast<float>(left) * g.left_factor();
  const auto texel = [](int32_t v) { return static_cast<uint16_t>((static_cast<uint32_t>(v) & 0x3FF) << 2); };
  const int32_t s0 = guest::trunc_w(edge), s1 = guest::trunc_w(edge + static_cast<float>(g.window_width()));
  // The base of 20 window heights keeps t from going below zero for as long as d is no larger than
  // it. The window moves to smaller t as the strips go down.
  const int32_t t0 = guest::trunc_w(static_cast<float>(20 * g.window_height()) - d);
  const int32_t t1 = guest::trunc_w(static_cast<float>(21 * g.window_height()) - d);
  const auto fixed = [](int32_t v) { return tile_field(static_cast<uint32_t>(4 * v)); };
  // The image address already points at the strip's first row, so the load runs from row 0. The
  // load sync goes before the load, and the pipe sync before the tile is set for drawing.
  const gbi::Command rows[] = {
      gbi::set_tile_size({kFrameCopyTextureTile, texel(s0), texel(t0), texel(s1), texel(t1)}),
      gbi::set_texture_image(
          gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, kFrameCopyScreenWidth,
          gfx_physical(data::drawn_frame_buffer(rdram) + kFrameCopyLineBytes * static_cast<uint32_t>(top))),
      frame_buffer_copy_tile(kFrameCopyLoadTile, width_bytes),
      gbi::load_sync(),
      gbi::load_tile({kFrameCopyLoadTile, fixed(x0), 0, fixed(right - 1), fixed(strip - 1)}),
      gbi::pipe_sync(),
      frame_buffer_copy_tile(kFrameCopyBlendTile, width_bytes),
      gbi::set_tile_size({kFrameCopyBlendTile, fixed(x0), 0, fixed(right - 1), fixed(strip - 1)}),
  };
  gfx_append(rdram, rows);
  // The texture start is x0 in units of 1/32 texel, so x0 = 100 gives 3200, and 0x400 is a step of
  // one texel for each pixel. The blend tile's corner is also x0, so each pixel lands where it was
  // read. The rectangle ends at right, while the tiles end at right - 1, their last texel.
  gfx_append(rdram,
             gbi::texture_rectangle({kFrameCopyTextureTile, fixed(x0), fixed(top), fixed(right), fixed(top + strip)},
                                    {static_cast<int16_t>((static_cast<uint32_t>(x0) & 0x1FF) << 5), 0, 0x400, 0x400}));
  gfx_append(rdram, gbi::pipe_sync());
}

}  // namespace

// The low byte of kind_word is the kind, and a word of 256 or more also asks for a timed effect:
// 261 is kind 5 with a life of 80. The unnamed float is ignored.
void effect_3c_main(guest::Rdram rdram, int32_t kind_word, float x, float y, float z, float,
                    guest::addr_t instance_word) {
  const EffectObject effect =
      spawn_effect(rdram, kFrameBufferCopyEffectId,
                   {call::effect_3c_init.address, call::effect_3c_update.address, call::effect_3c_render.address});
  const Effect3CData c = alloc_effect_parts<Effect3CData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  c.kind() = kind_word & 0xFF;
  c.life() = kind_word < kFrameCopyTimedFrom ? kFrameCopyHeld : kFrameCopyTimed;
  c.age() = 0;
  c.alpha() = kFrameCopyAlpha;
  c.x() = x;
  c.y() = y;
  c.z() = z;
  const int32_t sequence = data::frame_buffer_copy_next_sequence(rdram);
  c.sequence() = sequence;
  // Hands out 0 to 15 in turn and then 0 again, so the 17th effect gets the same number as the
  // first. The draw passes it to the probe.
  data::frame_buffer_copy_next_sequence(rdram) = sequence + 1 > kFrameCopyLastSequence ? 0 : sequence + 1;
  c.tint() = fxlib::game_rand_int(rdram, kFrameBufferCopyTints - 1);
  // Gives the caller the effect's address, so it can reach the effect later.
  guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kFrameBufferCopySection, 0xE0078000, effect_3c_main)

void effect_3c_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFrameBufferCopySection, 0xE0078124, effect_3c_init)

void effect_3c_update(guest::Rdram rdram, EffectObject effect) {
  const Effect3CData c = frame_buffer_copy_part(rdram, effect);
  // The countdown below runs in the same update and takes this to 9, so the effect goes at the
  // 11th update from the request.
  if (take_end_request(effect))
    c.life() = kFrameCopyEndLife;
  const int32_t n = c.age() + 1;
  c.age() = n;
  // A held life of 100 never gets below the limit by itself, while the timed 80 counts down from
  // the first update.
  if (c.life() < kFrameCopyHeld)
    c.life() = c.life() - 1;
  if (c.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The rest is the flicker of kind 0 alone. Other kinds keep the alpha they have.
  if (c.kind() != kFrameCopyFlickerKind)
    return;
  // Climbs from 10 at age 1 to 64 at age 10, which is also the value it then holds, so there is no
  // jump.
  c.alpha() = n <= kFrameCopyFlickerLast ? 6 * n + 4 : kFrameCopyFlickerHold;
  // Only odd ages are multiplied by the flicker factor, so the brightness alternates from one
  // update to the next.
  if (n % 2 != 0)
    c.alpha() = guest::trunc_w(static_cast<double>(c.alpha()) * data::frame_buffer_copy_flicker(rdram));
  // At age 15 the full alpha replaces the value just worked out, and the new kind makes later
  // updates stop at the test above.
  if (n >= kFrameCopySettled) {
    c.kind() = kFrameCopySettledKind;
    c.alpha() = kFrameCopyAlpha;
  }
}
GUEST_FUNCTION(kFrameBufferCopySection, 0xE007812C, effect_3c_update)

DrawQueueEntry effect_3c_render(guest::Rdram rdram, EffectObject effect) {
  // The screen kind goes into another render mode, and at depth 0 instead of -100.
  const bool screen = frame_buffer_copy_part(rdram, effect).kind() == kFrameCopyScreenKind;
  return queue_effect_draw(rdram, effect,
                           {screen ? kFrameCopyScreenRenderMode : kFacingEffectRenderMode,
                            screen ? 0 : kFrameCopyWorldDepth, call::effect_3c_appendGfx.address});
}
GUEST_FUNCTION(kFrameBufferCopySection, 0xE0078210, effect_3c_render)

void effect_3c_empty(guest::Rdram) {}
GUEST_FUNCTION(kFrameBufferCopySection, 0xE0078274, effect_3c_empty)

// The square round the point's place on the screen, cut to the screen, in strips; a strip
// that would start above the screen is left out (its rows would lie before the frame
// buffer).
void effect_3c_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect3CData c = frame_buffer_copy_part(rdram, effect);
  const int32_t kind = c.kind();
  open_effect_gfx(rdram, effect);

  float sx = 0.0f, sy = 0.0f;
  int32_t shown = 0;
  {
    // The probe writes the screen x and y into these 8 bytes. Both are read before the block
    // closes and gives the frame back.
    guest::Frame frame(rdram);
    const guest::addr_t screen = frame.bytes(8);
    shown = fxlib::probe_collision(rdram, c.x(), c.y(), c.z(), c.sequence(), screen, screen + 4);
    sx = guest::load<float>(rdram, screen);
    sy = guest::load<float>(rdram, screen + 4);
  }
  // The screen kind goes on even when the probe returns 0, but its point must still pass the
  // bounds test below.
  if (kind != kFrameCopyScreenKind && shown == 0)
    return;
  if (sx < 0.0f || sy < 0.0f || sx >= static_cast<float>(kFrameCopyScreenWidth) ||
      sy >= static_cast<float>(kFrameCopyScreenHeight))
    return;
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::frame_buffer_copy_setup_lists, kind)));

  const int32_t s = c.alpha() > kFrameCopyAlpha ? kFrameCopyAlpha : c.alpha();
  uint32_t tint = 0;
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t channel = data::frame_buffer_copy_tints(rdram, 3 * c.tint() + k);
    // The tint carries the strength: a channel of 255 gives 254 at alpha 127 and 128 at alpha 64.
    // The doubling makes up for 127 being the most that s can be.
    tint |= static_cast<uint32_t>(guest::divide<int32_t>(channel * 2 * s, 255).quotient & 0xFF) << (24 - 8 * k);
  }
  // The primitive alpha is constant, so the effect's own alpha shows only as a brighter or darker
  // tint.
  gfx_append(rdram, gbi::set_prim_color(tint | kFrameCopyAlpha));

  const FrameBufferCopyGeometry g = kind_row(rdram, frame_buffer_copy_geometry, kind);
  const int32_t half = g.half_size(), strip = g.strip_height();
  // With sx = 10 and a half size of 32 the square runs from -22 to 42, and clip_left becomes 22.
  const int32_t left = guest::trunc_w(sx - static_cast<float>(half));
  const int32_t top = guest::trunc_w(sy - static_cast<float>(half));
  int32_t right = left + 2 * half, bottom = top + 2 * half;
  const int32_t clip_left = left < 0 ? -left : 0, clip_top = top < 0 ? -top : 0;
  // Only an edge past the screen is pulled in, and then to 319. An edge of exactly 320 stays.
  if (right > kFrameCopyScreenWidth)
    right = kFrameCopyScreenWidth - 1;
  if (bottom > kFrameCopyScreenHeight)
    bottom = kFrameCopyScreenHeight - 1;
  // Counts the whole strips above the screen. With top = -20 and strips of 8 this is 2, and the
  // strip that begins at -4 is left for the loop to skip.
  const int32_t first =
      guest::divide_or_break<int32_t>(clip_top, strip, kFrameCopyStripBreak, kFrameCopyStripBreak).quotient;
  // Counts whole strips only and drops a remainder: from 200 to a bottom cut to 239 there are 39
  // rows, which makes 4 strips of 8.
  const int32_t count =
      guest::divide_or_break<int32_t>(bottom - top, strip, kFrameCopyStripBreak, kFrameCopyStripBreak).quotient;
  if (first >= count)
    return;
  // Moves the left edge to 0 when the square hangs over it, and the width is then taken from the
  // cut edge at 2 bytes a pixel.
  const int32_t x0 = left + clip_left;
  const int32_t width_bytes = 2 * (right - x0);
  int32_t y = top + first * strip;
  // The comparison is strict, so a strip that would end exactly at row 240 is not drawn.
  for (int32_t j = first; j < count && y + strip < kFrameCopyScreenHeight; ++j, y += strip) {
    if (y < 0)
      continue;
    frame_buffer_copy_strip(rdram, g, j, y, left, x0, right, strip, width_bytes);
  }
}
GUEST_FUNCTION(kFrameBufferCopySection, 0xE007827C, effect_3c_appendGfx)

}  // namespace game
