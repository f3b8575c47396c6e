// Effect 0x56, the signed number badge: the entry, update, interface render and draw of
// its overlay.

#include "effect_overlays/signed_badge.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Shows an icon with a signed single digit, squashing and stretching the icon through a table of
// steps. effect_56_main fills one record from the kind's row and leaves the size at zero, which
// keeps the draw silent until the first update. Each update uses the age to pick a step, writes
// alpha and size into the record, and hides the badge once the steps run out. The draw is called
// straight from the interface render callback and only reads that record.
constexpr uint32_t kSignedBadgeFrameList = 0x090028E0, kSignedBadgeDigitPlace = 0x090028C0,
                   kSignedBadgeCloseList = 0x090028A0;
// The opaque badge's render mode and combiner, and the translucent one's.
constexpr uint32_t kSignedBadgeOpaqueMode = 0x00551208, kSignedBadgeTranslucentMode = 0x00504340;
constexpr uint64_t kSignedBadgeOpaqueCombine = 0x127E24FFFFF3F9, kSignedBadgeTranslucentCombine = 0x123224FF67FFFF;

Effect56Data signed_badge_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect56Data>(rdram, effect, 0);
}

// Step i of the mode's sequence: the alpha, and the size on the axis that leads; the
// other axis takes what the first gives up.
void signed_badge_take_step(guest::Rdram rdram, const Effect56Data& d, int32_t i) {
  // Only the upright mode leads with its height; any other mode value leads with its width and
  // takes the wide table and factor. Table entries come in pairs, so step 3 reads its alpha at
  // index 6 and its size at index 7.
  const bool upright = d.mode() == kSignedBadgeUprightMode;
  const auto& steps = upright ? data::signed_badge_upright_steps : data::signed_badge_wide_steps;
  const double factor = upright ? data::signed_badge_upright_factor(rdram) : data::signed_badge_wide_factor(rdram);
  d.alpha() = steps(rdram, 2 * i).get();
  const float lead = static_cast<float>(static_cast<double>(steps(rdram, 2 * i + 1).get()) * factor);
  // The two sizes add up to 2: a lead of 1.25 leaves 0.75 for the other axis, and a lead of 1
  // leaves the icon undistorted.
  const float other = (1.0f - lead) + 1.0f;
  d.width() = upright ? other : lead;
  d.height() = upright ? lead : other;
}

}  // namespace

EffectObject effect_56_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  const EffectObject effect = spawn_effect(rdram, kSignedBadgeEffectId,
                                           {call::effect_56_init.address, call::effect_56_update.address,
                                            call::effect_56_render.address, call::effect_56_render_ui.address});
  const Effect56Data d = alloc_effect_parts<Effect56Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  d.kind() = kind;
  d.x() = x;
  d.y() = y;
  d.z() = z;
  d.scale() = scale;
  d.life() = life;
  d.age() = 0;
  // The row's mode later picks both the step table and the icon lists, while its number supplies
  // the digit and the sign.
  const SignedBadgeKind row = kind_row(rdram, signed_badge_kinds, kind);
  d.mode() = row.mode();
  d.number() = row.number();
  d.alpha() = 255;
  // A zero size makes effect_56_appendGfx return early. The icon and number offsets are not set
  // here, so the early return also keeps them from being read before the first update writes them.
  d.width() = 0.0f;
  d.height() = 0.0f;
  d.velocity_x() = 0.0f;
  d.velocity_z() = 0.0f;
  d.velocity_y() = 0.0f;
  return effect;
}
GUEST_FUNCTION(kSignedBadgeSection, 0xE00AC000, effect_56_main)

void effect_56_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSignedBadgeSection, 0xE00AC11C, effect_56_init)

