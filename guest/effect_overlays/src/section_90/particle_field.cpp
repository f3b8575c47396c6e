// Effect 0x45, the particle field round the camera: the entry, its particle placement and
// wrap, and the update, render and draw of its overlay.

#include "effect_overlays/particle_field.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "game_data/models.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Keeps a cloud of drifting particles round the current camera. The entry scatters them in a cube
// about the eye, and the update moves each one and wraps it into a box about the camera's look-at
// point, so a fixed number of particles fills the view wherever the camera goes. Record 0 holds
// the shared life, alpha and kind. A field starts unlimited and ends only after its remaining
// frames are set below that mark; from then on particles leaving through the bottom are hidden,
// and the last frames fade out.
constexpr int32_t kParticleFieldFadeFrom = 10, kParticleFieldFadeStep = 25;
constexpr uint32_t kParticleFieldShown = 255, kParticleFieldOpaque = 255;
// The start area: a cube of 2000 units centred on the camera's eye.
constexpr uint32_t kParticleFieldSpread = 2000;
// Half the spread: a draw of 500 becomes an offset of -500 from the eye, and a draw of 1000 an
// offset of 0.
constexpr float kParticleFieldSpreadHalf = 1000.0f;
constexpr uint32_t kParticleFieldSidewaysDraw = 20, kParticleFieldFallDraw = 80;
constexpr float kParticleFieldSidewaysCentre = 10.0f;
constexpr uint8_t kParticleFieldTintMode = 1;
constexpr uint32_t kParticleFieldSetupList = 0x09000C00;
// The wrap's divisions by a half-size of 0 break here.
constexpr guest::addr_t kParticleFieldWrapBreak = 0xE008A290;

Effect45Data particle_field_record(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect45Data>(rdram, effect, i);
}

float particle_field_draw(guest::Rdram rdram, uint32_t max) {
  return static_cast<float>(static_cast<int32_t>(call::fxlib_local_rand_int(rdram, max)));
}

// Takes the centre off the draw before scaling, so the drift runs to either side: a draw of 4
// gives -6 times the speed factor.
float particle_field_sideways(guest::Rdram rdram) {
  const float centred = particle_field_draw(rdram, kParticleFieldSidewaysDraw) - kParticleFieldSidewaysCentre;
  return static_cast<float>(static_cast<double>(centred) * data::particle_field_sideways_speed(rdram));
}

// One axis of the wrap: the coordinate `at` back in [t - l, t + l]; false where a particle
// fell out through the bottom of an ending field and stays where it is.
float particle_field_wrapped(float at, float t, int32_t l, bool stops_below, bool& stopped) {
  // Works on the whole part of the offset, so the edge is loose by less than one unit: with l =
  // 100 an offset of 100.9 truncates to 100 and stays. A wrapped particle loses the fraction of
  // its offset.
  const int32_t d = guest::trunc_w(at - t);
  // Comes back in at the opposite side by the amount it overshot. With t = 0 and l = 100, a
  // coordinate of 130 leaves 30 and returns -100 + 30 = -70.
  if (d > l)
    return (t - static_cast<float>(l)) +
           static_cast<float>(guest::divide_or_break<int32_t>(d, l, kParticleFieldWrapBreak).remainder);
  // The mirror of the case above: -130 returns 100 - 30 = 70. The negation uses wrapping
  // arithmetic, so the lowest integer does not overflow.
  if (d < -l) {
    if (stops_below) {
      stopped = true;
      return at;
    }
    return (t + static_cast<float>(l)) -
           static_cast<float>(
               guest::divide_or_break<int32_t>(guest::sub32(0, d), l, kParticleFieldWrapBreak).remainder);
  }
  return at;
}

}  // namespace

// Places one particle and shows it, but does not set its start delay; the entry does that after
// the call. The eye is read on each call, so the cube is centred where the camera stands at that
// moment.
void effect_45_place_particle(guest::Rdram rdram, Effect45Data particle) {
  const Vec3f eye = cameras(rdram, data::current_camera_id(rdram)).eye();
  particle.x() = (particle_field_draw(rdram, kParticleFieldSpread) + eye.x()) - kParticleFieldSpreadHalf;
  particle.y() = (particle_field_draw(rdram, kParticleFieldSpread) + eye.y()) - kParticleFieldSpreadHalf;
  particle.z() = (particle_field_draw(rdram, kParticleFieldSpread) + eye.z()) - kParticleFieldSpreadHalf;
  particle.velocity_x() = particle_field_sideways(rdram);
  const auto fall =
      static_cast<double>(static_cast<int32_t>(call::fxlib_local_rand_int(rdram, kParticleFieldFallDraw)));
  // The fall is the base less a random share of the spread, worked out in double and rounded to
  // float once at the end.
  particle.velocity_y() =
      static_cast<float>(data::particle_field_fall_base(rdram) - fall * data::particle_field_fall_spread(rdram));
  particle.velocity_z() = particle_field_sideways(rdram);
  particle.shown() = kParticleFieldShown;
}
GUEST_FUNCTION(kParticleFieldSection, 0xE008A000, effect_45_place_particle)

EffectObject effect_45_main(guest::Rdram rdram, int32_t kind, int32_t count) {
  const EffectObject effect =
      spawn_effect(rdram, kParticleFieldEffectId,
                   {call::effect_45_init.address, call::effect_45_update.address, call::effect_45_render.address});
  // One record more than the particles, since record 0 is the field itself.
  const Effect45Data field =
      alloc_effect_parts<Effect45Data>(rdram, effect, guest::add32(count, 1), EffectBlock::kAsAllocated);
  field.frames_left() = kParticleFieldUnlimited;
  field.alpha() = kParticleFieldOpaque;
  field.frame_counter() = 0;
  field.kind() = kind;
  field.count() = count;
  // The draw returns at once while this is 0, but the update goes on moving the particles.
  field.drawn() = 1;
  for (int32_t i = 0; i < count; ++i) {
    const Effect45Data particle = particle_field_record(rdram, effect, i + 1);
    call::effect_45_place_particle(rdram, particle);
    particle.start_delay() = 0;
  }
  return effect;
}
GUEST_FUNCTION(kParticleFieldSection, 0xE008A188, effect_45_main)

