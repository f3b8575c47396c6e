// Effect 0x6b, energy in and out: the entry, update, render and draw of its overlay.

#include "effect_overlays/energy_in_out.h"

#include <cmath>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Sends a ring of sprites towards or away from a centre, each fading in and out over its own
// cycle. Part 0 is a header with the place, colours, life and overall alpha; the parts after it
// are sprites, built from the row of a table chosen by the kind. The entry staggers the sprites,
// the update moves them and restarts those whose cycle is over, and the draw multiplies each
// sprite's alpha by the header's. The sign of a sprite's speed decides its direction: below zero
// is inward. A life of 1000 or more is held until an end request.
constexpr int32_t kEnergyHeldLife = 1000, kEnergyEndLife = 16, kEnergyFadeFrames = 16, kEnergyFadeStep = 16;
constexpr uint32_t kEnergySetupList = 0x09000200;
// The sprites drawn stretched along their direction alone.
constexpr uint32_t kEnergyStretchedLists[] = {0x09000688, 0x09000808};
constexpr int32_t kEnergyFreshTurns = 359, kEnergyFirstTurns = 360, kEnergySpeedDraws = 10;
constexpr float kEnergyHalfTurn = 180.0f;

// The values a kind builds its sprites from: the overlay's steps and speeds, and plain
// numbers.
enum class EnergyValue { kZero, kOne, kTwo, kFour, kA, kB, kC, kD, kE, kF, kG };

// Turns a table entry into its number when a sprite is built. The kind table is a compile-time
// constant and cannot hold the overlay's own values, which are read from guest memory here.
double energy_value(guest::Rdram rdram, EnergyValue v) {
  switch (v) {
    case EnergyValue::kZero:
      return 0.0;
    case EnergyValue::kOne:
      return 1.0;
    case EnergyValue::kTwo:
      return 2.0;
    case EnergyValue::kFour:
      return 4.0;
    case EnergyValue::kA:
      return data::energy_in_out_steps(rdram, 0);
    case EnergyValue::kB:
      return data::energy_in_out_steps(rdram, 1);
    case EnergyValue::kC:
      return data::energy_in_out_steps(rdram, 2);
    case EnergyValue::kD:
      return data::energy_in_out_speeds(rdram, 0);
    case EnergyValue::kE:
      return data::energy_in_out_speeds(rdram, 1);
    case EnergyValue::kF:
      return data::energy_in_out_speeds(rdram, 2);
    case EnergyValue::kG:
      return data::energy_in_out_speeds(rdram, 3);
  }
  return 0.0;
}

// A kind's sprites: the cycle; the speed sense × (base + (r + extra) × step) for the
// sprite's random r in 0..10; the size (1 - m × its step) for m = i mod 3, halved for
// the small kinds; the turn a frame.
struct EnergyKind {
  int32_t cycle;
  double sense;
  EnergyValue base, step;
  // Keeps a sprite from standing still where the base is zero: with r = 0 and an extra of 1 the
  // speed is still one step. The rows with another base use 0.
  int32_t extra;
  EnergyValue size_step;
  bool half_size;
  // Degrees added to the direction on each update, which bends the path round the centre. At -2
  // over a cycle of 20 a sprite swings by -40 degrees.
  float turn;
};
using EnergyV = EnergyValue;
// Indexed by the kind, so the rows must stay in kind order and fill the array. A row left out at
// the end would be all zeros, and the update divides by the cycle.
constexpr EnergyKind kEnergyKinds[kEnergyInOutKinds] = {
    {20, -1.0, EnergyV::kZero, EnergyV::kA, 1, EnergyV::kB, false, 0.0f},    // 0 to 2: inward
    {20, -1.0, EnergyV::kZero, EnergyV::kA, 1, EnergyV::kB, false, 0.0f},    //
    {20, -1.0, EnergyV::kZero, EnergyV::kA, 1, EnergyV::kB, false, 0.0f},    //
    {20, 1.0, EnergyV::kZero, EnergyV::kA, 1, EnergyV::kB, false, 0.0f},     // 3: outward
    {20, 1.0, EnergyV::kG, EnergyV::kA, 0, EnergyV::kC, false, -2.0f},       // 4
    {20, 1.0, EnergyV::kZero, EnergyV::kA, 1, EnergyV::kB, false, 0.0f},     // 5: as 3
    {10, -1.0, EnergyV::kFour, EnergyV::kOne, 0, EnergyV::kC, false, 0.0f},  // 6, 7: fast inward, whole units
    {10, -1.0, EnergyV::kFour, EnergyV::kOne, 0, EnergyV::kC, false, 0.0f},  //
    {20, 1.0, EnergyV::kD, EnergyV::kA, 0, EnergyV::kC, false, -1.0f},       // 8
    {20, -1.0, EnergyV::kE, EnergyV::kA, 0, EnergyV::kC, false, -2.0f},      // 9: its own colours
    {10, 1.0, EnergyV::kTwo, EnergyV::kB, 0, EnergyV::kC, true, 0.0f},       // 10: small
    {30, 1.0, EnergyV::kA, EnergyV::kF, 0, EnergyV::kC, false, -1.0f},       // 11: slow
    {20, 1.0, EnergyV::kG, EnergyV::kA, 0, EnergyV::kC, false, -2.0f},       // 12: as 4
};
constexpr int32_t kEnergyOwnColoursKind = 9;
constexpr int32_t kEnergyPrim[3] = {255, 255, 255}, kEnergyEnv[3] = {255, 245, 0};
constexpr int32_t kEnergyOwnPrim[3] = {255, 245, 215}, kEnergyOwnEnv[3] = {220, 60, 10};

