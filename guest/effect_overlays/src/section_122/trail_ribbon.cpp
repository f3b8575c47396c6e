// Effect 0x65, the trail ribbon: the entry, update, render and draw of its overlay.

#include "effect_overlays/trail_ribbon.h"

#include <array>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

// Draws a ribbon along the recent path of a moving head point. The entry allocates one record and
// seeds a ring of path points with the start place. Each update ages the effect, moves the head
// for one kind, and records a point whenever the head differs from the newest one. Render only
// queues the draw, which walks the ring from oldest to newest, writes two vertices per used point
// straight into the display list and joins the pairs with triangles. Update and draw share the
// ring, its newest index and the age.
constexpr int32_t kRibbonHeldLife = 1000, kRibbonEndLife = 16;
// Primitive red, green, blue, then environment red, green, blue, by kind.
constexpr uint8_t kRibbonColours[kTrailRibbonKinds][6] = {
    {255, 255, 255, 225, 225, 225},
    {255, 245, 230, 45, 35, 15},
    {255, 0, 0, 155, 125, 125},
    {255, 255, 255, 255, 65, 20},
};
// The update steers the head for this kind alone; for the others the head stays put until
// something outside the update writes it.
constexpr int32_t kRibbonWalkKind = 3;
constexpr int32_t kRibbonShadedKinds = 2;  // from this kind on, the shade tints the texture
// Colour (shade - environment) x texel 0 + environment, alpha texel 0 x shade; then the
// combined colour, and its alpha times the primitive alpha.
constexpr gbi::Command kRibbonShadedCombine{0xFC4099FF, 0x5F0EFE3F};
// Room for every slot of the ring, used or not: with 16-byte vertices, 30 slots x 2 x 16 = 960.
constexpr uint32_t kRibbonVertexBlock = kTrailRibbonPoints * 2 * SpriteVertex::kSize;  // 960 bytes
constexpr float kRibbonAlphaTop = 200.0f;

Effect65Part ribbon_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect65Part>(rdram, effect, 0); }

// The second remainder is for negative indices, since C++ keeps the sign: with 30 points, -1 stays
// -1, becomes 29 and stays 29, while 30 gives 0.
int32_t ribbon_wrap(int32_t i) { return (i % kTrailRibbonPoints + kTrailRibbonPoints) % kTrailRibbonPoints; }

// Minus the heading from point a to point b in the plane of (y, -x).
float ribbon_heading(guest::Rdram rdram, const Effect65Part& p, int32_t a, int32_t b) {
  // Only x and y enter, because the ribbon is widened in that plane and both its edges keep the
  // point's z.
  return -fxlib::atan2(rdram, p.point_y(static_cast<uint32_t>(a)), -p.point_x(static_cast<uint32_t>(a)),
                       p.point_y(static_cast<uint32_t>(b)), -p.point_x(static_cast<uint32_t>(b)));
}

// Coordinates must already fit 16 bits, as the casts keep no more than that.
void put_ribbon_vertex(guest::Rdram rdram, guest::addr_t at, int32_t x, int32_t y, int32_t z, int32_t s, int32_t t,
                       const std::array<uint8_t, 4>& rgba) {
  const SpriteVertex v(rdram, at);
  v.x() = static_cast<int16_t>(x);
  v.y() = static_cast<int16_t>(y);
  v.z() = static_cast<int16_t>(z);
  v.s() = static_cast<int16_t>(s);
  v.t() = static_cast<int16_t>(t);
  for (uint32_t k = 0; k < 4; ++k)
    v.color(k) = rgba[k];
}

}  // namespace

