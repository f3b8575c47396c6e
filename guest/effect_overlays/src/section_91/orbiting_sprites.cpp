// Effect 0x46, the orbiting sprites: the entry, update, render and draw of its overlay.

#include "effect_overlays/orbiting_sprites.h"

#include "../overlay_forms.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Circles four sprites round a followed player record, either orbiting at stepped heights or
// tumbling about its middle. Record 0 holds the group's position, size, alpha and life, and
// records 1 to 4 hold the sprites' angles, steps and colours. The entry does not set the group's
// position: the first update copies it from the followed record, so an update has to run before
// the draw. The update also drives the fades and the spin, and the draw builds each sprite's
// matrix from the group's state and its own angles.
constexpr int32_t kOrbitingSpritesParts = 5;
constexpr int32_t kOrbitingSpritesLastFrames = 10, kOrbitingSpritesFadingFrom = 6, kOrbitingSpritesFadeStep = 25;
constexpr int32_t kOrbitingSpritesDimAlpha = 100;
constexpr float kOrbitingSpritesSpinStep = 60.0f, kOrbitingSpritesTumbleTarget = 40.0f;
constexpr float kOrbitingSpritesRadius = 3.0f, kOrbitingSpritesTumblingRadius = 2.0f;
constexpr uint32_t kOrbitingSpritesSetupList = 0x09000420, kOrbitingSpritesSpriteList = 0x090003A0;

// Index 0 is the group, which uses the same record type as its sprites.
Effect46Data orbiting_sprites_record(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect46Data>(rdram, effect, i);
}

// The colour of sprite i of a kind: 0 for kinds 0 and 1 (and the tumbling kinds), 1 for
// 2 and 3, 2 for 4 and 5, alternating 2 and 1 for 6 and 7.
int32_t orbiting_sprites_colour(int32_t kind, int32_t i) {
  // The unsigned comparison puts negative kinds with the tumbling ones, so they also get colour 0.
  if (static_cast<uint32_t>(kind) >= static_cast<uint32_t>(kOrbitingSpritesTumblingKind) || kind < 2)
    return 0;
  if (kind < 6)
    return kind < 4 ? 1 : 2;
  return (i & 1) + 1;
}

// A tumbling sprite's tilt step: -4.0 or 4.0 from one draw of the library's generator.
float orbiting_sprites_tumble_step(guest::Rdram rdram) {
  // The draw is 0 or 1, so the result is 8 * 0 - 4 = -4 or 8 * 1 - 4 = 4, and a sprite always
  // tilts one way or the other.
  return static_cast<float>(8 * static_cast<int32_t>(call::fxlib_local_rand_int(rdram, 1)) - 4);
}

}  // namespace

