// Effect 0x38, the threefold cloud: the entry, update, render and draw of its overlay.

#include "effect_overlays/threefold_cloud.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Simulates a cloud of particles around a centre and draws the whole set three times, turned by a
// third of a circle between drawings. Part 0 of the effect is the header with the centre, colours,
// lifetime and overall alpha, and the later parts are particles of the same record type. The entry
// gives the particles staggered negative counters; the update counts them up, restarts a particle
// whenever its counter comes to 0, and moves it. The draw writes the particles once as a nested
// display list and calls that list under three matrices.
constexpr float kCloudSpread = 30.0f;
constexpr int32_t kCloudDepth = 10;
constexpr int32_t kCloudEndLife = 16, kCloudFadeBelow = 8, kCloudFadeStep = 32;
// The particles' starts spread over the duration, or over 20 frames when it is shorter.
constexpr int32_t kCloudShortestSpread = 20;
constexpr float kCloudParticles = 60.0f;
constexpr uint8_t kCloudShellPrim[3] = {215, 255, 235}, kCloudBoxPrim[3] = {255, 127, 255};
constexpr int32_t kCloudAngleRange = 359, kCloudRampRange = 15;
constexpr float kCloudTurn = 4.0f;  // degrees a frame
// The two turned drawings: about this axis, by these angles.
constexpr float kCloudAxis[3] = {0.4f, 0.0f, 0.8f}, kCloudThirds[2] = {120.0f, -120.0f};

Effect38Data cloud_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect38Data>(rdram, effect, i);
}

// The product is formed in double and rounded to float once, when it is stored.
float cloud_scaled(float v, double factor) { return static_cast<float>(static_cast<double>(v) * factor); }

// A place from -extent / 2 to extent / 2 from the engine's random integer.
float cloud_box_place(guest::Rdram rdram, float extent) {
  return static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, guest::trunc_w(extent))) -
                            static_cast<double>(extent) * 0.5);
}

// Moves v by the share `rate` of its gap to the goal. The gap is taken in float and widened
// afterwards, which can round differently from a subtraction in double.
float cloud_eased(float v, float goal, double rate) {
  return static_cast<float>(static_cast<double>(v) + static_cast<double>(goal - v) * rate);
}

uint32_t cloud_rgb(const Effect38Data& h, bool environment) {
  uint32_t word = 0;
  for (int32_t k = 0; k < 3; ++k)
    word |= (static_cast<uint32_t>((environment ? h.env_rgb(k) : h.prim_rgb(k)).get()) & 0xFF) << (24 - 8 * k);
  return word;
}

// A particle's new cycle: its place, its velocities, its ramps, its turn and alpha.
void cloud_restart(guest::Rdram rdram, const Effect38Data& h, const Effect38Data& p) {
  // Both angles are drawn before the kind is tested, although only the shell uses them. Moving the
  // draws into that branch would shift the engine's random sequence for the other kinds.
  const auto a = static_cast<float>(fxlib::game_rand_int(rdram, kCloudAngleRange));
  const auto b = static_cast<float>(fxlib::game_rand_int(rdram, kCloudAngleRange));
  const float spread = h.spread(), height = h.height();
  double start = 0.0, goal = 0.0;
  if (h.kind() != 0) {
    p.x() = cloud_box_place(rdram, spread);
    p.y() = cloud_box_place(rdram, height);
    p.z() = cloud_box_place(rdram, spread);
    start = data::threefold_cloud_box_start(rdram);
    goal = data::threefold_cloud_box_goal(rdram);
  } else {
    const float cos_b = fxlib::cos_deg(rdram, b);
    // A point on the surface of a ball, stretched in y if height differs from spread. With spread
    // 30, angles a = 90 and b = 0 give 30, 0, 0.
    p.x() = fxlib::sin_deg(rdram, a) * spread * cos_b;
    p.y() = fxlib::cos_deg(rdram, a) * height * cos_b;
    p.z() = spread * fxlib::sin_deg(rdram, b);
    start = data::threefold_cloud_shell_start(rdram);
    goal = data::threefold_cloud_shell_goal(rdram);
  }
  // The velocity is a multiple of the place, so a particle moves on the line through the centre.
  // The places must be set first, and the goals are multiples of these new velocities.
  p.velocity_x() = cloud_scaled(p.x(), start);
  p.velocity_y() = cloud_scaled(p.y(), start);
  p.velocity_z() = cloud_scaled(p.z(), start);
  p.goal_x() = cloud_scaled(p.velocity_x(), goal);
  p.goal_y() = cloud_scaled(p.velocity_y(), goal);
  p.goal_z() = cloud_scaled(p.velocity_z(), goal);
  p.ramp_a() = static_cast<float>(fxlib::game_rand_int(rdram, kCloudRampRange));
  p.ramp_b() = static_cast<float>(fxlib::game_rand_int(rdram, kCloudRampRange));
  p.roll() = 0.0f;
  p.alpha() = 255;
}

}  // namespace

