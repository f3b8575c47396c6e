// Effect 0x15, the falling, stretching sprites: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/stretching_sprites.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// Draws a few camera-facing sprites that change size as they age, in one of two behaviours picked
// by mode. Modes 0 and 1 spread the sprites out, let them sink and make their height grow at a
// rising rate; higher modes keep them in place and enlarge them evenly. Part 0 carries the
// position, mode, colours, alpha and remaining frames, and the later parts carry a sprite's own
// motion and scale. The entry fills these, the update advances them or destroys the effect, and
// the queued draw turns them into matrices.
constexpr int32_t kStretchColour[3] = {160, 160, 140};
constexpr int32_t kStretchFadeFrames = 24;
constexpr int32_t kStretchSpreadModes = 2;  // modes below it spread their sprites and stretch them
constexpr uint32_t kStretchSpreadSetup = 0x09000CC0, kStretchOtherSetup = 0x09000D68;
constexpr uint32_t kStretchEvenList = 0x09000E38, kStretchOddList = 0x09000E18, kStretchGrowList = 0x09000E58;
constexpr float kStretchGrowRate = 0.4f;

Effect15Data stretch_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect15Data>(rdram, effect, i);
}

// Packs the low byte of three stored components into the top three bytes and leaves the bottom
// byte zero for an alpha: {160, 160, 140} becomes 0xA0A08C00.
uint32_t stretch_colour(const Effect15Data& header, bool primitive) {
  const auto byte = [&](int32_t k) {
    return static_cast<uint32_t>(primitive ? header.primitive(k) : header.environment(k)) & 0xFF;
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8;
}

}  // namespace

EffectObject effect_15_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, int32_t duration) {
  // The count includes the header, so modes 0 and 1 get four sprites and higher modes three.
  const int32_t parts = mode < kStretchSpreadModes ? 5 : 4;
  const EffectObject effect =
      spawn_effect(rdram, kStretchingSpritesEffectId,
                   {call::effect_15_init.address, call::effect_15_update.address, call::effect_15_render.address});
  const Effect15Data header = alloc_effect_parts<Effect15Data>(rdram, effect, parts, EffectBlock::kAsAllocated);
  header.mode() = mode;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.alpha() = 255;
  // Update decrements before it tests, so a duration of 40 gives 40 moving frames and update 41
  // destroys the effect.
  header.frames_left() = duration;
  for (int32_t k = 0; k < 3; ++k) {
    header.primitive(k) = kStretchColour[k];
    header.environment(k) = kStretchColour[k];
  }
  const bool spread = mode == 0 || mode == 1;
  for (int32_t i = 1; i < parts; ++i) {
    const Effect15Data p = stretch_part(rdram, effect, i);
    // Drawn before the branch in every mode, so each sprite takes these three values from the
    // game's generator first. Moving them would change the numbers that later draws receive.
    const int32_t across = fxlib::game_rand_int(rdram, 200);
    const int32_t up = fxlib::game_rand_int(rdram, 50);
    const int32_t stretch = fxlib::game_rand_int(rdram, 10);
    p.z() = 0.0f;
    // With no acceleration, speed_y keeps its starting value: spread sprites sink one unit a frame
    // and the others stay at their height.
    p.acceleration_y() = 0.0f;
    p.scale_y() = 1.0f;
    p.scale_x() = 1.0f;
    if (spread) {
      // Subtracting 100 centres the range on the header, so a draw of 150 lands 50 to the right.
      // The height is not centred and starts at or above it.
      p.x() = static_cast<float>(across - 100);
      p.y() = static_cast<float>(up);
      p.speed_y() = -1.0f;
      p.rate_y() = static_cast<float>(stretch / 200);
      const double factor = mode == 0 ? data::effect_15_spread(rdram) : data::effect_15_rate_factor(rdram);
      p.rate_x() = static_cast<float>(static_cast<double>(p.rate_y()) * factor);
    } else {
      p.x() =
          static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 40) - 20) * data::effect_15_spread(rdram));
      p.y() =
          static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 40) - 20) * data::effect_15_spread(rdram));
      p.speed_y() = 0.0f;
      // Equal rates keep the proportions: after 10 updates both scales are about 1 + 10 * 0.4 = 5.
      p.rate_y() = kStretchGrowRate;
      p.rate_x() = kStretchGrowRate;
    }
  }
  return effect;
}
GUEST_FUNCTION(kStretchingSpritesSection, 0xE002A000, effect_15_main)