EffectObject effect_46_main(guest::Rdram rdram, int32_t kind, guest::addr_t followed, float scale, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kOrbitingSpritesEffectId,
                   {call::effect_46_init.address, call::effect_46_update.address, call::effect_46_render.address});
  const Effect46Data group =
      alloc_effect_parts<Effect46Data>(rdram, effect, kOrbitingSpritesParts, EffectBlock::kAsAllocated);
  group.kind() = kind;
  // Keeps the address and not a copy of the record. The update reads through it each time, so the
  // record has to stay in place while the effect lives.
  group.followed() = followed;
  group.duration() = duration;
  group.frames_left() = duration;
  group.alpha() = 0;
  group.age() = 0;
  const float size = scaled(scale, data::orbiting_sprites_size_factor(rdram));
  group.size() = size;
  // The unchanged size is kept beside the current one, because the update's shrinking and swelling
  // and the draw's radius are all measured against it.
  group.base_size() = size;
  const bool tumbling = static_cast<uint32_t>(kind) >= static_cast<uint32_t>(kOrbitingSpritesTumblingKind);
  for (int32_t i = 1; i < kOrbitingSpritesParts; ++i) {
    const Effect46Data s = orbiting_sprites_record(rdram, effect, i);
    if (tumbling) {
      s.x() = 0.0f;
      s.z() = 0.0f;
      // Half the collision height puts the tumbling sprites at the middle of the followed body. It
      // is read once, so a later change of height has no effect.
      s.y() = static_cast<float>(static_cast<double>(PlayerRecord(rdram, followed).collision_height()) * 0.5);
      s.first_tilt_step() = orbiting_sprites_tumble_step(rdram);
      s.spin_step() = 0.0f;
      s.second_tilt_step() = orbiting_sprites_tumble_step(rdram);
      // The sprites grow with their number: 0.5, 0.625, 0.75 and 0.875 for i from 1 to 4.
      s.sprite_scale() = static_cast<float>(0.5 + static_cast<double>(static_cast<float>(i - 1) / 4.0f) * 0.5);
      s.first_tilt() = static_cast<float>(25 * i);
      s.second_tilt() = static_cast<float>(360 - 38 * i);
      // Quarter turns: the sprites start at 0, 90, 180 and 270 degrees.
      s.spin() = static_cast<float>((360 * (i - 1)) / 4);
    } else {
      s.x() = 0.0f;
      // Stacks the sprites at heights 11, 18, 25 and 32.
      s.y() = static_cast<float>(4 + 7 * i);
      s.z() = 0.0f;
      s.sprite_scale() = 1.0f;
      // The starts are 120, 240, 360 and 480 degrees, so the fourth sprite begins at the same
      // angle as the first, but higher up.
      s.spin() = static_cast<float>(120 * i);
      // Even kinds spin forwards and odd kinds backwards, so two kinds with the same colours
      // differ in direction.
      s.spin_step() = (kind & 1) == 0 ? kOrbitingSpritesSpinStep : -kOrbitingSpritesSpinStep;
      s.first_tilt() = 0.0f;
      s.second_tilt() = 0.0f;
      s.first_tilt_step() = 0.0f;
      s.second_tilt_step() = 0.0f;
    }
    const int32_t c = orbiting_sprites_colour(kind, i);
    s.colour(0) = data::orbiting_sprites_reds(rdram, c).get();
    s.colour(1) = data::orbiting_sprites_greens(rdram, c).get();
    s.colour(2) = data::orbiting_sprites_blues(rdram, c).get();
  }
  return effect;
}
GUEST_FUNCTION(kOrbitingSpritesSection, 0xE008C000, effect_46_main)

void effect_46_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kOrbitingSpritesSection, 0xE008C3F4, effect_46_init)

void effect_46_update(guest::Rdram rdram, EffectObject effect) {
  const Effect46Data group = orbiting_sprites_record(rdram, effect, 0);
  const int32_t left = group.frames_left() - 1;
  group.frames_left() = left;
  group.age() = group.age() + 1;
  // Ends the effect before the followed record is read. It also guards the division by the
  // duration below: a duration of 0 gives left = -1 on the first update and returns here.
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const bool tumbling = group.kind() == kOrbitingSpritesTumblingKind;
  if (tumbling) {
    if (left >= kOrbitingSpritesFadingFrom)
      group.alpha() = faded_in(group.alpha(), data::orbiting_sprites_tumbling_fade_in(rdram));
    // Shrinks in a straight line with the life: with a duration of 60 and 30 frames left, the size
    // is half the base size.
    group.size() = (static_cast<float>(left) * group.base_size()) / static_cast<float>(group.duration());
    // Comes after the fade-in and overrides it while both apply, for 9 down to 6 frames left. The
    // alpha is then 225 at 9 frames left and 0 at none.
    if (left < kOrbitingSpritesLastFrames)
      group.alpha() = kOrbitingSpritesFadeStep * left;
  } else {
    // Moves the alpha part of the way to 100 and cuts it to a whole number. From 9 down to 6
    // frames left the fade-out below works on the result of this step, so their order matters.
    if (left >= kOrbitingSpritesFadingFrom)
      group.alpha() = static_cast<int32_t>(static_cast<double>(group.alpha()) +
                                           static_cast<double>(kOrbitingSpritesDimAlpha - group.alpha()) *
                                               data::orbiting_sprites_fade_in(rdram));
    if (left < kOrbitingSpritesLastFrames) {
      group.alpha() = faded_out(group.alpha(), data::orbiting_sprites_fade_out(rdram));
      // The gap is measured to twice the base size, so the sprites swell towards double size, by a
      // share of what remains each time.
      const float gap = 2.0f * group.base_size() - group.size();
      group.size() = static_cast<float>(static_cast<double>(group.size()) +
                                        static_cast<double>(gap) * data::orbiting_sprites_swell(rdram));
    }
  }
  const PlayerRecord followed(rdram, group.followed());
  group.x() = followed.pos_x();
  group.y() = followed.pos_y();
  group.z() = followed.pos_z();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect46Data s = orbiting_sprites_record(rdram, effect, i);
    if (tumbling) {
      // Odd sprites ease towards a spin of 40 degrees an update and even ones towards -40. The
      // step starts at 0, so the spin builds up gradually.
      const float target = (i & 1) != 0 ? kOrbitingSpritesTumbleTarget : -kOrbitingSpritesTumbleTarget;
      s.spin_step() =
          static_cast<float>(static_cast<double>(s.spin_step()) +
                             static_cast<double>(target - s.spin_step()) * data::orbiting_sprites_tumble_ease(rdram));
      s.first_tilt() = s.first_tilt() + s.first_tilt_step();
      s.spin() = s.spin() + s.spin_step();
      s.second_tilt() = s.second_tilt() + s.second_tilt_step();
    } else if (left < kOrbitingSpritesLastFrames) {
      // Slows the spin in proportion to the frames left: a step of 60 turns 54 degrees at 9 frames
      // left, 6 at 1 and none at 0.
      s.spin() = s.spin() + (static_cast<float>(left) * s.spin_step()) / 10.0f;
    } else {
      s.spin() = s.spin() + s.spin_step();
    }
  }
}
GUEST_FUNCTION(kOrbitingSpritesSection, 0xE008C3FC, effect_46_update)

