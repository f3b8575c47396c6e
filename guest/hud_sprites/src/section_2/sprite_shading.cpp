// Sprite shading: the selection and reset of the shading profiles, the light setter,
// the light model that sums the lights reaching a flat sprite, and the display-list
// commands that apply it (the palette rendered by the rasteriser and loaded back).

#include "hud_sprites/sprite_shading.h"

#include <algorithm>
#include <cmath>

#include "calls/hud_sprites.h"
#include "calls/vivezuzor.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

using gbi::TexelFormat;
using gbi::TexelSize;

constexpr uint8_t kAmbientLevel = 50;
constexpr uint8_t kCurrentStrength = 10, kSecondStrength = 20;
// Other-mode H bits 4 to 21 (dither, filter, look-up table, perspective, cycle type).
constexpr gbi::OtherModeField kOtherModeHigh{4, 18};
// One cycle, no perspective, point filter, no look-up table, filtered conversion, no dither.
constexpr uint32_t kPaletteRenderModes = 0x00000CF0;
// Two cycles, perspective, bilinear filter, RGBA16 look-up table, magic-square dither.
constexpr uint32_t kShadedDrawModes = 0x0018AC30;
constexpr uint32_t kOpaqueSurface = 0x0F0A4000;  // opaque surface in both cycles
constexpr uint32_t kPassFirstCycle = 0x0C080000;
// Texel 1 x primitive with alpha texel 0; then (combined - texel 0) x combined alpha + texel 0.
constexpr uint64_t kLightBlendCombine = 0x21FE07F167F27Full;
// (primitive - environment) x texel 0 alpha + environment, alpha 1.
constexpr uint64_t kPaletteCombine = 0x347E6855FEFD7Eull;
// Texel 0 x texel 1, then (shade - environment) x combined + combined; alpha primitive x
// texel 1 or, opaque, texel 1.
constexpr uint64_t kShadedCombine = 0x113480F5FFFE38ull;
constexpr uint64_t kShadedOpaqueCombine = 0x117E80F5FFF438ull;
constexpr uint64_t kUnlitCombine = 0xFF97FFFFFCFE38ull;
constexpr uint64_t kUnlitOpaqueCombine = 0xFFFFFFFFFD7438ull;
constexpr uint32_t kShadeGrey = 0x646464FF;

constexpr uint32_t rgb_word(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(r & 0xFF) << 24 | static_cast<uint32_t>(g & 0xFF) << 16 |
         static_cast<uint32_t>(b & 0xFF) << 8;
}

void reset_profile(ShadingProfile profile, uint8_t strength) {
  for (int32_t i = 0; i < kShadingLights; ++i)
    profile.light(i).flags() = 0;
  profile.flags() = 0;
  for (int i = 0; i < 3; ++i)
    profile.ambient(i) = kAmbientLevel;
  profile.strength() = strength;
}

CameraRecord current_camera(guest::Rdram rdram) { return cameras(rdram, data::current_camera_id(rdram)); }

float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The 12-bit field of a scissor corner: pixels x 4 as the guest converts them.
uint16_t scissor_corner(int32_t pixels) {
  return static_cast<uint16_t>(guest::trunc_w(static_cast<float>(pixels) * 4.0f) & 0xFFF);
}

}  // namespace

void sprite_shading_select_profiles(guest::Rdram rdram) {
  const guest::addr_t current =
      game_status(rdram).in_battle() != 0 ? data::kBattleShadingProfile : data::kFieldShadingProfile;
  shading_profile_current.pointer(rdram) = current;
  shading_profile_second.pointer(rdram) = current + kSecondShadingProfileOffset;
}
GUEST_FUNCTION(guest::kSection2, 0x801480F0, sprite_shading_select_profiles)

void sprite_shading_init(guest::Rdram rdram) {
  call::sprite_shading_select_profiles(rdram);
  reset_profile(shading_profile_current(rdram), kCurrentStrength);
  reset_profile(shading_profile_second(rdram), kSecondStrength);
}
GUEST_FUNCTION(guest::kSection2, 0x80148040, sprite_shading_init)

// An index of 7 or more (or a negative one) places nothing.
void sprite_shading_set_light(guest::Rdram rdram, int32_t index, int32_t flags, float x, float y, float z, int32_t red,
                              int32_t green, int32_t blue, float falloff, int32_t extra) {
  if (static_cast<uint32_t>(index) >= kShadingLights)
    return;
  const ShadingLight light = shading_profile_current(rdram).light(index);
  light.flags() = static_cast<uint8_t>(flags);
  light.position(0) = x;
  light.position(1) = y;
  light.position(2) = z;
  light.color(0) = static_cast<uint8_t>(red);
  light.color(1) = static_cast<uint8_t>(green);
  light.color(2) = static_cast<uint8_t>(blue);
  light.falloff() = falloff;
  light.extra() = static_cast<uint8_t>(extra);
}
GUEST_FUNCTION(guest::kSection2, 0x80148154, sprite_shading_set_light)