EffectObject effect_65_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float width_scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kTrailRibbonEffectId,
                   {call::effect_65_init.address, call::effect_65_update.address, call::effect_65_render.address});
  const Effect65Part p = alloc_effect_parts<Effect65Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.spawn_at(0) = x;
  p.spawn_at(1) = y;
  p.spawn_at(2) = z;
  // A duration of 0 or less holds the effect until an end request. So does one of 1000 or more,
  // because the update counts down only below 1000.
  p.time_left() = duration > 0 ? duration : kRibbonHeldLife;
  p.age() = 0;
  // The table is read only for kinds it has a row for; kind 1 takes 255, 245, 230 as primitive and
  // 45, 35, 15 as environment.
  if (kind >= 0 && kind < kTrailRibbonKinds) {
    const uint8_t* c = kRibbonColours[kind];
    for (uint32_t k = 0; k < 3; ++k) {
      p.prim_rgb(k) = c[k];
      p.env_rgb(k) = c[3 + k];
    }
    p.alpha() = 255;
  }
  p.width_scale() = width_scale;
  p.head_x() = x;
  p.head_y() = y;
  p.head_z() = z;
  p.head_speed_x() = static_cast<float>(fxlib::game_rand_int(rdram, 30) + 10);
  p.head_speed_y() = 0.0f;
  p.head_speed_z() = 0.0f;
  // The draw tells by these flags which slots hold a point, so all are cleared before slot 0 is
  // filled.
  for (uint32_t i = 0; i < kTrailRibbonPoints; ++i)
    p.point_used(i) = 0;
  // The first point is recorded here because the update always compares the head with a newest
  // point and measures length from it.
  p.point_x(0) = x;
  p.point_y(0) = y;
  p.point_z(0) = z;
  p.point_age(0) = 0;
  p.point_used(0) = 1;
  p.newest() = 0;
  p.point_length(0) = 0.0f;
  return effect;
}
GUEST_FUNCTION(kTrailRibbonSection, 0xE00CA000, effect_65_main)

void effect_65_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTrailRibbonSection, 0xE00CA1C0, effect_65_init)

void effect_65_update(guest::Rdram rdram, EffectObject effect) {
  const Effect65Part p = ribbon_of(rdram, effect);
  // Tested before the countdown, so 16 becomes 15 in the same update: alpha starts its fade at 15
  // x 16 = 240, reaches 0 with the count, and the effect is destroyed one update later, at -1.
  if (take_end_request(effect))
    p.time_left() = kRibbonEndLife;
  if (p.time_left() < kRibbonHeldLife)
    p.time_left() = p.time_left() - 1;
  p.age() = p.age() + 1;
  const int32_t time_left = p.time_left();
  if (time_left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (time_left < 16)
    p.alpha() = time_left * 16;
  // The random change goes into the speed and not the place, so the path bends instead of
  // jittering. The z speed keeps the 0 set by the entry.
  if (p.kind() == kRibbonWalkKind) {
    p.head_speed_x() = p.head_speed_x() + static_cast<float>(fxlib::game_rand_int(rdram, 10) - 5);
    p.head_speed_y() = p.head_speed_y() + static_cast<float>(fxlib::game_rand_int(rdram, 10) - 5);
    p.head_x() = p.head_x() + p.head_speed_x();
    p.head_z() = p.head_z() + p.head_speed_z();
    p.head_y() = p.head_y() + p.head_speed_y();
  }
  const auto i = static_cast<uint32_t>(ribbon_wrap(p.newest()));
  const float hx = p.head_x(), hy = p.head_y(), hz = p.head_z();
  // A resting head adds no point, but the age has already advanced, so the points in the ring go
  // on widening and darkening.
  if (hx == p.point_x(i) && hy == p.point_y(i) && hz == p.point_z(i))
    return;
  const float length = p.point_length(i);
  const float dx = hx - p.point_x(i), dy = hy - p.point_y(i), dz = hz - p.point_z(i);
  // After the last slot comes slot 0 again, so in a full ring the new point replaces the oldest.
  const auto n = static_cast<uint32_t>(ribbon_wrap(static_cast<int32_t>(i) + 1));
  p.newest() = static_cast<int32_t>(n);
  p.point_used(n) = 1;
  p.point_x(n) = hx;
  p.point_y(n) = hy;
  p.point_z(n) = hz;
  p.point_age(n) = p.age();
  // Length accumulates along the path, which lets the draw lay the texture by distance: from a
  // point at 12, a step of (3, 4, 0) records 17. A tiny step can square to 0, and then no root is
  // taken.
  const float sum = (dy * dy + dx * dx) + dz * dz;
  p.point_length(n) = length + (sum == 0.0f ? 0.0f : fxlib::sqrtf(rdram, sum));
}
GUEST_FUNCTION(kTrailRibbonSection, 0xE00CA1C8, effect_65_update)

DrawQueueEntry effect_65_render(guest::Rdram rdram, EffectObject effect) {
  // Nothing is drawn here; the queue gets the guest address of the function that builds the
  // display list.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_65_appendGfx.address});
}
GUEST_FUNCTION(kTrailRibbonSection, 0xE00CA3F0, effect_65_render)

namespace {

// A point's colour by its age d: white, then through yellow and red to black, at alpha a.
std::array<uint8_t, 4> ribbon_colour(guest::Rdram rdram, int32_t d, int32_t a) {
  // Each channel's shortfall feeds the next. At d = 2 blue is 55 and the others are still 255; at
  // d = 3 blue comes to -45, which the guest's factor and base turn into green, and a negative
  // green sets red the same way.
  int32_t red = 255, green = 255, blue = 255 - 100 * d;
  if (blue < 0) {
    green = guest::trunc_w(static_cast<double>(blue) * data::effect_65_green_factor(rdram) +
                           data::effect_65_green_base(rdram));
    blue = 0;
    if (green < 0) {
      red = guest::trunc_w(static_cast<double>(green) * data::effect_65_red_factor(rdram) +
                           data::effect_65_red_base(rdram));
      green = 0;
      if (red < 0)
        red = 0;
    }
  }
  return {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue), static_cast<uint8_t>(a)};
}

}  // namespace

