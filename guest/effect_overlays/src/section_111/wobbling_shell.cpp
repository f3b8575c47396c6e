// Effect 0x5a, the wobbling shell: the entry, update, render and draw of its overlay.

#include "effect_overlays/wobbling_shell.h"

#include "../overlay_forms.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

// Spawns an overlay effect with one data part, advances it once per update and draws it as a few
// rising particles plus a mesh whose vertices sway on sine waves. The update counts life down and
// age up, and from these writes the alphas, the green level and the particle state that the draw
// reads back. The render callback only queues effect_5a_appendGfx. Once life drops below zero the
// instance is destroyed, and kind 1 leaves two bursts of another effect behind. Matrix pushes and
// pops must balance within the draw.
constexpr int32_t kShellUnlimited = 1000, kShellEndLife = 16, kShellBurstEndLife = 4, kShellAgeRestart = 256;
constexpr int32_t kShellColour[3] = {47, 127, 255};
// Each update adds one and a particle is born when its counter reaches 0, so these four start on
// updates 1, 5, 9 and 13.
constexpr int32_t kShellCounterStarts[kWobblingShellParticles] = {-1, -5, -9, -13};
constexpr float kShellBurstRise = 24.0f, kShellBurstScale = 2.0f;
constexpr int32_t kShellBurstLife = 30;
constexpr float kShellPhaseTop = 128.0f, kShellParticleStartY = 240.0f, kShellParticleTopY = 480.0f;
constexpr float kShellRiseTarget = 10.0f;
constexpr float kShellMeshUnit = 10.0f, kShellWobble = 20.0f, kShellModelScale = 0.1f;
constexpr uint8_t kShellMeshAlpha = 80;
constexpr uint32_t kShellMeshBytes = kWobblingShellMeshVertices * SpriteVertex::kSize;
constexpr uint32_t kShellParticlesSetup = 0x090003B0, kShellParticleList = 0x090004A0, kShellBaseList = 0x09000300;
constexpr uint32_t kShellLowerList = 0x090004D8, kShellUpperList = 0x09000538;
// The F3DEX2 vertex cache holds 32 entries, so the 40 vertices go in as two loads. The second
// starts at 28, which puts vertices 28 and 29 in both.
constexpr uint32_t kShellLowerVertices = 30, kShellUpperFirst = 28, kShellUpperVertices = 12;

Effect5AData shell_part(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect5AData>(rdram, effect, 0); }

// A double result rounded to single.
float narrowed(double v) { return static_cast<float>(v); }

}  // namespace

EffectObject effect_5a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kWobblingShellEffectId,
                   {call::effect_5a_init.address, call::effect_5a_update.address, call::effect_5a_render.address});
  const Effect5AData p = alloc_effect_parts<Effect5AData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  // Zero or a negative life means unlimited, because the update leaves a life of 1000 or more
  // alone.
  p.life() = life >= 1 ? life : kShellUnlimited;
  p.age() = 0;
  p.alpha() = 0;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.red() = kShellColour[0];
  p.green() = kShellColour[1];
  p.blue() = kShellColour[2];
  p.pulse() = 0.0f;
  p.phase() = 0.0f;
  p.scale() = scale;
  for (int32_t i = 0; i < kWobblingShellParticles; ++i)
    p.particle_counter(i) = kShellCounterStarts[i];
  return effect;
}
GUEST_FUNCTION(kWobblingShellSection, 0xE00B4000, effect_5a_main)

void effect_5a_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kWobblingShellSection, 0xE00B4134, effect_5a_init)

