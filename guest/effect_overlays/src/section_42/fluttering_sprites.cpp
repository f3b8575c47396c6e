// Effect 0x14, the four fluttering green sprites: the entry, update, render and draw of
// its overlay.

#include "effect_overlays/fluttering_sprites.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// Runs a group of small sprites that tumble downwards around a point. Part 0 of the effect is a
// header with the shared position, mode, alpha and frame counts; the parts after it are sprites
// placed by offsets from that header. The entry fills both, the update ages the header before
// moving the sprites, and the render queues the draw, which reads the same parts without changing
// them. When the frame count drops below zero the update destroys the effect and returns at once.
constexpr uint32_t kFlutterColour = 0x14641400;  // red 0x14, green 0x64, blue 0x14
constexpr uint32_t kFlutterSetupList = 0x09001180, kFlutterSpriteList = 0x09001230;
constexpr int32_t kFlutterFadeIn = 10, kFlutterFadeOut = 10;
constexpr float kFlutterFall = 0.05f;
// The wobble's step of sprite i in the update after e frames comes from the library's
// table at e + 21 + 20 (i - 1).
constexpr int32_t kFlutterWobbleStart = 21, kFlutterWobbleStep = 20;

// Part 0 is the header and the sprites start at 1, so a sprite loop must not begin at 0.
Effect14Data flutter_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect14Data>(rdram, effect, i);
}

// The cast to int32_t keeps the sum signed: a draw of 3 with plus = -25 gives -22.0f.
float flutter_rand(guest::Rdram rdram, uint32_t max, int32_t plus) {
  return static_cast<float>(static_cast<int32_t>(call::fxlib_local_rand_int(rdram, max)) + plus);
}

}  // namespace

void effect_14_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kFlutteringSpritesEffectId,
                   {call::effect_14_init.address, call::effect_14_update.address, call::effect_14_render.address});
  const Effect14Data header =
      alloc_effect_parts<Effect14Data>(rdram, effect, kFlutteringSpriteCount + 1, EffectBlock::kAsAllocated);
  header.mode() = mode;
  header.x() = x;
  header.y() = y;
  header.z() = z;
  header.alpha() = 0;
  // Update counts this down before testing it, so a duration of 30 gives 30 moving frames and the
  // 31st update destroys the effect.
  header.frames_left() = duration;
  header.elapsed() = 0;
  for (int32_t i = 1; i <= kFlutteringSpriteCount; ++i) {
    const Effect14Data p = flutter_part(rdram, effect, i);
    // Mode 0 scatters the sprites at rest around the centre. Other modes start them in a narrower
    // patch above it, already rising at 2.0 a frame.
    if (mode == 0) {
      p.x() = flutter_rand(rdram, 50, -25);
      p.y() = flutter_rand(rdram, 50, -25);
      p.z() = 0.0f;
      p.velocity_y() = 0.0f;
    } else {
      p.x() = flutter_rand(rdram, 10, -5);
      p.y() = flutter_rand(rdram, 10, 5);
      p.z() = 10.0f;
      p.velocity_y() = 2.0f;
    }
    p.velocity_x() = 0.0f;
    p.roll() = flutter_rand(rdram, 360, 0);
    p.yaw() = flutter_rand(rdram, 360, 0);
    p.phase() = flutter_rand(rdram, 100, 0) / 10.0f;
  }
}
GUEST_FUNCTION(kFlutteringSpritesSection, 0xE0028000, effect_14_main)

void effect_14_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFlutteringSpritesSection, 0xE0028240, effect_14_init)

