// The models' render settings: fog, texture panning, tint modes and colours, the custom
// display lists and the scratch space left in the model buffer.

#include "entities_models/model_colors.h"

#include "calls/entities_models.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// The size of the whole model buffer in bytes, against which model_buffer_fit measures requests.
constexpr uint32_t kModelBufferSize = 0x28000;

// Both tables that use this hold two words for each slot: the list or builder for before at 2 *
// slot, and the one for after at 2 * slot + 1.
guest::Field<uint32_t> custom_word(guest::Rdram rdram, guest::addr_t table, int32_t word) {
  return guest::Field<uint32_t>(rdram, table + 4u * static_cast<uint32_t>(word));
}

}  // namespace

// Packs the fog multiplier into the upper half of the word and the offset into the lower. Near 800
// and far 1000 give a span of 200, a multiplier of 640 and an offset of -384, so the word is
// 0x0280FE80.
gbi::Command fog_range(int32_t near, int32_t far) {
  const int32_t span = guest::sub32(far, near);
  const int32_t multiplier = guest::divide<int32_t>(128000, span).quotient;
  const int32_t offset = guest::divide<int32_t>((500 - near) * 256, span).quotient;
  // The mask keeps the sign bits of a negative offset, as with any near above 500, from
  // overwriting the multiplier.
  return gbi::move_word(gbi::kMoveWordFog, 0,
                        static_cast<uint32_t>(multiplier) << 16 | (static_cast<uint32_t>(offset) & 0xFFFF));
}

void fog_color_set(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
  // The four components are kept as 32-bit values, not bytes, and fog_color_read hands them back
  // at that width.
  const FogSettings fog = fog_settings(rdram);
  fog.red() = red;
  fog.green() = green;
  fog.blue() = blue;
  fog.alpha() = alpha;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BB88, fog_color_set)

int32_t fog_active(guest::Rdram rdram) { return fog_settings(rdram).enabled(); }
GUEST_FUNCTION(guest::kSection2, 0x8011BBA4, fog_active)

void tex_pan_unit_set_u0(guest::Rdram rdram, int32_t unit, int32_t value) { data::texture_pan_u0(rdram, unit) = value; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC1C, tex_pan_unit_set_u0)

void tex_pan_unit_set_v0(guest::Rdram rdram, int32_t unit, int32_t value) { data::texture_pan_v0(rdram, unit) = value; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC34, tex_pan_unit_set_v0)

void tex_pan_unit_set_u1(guest::Rdram rdram, int32_t unit, int32_t value) { data::texture_pan_u1(rdram, unit) = value; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC4C, tex_pan_unit_set_u1)

void tex_pan_unit_set_v1(guest::Rdram rdram, int32_t unit, int32_t value) { data::texture_pan_v1(rdram, unit) = value; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC64, tex_pan_unit_set_v1)

void model_set_tint_modes(guest::Rdram rdram, Model model, int32_t custom_unit, int32_t tint_mode) {
  // One byte holds both choices: the custom display list unit in the low four bits, the tint mode
  // in the high four. An argument of -1 keeps its half, so 0x25 with unit -1 and mode 3 becomes
  // 0x35. Other values are cut to four bits, so 17 acts as 1.
  const uint8_t old = model.selectors();
  const uint32_t low = custom_unit == -1 ? old & 0xFu : static_cast<uint32_t>(custom_unit) & 0xF;
  const uint32_t high = tint_mode == -1 ? old >> 4 : static_cast<uint32_t>(tint_mode) & 0xF;
  (void)rdram;
  model.selectors() = static_cast<uint8_t>(high << 4 | low);
}
GUEST_FUNCTION(guest::kSection2, 0x8011BC7C, model_set_tint_modes)

void all_models_set_tint_mode(guest::Rdram rdram, int32_t mode) {
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const Model model = call::model_lookup(rdram, i);
    // The -1 keeps each model's custom list unit, so only the tint mode changes.
    if (!model.is_null())
      call::model_set_tint_modes(rdram, model, -1, mode);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011D82C, all_models_set_tint_mode)

void set_model_blend_color(guest::Rdram rdram, uint8_t red, uint8_t green, uint8_t blue, uint8_t amount) {
  // One colour and amount shared by all models, not a setting of a single model.
  data::model_blend_color(rdram, 0) = red;
  data::model_blend_color(rdram, 1) = green;
  data::model_blend_color(rdram, 2) = blue;
  data::model_blend_amount(rdram) = amount;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BE5C, set_model_blend_color)