// The cast turns a negative kind into a huge number, so one comparison rejects both ends of the
// range.
bool energy_known_kind(int32_t kind) { return static_cast<uint32_t>(kind) < kEnergyInOutKinds; }

EnergyInOutPart energy_header(guest::Rdram rdram, EffectObject effect) {
  return effect_part<EnergyInOutPart>(rdram, effect, 0);
}
// The index must be 1 or more, as part 0 has the header's layout.
EnergyInOutSprite energy_sprite(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<EnergyInOutSprite>(rdram, effect, i);
}

void energy_colours(const EnergyInOutPart& h, const int32_t (&prim)[3], const int32_t (&env)[3]) {
  for (uint32_t c = 0; c < 3; ++c) {
    h.prim_rgb(c) = prim[c];
    h.env_rgb(c) = env[c];
  }
}

// Packs red, green and blue into the top three bytes and leaves the lowest 0 for an alpha: 255,
// 245, 0 gives 0xFFF50000.
uint32_t energy_rgb(const EnergyInOutPart& h, bool environment) {
  uint32_t colour = 0;
  for (uint32_t c = 0; c < 3; ++c)
    colour |= (static_cast<uint32_t>(environment ? h.env_rgb(c) : h.prim_rgb(c)) & 0xFF) << (24 - 8 * c);
  return colour;
}

}  // namespace

EffectObject energy_in_out_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                                int32_t life) {
  const EffectObject effect = spawn_effect(
      rdram, kEnergyInOutEffectId,
      {call::energy_in_out_init.address, call::energy_in_out_update.address, call::energy_in_out_render.address});
  // A kind without a row of the tables has no sprites and no radius.
  const bool known = energy_known_kind(kind);
  // The count includes the header. An unknown kind gets the header alone, so the loop below never
  // looks up a row for it.
  const int32_t count = known ? data::energy_in_out_counts(rdram, kind).get() : 1;
  const EnergyInOutPart h = alloc_effect_parts<EnergyInOutPart>(rdram, effect, count, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.life() = life > 0 ? life : kEnergyHeldLife;
  h.age() = 0;
  energy_colours(h, kEnergyPrim, kEnergyEnv);
  h.alpha() = 0;
  h.scale() = scale;
  h.radius() = known ? static_cast<float>(data::energy_in_out_radii(rdram, kind).get()) : 0.0f;
  h.scale_factor() = 1.0f;

  // One random turn shared by the whole ring, so the even spacing is kept while its starting angle
  // varies.
  const float first_turn = static_cast<float>(fxlib::game_rand_int(rdram, kEnergyFirstTurns));
  for (int32_t i = 1; i < count; ++i) {
    const EnergyInOutSprite s = energy_sprite(rdram, effect, i);
    const EnergyKind& row = kEnergyKinds[kind];
    const int32_t r = fxlib::game_rand_int(rdram, kEnergySpeedDraws);
    const int32_t m = i % 3;
    s.cycle() = row.cycle;
    // For kind 6 the base is 4 and the step 1, so r = 3 gives -1 × (4 + 3 × 1) = -7, inward at 7
    // units an update.
    s.speed() = static_cast<float>(row.sense * (energy_value(rdram, row.base) +
                                                static_cast<double>(r + row.extra) * energy_value(rdram, row.step)));
    const double size = 1.0 - static_cast<double>(m) * energy_value(rdram, row.size_step);
    s.size() = static_cast<float>(row.half_size ? 0.5 * size : size);
    s.turn() = row.turn;
    if (kind == kEnergyOwnColoursKind)
      energy_colours(h, kEnergyOwnPrim, kEnergyOwnEnv);

    const int32_t d = fxlib::game_rand_int(rdram, s.cycle());
    const float speed = s.speed();
    // A negative frame is a wait: the sprite stays invisible for d updates until its frame climbs
    // to 0.
    s.frame() = -d;
    // An inward sprite starts d steps further out to make up for its wait. With a cycle of 20, a
    // speed of -2 and d = 5 it starts at 50 and is at 40 when its frame reaches 0.
    s.distance() = speed >= 0.0f ? static_cast<float>(d) * speed : static_cast<float>(s.cycle() + d) * std::fabs(speed);
    // Spaces the sprites evenly in whole degrees: 13 parts make 12 sprites 30 degrees apart. The
    // loop runs only for a count above 1, so the divisor is not zero.
    s.direction() = static_cast<float>(guest::divide<int32_t>(360 * (i - 1), count - 1).quotient) + first_turn;
  }
  return effect;
}
GUEST_FUNCTION(kEnergyInOutSection, 0xE00D6000, energy_in_out_main)

void energy_in_out_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kEnergyInOutSection, 0xE00D6450, energy_in_out_init)

