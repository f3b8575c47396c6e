// Effect 0x1e, the fan of coloured pieces with a count: the entry, update, render, UI
// render and draw of its overlay.

#include "effect_overlays/counted_fan.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Throws a fan of coloured pieces out from a point, holds them, and fades them once a countdown is
// started. Part 0 is a header with the centre, the life and the number to show, and the other
// parts are the pieces, offset from that centre. The entry hands the instance's address back to
// the caller, because the life stays at its held value until something lowers it from outside
// these functions. The normal render queues nothing; the UI render draws directly, with the first
// piece, which carries the number, drawn last.
constexpr float kCountedFanSpread = 30.0f, kCountedFanStartSize = 0.2f;
constexpr double kCountedFanLaunchFactor = 1.5, kCountedFanDrag = 0.75;
// At lives of 6 and more the pieces are damped, at 5 they keep their velocity, and from 4 down to
// 0 they fade with a drag of their own.
constexpr int32_t kCountedFanDampFrom = 6, kCountedFanFadeBelow = 5;
// The render modes the pieces take, by the last piece's alpha (opaque or not).
constexpr uint32_t kCountedFanOpaqueMode = 0x00553048, kCountedFanBlendedMode = 0x00504340;
constexpr uint64_t kCountedFanCombine = 0x006232C4FF65FEFF;
// The graphics' lists.
constexpr uint32_t kCountedFanPieceSetup = 0x09001D40, kCountedFanTrailShape = 0x09002150;
constexpr uint32_t kCountedFanMidShape = 0x09002160, kCountedFanPiece = 0x09002180, kCountedFanPieceRim = 0x09002190;
constexpr uint32_t kCountedFanLead = 0x09002170, kCountedFanLeadRim = 0x090021A8, kCountedFanDigitSetup = 0x09001DE0;
constexpr uint32_t kCountedFanOneDigit = 0x090021C0, kCountedFanUnits = 0x09002200, kCountedFanTens = 0x090021E0;

Effect1EData counted_fan_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect1EData>(rdram, effect, i);
}

// A matrix in the frame's next slot, pushed.
void counted_fan_push(guest::Rdram rdram, FloatMatrix m) {
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
}

// A shape of the lead piece at a point: its matrix, the shape's list and the pop.
void counted_fan_shape_at(guest::Rdram rdram, FloatMatrix m, float size, float x, float y, float z, uint32_t list) {
  // The three zeros are the angles, so the shape is only sized and moved. The matrix passed in is
  // overwritten, and the push and pop balance, which leaves the stack as the caller had it.
  fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, 0.0f, size, x, y, z);
  counted_fan_push(rdram, m);
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

// Halfway between a piece and its trail point: an offset of 10 and a trail of 4 give 7.
float counted_fan_midpoint(float offset, float trail) { return static_cast<float>((offset + trail) * 0.5); }

}  // namespace

void effect_1e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float speed, float direction,
                    int32_t number, guest::addr_t instance_out) {
  // Only the count of pieces is capped, with one part added for the header. The header keeps the
  // full number, so the figure shown can be larger than the pieces drawn.
  const int32_t count = std::min(number, kCountedFanMostPieces) + 1;
  const EffectObject effect = spawn_effect(rdram, kCountedFanEffectId,
                                           {call::effect_1e_init.address, call::effect_1e_update.address,
                                            call::effect_1e_render.address, call::effect_1e_render_ui.address});
  const Effect1EData h = alloc_effect_parts<Effect1EData>(rdram, effect, count, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.speed() = speed;
  h.life() = kCountedFanHeld;
  h.age() = 0;
  h.number() = number;
  // The more parts there are, the closer the pieces stand: three pieces make a count of 4 and a
  // spacing of 26 degrees.
  const float spacing = kCountedFanSpread - static_cast<float>(count);
  for (int32_t i = 1; i < count; ++i) {
    const Effect1EData p = counted_fan_part(rdram, effect, i);
    p.x() = 0.0f;
    p.y() = 0.0f;
    p.z() = 0.0f;
    p.trail_x() = 0.0f;
    p.trail_y() = 0.0f;
    p.trail_z() = 0.0f;
    // Odd pieces go to one side and even ones to the other, giving 0, -1, 1, -2, 2 for pieces 1 to
    // 5. Piece 1 thus flies exactly along the direction, and with a spacing of 26 the next two fly
    // 26 degrees to either side.
    const int32_t k = ((i & 1) != 0 ? i : -i) / 2;
    const float a = direction + static_cast<float>(k) * spacing;
    // Direction 0 points up the y axis and 90 points towards negative x. No velocity is given in
    // z, so the fan stays flat in the plane that the draw turns to the camera.
    p.velocity_x() = static_cast<float>(-fxlib::sin_deg(rdram, a) * speed * kCountedFanLaunchFactor);
    p.velocity_y() = static_cast<float>(fxlib::cos_deg(rdram, a) * speed * kCountedFanLaunchFactor);
    p.velocity_z() = 0.0f;
    p.size() = kCountedFanStartSize;
    p.alpha() = 255;
  }
  // The address is stored without a test for 0, so the caller has to pass a place to write it.
  guest::store<uint32_t>(rdram, instance_out, effect.address());
}
GUEST_FUNCTION(kCountedFanSection, 0xE003C000, effect_1e_main)

void effect_1e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCountedFanSection, 0xE003C23C, effect_1e_init)

