// Effect 0x5c, the keyframed sprite cluster: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/keyframed_cluster.h"

#include "../overlay_forms.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws one central sprite and several rows of smaller ones that follow keyframe tables, with kind
// choosing the long or the short table. The update only advances age, life and the opening fade.
// The draw derives each sprite's phase from age and uses life to let running cycles finish, so no
// per-sprite state is stored. An ended instance thins out sprite by sprite, not through its alpha.
constexpr int32_t kClusterUnlimited = 1000, kClusterEndLife = 16, kClusterFadeFrames = 8;
constexpr int32_t kClusterPrim[3] = {70, 180, 255}, kClusterEnv[3] = {255, 255, 255};
constexpr int32_t kClusterPhasesPerFrame = 5;
constexpr float kClusterRowLift = 10.0f;
constexpr uint32_t kClusterSetupList = 0x09000280, kClusterCentreList = 0x09000348, kClusterRowList = 0x09000328;

Effect5CData cluster_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect5CData>(rdram, effect, 0);
}

// Packs the colour into the upper three bytes and leaves the lowest at zero, so that callers can
// OR in an alpha. The masks keep an out-of-range component from spilling into its neighbour.
uint32_t cluster_rgb(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(r) & 0xFF) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8;
}

// The keyframe of row `row` at `phase` in the kind's table of `phases` per row.
ClusterKeyframe cluster_key(guest::Rdram rdram, int32_t kind, int32_t phases, int32_t row, int32_t phase) {
  const int32_t at = row * phases + phase;
  return kind == 0 ? keyframed_cluster_long_keys(rdram, at) : keyframed_cluster_short_keys(rdram, at);
}

// Keyframes hold scales as whole numbers, and unit turns them into factors.
float key_scale(int16_t v, double unit) { return scaled(static_cast<float>(v), unit); }

}  // namespace

EffectObject effect_5c_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kKeyframedClusterEffectId,
                   {call::effect_5c_init.address, call::effect_5c_update.address, call::effect_5c_render.address});
  const Effect5CData p = alloc_effect_parts<Effect5CData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.age() = 0;
  // A duration of zero or less becomes 1000, which the update doesn't count down.
  p.life() = duration > 0 ? duration : kClusterUnlimited;
  p.alpha() = 255;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.prim_red() = kClusterPrim[0];
  p.prim_green() = kClusterPrim[1];
  p.prim_blue() = kClusterPrim[2];
  p.scale() = scale;
  p.env_red() = kClusterEnv[0];
  p.env_green() = kClusterEnv[1];
  p.env_blue() = kClusterEnv[2];
  p.angle() = 0.0f;
  p.x_scale() = 1.0f;
  p.y_scale() = 1.0f;
  return effect;
}
GUEST_FUNCTION(kKeyframedClusterSection, 0xE00B8000, effect_5c_main)

void effect_5c_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kKeyframedClusterSection, 0xE00B812C, effect_5c_init)

void effect_5c_update(guest::Rdram rdram, EffectObject effect) {
  const Effect5CData p = cluster_part(rdram, effect);
  // Handled before the countdown, so life is already 15 when this update ends.
  if (take_end_request(effect))
    p.life() = kClusterEndLife;
  if (p.life() < kClusterUnlimited)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t age = p.age();
  // Age 1 gives 63 and age 7 gives 255. Later updates leave the alpha there.
  if (age < kClusterFadeFrames)
    p.alpha() = age * 32 + 31;
}
GUEST_FUNCTION(kKeyframedClusterSection, 0xE00B8134, effect_5c_update)

DrawQueueEntry effect_5c_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_5c_appendGfx.address});
}
GUEST_FUNCTION(kKeyframedClusterSection, 0xE00B81B8, effect_5c_render)

void effect_5c_empty(guest::Rdram) {}
GUEST_FUNCTION(kKeyframedClusterSection, 0xE00B8200, effect_5c_empty)

