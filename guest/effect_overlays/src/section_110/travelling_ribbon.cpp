// Effect 0x59, the travelling ribbon: the entry, update, render and draw of its overlay.

#include "effect_overlays/travelling_ribbon.h"

#include <algorithm>

#include "../overlay_forms.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

// Draws a textured strip whose points set off one after another from a start to an end position.
// effect_59_main parks all points at the start and gives each its own wait; every update counts
// the waits down and moves the released points by their own progress counters. Kind 0 travels in a
// straight line, while other kinds rise in an arc and fade on the way. The draw turns each point
// into two vertices, one on either side of the path, and joins them into quads.
constexpr int32_t kRibbonUnlimited = 1000, kRibbonEndLife = 16;
constexpr int32_t kRibbonKindZeroAlpha = 200, kRibbonAlpha = 255;
constexpr uint32_t kRibbonEnvAlpha = 200;
constexpr int32_t kRibbonPrim[3] = {210, 230, 255}, kRibbonEnv[3] = {0, 30, 205};
constexpr float kRibbonArcHeight = 120.0f;
// The two values cancel out: vertices are stored at 20 times world size and the matrix shrinks
// them by 0.05, which lets integer coordinates hold steps of 1/20 unit.
constexpr float kRibbonModelScale = 0.05f, kRibbonUnitsPerWorld = 20.0f;
constexpr double kRibbonNarrowStart = 2.0;
constexpr float kRibbonWideStart = 1.0f, kRibbonNarrowTop = 6.0f, kRibbonWideTop = 30.0f;
constexpr uint32_t kRibbonNarrowSetup = 0x09000800, kRibbonWideSetup = 0x090008A8;
// Two vertices for each point, one per edge of the strip.
constexpr uint32_t kRibbonVertexBytes = 2 * kTravellingRibbonPoints * SpriteVertex::kSize;
constexpr int16_t kRibbonStripT = 0x400, kRibbonStepS = 320;

Effect59Data ribbon_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect59Data>(rdram, effect, 0);
}

// The low bytes of three colour words as a colour command's red, green and blue.
uint32_t ribbon_rgb(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(r) & 0xFF) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8;
}

// A ribbon vertex: the point moved by the offset, in model units; colour bits by point.
void put_ribbon_vertex(guest::Rdram rdram, guest::addr_t at, float x, float y, float z, int32_t k, int16_t t,
                       int32_t alpha) {
  const SpriteVertex v(rdram, at);
  // A coordinate of 12.34 becomes 246.8 and is stored as 246. The 16-bit field limits positions to
  // about 1638 world units either side of the origin.
  v.x() = static_cast<int16_t>(guest::trunc_w(x * kRibbonUnitsPerWorld));
  v.y() = static_cast<int16_t>(guest::trunc_w(y * kRibbonUnitsPerWorld));
  v.z() = static_cast<int16_t>(guest::trunc_w(z * kRibbonUnitsPerWorld));
  v.s() = static_cast<int16_t>(kRibbonStepS * k);
  v.t() = t;
  // The low three bits of the point's index switch red, green and blue between 0 and 255: point 5
  // gets red and blue.
  v.color(0) = static_cast<uint8_t>(255 * (k & 1));
  v.color(1) = static_cast<uint8_t>(255 * ((k >> 1) & 1));
  v.color(2) = static_cast<uint8_t>(255 * ((k >> 2) & 1));
  v.color(3) = static_cast<uint8_t>(alpha);
}

}  // namespace