void get_model_blend_color(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                           guest::addr_t amount) {
  guest::store<uint8_t>(rdram, red, data::model_blend_color(rdram, 0));
  guest::store<uint8_t>(rdram, green, data::model_blend_color(rdram, 1));
  guest::store<uint8_t>(rdram, blue, data::model_blend_color(rdram, 2));
  guest::store<uint8_t>(rdram, amount, data::model_blend_amount(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x8011BE80, get_model_blend_color)

void set_model_tint_color_c(guest::Rdram rdram, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                            uint8_t fog_red, uint8_t fog_green, uint8_t fog_blue, int32_t near, int32_t far) {
  // The first colour has an alpha and the fog colour has none, hence four rounds in one loop and
  // three in the other.
  const uint8_t prim[] = {red, green, blue, alpha}, fog[] = {fog_red, fog_green, fog_blue};
  for (int32_t i = 0; i < 4; ++i)
    data::model_tint_c_prim(rdram, i) = prim[i];
  for (int32_t i = 0; i < 3; ++i)
    data::model_tint_c_fog(rdram, i) = fog[i];
  data::model_tint_c_fog_near(rdram) = near;
  data::model_tint_c_fog_far(rdram) = far;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BEB4, set_model_tint_color_c)

void custom_gfx_set(guest::Rdram rdram, int32_t slot, guest::addr_t before, guest::addr_t after) {
  // Sets finished lists directly. Where a builder is also registered for the slot and side, the
  // next custom_gfx_build_all replaces the address set here.
  custom_word(rdram, data::current_custom_gfx(rdram), 2 * slot) = before;
  custom_word(rdram, data::current_custom_gfx(rdram), 2 * slot + 1) = after;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BCB4, custom_gfx_set)

// The lists are built inside the frame's list behind a branch that skips them; they are
// reached only through calls.
void custom_gfx_build_all(guest::Rdram rdram) {
  // Leaves room for one 8-byte command; the branch can be written only at the end, once it is
  // known where the lists stop.
  const guest::addr_t branch = data::display_list_head(rdram);
  data::display_list_head(rdram) = branch + 8;
  for (int32_t slot = 0; slot < kCustomGfxUnits; ++slot) {
    for (int32_t side = 0; side < 2; ++side) {
      const guest::addr_t builder = custom_word(rdram, data::current_custom_gfx_builders(rdram), 2 * slot + side);
      // Without a builder the entry in the list table stays as it is, so a list set through
      // custom_gfx_set survives.
      if (builder == 0)
        continue;
      // Taken before the builder runs, because the builder appends at the head and so moves it
      // past the start of its list.
      custom_word(rdram, data::current_custom_gfx(rdram), 2 * slot + side) = data::display_list_head(rdram);
      guest::call_pointer<void(int32_t)>(rdram, builder, slot);
      // Ends the list so that a call to it returns to the caller; without it the drawing would run
      // on into the next list.
      gfx_append(rdram, gbi::end_list());
    }
  }
  // Makes the frame's own list jump over everything built here. With no builders at all, it
  // branches to the command right behind itself.
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));
}
GUEST_FUNCTION(guest::kSection2, 0x8011BCEC, custom_gfx_build_all)

guest::addr_t model_buffer_fit(guest::Rdram rdram, uint32_t size) {
  // The used part is rounded up to a multiple of 64, which keeps the result 64-byte aligned
  // relative to the buffer's start: 100 bytes used count as 128.
  const uint32_t used = (data::texture_cursor(rdram) - data::model_buffer_base(rdram) + 63) & ~63u;
  // Nothing is reserved, as the cursor stays where it is: a second call with no texture loaded in
  // between gives the same address. A request that exactly fills the buffer still fits; a larger
  // one yields 0.
  return size + used <= kModelBufferSize ? data::model_buffer_base(rdram) + used : 0u;
}
GUEST_FUNCTION(guest::kSection2, 0x8011D7E4, model_buffer_fit)

void fog_switch_on(guest::Rdram rdram) { fog_settings(rdram).enabled() = 1; }
GUEST_FUNCTION(guest::kSection2, 0x8011BB50, fog_switch_on)

void fog_switch_off(guest::Rdram rdram) { fog_settings(rdram).enabled() = 0; }
GUEST_FUNCTION(guest::kSection2, 0x8011BB64, fog_switch_off)

void fog_distances_set(guest::Rdram rdram, int32_t near, int32_t far) {
  // Only stores the distances; whether fog is on is a separate setting, so they can be set while
  // it is off.
  fog_settings(rdram).near() = near;
  fog_settings(rdram).far() = far;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BB74, fog_distances_set)

void fog_distances_read(guest::Rdram rdram, guest::addr_t near, guest::addr_t far) {
  // Writes full 32-bit words through guest addresses, so each must point to room for four bytes.
  guest::store<int32_t>(rdram, near, fog_settings(rdram).near());
  guest::store<int32_t>(rdram, far, fog_settings(rdram).far());
}
GUEST_FUNCTION(guest::kSection2, 0x8011BBB4, fog_distances_read)

void fog_color_read(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                    guest::addr_t alpha) {
  const FogSettings fog = fog_settings(rdram);
  guest::store<int32_t>(rdram, red, fog.red());
  guest::store<int32_t>(rdram, green, fog.green());
  guest::store<int32_t>(rdram, blue, fog.blue());
  guest::store<int32_t>(rdram, alpha, fog.alpha());
}
GUEST_FUNCTION(guest::kSection2, 0x8011BBD8, fog_color_read)

