// Effect 0x1f, the directed shape with a scrolling texture: the entry, update, render and
// draw of its overlay.

#include "effect_overlays/directed_shape.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// Draws one shape turned along a given direction, drifting backwards along it while it grows, its
// texture scrolls and its alpha rises and falls. The entry builds the orientation once from the
// direction and stores it in the effect's single record; later updates change position, scale,
// alpha and scroll but leave that matrix alone. A countdown in the record picks the phase of the
// motion and finally destroys the effect. The render queues the draw, which combines scale,
// orientation and position anew.
constexpr float kShapeBackSpeed = -4.0f, kShapeScrollStart = 278.0f, kShapeScrollStep = 32.0f;
// The entry sets 16 and the update lowers it before testing. Values 15 to 6 slow the shape and
// fade it in, 5 only moves it, 4 to 0 fade it out, and -1 ends it.
constexpr int32_t kShapeCountdown = 16, kShapeHold = 5;  // the countdown at which only the motion runs
constexpr uint8_t kShapeColour[3] = {248, 92, 229};
constexpr uint32_t kShapeSetupList = 0x09000200, kShapeList = 0x090004E8;
constexpr uint32_t kShapeScrollWindow = 64;  // quarter texels: the tile's 16 rows

struct Vec {
  float x, y, z;
};

// The vector scaled to length 1, or false when its squared length is 0.
bool normalised(guest::Rdram rdram, Vec& v) {
  // This is the squared length until the root is taken below. On false the vector is left
  // unchanged.
  const float length = (v.x * v.x + v.y * v.y) + v.z * v.z;
  if (length == 0.0f)
    return false;
  const float r = 1.0f / fxlib::sqrtf(rdram, length);
  v = {r * v.x, r * v.y, r * v.z};
  return true;
}

Effect1FData shape_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect1FData>(rdram, effect, 0);
}

float shape_scaled(float v, double factor) { return static_cast<float>(static_cast<double>(v) * factor); }

}  // namespace

EffectObject effect_1f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float dx, float dy, float dz,
                            float size) {
  const EffectObject none(rdram, 0);
  // All checks on the direction come before the spawn, so a refused direction leaves no
  // half-filled instance behind and the caller gets an effect with address 0.
  if (dx == 0.0f && dy == 0.0f && dz == 0.0f)
    return none;
  Vec d{dx, dy, dz};
  // Still needed after the test for zeros: components that are tiny but not 0 can have squares
  // that round to 0.
  if (!normalised(rdram, d))
    return none;
  // The cross product of the y axis and the direction, which gives a level side vector. For a
  // direction straight up or down that product is zero, so the x axis stands in.
  Vec u = d.x == 0.0f && d.z == 0.0f ? Vec{1.0f, 0.0f, 0.0f} : Vec{d.z, 0.0f, -d.x};
  if (!normalised(rdram, u))
    return none;
  // The cross product of side and direction, at right angles to both. Direction (0.6, 0.8, 0)
  // gives a side of (0, 0, -1) and here (0.8, -0.6, 0).
  Vec w{u.y * d.z - u.z * d.y, u.z * d.x - u.x * d.z, u.x * d.y - u.y * d.x};
  if (!normalised(rdram, w))
    return none;

  const EffectObject effect =
      spawn_effect(rdram, kDirectedShapeEffectId,
                   {call::effect_1f_init.address, call::effect_1f_update.address, call::effect_1f_render.address});
  const Effect1FData p = alloc_effect_parts<Effect1FData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // The factor is negative, so the shape moves against the direction it faces, at 4 units an
  // update before any slowing.
  p.velocity_x() = kShapeBackSpeed * d.x;
  p.velocity_y() = kShapeBackSpeed * d.y;
  p.velocity_z() = kShapeBackSpeed * d.z;
  const FloatMatrix m(rdram, p.orientation());
  const Vec rows[3] = {u, w, d};
  for (int r = 0; r < 3; ++r) {
    m.m(r, 0) = rows[r].x;
    m.m(r, 1) = rows[r].y;
    m.m(r, 2) = rows[r].z;
    m.m(r, 3) = 0.0f;
  }
  // The last row carries no translation; the position is kept in its own fields and joined in by
  // the draw.
  for (int c = 0; c < 3; ++c)
    m.m(3, c) = 0.0f;
  m.m(3, 3) = 1.0f;
  p.scroll() = kShapeScrollStart;
  p.scroll_step() = kShapeScrollStep;
  p.scale() = shape_scaled(size, data::effect_1f_start_scale(rdram));
  p.alpha() = 0;
  p.countdown() = kShapeCountdown;
  p.age() = 0;
  for (int32_t k = 0; k < 3; ++k) {
    p.colour(k) = kShapeColour[k];
    p.second_colour(k) = kShapeColour[k];
  }
  return effect;
}
GUEST_FUNCTION(kDirectedShapeSection, 0xE003E000, effect_1f_main)