void effect_5a_update(guest::Rdram rdram, EffectObject effect) {
  const Effect5AData p = shell_part(rdram, effect);
  const int32_t kind = p.kind();
  // This comes before the countdown, so an unlimited instance starts to run down in the same
  // update: 16 becomes 15 at once, and 4 becomes 3.
  if (take_end_request(effect))
    p.life() = kind == 1 ? kShellBurstEndLife : kShellEndLife;
  if (p.life() < kShellUnlimited)
    p.life() = p.life() - 1;
  p.age() = next_frame_count(p.age(), kShellAgeRestart);
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    // The bursts take their position from the part, so they are spawned before destroy_instance.
    if (kind == 1) {
      fxlib::load_effect(rdram, kWobblingShellBurstEffectId);
      for (const int32_t burst_kind : {0, 1})
        effects::spawn_effect_5f(rdram, burst_kind, p.x(), p.y() + kShellBurstRise, p.z(), kShellBurstScale,
                                 kShellBurstLife);
    }
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The draw puts alpha in the primitive colour and env_alpha in the environment colour, so both
  // must move together.
  const auto fade = [&](int32_t alpha) {
    p.alpha() = alpha;
    p.env_alpha() = alpha;
  };
  // Kind 0 fades out over its last lives (15 gives 240, 0 gives 0), and a young age overrides that
  // with the fade in, which ends at 16 * 15 + 15 = 255. Other kinds only fade in, reaching 255 at
  // age 3.
  if (kind == 0) {
    if (life < 16)
      fade(16 * life);
    if (age < 16)
      fade(16 * age + 15);
  } else if (age < 4) {
    fade(64 * age + 63);
  }
  // Swings green between 95 and 159 around its starting 127.
  p.green() = guest::trunc_w(fxlib::sin_deg(rdram, static_cast<float>(7 * age)) * 32.0f + 127.0f);
  const float phi = narrowed(static_cast<double>(age) * data::wobbling_shell_phase_step(rdram));
  const float a = 32.0f * fxlib::sin_deg(rdram, 6.0f * phi) * fxlib::sin_deg(rdram, phi) + 256.0f;
  // The sum is grouped as written because single-precision addition rounds at each step. With phi
  // at 0 it gives 32 + 256 + 32 = 320.
  p.pulse() = (32.0f * fxlib::cos_deg(rdram, 2.0f * phi) + a) + 32.0f * fxlib::cos_deg(rdram, phi);
  p.phase() = narrowed(static_cast<double>(p.phase()) + data::wobbling_shell_phase_rate(rdram));
  if (p.phase() >= kShellPhaseTop)
    p.phase() = 0.0f;

  for (int32_t i = 0; i < kWobblingShellParticles; ++i) {
    const int32_t counter = p.particle_counter(i) + 1;
    // A negative counter is a wait: the particle neither moves nor is drawn until it reaches 0.
    p.particle_counter(i) = counter;
    if (counter < 0)
      continue;
    // Birth resets the position and draws drift, rise and size in that order, so swapping the
    // calls would change which value each one gets.
    if (counter == 0) {
      p.particle_x(i) = 0.0f;
      p.particle_y(i) = kShellParticleStartY;
      p.particle_drift(i) =
          narrowed(static_cast<double>(fxlib::game_rand_int(rdram, 10) - 5) * data::wobbling_shell_drift(rdram));
      p.particle_rise(i) = static_cast<float>(fxlib::game_rand_int(rdram, 10) + 2);
      p.particle_size(i) = static_cast<float>(fxlib::game_rand_int(rdram, 10) + 1);
    }
    // The old speeds move the particle first, and only then does drift decay and rise ease towards
    // 10.
    const float drift = p.particle_drift(i), rise = p.particle_rise(i);
    p.particle_y(i) = p.particle_y(i) + rise;
    p.particle_x(i) = p.particle_x(i) + drift;
    p.particle_drift(i) = scaled(drift, data::wobbling_shell_drift_decay(rdram));
    p.particle_rise(i) = narrowed(static_cast<double>(rise) +
                                  static_cast<double>(kShellRiseTarget - rise) * data::wobbling_shell_rise_ease(rdram));
    // Past the top the particle goes back to waiting. A random 3 stores -4, so it is reborn four
    // updates later.
    if (p.particle_y(i) > kShellParticleTopY)
      p.particle_counter(i) = -1 - fxlib::game_rand_int(rdram, 10);
  }
}
GUEST_FUNCTION(kWobblingShellSection, 0xE00B413C, effect_5a_update)

DrawQueueEntry effect_5a_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 20, call::effect_5a_appendGfx.address});
}
GUEST_FUNCTION(kWobblingShellSection, 0xE00B452C, effect_5a_render)

void effect_5a_empty(guest::Rdram) {}
GUEST_FUNCTION(kWobblingShellSection, 0xE00B4574, effect_5a_empty)

