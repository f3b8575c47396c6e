// Effect 0x7d, something rotating: the entry, update, render and draw of its overlay.

#include "effect_overlays/rotating_ring.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Moves a set of objects round a circle about one centre and draws them. Part 0 is the holder,
// with the centre, the life and the age that drives the rotation, while the parts from 1 up are
// the objects, each with its own state, age, radius and colours. The update places every object
// from the holder's age and then runs its state step, which can play an appearing animation or
// shrink the radius until the object is gone. The draw skips the holder and the objects that are
// gone, and picks a solid or a scrolling look by the object's mode_alpha.
constexpr int32_t kRingHeldLife = 1000, kRingEndLife = 32;
constexpr int32_t kRingRenderMode = 17, kRingDepth = 10;
constexpr float kRingTilt = 90.0f;  // the ring stands upright
constexpr double kRingTurn = 4.0;   // degrees a frame of age
constexpr float kRingObjectTilt = 30.0f, kRingRadius = 50.0f;
constexpr uint8_t kRingObjectColour[3] = {255, 255, 0};
constexpr int32_t kRingShrinkFrames = 18;
constexpr float kRingPivot = 2.0f;  // the objects turn about a point 2 units off
constexpr uint8_t kRingSolid = 255, kRingScrollEnvAlpha = 120;
constexpr uint32_t kRingWindow = 0xFC;  // 63 texels, in quarters

SomethingRotatingPart ring_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<SomethingRotatingPart>(rdram, effect, i);
}

// Entry t of an appearing table, or its last past its end.
template <class T, uint32_t Count>
T ring_table(guest::Rdram rdram, const guest::GlobalArray<T, Count>& table, int32_t t) {
  // Ages keep growing after the animation has run out, so an object left in the appearing state
  // holds the last frame. Only the upper end is clamped, so t must not be negative.
  return table(rdram, t < static_cast<int32_t>(Count) ? t : static_cast<int32_t>(Count) - 1);
}

// The appearing animation's frame t of object i.
void ring_appear(guest::Rdram rdram, const SomethingRotatingPart& o, int32_t i, int32_t t) {
  o.heading() = static_cast<float>(ring_table(rdram, data::something_rotating_headings, t));
  o.mode_alpha() = ring_table(rdram, data::something_rotating_mode_alphas, t);
  o.solid_alpha() = ring_table(rdram, data::something_rotating_solid_alphas, t);
  // The table's brightness times the unit is the factor applied to the three base colours. The
  // product is cut to its low 8 bits and not clamped, so 300 would come out as 44.
  const float k = static_cast<float>(static_cast<double>(ring_table(rdram, data::something_rotating_brightness, t)) *
                                     data::something_rotating_brightness_unit(rdram));
  for (uint32_t c = 0; c < 3; ++c) {
    // Colours are stored in threes and the objects count from 1, since part 0 is the holder:
    // object 2 reads entries 3, 4 and 5.
    const float base =
        static_cast<float>(data::something_rotating_colours(rdram, 3 * (i - 1) + static_cast<int32_t>(c)));
    o.rgb(c) = static_cast<uint8_t>(guest::trunc_l(base * k) & 0xFF);
  }
  // This replaces the size set at creation, so from its first appearing frame an object no longer
  // depends on the scale given to the entry function.
  o.size() = static_cast<float>(static_cast<double>(ring_table(rdram, data::something_rotating_sizes, t)) *
                                data::something_rotating_size_unit(rdram));
}

// Runs one frame of an object's state. Appear and Shrink are entry states: they reset the age and
// fall through, so frame 0 plays in the same update. The caller raises the age after this call;
// raising it before would skip frame 0 of a running animation's count. A resting or gone object
// passes through unchanged.
void ring_state_step(guest::Rdram rdram, const SomethingRotatingPart& o, int32_t i) {
  switch (o.state()) {
    case kRingObjectAppear:
      o.age() = 0;
      o.state() = kRingObjectAppearing;
      [[fallthrough]];
    case kRingObjectAppearing:
      ring_appear(rdram, o, i, o.age());
      break;
    case kRingObjectShrink:
      o.age() = 0;
      o.state() = kRingObjectShrinking;
      [[fallthrough]];
    case kRingObjectShrinking: {
      const int32_t t = o.age();
      if (t >= kRingShrinkFrames) {
        o.radius() = 0.0f;
        o.state() = kRingObjectGone;
      } else {
        // The radius follows a sine from full to nothing: t = 0 gives (1 + 1) x 50 x 0.5 = 50, t =
        // 9 gives 25 and t = 17 about 0.4. At t = 18 the branch above sets exactly 0 and marks the
        // object gone.
        const float wave = (fxlib::sin_deg(rdram, static_cast<float>(90 - 10 * t)) + 1.0f) * kRingRadius;
        o.radius() = static_cast<float>(static_cast<double>(wave) * 0.5);
      }
      break;
    }
    default:
      break;
  }
}

