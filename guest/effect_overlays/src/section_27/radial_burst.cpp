// Effect 0x01, the radial burst: the entry, update, render and draw of its overlay.

#include "effect_overlays/radial_burst.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The first two give a sprite 16 moves plus a random extra. kFullSpeedMoves seeds damping_delay,
// which must fall below zero before damping starts, so five moves run at full speed and the sixth
// is the first slower one.
constexpr int16_t kShortestLife = 16, kLifeSpread = 6, kFullSpeedMoves = 4;
constexpr double kDamping = 1.25;
constexpr int16_t kFadeFrames = 16;
constexpr int32_t kLastFrame = 6;

Effect01Data sprite_of(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect01Data>(rdram, effect, i);
}

// Divides in double and rounds once to float. Each call keeps four fifths of the speed: 10 becomes
// 8, then 6.4.
float damped(float speed) { return static_cast<float>(static_cast<double>(speed) / kDamping); }

}  // namespace

void effect_01_main(guest::Rdram rdram, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kRadialBurstEffectId,
                   {call::effect_01_init.address, call::effect_01_update.address, call::effect_01_render.address});
  // The block is not asked for cleared, so the loop below has to set each field that the update
  // and the draw read. A field added to the record needs its own starting value here.
  alloc_effect_parts<Effect01Data>(rdram, effect, kRadialBurstSprites, EffectBlock::kAsAllocated);
  for (int32_t i = 0; i < kRadialBurstSprites; ++i) {
    const Effect01Data s = sprite_of(rdram, effect, i);
    s.moves() = 0;
    const auto life =
        static_cast<int16_t>(kShortestLife + static_cast<int32_t>(call::fxlib_local_rand_int(rdram, kLifeSpread)));
    s.life() = life;
    s.initial_life() = life;
    s.damping_delay() = kFullSpeedMoves;
    // The update decrements this before testing it, so 0 becomes -1 and the sprite moves on the
    // first update.
    s.start_delay() = 0;
    s.x() = x;
    s.y() = y;
    s.z() = z;
    s.offset_u() = 0.0f;
    s.offset_v() = 0.0f;
    // Adding 90 degrees and negating the cosine turns a table direction d into (g cos d, g sin d).
    // For d = 0 the velocity is (g, 0), and for d = 90 it is (0, g).
    const float a = 90.0f + data::radial_burst_directions(rdram, i);
    const float g = 2.0f * data::radial_burst_speeds(rdram, i);
    s.velocity_u() = g * fxlib::sin_deg(rdram, a);
    s.velocity_v() = -(g * fxlib::cos_deg(rdram, a));
  }
}
GUEST_FUNCTION(kRadialBurstSection, 0xE0002000, effect_01_main)

void effect_01_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRadialBurstSection, 0xE00021B4, effect_01_init)

void effect_01_update(guest::Rdram rdram, EffectObject effect) {
  // Records whether some sprite moved in this update. The effect lasts until an update in which
  // none did.
  bool moved = false;
  for (int32_t i = 0; i < kRadialBurstSprites; ++i) {
    const Effect01Data s = sprite_of(rdram, effect, i);
    // A finished sprite rests at life -1. As the test is for below zero, a life of 16 gives 17
    // moves, the last of which takes life from 0 to -1.
    if (s.life() < 0)
      continue;
    s.start_delay() = s.start_delay() - 1;
    // A waiting sprite skips the moved flag as well, so waiting alone does not keep the effect
    // alive. Starting delays above zero on every sprite would destroy it on the first update.
    if (s.start_delay() >= 0)
      continue;
    s.offset_u() = s.offset_u() + s.velocity_u();
    s.offset_v() = s.offset_v() + s.velocity_v();
    s.moves() = static_cast<int16_t>(s.moves() + 1);
    moved = true;
    s.life() = static_cast<int16_t>(s.life() - 1);
    if (s.life() < 0)
      continue;
    s.damping_delay() = static_cast<int16_t>(s.damping_delay() - 1);
    // The offset was already advanced above, so damping affects the next move, not this one.
    if (s.damping_delay() < 0) {
      s.velocity_u() = damped(s.velocity_u());
      s.velocity_v() = damped(s.velocity_v());
    }
  }
  if (!moved)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kRadialBurstSection, 0xE00021BC, effect_01_update)

DrawQueueEntry effect_01_render(guest::Rdram rdram, EffectObject effect) {
  // Nothing is drawn here. The address of effect_01_appendGfx goes into the queue entry, and that
  // function builds the display list.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_01_appendGfx.address});
}
GUEST_FUNCTION(kRadialBurstSection, 0xE00022BC, effect_01_render)

void effect_01_appendGfx(guest::Rdram rdram, EffectObject effect) {
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  const Effect01Data centre = sprite_of(rdram, effect, 0);
  // One base matrix, turned against the camera yaw, serves the whole burst, because the entry gave
  // all sprites the same x, y and z. The sprite offsets are then distances within that turned
  // plane.
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, 1.0f, centre.x(), centre.y(),
                      centre.z());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  for (int32_t i = 0; i < kRadialBurstSprites; ++i) {
    const Effect01Data s = sprite_of(rdram, effect, i);
    // Matches the tests in the update: finished sprites are hidden, and so are those that have not
    // yet made a first move.
    if (s.life() < 0 || s.start_delay() >= 0)
      continue;
    // Caps the fade so that it covers only the last 16 counts of life. The primary alpha below is
    // 105 * t / 8, which gives 210 at t = 16, 105 at t = 8 and 0 at t = 0.
    const int32_t t = std::min<int32_t>(s.life(), kFadeFrames);
    fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, data::radial_burst_turns(rdram, i),
                        data::radial_burst_scales(rdram, i), s.offset_u(), s.offset_v(), 0.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    // The animation frame and the environment alpha follow a quarter sine over the life;
    // the alpha keeps only the low byte of its product.
    const auto moves = static_cast<float>(s.moves() - 1), life = static_cast<float>(s.initial_life().get());
    int32_t k = kLastFrame;
    uint32_t e = 255;
    // While moves is below life, theta stays under 90 degrees and wave under 7, so k cannot pass
    // frame 6. With life 18 and moves 6, theta is 30 and wave 3.5, giving frame 3 and alpha 892 &
    // 0xFF = 124. The alpha thus climbs afresh within each frame.
    if (moves < life) {
      const float theta = 7.0f * moves / life * 90.0f / 7.0f;
      const float wave = 7.0f * fxlib::sin_deg(rdram, theta);
      k = static_cast<int32_t>(wave);
      e = static_cast<uint32_t>(static_cast<int32_t>(wave * 255.0f)) & 0xFF;
    }
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(105 * t) >> 3));
    gfx_append(rdram, gbi::set_env_color(e));
    gfx_append(rdram, gbi::call_list(data::radial_burst_frame_lists(rdram, k)));
    // Drops this sprite's matrix so that the next one is again applied to the shared base. The pop
    // after the loop removes the base itself.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kRadialBurstSection, 0xE0002300, effect_01_appendGfx)

void effect_01_remove(guest::Rdram rdram, EffectObject effect) { fxlib::destroy_instance(rdram, effect); }
GUEST_FUNCTION(kRadialBurstSection, 0xE0002738, effect_01_remove)

}  // namespace game