DrawQueueEntry effect_46_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_46_appendGfx.address});
}
GUEST_FUNCTION(kOrbitingSpritesSection, 0xE008C6B8, effect_46_render)

void effect_46_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect46Data group = orbiting_sprites_record(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kOrbitingSpritesSetupList));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), group.x(), group.y(), group.z());
  face_current_camera(rdram, turn);
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
  // Pushes the group's matrix, so the sprites' own matrices are multiplied onto its position and
  // camera turn. The last pop takes it off again.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));

  const float size = group.size(), base = group.base_size();
  // Draws the sprites inward as they swell: the radius is 3 at the base size, 1.5 at one and a
  // half times it and 0 at double. Tumbling sprites keep a radius of 2, since their size shrinks
  // instead.
  const float radius = group.kind() < kOrbitingSpritesTumblingKind
                           ? kOrbitingSpritesRadius - ((size - base) * kOrbitingSpritesRadius) / base
                           : kOrbitingSpritesTumblingRadius;
  const uint32_t alpha = static_cast<uint32_t>(group.alpha()) & 0xFF;
  const FloatMatrix sprite = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect46Data s = orbiting_sprites_record(rdram, effect, i);
    // The sprite's tilts, scale and height come first, then its spin, then the step out to the
    // radius. The spin has to be in place before that step, or it would turn the sprite on the
    // spot instead of carrying it round.
    fxlib::mtx_position(rdram, sprite.address(), s.first_tilt(), 0.0f, s.second_tilt(), size * s.sprite_scale(), s.x(),
                        s.y(), s.z());
    fxlib::mtx_rotate(rdram, step.address(), s.spin(), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, step.address(), sprite.address(), sprite.address());
    fxlib::mtx_translate(rdram, step.address(), radius, 0.0f, 0.0f);
    fxlib::mtx_multiply(rdram, step.address(), sprite.address(), sprite.address());
    // The sprites have their own colours but share the group's alpha, so they fade together.
    gfx_append(rdram, gbi::set_prim_color(uint32_t{s.colour(0).get()} << 24 | uint32_t{s.colour(1).get()} << 16 |
                                          uint32_t{s.colour(2).get()} << 8 | alpha));
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, sprite)));
    gfx_append(rdram, gbi::call_list(kOrbitingSpritesSpriteList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kOrbitingSpritesSection, 0xE008C6FC, effect_46_appendGfx)

}  // namespace game