void effect_5a_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect5AData p = shell_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
  gfx_append(rdram, gbi::matrix(2, fix_into_next_slot(rdram, m)));

  const guest::addr_t vertices = reserve_in_list(rdram, kShellMeshBytes);
  // The sway follows the game's step counter, not the effect's age, and advances four degrees per
  // step.
  const int32_t turn = 4 * static_cast<int32_t>(game_status(rdram).step_counter().get());
  const auto wobble = [&](int32_t index) {
    return kShellWobble *
           fxlib::sin_deg(rdram, static_cast<float>(call::fxlib_rand_from_table(rdram, 1000, index) + turn));
  };
  for (int32_t k = 0; k < kWobblingShellMeshVertices; ++k) {
    const WobblingShellMeshEntry e = wobbling_shell_mesh(rdram, k);
    float x = kShellMeshUnit * static_cast<float>(e.x()), y = kShellMeshUnit * static_cast<float>(e.y()),
          z = kShellMeshUnit * static_cast<float>(e.z());
    // Vertices at height 0 stay still. For the others, the position picks the phase, so vertices
    // sharing a position sway together and seams stay closed. All three indices are taken before
    // any coordinate changes: (10, 20, 30) gives 3210, 2130 and 1320.
    if (y != 0.0f) {
      const int32_t ix = guest::trunc_w(100.0f * z + 10.0f * y + x);
      const int32_t iy = guest::trunc_w(100.0f * y + 10.0f * x + z);
      const int32_t iz = guest::trunc_w(100.0f * x + y + 10.0f * z);
      x += wobble(ix);
      y += wobble(iy);
      z += wobble(iz);
    }
    const SpriteVertex v(rdram, vertices + SpriteVertex::kSize * static_cast<uint32_t>(k));
    v.x() = static_cast<int16_t>(guest::trunc_w(x));
    v.y() = static_cast<int16_t>(guest::trunc_w(y));
    v.z() = static_cast<int16_t>(guest::trunc_w(z));
    v.s() = e.s();
    v.t() = e.t();
    for (int32_t c = 0; c < 3; ++c)
      v.color(c) = e.rgb(c);
    v.color(3) = kShellMeshAlpha;
  }

  // Undoes the tenfold mesh unit, which lets whole-number vertices sway in tenths: a wobble of 20
  // becomes 2 units. Particles are scaled too, so their start at 240 lies 24 units up.
  fxlib::mtx_scale(rdram, m.address(), kShellModelScale, kShellModelScale, kShellModelScale);
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_env_color(0x0000FF00 | (static_cast<uint32_t>(p.env_alpha().get()) & 0xFF)));
  gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00 | (static_cast<uint32_t>(p.alpha().get()) & 0xFF)));
  gfx_append(rdram, gbi::call_list(kShellParticlesSetup));
  for (int32_t i = 0; i < kWobblingShellParticles; ++i) {
    if (p.particle_counter(i) < 0)
      continue;
    // Each particle pushes its own matrix on top of the scaled one and pops it after its list, so
    // the next starts from the same base.
    fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, 0.0f, p.particle_size(i), p.particle_x(i), p.particle_y(i),
                        0.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kShellParticleList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::call_list(kShellBaseList));
  const auto mesh_alpha =
      static_cast<uint32_t>(guest::trunc_l(static_cast<double>(p.alpha()) * data::wobbling_shell_mesh_alpha(rdram)));
  gfx_append(rdram, gbi::set_prim_color((static_cast<uint32_t>(p.red()) & 0xFF) << 24 |
                                        (static_cast<uint32_t>(p.green()) & 0xFF) << 16 |
                                        (static_cast<uint32_t>(p.blue()) & 0xFF) << 8 | (mesh_alpha & 0xFF)));
  // Both cull bits are cleared before back culling is set, so the result doesn't depend on what
  // the earlier lists left.
  gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack));
  gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryCullBack));
  gfx_append(rdram, gbi::vertex(vertices, kShellLowerVertices, 0));
  gfx_append(rdram, gbi::call_list(kShellLowerList));
  gfx_append(rdram, gbi::vertex(vertices + SpriteVertex::kSize * kShellUpperFirst, kShellUpperVertices, 0));
  gfx_append(rdram, gbi::call_list(kShellUpperList));
  // One pop for the scale matrix and one for the position matrix.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kWobblingShellSection, 0xE00B457C, effect_5a_appendGfx)

}  // namespace game