void effect_56_update(guest::Rdram rdram, EffectObject effect) {
  const Effect56Data d = signed_badge_record(rdram, effect);
  // The age before the increment is the step index, so the first update takes step 0.
  const int32_t step = d.age();
  d.life() = d.life() - 1;
  d.age() = step + 1;
  // A life of n lasts through n updates and the next one destroys the effect. The return keeps the
  // record from being written after that.
  if (d.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (step < kSignedBadgeSteps) {
    signed_badge_take_step(rdram, d, step);
  } else {
    // Zero width and height stop the draw for whatever life remains after the last step.
    d.alpha() = 0;
    d.width() = 0.0f;
    d.height() = 0.0f;
  }
  d.number_offset() = 0.0f;
  d.icon_offset() = 0.0f;
  d.x() = d.x() + d.velocity_x();
  d.y() = d.y() + d.velocity_y();
  d.z() = d.z() + d.velocity_z();
}
GUEST_FUNCTION(kSignedBadgeSection, 0xE00AC124, effect_56_update)

// Queues nothing: the badge draws in the interface pass.
void effect_56_render(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSignedBadgeSection, 0xE00AC280, effect_56_render)

void effect_56_render_ui(guest::Rdram rdram, EffectObject effect) { call::effect_56_appendGfx(rdram, effect); }
GUEST_FUNCTION(kSignedBadgeSection, 0xE00AC288, effect_56_render_ui)

void effect_56_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect56Data d = signed_badge_record(rdram, effect);
  if (d.width() == 0.0f || d.height() == 0.0f)
    return;
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // Turning by the negated camera yaw keeps the badge facing the camera.
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, d.scale(), d.x(), d.y(), d.z());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  const int32_t alpha = d.alpha();
  // Exactly 255 counts as opaque; 254 already takes the translucent mode, and render mode and
  // combiner have to switch together.
  const bool opaque = alpha == 255;
  gfx_append(rdram, gbi::set_render_mode(opaque ? kSignedBadgeOpaqueMode : kSignedBadgeTranslucentMode));
  gfx_append(rdram, gbi::set_combine(opaque ? kSignedBadgeOpaqueCombine : kSignedBadgeTranslucentCombine));

  const int32_t mode = d.mode();
  fxlib::mtx_translate(rdram, m.address(), 0.0f, d.icon_offset(), 0.0f);
  fxlib::mtx_scale(rdram, step.address(), d.width(), d.height(), 1.0f);
  // The scale applies before the translation, so the icon's offset is not stretched with it. The
  // matrix m can be rebuilt freely because those already queued sit in slots of their own.
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(data::signed_badge_icon_lists(rdram, mode)));
  // The colour bits stay zero and only the alpha byte is filled in.
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha) & 0xFF));
  gfx_append(rdram, gbi::call_list(data::signed_badge_icon_shade_lists(rdram, mode)));
  // Dropping the icon's matrix here puts the frame under the base matrix, so the stretch does not
  // affect it.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::call_list(kSignedBadgeFrameList));

  fxlib::mtx_translate(rdram, m.address(), 0.0f, d.number_offset(), 0.0f);
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  // The magnitude taken unsigned, so that the most negative number still shows a digit.
  const int32_t number = d.number();
  const uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
  // Only the last digit is drawn: -12 shows a 2 with the minus, and 0 shows a 0 with the plus. The
  // number -2147483648 has the magnitude 2147483648 and shows an 8.
  gfx_append(rdram, gbi::call_list(data::signed_badge_digit_lists(rdram, static_cast<int32_t>(magnitude % 10))));
  gfx_append(rdram, gbi::call_list(kSignedBadgeDigitPlace));
  gfx_append(rdram,
             gbi::call_list(number < 0 ? data::signed_badge_minus_list(rdram) : data::signed_badge_plus_list(rdram)));
  gfx_append(rdram, gbi::call_list(kSignedBadgeCloseList));
  // Three matrices were pushed and one was popped after the icon, so two pops restore the stack.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kSignedBadgeSection, 0xE00AC2A4, effect_56_appendGfx)

}  // namespace game