void effect_15_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kStretchingSpritesSection, 0xE002A284, effect_15_init)

void effect_15_update(guest::Rdram rdram, EffectObject effect) {
  const Effect15Data header = stretch_part(rdram, effect, 0);
  header.frames_left() = header.frames_left() - 1;
  // The test follows the decrement, so the frame with frames_left 0 still moves and draws. The
  // return keeps the code below off a destroyed effect.
  if (header.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Scales what is left of alpha in each of the last 24 updates, so the fade is steep at first and
  // then levels off. A duration of 24 or less fades from the first update.
  if (header.frames_left() < kStretchFadeFrames)
    header.alpha() = static_cast<int32_t>(static_cast<double>(header.alpha()) * data::effect_15_fade(rdram));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect15Data p = stretch_part(rdram, effect, i);
    // Speed is updated before position, and the rate below before the scale, so a change counts in
    // the same frame.
    p.speed_y() = p.speed_y() + p.acceleration_y();
    p.y() = p.y() + p.speed_y();
    // Here the rate itself grows, so the height gains more each frame while the width keeps a
    // constant rate. In higher modes both rates stay as the entry set them.
    if (header.mode() < kStretchSpreadModes)
      p.rate_y() = static_cast<float>(static_cast<double>(p.rate_y()) + data::effect_15_stretch_growth(rdram));
    p.scale_y() = p.scale_y() + p.rate_y();
    p.scale_x() = p.scale_x() + p.rate_x();
  }
}
GUEST_FUNCTION(kStretchingSpritesSection, 0xE002A28C, effect_15_update)

DrawQueueEntry effect_15_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {17, 0, call::effect_15_appendGfx.address});
}
GUEST_FUNCTION(kStretchingSpritesSection, 0xE002A380, effect_15_render)

void effect_15_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect15Data header = stretch_part(rdram, effect, 0);
  const int32_t mode = header.mode();
  const EffectCodeSlot slot(rdram, effect.code_slot());
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  // The split differs from the sprite lists below: mode 1 spreads its sprites like mode 0 but uses
  // the setup list of the higher modes.
  gfx_append(rdram, gbi::call_list(mode == 0 ? kStretchSpreadSetup : kStretchOtherSetup));
  // Alpha goes into the primitive colour; the environment colour is sent with a zero alpha byte.
  gfx_append(rdram, gbi::set_prim_color(stretch_colour(header, true) | (static_cast<uint32_t>(header.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(stretch_colour(header, false)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), facing = frame.alloc<FloatMatrix>();
  const FloatMatrix base = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), header.x(), header.y(), header.z());
  face_current_camera(rdram, facing);
  // Facing is applied to a vertex before the move to the header's position, which makes sprite
  // offsets run along the screen.
  fxlib::mtx_multiply(rdram, facing.address(), placed.address(), base.address());
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect15Data p = stretch_part(rdram, effect, i);
    fxlib::mtx_scale(rdram, step.address(), p.scale_x(), p.scale_y(), p.scale_x());
    // The scale must be written to its own slot now, because step is reused for the placement on
    // the next lines.
    const guest::addr_t scale = fix_into_next_slot(rdram, step);
    fxlib::mtx_translate(rdram, step.address(), p.x(), p.y(), p.z());
    fxlib::mtx_multiply(rdram, step.address(), base.address(), step.address());
    const guest::addr_t placement = fix_into_next_slot(rdram, step);
    gfx_append(rdram, gbi::matrix(0, placement));
    // The placement is pushed and the scale is then multiplied into it without a push, so one pop
    // clears both. A vertex is scaled first, leaving the sprite's offset unscaled. Pushing here
    // too would leave a matrix on the stack for each sprite.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, scale));
    // In modes 0 and 1 sprites 1 and 3 use the odd list and 2 and 4 the even one; higher modes
    // share a single list.
    const uint32_t list = mode >= kStretchSpreadModes ? kStretchGrowList
                          : i % 2 == 0                ? kStretchEvenList
                                                      : kStretchOddList;
    gfx_append(rdram, gbi::call_list(list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kStretchingSpritesSection, 0xE002A3C4, effect_15_appendGfx)

}  // namespace game
