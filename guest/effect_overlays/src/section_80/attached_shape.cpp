// Effect 0x3b, the attached shape: the entry, update, render and draw of its overlay and
// its two spare empty functions.

#include "effect_overlays/attached_shape.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// What the entry sets by kind: rows 0, 1 and 2, the last row for any other kind.
struct AttachedShapeLook {
  // Without an alpha, as the fading alpha in the effect's data fills that byte.
  uint8_t prim[3];
  uint8_t env[4];
  // Texels for each update, in the order s and t of the first window, then s and t of the second.
  float speed[4];
  // The speeds that the starting speeds ease towards. Kind 0 eases only the first pair, so its
  // second window keeps its starting speeds.
  float goal[4];
};
// In the last two rows the second window's goals are 0.8 of the first's, so its texture ends up
// scrolling a little slower.
constexpr AttachedShapeLook kAttachedShapeLooks[] = {
    {{75, 75, 75}, {255, 247, 155, 0}, {-0.9f, 0.04f, -0.9f, 0.04f}, {0.04f, 0.9f, 0.04f, 0.9f}},
    {{75, 75, 75}, {255, 0, 0, 0}, {0.0f, 0.04f, 0.0f, 0.04f}, {0.04f, 0.9f, 0.04f, 0.9f}},
    {{25, 121, 142}, {34, 0, 255, 81}, {0.0f, 0.04f, 0.0f, 0.04f}, {0.2f, 1.3f, 0.16f, 1.04f}},
    {{179, 169, 85}, {34, 0, 255, 63}, {0.0f, 0.04f, 0.0f, 0.04f}, {0.1f, 1.7f, 0.08f, 1.36f}},
};
constexpr int32_t kAttachedShapeStretchKind = 0, kAttachedShapeTurnedKind = 2;
// A life of 100 stands still, since only lives of 10 or less count down. An end request sets it to
// 5, which begins the countdown.
constexpr int32_t kAttachedShapeHeld = 100, kAttachedShapeCountFrom = 10, kAttachedShapeEndLife = 5;
constexpr int32_t kAttachedShapeFadeIn = 10, kAttachedShapeFadeOut = 10;
// The age restarts at 256 and not at 0, because ages up to 10 would run the fade-in again on a
// shape that is already showing.
constexpr int32_t kAttachedShapeAgeWrap = 324000, kAttachedShapeAgeRestart = 256;
constexpr double kAttachedShapeSoftAlpha = 128.0;  // the goal of the softer kinds' fade-in
// The windows' ranges: s in 0 to 64, t in 0 to 128.
constexpr float kAttachedShapeScrollRange[4] = {64.0f, 128.0f, 64.0f, 128.0f};
constexpr float kAttachedShapeStretchShift = 10.0f;

Effect3BData attached_shape_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect3BData>(rdram, effect, 0);
}

// v eased towards its goal by the rate: the difference in single, the step in double.
float attached_shape_eased(float v, float goal, double rate) {
  // A rate of 0 leaves v alone and a rate of 1 lands on the goal. From 0 towards 0.9 at a rate of
  // 0.5 the result is 0.45.
  const float towards = goal - v;
  return static_cast<float>(static_cast<double>(v) + static_cast<double>(towards) * rate);
}

// One of the shape's two pieces at a point, under its own loaded matrix.
void attached_shape_piece(guest::Rdram rdram, const Effect3BData& s, int32_t kind, const float (&at)[3],
                          uint32_t list) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>(),
                    placed = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), at[0], at[1], at[2]);
  // The turned kind stands at its own angle about the vertical axis and the others face the
  // camera. The entry sets the angle to 0 and the update leaves it alone, so another angle has to
  // be written from outside this effect.
  if (kind == kAttachedShapeTurnedKind)
    fxlib::mtx_rotate(rdram, step.address(), s.turn(), 0.0f, 1.0f, 0.0f);
  else
    face_current_camera(rdram, step);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), placed.address());
  // The scale goes in front of the turn and the translation, so it stretches the shape along its
  // own axes and leaves its position alone.
  fxlib::mtx_scale(rdram, step.address(), s.scale_x(), s.scale_y(), 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  if (kind == kAttachedShapeStretchKind) {
    // Shifts the shape sideways in step with its stretch. At twice the size the shift is -10, and
    // it shrinks to 0 as scale_x eases back to the size. The size is a divisor here, so this kind
    // needs one that is not zero.
    const float size = s.size();
    fxlib::mtx_translate(rdram, step.address(), -((s.scale_x() - size) / size) * kAttachedShapeStretchShift, 0.0f,
                         0.0f);
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  }
  // Each piece loads its matrix and pops it again, so the second piece does not build on the first
  // one's place.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

}  // namespace

