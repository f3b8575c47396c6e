// Effect 0x3a, the particle ring: the entry, update, render and draw of its overlay.

#include "effect_overlays/particle_ring.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Throws particles outwards from a ring and starts each one again when its steps run out. Part 0
// of the effect's block is a header with the centre, life, radius and colours, and the parts after
// it are the particles. The entry gives the particles staggered negative timers, and the update
// counts these up, starting a particle whenever its timer stands at zero and then moving it. The
// draw writes the particles into one list and calls it three times, so each particle appears at
// three places round the ring.
constexpr int32_t kParticleRingUnlimited = 1000;  // a life at or above it does not count down
// The fade gives 224 at life 7 and 0 at life 0. A life of 8 would give 256, one more than a byte
// holds, so the fade has to begin below it.
constexpr int32_t kParticleRingEndLife = 16, kParticleRingFadeFrom = 8, kParticleRingFadeStep = 32;
constexpr int32_t kParticleRingShortestSpread = 20;  // the start timers spread over at least this many updates
constexpr int32_t kParticleRingHeadingDraw = 359, kParticleRingRampDraw = 15;
constexpr float kParticleRingFlightSpeed = 15.0f, kParticleRingSpin = 4.0f, kParticleRingTurn = 120.0f;
constexpr int32_t kParticleRingDepth = 10;
constexpr uint32_t kParticleRingSetupList = 0x09000F20;  // the particles' set-up, in the graphics

// Index 0 is the header, and particles run from 1 to part_count() - 1.
Effect3AData particle_ring_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect3AData>(rdram, effect, i);
}

// A particle's new start: a heading and a height at random, on the ring, flying outwards.
void particle_ring_start(guest::Rdram rdram, const Effect3AData& p, float radius, float spread) {
  // The heading is in degrees. Heading 0 puts the particle at z = radius and heading 90 at x =
  // radius, since sine goes to x and cosine to z.
  const float a = static_cast<float>(fxlib::game_rand_int(rdram, kParticleRingHeadingDraw));
  // The call still takes a number from the random sequence, so removing it would change the values
  // drawn after it.
  fxlib::game_rand_int(rdram, kParticleRingHeadingDraw);  // drawn, not used
  const float s = fxlib::sin_deg(rdram, a), c = fxlib::cos_deg(rdram, a);
  p.x() = s * radius;
  p.z() = c * radius;
  // The draw is a whole number from the truncated spread, then half the full spread is taken off
  // to centre it on the ring. With a spread of 10, a draw of 0 gives -5 and a draw of 3 gives -2.
  const int32_t height = fxlib::game_rand_int(rdram, guest::trunc_w(spread));
  p.y() = static_cast<float>(static_cast<double>(height) - static_cast<double>(spread) * 0.5);
  p.velocity(0) = s * kParticleRingFlightSpeed;
  p.velocity(2) = c * kParticleRingFlightSpeed;
  // This reads the height just stored, so y must be set first. The vertical speed is proportional
  // to the height: particles above and below the centre part in opposite directions, and one at
  // height 0 stays level.
  p.velocity(1) = static_cast<float>(static_cast<double>(p.y()) * data::particle_ring_rise(rdram));
  // The speed that the particle eases towards is half its starting speed, so 15 outwards settles
  // towards 7.5.
  for (uint32_t k = 0; k < 3; ++k)
    p.target_velocity(k) = static_cast<float>(static_cast<double>(p.velocity(k)) * 0.5);
  p.ramp(0) = static_cast<float>(fxlib::game_rand_int(rdram, kParticleRingRampDraw));
  p.ramp(1) = static_cast<float>(fxlib::game_rand_int(rdram, kParticleRingRampDraw));
  p.spin() = 0.0f;
  // Nothing in this effect lowers a particle's own alpha again; the fade at the end comes from the
  // header's alpha.
  p.alpha() = 255;
}

// One update of a started particle: it moves, its speed eases, it spins and takes its size.
void particle_ring_move(guest::Rdram rdram, const Effect3AData& p) {
  const double easing = data::particle_ring_easing(rdram);
  for (uint32_t k = 0; k < 3; ++k) {
    // The old velocity is kept so that the offset moves by it before the easing changes it.
    const float v = p.velocity(k);
    p.offset(k) = p.offset(k) + v;
    const float towards = p.target_velocity(k) - v;
    // Closes a fixed fraction of the gap at each update. With an easing of 0.1, for instance, 15
    // heading for 7.5 becomes 14.25.
    p.velocity(k) = static_cast<float>(static_cast<double>(v) + static_cast<double>(towards) * easing);
  }
  p.spin() = p.spin() + kParticleRingSpin;
  // The timer is the index into the size table, so this must not run for a waiting particle, whose
  // timer is negative.
  const float size = data::particle_ring_sizes(rdram, p.timer());
  p.scale() = size + size;
  p.ramp(0) = static_cast<float>(static_cast<double>(p.ramp(0)) + data::particle_ring_ramp_step(rdram));
  p.ramp(1) = static_cast<float>(static_cast<double>(p.ramp(1)) + data::particle_ring_ramp_step_b(rdram));
}

}  // namespace

