// Effect 0x2b, the drifting sprites: the entry, update, render and draw of its overlay.

#include "effect_overlays/drifting_sprites.h"
#include "../overlay_forms.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Runs a group of sprites that sway, fall or glide while tumbling, with one shared fade. Part 0 of
// the block is a header with the kind, the position, the life, the counter and the alpha; the
// parts after it are the sprites, whose places are kept apart from the header's position. The
// entry gives them random places and a motion that suits the kind. The update handles the life and
// the fade in the header first, then moves the sprites, and the draw reads both.
constexpr int32_t kDriftLife = 100, kDriftFadeIn = 10, kDriftFadeOut = 10;
constexpr float kDriftFall = -0.05f;
// The heights and places the drift pulls toward: x = -200 below height 30, else the axis.
constexpr float kLowHeight = 30.0f, kLowAxisX = -200.0f;
// The wander's step of sprite i after e frames comes from the library's table at
// e + 21 + 20 (i - 1).
constexpr int32_t kWanderStart = 21, kWanderStep = 20;
constexpr uint32_t kDriftColour = 0x14641400;  // red 0x14, green 0x64, blue 0x14
constexpr uint32_t kDriftSetupList = 0x09001180, kKindZeroSprite = 0x09001258, kOtherSprite = 0x09001280;

Effect2BData drift_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect2BData>(rdram, effect, i);
}

float local_rand(guest::Rdram rdram, uint32_t max, int32_t plus) {
  return static_cast<float>(static_cast<int32_t>(call::fxlib_local_rand_int(rdram, max)) + plus);
}

// A drift component's step toward `toward`: up when the place is not beyond it.
float pulled(float drift, float place, float toward, double pull) {
  // The step has a fixed size whatever the distance, so a sprite can swing past its target and be
  // pulled back. A place equal to the target counts as not beyond it and gets the upward step.
  return static_cast<float>(place <= toward ? static_cast<double>(drift) + pull : static_cast<double>(drift) - pull);
}

// The wander: the phase steps by a table draw, the roll and turn follow its sine and
// the cosine of its half.
void wander(guest::Rdram rdram, Effect2BData p, int32_t index) {
  // Taking 25 from the draw centres the step, so the phase can go either way; a draw of 25 leaves
  // it unchanged.
  p.phase() = p.phase() + static_cast<float>(call::fxlib_rand_from_table(rdram, 50, index) - 25);
  // Roll and turn change by at most 10 degrees a frame, whatever the phase has grown to.
  p.roll() = p.roll() + 10.0f * fxlib::sin_deg(rdram, p.phase());
  p.turn() = p.turn() + 10.0f * fxlib::cos_deg(rdram, scaled(p.phase(), 0.5));
}

// Kinds 0 and 1: sway, fall, wander, then the drift toward the axis.
void sway_and_drift(guest::Rdram rdram, Effect2BData p, int32_t kind, int32_t index) {
  const Effect2BDrift k = kind == 0 ? effect_2b_kind_0_drift(rdram) : effect_2b_kind_1_drift(rdram);
  // The sway uses the roll left by the previous frame, since wander runs further down. Doubling
  // the angle makes it go through two cycles in one full roll.
  const double sway = static_cast<double>(fxlib::sin_deg(rdram, p.roll() + p.roll())) * k.sway_gain();
  p.velocity_x() = static_cast<float>(kind == 0 ? sway : sway * 2.0) + p.velocity_x();
  p.velocity_y() = p.velocity_y() + kDriftFall;
  // For kind 0 the speed is multiplied by a factor that varies with the roll, so the tumbling
  // speeds up or slows the fall. Kind 1 takes a second step of -0.05 instead, which makes -0.1 a
  // frame.
  if (kind == 0) {
    const double fall = data::effect_2b_fall_damping(rdram) +
                        static_cast<double>(fxlib::sin_deg(rdram, p.roll())) * data::effect_2b_fall_tumble(rdram);
    p.velocity_y() = scaled(p.velocity_y(), fall);
  } else {
    p.velocity_y() = p.velocity_y() + kDriftFall;
  }
  p.velocity_x() = scaled(p.velocity_x(), k.sway_damping());
  wander(rdram, p, index);
  p.x() = p.x() + p.velocity_x();
  p.y() = p.y() + p.velocity_y();
  const double pull = k.pull(), damping = k.damping();
  // The height is tested after the velocity move and before the drift move. The one result picks
  // the x target and also decides whether the fall is damped below.
  const bool low = p.y() < kLowHeight;
  p.drift_x() = pulled(p.drift_x(), p.x(), low ? kLowAxisX : 0.0f, pull);
  p.drift_z() = pulled(p.drift_z(), p.z(), 0.0f, pull);
  p.drift_x() = scaled(p.drift_x(), damping);
  p.drift_z() = scaled(p.drift_z(), damping);
  if (low)
    p.velocity_y() = scaled(p.velocity_y(), damping);
  p.x() = p.x() + p.drift_x();
  // The y drift starts at 0 and is not changed by the update, so this adds nothing for kinds 0 and
  // 1.
  p.y() = p.y() + p.drift_y();
  p.z() = p.z() + p.drift_z();
}

}  // namespace

