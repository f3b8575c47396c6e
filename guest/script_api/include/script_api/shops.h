#pragma once

// Shops: items for sale on shelves, the price display over them, and the conversations
// of buying a shelf's item and of the shopkeeper's menu (selling, storing and taking back
// items). The shop record is reached through the game status; the talk scripts are
// bytecode of the overlay's data, started with a message of the shopkeeper's table.

#include "data/script_api.h"
#include "game_data/popup_menu.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"
#include "script_api/room_overlay.h"
#include "script_interpreter/native.h"

namespace game {

// One per item, in the order of the item list.
struct ShopSlot : guest::Record<ShopSlot, 0x04> {
  using Record::Record;
  GUEST_FIELD(uint16_t, markerModel, 0x00);    // the model the item stands on (switched off)
  GUEST_FIELD(uint16_t, floorCollider, 0x02);  // the floor in front of the shelf
};

// Where each item stands: its item entity and the marker's centre raised a little.
struct ShopMarker : guest::Record<ShopMarker, 0x10> {
  using Record::Record;
  GUEST_FIELD(int32_t, itemEntity, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
};

struct ShopItem : guest::Record<ShopItem, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int32_t, itemId, 0x00);  // 0 ends the list
  GUEST_FIELD(int32_t, price, 0x04);
  GUEST_FIELD(int32_t, descriptionMsg, 0x08);
};

struct ShopPrice : guest::Record<ShopPrice, 0x0C> {
  using Record::Record;
  GUEST_FIELD(int32_t, itemId, 0x00);  // 0 ends the list
  GUEST_FIELD(int32_t, price, 0x04);   // what the shop pays
};

struct Shopkeeper : guest::Record<Shopkeeper, 0x1C> {
  using Record::Record;
  GUEST_ARRAY(int32_t, talkWords, 0x00, 3);  // handed to the talk scripts
  GUEST_FIELD(uint32_t, purchaseScript, 0x0C);
  GUEST_FIELD(uint32_t, farewellScript, 0x14);
  GUEST_FIELD(uint32_t, messages, 0x18);  // message ids by the index of what is said
};

struct Shop : guest::Record<Shop, 0x35C> {
  using Record::Record;
  static constexpr uint16_t kPriceDisplayOn = 0x1, kShelfItemScriptRuns = 0x8;
  GUEST_FIELD(uint16_t, flags, 0x000);
  GUEST_FIELD(int16_t, itemCount, 0x002);
  GUEST_FIELD(int16_t, priceCount, 0x004);
  GUEST_FIELD(int32_t, selectedSlot, 0x008);
  GUEST_FIELD(int32_t, popupChoice, 0x00C);
  GUEST_POINTER(Shopkeeper, shopkeeper, 0x010);
  GUEST_FIELD(uint32_t, slots, 0x014);
  GUEST_FIELD(uint32_t, items, 0x018);
  GUEST_FIELD(uint32_t, prices, 0x01C);
  GUEST_FIELD(uint32_t, pointerHud, 0x020);
  GUEST_FIELD(uint32_t, itemIdFlags, 0x024);
  GUEST_SUBRECORD(PopupMenuRecord, popupMenu, 0x028);
  GUEST_FIELD(int32_t, displayCountdown, 0x358);

  ShopItem item(int32_t i) const {
    return ShopItem(rdram(), items() + static_cast<guest::addr_t>(i) * ShopItem::kSize);
  }
  ShopSlot slot(int32_t i) const {
    return ShopSlot(rdram(), slots() + static_cast<guest::addr_t>(i) * ShopSlot::kSize);
  }
  ShopPrice price(int32_t i) const {
    return ShopPrice(rdram(), prices() + static_cast<guest::addr_t>(i) * ShopPrice::kSize);
  }
};

// The talk scripts of the overlay's data and the scripts the shelves start.
GUEST_DATA(kRoomOverlaySection, 0x80283E80, kShopTalkScript, guest::addr_t)
GUEST_DATA(kRoomOverlaySection, 0x80283EB0, kShopTalkScriptB, guest::addr_t)
GUEST_DATA(kRoomOverlaySection, 0x80283EE0, kShopTalkScriptC, guest::addr_t)
GUEST_DATA(kRoomOverlaySection, 0x80283F2C, kShopTalkScriptPlain, guest::addr_t)
GUEST_DATA(kRoomOverlaySection, 0x80284034, kShelfItemScript, guest::addr_t)
GUEST_DATA(kRoomOverlaySection, 0x80283F58, kShelfScript, guest::addr_t)
// The pointer over the item in focus.
GUEST_DATA(guest::kMainSection, 0x80080868, kShopPointerHudScript, guest::addr_t)
// The windows of the name and the description of the item in focus.
inline constexpr int32_t kShopNameWindow = 10, kShopDescriptionWindow = 11;
// The unit word of a count other than one; a count of one takes the word after it, which
// is the message loader's buffer index (data::message_text_buffer_index).
GUEST_DATA(guest::kSection2, 0x8014C290, kUnitTextMany, guest::addr_t)
// Signed bytes 20 apart: the cost of each badge (by the item's badge index).
GUEST_DATA(guest::kMainSection, 0x8008F072, kBadgeCosts, guest::addr_t)
// The questions the shop asks.
inline constexpr int32_t kPurchaseQuestion = 0x1E0001, kSaleQuestion = 0x1E0002, kShopkeeperQuestion = 0x1E0003;
inline constexpr int32_t kSellAnotherQuestion = 0x1E0004, kStoreAnotherQuestion = 0x1E0005;
// Items of these ids are bought even with a full item list: they go through the badge
// and item service and set the save flag.
inline constexpr int32_t kFirstListFreeItem = 224, kLastListFreeItem = 340, kListFreePurchaseFlag = 368;
// The purchase results handed to the shopkeeper's purchase script.
inline constexpr int32_t kPurchaseTooFewCoins = 0, kPurchaseBought = 1, kPurchaseDeclined = 3, kPurchaseNoRoom = 5;

Shop current_shop(guest::Rdram rdram);
ShopMarker shop_marker(guest::Rdram rdram, int32_t i);

// The launch functions of the talk scripts; each returns the started script's id.
int32_t shop_talk(guest::Rdram rdram, int32_t n);
int32_t shop_talk_with_values(guest::Rdram rdram, int32_t n, int32_t text, int32_t number, int32_t second);
int32_t shop_talk_b(guest::Rdram rdram, int32_t n);
int32_t shop_talk_b_with_count(guest::Rdram rdram, int32_t n, int32_t number);
int32_t shop_talk_c(guest::Rdram rdram, int32_t n);
int32_t shop_talk_plain(guest::Rdram rdram);
int32_t shop_price_for_item(guest::Rdram rdram, int32_t item);
// The shop's item popup: mode 0 sells and 1 stores carried items, any other mode takes
// stored items back.
void shop_open_item_popup(guest::Rdram rdram, int32_t mode);
int32_t shop_poll_item_popup(guest::Rdram rdram, guest::addr_t result);
void shop_close_item_popup(guest::Rdram rdram);

// The front-UI draw of the prices and the pointer, and the two windows' contents.
void shop_draw_overlay(guest::Rdram rdram);
void shop_draw_item_name(guest::Rdram rdram, int32_t argument, int32_t x, int32_t y);
void shop_draw_item_description(guest::Rdram rdram, int32_t argument, int32_t x, int32_t y);

int32_t SetUpShop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetShopkeeper(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FocusShelfItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TestPlayerReadyToShop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PurchaseShelfItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OpenShopkeeperMenu(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