void effect_14_update(guest::Rdram rdram, EffectObject effect) {
  const Effect14Data header = flutter_part(rdram, effect, 0);
  header.frames_left() = header.frames_left() - 1;
  const int32_t elapsed = header.elapsed() + 1;
  header.elapsed() = elapsed;
  if (header.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Updates 1 to 9 close a fraction of the gap to 255, truncating each time. If the rate were 0.5,
  // alpha would go 0, 127, 191.
  if (elapsed < kFlutterFadeIn) {
    const int32_t alpha = header.alpha();
    header.alpha() = static_cast<int32_t>(static_cast<double>(alpha) +
                                          static_cast<double>(255 - alpha) * data::effect_14_fade_in_rate(rdram));
  }
  // Covers the last ten updates, frames_left 9 down to 0. With a duration below 19 some updates
  // run both fades, this one second.
  if (header.frames_left() < kFlutterFadeOut)
    header.alpha() = static_cast<int32_t>(static_cast<double>(header.alpha()) * data::effect_14_fade_out_factor(rdram));

  const int32_t parts = effect.part_count();
  // elapsed is already advanced, hence the - 1: in the first update sprite 1 uses index 21 and
  // sprite 2 index 41, which sprite 1 reaches 20 updates later.
  int32_t index = elapsed - 1 + kFlutterWobbleStart;
  for (int32_t i = 1; i < parts; ++i) {
    const Effect14Data p = flutter_part(rdram, effect, i);
    // The doubled angle makes the sideways push zero at a roll of 0 or 90 degrees, strongest at
    // 45, and opposite in sign at 135.
    const float push = static_cast<float>(static_cast<double>(fxlib::sin_deg(rdram, 2.0f * p.roll())) *
                                          data::effect_14_tumble_push(rdram));
    const float u = p.velocity_x() + push;
    p.velocity_y() = p.velocity_y() - kFlutterFall;
    if (header.mode() == 0) {
      p.velocity_x() = static_cast<float>(static_cast<double>(u) * data::effect_14_drag_spread(rdram));
      // The damping varies with roll, so a sprite's fall speeds up and slows down as it tips over.
      const double damping = data::effect_14_fall_damping(rdram) +
                             static_cast<double>(fxlib::sin_deg(rdram, p.roll())) * data::effect_14_fall_tumble(rdram);
      p.velocity_y() = static_cast<float>(static_cast<double>(p.velocity_y()) * damping);
    } else {
      p.velocity_x() = static_cast<float>(static_cast<double>(u) * data::effect_14_drag_cluster(rdram));
      // A second helping of the fall step, 0.1 a frame in total and undamped: the starting 2.0
      // reaches about zero after 20 updates, then the sprite drops.
      p.velocity_y() = p.velocity_y() - kFlutterFall;
    }
    p.phase() = p.phase() + static_cast<float>(call::fxlib_rand_from_table(rdram, 50, index) - 25);
    // Roll and yaw change after the push and damping have used the old roll. Neither turns by more
    // than 10 degrees a frame, and yaw swings at half the phase.
    p.roll() = p.roll() + 10.0f * fxlib::sin_deg(rdram, p.phase());
    p.yaw() = p.yaw() + 10.0f * fxlib::cos_deg(rdram, p.phase() * 0.5f);
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.velocity_y();
    index += kFlutterWobbleStep;
  }
}
GUEST_FUNCTION(kFlutteringSpritesSection, 0xE0028248, effect_14_update)

DrawQueueEntry effect_14_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_14_appendGfx.address});
}
GUEST_FUNCTION(kFlutteringSpritesSection, 0xE00284E8, effect_14_render)

void effect_14_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect14Data header = flutter_part(rdram, effect, 0);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  // The display lists below have segmented addresses, so the segment must be set before they are
  // called.
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  gfx_append(rdram, gbi::call_list(kFlutterSetupList));
  gfx_append(rdram, gbi::set_prim_color(kFlutterColour | (static_cast<uint32_t>(header.alpha()) & 0xFF)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), facing = frame.alloc<FloatMatrix>();
  const FloatMatrix base = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const FloatMatrix sprite = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), header.x(), header.y(), header.z());
  face_current_camera(rdram, facing);
  // The left factor acts on a vertex first: sprites are turned to the camera and then moved to the
  // header's position, so their offsets lie along the screen.
  fxlib::mtx_multiply(rdram, facing.address(), placed.address(), base.address());
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect14Data p = flutter_part(rdram, effect, i);
    fxlib::mtx_translate(rdram, step.address(), p.x(), p.y(), p.z());
    fxlib::mtx_multiply(rdram, step.address(), base.address(), sprite.address());
    // step is reused for each factor while sprite gathers the product. A vertex is yawed, then
    // rolled, then offset; base stays intact for the next sprite.
    fxlib::mtx_rotate(rdram, step.address(), p.roll(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), sprite.address(), sprite.address());
    fxlib::mtx_rotate(rdram, step.address(), p.yaw(), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, step.address(), sprite.address(), sprite.address());
    // Each sprite gets its own fixed-point slot, because the scratch matrix is overwritten on the
    // next pass. The push here is matched by the pop below.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, sprite)));
    gfx_append(rdram, gbi::call_list(kFlutterSpriteList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kFlutteringSpritesSection, 0xE002852C, effect_14_appendGfx)

}  // namespace game