// The caller gets the effect's address through instance_word and can use it to reach the effect
// later. The anchor is the point the shape belongs to, while the drawn point trails after it. The
// effect then stays until an end request arrives.
void effect_3b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size,
                    guest::addr_t instance_word) {
  const EffectObject effect =
      spawn_effect(rdram, kAttachedShapeEffectId,
                   {call::effect_3b_init.address, call::effect_3b_update.address, call::effect_3b_render.address});
  const Effect3BData s = alloc_effect_parts<Effect3BData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.turn() = 0.0f;
  s.life() = kAttachedShapeHeld;
  s.kind() = kind;
  s.age() = 0;
  // Starts invisible, as the update's fade-in builds the alpha up over the first ten ages.
  s.alpha() = 0;
  s.anchor(0) = x;
  s.anchor(1) = y;
  s.anchor(2) = z;
  for (int32_t k = 0; k < 4; ++k)
    s.scroll(k).position() = 0.0f;
  // Kind 0 starts at twice its width and with its own height factor, and the update eases both
  // back to the plain size.
  if (kind == kAttachedShapeStretchKind) {
    s.scale_x() = static_cast<float>(static_cast<double>(size) + static_cast<double>(size));
    s.scale_y() = static_cast<float>(static_cast<double>(size) * data::attached_shape_stretch(rdram));
  } else {
    s.scale_x() = size;
    s.scale_y() = size;
  }
  // Kept apart from the two scales because it is the goal they ease towards.
  s.size() = size;
  // Kinds below 0 or above 2 take the last row, though the kind itself is stored unchanged.
  const AttachedShapeLook& look = kAttachedShapeLooks[kind >= 0 && kind < 3 ? kind : 3];
  for (uint32_t k = 0; k < 3; ++k)
    s.prim_rgb(static_cast<int32_t>(k)) = look.prim[k];
  for (uint32_t k = 0; k < 4; ++k) {
    s.env_rgba(static_cast<int32_t>(k)) = look.env[k];
    s.scroll(static_cast<int32_t>(k)).speed() = look.speed[k];
    s.scroll(static_cast<int32_t>(k)).goal() = look.goal[k];
  }
  // The drawn point begins on the anchor, so the shape does not slide in from somewhere else.
  for (int32_t k = 0; k < 3; ++k)
    s.drawn(k) = s.anchor(k);
  guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kAttachedShapeSection, 0xE0076000, effect_3b_main)

void effect_3b_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kAttachedShapeSection, 0xE0076370, effect_3b_init)

void effect_3b_update(guest::Rdram rdram, EffectObject effect) {
  const Effect3BData s = attached_shape_part(rdram, effect);
  // The countdown below already runs in this same update, so the life goes to 4 at once. Four more
  // updates bring it to 0, and the sixth destroys the effect.
  if (take_end_request(effect))
    s.life() = kAttachedShapeEndLife;
  int32_t age = s.age() + 1;
  if (age > kAttachedShapeAgeWrap)
    age = kAttachedShapeAgeRestart;
  s.age() = age;
  // The held life of 100 fails this test, which is what keeps the effect alive.
  if (s.life() <= kAttachedShapeCountFrom)
    s.life() = s.life() - 1;
  if (s.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t kind = s.kind();
  if (age <= kAttachedShapeFadeIn) {
    if (kind < 2) {
      // Kinds 0 and 1 go half the way to 128 each time: 64, 96, 112, 120 and so on. Truncation
      // stops them at 127.
      const int32_t alpha = s.alpha();
      s.alpha() =
          guest::trunc_w(static_cast<double>(alpha) + static_cast<double>(kAttachedShapeSoftAlpha - alpha) * 0.5);
    } else {
      // Multiplied before the division, as age / 10 alone would be 0 until age 10. Age 1 gives 25,
      // age 5 gives 127 and age 10 gives 255.
      s.alpha() = 255 * age / 10;
    }
  }
  // Halves what is left at each update: after an end request 255 goes 127, 63, 31, 15, 7. This
  // comes after the fade-in, so a shape ended very early has both steps applied in one update.
  if (s.life() < kAttachedShapeFadeOut)
    s.alpha() = guest::trunc_w(static_cast<double>(s.alpha()) * 0.5);

  if (kind != kAttachedShapeStretchKind) {
    const double rate = data::attached_shape_other_easing(rdram);
    for (int32_t k = 0; k < 4; ++k)
      s.scroll(k).speed() = attached_shape_eased(s.scroll(k).speed(), s.scroll(k).goal(), rate);
  } else {
    // Kind 0 eases the first window's speeds at one rate and the two scales at another.
    const double rate = data::attached_shape_speed_easing(rdram);
    for (int32_t k = 0; k < 2; ++k)
      s.scroll(k).speed() = attached_shape_eased(s.scroll(k).speed(), s.scroll(k).goal(), rate);
    const double scale_rate = data::attached_shape_scale_easing(rdram);
    s.scale_x() = attached_shape_eased(s.scale_x(), s.size(), scale_rate);
    s.scale_y() = attached_shape_eased(s.scale_y(), s.size(), scale_rate);
  }
  for (int32_t k = 0; k < 4; ++k) {
    // This is a view of the part's fields in guest memory, so writing through it changes the
    // effect although c itself is const.
    const Effect3BScroll c = s.scroll(k);
    const float range = kAttachedShapeScrollRange[k];
    // The position moves before the wrap test. An s of 63.5 at speed 0.9 becomes 64.4 and wraps to
    // 0.4, while 0 at speed -0.9 wraps to 63.1. One correction is enough because the table's
    // speeds are far smaller than the ranges.
    c.position() = c.position() + c.speed();
    if (c.position() < 0.0f)
      c.position() = c.position() + range;
    else if (c.position() > range)
      c.position() = c.position() - range;
  }
  // Moves the drawn point part of the way to the anchor, so a moved anchor pulls the shape along
  // behind it.
  const double follow = data::attached_shape_follow_easing(rdram);
  for (int32_t k = 0; k < 3; ++k)
    s.drawn(k) = attached_shape_eased(s.drawn(k), s.anchor(k), follow);
}
GUEST_FUNCTION(kAttachedShapeSection, 0xE0076378, effect_3b_update)

DrawQueueEntry effect_3b_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_3b_appendGfx.address});
}
GUEST_FUNCTION(kAttachedShapeSection, 0xE0076808, effect_3b_render)