void effect_2b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kDriftingSpritesEffectId,
                   {call::effect_2b_init.address, call::effect_2b_update.address, call::effect_2b_render.address});
  // The extra part is the header, which is why the sprites are numbered from 1. The block is used
  // as allocated, so a field must be written before it is read.
  const Effect2BData header =
      alloc_effect_parts<Effect2BData>(rdram, effect, kDriftingSpriteCount + 1, EffectBlock::kAsAllocated);
  header.kind() = kind;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.frames_left() = kDriftLife;
  header.counter() = 0;
  header.alpha() = 0;
  for (int32_t i = 1; i <= kDriftingSpriteCount; ++i) {
    const Effect2BData p = drift_part(rdram, effect, i);
    p.x() = local_rand(rdram, 50, 75);
    p.y() = local_rand(rdram, 20, 70);
    const auto roll = static_cast<int32_t>(call::fxlib_local_rand_int(rdram, 360));
    const double phase = static_cast<float>(call::fxlib_local_rand_int(rdram, 100));
    p.z() = 0.0f;
    p.roll() = static_cast<float>(roll);
    p.turn() = static_cast<float>(360 - roll);
    const double phase_scale = data::effect_2b_phase_scale(rdram);
    // Kinds 0 and 1 differ in strength: kind 1 doubles the phase and starts with a drift of 6
    // instead of 3. A kind outside 0 to 2 gets no phase or velocity, and the update returns before
    // it would read them.
    if (kind == 0 || kind == 1) {
      p.velocity_x() = 0.0f;
      p.velocity_y() = 0.0f;
      p.phase() = static_cast<float>(kind == 0 ? phase * phase_scale : 2.0 * phase * phase_scale);
      const float drift = kind == 0 ? 3.0f : 6.0f;
      p.drift_x() = -drift;
      p.drift_y() = 0.0f;
      p.drift_z() = drift;
    } else if (kind == 2) {
      p.phase() = static_cast<float>(2.0 * phase * phase_scale);
      const double scale = data::effect_2b_glide_scale(rdram), base = data::effect_2b_glide_base(rdram);
      const auto e = static_cast<double>(fxlib::game_rand_int(rdram, 10));
      // The speed is a fraction of the sprite's own offset with the sign turned round, so with a
      // positive fraction it heads back towards zero. A sprite at x = 100 with a fraction of 0.01
      // moves -1 a frame. The drift fields are left unset, as kind 2 does not read them.
      p.velocity_x() = scaled(-p.x(), e * scale + base);
      const auto f = static_cast<double>(fxlib::game_rand_int(rdram, 10));
      p.velocity_y() = scaled(-p.y(), f * scale + base);
    }
  }
}
GUEST_FUNCTION(kDriftingSpritesSection, 0xE0056000, effect_2b_main)

void effect_2b_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kDriftingSpritesSection, 0xE0056304, effect_2b_init)

void effect_2b_update(guest::Rdram rdram, EffectObject effect) {
  const Effect2BData header = drift_part(rdram, effect, 0);
  const int32_t counter = header.counter();
  header.frames_left() = header.frames_left() - 1;
  header.counter() = counter + 1;
  if (header.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The new count is tested, so the fade-in step runs in updates 1 to 9. The fade-out step runs
  // once fewer than 10 frames are left.
  if (header.counter() < kDriftFadeIn)
    header.alpha() = faded_in(header.alpha(), data::effect_2b_fade_in_rate(rdram));
  if (header.frames_left() < kDriftFadeOut)
    header.alpha() = faded_out(header.alpha(), data::effect_2b_fade_out_factor(rdram));

  const int32_t kind = header.kind();
  // This return comes after the life and the fade, so an unlisted kind still fades and expires
  // while its sprites stay where they are.
  if (kind != 0 && kind != 1 && kind != 2)
    return;
  // The index starts from the count before this update. Sprite 1 at count 20 asks for entry 41,
  // the one sprite 2 asked for at count 0, so neighbours repeat each other's draws 20 frames
  // apart.
  int32_t index = counter + kWanderStart;
  for (int32_t i = 1; i < effect.part_count(); ++i, index += kWanderStep) {
    const Effect2BData p = drift_part(rdram, effect, i);
    if (kind == 2) {
      wander(rdram, p, index);
      p.x() = p.x() + p.velocity_x();
      p.y() = p.y() + p.velocity_y();
    } else {
      sway_and_drift(rdram, p, kind, index);
    }
  }
}
GUEST_FUNCTION(kDriftingSpritesSection, 0xE005630C, effect_2b_update)

DrawQueueEntry effect_2b_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_2b_appendGfx.address});
}
GUEST_FUNCTION(kDriftingSpritesSection, 0xE0056B8C, effect_2b_render)

void effect_2b_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect2BData header = drift_part(rdram, effect, 0);
  const uint32_t sprite_list = header.kind() == 0 ? kKindZeroSprite : kOtherSprite;
  // No pipe sync before the segment.
  const EffectCodeSlot slot(rdram, effect.code_slot());
  // The segment has to be set before the first list is called, because the 0x09 list addresses are
  // resolved through it.
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  gfx_append(rdram, gbi::call_list(kDriftSetupList));
  // The low byte of the colour constant is 0, so the alpha can be put in with an OR: 128 gives
  // 0x14641480. The mask keeps other bits out of the colour.
  gfx_append(rdram, gbi::set_prim_color(kDriftColour | (static_cast<uint32_t>(header.alpha()) & 0xFF)));

  draw_tumbling_group<Effect2BData>(rdram, effect, sprite_list);
}
GUEST_FUNCTION(kDriftingSpritesSection, 0xE0056BD0, effect_2b_appendGfx)

}  // namespace game