EffectObject effect_38_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kThreefoldCloudEffectId,
                   {call::effect_38_init.address, call::effect_38_update.address, call::effect_38_render.address});
  const Effect38Data h =
      alloc_effect_parts<Effect38Data>(rdram, effect, kThreefoldCloudParts, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.spread() = kCloudSpread;
  h.height() = kCloudSpread;
  // A duration of 0 or less means held: the count gets the mark value, which the update does not
  // lower.
  h.frames_left() = duration > 0 ? duration : kThreefoldCloudHeld;
  h.age() = 0;
  for (int32_t k = 0; k < 3; ++k) {
    h.env_rgb(k) = 255;
    h.prim_rgb(k) = kind == 0 ? kCloudShellPrim[k] : kCloudBoxPrim[k];
  }
  h.alpha() = 255;
  h.env_alpha() = 255;
  h.size() = size;
  const float spread_over = duration >= kCloudShortestSpread
                                ? static_cast<float>(duration) / kCloudParticles
                                : static_cast<float>(kCloudShortestSpread) / kCloudParticles;
  // Each particle waits a little longer than the one before. With duration 120 the spacing is 2,
  // so particle 3 gets -6 - 1 = -7 and starts on the seventh update. The extra -1 keeps particle 1
  // from starting above 0, as the update adds 1 before it looks.
  for (int32_t i = 1; i < kThreefoldCloudParts; ++i)
    cloud_part(rdram, effect, i).counter() = guest::trunc_w(static_cast<float>(-i) * spread_over) - 1;
  return effect;
}
GUEST_FUNCTION(kThreefoldCloudSection, 0xE0070000, effect_38_main)

void effect_38_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kThreefoldCloudSection, 0xE00701EC, effect_38_init)

void effect_38_update(guest::Rdram rdram, EffectObject effect) {
  const Effect38Data h = cloud_part(rdram, effect, 0);
  // An end request replaces the remaining count with 16, whatever it was, so a held cloud begins
  // to count down and passes through the fade instead of vanishing.
  if (take_end_request(effect))
    h.frames_left() = kCloudEndLife;
  if (h.frames_left() < kThreefoldCloudHeld)
    h.frames_left() = h.frames_left() - 1;
  h.age() = guest::add32(h.age(), 1);
  if (h.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Runs from 224 at 7 frames left down to 0 at the last update, and stays ahead of no other
  // alpha: the draw multiplies it into every particle.
  if (h.frames_left() < kCloudFadeBelow)
    h.alpha() = kCloudFadeStep * h.frames_left();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect38Data p = cloud_part(rdram, effect, i);
    int32_t counter = p.counter() + 1;
    // Wrapping to 0 restarts the particle below and keeps the counter inside the size table's
    // cycle.
    if (counter == kThreefoldCloudCycle)
      counter = 0;
    p.counter() = counter;
    // A waiting particle has no place yet and its counter cannot index the size table, so nothing
    // else is touched.
    if (counter < 0)
      continue;
    // The restart runs before the movement, so a new particle is already turned by 4 degrees and
    // moved by one velocity step when it is first drawn.
    if (counter == 0)
      cloud_restart(rdram, h, p);
    p.roll() = p.roll() + kCloudTurn;
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.velocity_y();
    p.z() = p.z() + p.velocity_z();
    p.size() = data::threefold_cloud_sizes(rdram, counter).get();
    p.ramp_a() = static_cast<float>(static_cast<double>(p.ramp_a()) + data::threefold_cloud_ramp_a_step(rdram));
    p.ramp_b() = static_cast<float>(static_cast<double>(p.ramp_b()) + data::threefold_cloud_ramp_b_step(rdram));
    const double rate = data::threefold_cloud_easing(rdram);
    // Eased after the move, so each update travels with the previous velocity.
    p.velocity_x() = cloud_eased(p.velocity_x(), p.goal_x(), rate);
    p.velocity_y() = cloud_eased(p.velocity_y(), p.goal_y(), rate);
    p.velocity_z() = cloud_eased(p.velocity_z(), p.goal_z(), rate);
  }
}
GUEST_FUNCTION(kThreefoldCloudSection, 0xE00701F4, effect_38_update)

