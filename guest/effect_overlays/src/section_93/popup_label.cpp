// Effect 0x48, the pop-up label: the entry, update, interface render and draw of its
// overlay.

#include "effect_overlays/popup_label.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Shows a label that moves off quickly and slows down, in one of two forms chosen by its kind.
// Kinds below kPopupLabelScreenKinds stand at a point in the world, face the camera and take their
// scale from tables indexed by the phase; the others slide in over the screen as a texture
// rectangle. Both forms keep their state in one record, which the update moves on and the draw
// reads. A nonzero stage_request in that record makes the next update start the second stage with
// the following variant. The interface render calls the draw directly instead of queueing it.
constexpr int32_t kPopupLabelDefaultTime = 100;
constexpr int32_t kPopupLabelOpeningRest = 9, kPopupLabelSecondRest = 108, kPopupLabelPhaseTop = 1000;
constexpr int32_t kPopupLabelLastVariant = 2;
// Braking: full while 6 or more frames are left, none at 5, the last factor below.
constexpr int32_t kPopupLabelBrakingFrom = 6, kPopupLabelLastBrakingBelow = 5;
constexpr double kPopupLabelWorldBraking = 0.75;
constexpr float kPopupLabelLaunchAngle = 30.0f;
constexpr float kPopupLabelScreenX = -100.0f, kPopupLabelScreenY = 40.0f, kPopupLabelScreenSpeed = 115.0f;
// The primitive depth: 200 less the phase, down to 0.
constexpr int32_t kPopupLabelDepthTop = 200;
constexpr uint32_t kPopupLabelWorldList = 0x090015A8, kPopupLabelScreenList = 0x09001500;
// The screen image: 128 x 64 pixels from a texture shown at twice its size, t running
// down from 32.
constexpr float kPopupLabelScreenWidth = 128.0f, kPopupLabelScreenHeight = 64.0f;
constexpr int16_t kPopupLabelTopT = 0x0400, kPopupLabelStepS = 0x0200, kPopupLabelStepT = -0x0200;

Effect48Data popup_label_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect48Data>(rdram, effect, 0);
}

// The product is formed in double and rounded to float once; a factor narrowed to float first
// could give a different last bit.
float popup_label_braked(float v, double factor) { return static_cast<float>(static_cast<double>(v) * factor); }

// A corner coordinate in 10.2 fixed point as the rectangle keeps it: a 16-bit value, and
// nothing left of or above the screen's edge.
int16_t popup_label_quarters(float pixels) { return static_cast<int16_t>(guest::trunc_w(pixels * 4.0f)); }
uint16_t popup_label_clipped(int16_t quarters) { return quarters > 0 ? static_cast<uint16_t>(quarters) : 0; }

// The label's image as a texture rectangle clipped at the screen's left and top edges,
// its texture coordinate moved on by the part cut off.
void popup_label_screen_rectangle(guest::Rdram rdram, float x, float y) {
  const int16_t xl = popup_label_quarters(x), yl = popup_label_quarters(y);
  // The right and bottom edges are clipped as well, so a label wholly left of the screen gets 0
  // for both its left and right edges and has no width.
  const int16_t xh = popup_label_quarters(x + kPopupLabelScreenWidth);
  const int16_t yh = popup_label_quarters(y + kPopupLabelScreenHeight);
  // s counts in 32nds of a texel and a step of 0x0200 is half a texel a pixel, so each quarter
  // pixel cut off is worth 4. At x = -100, xl is -400 and s is 1600, which is 50 texels for 100
  // hidden pixels.
  const int16_t s = xl < 0 ? static_cast<int16_t>(-4 * xl) : 0;
  // t runs downwards, so the hidden part is taken off instead of added: at y = -10, yl is -40 and
  // t is 1024 - 160 = 864, or texel 27.
  const int16_t t = yl < 0 ? static_cast<int16_t>(kPopupLabelTopT + 4 * yl) : kPopupLabelTopT;
  gfx_append(rdram, gbi::texture_rectangle({0, popup_label_clipped(xl), popup_label_clipped(yl),
                                            popup_label_clipped(xh), popup_label_clipped(yh)},
                                           {s, t, kPopupLabelStepS, kPopupLabelStepT}));
}

}  // namespace

