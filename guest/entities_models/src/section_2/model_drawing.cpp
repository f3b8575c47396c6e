// Drawing one model: blending state of its render mode, fog, tint, lights, texture,
// matrices, custom lists and the node's own list; the subtree of a group model; the
// walk of a model assembly.

#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "entities_models/model_colors.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "guest/tree_walk.h"

namespace game {

namespace {

// From this mode on, an untextured model gets no fog and tint selector 2 has no effect.
constexpr int32_t kFirstUnfoggedUntexturedMode = 17;

// The four byte columns index the table of set-up lists: plain serves variant 1, tiled 2, fog 3
// and 6, and tint2 10 and 11. Variants 4 and 5 use tint1_render_mode instead, where 0 means that
// no render mode command is appended.
struct RenderModeRow {
  int8_t mode;
  uint8_t plain, tiled, fog, tint2;
  uint32_t tint1_render_mode;  // 0: none
};
// The first row is every column's default (modes 0, unlisted ones and 48 and above).
constexpr RenderModeRow kRenderModes[] = {
    {0, 0x00, 0x10, 0x1F, 0x1F, 0},           {1, 0x00, 0x10, 0x1F, 0x1F, 0x84112078},
    {3, 0x01, 0x11, 0x20, 0x1F, 0x84112230},  {4, 0x2E, 0x31, 0x34, 0x1F, 0x84112048},
    {5, 0x02, 0x12, 0x21, 0x21, 0x84112D58},  {7, 0x03, 0x13, 0x22, 0x1F, 0x84112E10},
    {9, 0x04, 0x14, 0x23, 0x23, 0x84112478},  {13, 0x06, 0x16, 0x25, 0x25, 0x84113078},
    {15, 0x07, 0x17, 0x26, 0x1F, 0x84113078}, {16, 0x2F, 0x32, 0x35, 0x1F, 0x84113048},
    {17, 0x08, 0x18, 0x27, 0x1F, 0x841049D8}, {19, 0x0A, 0x1A, 0x29, 0x1F, 0x84104A50},
    {20, 0x30, 0x33, 0x36, 0x1F, 0x841041C8}, {21, 0x0B, 0x10, 0x1F, 0x1F, 0},
    {22, 0x08, 0x18, 0x27, 0x1F, 0x841049D8}, {26, 0x0C, 0x1B, 0x2A, 0x1F, 0x84104DD8},
    {28, 0x0D, 0x1C, 0x2B, 0x1F, 0x84104DD8}, {34, 0x08, 0x18, 0x27, 0x1F, 0x841049D8},
    {38, 0x0E, 0x1D, 0x2C, 0x1F, 0x841045D8}, {41, 0x09, 0x19, 0x28, 0x1F, 0},
    {46, 0x37, 0x39, 0x3B, 0x3B, 0x84104B50}, {47, 0x38, 0x3A, 0x3C, 0x3C, 0x84104340},
};

// Modes match exactly, not by range: mode 2 is not listed, so it gets the first row and not that
// of mode 1.
const RenderModeRow& render_mode_row(int8_t mode) {
  for (const RenderModeRow& row : kRenderModes) {
    if (row.mode == mode)
      return row;
  }
  return kRenderModes[0];
}

// Each channel is cut to its low 8 bits, so an out-of-range value wraps instead of spilling into
// its neighbour: 256 becomes 0.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8 | (a & 0xFF);
}

// The range 970 to 1000 of tint mode 1 without fog.
constexpr uint32_t kTintOneFogRange = 0x10AAF056;

// The table holds 4-byte list addresses, so index 0x10 is read at byte offset 0x40.
void call_setup(guest::Rdram rdram, uint8_t index) {
  gfx_append(rdram, gbi::call_list(guest::load<uint32_t>(rdram, data::kRenderModeSetupLists + 4u * index)));
}

// Each unit owns two words, the list to run before the model's own list and the one to run after
// it: unit 3 uses words 6 and 7.
guest::Field<uint32_t> custom_list(guest::Rdram rdram, int32_t word) {
  return guest::Field<uint32_t>(rdram, data::current_custom_gfx(rdram) + 4u * static_cast<uint32_t>(word));
}

// The texture of a model: its handle when it names one with a set-up list, else null.
TextureHandle appendGfx_model_texture(guest::Rdram rdram, Model model) {
  TextureHandle handle(rdram, 0);
  // Index 0 means untextured, whatever the variant. Otherwise the variant is an offset from the
  // index, so index 12 with variant 2 takes handle 14. A handle without a set-up list also counts
  // as no texture.
  if (model.texture_index() != 0) {
    const TextureHandle candidate = texture_handles(rdram, model.texture_index() + model.texture_variant());
    if (candidate.setup_gfx() != 0)
      handle = candidate;
  }
  return handle;
}

// Which render-mode set-up a model takes and which combiner state goes with it.
struct AppendModelVariant {
  // Starts as 1 (plain), 2 (tiled) or 3 (fogged). Tint selector 1 adds 3, selector 2 adds 9 and
  // selector 3 replaces the value with 2.
  int32_t variant = 1;
  // The column within a combine table row: 0 without fog or tint, 1 for fog, and 2 to 4 for tint
  // selectors 1 to 3.
  int32_t state = 0;
};

AppendModelVariant appendGfx_model_fog_variant(uint16_t flags, int8_t mode, bool textured, uint8_t tile_mode,
                                               const FogSettings& fog) {
  AppendModelVariant v;
  // A range test on the tile modes, so it depends on the numeric order of their constants.
  if (textured && tile_mode >= kTextureMipmapped && tile_mode <= kTextureWithAux)
    v.variant = 2;
  // Fog takes precedence over the tiled variant. An untextured model of mode 16 is fogged when fog
  // is on and the model allows it, one of mode 17 is not.
  if ((textured || mode < kFirstUnfoggedUntexturedMode) && fog.enabled() != 0 && (flags & kModelNoFog) == 0) {
    v.variant = 3;
    v.state = 1;
  }
  return v;
}

// The tint selector moves the variant on; tints C and B append their colours.
void appendGfx_model_tint(guest::Rdram rdram, Model model, int8_t mode, AppendModelVariant& v) {
  // The bits from 4 up select the tint; the low four bits of the same field select the custom list
  // unit in appendGfx_model.
  switch (model.selectors() >> 4) {
    case 1:
      // The offset keeps the earlier choice readable: plain becomes 4, tiled 5 and fogged 6. The
      // state is replaced, so tint wins over fog in the combiner.
      v.variant += 3;
      v.state = 2;
      break;
    case 2:
      // For modes from 17 on the selector is ignored, and variant and state stay as the fog step
      // left them.
      if (mode < kFirstUnfoggedUntexturedMode) {
        v.variant += 9;
        v.state = 3;
        gfx_append(rdram,
                   gbi::set_prim_color(rgba(data::model_tint_c_prim(rdram, 0), data::model_tint_c_prim(rdram, 1),
                                            data::model_tint_c_prim(rdram, 2), data::model_tint_c_prim(rdram, 3))));
        gfx_append(rdram, gbi::set_fog_color(rgba(data::model_tint_c_fog(rdram, 0), data::model_tint_c_fog(rdram, 1),
                                                  data::model_tint_c_fog(rdram, 2), 0)));
        gfx_append(rdram, fog_range(data::model_tint_c_fog_near(rdram), data::model_tint_c_fog_far(rdram)));
      }
      break;
    case 3:
      // Assigned, not added: this tint drops the fog variant and uses the tiled set-up even for an
      // untextured model.
      v.variant = 2;
      v.state = 4;
      gfx_append(rdram, gbi::set_prim_color(rgba(data::model_tint_b_prim(rdram, 0), data::model_tint_b_prim(rdram, 1),
                                                 data::model_tint_b_prim(rdram, 2), 255)));
      gfx_append(rdram, gbi::set_env_color(rgba(data::model_tint_b_env(rdram, 0), data::model_tint_b_env(rdram, 1),
                                                data::model_tint_b_env(rdram, 2), 255)));
      break;
    default:
      break;
  }
}

void appendGfx_model_lights(guest::Rdram rdram, Model model) {
  const ModelGroupData lights = model.lights();
  // Eight or more lights, or no light data, append nothing, so the light state already in force
  // stays.
  if (!lights.is_null() && lights.lights() != 0 && lights.light_count() < 8) {
    // A count of 0 still sends one directional light, read from the data like any other.
    const uint32_t k = lights.light_count() == 0 ? 1u : lights.light_count().get();
    gfx_append(rdram, gbi::light_count(k));
    // The ambient light is the first 8 bytes of the data and the directional ones follow, 16 bytes
    // each. With two lights, lights 1 and 2 come from offsets 8 and 24, and the ambient light goes
    // last, as light 3, from offset 0.
    for (uint32_t i = 1; i <= k; ++i)
      gfx_append(rdram, gbi::light(i, lights.lights() + 8 + 16 * (i - 1)));
    gfx_append(rdram, gbi::light(k + 1, lights.lights()));
  }
}

// No texture, a texture tiled by the node's special property, or the texture's own list.
void appendGfx_model_texture_setup(guest::Rdram rdram, ModelNode node, TextureHandle handle, bool textured,
                                   uint8_t tile_mode) {
  // This combiner is a default: appendGfx_model_combine runs afterwards and replaces it when there
  // is a fog or tint state, or for modes 13 and 15.
  if (!textured) {
    gfx_append(rdram, gbi::texture({}));
    gfx_append(rdram, gbi::set_combine(0xFFFFFFFFFFFE793Cull));
    gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0));
    gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, 0));
  } else if (const ModelNodeProperty tiling = call::model_node_find_property(rdram, node, kModelPropSpecial);
             (tile_mode == kTextureWithAux || tile_mode == 4) && !tiling.is_null()) {
    // Both words are packed. A value of 0x21005 gives 1 from bits 12 to 15 and 2 from bits 16 to
    // 19, while its low byte is the one model_create splits into effect and pan unit. An aux of
    // 0x403002 gives 0x002 and 0x403.
    const uint32_t value = tiling.value(), aux = static_cast<uint32_t>(tiling.aux().get());
    call::appendGfx_texture_setup(rdram, handle.header(), data::display_list_head.address, handle.main_raster(),
                                  handle.main_palette(), handle.aux_raster(), handle.aux_palette(),
                                  static_cast<int32_t>((value >> 12) & 0xF), static_cast<int32_t>((value >> 16) & 0xF),
                                  static_cast<int32_t>(aux & 0xFFF), static_cast<int32_t>((aux >> 12) & 0xFFF));
  } else {
    gfx_append(rdram, gbi::call_list(handle.setup_gfx()));
  }
}

