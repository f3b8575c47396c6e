// Effect 0x1c, the rising fan of five sprites: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/rising_fan.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// Launches a fan of sprites upward from one point, fades them in with a wobbling size, then fades
// them out as they swell. The spawn routine gives each sprite its own velocity and tilt, and the
// update gives them all the same alpha and scale. Part 0 keeps the life and age for the whole
// group, and its alpha colours every sprite in the draw.
constexpr float kFanSpeed = 18.0f, kFanStartScale = 0.5f;
constexpr int32_t kFanSpan = 100, kFanHalfSpan = 50;
// Higher lives fade in and lower ones fade out; at 5 itself the sprites only drift on.
constexpr int32_t kFanHoldLife = 5;  // the life at which nothing changes
constexpr uint32_t kFanSetupList = 0x09000440, kFanSpriteList = 0x090004E8;

Effect1CData fan_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect1CData>(rdram, effect, i);
}

// The product is formed in double and rounded to float once, at the end.
float fan_scaled(float v, double factor) { return static_cast<float>(static_cast<double>(v) * factor); }

}  // namespace

void effect_1c_main(guest::Rdram rdram, int32_t word, float x, float y, float z, int32_t life) {
  // Straight up: the reversed unit vector of (0, -1, 0), times the speed.
  const float nx = -0.0f, ny = kFanSpeed, nz = -0.0f;
  const EffectObject effect =
      spawn_effect(rdram, kRisingFanEffectId,
                   {call::effect_1c_init.address, call::effect_1c_update.address, call::effect_1c_render.address});
  alloc_effect_parts<Effect1CData>(rdram, effect, kRisingFanSprites, EffectBlock::kAsAllocated);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < kRisingFanSprites; ++i) {
    const Effect1CData p = fan_part(rdram, effect, i);
    p.word() = word;
    p.x() = x;
    p.y() = y;
    p.z() = z;
    const float yaw = current_camera_yaw(rdram);
    const float sy = fxlib::sin_deg(rdram, yaw), cy = fxlib::cos_deg(rdram, yaw);
    // With five sprites the step is 0, 25, 50, 75 and 100, which gives launch angles from -50 to
    // 50. Dividing by one less than the count puts the first and last sprites on the edges, and
    // needs at least two sprites.
    const int32_t step = (kFanSpan * i) / (kRisingFanSprites - 1);
    fxlib::mtx_rotate(rdram, m.address(), static_cast<float>(step - kFanHalfSpan), sy, 0.0f, -cy);
    // The launch vector as a row times the rotation. Only ny has any size, so the result is in
    // effect row 1 times 18.
    const float vx = (ny * m.m(1, 0) + nx * m.m(0, 0)) + nz * m.m(2, 0);
    const float vy = (ny * m.m(1, 1) + nx * m.m(0, 1)) + nz * m.m(2, 1);
    const float vz = (nx * m.m(0, 2) + ny * m.m(1, 2)) + nz * m.m(2, 2);
    // The factor acts on x and z alone, so it changes the width of the fan and not its climb. The
    // climb is 18 for the middle sprite and about 11.6 for the outer two, 18 times the cosine of
    // 50 degrees.
    p.velocity_x() = fan_scaled(vx, data::effect_1c_launch_spread(rdram));
    p.velocity_y() = vy;
    p.velocity_z() = fan_scaled(vz, data::effect_1c_launch_spread(rdram));
    // The launch angle with its sign reversed: the sprite launched at -50 is tilted by 50.
    p.tilt() = static_cast<float>(kFanHalfSpan - step);
    p.scale() = kFanStartScale;
    p.alpha() = 0;
    // The life and age go into every part, but only part 0's are counted. A life of 6 or less
    // skips the fade-in altogether, so alpha stays 0.
    p.life() = life;
    p.age() = 0;
  }
}
GUEST_FUNCTION(kRisingFanSection, 0xE0038000, effect_1c_main)

void effect_1c_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRisingFanSection, 0xE003841C, effect_1c_init)