// The lights are summed on the two sides of the flat sprite: A (starting at the ambient
// colour) and B on the first side axis, D and E on the second. A light at distance 0
// with a falloff factor, or at a distance with a factor of 0, would divide by zero: it
// contributes nothing.
void sprite_shading_apply(guest::Rdram rdram, guest::addr_t matrix, int32_t s0, int32_t t0, int32_t s1, int32_t t1,
                          int32_t alpha, uint32_t blend) {
  const FloatMatrix m(rdram, matrix);
  const ShadingProfile profile = shading_profile_current(rdram);
  const FloatMatrix camera = current_camera(rdram).projection();
  const float f = -m.m(0, 2) * camera.m(0, 2) + m.m(2, 2) * camera.m(2, 2) < 0.0f ? 1.0f : -1.0f;
  const float v1[3] = {-f * m.m(0, 2), m.m(1, 2), f * m.m(2, 2)};
  const float v2[3] = {-f * m.m(2, 2), m.m(1, 2), -f * m.m(0, 2)};
  const float p[3] = {m.m(3, 0), m.m(3, 1), m.m(3, 2)};
  float a[3], b[3] = {}, d[3] = {}, e[3] = {}, sum[3] = {};
  for (int i = 0; i < 3; ++i)
    a[i] = static_cast<float>(profile.ambient(i).get());

  for (int32_t n = 0; n < kShadingLights; ++n) {
    const ShadingLight light = profile.light(n);
    const uint8_t flags = light.flags();
    if ((flags & ShadingLight::kOn) == 0)
      continue;
    float u[3];
    for (int i = 0; i < 3; ++i)
      u[i] = p[i] - light.position(i);
    const float s = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    const float r = std::sqrt(s);
    for (float& c : u)
      c = s == 0.0f ? 0.0f : c / r;
    float v = 1.0f;
    if ((flags & (ShadingLight::kFalloffLinear | ShadingLight::kFalloffSquared)) != 0) {
      const float term = (flags & ShadingLight::kFalloffLinear) != 0 ? r : s;
      const float k = light.falloff();
      if (term != 0.0f || k != 0.0f) {
        if (term * k == 0.0f)
          continue;
        v = 1.0f / (term * k);
      }
    }
    for (float& c : u)
      c *= v;
    const float intensity = std::min(v, 1.0f);
    for (int i = 0; i < 3; ++i)
      sum[i] += u[i];
    const float e1 = dot(u, v1), e2 = dot(u, v2);
    for (int i = 0; i < 3; ++i) {
      const float color = static_cast<float>(light.color(i).get());
      (e1 > 0.0f ? b : a)[i] += color * std::fabs(e1) * intensity;
      (e2 > 0.0f ? e : d)[i] += color * std::fabs(e2) * intensity;
    }
  }
  const bool lit_side = dot(sum, v2) > 0.0f;
  int32_t first[3], second[3];
  for (int i = 0; i < 3; ++i) {
    first[i] = guest::trunc_w(a[i]);
    second[i] = guest::trunc_w(static_cast<float>(profile.ambient(i).get()) + b[i] + (lit_side ? e[i] : d[i]));
  }
  call::sprite_shading_append_gfx(rdram, matrix, s0, t0, s1, t1, alpha, sum[0], sum[1], sum[2], first[0], first[1],
                                  first[2], second[0], second[1], second[2], profile.strength(), blend);
}
GUEST_FUNCTION(guest::kSection2, 0x801481C4, sprite_shading_apply)