void effect_3b_spare_a(guest::Rdram) {}
GUEST_FUNCTION(kAttachedShapeSection, 0xE007684C, effect_3b_spare_a)

void effect_3b_spare_b(guest::Rdram) {}
GUEST_FUNCTION(kAttachedShapeSection, 0xE0076854, effect_3b_spare_b)

// The segment and the kind's set-up (no pipe sync first), the two pieces, the colours and
// the two windows, each followed by its list.
void effect_3b_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect3BData s = attached_shape_part(rdram, effect);
  const int32_t kind = s.kind();
  const EffectCodeSlot slot(rdram, effect.code_slot());
  // The segment must point at this effect's graphics before any list that lies in them is called.
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::attached_shape_setup_lists, kind)));
  const float drawn[3] = {s.drawn(0), s.drawn(1), s.drawn(2)};
  // The first piece stands at the trailing point and the second at the anchor, so they draw apart
  // while the anchor moves and meet again when it rests.
  attached_shape_piece(rdram, s, kind, drawn, kind_row(rdram, data::attached_shape_point_lists, kind));
  const float anchor[3] = {s.anchor(0), s.anchor(1), s.anchor(2)};
  attached_shape_piece(rdram, s, kind, anchor, kind_row(rdram, data::attached_shape_anchor_lists, kind));

  const auto byte = [](const guest::Field<uint8_t>& b) { return uint32_t{b.get()}; };
  // The colours come after both pieces and before the window lists, so they are in force for those
  // lists.
  gfx_append(rdram, gbi::set_prim_color(byte(s.prim_rgb(0)) << 24 | byte(s.prim_rgb(1)) << 16 |
                                        byte(s.prim_rgb(2)) << 8 | (static_cast<uint32_t>(s.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(byte(s.env_rgba(0)) << 24 | byte(s.env_rgba(1)) << 16 |
                                       byte(s.env_rgba(2)) << 8 | byte(s.env_rgba(3))));
  const auto quarters = [](float v) { return static_cast<uint32_t>(guest::trunc_w(4.0f * v)); };
  // The first window: 32 x 128 texels from its corner.
  uint32_t a = quarters(s.scroll(0).position()), b = quarters(s.scroll(1).position());
  // The far corners are one texel short of the size, in quarters: 31 times 4 is 124 and 127 times
  // 4 is 508.
  gfx_append(rdram, gbi::set_tile_size({1, tile_field(a), tile_field(b), tile_field(a + 124), tile_field(b + 508)}));
  // This list has to be called before the second window is set, because both windows use tile 1
  // and the second overwrites the first.
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::attached_shape_first_window_lists, kind)));
  // The second: 64 x 128 texels from 7.5 texels past its corner.
  a = quarters(s.scroll(2).position());
  b = quarters(s.scroll(3).position());
  // The shift of 7.5 texels is 30 quarters. From there 282 is 252 further on, or 63 texels, and
  // 538 is 508 further on, or 127 texels.
  gfx_append(rdram,
             gbi::set_tile_size({1, tile_field(a + 30), tile_field(b + 30), tile_field(a + 282), tile_field(b + 538)}));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::attached_shape_second_window_lists, kind)));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kAttachedShapeSection, 0xE007685C, effect_3b_appendGfx)

}  // namespace game