void model_set_tex_pan_unit(guest::Rdram, Model model, uint8_t unit) { model.texture_pan_unit() = unit; }
GUEST_FUNCTION(guest::kSection2, 0x8011BC14, model_set_tex_pan_unit)

void set_custom_gfx_builders(guest::Rdram rdram, int32_t unit, guest::addr_t pre, guest::addr_t post) {
  // Only registers the builders; their lists come into being at the next custom_gfx_build_all.
  // Passing 0 takes a builder away but leaves the last address in the list table.
  custom_word(rdram, data::current_custom_gfx_builders(rdram), 2 * unit) = pre;
  custom_word(rdram, data::current_custom_gfx_builders(rdram), 2 * unit + 1) = post;
}
GUEST_FUNCTION(guest::kSection2, 0x8011BCD0, set_custom_gfx_builders)

void get_model_tint_color_c(guest::Rdram rdram, guest::addr_t red, guest::addr_t green, guest::addr_t blue,
                            guest::addr_t alpha, guest::addr_t fog_red, guest::addr_t fog_green, guest::addr_t fog_blue,
                            guest::addr_t near, guest::addr_t far) {
  // The colour parts are written as single bytes, but the two distances as 32-bit words, so the
  // caller's variables must match those sizes.
  const guest::addr_t prim[] = {red, green, blue, alpha}, fog[] = {fog_red, fog_green, fog_blue};
  for (int32_t i = 0; i < 4; ++i)
    guest::store<uint8_t>(rdram, prim[i], data::model_tint_c_prim(rdram, i));
  for (int32_t i = 0; i < 3; ++i)
    guest::store<uint8_t>(rdram, fog[i], data::model_tint_c_fog(rdram, i));
  guest::store<int32_t>(rdram, near, data::model_tint_c_fog_near(rdram));
  guest::store<int32_t>(rdram, far, data::model_tint_c_fog_far(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x8011BF14, get_model_tint_color_c)

void set_model_tint_color_b(guest::Rdram rdram, uint8_t prim_red, uint8_t prim_green, uint8_t prim_blue,
                            uint8_t env_red, uint8_t env_green, uint8_t env_blue) {
  // This tint has two colours of three bytes each and, unlike tint C, no alpha and no distances.
  const uint8_t prim[] = {prim_red, prim_green, prim_blue}, env[] = {env_red, env_green, env_blue};
  for (int32_t i = 0; i < 3; ++i) {
    data::model_tint_b_prim(rdram, i) = prim[i];
    data::model_tint_b_env(rdram, i) = env[i];
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011BF98, set_model_tint_color_b)

void get_model_tint_color_b(guest::Rdram rdram, guest::addr_t prim_red, guest::addr_t prim_green,
                            guest::addr_t prim_blue, guest::addr_t env_red, guest::addr_t env_green,
                            guest::addr_t env_blue) {
  // The order of the addresses here must match that of the setter, or the two colours would come
  // back swapped.
  const guest::addr_t prim[] = {prim_red, prim_green, prim_blue}, env[] = {env_red, env_green, env_blue};
  for (int32_t i = 0; i < 3; ++i) {
    guest::store<uint8_t>(rdram, prim[i], data::model_tint_b_prim(rdram, i));
    guest::store<uint8_t>(rdram, env[i], data::model_tint_b_env(rdram, i));
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011BFD4, get_model_tint_color_b)

// Units and modes above 15 carry into the other nibble, as the byte arithmetic does.
void model_group_set_tint_modes(guest::Rdram rdram, uint16_t id, int32_t unit, int32_t mode, int32_t others) {
  // Builds one mask and one addend that serve all the models. A negative unit or mode keeps its
  // half: unit 2 with mode -1 gives mask 0xF0 and addend 2, turning 0x35 into 0x32. Unit 18 with
  // mode 1 adds up to 0x22, which reads as mode 2 and unit 2.
  uint32_t keep = 0, value = 0;
  if (unit < 0)
    keep |= 0x0F;
  else
    value += static_cast<uint32_t>(unit);
  if (mode < 0)
    keep |= 0xF0;
  else
    value += static_cast<uint32_t>(mode) << 4;
  const ModelRange range = model_subtree_range(rdram, id);
  for (int32_t i = 0; i < kModelSlots; ++i) {
    const Model model = call::model_lookup(rdram, i);
    // With others at 0 this skips the models outside the subtree; with any other value it skips
    // those inside, so all the rest are changed instead.
    if (model.is_null() || range.contains(i) == (others != 0))
      continue;
    model.selectors() = static_cast<uint8_t>((model.selectors() & keep) + value);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8011B950, model_group_set_tint_modes)

}  // namespace game