// Renders the 16-entry palette of the light and ambient-side colours into the palette
// buffer, loads it back as palette 1 and sets up the two-cycle combine, with tile 0
// moved toward the light in quarter texels.
void sprite_shading_append_gfx(guest::Rdram rdram, guest::addr_t matrix, int32_t s0, int32_t t0, int32_t s1, int32_t t1,
                               int32_t alpha, float dir_x, float dir_y, float dir_z, int32_t light_r, int32_t light_g,
                               int32_t light_b, int32_t ambient_r, int32_t ambient_g, int32_t ambient_b,
                               int32_t strength, uint32_t blend) {
  const FloatMatrix m(rdram, matrix);
  const CameraRecord camera = current_camera(rdram);
  const float cx = camera.projection().m(0, 2), cz = camera.projection().m(2, 2);
  const float q = dir_x * dir_x + dir_y * dir_y + dir_z * dir_z;
  if (static_cast<double>(q) < 1.0)
    strength = guest::trunc_w(static_cast<float>(strength) * q);
  float n[3] = {0.0f, 0.0f, 0.0f};
  if (q != 0.0f) {
    const float length = std::sqrt(q);
    n[0] = dir_x / length;
    n[1] = dir_y / length;
    n[2] = dir_z / length;
  }
  const auto root = [](float x) { return x == 0.0f ? 0.0f : std::sqrt(x); };
  const float side = cz * m.m(2, 2) - m.m(0, 2) * cx < 0.0f ? 1.0f : -1.0f;
  const float u = (n[2] * cx - cz * n[0]) * static_cast<float>(strength);
  const float v =
      -(m.m(1, 1) * n[1] + root(m.m(0, 1) * m.m(0, 1) + m.m(2, 1) * m.m(2, 1)) * root(n[0] * n[0] + n[2] * n[2])) *
      static_cast<float>(strength);
  const int32_t ds = guest::trunc_w(u * side), dt = guest::trunc_w(v);
  const uint32_t light = rgb_word(std::min(light_r, 255), std::min(light_g, 255), std::min(light_b, 255));
  const uint32_t ambient = rgb_word(std::min(ambient_r, 255), std::min(ambient_g, 255), std::min(ambient_b, 255));
  const gbi::Command light_prim = gbi::set_prim_color(light | static_cast<uint32_t>(alpha & 0xFF));

  gfx_append(rdram, light_prim);
  gfx_append(rdram, gbi::set_combine(kLightBlendCombine));
  gfx_append(rdram, gbi::set_color_image(TexelFormat::Rgba, TexelSize::Bits16, 320, data::kShadingPaletteBuffer));
  gfx_append(rdram, gbi::set_scissor({0, 0, 0, 16 * 4, 1 * 4}));
  gfx_append(rdram, gbi::set_other_mode_h(kOtherModeHigh, kPaletteRenderModes));
  gfx_append(rdram, gbi::set_render_mode(kOpaqueSurface));
  gfx_append(rdram, light_prim);
  gfx_append(rdram, gbi::set_env_color(ambient));
  gfx_append(rdram, gbi::set_combine(kPaletteCombine));
  gfx_append(rdram, gbi::texture_rectangle({2, 0, 0, 16 * 4, 1 * 4}, {0, 0, 4 << 10, 1 << 10}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
  const CameraRecord view = current_camera(rdram);
  const int32_t x = view.screen_x(), y = view.screen_y();
  gfx_append(rdram, gbi::set_scissor({0, scissor_corner(x), scissor_corner(y), scissor_corner(x + view.screen_width()),
                                      scissor_corner(y + view.screen_height())}));
  gfx_append(rdram, gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 1, data::kShadingPaletteBuffer));
  gfx_append(rdram, gbi::tile_sync());
  gfx_append(rdram, gbi::set_tile({.tmem = kShadingPaletteTmem, .tile = kSpriteLoadTile}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tlut({kSpriteLoadTile, 0, 0, 15 * 4, 0}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_other_mode_h(kOtherModeHigh, kShadedDrawModes));
  gfx_append(rdram, gbi::set_render_mode(blend | kPassFirstCycle));
  gfx_append(rdram, gbi::set_env_color(kShadeGrey));
  gfx_append(rdram, gbi::set_combine(alpha == 255 ? kShadedOpaqueCombine : kShadedCombine));
  const auto corner = [](int32_t texel, int32_t shift) { return static_cast<uint16_t>((texel * 4 + shift) & 0xFFF); };
  gfx_append(rdram, gbi::set_tile_size(
                        {0, corner(s0 + 256, ds), corner(t0 + 256, dt), corner(s1 + 255, ds), corner(t1 + 255, dt)}));
}
GUEST_FUNCTION(guest::kSection2, 0x801489B8, sprite_shading_append_gfx)

void sprite_shading_append_unlit(guest::Rdram rdram, guest::addr_t, int32_t, int32_t, int32_t, int32_t, int32_t alpha) {
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha & 0xFF)));
  gfx_append(rdram, gbi::set_combine(alpha == 255 ? kUnlitOpaqueCombine : kUnlitCombine));
}
GUEST_FUNCTION(guest::kSection2, 0x801491E4, sprite_shading_append_unlit)

}  // namespace game
