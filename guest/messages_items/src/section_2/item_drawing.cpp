// Drawing the item entities: the world hook queues each visible entity into the render
// queue, whose task draws it as a camera-facing icon (and the coin's sparkle); the
// orthographic pass draws the entities kept out of the world; the UI pass hands each
// entity to the UI handler of its spawn kind.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/hud_elements.h"
#include "game_data/matrix.h"
#include "game_data/render_queue.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprite_shading.h"
#include "message_gfx.h"
#include "messages_items/item_entities.h"

namespace game {

namespace {

// Draws the entities of the current table in three passes. The world pass filters them by flags,
// camera and render group and queues a task for each one left, while the orthographic pass draws
// those barred from the world directly. Both end in the same icon routine, which builds a matrix,
// loads palette and raster, and adds a sparkle to coins in the world. The UI pass picks a handler
// by spawn kind and also drives the expiry blink, so it changes flags that the other passes read.
constexpr int32_t kRenderModeItem = 13, kRenderModeItemTranslucent = 17;
constexpr uint64_t kCombineItemFade = 0x30B261'FF2FFFFFull;
constexpr uint32_t kRenderModeItemFade = 0x00504348, kRenderModeItemFadeShaded = 0x0C184348;
constexpr uint32_t kItemCullAndLighting = 0x020600, kItemLighting = 0x020000;

// Unlike item_entity_lookup this does not check the range, so it relies on loops bounded by
// kItemEntitySlots. An empty slot yields address 0, which callers must test before reading fields.
ItemEntity item_in_slot(guest::Rdram rdram, int32_t slot) {
  return ItemEntity(
      rdram, guest::load<uint32_t>(rdram, data::current_item_entity_table(rdram) + 4u * static_cast<uint32_t>(slot)));
}

bool drawn_at_scale_one(int32_t item) { return item == kItemHeart || item == kItemCoin || item == kItemStarPoint; }

// Turns the icon against the camera's yaw: yaw 30 gives 150, and yaw 200 gives -20, wrapped to
// 340.
float camera_facing_angle(guest::Rdram rdram) {
  return call::wrap_angle_360(rdram, 180.0f - cameras(rdram, data::active_camera_index(rdram)).yaw());
}

uint32_t cache_data(guest::Rdram rdram, guest::addr_t list, uint8_t index) {
  return HudCacheEntry(rdram, list + HudCacheEntry::kSize * index).address();
}

// One entity's icon, turned to the camera; `ortho` is the pass of the orthographic cameras.
void draw_item_icon(guest::Rdram rdram, ItemEntity e, bool ortho) {
  const uint32_t flags = e.flags();
  int32_t opacity = 255;
  // The scaling by 255 over 255 leaves alpha as it is, so opacity equals alpha.
  if ((flags & kItemEntityTranslucent) != 0)
    opacity = e.alpha() * 255 / 255;
  // The two fades multiply. With alpha 128 and a blend alpha of 51 the opacity is 204 * 128 / 255,
  // cut to 102.
  if ((flags & kItemEntityBlendFade) != 0) {
    guest::Frame frame(rdram);
    const guest::addr_t colour = frame.bytes(4);
    call::get_model_blend_color(rdram, colour, colour + 1, colour + 2, colour + 3);
    opacity = (255 - guest::load<uint8_t>(rdram, colour + 3)) * opacity / 255;
  }
  const bool large = (flags & kItemEntityLargeIcon) != 0;
  float lift = large ? -3.0f : -2.0f;
  // This writes to the entity itself, so the scale stays 1 after drawing. It must precede the
  // matrix below, which reads it.
  if (drawn_at_scale_one(e.item_id()))
    e.scale() = 1.0f;
  // The orthographic pass replaces the world lift: large icons and the three unscaled items get
  // none, the others -4.
  if (ortho)
    lift = large || drawn_at_scale_one(e.item_id()) ? 0.0f : -4.0f;
  const float angle = camera_facing_angle(rdram);
  {
    guest::Frame frame(rdram);
    const FloatMatrix move = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
    // Height is negated for the orthographic pass. A small scaled icon at y 50 lands at -46 there
    // and at 48 in the world.
    const float y = ortho ? -e.position_y() - lift : e.position_y() + lift;
    call::mtx_f_translate(rdram, move, e.position_x(), y, e.position_z());
    call::mtx_f_rotate_axis(rdram, turn, angle, 0.0f, 1.0f, 0.0f);
    // Size and turn are combined before the move, so both act about the icon's own origin instead
    // of swinging it around the world's.
    if ((flags & kItemEntityScaled) != 0) {
      const FloatMatrix size = frame.alloc<FloatMatrix>();
      call::mtx_f_scale(rdram, size, e.scale(), e.scale(), e.scale());
      call::mtx_f_multiply(rdram, turn, size, turn);
    }
    call::mtx_f_multiply(rdram, turn, move, turn);
    // The display list points at this fixed-point copy. The float matrices live in the frame and
    // serve only to compute it.
    const FixedMatrix slot = next_message_matrix(rdram);
    call::mtx_f_to_fixed(rdram, turn, slot);
    const bool shaded = shading_profile_current(rdram).flags() != 0;
    const bool fading = (flags & (kItemEntityTranslucent | kItemEntityBlendFade)) != 0;
    gfx_append(rdram, {{gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot.address())),
                        gbi::call_list(shaded ? data::kItemShadedStateList : data::kRenderStateList),
                        gbi::clear_geometry_mode(ortho ? kItemLighting : kItemCullAndLighting),
                        gbi::call_list(data::kItemCommonStateList)}});
    // These overrides have to follow the state lists, which set up the normal drawing. Opacity
    // goes into the low byte of the primitive colour: 102 gives 0xFFFFFF66. A shaded icon only
    // changes its render mode here and hands its opacity to the shading call further down.
    if (fading && !shaded)
      gfx_append(rdram, {{gbi::set_render_mode(kRenderModeItemFade), gbi::set_combine(kCombineItemFade),
                          gbi::set_prim_color(0xFFFFFF00u | static_cast<uint8_t>(opacity))}});
    else if (fading)
      gfx_append(rdram, gbi::set_render_mode(kRenderModeItemFadeShaded));
    const uint16_t size_texels = large ? 32 : 24;
    // Four bits a texel, so 24 texels take 12 bytes and 32 take 16.
    const uint16_t bytes_wide = size_texels / 2;
    // Tile coordinates count quarter texels and start at texel 256. The last texel is 279 for a
    // small icon, giving 1116, and 287 for a large one, giving 1148.
    const uint16_t edge = static_cast<uint16_t>((256 + size_texels - 1) * 4);
    // With shading the icon is tile 1 and tile 0 the shading pass's, with palette 1.
    const uint8_t icon_tile = shaded ? 1 : 0;
    // Line length 2 is in 64-bit words: rows of 12 and of 16 bytes both fit in two.
    gbi::SetTileFields render_tile{gbi::TexelFormat::Ci, gbi::TexelSize::Bits4, 2, 0, icon_tile, 0, 2, 8, 0, 2, 8, 0};
    // The palette's 16 colours go to the upper half of texture memory, then the raster is loaded
    // through tile 7 as 8-bit data of half the width, because the hardware cannot load 4-bit
    // tiles. For a small icon the load ends at (12 - 1) * 4 + 2 = 46 across and 92 down. Only
    // afterwards is the tile described as 4-bit for drawing. The syncs keep a load from
    // overlapping the use of the same tile or memory.
    gfx_append(rdram, {{gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1,
                                               cache_data(rdram, data::hud_palette_cache(rdram), e.palette_index())),
                        gbi::tile_sync(), gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits4, 0, 0x100, 7}),
                        gbi::load_sync(), gbi::load_tlut({7, 0, 0, 15 * 4, 0}), gbi::pipe_sync(),
                        gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, bytes_wide,
                                               cache_data(rdram, data::hud_raster_cache(rdram), e.raster_index())),
                        gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, 2, 0, 7, 0, 2, 8, 0, 2, 8, 0}),
                        gbi::load_sync(),
                        gbi::load_tile({7, 0, 0, static_cast<uint16_t>((bytes_wide - 1) * 4 + 2),
                                        static_cast<uint16_t>((size_texels - 1) * 4)}),
                        gbi::pipe_sync(), gbi::set_tile(render_tile),
                        gbi::set_tile_size({icon_tile, 256 * 4, 256 * 4, edge, edge})}});
    if (shaded) {
      // Copying the icon's tile keeps line, wrap and memory position equal, so both tiles read the
      // same texels and differ in palette alone.
      gbi::SetTileFields shading_tile = render_tile;
      shading_tile.tile = 0;
      shading_tile.palette = 1;
      gfx_append(rdram, {{gbi::set_tile(shading_tile),
                          gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 4, 0x100, 2}),
                          gbi::set_tile_size({2, 0, 0, 63 * 4, 0})}});
      // An icon that is not fading is passed as fully opaque.
      call::sprite_shading_append_unlit(rdram, turn.address(), 0, 0, size_texels, size_texels, fading ? opacity : 255);
    }
    gfx_append(rdram, {{gbi::call_list(large ? data::kItemLargeQuadList : data::kItemQuadList), gbi::pop_matrix(1),
                        gbi::pipe_sync()}});
  }
  // The sparkle belongs to the world pass; coins in the orthographic pass go without.
  if (!ortho && e.item_id() == kItemCoin)
    call::draw_item_entity_sparkle(rdram, e);
}

}  // namespace

