#pragma once

// Sprite shading: up to seven point lights and an ambient colour in a shading profile
// (one pair of profiles for the field, one for battle), the light model that sums the
// lights reaching a flat sprite, and the commands that apply the result: a 16-entry
// palette rendered by the rasteriser itself and loaded back as palette 1, and a
// two-cycle combine of two texture samples.

#include "data/hud_sprites.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct ShadingLight : guest::Record<ShadingLight, 0x18> {
  using Record::Record;
  static constexpr uint8_t kOn = 0x01;
  static constexpr uint8_t kFalloffLinear = 0x04;
  static constexpr uint8_t kFalloffSquared = 0x08;
  GUEST_FIELD(uint8_t, flags, 0x00);
  GUEST_ARRAY(uint8_t, color, 0x01, 3);
  GUEST_ARRAY(float, position, 0x04, 3);
  GUEST_FIELD(float, falloff, 0x10);
  GUEST_FIELD(uint8_t, extra, 0x14);  // stored by the light setter, read by nothing here
};

inline constexpr int32_t kShadingLights = 7;

struct ShadingProfile : guest::Record<ShadingProfile, 0xB0> {
  using Record::Record;
  static constexpr uint16_t kShaded = 0x1;      // sprites and images are drawn shaded
  static constexpr uint16_t kSilhouette = 0x2;  // a dark silhouette through an offset viewport first
  GUEST_FIELD(uint16_t, flags, 0x00);
  GUEST_SUBRECORDS(ShadingLight, light, 0x04, kShadingLights);
  GUEST_ARRAY(uint8_t, ambient, 0xAC, 3);
  GUEST_FIELD(uint8_t, strength, 0xAF);  // the tile's shift toward the light, in quarter texels
};
// The names the sprite drawing gives the same records.
using SpriteShadingProfile = ShadingProfile;
using SpriteLight = ShadingLight;

inline constexpr guest::GlobalPointer<ShadingProfile> shading_profile_current{0x80151328};
inline constexpr guest::GlobalPointer<ShadingProfile> shading_profile_second{0x801512B0};
GUEST_DATA(guest::kNoSection, 0x801595C0, kFieldShadingProfile, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80159670, kBattleShadingProfile, guest::addr_t)
// The second profile of a mode lies this far after its current one.
inline constexpr uint32_t kSecondShadingProfileOffset = 0x160;
// The 16 colours the rasteriser renders for a shaded sprite and the palette load reads back.
GUEST_DATA(guest::kNoSection, 0x80159880, kShadingPaletteBuffer, guest::addr_t)
// The tile palettes are loaded through, and where a sprite's palette and the rendered
// shading palette (palette 1) lie in texture memory.
inline constexpr uint8_t kSpriteLoadTile = 7;
inline constexpr uint16_t kSpritePaletteTmem = 0x100;
inline constexpr uint16_t kShadingPaletteTmem = 0x110;

void sprite_shading_init(guest::Rdram rdram);
void sprite_shading_select_profiles(guest::Rdram rdram);
void sprite_shading_set_light(guest::Rdram rdram, int32_t index, int32_t flags, float x, float y, float z, int32_t red,
                              int32_t green, int32_t blue, float falloff, int32_t extra);
// Sums the current profile's lights that reach the sprite drawn with `matrix` and hands
// the result to sprite_shading_append_gfx with the texel rectangle, opacity and the
// render-mode word of the second blender cycle.
void sprite_shading_apply(guest::Rdram rdram, guest::addr_t matrix, int32_t s0, int32_t t0, int32_t s1, int32_t t1,
                          int32_t alpha, uint32_t blend);
void sprite_shading_append_gfx(guest::Rdram rdram, guest::addr_t matrix, int32_t s0, int32_t t0, int32_t s1, int32_t t1,
                               int32_t alpha, float dir_x, float dir_y, float dir_z, int32_t light_r, int32_t light_g,
                               int32_t light_b, int32_t ambient_r, int32_t ambient_g, int32_t ambient_b,
                               int32_t strength, uint32_t blend);
void sprite_shading_append_unlit(guest::Rdram rdram, guest::addr_t matrix, int32_t s0, int32_t t0, int32_t s1,
                                 int32_t t1, int32_t alpha);

}  // namespace game