void energy_in_out_update(guest::Rdram rdram, EffectObject effect) {
  const EnergyInOutPart h = energy_header(rdram, effect);
  // The countdown below takes one off at once, so the fade-out starts with 15 left and an alpha of
  // 240.
  if (take_end_request(effect))
    h.life() = kEnergyEndLife;
  if (h.life() < kEnergyHeldLife)
    h.life() -= 1;
  h.age() += 1;
  const int32_t life = h.life(), age = h.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (life < kEnergyFadeFrames)
    h.alpha() = life * kEnergyFadeStep;
  // Rises from 31 at age 1 to 255 at age 15, and the alpha then stays there until the fade-out.
  // This test comes second, so the fade-in wins while both apply.
  if (age < kEnergyFadeFrames)
    h.alpha() = age * kEnergyFadeStep + (kEnergyFadeStep - 1);

  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const EnergyInOutSprite s = energy_sprite(rdram, effect, i);
    const int32_t cycle = s.cycle();
    s.frame() += 1;
    // Starts the sprite again at a fresh random direction. An inward one goes back to cycle ×
    // |speed|, for instance 40 for a cycle of 20 and a speed of -2, and an outward one to 0. The
    // speed is added below in the same update, so the first is then drawn at 38.
    if (s.frame() >= cycle) {
      s.frame() = 0;
      s.distance() = s.speed() < 0.0f ? static_cast<float>(-cycle) * s.speed() : 0.0f;
      s.direction() = static_cast<float>(fxlib::game_rand_int(rdram, kEnergyFreshTurns));
    }
    // Maps the cycle onto half a sine wave: frame 5 of 20 is 45 degrees and an alpha of 180, and
    // frame 10 is 90 degrees and full alpha. Waiting sprites have a negative phase and get 0.
    const float phase = static_cast<float>(guest::divide<int32_t>(s.frame() * 180, cycle).quotient);
    s.distance() += s.speed();
    s.direction() += s.turn();
    s.alpha() = phase < 0.0f || phase > kEnergyHalfTurn
                    ? 0
                    : guest::trunc_w(static_cast<double>(fxlib::sin_deg(rdram, phase)) * 255.0);
  }
}
GUEST_FUNCTION(kEnergyInOutSection, 0xE00D6458, energy_in_out_update)

DrawQueueEntry energy_in_out_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::energy_in_out_appendGfx.address, false});
}
GUEST_FUNCTION(kEnergyInOutSection, 0xE00D6714, energy_in_out_render)

void energy_in_out_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kEnergyInOutSection, 0xE00D6778, energy_in_out_nop)

void energy_in_out_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const EnergyInOutPart h = energy_header(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // This placement goes onto the matrix stack, so m can be built afresh for each sprite below and
  // still be drawn relative to it.
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, h.scale() * h.scale_factor(), h.x(),
                      h.y(), h.z());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  const uint32_t prim = energy_rgb(h, false);
  const int32_t alpha = h.alpha();
  gfx_append(rdram, gbi::set_prim_color(prim | (static_cast<uint32_t>(alpha) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(energy_rgb(h, true)));
  gfx_append(rdram, gbi::call_list(kEnergySetupList));

  // The kind's sprite, read only when there are sprites to draw.
  const uint32_t list = effect.part_count() > 1 ? data::energy_in_out_sprite_lists(rdram, h.kind()).get() : 0;
  // Told by the list's address and not by the kind, so the two constants must match the addresses
  // in the overlay's table.
  const bool stretched = list == kEnergyStretchedLists[0] || list == kEnergyStretchedLists[1];
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const EnergyInOutSprite s = energy_sprite(rdram, effect, i);
    // Scales the sprite's alpha by the header's: 240 and 180 give 43200 / 255 = 169.
    const int32_t shown = guest::divide<int32_t>(alpha * s.alpha(), 255).quotient;
    gfx_append(rdram, gbi::set_prim_color(prim | (static_cast<uint32_t>(shown) & 0xFF)));
    // The steps act on the sprite in reverse: it is scaled, moved out along x by the radius and
    // its distance, and then turned to its direction. Its own x axis therefore points along its
    // path.
    fxlib::mtx_rotate(rdram, m.address(), s.direction(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_translate(rdram, step.address(), h.radius() + s.distance(), 0.0f, 0.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    const float size = s.size();
    fxlib::mtx_scale(rdram, step.address(), size, stretched ? 1.0f : size, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    // Multiplies onto the header's matrix with a push. The pop after the sprite brings the
    // header's matrix back for the next one.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kEnergyInOutSection, 0xE00D6780, energy_in_out_appendGfx)

}  // namespace game