void effect_1e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect1EData h = counted_fan_part(rdram, effect, 0);
  // A life at the held value is left alone; below it, the life drops by one an update, and the
  // update that brings it to -1 destroys the effect.
  if (h.life() < kCountedFanHeld)
    h.life() = h.life() - 1;
  const int32_t life = h.life(), age = h.age();
  h.age() = age + 1;
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t count = effect.part_count();
  for (int32_t i = 1; i < count; ++i) {
    const Effect1EData p = counted_fan_part(rdram, effect, i);
    if (life >= kCountedFanDampFrom) {
      p.velocity_x() = static_cast<float>(p.velocity_x() * kCountedFanDrag);
      p.velocity_y() = static_cast<float>(p.velocity_y() * kCountedFanDrag);
      p.velocity_z() = static_cast<float>(p.velocity_z() * kCountedFanDrag);
    }
    if (life < kCountedFanFadeBelow) {
      // The product is cut to a whole number each time. The pieces all start at 255 and fade by
      // the same factor, so their alphas stay equal, which the draw relies on.
      p.alpha() = static_cast<int32_t>(static_cast<double>(p.alpha()) * data::counted_fan_fade(rdram));
      const double drag = data::counted_fan_ending_drag(rdram);
      p.velocity_x() = static_cast<float>(p.velocity_x() * drag);
      p.velocity_y() = static_cast<float>(p.velocity_y() * drag);
      p.velocity_z() = static_cast<float>(p.velocity_z() * drag);
    }
    // The trail is taken from the position before this update's move. While the table lasts it is
    // scaled by the factor for this age; afterwards the factor is 1 and the trail is simply the
    // previous position.
    const float f = age < kCountedFanTrailSteps ? data::counted_fan_trail_factors(rdram, age).get() : 1.0f;
    p.trail_x() = f * p.x();
    p.trail_y() = f * p.y();
    p.trail_z() = f * p.z();
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.velocity_y();
    p.z() = p.z() + p.velocity_z();
    // The test amounts to age < kCountedFanSizeSteps, which keeps the table index in range; past
    // the last step the size is 0.
    p.size() = age + 1 < kCountedFanSizeSteps + 1
                   ? static_cast<float>(static_cast<float>(data::counted_fan_size_steps(rdram, age).get()) *
                                        data::counted_fan_size_scale(rdram))
                   : 0.0f;
  }
}
GUEST_FUNCTION(kCountedFanSection, 0xE003C244, effect_1e_update)

DrawQueueEntry effect_1e_render(guest::Rdram rdram, EffectObject) { return DrawQueueEntry(rdram, 0); }
GUEST_FUNCTION(kCountedFanSection, 0xE003C474, effect_1e_render)

void effect_1e_render_ui(guest::Rdram rdram, EffectObject effect) { call::effect_1e_appendGfx(rdram, effect); }
GUEST_FUNCTION(kCountedFanSection, 0xE003C47C, effect_1e_render_ui)