void effect_65_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect65Part p = ribbon_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    // A translation by 0 is the identity, so the vertices below can hold the recorded coordinates
    // as they are.
    const FloatMatrix identity = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, identity.address(), 0.0f, 0.0f, 0.0f);
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, identity)));
  }
  const int32_t kind = p.kind();
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_65_setup_lists, kind)));
  // Sent after the setup list so that this combine mode is the one in force for these kinds.
  if (kind >= kRibbonShadedKinds)
    gfx_append(rdram, kRibbonShadedCombine);
  // Masks each 32-bit field to a byte so it cannot spill into its neighbour: 255, 245, 230 with
  // alpha 240 packs to 0xFFF5E6F0.
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  gfx_append(rdram, gbi::set_prim_color(low(p.prim_rgb(0)) << 24 | low(p.prim_rgb(1)) << 16 | low(p.prim_rgb(2)) << 8 |
                                        low(p.alpha())));
  gfx_append(rdram, gbi::set_env_color(low(p.env_rgb(0)) << 24 | low(p.env_rgb(1)) << 16 | low(p.env_rgb(2)) << 8));
  // The vertices lie inside the display list itself. The branch takes the 8 bytes at the head and
  // jumps over the block, and the head is then moved past it by hand.
  const guest::addr_t vertices = data::display_list_head(rdram) + 8;
  gfx_append(rdram, gbi::branch_list(vertices + kRibbonVertexBlock));
  data::display_list_head(rdram) = vertices + kRibbonVertexBlock;

  int32_t used = 0;
  for (uint32_t i = 0; i < kTrailRibbonPoints; ++i)
    used += p.point_used(i) != 0 ? 1 : 0;
  // Two points are the least that make a strip, and they keep the divisor n at 1 or more.
  if (used >= 2) {
    const int32_t n = used - 1, age = p.age(), newest = p.newest();
    const float width_scale = p.width_scale();
    int32_t j = 0, first = -1;
    float theta = 0.0f;
    // Starting one past the newest slot visits the points oldest first. Until the ring is full the
    // unused slots come first, and the newest point always falls on the last s.
    for (int32_t s = 0; s < kTrailRibbonPoints; ++s) {
      const int32_t k = ribbon_wrap(newest + 1 + s);
      const auto ku = static_cast<uint32_t>(k);
      // Alpha follows half a sine wave along the ribbon, so both ends fade out. With five points
      // the angles are 0, 45, 90, 135, 180 and the alphas 0, 180, 200, 180, 0, the middle one
      // being capped.
      const int32_t degrees = guest::divide<int32_t>(180 * j, n).quotient;
      int32_t a = guest::trunc_w(fxlib::sin_deg(rdram, static_cast<float>(degrees)) * 255.0f);
      if (a > kRibbonAlphaTop)
        a = static_cast<int32_t>(kRibbonAlphaTop);
      if (p.point_used(ku) == 0)
        continue;
      // The oldest point has no neighbour behind it, so it takes the heading of its one segment.
      // The newest has none ahead and keeps the theta of the point before it.
      if (first < 0) {
        first = s;
        theta = ribbon_heading(rdram, p, ribbon_wrap(k + 1), k);
      } else if (s < kTrailRibbonPoints - 1) {
        float ahead = ribbon_heading(rdram, p, ribbon_wrap(k + 1), k);
        float behind = ribbon_heading(rdram, p, k, ribbon_wrap(k - 1));
        // Brings the two headings within half a turn of each other before averaging. Ahead -170
        // and behind 170 become 190 and 170, mean 180; without this the mean would be 0 and the
        // edges would swap sides.
        if (behind - ahead > 180.0f)
          ahead += 360.0f;
        else if (behind - ahead < -180.0f)
          behind += 360.0f;
        theta = static_cast<float>(static_cast<double>(ahead + behind) * 0.5);
      }
      const int32_t recorded = p.point_age(ku), d = age - recorded;
      // The phase moves 4 degrees a frame, and points recorded one frame apart differ by -320, the
      // same as 40 degrees, so nine of them span a wave. At width scale 1 and d = 10 the half
      // width lies between 23 and 29.
      const float wobble = fxlib::sin_deg(rdram, static_cast<float>((age - 80 * recorded) * 4));
      const float w = (wobble * 3.0f + 16.0f + static_cast<float>(d)) * width_scale;
      // The age part scrolls by 32 a frame and returns to 0 every 64 frames; the length part ties
      // the texture to distance travelled, not to the number of points.
      const int32_t u = guest::trunc_w(static_cast<float>((age * 32) & 0x7E0) + p.point_length(ku) * 24.0f);
      const std::array<uint8_t, 4> rgba = ribbon_colour(rdram, d, a);
      const float sn = fxlib::sin_deg(rdram, theta), cs = fxlib::cos_deg(rdram, theta);
      const float px = p.point_x(ku), py = p.point_y(ku);
      const int32_t pz = guest::trunc_w(p.point_z(ku));
      // Placed by s and not by j, so the pairs of unused slots stay unwritten at the start of the
      // block.
      const guest::addr_t at = vertices + 2 * SpriteVertex::kSize * static_cast<uint32_t>(s);
      put_ribbon_vertex(rdram, at, guest::trunc_w(px + w * sn), guest::trunc_w(py + w * cs), pz, u, 1024, rgba);
      put_ribbon_vertex(rdram, at + SpriteVertex::kSize, guest::trunc_w(px - w * sn), guest::trunc_w(py - w * cs), pz,
                        u, 0, rgba);
      ++j;
    }
    // Begins at the first written pair and stops one short of the last, since each step loads its
    // own pair and the next as vertices 0 to 3.
    for (int32_t s = first; s < kTrailRibbonPoints - 1; ++s) {
      gfx_append(rdram, gbi::vertex(vertices + 2 * SpriteVertex::kSize * static_cast<uint32_t>(s), 4, 0));
      gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {1, 2, 3}));
    }
  }
  // Undoes the matrix pushed at the top, also when there were too few points to draw.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kTrailRibbonSection, 0xE00CA434, effect_65_appendGfx)

}  // namespace game
