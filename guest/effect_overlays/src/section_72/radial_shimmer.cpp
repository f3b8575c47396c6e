// Effect 0x33, the radial shimmer: the entry, update, render and draw of its overlay.

#include "effect_overlays/radial_shimmer.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Holds only until the first update, which replaces it with the size the caller gave.
constexpr float kShimmerStartSize = 10.0f;
// An end request sets the life to 16, above the fade-out's limit of 6. The shimmer therefore stays
// for a while first: the fade begins 11 updates after the request, when the life reaches 5.
constexpr int32_t kShimmerFadeIn = 10, kShimmerFadeOut = 6, kShimmerEndLife = 16;
constexpr float kShimmerTileWrap = 512.0f;  // a t offset below 0 gains this
constexpr float kShimmerNear = 4.0f, kShimmerFar = 16384.0f;
constexpr uint16_t kShimmerTileWidth = 252;
constexpr uint32_t kShimmerEnvAlpha = 0x7F;

// What a kind sets: the tiles' speeds and t offsets, the view and the colours. A row
// whose tile-0 t speed is per duration scrolls 128 over the instance's life.
struct ShimmerLook {
  float s0_speed, s1_speed, t0, t0_speed, t1, t1_speed;
  bool t0_speed_per_duration;
  // The angle of the perspective the draw builds, and the z at which it places the model in front
  // of it.
  float fov, depth;
  uint8_t prim[3], env[3];
  uint16_t t_extent;  // of both tiles, in quarter texels
};
constexpr uint8_t kShimmerYellow[3] = {255, 255, 0}, kShimmerWhite[3] = {255, 255, 255},
                  kShimmerGrey[3] = {235, 235, 235};
// The defaults are those most rows share: yellow over white, an angle of 50, depth 0 and fixed t
// speeds. The far and last looks start from this and change fields afterwards.
constexpr ShimmerLook shimmer_look(float s0, float s1, float t0, float t0_speed, float t1, float t1_speed,
                                   const uint8_t (&prim)[3] = kShimmerYellow, const uint8_t (&env)[3] = kShimmerWhite,
                                   uint16_t t_extent = 0x7FC) {
  return {s0,
          s1,
          t0,
          t0_speed,
          t1,
          t1_speed,
          false,
          50.0f,
          0.0f,
          {prim[0], prim[1], prim[2]},
          {env[0], env[1], env[2]},
          t_extent};
}
// Only tile 0's t moves in these looks. It starts at 128 and gains 128 over the duration, ending
// at 256; with a duration of 32 that is 4 per update.
constexpr ShimmerLook far_shimmer_look(float fov, float depth, float t0 = 128.0f) {
  ShimmerLook l = shimmer_look(0.0f, 0.0f, t0, 0.0f, 0.0f, 0.0f);
  l.t0_speed_per_duration = true;
  l.fov = fov;
  l.depth = depth;
  return l;
}
constexpr ShimmerLook last_shimmer_look() {
  ShimmerLook l = shimmer_look(7.0f, 0.0f, 4.0f, 0.0f, 0.0f, 3.5f);
  l.fov = 20.0f;
  l.depth = -106.0f;
  return l;
}
constexpr uint8_t kShimmerGreen[3] = {20, 200, 32}, kShimmerOrange[3] = {255, 100, 32}, kShimmerGold[3] = {215, 208, 0},
                  kShimmerLime[3] = {215, 255, 0}, kShimmerBlue[3] = {7, 0, 216}, kShimmerPaleLime[3] = {228, 255, 0};
// The row number is the kind, and the draw uses the same number for its set-up and part lists, so
// rows can't be reordered or inserted without changing those tables as well. The last row also
// serves the kinds outside the table.
constexpr ShimmerLook kShimmerLooks[kRadialShimmerKinds] = {
    far_shimmer_look(70.0f, -100.0f),
    far_shimmer_look(70.0f, -100.0f),
    shimmer_look(7, 3, 0, -3, 0, -7),
    shimmer_look(7, -3, 256, -3, 256, -4, kShimmerGrey),
    shimmer_look(7, -3, 0, -3, 0, -5, kShimmerGreen),
    shimmer_look(7, 3, 0, 3, 0, 5),
    shimmer_look(7, -3, 0, 3, 0, 4, kShimmerGrey),
    shimmer_look(7, -3, 0, 3, 0, 5, kShimmerOrange),
    shimmer_look(7, -3, 0, -3, 0, -2, kShimmerGold, kShimmerLime, 0x1FC),
    far_shimmer_look(50.0f, -100.0f),
    shimmer_look(7, -3, 0, -3, 0, -2, kShimmerBlue, kShimmerPaleLime),
    shimmer_look(7, -3, 0, 8, 0, 6, kShimmerBlue, kShimmerPaleLime, 0x3FC),
    shimmer_look(7, -5, 0, -3, 0, -4),
    shimmer_look(7, -5, 0, -3, 0, -4),
    last_shimmer_look(),
};