// A texture window's corner: the scroll's product in single, by 1/1024 in double.
int32_t ring_scroll(float s, float rate) { return guest::trunc_w(static_cast<double>(s * rate) * (1.0 / 1024.0)); }

}  // namespace

EffectObject something_rotating_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                                     int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kRotatingRingEffectId,
                   {call::something_rotating_init.address, call::something_rotating_update.address,
                    call::something_rotating_render.address});
  const SomethingRotatingPart h =
      alloc_effect_parts<SomethingRotatingPart>(rdram, effect, kRotatingRingParts, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  // A life of 1000 or more is held, as the update counts down only smaller values.
  h.life() = life > 0 ? life : kRingHeldLife;
  h.age() = 0;
  h.size() = scale;
  h.tilt() = kRingObjectTilt;
  h.heading() = 0.0f;
  // Objects start at half the given scale; the holder keeps the full one.
  const float size = static_cast<float>(static_cast<double>(scale) * 0.5);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const SomethingRotatingPart o = ring_part(rdram, effect, i);
    o.age() = 0;
    o.size() = size;
    o.tilt() = kRingObjectTilt;
    o.heading() = 0.0f;
    o.mode_alpha() = 0;
    o.solid_alpha() = 0;
    for (uint32_t c = 0; c < 3; ++c)
      o.rgb(c) = kRingObjectColour[c];
    // Resting objects circle at the full radius with both alphas 0 and do not animate until their
    // state is changed to Appear or Shrink.
    o.state() = kRingObjectResting;
    o.radius() = kRingRadius;
  }
  return effect;
}
GUEST_FUNCTION(kRotatingRingSection, 0xE0116000, something_rotating_main)

void something_rotating_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRotatingRingSection, 0xE0116198, something_rotating_init)

void something_rotating_update(guest::Rdram rdram, EffectObject effect) {
  const SomethingRotatingPart h = ring_part(rdram, effect, 0);
  // An end request cuts even a held life to 32, which the next test lowers to 31 in the same
  // update. The instance is destroyed on the 33rd update, counting this one.
  if (take_end_request(effect))
    h.life() = kRingEndLife;
  if (h.life() < kRingHeldLife)
    h.life() -= 1;
  h.age() += 1;
  if (h.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    // The records go with the instance, so nothing below may run after the destruction.
    return;
  }
  const float cx = h.x(), cy = h.y(), cz = h.z();
  h.heading() = kRingTilt;
  // The angle is worked out from the age and not accumulated, so the objects keep their spacing.
  // At 4 degrees a frame a full turn takes 90 frames. The product is narrowed to single before it
  // enters the double sum, which fixes its rounding.
  const double b = static_cast<float>(kRingTurn * h.age());
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const SomethingRotatingPart o = ring_part(rdram, effect, i);
    const float r = o.radius();
    const float a = static_cast<float>(static_cast<double>(i) * data::something_rotating_spacing(rdram) + b);
    const float sa = fxlib::sin_deg(rdram, a);
    // With the tilt at 90 degrees its sine is 1 and its cosine practically 0, so the circle lies
    // in the x-y plane: angle 0 puts an object at cy + r, angle 90 at cx + r, and z stays at the
    // centre.
    o.x() = cx + r * fxlib::sin_deg(rdram, kRingTilt) * sa;
    o.y() = cy + r * fxlib::cos_deg(rdram, a);
    o.z() = cz + r * fxlib::cos_deg(rdram, kRingTilt) * sa;
    // The position above used the radius read before this step, so a shrinking radius shows in the
    // position one update later.
    ring_state_step(rdram, o, i);
    o.age() += 1;
  }
}
GUEST_FUNCTION(kRotatingRingSection, 0xE01161A0, something_rotating_update)