EffectObject effect_59_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float end_x, float end_y,
                            float end_z, float width, int32_t travel_time) {
  const EffectObject effect =
      spawn_effect(rdram, kTravellingRibbonEffectId,
                   {call::effect_59_init.address, call::effect_59_update.address, call::effect_59_render.address});
  const Effect59Data p = alloc_effect_parts<Effect59Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.age() = 0;
  // A travel time of 20 gives 40 frames for kind 0 and 80 for the others, leaving time for the
  // later points to follow. A product of 1000 or more is not counted down, just like the unlimited
  // value.
  p.life() = travel_time < 1 ? kRibbonUnlimited : (kind == 0 ? 2 : 4) * travel_time;
  p.travel_time() = travel_time;
  p.alpha() = kind == 0 ? kRibbonKindZeroAlpha : kRibbonAlpha;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.start(0) = x;
  p.start(1) = y;
  p.start(2) = z;
  p.end(0) = end_x;
  p.end(1) = end_y;
  p.end(2) = end_z;
  p.width() = width;
  for (int32_t k = 0; k < 3; ++k) {
    p.prim_rgb(k) = kRibbonPrim[k];
    p.env_rgb(k) = kRibbonEnv[k];
  }
  p.points_drawn() = 0;
  for (int32_t i = 0; i < kTravellingRibbonPoints; ++i) {
    p.spare_ten(i) = 10.0f;
    p.spare_two(i) = 2.0f;
    p.spare_zero(i) = 0;
    // The wait is the number of the update on which the point first moves. Point 2 starts on
    // update 3 for kind 0 and on update 11 for the others, so those ribbons are strung out much
    // further.
    p.wait(i) = kind == 0 ? i + 1 : 1 + 5 * i;
    p.point_x(i) = x;
    p.point_y(i) = y;
    p.point_z(i) = z;
    p.progress(i) = 0;
  }
  return effect;
}
GUEST_FUNCTION(kTravellingRibbonSection, 0xE00B2000, effect_59_main)

void effect_59_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTravellingRibbonSection, 0xE00B21DC, effect_59_init)

void effect_59_update(guest::Rdram rdram, EffectObject effect) {
  const Effect59Data p = ribbon_part(rdram, effect);
  const int32_t kind = p.kind();
  // Comes before the countdown so that an unlimited effect drops below the limit and starts
  // counting in this same update.
  if (take_end_request(effect))
    p.life() = kRibbonEndLife;
  if (p.life() < kRibbonUnlimited)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  // The return matters, since the point loop below would otherwise write to a destroyed effect.
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  p.points_drawn() = std::min(p.points_drawn() + 1, kTravellingRibbonPoints);
  const int32_t travel = p.travel_time();
  for (int32_t i = 0; i < kTravellingRibbonPoints; ++i) {
    // A wait that reaches zero here falls through, so the point takes its first step in the same
    // update. From then on the wait stays zero, which the draw uses to tell released points from
    // waiting ones.
    if (p.wait(i) != 0) {
      p.wait(i) = p.wait(i) - 1;
      if (p.wait(i) != 0)
        continue;
    }
    // The counter runs on past the travel time, wrapping as the guest's add does after
    // 2^31 frames of an effect held without a time limit; the point stays at the end.
    const int32_t counter = guest::add32(p.progress(i), 1);
    p.progress(i) = counter;
    // Capping the counter holds the point at the end position. With a travel time of 20, the first
    // step covers 1/20 of the way and the twentieth arrives.
    const int32_t c = counter < travel ? counter : travel;
    const float f = static_cast<float>(c) / static_cast<float>(travel);
    p.point_x(i) = p.start(0) + (p.end(0) - p.start(0)) * f;
    p.point_z(i) = p.start(2) + (p.end(2) - p.start(2)) * f;
    if (kind == 0) {
      p.point_y(i) = p.start(1) + (p.end(1) - p.start(1)) * f;
    } else {
      // The sine adds nothing at either end and the full 120 units halfway.
      p.point_y(i) = p.start(1) + (p.end(1) - p.start(1)) * f + fxlib::sin_deg(rdram, f * 180.0f) * kRibbonArcHeight;
      // Fades with the distance covered: 255 near the start, 127 halfway and 0 on arrival.
      p.point_alpha(i) = static_cast<uint8_t>(guest::trunc_w(255.0f - f * 255.0f));
    }
  }
}
GUEST_FUNCTION(kTravellingRibbonSection, 0xE00B21E4, effect_59_update)

DrawQueueEntry effect_59_render(guest::Rdram rdram, EffectObject effect) {
  // Only queues the draw; effect_59_appendGfx writes the commands.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_59_appendGfx.address});
}
GUEST_FUNCTION(kTravellingRibbonSection, 0xE00B2460, effect_59_render)

