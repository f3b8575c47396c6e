/*
 * Builds the shop from the lists a script passes in and draws its prices, pointer and item
 * windows. SetUpShop allocates the shop record, stores its address in the game status, and places
 * an item entity and two floor triggers for each slot. It also registers shop_draw_overlay as a
 * render hook and the two text functions as window callbacks. These find their data through
 * current_shop and share the selected slot, the display flag and the countdown, which
 * FocusShelfItem sets when a shelf is in focus.
 */
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/item_entities.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "game_data/ui_windows.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "item_table_entry.h"
#include "script_api/shops.h"

namespace game {

namespace {

// Items stand this far above their marker's centre; prices are drawn this far above the item.
constexpr float kItemLift = 6.0f, kPriceLift = 30.0f;
// The shop's item entities are drawn scaled.
constexpr uint32_t kShopItemEntityFlags = kItemEntityScaled;
// Prices under 100 move this many pixels left, and the pointer with them.
constexpr int32_t kShortPriceShift = -4;
// Measured from the shifted position of the price text, not from the item itself.
constexpr int32_t kPointerOffsetX = -6, kPointerOffsetY = 5;
constexpr float kPointerZoom = 0.7f;
// The pointer's HUD flags: drawn by the owner only, and not hidden.
constexpr uint32_t kHudDrawnByOwner = 0x80, kHudHidden = 0x8000;
constexpr int32_t kShelfTriggerPriority = 3;
constexpr int32_t kNameWindowStyle = 9, kDescriptionWindowStyle = 3;

// One row of window settings: the arguments of window_setup with its draw callback, and the style
// that is written separately.
struct WindowPlace {
  int32_t window;
  int16_t x, y, width, height;
  uint8_t priority;
  guest::addr_t draw;
  int32_t style;
};

// The list ends at the first entry whose leading word is 0, and that entry is not counted: three
// items and a zero give 3. The list address is read at once, so a caller with an optional list
// must test it for 0 first.
int32_t list_length(guest::Rdram rdram, guest::addr_t list, guest::addr_t stride) {
  int32_t n = 0;
  while (guest::load<int32_t>(rdram, list + static_cast<guest::addr_t>(n) * stride) != 0)
    ++n;
  return n;
}

}  // namespace

// Markers lie in one array with an element per item, so i must be from 0 to itemCount - 1; nothing
// here checks it.
ShopMarker shop_marker(guest::Rdram rdram, int32_t i) {
  return ShopMarker(rdram, game_status(rdram).shop_markers() + static_cast<guest::addr_t>(i) * ShopMarker::kSize);
}

// (slots, items, prices or 0, item-id flags): an item entity on each slot's marker model,
// the shelf triggers of each slot's floor, the pointer, the two windows and the price draw.
int32_t SetUpShop(guest::Rdram rdram, ScriptInstance script, bool) {
  // The arguments are taken in the order the script lists them, so these reads must not be
  // rearranged.
  ScriptArgs args(script);
  const guest::addr_t slots = args.next_address();
  const guest::addr_t items = args.next_address();
  const guest::addr_t prices = args.next_address();
  const int32_t item_id_flags = args.next_int();
  const GameStatusRecord status = game_status(rdram);
  const Shop shop(rdram, call::game_alloc(rdram, Shop::kSize));
  // Stored before the hook and the window callbacks are registered, since those reach the shop
  // through the game status.
  status.shop() = shop.address();
  shop.slots() = slots;
  shop.items() = items;
  shop.prices() = prices;
  shop.itemIdFlags() = static_cast<uint32_t>(item_id_flags);
  shop.itemCount() = static_cast<int16_t>(list_length(rdram, items, ShopItem::kSize));
  // The price list is optional: address 0 gives a count of 0, which makes shop_price_for_item fall
  // back to the item's own price.
  shop.priceCount() = static_cast<int16_t>(prices == 0 ? 0 : list_length(rdram, prices, ShopPrice::kSize));
  if (shop.itemCount() > 0)
    status.shop_markers() = call::game_alloc(rdram, static_cast<uint32_t>(shop.itemCount()) * ShopMarker::kSize);

  for (int32_t i = 0; i < shop.itemCount(); ++i) {
    const ShopSlot slot = shop.slot(i);
    const ShopMarker marker = shop_marker(rdram, i);
    {
      // The bounds call writes through guest addresses, so its six results need room in guest
      // memory; the values are copied to the marker before the frame ends.
      guest::Frame frame(rdram);
      const Vec3f centre = frame.alloc<Vec3f>();
      const Vec3f size = frame.alloc<Vec3f>();
      call::model_bounds_center_size(rdram, slot.markerModel(), centre.x().address(), centre.y().address(),
                                     centre.z().address(), size.x().address(), size.y().address(), size.z().address());
      marker.x() = centre.x();
      // A marker centred at height 20 puts the item at 26, and its price is later projected from
      // 56.
      marker.y() = centre.y() + kItemLift;
      marker.z() = centre.z();
    }
    call::model_lookup(rdram, call::model_index_for_id(rdram, slot.markerModel())).flags() |= kModelNotQueued;
    // The flags from the script are merged into the item id by OR. The entity's id is kept so the
    // overlay can tell whether the item is hidden.
    marker.itemEntity() =
        call::item_entity_spawn(rdram, item_id_flags | shop.item(i).itemId(), marker.x(), marker.y(), marker.z(), 1, 0);
    call::item_entity_add_flags(rdram, marker.itemEntity(), kShopItemEntityFlags);
    // Both events use the same script and the slot's own floor collider; the slot index i is
    // passed along to tell the shelves apart.
    for (const int32_t event : {kTriggerOnFloor, kTriggerOnFloorPress})
      call::create_script_trigger(rdram, data::kShelfScript, event, slot.floorCollider(), i, 0, kShelfTriggerPriority);
  }

  shop.pointerHud() = static_cast<uint32_t>(call::hud_element_alloc(rdram, data::kShopPointerHudScript));
  call::hud_element_add_flags(rdram, static_cast<int32_t>(shop.pointerHud()), kHudDrawnByOwner);
  call::hud_element_remove_flags(rdram, static_cast<int32_t>(shop.pointerHud()), kHudHidden);
  call::render_hook_add_front_ui(rdram, 0, call::shop_draw_overlay.address);
  // The name window is 120 wide, and shop_draw_item_name centres on half of that; change the two
  // together.
  const WindowPlace windows[] = {
      {kShopNameWindow, 100, 66, 120, 28, 0, call::shop_draw_item_name.address, kNameWindowStyle},
      {kShopDescriptionWindow, 32, 184, 256, 32, 1, call::shop_draw_item_description.address, kDescriptionWindowStyle},
  };
  for (const WindowPlace& w : windows)
    call::window_setup(rdram, w.window, w.x, w.y, w.width, w.height, w.priority, w.draw, 0, -1);
  for (const WindowPlace& w : windows)
    data::window_styles(rdram, w.window) = static_cast<uint32_t>(w.style);
  shop.selectedSlot() = 0;
  shop.popupChoice() = 0;
  shop.flags() = 0;
  // No shopkeeper is set until SetShopkeeper stores one, so code that uses the keeper tests it
  // first.
  shop.shopkeeper_ptr() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80281860, SetUpShop)

// The price of every item that projects in front of the camera, the pointer over the item
// in focus, the two windows opened or closed with the display, and its countdown.
void shop_draw_overlay(guest::Rdram rdram) {
  const Shop shop = current_shop(rdram);
  const bool show = (shop.flags() & Shop::kPriceDisplayOn) != 0;
  // The choice is queued on each call for both windows, so they follow the display flag without
  // remembering whether they were open.
  const auto update = static_cast<int32_t>(show ? call::window_update_show.address : call::window_update_hide.address);
  call::window_queue_update_fn(rdram, kShopNameWindow, update);
  call::window_queue_update_fn(rdram, kShopDescriptionWindow, update);

  if (show) {
    const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
    for (int32_t i = 0; i < shop.itemCount(); ++i) {
      const ShopMarker marker = shop_marker(rdram, i);
      int32_t x = 0, y = 0;
      {
        guest::Frame frame(rdram);
        // Room for four floats: the transformed x, y, z and w at offsets 0, 4, 8 and 12.
        const guest::addr_t out = frame.bytes(16);
        call::transform_point_homogeneous(rdram, camera.projection(), marker.x(), marker.y() + kPriceLift, marker.z(),
                                          1.0f, out, out + 4, out + 8, out + 12);
        // Dividing by w turns the transformed point into normalized coordinates.
        const float r = 1.0f / guest::load<float>(rdram, out + 12);
        // Maps a normalized depth of -1 to 1 onto 0 to 1: 0.5 becomes 0.75.
        const float depth = (guest::load<float>(rdram, out + 8) * r + 1.0f) * 0.5f;
        // Written as a negated test so that a NaN depth is skipped too. The skip covers the
        // pointer as well as the price.
        if (!(depth > 0.0f && depth < 1.0f))
          continue;
        const float sx = guest::load<float>(rdram, out) * r;
        // Negated because screen rows count downwards.
        const float sy = -(guest::load<float>(rdram, out + 4) * r);
        const auto w = static_cast<float>(camera.screen_width()), h = static_cast<float>(camera.screen_height());
        // Maps -1 to 1 across the view: with a width of 320, sx = 0.5 gives (160 + 320) / 2 = 240
        // pixels from the view's left edge. The result is truncated to a whole pixel.
        x = guest::trunc_w((w * sx + w) * 0.5f + static_cast<float>(camera.screen_x()));
        y = guest::trunc_w((h * sy + h) * 0.5f + static_cast<float>(camera.screen_y()));
      }
      const int32_t price = shop.item(i).price();
      // A price of 99 is moved by -4 and a price of 100 stays put.
      const int32_t shift = price < 100 ? kShortPriceShift : 0;
      // A hidden item loses its price text, but the pointer below is still drawn if its slot is
      // selected.
      if ((call::item_entity_lookup(rdram, marker.itemEntity()).flags() & kItemEntityHidden) == 0)
        call::msg_draw_number_text(rdram, price, x + shift, y, 1, 0, 255, 0);
      if (i == shop.selectedSlot()) {
        const auto pointer = static_cast<int32_t>(shop.pointerHud());
        call::hud_element_set_screen_pos(rdram, pointer, x + shift + kPointerOffsetX, y + kPointerOffsetY);
        call::hud_element_set_zoom(rdram, pointer, kPointerZoom);
        call::hud_element_draw(rdram, pointer);
      }
    }
  }

  // This runs whether or not anything was drawn. After a focus sets the countdown to 5, five calls
  // bring it to 0 and a sixth still draws before it clears the flag; a new focus in between starts
  // the count again.
  if (shop.displayCountdown() < 1) {
    shop.flags() &= static_cast<uint16_t>(~Shop::kPriceDisplayOn);
    call::status_bar_force_show_off(rdram);
  } else {
    shop.displayCountdown() -= 1;
  }
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80281524, shop_draw_overlay)

// The selected item's name, centred in the window.
void shop_draw_item_name(guest::Rdram rdram, int32_t, int32_t x, int32_t y) {
  const Shop shop = current_shop(rdram);
  const auto name = static_cast<int32_t>(item_table_entry(rdram, shop.item(shop.selectedSlot()).itemId()).nameMsg());
  // Half the text width is taken from the window's middle at 60: a name 50 wide starts at x + 35.
  const int32_t width = call::msg_measure_width(rdram, name, 0);
  call::msg_draw_immediate(rdram, name, x + 60 - (width >> 1), y + 6, 255, 0, 0);
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80281434, shop_draw_item_name)

void shop_draw_item_description(guest::Rdram rdram, int32_t, int32_t x, int32_t y) {
  // The description comes from the shop's own item entry, while the name is taken from the item
  // table.
  const Shop shop = current_shop(rdram);
  call::msg_draw_immediate(rdram, shop.item(shop.selectedSlot()).descriptionMsg(), x + 8, y, 255, 10, 0);
}
GUEST_FUNCTION(kRoomOverlaySection, 0x802814D0, shop_draw_item_description)

}  // namespace game