void effect_45_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kParticleFieldSection, 0xE008A288, effect_45_init)

void effect_45_wrap_particle(guest::Rdram rdram, Effect45Data particle, int32_t half_width, int32_t half_height,
                             int32_t frames_left) {
  const Vec3f target = cameras(rdram, data::current_camera_id(rdram)).look_at();
  bool stopped = false;
  particle.x() = particle_field_wrapped(particle.x(), target.x(), half_width, false, stopped);
  particle.y() =
      particle_field_wrapped(particle.y(), target.y(), half_height, frames_left < kParticleFieldUnlimited, stopped);
  if (stopped) {
    particle.velocity_y() = 0.0f;
    particle.shown() = 0;
  }
  particle.z() = particle_field_wrapped(particle.z(), target.z(), half_width, false, stopped);
}
GUEST_FUNCTION(kParticleFieldSection, 0xE008A290, effect_45_wrap_particle)

void effect_45_update(guest::Rdram rdram, EffectObject effect) {
  const Effect45Data field = particle_field_record(rdram, effect, 0);
  // An unlimited field skips the countdown, so its life stays at the mark until something writes a
  // smaller value.
  if (field.frames_left() < kParticleFieldUnlimited)
    field.frames_left() = field.frames_left() - 1;
  if (field.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  field.frame_counter() = field.frame_counter() + 1;
  // The alpha follows the frames left: 9 gives 225, 1 gives 25 and 0 gives 0. The next update
  // destroys the effect.
  if (field.frames_left() < kParticleFieldFadeFrom)
    field.alpha() = kParticleFieldFadeStep * field.frames_left();

  // The box takes its size from the camera distance in each update, so it grows and shrinks as the
  // camera moves away from its target or closer to it.
  const int32_t half_width = guest::trunc_w(cameras(rdram, data::current_camera_id(rdram)).distance().get());
  // The added 1.0 keeps the half height at 1 or more when the product is not negative, so the y
  // wrap then has no zero to divide by.
  const int32_t half_height =
      guest::trunc_w(static_cast<double>(half_width) * data::particle_field_box_height(rdram) + 1.0);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect45Data particle = particle_field_record(rdram, effect, i);
    if (particle.start_delay() > 0) {
      particle.start_delay() = particle.start_delay() - 1;
      if (particle.start_delay() > 0)
        continue;
    }
    particle.x() = particle.x() + particle.velocity_x();
    particle.y() = particle.y() + particle.velocity_y();
    particle.z() = particle.z() + particle.velocity_z();
    // Has to follow the move, so that a particle which has just crossed an edge is back in the box
    // before it is drawn.
    call::effect_45_wrap_particle(rdram, particle, half_width, half_height, field.frames_left());
  }
}
GUEST_FUNCTION(kParticleFieldSection, 0xE008A53C, effect_45_update)

DrawQueueEntry effect_45_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_45_appendGfx.address});
}
GUEST_FUNCTION(kParticleFieldSection, 0xE008A6E4, effect_45_render)

void effect_45_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect45Data field = particle_field_record(rdram, effect, 0);
  if (field.drawn() == 0)
    return;
  guest::Frame frame(rdram);
  uint32_t alpha = static_cast<uint32_t>(field.alpha());
  if (guest::load<uint8_t>(rdram, data::current_model_byte(rdram)) == kParticleFieldTintMode) {
    const guest::addr_t scratch = frame.bytes(4), blend = frame.bytes(4);
    // Filled with 255 beforehand, so that if the call leaves the byte alone the alpha becomes 255
    // - 255 = 0 and nothing is drawn.
    guest::store<uint8_t>(rdram, blend, 255);
    // The three colour results share one scratch address because only the fourth value is used. A
    // blend of 55 gives an alpha of 200, which replaces the field's own alpha.
    fxlib::get_blend_color(rdram, scratch, scratch, scratch, blend);
    alpha = 255u - guest::load<uint8_t>(rdram, blend);
  }
  // Returns before the graphics are opened, so an invisible field adds no commands.
  if (alpha == 0)
    return;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kParticleFieldSetupList));
  gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00u | (alpha & 0xFF)));

  const FloatMatrix facing = frame.alloc<FloatMatrix>(), placed = frame.alloc<FloatMatrix>();
  face_current_camera(rdram, facing);
  // The facing matrix is the same for the whole field, so it takes one slot; each shown particle
  // then needs only a slot for its position.
  const guest::addr_t facing_slot = fix_into_next_slot(rdram, facing);
  const uint32_t list = kind_row(rdram, data::particle_field_lists, field.kind());
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect45Data particle = particle_field_record(rdram, effect, i);
    // Hidden particles keep their records and go on through the update; only their drawing is left
    // out.
    if (particle.start_delay() > 0 || particle.shown() == 0)
      continue;
    fxlib::mtx_translate(rdram, placed.address(), particle.x(), particle.y(), particle.z());
    // Loads the position in place of the current matrix, since the particles are kept in world
    // coordinates. The facing is then multiplied in without a push, so one pop undoes both.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, facing_slot));
    gfx_append(rdram, gbi::call_list(list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kParticleFieldSection, 0xE008A728, effect_45_appendGfx)

}  // namespace game
