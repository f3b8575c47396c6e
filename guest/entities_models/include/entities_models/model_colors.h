#pragma once

// The map models' global blend colour: how far tint mode 1 moves a model toward the
// colour, and the colour itself.

#include "data/entities_models.h"
#include "entities_models/models.h"
#include "gbi/commands.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// The map fog of the current model set (models_init picks the world or battle record).
struct FogSettings : guest::Record<FogSettings, 0x20> {
  using Record::Record;
  GUEST_FIELD(int32_t, enabled, 0x00);
  GUEST_FIELD(int32_t, red, 0x04);
  GUEST_FIELD(int32_t, green, 0x08);
  GUEST_FIELD(int32_t, blue, 0x0C);
  GUEST_FIELD(int32_t, alpha, 0x10);
  GUEST_FIELD(int32_t, near, 0x14);
  GUEST_FIELD(int32_t, far, 0x18);
};
inline constexpr guest::GlobalPointer<FogSettings> fog_settings{0x80153264};

GUEST_DATA(guest::kSection2, 0x8014B74C, model_blend_amount, guest::Global<uint8_t>)  // 255: tint-1 models not drawn
GUEST_DATA(guest::kSection2, 0x8014B74D, model_blend_color, guest::GlobalArray<uint8_t, 3>)
// Tint mode 2 (set c): a primitive colour, a fog colour and its own fog range.
GUEST_DATA(guest::kSection2, 0x8014B750, model_tint_c_prim, guest::GlobalArray<uint8_t, 4>)
GUEST_DATA(guest::kSection2, 0x8014B754, model_tint_c_fog, guest::GlobalArray<uint8_t, 3>)
GUEST_DATA(guest::kSection2, 0x8014B758, model_tint_c_fog_near, guest::Global<int32_t>)
GUEST_DATA(guest::kSection2, 0x8014B75C, model_tint_c_fog_far, guest::Global<int32_t>)
// Tint mode 3 (set b): primitive and environment colours, alpha 255.
GUEST_DATA(guest::kSection2, 0x8014B760, model_tint_b_prim, guest::GlobalArray<uint8_t, 3>)
GUEST_DATA(guest::kSection2, 0x8014B763, model_tint_b_env, guest::GlobalArray<uint8_t, 3>)

// The fog-range command of a near and a far distance; an empty range divides as the
// guest CPU does, without a trap.
gbi::Command fog_range(int32_t near, int32_t far);

void fog_color_set(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha);
void fog_switch_on(guest::Rdram rdram);
void fog_switch_off(guest::Rdram rdram);
void fog_distances_set(guest::Rdram rdram, int32_t near, int32_t far);
void fog_distances_read(guest::Rdram rdram, guest::addr_t near, guest::addr_t far);
void fog_color_read(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                    guest::addr_t alpha);
void model_set_tex_pan_unit(guest::Rdram rdram, Model model, uint8_t unit);
void set_custom_gfx_builders(guest::Rdram rdram, int32_t unit, guest::addr_t pre, guest::addr_t post);
void get_model_tint_color_c(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                            guest::addr_t alpha, guest::addr_t fog_red, guest::addr_t fog_green, guest::addr_t fog_blue,
                            guest::addr_t near, guest::addr_t far);
void set_model_tint_color_b(guest::Rdram rdram, uint8_t prim_red, uint8_t prim_green, uint8_t prim_blue,
                            uint8_t env_red, uint8_t env_green, uint8_t env_blue);
void get_model_tint_color_b(guest::Rdram rdram, guest::addr_t prim_red, guest::addr_t prim_green,
                            guest::addr_t prim_blue, guest::addr_t env_red, guest::addr_t env_green,
                            guest::addr_t env_blue);
// The selectors of the models of a tree position (others 0) or of every other model;
// -1 keeps the unit or the mode.
void model_group_set_tint_modes(guest::Rdram rdram, uint16_t id, int32_t unit, int32_t mode, int32_t others);
int32_t fog_active(guest::Rdram rdram);
// The texture-pan setters: the value of one unit's entry in one table.
void tex_pan_unit_set_u0(guest::Rdram rdram, int32_t unit, int32_t value);
void tex_pan_unit_set_v0(guest::Rdram rdram, int32_t unit, int32_t value);
void tex_pan_unit_set_u1(guest::Rdram rdram, int32_t unit, int32_t value);
void tex_pan_unit_set_v1(guest::Rdram rdram, int32_t unit, int32_t value);
void set_model_blend_color(guest::Rdram rdram, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount);
// The model's custom-list unit and tint mode; -1 keeps either.
void model_set_tint_modes(guest::Rdram rdram, Model model, int32_t custom_unit, int32_t tint_mode);
void all_models_set_tint_mode(guest::Rdram rdram, int32_t mode);
void set_model_tint_color_c(guest::Rdram rdram, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                            uint8_t fog_red, uint8_t fog_green, uint8_t fog_blue, int32_t near, int32_t far);
void custom_gfx_set(guest::Rdram rdram, int32_t slot, guest::addr_t before, guest::addr_t after);
void custom_gfx_build_all(guest::Rdram rdram);
// Scratch space past the loaded textures: its address, or 0 when it does not fit.
guest::addr_t model_buffer_fit(guest::Rdram rdram, uint32_t size);
void get_model_blend_color(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                           guest::addr_t amount);

}  // namespace game