void queue_item_entities_world(guest::Rdram rdram) {
  // The low flag bits act as a camera mask: camera 1 needs bit 0x2. Masking with 31 keeps the
  // shift within the word.
  const uint32_t camera_bit = 1u << (data::active_camera_index(rdram) & 31);
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot) {
    const ItemEntity e = item_in_slot(rdram, slot);
    if (e.address() == 0 || e.flags() == 0 || (e.flags() & (kItemEntityHidden | kItemEntityNoWorldDraw)) != 0 ||
        (e.flags() & camera_bit) == 0)
      continue;
    // Group -1 is drawn whatever group is selected; an entity of group 2 appears only while the
    // selected group is 2.
    if (e.render_group() != -1 && e.render_group() != data::item_render_group(rdram))
      continue;
    guest::Frame frame(rdram);
    const DrawQueueRequest task = frame.alloc<DrawQueueRequest>();
    // Only the translucent flag picks the other queue mode. An entity with just the blend fade
    // keeps the plain one, though its icon still fades.
    task.render_mode() = (e.flags() & kItemEntityTranslucent) != 0 ? kRenderModeItemTranslucent : kRenderModeItem;
    task.distance() = 0;
    // The task carries the entity's address, not a copy, so the entity must stay allocated until
    // the queue has run.
    task.argument() = e.address();
    task.draw_function() = call::draw_item_entity_world.address;
    // The mirrored flag is set on the entry that the push returns, not on the request.
    call::render_queue_push(rdram, task).flags() |= kDrawQueueMirrored;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80132C80, queue_item_entities_world)