RadialShimmerData shimmer_of(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<RadialShimmerData>(rdram, effect, i);
}

// Only a negative sum is brought back, and by one wrap: t = 0 with speed -3 gives 509. Speeds must
// therefore stay above -512. A rising t is left as it is.
float shimmer_scrolled_t(float t, float speed) {
  const float v = t + speed;
  return v < 0.0f ? v + kShimmerTileWrap : v;
}

// The far corner is the truncated near corner plus the width or extent, so the window keeps its
// size as it scrolls: s = 7 spans 7 to 259. The sums are unsigned, so a negative s wraps in a
// defined way before tile_field takes it.
gbi::Command shimmer_tile(uint8_t tile, float s, float t, uint16_t extent) {
  const auto s0 = static_cast<uint32_t>(guest::trunc_w(s)), t0 = static_cast<uint32_t>(guest::trunc_w(t));
  return gbi::set_tile_size(
      {tile, tile_field(s0), tile_field(t0), tile_field(s0 + kShimmerTileWidth), tile_field(t0 + extent)});
}

// Red goes to the top byte and blue to the third; the low byte stays 0 so that the caller can put
// an alpha there. Yellow gives 0xFFFF0000.
uint32_t shimmer_rgb(const RadialShimmerData& p, bool environment) {
  uint32_t word = 0;
  for (uint32_t k = 0; k < 3; ++k)
    word |= uint32_t{(environment ? p.env_rgb(k) : p.prim_rgb(k)).get()} << (24 - 8 * k);
  return word;
}

}  // namespace

EffectObject radial_shimmer_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size,
                                 int32_t duration) {
  const EffectObject effect = spawn_effect(
      rdram, kRadialShimmerEffectId,
      {call::radial_shimmer_init.address, call::radial_shimmer_update.address, call::radial_shimmer_render.address});
  // The block is taken as allocated, so each field that the update or draw reads has to be set
  // below.
  const RadialShimmerData p = alloc_effect_parts<RadialShimmerData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  // The kind's row: the test is unsigned, so negative kinds and those above 14 take the last.
  const ShimmerLook& l = kShimmerLooks[kind_index(kind, kRadialShimmerKinds)];
  // The kind is kept as given, not as a row number; the draw maps it through kind_index again and
  // so arrives at the same row.
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // A placeholder: the first update overwrites these with the projected position.
  p.screen_x() = x;
  p.screen_y() = y;
  p.screen_z() = z;
  p.life() = duration;
  p.age() = 0;
  // Starts invisible; the first update brings the alpha to 25.
  p.alpha() = 0;
  p.size() = size;
  p.drawn_size() = kShimmerStartSize;
  p.fov() = l.fov;
  p.depth() = l.depth;
  p.tile0_s() = 0.0f;
  p.tile1_s() = 0.0f;
  p.tile0_s_speed() = l.s0_speed;
  p.tile1_s_speed() = l.s1_speed;
  p.tile0_t() = l.t0;
  // Spreads a scroll of 128 evenly over the life: a duration of 64 gives 2 per update. Other rows
  // don't divide by the duration at all.
  p.tile0_t_speed() = l.t0_speed_per_duration ? 128.0f / static_cast<float>(duration) : l.t0_speed;
  p.tile1_t() = l.t1;
  p.tile1_t_speed() = l.t1_speed;
  for (uint32_t k = 0; k < 3; ++k) {
    p.prim_rgb(k) = l.prim[k];
    p.env_rgb(k) = l.env[k];
  }
  return effect;
}
GUEST_FUNCTION(kRadialShimmerSection, 0xE0066000, radial_shimmer_main)

void radial_shimmer_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRadialShimmerSection, 0xE0066490, radial_shimmer_init)