void effect_1c_update(guest::Rdram rdram, EffectObject effect) {
  const Effect1CData first = fan_part(rdram, effect, 0);
  first.life() = first.life() - 1;
  first.age() = first.age() + 1;
  // A starting life of n gives n full updates, the last of them with life 0.
  if (first.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t life = first.life(), age = first.age();
  // The wobble repeats every 12 updates.
  const float wobble_angle = static_cast<float>(30 * age);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect1CData p = fan_part(rdram, effect, i);
    if (life > kFanHoldLife) {
      const double slowing = data::effect_1c_slowing(rdram);
      p.velocity_x() = fan_scaled(p.velocity_x(), slowing);
      p.velocity_y() = fan_scaled(p.velocity_y(), slowing);
      p.velocity_z() = fan_scaled(p.velocity_z(), slowing);
      const int32_t a = p.alpha();
      // Adds a fixed share of the gap to 255 each time and drops the fraction, so the steps shrink
      // as alpha rises.
      p.alpha() =
          static_cast<int32_t>(static_cast<double>(a) + static_cast<double>(255 - a) * data::effect_1c_fade_in(rdram));
      // Alpha doubles as an angle: 180 gives 90 degrees, where the first sine peaks. With alpha
      // 180 at age 3 the scale is 3 + 1 = 4; by alpha 255 the angle is 127 and the first term is
      // down to about 2.4.
      const float half = static_cast<float>(p.alpha() / 2);
      p.scale() = 3.0f * fxlib::sin_deg(rdram, half) + fxlib::sin_deg(rdram, wobble_angle);
    } else if (life < kFanHoldLife) {
      p.alpha() = static_cast<int32_t>(static_cast<double>(p.alpha()) * data::effect_1c_fade_out(rdram));
      const double slowing = data::effect_1c_end_slowing(rdram);
      p.velocity_x() = fan_scaled(p.velocity_x(), slowing);
      p.velocity_y() = fan_scaled(p.velocity_y(), slowing);
      p.velocity_z() = fan_scaled(p.velocity_z(), slowing);
      const float half = static_cast<float>(p.alpha() / 2);
      // Grows as alpha falls, from 0 at 255 to 5 at 105 and 8.5 at 0, so the sprites enlarge while
      // they vanish.
      const float swell = static_cast<float>(255 - p.alpha()) / 30.0f;
      p.scale() = swell + (fxlib::sin_deg(rdram, wobble_angle) + 3.0f * fxlib::sin_deg(rdram, half));
    }
    // Runs at every life, including the one where the velocity is left alone.
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.velocity_y();
    p.z() = p.z() + p.velocity_z();
  }
}
GUEST_FUNCTION(kRisingFanSection, 0xE0038424, effect_1c_update)

DrawQueueEntry effect_1c_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_1c_appendGfx.address});
}
GUEST_FUNCTION(kRisingFanSection, 0xE0038704, effect_1c_render)

void effect_1c_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect1CData first = fan_part(rdram, effect, 0);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  // The list addresses are relative to a segment, so it must point at this effect's graphics
  // before the first list is called.
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  gfx_append(rdram, gbi::call_list(kFanSetupList));
  // One colour serves all sprites, because the update takes every part's alpha through the same
  // steps from 0.
  gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00u | (static_cast<uint32_t>(first.alpha()) & 0xFF)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect1CData p = fan_part(rdram, effect, i);
    fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
    face_current_camera(rdram, step);
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    fxlib::mtx_rotate(rdram, step.address(), p.tilt(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    fxlib::mtx_scale(rdram, step.address(), p.scale(), p.scale(), 1.0f);
    // With each new matrix as the left factor, the sprite is scaled, tilted, faced to the camera
    // and then moved, the reverse of the order in the code.
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    // Each sprite gets its own slot, since the command refers to the matrix by address and placed
    // is overwritten by the next sprite.
    const guest::addr_t matrix = fix_into_next_slot(rdram, placed);
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, gbi::matrix(0, matrix));
    gfx_append(rdram, gbi::call_list(kFanSpriteList));
    // Takes off this sprite's matrix, so the next one does not build on it.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kRisingFanSection, 0xE0038748, effect_1c_appendGfx)

}  // namespace game
