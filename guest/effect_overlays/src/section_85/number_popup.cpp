// Effect 0x40, the wobbling number popup: the entry, update, interface render and draw
// of its overlay.

#include "effect_overlays/number_popup.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Shows a signed number on a badge that pops in, rises while it swings, then fades until the
// effect destroys itself. Record 0 holds what the popup shares, such as position, life and
// magnitude; the record after it holds the moving badge. The entry fills both, the update works
// out the badge's motion from the remaining life, and the interface render goes straight to the
// drawing, which only reads the records. The drawing keeps a stack of matrices, so the digits can
// drop the badge's tilt but keep its place and scale.
constexpr int32_t kParts = 2;
// The update subtracts before it tests, so the badge is animated at lives 45 down to 0 and the
// 47th update destroys the effect.
constexpr int32_t kLife = 46;
constexpr float kRise = 1.4f;
constexpr int32_t kPopInSteps = 7;
constexpr int32_t kDampFrom = 20, kFadeFrom = 10;

// The badge's graphics (segment 9 lists).
constexpr uint32_t kPlainBadge = 0x09003200, kPlainNegativeBadge = 0x09003298, kOtherBadge = 0x09003330;
constexpr uint32_t kDigitsOpen = 0x090033D0, kDigitsBack = 0x090034D0, kNoDigits = 0x090033F0;
// The place of one glyph, or of the units and the tens (or the minus) of two, by layout.
struct GlyphPlaces {
  uint32_t single, units, tens;
};
constexpr GlyphPlaces kPlainPlaces = {0x09003410, 0x09003450, 0x09003430};
constexpr GlyphPlaces kOtherPlaces = {0x09003470, 0x090034B0, 0x09003490};
// The glyph table has digits for two places: a larger magnitude shows as 99.
constexpr int32_t kLargestShown = 99;

// An opaque badge and a fading one: render mode and combiner.
constexpr uint32_t kOpaqueRenderMode = 0x00551208, kFadingRenderMode = 0x00504340;
constexpr uint64_t kOpaqueCombine = 0x00127E24FFFFF3F9, kFadingCombine = 0x00123224FF67FFFF;

Effect40Data record(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect40Data>(rdram, effect, i);
}

void append_list(guest::Rdram rdram, uint32_t list) { gfx_append(rdram, gbi::call_list(list)); }

void append_glyphs(guest::Rdram rdram, Effect40Data popup) {
  const GlyphPlaces& places = popup.kind() == kNumberPopupPlainKind ? kPlainPlaces : kOtherPlaces;
  int32_t v = popup.magnitude();
  // Keeps v / 10 at 9 or below. The lowest 32-bit value has no positive counterpart, so its
  // magnitude can still be negative here and is clamped as well.
  if (v < 0 || v > kLargestShown)
    v = kLargestShown;
  const bool negative = popup.negative() != 0;
  // A minus needs a place of its own, so -5 takes the two-place path: 5 in the units, the minus in
  // the tens. A plain 5 uses the single place, and 47 puts 7 in the units and 4 in the tens.
  if (v < 10 && !negative) {
    append_list(rdram, data::number_popup_glyphs(rdram, v));
    append_list(rdram, places.single);
    return;
  }
  append_list(rdram, data::number_popup_glyphs(rdram, v % 10));
  append_list(rdram, places.units);
  append_list(rdram, data::number_popup_glyphs(rdram, negative ? kNumberPopupMinusGlyph : v / 10));
  append_list(rdram, places.tens);
}

}  // namespace

// The block is used as allocated, so each field that the update or the drawing reads has to be
// given a value here.
EffectObject effect_40_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t value) {
  const EffectObject effect = spawn_effect(rdram, kNumberPopupEffectId,
                                           {call::effect_40_init.address, call::effect_40_update.address,
                                            call::effect_40_render.address, call::effect_40_render_ui.address});
  alloc_effect_parts<Effect40Data>(rdram, effect, kParts, EffectBlock::kAsAllocated);

  const Effect40Data popup = record(rdram, effect, 0);
  popup.kind() = kind;
  popup.x() = x;
  popup.y() = y;
  popup.z() = z;
  popup.life() = kLife;
  popup.frame_counter() = 0;
  popup.negative() = value < 0 ? 1 : 0;
  popup.magnitude() = value < 0 ? guest::sub32(0, value) : value;

  const Effect40Data badge = record(rdram, effect, 1);
  badge.x() = 0.0f;
  badge.y() = 0.0f;
  badge.z() = 0.0f;
  badge.velocity_x() = 0.0f;
  badge.velocity_y() = kRise;
  badge.velocity_z() = 0.0f;
  badge.tilt() = 0.0f;
  badge.unused() = 0.0f;
  badge.sway() = 0.0f;
  badge.alpha() = 255;
  badge.pop_in_step() = 0;
  badge.delay() = 0;
  badge.scale_x() = 0.0f;
  badge.scale_y() = 0.0f;
  return effect;
}
GUEST_FUNCTION(kNumberPopupSection, 0xE0080000, effect_40_main)

void effect_40_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kNumberPopupSection, 0xE00801C8, effect_40_init)