void radial_shimmer_update(guest::Rdram rdram, EffectObject effect) {
  const RadialShimmerData p = shimmer_of(rdram, effect, 0);
  p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  // Comes after the countdown and before the life is read below, so the tests of this same update
  // see 16. It replaces whatever life was left, whether more or less.
  if (take_end_request(effect))
    p.life() = kShimmerEndLife;
  const int32_t life = p.life(), age = p.age();
  // Life 0 is still a live update, with alpha 0; the instance goes on the next one.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Integer steps: age 1 gives 25, age 5 gives 127 and age 10 gives 255. After that the alpha is
  // left alone until the fade-out.
  if (age <= kShimmerFadeIn)
    p.alpha() = age * 255 / kShimmerFadeIn;
  // Tested second, so it overrides the fade-in when the life is so short that both apply. Life 5
  // gives 212, life 1 gives 42 and life 0 gives 0.
  if (life < kShimmerFadeOut)
    p.alpha() = life * 255 / kShimmerFadeOut;
  p.drawn_size() = p.size();

  {
    // The 16 bytes receive the transformed x, y, z and w in turn, and are needed only within this
    // block.
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(16);
    const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
    fxlib::camera_transform_point(rdram, camera.projection().address(), p.x(), p.y(), p.z(), 1.0f, out, out + 4,
                                  out + 8, out + 12);
    // The perspective divide: x and y divided by w are screen coordinates, from -1 to 1 for a
    // point inside the view.
    const float inverse_w = 1.0f / guest::load<float>(rdram, out + 12);
    p.screen_x() = inverse_w * guest::load<float>(rdram, out);
    p.screen_y() = inverse_w * guest::load<float>(rdram, out + 4);
    // The draw's translation uses this z, and 0 keeps it from shifting the depth.
    p.screen_z() = 0.0f;
  }

  // The s offsets run on without a wrap; only the t offsets go through the wrapping helper.
  p.tile0_s() = p.tile0_s() + p.tile0_s_speed();
  p.tile1_s() = p.tile1_s() + p.tile1_s_speed();
  p.tile0_t() = shimmer_scrolled_t(p.tile0_t(), p.tile0_t_speed());
  p.tile1_t() = shimmer_scrolled_t(p.tile1_t(), p.tile1_t_speed());
}
GUEST_FUNCTION(kRadialShimmerSection, 0xE0066498, radial_shimmer_update)

DrawQueueEntry radial_shimmer_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::radial_shimmer_appendGfx.address});
}
GUEST_FUNCTION(kRadialShimmerSection, 0xE006672C, radial_shimmer_render)

void radial_shimmer_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const RadialShimmerData p = shimmer_of(rdram, effect, 0);
  // A kind outside the tables draws with the last kind's lists, as it took its look.
  const int32_t row = kind_index(p.kind(), kRadialShimmerKinds);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const guest::addr_t norm = frame.bytes(4);  // the perspective's normalisation, not used
  // The projection is built back to front: a vertex meets the perspective first, then the scale,
  // then this translation. The translation is thereby multiplied by the vertex's w, and after the
  // divide it moves the picture by exactly screen_x and screen_y.
  fxlib::mtx_translate(rdram, m.address(), p.screen_x(), p.screen_y(), p.screen_z());
  fxlib::mtx_scale(rdram, step.address(), p.drawn_size(), p.drawn_size(), 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  // The ratio of the camera's own view, so the shape isn't stretched when that view has other
  // proportions.
  const float aspect = static_cast<float>(camera.screen_width()) / static_cast<float>(camera.screen_height());
  fxlib::mtx_perspective(rdram, step.address(), norm, p.fov(), aspect, kShimmerNear, kShimmerFar, 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  // Replaces the projection for everything that follows, which is why the end of this function has
  // to load the camera's again.
  gfx_append(rdram, load_projection(fix_into_next_slot(rdram, m)));
  // The model matrix is loaded, not multiplied, and holds the depth alone. The place on the screen
  // comes wholly from the projection above.
  fxlib::mtx_translate(rdram, m.address(), 0.0f, 0.0f, p.depth());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));

  // The environment alpha is the same for each kind and does not fade; only the primitive alpha
  // carries the fade.
  gfx_append(rdram, gbi::set_env_color(shimmer_rgb(p, true) | kShimmerEnvAlpha));
  gfx_append(rdram, gbi::call_list(data::radial_shimmer_setup_lists(rdram, row)));
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const RadialShimmerData q = shimmer_of(rdram, effect, i);
    // The extent is read from the look table and not from the part, so it must use the same row as
    // the lists.
    const uint16_t extent = kShimmerLooks[row].t_extent;
    gfx_append(rdram, gbi::set_prim_color(shimmer_rgb(q, false) | (static_cast<uint32_t>(q.alpha()) & 0xFF)));
    gfx_append(rdram, shimmer_tile(0, q.tile0_s(), q.tile0_t(), extent));
    gfx_append(rdram, shimmer_tile(1, q.tile1_s(), q.tile1_t(), extent));
    gfx_append(rdram, gbi::call_list(data::radial_shimmer_part_lists(rdram, row)));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  // Puts back the current camera's projection from the pool, where the matrices lie 64 bytes apart
  // by camera id. Without it, later drawing would go through the shimmer's own perspective.
  gfx_append(rdram, load_projection(data::display_list_pool(rdram) + kPoolCameraProjection +
                                    64 * static_cast<uint32_t>(data::current_camera_id(rdram))));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kRadialShimmerSection, 0xE0066770, radial_shimmer_appendGfx)

}  // namespace game