void effect_5c_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect5CData p = cluster_part(rdram, effect);
  const int32_t kind = p.kind();
  // This count is both the cycle length and the row stride of the table, so it must match the
  // table that cluster_key picks for the same kind.
  const int32_t phases = kind == 0 ? kKeyframedClusterLongPhases : kKeyframedClusterShortPhases;
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), s = frame.alloc<FloatMatrix>();
  const float scale = p.scale();
  fxlib::mtx_translate(rdram, t.address(), p.x(), p.y(), p.z());
  fxlib::mtx_scale(rdram, s.address(), scale, scale, scale);
  fxlib::mtx_multiply(rdram, s.address(), t.address(), t.address());
  gfx_append(rdram, gbi::matrix(2, fix_into_next_slot(rdram, t)));
  // Multiplies the loaded matrix in place without a push, so it needs no pop of its own.
  gfx_append(rdram, gbi::matrix(1, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::call_list(kClusterSetupList));

  fxlib::mtx_rotate(rdram, t.address(), p.angle(), 0.0f, 0.0f, 1.0f);
  fxlib::mtx_scale(rdram, s.address(), p.x_scale(), p.y_scale(), 1.0f);
  fxlib::mtx_multiply(rdram, s.address(), t.address(), t.address());
  // Pushed on top of the billboard matrix, so its spin and stretch apply to the centre and the
  // rows alike.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, t)));

  const auto alpha = static_cast<uint32_t>(p.alpha().get());
  const uint32_t prim = cluster_rgb(p.prim_red(), p.prim_green(), p.prim_blue());
  gfx_append(rdram, gbi::set_env_color(cluster_rgb(p.env_red(), p.env_green(), p.env_blue()) | (alpha & 0xFF)));
  // The central sprite's fade-out test compares the life with a phase the draw never
  // sets; it is taken as the last phase, so the central sprite shows while the
  // instance lives.
  const int32_t life = p.life();
  if (life >= 0) {
    gfx_append(rdram, gbi::set_prim_color(prim | (alpha & 0xFF)));
    gfx_append(rdram, gbi::call_list(kClusterCentreList));
  }

  const int32_t age = p.age();
  const double unit = data::keyframed_cluster_scale_unit(rdram);
  // Sprites in a row sit two phases apart and each advances one phase per frame, wrapping at the
  // end. With 10 phases and age 3 they would be at 3, 5, 7, 9 and 1.
  for (int32_t j = 0; j < phases / 2; ++j) {
    const int32_t phase = guest::divide<int32_t>(age + 2 * j, phases).remainder;
    for (int32_t row = 0; row < kKeyframedClusterRows; ++row) {
      // The first test opens the cluster gradually: at age 1 only phases up to 5 show. The second
      // hides a sprite that can't finish its cycle in the life left: with 10 phases, phase 3 needs
      // a life of at least 6.
      if (!(kClusterPhasesPerFrame * age >= phase && life >= phases - 1 - phase))
        continue;
      const ClusterKeyframe e = cluster_key(rdram, kind, phases, row, phase);
      // Position and angle come from the sprite's own row, but scale and opacity come from row 0,
      // so sprites at the same phase match across rows.
      const ClusterKeyframe e0 = cluster_key(rdram, kind, phases, 0, phase);
      fxlib::mtx_translate(rdram, t.address(), static_cast<float>(e.x()), static_cast<float>(e.y()) + kClusterRowLift,
                           0.0f);
      fxlib::mtx_scale(rdram, s.address(), key_scale(e0.x_scale(), unit), key_scale(e0.y_scale(), unit), 1.0f);
      fxlib::mtx_multiply(rdram, s.address(), t.address(), t.address());
      // The mask wraps the index into eight base angles: row 5 with j 4 uses entry 1.
      const float turn = static_cast<float>(data::keyframed_cluster_base_angles(rdram, (row + j) & 7).get()) +
                         static_cast<float>(e.angle());
      fxlib::mtx_rotate(rdram, s.address(), turn, 0.0f, 0.0f, 1.0f);
      // The rotation is put in front of the earlier product, so a sprite is turned first, then
      // stretched, then moved into place.
      fxlib::mtx_multiply(rdram, s.address(), t.address(), t.address());
      gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, t)));
      // Scales the instance alpha by the keyframe's opacity in 256ths: 255 with 128 gives 127.
      gfx_append(rdram, gbi::set_prim_color(prim | (((alpha * e0.opacity()) >> 8) & 0xFF)));
      gfx_append(rdram, gbi::call_list(kClusterRowList));
      gfx_append(rdram, gbi::pop_matrix(1));
    }
  }
  // These match the pushes of the position matrix and the spin matrix. Each row sprite has already
  // popped its own.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kKeyframedClusterSection, 0xE00B8208, effect_5c_appendGfx)

}  // namespace game
