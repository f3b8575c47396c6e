// Effect 0x52, the energy orb wave: the entry, update, render and draw of its overlay.

#include "effect_overlays/energy_orb_wave.h"

#include <iterator>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws an orb that faces the camera, with tint, alpha and size driven by a table of looks. The
// entry turns the type into a look; each update then ages the effect, rewrites tint and alpha from
// that look's row and changes the size where the row asks for it. The queued draw reads the
// results from the record and builds the matrix and colour. The type is used again at draw time,
// where it decides between still lists and two turning layers.
constexpr int32_t kOrbEndLife = 30, kOrbFadeFrames = 16, kOrbFadeStep = 16, kOrbFull = 255;
constexpr int32_t kOrbLastLook = 10;
// Indexed by type, with values that index kOrbLooks, so reordering either table means changing the
// other.
constexpr int32_t kOrbTypeLooks[] = {0, 2, 4, 6, 7, 8, 9};  // types 0 to 6; every other type the last look
constexpr int32_t kOrbTurningTypes = 3;                     // types below it turn their two layers

// What a look does: its tint; its alpha, the fade itself, a pulse about a base scaled by
// the fade, or a share of the fade-out alone; and its size, kept, grown by a factor of
// the overlay or stepped.
enum class OrbAlpha { kFade, kPulse, kShare };
enum class OrbSize { kKept, kFactor, kStep };
// The alpha mode decides how base and swing are read: kPulse uses both, kShare only base, kFade
// neither.
struct OrbLook {
  uint8_t rgb[3];
  OrbAlpha alpha;
  int32_t base, swing;  // the pulse's, or the share in 255ths
  OrbSize size;
};
constexpr OrbLook kOrbLooks[kEnergyOrbWaveLooks] = {
    {{70, 180, 120}, OrbAlpha::kPulse, 190, 10, OrbSize::kKept},
    {{70, 255, 230}, OrbAlpha::kFade, 0, 0, OrbSize::kKept},
    {{170, 40, 110}, OrbAlpha::kPulse, 190, 10, OrbSize::kKept},
    {{220, 40, 170}, OrbAlpha::kFade, 0, 0, OrbSize::kKept},
    {{235, 235, 200}, OrbAlpha::kPulse, 215, 15, OrbSize::kKept},
    {{235, 235, 200}, OrbAlpha::kFade, 0, 0, OrbSize::kKept},
    {{70, 180, 120}, OrbAlpha::kShare, 127, 0, OrbSize::kFactor},
    {{162, 189, 174}, OrbAlpha::kShare, 160, 0, OrbSize::kFactor},
    {{170, 40, 110}, OrbAlpha::kShare, 127, 0, OrbSize::kFactor},
    {{180, 178, 174}, OrbAlpha::kShare, 160, 0, OrbSize::kFactor},
    {{50, 50, 255}, OrbAlpha::kShare, 160, 0, OrbSize::kStep},
};
// The overlay's size factors are indexed from this look, so look 6 reads entry 0. A kFactor row
// placed before it would give a negative index.
constexpr int32_t kOrbFirstFactorLook = 6;

// The lists: the still orb of the other types, then the turning types' base and layers.
constexpr uint32_t kOrbStillLists[] = {0x090010A8, 0x09001210};
constexpr uint32_t kOrbBaseList = 0x09001000, kOrbSlowLayer = 0x090011D0, kOrbFastLayer = 0x090011F0;
constexpr int32_t kOrbFastTurn = -8;  // degrees a frame; the slow layer turns one

EnergyOrbWaveData orb_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<EnergyOrbWaveData>(rdram, effect, 0);
}

// Draws one layer turned about z. The rotation is pushed onto the orb's matrix and popped after
// the list, so the next layer starts from the unturned orb.
void orb_layer(guest::Rdram rdram, float angle, uint32_t list) {
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    fxlib::mtx_rotate(rdram, m.address(), angle, 0.0f, 0.0f, 1.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

}  // namespace

EffectObject energy_orb_wave_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float size,
                                  int32_t life) {
  const EffectObject effect = spawn_effect(
      rdram, kEnergyOrbWaveEffectId,
      {call::energy_orb_wave_init.address, call::energy_orb_wave_update.address, call::energy_orb_wave_render.address});
  const EnergyOrbWaveData p = alloc_effect_parts<EnergyOrbWaveData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.type() = type;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // A life of 0 or less means held, and the update then leaves it uncounted until an end is
  // requested.
  p.life() = life <= 0 ? kEnergyOrbWaveHeldLife : life;
  p.age() = 0;
  p.unread() = 0;
  p.alpha() = 0;
  p.size() = size;
  // The unsigned cast sends negative types to the last look as well. Only that branch sets the
  // size step, since no other look is stepped.
  if (static_cast<uint32_t>(type) < std::size(kOrbTypeLooks)) {
    p.look() = kOrbTypeLooks[type];
  } else {
    p.look() = kOrbLastLook;
    // The step that brings the size to the end size as the given life runs out.
    p.size_step() = static_cast<float>((data::energy_orb_wave_end_size(rdram) - static_cast<double>(size)) /
                                       static_cast<double>(life));
  }
  return effect;
}
GUEST_FUNCTION(kEnergyOrbWaveSection, 0xE00A4000, energy_orb_wave_main)

void energy_orb_wave_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kEnergyOrbWaveSection, 0xE00A41A4, energy_orb_wave_init)