void effect_1f_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kDirectedShapeSection, 0xE003E3F8, effect_1f_init)

void effect_1f_update(guest::Rdram rdram, EffectObject effect) {
  const Effect1FData p = shape_record(rdram, effect);
  const int32_t k = p.countdown() - 1;
  p.countdown() = k;
  p.age() = p.age() + 1;
  if (k < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (k > kShapeHold) {
    // Slowing comes before the move further down, so even the first step is shorter than the
    // starting velocity.
    const double slowing = data::effect_1f_slowing(rdram);
    p.velocity_x() = shape_scaled(p.velocity_x(), slowing);
    p.velocity_y() = shape_scaled(p.velocity_y(), slowing);
    p.velocity_z() = shape_scaled(p.velocity_z(), slowing);
    const int32_t a = p.alpha();
    // Closes a share of the gap to 255, cut to a whole number.
    p.alpha() =
        static_cast<int32_t>(static_cast<double>(a) + static_cast<double>(255 - a) * data::effect_1f_fade_in(rdram));
  }
  if (k < kShapeHold) {
    p.alpha() = static_cast<int32_t>(static_cast<double>(p.alpha()) * data::effect_1f_fade_out(rdram));
    const double slowing = data::effect_1f_end_slowing(rdram);
    p.velocity_x() = shape_scaled(p.velocity_x(), slowing);
    p.velocity_y() = shape_scaled(p.velocity_y(), slowing);
    p.velocity_z() = shape_scaled(p.velocity_z(), slowing);
  }
  // Growth, movement and scroll run in all three phases, including the hold.
  p.scale() = shape_scaled(p.scale(), data::effect_1f_growth(rdram));
  p.x() = p.x() + p.velocity_x();
  p.y() = p.y() + p.velocity_y();
  p.z() = p.z() + p.velocity_z();
  p.scroll() = p.scroll() + p.scroll_step();
}
GUEST_FUNCTION(kDirectedShapeSection, 0xE003E400, effect_1f_update)

DrawQueueEntry effect_1f_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_1f_appendGfx.address});
}
GUEST_FUNCTION(kDirectedShapeSection, 0xE003E5F4, effect_1f_render)

void effect_1f_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect1FData p = shape_record(rdram, effect);
  // The scroll counts quarter texels, with the fraction dropped: the start of 278 is row 69.5, and
  // a step of 32 moves the texture 8 rows.
  const auto t = static_cast<uint32_t>(static_cast<int32_t>(p.scroll()));
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kShapeSetupList));
  const uint32_t colour =
      uint32_t{p.colour(0).get()} << 24 | uint32_t{p.colour(1).get()} << 16 | uint32_t{p.colour(2).get()} << 8;
  gfx_append(rdram, gbi::set_prim_color(colour | (static_cast<uint32_t>(p.alpha()) & 0xFF)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
  // The order matters: orientation before position here, then scale in front of both, so the shape
  // is sized and turned about its own origin before it is moved.
  fxlib::mtx_multiply(rdram, p.orientation(), placed.address(), placed.address());
  fxlib::mtx_scale(rdram, scale.address(), p.scale(), p.scale(), p.scale());
  fxlib::mtx_multiply(rdram, scale.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  // The tile's 64 texels across, its 16 rows from t / 4 on.
  gfx_append(rdram, gbi::set_tile_size({0, 0, tile_field(t), tile_field(4 * 64), tile_field(t + kShapeScrollWindow)}));
  gfx_append(rdram, gbi::call_list(kShapeList));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kDirectedShapeSection, 0xE003E638, effect_1f_appendGfx)

}  // namespace game