void draw_item_entity_world(guest::Rdram rdram, ItemEntity e) { draw_item_icon(rdram, e, false); }
GUEST_FUNCTION(guest::kSection2, 0x801321A4, draw_item_entity_world)

void draw_item_entities_ortho(guest::Rdram rdram) {
  // Neither the camera mask nor the render group is consulted in this pass; only the hidden and
  // no-world-draw flags decide.
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot) {
    const ItemEntity e = item_in_slot(rdram, slot);
    if (e.address() != 0 && e.flags() != 0 && (e.flags() & kItemEntityHidden) == 0 &&
        (e.flags() & kItemEntityNoWorldDraw) != 0)
      draw_item_icon(rdram, e, true);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80132E54, draw_item_entities_ortho)

void draw_item_entity_sparkle(guest::Rdram rdram, ItemEntity e) {
  guest::Frame frame(rdram);
  const FloatMatrix offset = frame.alloc<FloatMatrix>(), place = frame.alloc<FloatMatrix>(),
                    turn = frame.alloc<FloatMatrix>();
  // The offset is shared by the coins and is turned with the camera before the move to the coin,
  // so the sparkle keeps its place around the coin as seen on screen. The coin's centre is taken
  // as 12 above its position.
  call::mtx_f_translate(rdram, offset, static_cast<float>(data::item_sparkle_offset_x(rdram)),
                        static_cast<float>(data::item_sparkle_offset_y(rdram)),
                        static_cast<float>(data::item_sparkle_offset_z(rdram)));
  call::mtx_f_translate(rdram, place, e.position_x(), e.position_y() + 12.0f, e.position_z());
  call::mtx_f_rotate_axis(rdram, turn, camera_facing_angle(rdram), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, offset, turn, offset);
  call::mtx_f_multiply(rdram, offset, place, offset);
  const FixedMatrix slot = next_message_matrix(rdram);
  call::mtx_f_to_fixed(rdram, offset, slot);
  // Sets cycle type, geometry, lights and texture modes outright, as the icon drawn just before
  // has left its own state behind.
  gfx_append(rdram,
             {{gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot.address())),
               gbi::set_cycle_type(gbi::CycleType::OneCycle), gbi::clear_geometry_mode(0x3F0605),
               gbi::set_geometry_mode(0x00220005), gbi::light_count(1), gbi::light(1, data::kItemSparkleLightA),
               gbi::light(2, data::kItemSparkleLightB), gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
               gbi::set_other_mode_h(gbi::kTextureLod, 0), gbi::set_texture_perspective(true),
               gbi::set_texture_filter(gbi::TextureFilter::Bilinear), gbi::set_other_mode_h(gbi::kColorDither, 0xC0),
               gbi::set_other_mode_h(gbi::kTextureDetail, 0), gbi::set_other_mode_h(gbi::kTextureConvert, 0xC00),
               gbi::set_other_mode_h(gbi::kCombineKey, 0), gbi::set_other_mode_l(gbi::kAlphaCompare, 0)}});
  const ImgFxImage image = frame.alloc<ImgFxImage>();
  image.raster() = e.sparkle_raster();
  image.palette() = e.sparkle_palette();
  image.width() = static_cast<uint16_t>(e.sparkle_width());
  image.height() = static_cast<uint16_t>(e.sparkle_height());
  // Centres the image on the matrix origin by its upper left corner: 32 by 24 starts at -16, 12.
  image.x() = static_cast<int16_t>(-e.sparkle_width() / 2);
  image.y() = static_cast<int16_t>(e.sparkle_height() / 2);
  image.alpha() = 255;
  call::imgfx_render_image(rdram, 0, image, 0, offset.address());
  gfx_append(rdram, {{gbi::pop_matrix(1), gbi::pipe_sync()}});
}
GUEST_FUNCTION(guest::kSection2, 0x80130B0C, draw_item_entity_sparkle)

void draw_ui_item_entities(guest::Rdram rdram) {
  // Stopping this pass also stops the expiry blink, which is updated from here.
  if ((data::game_flags(rdram) & kGameFlagsStopItemUi) != 0)
    return;
  for (int32_t slot = 0; slot < kItemEntitySlots; ++slot) {
    const ItemEntity e = item_in_slot(rdram, slot);
    if (e.address() == 0 || e.flags() == 0)
      continue;
    // The kind selects the handler. For moving kinds this is where the hidden and translucent
    // flags change before expiry, so the result shows in the next drawing that reads them.
    const int8_t kind = e.spawn_kind();
    if (kind == kItemKindCollectOnTouch)
      call::draw_item_entity_touch_ui(rdram, e);
    else if (kind == kItemKindStatic || kind == kItemKindStaticNoWorldDraw)
      call::draw_item_entity_static_ui(rdram, e);
    else if (item_kind_moves(kind))
      call::update_item_entity_expiry_blink(rdram, e);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80132D94, draw_ui_item_entities)

}  // namespace game