void effect_40_update(guest::Rdram rdram, EffectObject effect) {
  const Effect40Data popup = record(rdram, effect, 0);
  const int32_t life = popup.life() - 1;
  popup.life() = life;
  popup.frame_counter() = popup.frame_counter() + 1;
  // Life 0 is still animated. The return matters, because the records belong to the instance just
  // destroyed.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect40Data badge = record(rdram, effect, i);
    // A delayed badge neither moves nor pops in. The second test lets a delay run out and animate
    // in the same update: a delay of 3 skips two updates and starts on the third.
    if (badge.delay() >= 1) {
      badge.delay() = badge.delay() - 1;
      if (badge.delay() >= 1)
        continue;
    }
    const int32_t step = badge.pop_in_step();
    badge.scale_x() = step < kPopInSteps ? data::number_popup_scale_x(rdram, step).get() : 1.0f;
    badge.scale_y() = step < kPopInSteps ? data::number_popup_scale_y(rdram, step).get() : 1.0f;
    // The angle falls by 12 degrees per update, a full swing every 30 updates; record 1 at life 45
    // gets 540 + 38 = 578 degrees.
    const auto angle = static_cast<float>(12 * life + 38 * i);
    badge.x() = badge.x() + badge.velocity_x();
    badge.y() = badge.y() + badge.velocity_y();
    badge.z() = badge.z() + badge.velocity_z();
    badge.tilt() = fxlib::sin_deg(rdram, angle) * -30.0f;
    badge.sway() = fxlib::cos_deg(rdram, angle) * 8.0f;
    // Tilt and sway are worked out afresh from the angle each update, so this factor does not
    // build up. It is 0 at life 0, which leaves the badge upright and centred.
    if (life < kDampFrom) {
      const double f = static_cast<double>(static_cast<float>(life)) * data::number_popup_sway_damping(rdram);
      badge.sway() = static_cast<float>(static_cast<double>(badge.sway()) * f);
      badge.tilt() = static_cast<float>(static_cast<double>(badge.tilt()) * f);
    }
    // The speed is kept between updates, so its slowing does build up, and it acts from the next
    // move on. Alpha steps from 225 at life 9 to 0 at life 0.
    if (life < kFadeFrom) {
      badge.velocity_y() =
          static_cast<float>(static_cast<double>(badge.velocity_y()) * data::number_popup_rise_slowing(rdram));
      badge.alpha() = 25 * life;
    }
    badge.pop_in_step() = step + 1;
  }
}
GUEST_FUNCTION(kNumberPopupSection, 0xE00801D0, effect_40_update)

// Queues nothing: the popup draws in the interface pass.
void effect_40_render(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kNumberPopupSection, 0xE0080424, effect_40_render)

void effect_40_render_ui(guest::Rdram rdram, EffectObject effect) { call::effect_40_appendGfx(rdram, effect); }
GUEST_FUNCTION(kNumberPopupSection, 0xE008042C, effect_40_render_ui)

void effect_40_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect40Data popup = record(rdram, effect, 0);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  // The camera turn is the left factor below, so the badge turns about its own position and not
  // about the world's origin.
  fxlib::mtx_translate(rdram, placed.address(), popup.x(), popup.y(), popup.z());
  face_current_camera(rdram, turn);
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));

  const FloatMatrix moved = frame.alloc<FloatMatrix>(), sized = frame.alloc<FloatMatrix>();
  const FloatMatrix tilted = frame.alloc<FloatMatrix>();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect40Data badge = record(rdram, effect, i);
    if (badge.delay() > 0)
      continue;
    const auto alpha = static_cast<uint32_t>(badge.alpha()) & 0xFF;
    gfx_append(rdram, gbi::set_prim_color(alpha));
    const bool opaque = badge.alpha() == 255;
    gfx_append(rdram, gbi::set_render_mode(opaque ? kOpaqueRenderMode : kFadingRenderMode));
    gfx_append(rdram, gbi::set_combine(opaque ? kOpaqueCombine : kFadingCombine));
    const bool plain_badge = popup.kind() == kNumberPopupPlainKind || popup.kind() == kNumberPopupBadgeOnlyKind;
    append_list(rdram, !plain_badge ? kOtherBadge : popup.negative() != 0 ? kPlainNegativeBadge : kPlainBadge);

    fxlib::mtx_translate(rdram, moved.address(), badge.x() + badge.sway(), badge.y(), badge.z());
    fxlib::mtx_scale(rdram, sized.address(), badge.scale_x(), badge.scale_y(), 1.0f);
    fxlib::mtx_multiply(rdram, sized.address(), moved.address(), moved.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, moved)));
    // Tilt is pushed as a matrix of its own, on top of place and scale, so that it can be popped
    // alone.
    fxlib::mtx_rotate(rdram, tilted.address(), badge.tilt(), 0.0f, 0.0f, 1.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, tilted)));

    if (i == 1 && popup.kind() != kNumberPopupBadgeOnlyKind) {
      append_list(rdram, kDigitsOpen);
      // Takes off the tilt only: the digits sway, rise and scale with the badge but stay upright.
      gfx_append(rdram, gbi::pop_matrix(1));
      append_list(rdram, kDigitsBack);
      append_glyphs(rdram, popup);
    } else {
      append_list(rdram, kNoDigits);
      // Without digits the tilt is popped here, so both branches leave one badge matrix for the
      // shared pop below.
      gfx_append(rdram, gbi::pop_matrix(1));
    }
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kNumberPopupSection, 0xE0080448, effect_40_appendGfx)

}  // namespace game