EffectObject effect_3a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float radius, float spread,
                            int32_t count, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kParticleRingEffectId,
                   {call::effect_3a_init.address, call::effect_3a_update.address, call::effect_3a_render.address});
  // One part more than the count, for the header.
  const Effect3AData h = alloc_effect_parts<Effect3AData>(rdram, effect, count + 1, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.age() = 0;
  // A duration of zero or less gives a ring without a time limit.
  h.life() = duration > 0 ? duration : kParticleRingUnlimited;
  h.alpha() = 255;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.scale() = 1.0f;
  h.radius() = radius;
  h.spread() = spread;
  for (uint32_t k = 0; k < 3; ++k) {
    h.env_rgb(k) = 255;
    h.prim_rgb(k) = k == 2 ? 127 : 255;
  }
  h.env_alpha() = 255;
  // The particles start one after another over the duration, or over 20 updates at least.
  const float spacing =
      static_cast<float>(duration < kParticleRingShortestSpread ? kParticleRingShortestSpread : duration) /
      static_cast<float>(count);
  // The extra 1 makes up for the update adding to the timer before it tests it. With 10 particles
  // over 20 updates the spacing is 2, so the timers run from -3 to -21: the first particle starts
  // at the third update and the last would start at the 21st. With a count of 0 the spacing is
  // infinite, but the loop makes no pass.
  for (int32_t i = 1; i <= count; ++i)
    particle_ring_part(rdram, effect, i).timer() = guest::trunc_w(static_cast<float>(-i) * spacing) - 1;
  return effect;
}
GUEST_FUNCTION(kParticleRingSection, 0xE0074000, effect_3a_main)

void effect_3a_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kParticleRingSection, 0xE00741E0, effect_3a_init)

void effect_3a_update(guest::Rdram rdram, EffectObject effect) {
  const Effect3AData h = particle_ring_part(rdram, effect, 0);
  // A false result ends the update before any particle is touched.
  if (!step_effect_life(rdram, effect, h, kParticleRingEndLife, kParticleRingUnlimited))
    return;
  const int32_t life = h.life();
  if (life < kParticleRingFadeFrom)
    h.alpha() = life * kParticleRingFadeStep;
  // Read from the header at each update, so a changed radius or spread applies to particles as
  // they start again, not to those in flight.
  const float radius = h.radius(), spread = h.spread();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect3AData p = particle_ring_part(rdram, effect, i);
    int32_t timer = p.timer() + 1;
    // Going back to 0 makes the test below start the particle afresh, with new random values.
    if (timer >= kParticleRingSteps)
      timer = 0;
    p.timer() = timer;
    if (timer < 0)
      continue;
    if (timer == 0)
      particle_ring_start(rdram, p, radius, spread);
    // This also runs in the update that starts the particle, and has to: the start sets no scale,
    // and only the move gives it one.
    particle_ring_move(rdram, p);
  }
}
GUEST_FUNCTION(kParticleRingSection, 0xE00741E8, effect_3a_update)

DrawQueueEntry effect_3a_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect,
                           {kFacingEffectRenderMode, kParticleRingDepth, call::effect_3a_appendGfx.address});
}
GUEST_FUNCTION(kParticleRingSection, 0xE0074598, effect_3a_render)

// The particles go into a list that the main stream branches past and then calls three
// times: as they are, and turned 120 degrees each way about the vertical axis.
void effect_3a_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect3AData h = particle_ring_part(rdram, effect, 0);
  // One factor for the whole ring, used for both size and alpha, so the particles shrink as they
  // fade. A header alpha of 128 gives about 0.5.
  const float f = static_cast<float>(h.alpha()) / 255.0f;
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
  const float scale = h.scale();
  fxlib::mtx_scale(rdram, step.address(), scale, scale, scale);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  // Loaded rather than multiplied, so the ring's matrix replaces the one in force. The last pop of
  // this function takes it off.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  gfx_append(rdram, gbi::set_env_color(low(h.env_rgb(0)) << 24 | low(h.env_rgb(1)) << 16 | low(h.env_rgb(2)) << 8 |
                                       low(h.env_alpha())));
  gfx_append(rdram, gbi::call_list(kParticleRingSetupList));

  // Keeps one 8-byte command free for the branch, whose target is not known until the particle
  // list has been written.
  const guest::addr_t branch = data::display_list_head(rdram);
  data::display_list_head(rdram) = branch + 8;
  const guest::addr_t particles = data::display_list_head(rdram);
  // Red needs no mask because the shift drops its upper bits. The alpha byte stays empty for each
  // particle to fill.
  const uint32_t prim = static_cast<uint32_t>(h.prim_rgb(0)) << 24 | low(h.prim_rgb(1)) << 16 | low(h.prim_rgb(2)) << 8;
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect3AData p = particle_ring_part(rdram, effect, i);
    // A waiting particle has not had its first start, so it has no position or size to draw.
    if (p.timer() < 0)
      continue;
    // The matrix m can be used again because its earlier contents have already been converted into
    // a slot of their own.
    fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, p.spin(), f * p.scale(), p.x(), p.y(), p.z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    // Truncated, so a full alpha of 255 at half fade gives 127.
    const auto alpha = static_cast<uint32_t>(guest::trunc_w(static_cast<float>(p.alpha()) * f));
    gfx_append(rdram, gbi::set_prim_color(prim | (alpha & 0xFF)));
    // The particle's number picks one of eight lists: particles 1 to 7 take lists 1 to 7, the 8th
    // takes list 0, and the 9th begins again at 1.
    gfx_append(rdram, gbi::call_list(data::particle_ring_lists(rdram, i & 7)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::end_list());
  // The head now stands just past the end command, which is where the main stream must go on.
  // Without this store it would run into the particle list and end there.
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));

  gfx_append(rdram, gbi::call_list(particles));
  for (const float turn : {kParticleRingTurn, -kParticleRingTurn}) {
    // The turn is multiplied onto the ring's matrix, so the copies go round the ring's own centre.
    // The pop in each pass stops the second turn from adding to the first.
    fxlib::mtx_rotate(rdram, m.address(), turn, 0.0f, 1.0f, 0.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(particles));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kParticleRingSection, 0xE00745E0, effect_3a_appendGfx)

}  // namespace game