DrawQueueEntry something_rotating_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kRingRenderMode, kRingDepth, call::something_rotating_appendGfx.address});
}
GUEST_FUNCTION(kRotatingRingSection, 0xE0116510, something_rotating_render)

void something_rotating_push_matrix(guest::Rdram rdram, int32_t mode, SomethingRotatingPart object) {
  // The draw passes mode 1, so the objects keep their heading in the world; mode 0 would turn them
  // with the camera.
  const float yaw = mode == 0 ? current_camera_yaw(rdram) : 0.0f;
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, m.address(), 0.0f, object.heading() - yaw, 0.0f, object.size(), object.x() + kRingPivot,
                      object.y(), object.z() + kRingPivot);
  fxlib::mtx_rotate(rdram, step.address(), object.tilt(), 0.0f, 0.0f, 1.0f);
  // Each step is multiplied in on the left and the result overwrites m, so the model is shifted by
  // -2 in z first, then tilted, then placed. Swapping the two multiplications would move the
  // pivot.
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  fxlib::mtx_translate(rdram, step.address(), 0.0f, 0.0f, -kRingPivot);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
}
GUEST_FUNCTION(kRotatingRingSection, 0xE0116554, something_rotating_push_matrix)

void something_rotating_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const SomethingRotatingPart h = ring_part(rdram, effect, 0);
  const int32_t age = h.age();
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kSomethingRotatingSetupList));
  gfx_append(rdram, gbi::set_env_color(0x000000FF));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const SomethingRotatingPart o = ring_part(rdram, effect, i);
    // Skipping here, before the matrix is loaded, keeps each load paired with the pop at the end
    // of the loop body.
    if (o.state() == kRingObjectGone)
      continue;
    call::something_rotating_push_matrix(rdram, 1, o);
    // The colour fills the upper 24 bits and leaves the low byte for an alpha: 255, 255, 0 gives
    // 0xFFFF0000, and with the scrolling look's 120 it becomes 0xFFFF0078.
    const uint32_t rgb =
        uint32_t{o.rgb(0).get()} << 24 | uint32_t{o.rgb(1).get()} << 16 | uint32_t{o.rgb(2).get()} << 8;
    // Only exactly 255 selects the solid look. Any lower value, including the 0 an object starts
    // with, takes the scrolling one, where it serves as the primitive alpha.
    if (o.mode_alpha() == kRingSolid) {
      gfx_append(rdram, gbi::call_list(data::something_rotating_solid_setup_list(rdram)));
      gfx_append(rdram, gbi::set_env_color(rgb | o.solid_alpha()));
      gfx_append(rdram, gbi::call_list(data::something_rotating_solid_lists(rdram, i - 1)));
      gfx_append(rdram, gbi::call_list(data::something_rotating_solid_end_list(rdram)));
    } else {
      // The holder's age drives the scroll, so all the objects scroll in step whatever their own
      // ages. At age 64, s is 256 and the corners are 25 and 10 for the first tile, 50 and 22 for
      // the second, which therefore slides over the first.
      const float s = static_cast<float>(4.0 * age);
      const int32_t s0 = ring_scroll(s, 100.0f), t0 = ring_scroll(s, 40.0f);
      const int32_t s1 = ring_scroll(s, 200.0f), t1 = ring_scroll(s, 90.0f);
      const auto window = [](uint8_t tile, int32_t u, int32_t v) {
        const uint32_t us = static_cast<uint32_t>(u), vs = static_cast<uint32_t>(v);
        // The far corner is the near one plus 252, so the window keeps its size while it moves: a
        // start of 25 ends at 277.
        return gbi::set_tile_size(
            {tile, tile_field(us), tile_field(vs), tile_field(us + kRingWindow), tile_field(vs + kRingWindow)});
      };
      gfx_append(rdram, gbi::set_prim_color(o.mode_alpha()));
      gfx_append(rdram, gbi::set_env_color(rgb | kRingScrollEnvAlpha));
      gfx_append(rdram, gbi::call_list(data::something_rotating_scroll_setup_list(rdram)));
      // The windows are set after the setup list and before the end list, so that the latter works
      // with this frame's tile positions.
      gfx_append(rdram, window(0, s0, t0));
      gfx_append(rdram, window(1, s1, t1));
      gfx_append(rdram, gbi::call_list(data::something_rotating_scroll_end_list(rdram)));
    }
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kRotatingRingSection, 0xE0116634, something_rotating_appendGfx)

}  // namespace game