void effect_59_empty(guest::Rdram) {}
GUEST_FUNCTION(kTravellingRibbonSection, 0xE00B24A8, effect_59_empty)

void effect_59_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect59Data p = ribbon_part(rdram, effect);
  const int32_t kind = p.kind();
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
    // There is no translation because the points already hold world positions, so the matrix only
    // undoes the vertex scale.
    fxlib::mtx_translate(rdram, m.address(), 0.0f, 0.0f, 0.0f);
    fxlib::mtx_scale(rdram, scale.address(), kRibbonModelScale, kRibbonModelScale, kRibbonModelScale);
    fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(2, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::set_prim_color(ribbon_rgb(p.prim_rgb(0), p.prim_rgb(1), p.prim_rgb(2)) |
                                        (static_cast<uint32_t>(p.alpha().get()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(ribbon_rgb(p.env_rgb(0), p.env_rgb(1), p.env_rgb(2)) | kRibbonEnvAlpha));

  // Vertex data is placed within the display list's own memory, and the vertex command further
  // down points back at it.
  const guest::addr_t vertices = reserve_in_list(rdram, kRibbonVertexBytes);
  float heading = 0.0f;
  for (int32_t k = 0; k < kTravellingRibbonPoints; ++k) {
    // The heading runs from this point to the next. The last point has no next one, and points
    // still waiting lie together at the start, so these keep the heading of the point before them.
    if (k == 0 || (k < kTravellingRibbonPoints - 1 && p.wait(k) == 0))
      heading = -fxlib::atan2(rdram, p.point_y(k + 1), -p.point_x(k + 1), p.point_y(k), -p.point_x(k));
    const int32_t progress = p.progress(k);
    float w;
    if (kind == 0) {
      // Half-width grows with the point's own progress: from 2 to a cap of 6 at progress 8.
      w = std::min(static_cast<float>(static_cast<double>(progress) * 0.5 + kRibbonNarrowStart), kRibbonNarrowTop);
    } else {
      // Starts at 1 and reaches the cap of 30 at progress 58, giving a much broader ribbon than
      // kind 0.
      w = std::min(static_cast<float>(progress) * 0.5f + kRibbonWideStart, kRibbonWideTop);
    }
    // Applied after the cap, so the effect's width scales the limit as well.
    w = w * p.width();
    const int32_t table = data::travelling_ribbon_alphas(rdram, k);
    // The table shapes the alpha along the strip, and other kinds multiply in the point's own
    // fade: 200 with a fade of 127 gives 99.
    const int32_t alpha = kind == 0 ? table : table * p.point_alpha(k) / 255;
    // Offset across the heading. It is added for one edge and subtracted for the other, so the
    // strip is 2 * w wide and both edges share the same z.
    const float sx = w * fxlib::sin_deg(rdram, heading), sy = w * fxlib::cos_deg(rdram, heading);
    const float x = p.point_x(k), y = p.point_y(k), z = p.point_z(k) + 0.0f;
    // Point k owns vertices 2k and 2k + 1, the pairing from which the strip's quads are built.
    const guest::addr_t a = vertices + 2 * SpriteVertex::kSize * static_cast<uint32_t>(k);
    put_ribbon_vertex(rdram, a, x + sx, y + sy, z, k, 0, alpha);
    put_ribbon_vertex(rdram, a + SpriteVertex::kSize, x - sx, y - sy, z, k, kRibbonStripT, alpha);
  }
  // The vertices have to be loaded before the quads that refer to them by index.
  gfx_append(rdram, gbi::vertex(vertices, 2 * kTravellingRibbonPoints, 0));
  gfx_append(rdram, gbi::call_list(kind == 0 ? kRibbonNarrowSetup : kRibbonWideSetup));
  append_strip_quads(rdram, kTravellingRibbonPoints);
  // Removes the scale matrix pushed at the top.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kTravellingRibbonSection, 0xE00B24B0, effect_59_appendGfx)

}  // namespace game
