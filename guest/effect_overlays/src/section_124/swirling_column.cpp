// Effect 0x67, the swirling column: the entry, update, render and draw of its overlay.

#include "effect_overlays/swirling_column.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

// Draws a column as a tube through a stack of rings. The entry puts all the rings at the effect's
// place. Each update sets ring 0 to the current place and hands every other ring the place of the
// one below, raised a little, so the column first unfolds upward and later movement climbs it a
// ring a frame. The draw writes one shared pair of circles and one triangle list, then a segment
// list that places the circles by a matrix for each end of every segment. The record carries the
// rings, orbits, spin and scrolls between the two.
constexpr int32_t kColumnHeldLife = 1000, kColumnEndLife = 16, kColumnFade = 16;
constexpr int32_t kColumnEnv[3] = {255, 255, 235};
constexpr float kColumnRise = 5.0f, kColumnTiltPerUnit = 4.0f, kColumnTiltLimit = 90.0f, kColumnSpinStep = 10.0f;
constexpr float kColumnScrollWrap = 64.0f;
// The ring's vertices: 16 round a circle of radius 100, the last closing on the first.
constexpr int32_t kColumnRingVertices = 16;
constexpr float kColumnRingRadius = 100.0f, kColumnRingStep = 24.0f;
constexpr int32_t kColumnLowerS = 128, kColumnUpperS = 512, kColumnUpperT = 1024;
// Places are multiplied by 10 and the whole is drawn at 0.1, so they come out unchanged, while the
// circle of radius 100 becomes 10 units at width and scale 1.
constexpr float kColumnDrawScale = 0.1f, kColumnPlaceScale = 10.0f, kColumnFadeWidening = 0.02f;
constexpr float kColumnAxisLean = 0.03f, kColumnAxisSide = 0.1f;
constexpr uint32_t kColumnSetupList = 0x09000400;
constexpr uint32_t kColumnEnvAlpha = 0x20;

Effect67Part column_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect67Part>(rdram, effect, 0); }

// A tube segment's ring matrix: the ring placed and tilted, turned about the axis,
// widened, and moved round its orbit.
struct ColumnRing {
  uint32_t ring;   // whose place, tilt and width
  uint32_t orbit;  // whose orbit
  // The turning axis is (axis_x, 1, axis_z), a vertical with a slight lean.
  float axis_x, axis_z;
  // Added after the width has been multiplied by the effect's scale, so it does not depend on that
  // scale.
  float widening;
};

void column_ring_matrix(guest::Rdram rdram, const Effect67Part& c, const ColumnRing& r, float turn, FloatMatrix a,
                        FloatMatrix b) {
  // Puts b in front of a, so each later transform acts on the circle earlier: first the orbit,
  // then the widening, then the turn, and last the tilt and the place.
  const auto then = [&] { fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address()); };
  fxlib::mtx_position(rdram, a.address(), 0.0f, 0.0f, c.tilt(r.ring), 1.0f, kColumnPlaceScale * c.ring_x(r.ring),
                      kColumnPlaceScale * c.ring_y(r.ring), kColumnPlaceScale * c.ring_z(r.ring));
  fxlib::mtx_rotate(rdram, b.address(), turn, r.axis_x, 1.0f, r.axis_z);
  then();
  const float scale = c.scale();
  const float w = scale * c.width(r.ring) + r.widening;
  fxlib::mtx_scale(rdram, b.address(), w, scale, w);
  then();
  // Since the orbit acts before the scale, its offset is widened along with the ring, and then
  // turned with it.
  const float radius = kColumnPlaceScale * c.orbit_radius(r.orbit), angle = c.orbit_angle(r.orbit);
  fxlib::mtx_translate(rdram, b.address(), radius * fxlib::sin_deg(rdram, angle), 0.0f,
                       radius * fxlib::cos_deg(rdram, angle));
  then();
}

}  // namespace