void effect_1e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect1EData h = counted_fan_part(rdram, effect, 0);
  const int32_t count = effect.part_count();
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, t.address(), h.x(), h.y(), h.z());
  face_current_camera(rdram, r);
  // The centre's matrix turns to the camera first and moves second. It is pushed once and stays
  // under the pieces until the last pop, after which the same matrix serves as scratch.
  fxlib::mtx_multiply(rdram, r.address(), t.address(), t.address());
  counted_fan_push(rdram, t);
  // One piece can speak for the others because their alphas are equal. At 255 the fan takes the
  // opaque mode, at anything less the blended one.
  const bool opaque = counted_fan_part(rdram, effect, count - 1).alpha() == 255;
  gfx_append(rdram, gbi::set_render_mode(opaque ? kCountedFanOpaqueMode : kCountedFanBlendedMode));
  gfx_append(rdram, gbi::set_combine(kCountedFanCombine));
  for (int32_t j = 1; j < count; ++j) {
    // Runs from the last piece down to piece 1, so the lead piece and its number are laid over the
    // rest.
    const int32_t q = count - j;
    const Effect1EData p = counted_fan_part(rdram, effect, q);
    const bool lead = q == 1;
    // The palette moves on by one colour for each step of the age. With three pieces, age 0 gives
    // pieces 3, 2 and 1 the rows 0, 1 and 2, and age 1 gives them 1, 2 and 3, wrapped at the
    // palette's end. A row is three bytes, hence the factor below.
    const int32_t row = (j + h.age() - 1) % kCountedFanPaletteColours;
    gfx_append(rdram, gbi::set_prim_color(colour_row(rdram, data::counted_fan_palette, 3 * row) |
                                          (static_cast<uint32_t>(p.alpha()) & 0xFF)));
    gfx_append(rdram, gbi::call_list(kCountedFanPieceSetup));
    if (lead) {
      counted_fan_shape_at(rdram, t, p.size(), p.trail_x(), p.trail_y(), p.trail_z(), kCountedFanTrailShape);
      counted_fan_shape_at(rdram, t, p.size(), counted_fan_midpoint(p.x(), p.trail_x()),
                           counted_fan_midpoint(p.y(), p.trail_y()), counted_fan_midpoint(p.z(), p.trail_z()),
                           kCountedFanMidShape);
    }
    gfx_append(rdram, gbi::call_list(kCountedFanPieceSetup));
    fxlib::mtx_translate(rdram, t.address(), p.x(), p.y(), p.z());
    counted_fan_push(rdram, t);
    // Position and size are two separate pushes, so that the size can be popped alone. The lead's
    // digits are then drawn at its position without its scale, and the pop at the end of the loop
    // removes the position.
    fxlib::mtx_scale(rdram, t.address(), p.size(), p.size(), 1.0f);
    counted_fan_push(rdram, t);
    if (!lead) {
      gfx_append(rdram, gbi::call_list(kCountedFanPiece));
      gfx_append(rdram, gbi::call_list(kCountedFanPieceRim));
      gfx_append(rdram, gbi::pop_matrix(1));
    } else {
      gfx_append(rdram, gbi::call_list(kCountedFanLead));
      gfx_append(rdram, gbi::call_list(kCountedFanLeadRim));
      gfx_append(rdram, gbi::pop_matrix(1));
      gfx_append(rdram, gbi::call_list(kCountedFanDigitSetup));
      // Kept within the numbers that can be shown, so neither digit lookup gets a negative index.
      const int32_t n = std::clamp<int32_t>(h.number(), 0, kCountedFanNumbers - 1);
      if (n < kCountedFanDigits) {
        gfx_append(rdram, gbi::call_list(data::counted_fan_digit_lists(rdram, n)));
        gfx_append(rdram, gbi::call_list(kCountedFanOneDigit));
      } else {
        // The remainder gives the units and the quotient the tens: with kCountedFanDigits at 10,
        // 37 draws 7 and then 3.
        gfx_append(rdram, gbi::call_list(data::counted_fan_digit_lists(rdram, n % kCountedFanDigits)));
        gfx_append(rdram, gbi::call_list(kCountedFanUnits));
        gfx_append(rdram, gbi::call_list(data::counted_fan_digit_lists(rdram, n / kCountedFanDigits)));
        gfx_append(rdram, gbi::call_list(kCountedFanTens));
      }
    }
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kCountedFanSection, 0xE003C498, effect_1e_appendGfx)

}  // namespace game