EffectObject effect_48_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float speed,
                            int32_t duration) {
  const EffectObject effect = spawn_effect(rdram, kPopupLabelEffectId,
                                           {call::effect_48_init.address, call::effect_48_update.address,
                                            call::effect_48_render.address, call::effect_48_render_ui.address});
  const Effect48Data label = alloc_effect_parts<Effect48Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  label.kind() = kind;
  // The variant picks the image lists, while the full kind still decides the form and, on screen,
  // the colours.
  label.variant() = guest::divide<int32_t>(kind, kPopupLabelVariants).remainder;
  if (kind < kPopupLabelScreenKinds) {
    label.x() = x;
    label.y() = y;
    label.z() = z;
  } else {
    // Screen labels ignore the caller's position and speed. They start 100 pixels left of the
    // screen edge, where 28 of the image's 128 pixels would show.
    label.x() = kPopupLabelScreenX;
    label.y() = kPopupLabelScreenY;
    label.z() = 0.0f;
  }
  label.alpha() = 255;
  label.time_left() = duration > 0 ? duration : kPopupLabelDefaultTime;
  label.phase() = 0;
  label.stage_request() = 0;
  label.visible() = 1;
  if (kind < kPopupLabelScreenKinds) {
    // The launch leans 30 degrees from the y axis towards negative x: a speed of 10 gives about
    // -10 in x and 17.3 in y.
    label.velocity_x() = ((-fxlib::sin_deg(rdram, kPopupLabelLaunchAngle)) * speed) * 2.0f;
    label.velocity_y() = (fxlib::cos_deg(rdram, kPopupLabelLaunchAngle) * speed) * 2.0f;
  } else {
    label.velocity_x() = kPopupLabelScreenSpeed;
    label.velocity_y() = 0.0f;
  }
  return effect;
}
GUEST_FUNCTION(kPopupLabelSection, 0xE0090000, effect_48_main)

void effect_48_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPopupLabelSection, 0xE00901C0, effect_48_init)