EffectObject effect_67_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kSwirlingColumnEffectId,
                   {call::effect_67_init.address, call::effect_67_update.address, call::effect_67_render.address});
  const Effect67Part c = alloc_effect_parts<Effect67Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  c.kind() = kind;
  c.x() = x;
  c.y() = y;
  c.z() = z;
  // Without a positive duration the effect is held, as the update counts down only from values
  // below 1000.
  c.time_left() = duration > 0 ? duration : kColumnHeldLife;
  c.age() = 0;
  for (uint32_t k = 0; k < 3; ++k) {
    c.prim_rgb(k) = 255;
    c.env_rgb(k) = kColumnEnv[k];
  }
  // Starts invisible; the update fades it in over its first 15 frames.
  c.alpha() = 0;
  c.scale() = scale;
  const double unit = data::effect_67_orbit_unit(rdram);
  // All rings start in one spot. With scale 1, ring k is at y + 5 x the smaller of k and the
  // number of updates so far, so the column gains a ring in height each frame.
  for (uint32_t k = 0; k < kSwirlingColumnRings; ++k) {
    c.ring_x(k) = x;
    c.ring_y(k) = y;
    c.ring_z(k) = z;
    // Ring 0 has width 1 and each ring above is wider by the same step. Each ring also gets its
    // own random orbit, so the segments do not sway in step.
    c.width(k) = static_cast<float>(1.0 + static_cast<double>(k) * data::effect_67_width_step(rdram));
    c.orbit_angle(k) = static_cast<float>(fxlib::game_rand_int(rdram, 360));
    c.orbit_speed(k) = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 100)) * unit + 2.0);
    c.orbit_radius(k) = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 30)) * unit);
    c.tilt(k) = 0.0f;
  }
  c.spin() = 0.0f;
  c.scroll0() = 0.0f;
  c.scroll1() = 0.0f;
  return effect;
}
GUEST_FUNCTION(kSwirlingColumnSection, 0xE00CE000, effect_67_main)

void effect_67_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSwirlingColumnSection, 0xE00CE1F0, effect_67_init)

void effect_67_update(guest::Rdram rdram, EffectObject effect) {
  const Effect67Part c = column_of(rdram, effect);
  // Comes before the countdown, so an end request gives 15 in the same update and destruction at
  // -1, with the alpha falling from 240 to 0 between.
  if (take_end_request(effect))
    c.time_left() = kColumnEndLife;
  if (c.time_left() < kColumnHeldLife)
    c.time_left() = c.time_left() - 1;
  const int32_t age = c.age() + 1;
  c.age() = age;
  const int32_t time_left = c.time_left();
  if (time_left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (time_left < kColumnFade)
    c.alpha() = time_left * 16;
  // Age 1 gives 31 and age 15 gives 255. Tested after the fade out, so the fade in wins while both
  // conditions hold.
  if (age < kColumnFade)
    c.alpha() = age * 16 + 15;
  const float rise = kColumnRise * c.scale();
  // Ring 0 must follow the effect before the loop, which passes its new place on to ring 1.
  c.ring_x(0) = c.x();
  c.ring_y(0) = c.y();
  c.ring_z(0) = c.z();
  // Runs from the top down so that each ring copies the one below before that one moves. Upward,
  // ring 0's place would reach every ring in a single update.
  for (uint32_t k = kSwirlingColumnRings - 1; k >= 1; --k) {
    // Taken before the ring's x is overwritten, so it measures the sideways step the ring is about
    // to make: 3 units lean it 12 degrees, and 23 units would give 92, held to 90.
    float tilt = (c.ring_x(k - 1) - c.ring_x(k)) * kColumnTiltPerUnit;
    c.ring_x(k) = c.ring_x(k - 1);
    c.ring_y(k) = c.ring_y(k - 1) + rise;
    c.ring_z(k) = c.ring_z(k - 1);
    if (tilt > kColumnTiltLimit)
      tilt = kColumnTiltLimit;
    else if (tilt < -kColumnTiltLimit)
      tilt = -kColumnTiltLimit;
    c.tilt(k) = tilt;
  }
  c.spin() = c.spin() + kColumnSpinStep;
  c.scroll0() = static_cast<float>(static_cast<double>(c.scroll0()) + data::effect_67_scroll0_step(rdram));
  c.scroll1() = static_cast<float>(static_cast<double>(c.scroll1()) + data::effect_67_scroll1_step(rdram));
  // One subtraction is enough while a step stays below 64; 65 becomes 1.
  if (c.scroll0() > kColumnScrollWrap)
    c.scroll0() = c.scroll0() - kColumnScrollWrap;
  if (c.scroll1() > kColumnScrollWrap)
    c.scroll1() = c.scroll1() - kColumnScrollWrap;
  for (uint32_t k = 0; k < kSwirlingColumnRings; ++k)
    c.orbit_angle(k) = c.orbit_angle(k) + c.orbit_speed(k);
}
GUEST_FUNCTION(kSwirlingColumnSection, 0xE00CE1F8, effect_67_update)

DrawQueueEntry effect_67_render(guest::Rdram rdram, EffectObject effect) {
  // Queues the guest address of the draw function; the display list is built there.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_67_appendGfx.address});
}
GUEST_FUNCTION(kSwirlingColumnSection, 0xE00CE400, effect_67_render)

void effect_67_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSwirlingColumnSection, 0xE00CE444, effect_67_nop)