void energy_orb_wave_update(guest::Rdram rdram, EffectObject effect) {
  const EnergyOrbWaveData p = orb_of(rdram, effect);
  // The new life of 30 is already counted down to 29 in this same update; the orb is destroyed
  // when the count falls below 0.
  if (take_end_request(effect))
    p.life() = kOrbEndLife;
  if (p.life() < kEnergyOrbWaveHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Rises from 15 at age 1 to 239 at age 15, then holds 255. The fade-out scales that value, so a
  // life of 8 at full strength gives 255 * 8 / 16 = 127.
  int32_t fade = age < kOrbFadeFrames ? age * kOrbFadeStep - 1 : kOrbFull;
  if (life < kOrbFadeFrames)
    fade = fade * life / kOrbFadeFrames;
  // Ignores the age, so looks using it appear at their full share from the first update. Life 15
  // gives 240 and life 8 gives 128.
  const int32_t fade_out = life < kOrbFadeFrames ? life * kOrbFadeStep : kOrbFull;

  const auto look = static_cast<uint32_t>(p.look());
  // Compared as unsigned, so a negative look also lands on the last row instead of indexing before
  // the table.
  const int32_t row = look < static_cast<uint32_t>(kOrbLastLook) ? static_cast<int32_t>(look) : kOrbLastLook;
  const OrbLook& l = kOrbLooks[row];
  // Two degrees for each update of age, so a pulse takes 180 updates to come round.
  const float s = fxlib::sin_deg(rdram, static_cast<float>(age * 2));
  for (int32_t c = 0; c < 3; ++c)
    p.tint(c) = l.rgb[c];
  switch (l.alpha) {
    case OrbAlpha::kFade:
      p.alpha() = fade;
      break;
    case OrbAlpha::kPulse:
      // With base 190 and swing 10, age 45 puts the sine at 1 and the level at 200; a fade of 127
      // brings that to 99. The level is cut to an integer before the fade is applied.
      p.alpha() = guest::trunc_w(static_cast<float>(l.base) + static_cast<float>(l.swing) * s) * fade / kOrbFull;
      break;
    case OrbAlpha::kShare:
      // A base of 127 gives 127 until the last 16 lives; at life 8 it is 128 * 127 / 255 = 63.
      p.alpha() = fade_out * l.base / kOrbFull;
      break;
  }
  switch (l.size) {
    case OrbSize::kKept:
      break;
    case OrbSize::kFactor:
      // Multiplies the size already stored, so the change compounds with each update. The product
      // is taken in double and then narrowed.
      p.size() = static_cast<float>(static_cast<double>(p.size()) *
                                    data::energy_orb_wave_size_factors(rdram, row - kOrbFirstFactorLook));
      break;
    case OrbSize::kStep:
      p.size() = p.size() + p.size_step();
      break;
  }
}
GUEST_FUNCTION(kEnergyOrbWaveSection, 0xE00A41AC, energy_orb_wave_update)

DrawQueueEntry energy_orb_wave_render(guest::Rdram rdram, EffectObject effect) {
  // Uses the same type limit as the choice of lists in the draw, so the two have to change
  // together.
  const bool turning = orb_of(rdram, effect).type() < kOrbTurningTypes;
  return queue_effect_draw(rdram, effect,
                           {kFacingEffectRenderMode, 10, call::energy_orb_wave_appendGfx.address, turning});
}
GUEST_FUNCTION(kEnergyOrbWaveSection, 0xE00A45DC, energy_orb_wave_render)

void energy_orb_wave_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kEnergyOrbWaveSection, 0xE00A4648, energy_orb_wave_nop)

void energy_orb_wave_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const EnergyOrbWaveData p = orb_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
    const float size = p.size();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, scale.address(), size, size, size);
    // The scale is the left operand, so it acts about the orb's own centre and leaves the position
    // unscaled.
    fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  // Multiplies the camera's facing matrix into the one just loaded without pushing, which is why a
  // single pop at the end restores the stack.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // Alpha fills the low byte and red the top one: tint 70, 180, 120 with alpha 200 gives
  // 0x46B478C8.
  uint32_t colour = static_cast<uint32_t>(p.alpha()) & 0xFF;
  for (int32_t c = 0; c < 3; ++c)
    colour |= (static_cast<uint32_t>(p.tint(c)) & 0xFF) << (24 - 8 * c);
  gfx_append(rdram, gbi::set_prim_color(colour));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0x40));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, 0));
  if (p.type() >= kOrbTurningTypes) {
    for (const uint32_t list : kOrbStillLists)
      gfx_append(rdram, gbi::call_list(list));
  } else {
    // Both angles come straight from the age, so no turn is stored: at age 10 the layers stand at
    // 10 and -80 degrees, turning opposite ways.
    const int32_t age = p.age();
    gfx_append(rdram, gbi::call_list(kOrbBaseList));
    orb_layer(rdram, static_cast<float>(age), kOrbSlowLayer);
    // The fast layer alone is drawn with this colour dither setting; the base and the slow layer
    // use the one set above.
    gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0));
    orb_layer(rdram, static_cast<float>(kOrbFastTurn * age), kOrbFastLayer);
  }
  // Turns both dithers off, so that later drawing does not inherit the settings chosen here.
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0xC0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, 0x30));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kEnergyOrbWaveSection, 0xE00A4650, energy_orb_wave_appendGfx)

}  // namespace game
