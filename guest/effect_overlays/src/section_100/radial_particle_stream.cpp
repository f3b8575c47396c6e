// Effect 0x4f, the radial particle stream: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/radial_particle_stream.h"

#include <initializer_list>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Particles stream outward through a ring 60 to 80 units from a point, round a spinning centre
// that faces the camera. The entry fills part 0 as the header and the later parts as particles;
// the update then ages the header, sets the group's alpha and moves the particles. The render
// queues the draw, which combines the header's alpha with each particle's own, so both must be up
// to date by then. Particles are reused: one that passes the outer radius starts again at the
// inner one.
constexpr int32_t kStreamEndLife = 30, kStreamFadeFrames = 20, kStreamFadeStep = 12;
constexpr float kStreamInnerRadius = 60.0f, kStreamMiddleRadius = 70.0f, kStreamOuterRadius = 80.0f;
constexpr int32_t kStreamSizeDraw = 15, kStreamSpeedDraw = 10, kStreamDirectionDraw = 360;
constexpr uint32_t kStreamCentreLists[] = {0x090012A8, 0x09001510};
constexpr uint32_t kStreamCentreAfter = 0x09001200;
constexpr uint32_t kStreamCentreRgb = 0xFF404000, kStreamWhite = 0xFFFFFF00, kStreamMagenta = 0xFF00FF00;
constexpr uint32_t kStreamPaleMagenta = 0xFF80FF00;
constexpr uint64_t kStreamWhiteCombine = 0xFFFF97FFFF2DFEFFull, kStreamTintCombine = 0xFF5096A1332DFEFFull;

Effect4FHeader stream_header(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect4FHeader>(rdram, effect, 0);
}

// The sum is formed in double precision and rounded to single once; a draw of 0 gives exactly the
// base.
float stream_drawn(guest::Rdram rdram, int32_t max, double unit, double base) {
  return static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, max)) * unit + base);
}

// One shape of a particle: its scale, then its translation along x, then its turns, in
// the frame's next slot under a push; its list; the pop.
struct StreamTurn {
  float angle, ax, ay, az;
};
// Because the translation comes before the turns, a turn about z carries the shape round the
// centre at distance `along` instead of spinning it in place. Turns apply in list order, so a tilt
// about y has to stand before the z turn that sets the direction.
void stream_shape(guest::Rdram rdram, float sx, float sy, float sz, float along,
                  std::initializer_list<StreamTurn> turns, uint32_t list) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_scale(rdram, m.address(), sx, sy, sz);
  fxlib::mtx_translate(rdram, step.address(), along, 0.0f, 0.0f);
  fxlib::mtx_multiply(rdram, m.address(), step.address(), m.address());
  for (const StreamTurn& t : turns) {
    fxlib::mtx_rotate(rdram, step.address(), t.angle, t.ax, t.ay, t.az);
    fxlib::mtx_multiply(rdram, m.address(), step.address(), m.address());
  }
  // Multiplied onto the camera-facing matrix the draw has left on top; the pop restores that
  // matrix for the next shape.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

}  // namespace

EffectObject effect_4f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kRadialParticleStreamEffectId,
                   {call::effect_4f_init.address, call::effect_4f_update.address, call::effect_4f_render.address});
  const Effect4FHeader h =
      alloc_effect_parts<Effect4FHeader>(rdram, effect, kRadialParticleStreamParts, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.age() = 0;
  // A life of 0 or less becomes the held life, the same constant the update passes to
  // `step_effect_life`.
  h.life() = life <= 0 ? kRadialParticleStreamHeldLife : life;
  h.alpha() = 0;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  const double unit = data::effect_4f_first_speed_unit(rdram);
  for (int32_t i = 1; i < kRadialParticleStreamParts; ++i) {
    const Effect4FParticle p = effect_part<Effect4FParticle>(rdram, effect, i);
    p.direction() = static_cast<float>(fxlib::game_rand_int(rdram, kStreamDirectionDraw));
    // Spreads the start over the ring in even steps: part 1 at 62, part 9 at 78, part 10 back at
    // 60. Without it the particles would set off together as one circle.
    p.radius() = static_cast<float>(2 * i % 20 + 60);
    p.size() = stream_drawn(rdram, kStreamSizeDraw, unit, data::effect_4f_first_size_base(rdram));
    // The unit is also the base, so a draw of 0 still gives a step of one unit. The order of the
    // draws decides which random number each field receives.
    p.radius_step() = stream_drawn(rdram, kStreamSpeedDraw, unit, unit);
  }
  return effect;
}
GUEST_FUNCTION(kRadialParticleStreamSection, 0xE009E000, effect_4f_main)

void effect_4f_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRadialParticleStreamSection, 0xE009E1DC, effect_4f_init)