void effect_67_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect67Part c = column_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  const int32_t time_left = c.time_left(), alpha = c.alpha();
  // Tile positions are in quarter texels, so a scroll of 64 becomes 256.
  const int32_t s0 = guest::trunc_w(4.0f * c.scroll0()), s1 = guest::trunc_w(4.0f * c.scroll1());
  // The column is drawn at half its alpha, 127 at most.
  const int32_t half_alpha = alpha >> 1;
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, a.address(), 0.0f, 0.0f, 0.0f);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, a)));
  gfx_append(rdram, gbi::call_list(kColumnSetupList));

  // The two rings' vertices, jumped over where they stand.
  const guest::addr_t vertices = data::display_list_head(rdram) + 8;
  const uint32_t vertex_bytes = 2 * kColumnRingVertices * SpriteVertex::kSize;
  gfx_append(rdram, gbi::branch_list(vertices + vertex_bytes));
  for (int32_t i = 0; i < kColumnRingVertices; ++i) {
    // 15 x 24 = 360 degrees, so the sixteenth vertex repeats the first one's place but has its own
    // texture coordinate, which lets the texture run on across the seam.
    const float at = kColumnRingStep * static_cast<float>(i);
    const auto x = static_cast<int16_t>(guest::trunc_w(kColumnRingRadius * fxlib::cos_deg(rdram, at)));
    const auto z = static_cast<int16_t>(guest::trunc_w(kColumnRingRadius * fxlib::sin_deg(rdram, at)));
    const SpriteVertex lower(rdram, vertices + SpriteVertex::kSize * static_cast<uint32_t>(i));
    const SpriteVertex upper(rdram, vertices + SpriteVertex::kSize * static_cast<uint32_t>(kColumnRingVertices + i));
    // Both circles are the same and flat at y = 0; only the matrices in force when they are loaded
    // part them. The copies in this list still write to the same guest vertices.
    for (const SpriteVertex& v : {lower, upper}) {
      v.x() = x;
      v.y() = 0;
      v.z() = z;
    }
    // Round the ring s reaches 15 x 128 = 1920 below but 15 x 512 = 7680 above, so the texture
    // slants more and more along the way.
    lower.s() = static_cast<int16_t>(i * kColumnLowerS);
    lower.t() = 0;
    upper.s() = static_cast<int16_t>(i * kColumnUpperS);
    upper.t() = static_cast<int16_t>(kColumnUpperT);
  }
  data::display_list_head(rdram) = vertices + vertex_bytes;

  // The triangles between the lower and the upper ring, jumped over where they stand.
  const guest::addr_t triangles = data::display_list_head(rdram) + 8;
  // The end command that closes the list counts as the sixteenth, hence 16 x 8 = 128 bytes.
  const uint32_t triangle_bytes = kColumnRingVertices * 8;  // 15 pairs and the end
  gfx_append(rdram, gbi::branch_list(triangles + triangle_bytes));
  // Vertices 0 to 15 are the lower ring and 16 to 31 the upper, so each step fills the quad
  // between neighbours i and i + 1.
  for (uint32_t i = 0; i + 1 < kColumnRingVertices; ++i)
    gfx_append(rdram, gbi::two_triangles({i + 16, i + 1, i}, {i + 16, i + 17, i + 1}));
  gfx_append(rdram, gbi::end_list());

  fxlib::mtx_scale(rdram, a.address(), kColumnDrawScale, kColumnDrawScale, kColumnDrawScale);
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, a)));
  // Leaves room for one command. It will jump over the segment list, whose end is not known until
  // the list has been written.
  const guest::addr_t reserved = data::display_list_head(rdram);
  data::display_list_head(rdram) = reserved + 8;
  const guest::addr_t segments = data::display_list_head(rdram);
  // In the fade out the lower rims flare as the alpha falls: at 15 frames left half_alpha is 120
  // and the widening 0.14, at 0 frames it is 2.54.
  const float widening = time_left < kColumnFade ? static_cast<float>(127 - half_alpha) * kColumnFadeWidening : 0.0f;
  for (uint32_t k = 0; k + 1 < kSwirlingColumnRings; ++k) {
    // The square makes the twist between neighbours grow with height: segments 0 to 3 lead the
    // spin by 0, 1, 4 and 9 degrees.
    const float turn = static_cast<float>(k * k) + c.spin();
    // Vertices are transformed as they are loaded, so each end can have its own matrix and pop it
    // before the triangles are drawn.
    column_ring_matrix(rdram, c, {k, k, -kColumnAxisLean, kColumnAxisSide, widening}, turn, a, b);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, a)));
    gfx_append(rdram, gbi::vertex(vertices, kColumnRingVertices, 0));
    gfx_append(rdram, gbi::pop_matrix(1));
    // The upper end takes the place, tilt and width of ring k + 1 but the orbit of k, so both ends
    // of a segment shift together.
    column_ring_matrix(rdram, c, {k + 1, k, kColumnAxisLean, 0.0f, 0.0f}, turn, a, b);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, a)));
    gfx_append(rdram, gbi::vertex(vertices + SpriteVertex::kSize * kColumnRingVertices, kColumnRingVertices,
                                  kColumnRingVertices));
    gfx_append(rdram, gbi::pop_matrix(1));
    // Each segment starts its textures further along than the one below, by 16 quarter texels on
    // one tile and 8 on the other, on top of the common scroll.
    const auto u0 = static_cast<uint32_t>(static_cast<int32_t>(k) * 16 + s0);
    const auto u1 = static_cast<uint32_t>(static_cast<int32_t>(k) * 8 + s1);
    gfx_append(rdram, gbi::Command{0xF2000000 | (u0 & 0xFFF) << 12, ((4 * u0 + 252) & 0xFFF) << 12 | 0x07C});
    gfx_append(rdram,
               gbi::Command{0xF2000000 | (u1 & 0xFFF) << 12, 0x01000000 | ((4 * u1 + 252) & 0xFFF) << 12 | 0x07C});
    gfx_append(rdram, gbi::call_list(triangles));
  }
  // Closes the segment list so that it returns to the call further down.
  gfx_append(rdram, gbi::end_list());
  const guest::addr_t after_segments = data::display_list_head(rdram);

  // With culling off, the inside of the tube shows as well as the outside.
  gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack));
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  gfx_append(rdram, gbi::set_prim_color(low(c.prim_rgb(0)) << 24 | low(c.prim_rgb(1)) << 16 | low(c.prim_rgb(2)) << 8 |
                                        low(half_alpha)));
  gfx_append(rdram, gbi::set_env_color(low(c.env_rgb(0)) << 24 | low(c.env_rgb(1)) << 16 | low(c.env_rgb(2)) << 8 |
                                       kColumnEnvAlpha));
  // The segments run only now, after the colours are set and with the 0.1 scale still on the
  // matrix stack.
  gfx_append(rdram, gbi::call_list(segments));
  // One pop for the 0.1 scale and one for the identity loaded at the top.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
  // Fills the command left free before the segment list, now that its end is known; without it the
  // list would be entered at that point, before the colours are set.
  gfx_store(rdram, reserved, gbi::branch_list(after_segments));
}
GUEST_FUNCTION(kSwirlingColumnSection, 0xE00CE44C, effect_67_appendGfx)

}  // namespace game