void effect_48_update(guest::Rdram rdram, EffectObject effect) {
  const Effect48Data label = popup_label_record(rdram, effect);
  // A time at or above the limit stays as it is, so the label remains, with full braking as long
  // as the limit is above 5.
  if (label.time_left() < kPopupLabelUnlimited)
    label.time_left() = label.time_left() - 1;
  const int32_t old_phase = label.phase();
  label.phase() = old_phase + 1;
  if (label.time_left() < 0) {
    // With visible at 0, a draw that still reaches this record returns before it adds any
    // commands.
    label.visible() = 0;
    label.time_left() = -1;
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t left = label.time_left();
  double braking = 1.0;
  const bool brakes = left >= kPopupLabelBrakingFrom || left < kPopupLabelLastBrakingBelow;
  if (label.kind() < kPopupLabelScreenKinds) {
    // The test is on the new phase but the table is read at the old one, so the first update uses
    // entry 0 and the highest index is kPopupLabelOpeningSteps - 1.
    if (label.phase() < kPopupLabelOpeningSteps + 1)
      label.scale() = static_cast<float>(
          static_cast<double>(static_cast<float>(data::popup_label_opening_scales(rdram, old_phase).get())) *
          data::popup_label_opening_scale(rdram));
    // Phase 10 goes back to 9 on each update, which holds the label in its opening stage until a
    // request moves the phase on.
    if (label.phase() == kPopupLabelOpeningRest + 1)
      label.phase() = kPopupLabelOpeningRest;
    // An old phase below the second stage wraps to a huge unsigned value, so the single comparison
    // that follows rejects phases both before and after the table.
    const auto second = static_cast<uint32_t>(old_phase - kPopupLabelSecondStage);
    if (second < static_cast<uint32_t>(kPopupLabelSecondSteps))
      label.scale() =
          static_cast<float>(static_cast<double>(static_cast<float>(
                                 data::popup_label_second_scales(rdram, static_cast<int32_t>(second)).get())) *
                             data::popup_label_second_scale(rdram));
    // The second stage rests in the same way, with 109 going back to 108.
    if (label.phase() == kPopupLabelSecondRest + 1)
      label.phase() = kPopupLabelSecondRest;
    if (label.phase() > kPopupLabelPhaseTop)
      label.phase() = kPopupLabelPhaseTop;
    // With 5 frames left this also picks the last factor, but brakes is false then and the
    // velocity stays unchanged.
    braking = left >= kPopupLabelBrakingFrom ? kPopupLabelWorldBraking : data::popup_label_last_braking(rdram);
  } else {
    braking = left >= kPopupLabelBrakingFrom ? data::popup_label_screen_braking(rdram)
                                             : data::popup_label_screen_last_braking(rdram);
  }
  if (brakes) {
    // Braking comes before the move, so a world label launched at -10 moves by -7.5, then by
    // -5.625. Under full braking alone its whole drift would approach 30, three times the launch
    // velocity.
    label.velocity_x() = popup_label_braked(label.velocity_x(), braking);
    label.velocity_y() = popup_label_braked(label.velocity_y(), braking);
  }
  label.x() = label.x() + label.velocity_x();
  label.y() = label.y() + label.velocity_y();
  // Handled last, so the phase set here stands until the next update, where second is 0 and the
  // second table is read from its start. Clearing the request makes it count once. The variant
  // stops at 2, so a label already there keeps its images.
  if (label.stage_request() != 0) {
    label.stage_request() = 0;
    label.phase() = kPopupLabelSecondStage;
    const int32_t next = label.variant() + 1;
    label.variant() = next > kPopupLabelLastVariant ? kPopupLabelLastVariant : next;
  }
}
GUEST_FUNCTION(kPopupLabelSection, 0xE00901C8, effect_48_update)

// Queues nothing: the label draws in the interface pass.
void effect_48_render(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPopupLabelSection, 0xE0090420, effect_48_render)

void effect_48_render_ui(guest::Rdram rdram, EffectObject effect) { call::effect_48_appendGfx(rdram, effect); }
GUEST_FUNCTION(kPopupLabelSection, 0xE0090428, effect_48_render_ui)

void effect_48_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect48Data label = popup_label_record(rdram, effect);
  if (label.visible() == 0)
    return;
  open_effect_gfx(rdram, effect);
  // Takes the depth from the primitive register instead of from each pixel, so the whole label
  // lies at one depth.
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kDepthSource, gbi::kDepthSource.value(1)));
  // Phase 9 gives 191 and phase 108 gives 92. Screen labels have no resting phase and can pass
  // 200, where the clamp to 0 keeps the 16-bit cast from wrapping.
  const int32_t depth = kPopupLabelDepthTop - label.phase();
  gfx_append(rdram, gbi::set_prim_depth(static_cast<uint16_t>(depth > 0 ? depth : 0), 0));

  const uint32_t alpha = static_cast<uint32_t>(label.alpha()) & 0xFF;
  const int32_t variant = label.variant();
  if (label.kind() < kPopupLabelScreenKinds) {
    guest::Frame frame(rdram);
    const FloatMatrix placed = frame.alloc<FloatMatrix>(), other = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, placed.address(), label.x(), label.y(), label.z());
    face_current_camera(rdram, other);
    // Once the camera's turn is multiplied into placed, other is free to hold the scale.
    fxlib::mtx_multiply(rdram, other.address(), placed.address(), placed.address());
    fxlib::mtx_scale(rdram, other.address(), label.scale(), label.scale(), 1.0f);
    fxlib::mtx_multiply(rdram, other.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00u | alpha));
    gfx_append(rdram, gbi::call_list(kPopupLabelWorldList));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::popup_label_first_lists, variant)));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::popup_label_second_lists, variant)));
    gfx_append(rdram, gbi::pop_matrix(1));
  } else {
    // Rows are counted from the first screen kind. The primitive colour is read at the start of a
    // row and the environment colour 3 bytes further on.
    const int32_t row =
        kind_index(label.kind() - kPopupLabelScreenKinds, kPopupLabelScreenColourRows) * kPopupLabelColourRowBytes;
    gfx_append(rdram, gbi::set_prim_color(colour_row(rdram, data::popup_label_screen_colours, row) | alpha));
    gfx_append(rdram, gbi::set_env_color(colour_row(rdram, data::popup_label_screen_colours, row + 3)));
    gfx_append(rdram, gbi::call_list(kPopupLabelScreenList));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::popup_label_first_lists, variant)));
    // Here x and y are screen pixels; the record's z and scale play no part in this form.
    popup_label_screen_rectangle(rdram, label.x(), label.y());
  }
  // Lets the label's pixels finish before the mode changes under them.
  gfx_append(rdram, gbi::pipe_sync());
  // Depth goes back to the per-pixel source, so later draws don't inherit the label's fixed depth.
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kDepthSource, gbi::kDepthSource.value(0)));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPopupLabelSection, 0xE0090444, effect_48_appendGfx)

}  // namespace game