void appendGfx_model_combine(guest::Rdram rdram, TextureHandle handle, bool textured, uint8_t tile_mode, int8_t mode,
                             int32_t state) {
  // These two modes have their own combine table and load from it even in state 0. For other
  // modes, state 0 keeps the combiner of the texture set-up.
  const bool alt_table = mode == 13 || mode == 15;
  if (state != 0 || alt_table) {
    uint32_t combine_row = 0;
    if (textured) {
      const uint32_t c = handle.header().combine();
      // Row 0 is for untextured models. A combine value below 12 gives a row that depends on the
      // tile mode: tile mode 2 with value 1 gives 2 * 3 + 1 + 1 = 8. From 12 up the tile mode does
      // not matter: 13 gives 3 + 10 = 13.
      combine_row = (c >> 2) < 3 ? tile_mode * 3u + 1 + (c & 3) : (c >> 2) + 10;
    }
    // A row is five 8-byte commands, one for each state 0 to 4. Row 8 in state 1 is therefore at
    // (8 * 5 + 1) * 8 = 328 bytes.
    const guest::addr_t at = (alt_table ? data::kCombineModeTableAlt : data::kCombineModeTable) +
                             (combine_row * 5 + static_cast<uint32_t>(state)) * 8;
    gfx_append(rdram, gbi::Command{guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
  }
}

// Tint mode 1 blends the fog towards the blend colour; false when the blend is full and
// the model is not drawn further.
bool appendGfx_model_tint_one(guest::Rdram rdram, const RenderModeRow& row, const FogSettings& fog) {
  // Tested before this function appends anything. The caller then stops before any matrix is
  // pushed, so there is nothing to pop.
  if (data::model_blend_amount(rdram) == 255)
    return false;
  gfx_append(rdram, gbi::call_list(guest::load<uint32_t>(rdram, data::kTintOneSetupList)));
  if (row.tint1_render_mode != 0)
    gfx_append(rdram, gbi::set_render_mode(row.tint1_render_mode));
  // The fog colour stays the scene's, but its alpha carries the blend amount.
  gfx_append(rdram,
             gbi::set_fog_color(rgba(static_cast<uint32_t>(fog.red().get()), static_cast<uint32_t>(fog.green().get()),
                                     static_cast<uint32_t>(fog.blue().get()), data::model_blend_amount(rdram))));
  gfx_append(rdram, gbi::set_blend_color(rgba(data::model_blend_color(rdram, 0), data::model_blend_color(rdram, 1),
                                              data::model_blend_color(rdram, 2), 255)));
  gfx_append(rdram, gbi::move_word(gbi::kMoveWordFog, 0, kTintOneFogRange));
  return true;
}

// Tint mode 1 over fog mixes the fog colour and range towards the blend colour.
void appendGfx_model_tint_one_fog(guest::Rdram rdram, const RenderModeRow& row, const FogSettings& fog) {
  call_setup(rdram, row.fog);
  // A weighted mean over 255: amount 0 keeps the fog's value and 255 gives the target. With amount
  // 51, a near value of 950 becomes (950 * 204 + 900 * 51) / 255 = 940.
  const int32_t a = data::model_blend_amount(rdram), keep = 255 - a;
  const auto mix = [&](int32_t from, int32_t to) { return guest::divide<int32_t>(from * keep + to * a, 255).quotient; };
  gfx_append(rdram, gbi::set_fog_color(rgba(static_cast<uint32_t>(mix(fog.red(), data::model_blend_color(rdram, 0))),
                                            static_cast<uint32_t>(mix(fog.green(), data::model_blend_color(rdram, 1))),
                                            static_cast<uint32_t>(mix(fog.blue(), data::model_blend_color(rdram, 2))),
                                            static_cast<uint32_t>(fog.alpha().get()))));
  // The range moves towards 900 to 1000 together with the colour. Unlike variants 4 and 5, a full
  // blend is still drawn here.
  gfx_append(rdram, fog_range(mix(fog.near(), 900), mix(fog.far(), 1000)));
}

// False when the model is not drawn further.
bool appendGfx_model_render_mode(guest::Rdram rdram, const RenderModeRow& row, int32_t variant,
                                 const FogSettings& fog) {
  switch (variant) {
    case 1:
      call_setup(rdram, row.plain);
      break;
    case 2:
      call_setup(rdram, row.tiled);
      break;
    case 3:
      // The set-up list only selects the fogged mode; the colour and range come from the current
      // fog settings and are appended for each model.
      call_setup(rdram, row.fog);
      gfx_append(rdram, gbi::set_fog_color(
                            rgba(static_cast<uint32_t>(fog.red().get()), static_cast<uint32_t>(fog.green().get()),
                                 static_cast<uint32_t>(fog.blue().get()), static_cast<uint32_t>(fog.alpha().get()))));
      gfx_append(rdram, fog_range(fog.near(), fog.far()));
      break;
    // Plain and tiled models under tint selector 1 share one path, the only one that can stop the
    // drawing.
    case 4:
    case 5:
      return appendGfx_model_tint_one(rdram, row, fog);
    case 6:
      appendGfx_model_tint_one_fog(rdram, row, fog);
      break;
    // Plain and tiled models under tint selector 2 share one set-up column.
    case 10:
    case 11:
      call_setup(rdram, row.tint2);
      break;
    default:
      break;
  }
  return true;
}

// Push 1 and load 2 as the model code counts them; the command's own bit 0 means no push.
struct AppendModelMatrices {
  uint8_t push = 1, load = gbi::kMatrixLoad;
  // The flip turns push = 1 into a clear bit 0. The initial state therefore pushes and loads, and
  // push = 0 with load = 0 gives a multiply onto the current matrix without a push.
  uint8_t params() const { return static_cast<uint8_t>((push | load) ^ gbi::kMatrixNoPush); }
};

void appendGfx_model_matrix(guest::Rdram rdram, Model model, uint16_t flags, AppendModelMatrices& m) {
  // Inside a group the matrix must multiply onto the one already set; a load would discard the
  // group's placement.
  if ((flags & kModelInGroup) != 0)
    m.load = 0;
  if ((flags & kModelNoMatrix) == 0) {
    gfx_append(rdram, gbi::matrix(m.params(), model.frame_matrix()));
    // Once this matrix is down, a later camera matrix multiplies onto it without a second push. A
    // push of 0 also tells appendGfx_model that a pop is owed.
    m.push = 0;
    m.load = 0;
  }
}

void appendGfx_model_texture_pan(guest::Rdram rdram, Model model, TextureHandle handle, uint8_t tile_mode) {
  const int32_t p = model.texture_pan_unit();
  // Pans carry 8 fraction bits below the tile unit, which is a quarter texel: 0x800 becomes 8, or
  // two texels.
  const int32_t u0 = data::texture_pan_u0(rdram, p) >> 8, v0 = data::texture_pan_v0(rdram, p) >> 8;
  const int32_t u1 = data::texture_pan_u1(rdram, p) >> 8, v1 = data::texture_pan_v1(rdram, p) >> 8;
  const TextureHeader header = handle.header();
  const int32_t w = header.main_width(), h = header.main_height();
  // Tile coordinates are 12 bits wide, so a pan beyond that range, or a negative one, wraps by the
  // mask.
  const auto tile_size = [&](uint8_t tile, int32_t u, int32_t v, int32_t lrs, int32_t lrt) {
    gfx_append(rdram, gbi::set_tile_size({.tile = tile,
                                          .uls = static_cast<uint16_t>(u & 0xFFF),
                                          .ult = static_cast<uint16_t>(v & 0xFFF),
                                          .lrs = static_cast<uint16_t>(lrs & 0xFFF),
                                          .lrt = static_cast<uint16_t>(lrt & 0xFFF)}));
  };
  // The two tiles split the image by height, so each spans half of it: for h = 64 the lower edge
  // is v + 4 * 32 - 4 = v + 124, the last of 32 rows. They pan independently.
  if (tile_mode == kTextureTwoTiles) {
    tile_size(0, u0, v0, u0 + 4 * (w - 1), v0 + 4 * (h >> 1) - 4);
    tile_size(1, u1, v1, u1 + 4 * (w - 1), v1 + 4 * (h >> 1) - 4);
  } else if (tile_mode == kTextureWithAux) {
    // The second tile is a separate image here, so it takes the aux width and height instead of
    // the main ones.
    tile_size(0, u0, v0, u0 + 4 * (w - 1), v0 + 4 * h - 4);
    tile_size(1, u1, v1, u1 + 4 * (header.aux_width() - 1), v1 + 4 * header.aux_height() - 4);
  } else {
    tile_size(0, u0, v0, u0 + 4 * (w - 1), v0 + 4 * h - 4);
  }
}

}  // namespace

// The variant and state are settled first because later steps depend on them. Then come lights,
// texture, combiner and render mode, and after those the matrices and lists. The combiner must
// follow the texture set-up it may override.
void appendGfx_model(guest::Rdram rdram, Model model) {
  const uint16_t flags = model.flags();
  const ModelNode node = model.node();
  const int8_t mode = model.render_mode();
  const RenderModeRow& row = render_mode_row(mode);
  const FogSettings fog = fog_settings(rdram);

  const TextureHandle handle = appendGfx_model_texture(rdram, model);
  const bool textured = !handle.is_null();
  const uint8_t tile_mode = textured ? handle.header().tile_mode().get() : uint8_t{0};

  AppendModelVariant v = appendGfx_model_fog_variant(flags, mode, textured, tile_mode, fog);
  appendGfx_model_tint(rdram, model, mode, v);
  gfx_append(rdram, gbi::pipe_sync());

  appendGfx_model_lights(rdram, model);
  appendGfx_model_texture_setup(rdram, node, handle, textured, tile_mode);
  appendGfx_model_combine(rdram, handle, textured, tile_mode, mode, v.state);
  // What was appended so far stays in the display list, but no matrix has been pushed yet, so
  // returning here leaves the matrix stack balanced.
  if (!appendGfx_model_render_mode(rdram, row, v.variant, fog))
    return;

  AppendModelMatrices matrices;
  appendGfx_model_matrix(rdram, model, flags, matrices);

  // Custom pre list.
  const int32_t unit = model.selectors() & 0xF;
  // A zero word means no list for that slot. The pre list runs after the model's own matrix but
  // before the texture pan and the camera matrix.
  if ((flags & kModelCustomGfx) != 0 && custom_list(rdram, 2 * unit) != 0)
    gfx_append(rdram, gbi::call_list(custom_list(rdram, 2 * unit)));

  // Must come after the texture set-up, since it replaces the tile sizes given there.
  if (textured && (flags & kModelTexturePan) != 0)
    appendGfx_model_texture_pan(rdram, model, handle, tile_mode);

  // Camera matrix.
  if ((flags & kModelCameraMatrix) != 0) {
    // After a matrix of the model's own this one multiplies onto it. Without one it makes the push
    // itself, and loads unless the model is in a group.
    gfx_append(rdram,
               gbi::matrix(matrices.params(), cameras(rdram, data::active_camera_index(rdram)).billboard_matrix()));
    matrices.push = 0;
  }

  // The flag suppresses just the node's own list; the custom lists before and after it still run.
  if ((flags & kModelNoOwnList) == 0)
    gfx_append(rdram, gbi::call_list(node.display_data().display_list()));
  if ((flags & kModelCustomGfx) != 0 && custom_list(rdram, 2 * unit + 1) != 0)
    gfx_append(rdram, gbi::call_list(custom_list(rdram, 2 * unit + 1)));
  // One pop is enough even when both matrices were appended, because the second does not push.
  if (matrices.push == 0)
    gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x80113090, appendGfx_model)

namespace {
// A map's tree has at most one node for each entry of the id map (see guest/tree_walk.h).
thread_local guest::TreeWalk subtree_walk{"model tree", kModelIdMapEntries};
}  // namespace

// Draws a group model's nodes depth first. The tree index must stand on the subtree's first
// position at the start, as model_group_draw arranges, and it moves on with each child.
void appendGfx_model_subtree(guest::Rdram rdram, Model group) {
  const guest::TreeWalkNode visit(subtree_walk);
  if (visit.refused())
    return;
  const ModelNode node = group.node();
  // A shape is drawn with the model passed in, which for a nested call is the temporary copy made
  // below.
  if (node.type() == kModelNodeShape) {
    call::appendGfx_model(rdram, group);
    return;
  }
  const ModelGroupData children = node.group();
  if (children.is_null() || children.child_count() <= 0)
    return;
  for (int32_t i = 0; i < children.child_count(); ++i) {
    guest::Frame frame(rdram);
    // Each child is drawn through a temporary copy, so it inherits the group's flags, matrices,
    // lights and selectors, and the group model itself is not changed. Just the node, render mode
    // and texture are replaced.
    const Model copy = frame.alloc<Model>();
    for (uint32_t b = 0; b < Model::kSize; b += 4)
      guest::store<uint32_t>(rdram, copy.address() + b, guest::load<uint32_t>(rdram, group.address() + b));
    const ModelNode child(rdram, children.child(i));
    copy.node_ptr() = child.address();
    const ModelNodeProperty mode = child.type() == kModelNodeShape
                                       ? call::model_node_find_property(rdram, child, kModelPropRenderMode)
                                       : ModelNodeProperty(rdram, 0);
    // Without a render-mode property the child gets mode 0, unlike the default of 1 in
    // model_create. A nested group gets 0 too, and its own children set their modes again.
    copy.render_mode() = mode.is_null() ? int8_t{0} : static_cast<int8_t>(mode.value_low_byte().get());
    copy.texture_index() = model_id_map_entry(rdram, data::model_tree_index(rdram)).texture_index().get();
    copy.texture_variant() = 0;
    call::appendGfx_model_subtree(rdram, copy);
    // Advancing after the recursion numbers children before their parent: a nested group whose two
    // shapes are at 4 and 5 is itself at 6. Moving this before the call would give descendants the
    // wrong textures.
    data::model_tree_index(rdram) += 1;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80117D00, appendGfx_model_subtree)

void model_group_draw(guest::Rdram rdram, Model model) {
  const int32_t id = model.id();
  const uint8_t depth = model_id_map_entry(rdram, id).depth();
  // Descendants come directly before the group in the id map with a greater depth, so the walk
  // back ends at the first entry that is not deeper, or at -1.
  int32_t i = id - 1;
  while (i >= 0 && model_id_map_entry(rdram, i).depth() > depth)
    --i;
  // For a group with id 6 and depth 1, where entries 4 and 5 have depth 2 and entry 3 has depth 1,
  // the walk stops at 3 and drawing starts at 4. A group without deeper entries before it starts
  // at its own id.
  data::model_tree_index(rdram) = i + 1;
  call::appendGfx_model_subtree(rdram, model);
}
GUEST_FUNCTION(guest::kSection2, 0x80117C94, model_group_draw)

void model_assembly_draw(guest::Rdram rdram, ModelAssembly assembly) {
  const uint16_t flags = assembly.flags();
  if ((flags & kAssemblyDisabled) != 0)
    return;
  // The tree does not name its models; the walk counts through them from here, so the list order
  // must match the walk order.
  data::assembly_model_counter(rdram) = assembly.first_model().get();
  // Loads with a push, and the same flag test below guards the matching pop; the two must stay
  // paired.
  if ((flags & kAssemblyNoMatrix) == 0)
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, assembly.frame_matrix()));
  call::model_assembly_draw_node(rdram, assembly.node());
  if ((flags & kAssemblyNoMatrix) == 0)
    gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x8011800C, model_assembly_draw)