void effect_4f_update(guest::Rdram rdram, EffectObject effect) {
  const Effect4FHeader h = stream_header(rdram, effect);
  if (!step_effect_life(rdram, effect, h, kStreamEndLife, kRadialParticleStreamHeldLife))
    return;
  const int32_t life = h.life(), age = h.age();
  // Alpha climbs by 12 a frame to 240 at age 20, stays there, and falls once life is below 20 (19
  // gives 228). The age test comes first, so an effect still in its first 20 frames does not fade
  // out.
  if (age <= kStreamFadeFrames)
    h.alpha() = age * kStreamFadeStep;
  else if (life < kStreamFadeFrames)
    h.alpha() = life * kStreamFadeStep;

  for (int32_t k = 1; k < effect.part_count(); ++k) {
    const Effect4FParticle p = effect_part<Effect4FParticle>(rdram, effect, k);
    // Maps radius 60, 70 and 80 to -90, 0 and 90 degrees, so the cosine gives alpha 0, 255 and 0;
    // radius 65 gives 180. It is taken before the radius moves, and the restart below keeps the
    // radius at 80 or less, where the cosine does not turn negative.
    const float angle = (p.radius() - kStreamMiddleRadius) * 90.0f / 10.0f;
    p.alpha() = guest::trunc_w(255.0f * fxlib::cos_deg(rdram, angle));
    p.radius() = p.radius() + p.radius_step();
    if (p.radius() > kStreamOuterRadius) {
      const double unit = data::effect_4f_speed_unit(rdram);
      // The next update gives alpha 0 at this radius, so the particle fades in again with its new
      // size and direction.
      p.radius() = kStreamInnerRadius;
      p.size() = stream_drawn(rdram, kStreamSizeDraw, unit, data::effect_4f_size_base(rdram));
      p.radius_step() =
          static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, kStreamSpeedDraw) + 1) * unit);
      p.direction() = static_cast<float>(fxlib::game_rand_int(rdram, kStreamDirectionDraw));
    }
  }
}
GUEST_FUNCTION(kRadialParticleStreamSection, 0xE009E1E4, effect_4f_update)

DrawQueueEntry effect_4f_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {34, 10, call::effect_4f_appendGfx.address});
}
GUEST_FUNCTION(kRadialParticleStreamSection, 0xE009E3DC, effect_4f_render)

void effect_4f_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect4FHeader h = stream_header(rdram, effect);
  const int32_t a = h.age();
  const int32_t odd = a & 1;
  // Odd ages use a scaled alpha, so centre and particles alternate between two strengths from
  // frame to frame.
  const int32_t alpha =
      odd != 0 ? guest::trunc_w(static_cast<double>(h.alpha()) * data::effect_4f_odd_frame_alpha(rdram)) : h.alpha();
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
    gfx_append(rdram,
               gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
    gfx_append(rdram, gbi::set_prim_color(kStreamCentreRgb | (static_cast<uint32_t>(alpha) & 0xFF)));
    // Odd ages run two degrees ahead, so the centre jitters as it turns: ages 0 to 4 give 0, 3, 2,
    // 5 and 4 degrees.
    fxlib::mtx_rotate(rdram, m.address(), static_cast<float>(a + 2 * odd), 0.0f, 0.0f, 1.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  }
  for (const uint32_t list : kStreamCentreLists)
    gfx_append(rdram, gbi::call_list(list));
  // Drops only the spin; the camera-facing matrix stays for the particles until the last pop.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::call_list(kStreamCentreAfter));

  for (int32_t k = 1; k < effect.part_count(); ++k) {
    const Effect4FParticle q = effect_part<Effect4FParticle>(rdram, effect, k);
    const float size = q.size();
    // Skips all four shapes, since the other three would still have a size of their own.
    if (size == 0.0f)
      continue;
    const float direction = q.direction(), radius = q.radius();
    // Product of two alphas brought back to a byte: 255 and 240 give 239.
    const int32_t p = (q.alpha() * alpha) >> 8;
    const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
    gfx_append(rdram, gbi::set_prim_color(kStreamWhite | low(p)));
    gfx_append(rdram, gbi::set_combine(kStreamWhiteCombine));
    stream_shape(rdram, size, size, size, radius, {{direction, 0.0f, 0.0f, 1.0f}},
                 data::effect_4f_shape_lists(rdram, 3));
    // The second shape shrinks as the first grows, and sits 5 units further out.
    const auto mirrored = static_cast<float>(data::effect_4f_mirror_shrink(rdram) - static_cast<double>(size));
    stream_shape(rdram, mirrored, mirrored, mirrored, radius + 5.0f, {{direction, 0.0f, 0.0f, 1.0f}},
                 data::effect_4f_shape_lists(rdram, 2));
    gfx_append(rdram, gbi::set_prim_color(kStreamMagenta | low(p >> 1)));
    gfx_append(rdram, gbi::set_env_color(kStreamPaleMagenta));
    gfx_append(rdram, gbi::set_combine(kStreamTintCombine));
    // Runs from 0 at the inner radius to 20 at the outer. The third shape's x and y scales always
    // add up to 3, and it stays 20 units from the centre while the particle moves out.
    const float u = radius - kStreamInnerRadius;
    const double t = static_cast<double>(u) * data::effect_4f_third_stretch(rdram);
    stream_shape(rdram, static_cast<float>(1.0 + t), static_cast<float>(2.0 - t), 1.0f, 20.0f,
                 {{static_cast<float>(a + 10), 0.0f, 1.0f, 0.0f}, {direction + 14.0f, 0.0f, 0.0f, 1.0f}},
                 data::effect_4f_shape_lists(rdram, 1));
    // Still drawn with the combine and environment colour set for the third shape.
    gfx_append(rdram, gbi::set_prim_color(kStreamCentreRgb | low(p)));
    const auto stretched = static_cast<float>(2.0 + static_cast<double>(u) * data::effect_4f_fourth_stretch(rdram));
    stream_shape(rdram, stretched, 1.0f, 1.0f, 15.0f,
                 {{35.0f, 0.0f, 1.0f, 0.0f}, {direction + 34.0f + static_cast<float>(a), 0.0f, 0.0f, 1.0f}},
                 data::effect_4f_shape_lists(rdram, 0));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kRadialParticleStreamSection, 0xE009E424, effect_4f_appendGfx)

}  // namespace game