DrawQueueEntry effect_38_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, kCloudDepth, call::effect_38_appendGfx.address});
}
GUEST_FUNCTION(kThreefoldCloudSection, 0xE00706F0, effect_38_render)

void effect_38_empty(guest::Rdram) {}
GUEST_FUNCTION(kThreefoldCloudSection, 0xE0070738, effect_38_empty)

void effect_38_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect38Data h = cloud_part(rdram, effect, 0);
  // The header's alpha as a factor from 0 to 1. It scales both the size and the alpha of the
  // particles, so with 4 frames left, alpha 128, they are drawn at about half of each.
  const float f = static_cast<float>(h.alpha().get()) / 255.0f;
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
  fxlib::mtx_scale(rdram, step.address(), h.size(), h.size(), h.size());
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_env_color(cloud_rgb(h, true) | (static_cast<uint32_t>(h.env_alpha()) & 0xFF)));
  gfx_append(rdram, gbi::call_list(kThreefoldCloudSetupList));

  // The particles go into a list that the main stream branches past and calls three times.
  const guest::addr_t branch = data::display_list_head(rdram);
  // Leaves room for one 8-byte command. The branch cannot be written yet, because its target is
  // known only after the particles are in place.
  data::display_list_head(rdram) = branch + 8;
  const guest::addr_t particles = data::display_list_head(rdram);
  const uint32_t prim = cloud_rgb(h, false);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect38Data p = cloud_part(rdram, effect, i);
    // Skips particles that have not started; they hold no place or size yet.
    if (p.counter() < 0)
      continue;
    fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, p.roll(), f * p.size(), p.x(), p.y(), p.z());
    // Not a load: the matrix is combined with the current one, so the same commands follow the
    // centre and the turn in force at each call of the list.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    const auto alpha = static_cast<uint32_t>(guest::trunc_w(static_cast<float>(p.alpha().get()) * f));
    gfx_append(rdram, gbi::set_prim_color(prim | (alpha & 0xFF)));
    // The list depends on the part's index alone, so a particle keeps its image through its
    // restarts.
    gfx_append(rdram, gbi::call_list(data::threefold_cloud_lists(rdram, i % kThreefoldCloudLists)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // The end command must be appended before the head is read for the branch, so that the main
  // stream resumes just behind it.
  gfx_append(rdram, gbi::end_list());
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));

  // The first drawing uses the centre matrix as it is; the loop adds the turns of 120 and -120
  // degrees, popping each so that the turns do not add up.
  gfx_append(rdram, gbi::call_list(particles));
  for (const float angle : kCloudThirds) {
    fxlib::mtx_rotate(rdram, m.address(), angle, kCloudAxis[0], kCloudAxis[1], kCloudAxis[2]);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(particles));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kThreefoldCloudSection, 0xE0070740, effect_38_appendGfx)

}  // namespace game