namespace {
// A map's tree has at most one node for each entry of the id map (see guest/tree_walk.h).
thread_local guest::TreeWalk assembly_walk{"model tree", kModelIdMapEntries};
}  // namespace

void model_assembly_draw_node(guest::Rdram rdram, ModelNode node) {
  const guest::TreeWalkNode visit(assembly_walk);
  if (visit.refused())
    return;
  if (node.is_null())
    return;
  const ModelNodeProperty info = call::model_node_find_property(rdram, node, kModelPropGroupInfo);
  // A group model needs a group-info property with a non-zero value. Otherwise the node is treated
  // as a plain group and its children are walked one by one.
  const bool group_model = node.type() == kModelNodeGroupModel && !info.is_null() && info.value() != 0;
  if (group_model || node.type() == kModelNodeShape) {
    const Model model = call::model_lookup(rdram, data::assembly_model_counter(rdram));
    // A hidden model is skipped but still counted below, so the nodes after it keep their own
    // models.
    if ((model.flags() & kModelHidden) == 0) {
      if (group_model)
        call::model_group_draw(rdram, model);
      else
        call::appendGfx_model(rdram, model);
    }
    // A group model uses one count for its whole subtree, which is why the walk returns here
    // without descending.
    data::assembly_model_counter(rdram) += 1;
    return;
  }
  const ModelGroupData group = node.group();
  if (group.is_null())
    return;
  // Parameter 0 means push and multiply, so the group's transform applies on top of its parents'
  // and is popped once the children are done.
  if (group.transform() != 0)
    gfx_append(rdram, gbi::matrix(0, group.transform()));
  for (int32_t i = 0; i < group.child_count(); ++i)
    call::model_assembly_draw_node(rdram, ModelNode(rdram, group.child(i)));
  if (group.transform() != 0)
    gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(guest::kSection2, 0x80117E74, model_assembly_draw_node)

}  // namespace game
