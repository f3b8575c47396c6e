// The room overlay's shop set-up and price display: the records, item entities, triggers,
// pointer, windows and render hook the set-up leaves, and the prices and pointer the
// display draws at the screen points an independent projection gives.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "data/script_api.h"
#include "entities_models/models.h"
#include "entities_models/render_hooks.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/ui_windows.h"
#include "hud_sprites/hud_elements.h"
#include "messages_items/item_entities.h"
#include "messages_items/message_text.h"
#include "messages_items/messages.h"
#include "messages_items/number_text.h"
#include "room_overlay_fixture.h"
#include "script_api/shops.h"
#include "script_interpreter/event_trigger.h"

namespace game::testing {
namespace shop_setup_test {
namespace {

// Addresses written out apart from the code.
constexpr addr_t kSetUpShop = 0x80281860;
// The draw callbacks that the set-up is expected to install: the first in the render hook, the
// other two in the name and description windows.
constexpr addr_t kDrawOverlayAt = 0x80281524, kDrawNameAt = 0x80281434, kDrawDescriptionAt = 0x802814D0;
constexpr addr_t kShowUpdate = 0x80147474, kHideUpdate = 0x80147574;
// Guest memory for the lists passed to the set-up native. kEmptyAt holds nothing but a terminator.
constexpr addr_t kSlotsAt = 0x80764000, kItemsAt = 0x80764100, kPricesAt = 0x80764200, kEmptyAt = 0x80764300;
constexpr addr_t kModelList = 0x80765000, kIdMap = 0x80765400, kModels = 0x80766000;
constexpr addr_t kEntityTable = 0x80768000, kEntities = 0x80768400;
constexpr int32_t kFirstEntity = 30, kPointerId = 7, kNameWidth = 37;

// The slots: marker model, floor collider, and the marker's centre.
struct SlotSetup {
  // One shop slot with everything the tests expect of it. SetUp writes these values into guest
  // memory, and the checks read the same rows again.
  uint16_t model, collider;
  float cx, cy, cz;
  int32_t item, price, description;
};
// Items 0 and 1 stand at one point (prices 99 and 100); 2 and 3 project to depth 0 and 1;
// 4 is drawn hidden.
const SlotSetup kSlots[] = {
    {5, 20, 40.3f, 4.0f, 10.0f, 130, 99, 0x6100},      {6, 21, 40.3f, 4.0f, 10.0f, 131, 100, 0x6101},
    {8, 22, 10.0f, 0.0f, -200.0f, 132, 5, 0x6102},     {9, 23, 10.0f, 0.0f, 200.0f, 133, 6, 0x6103},
    {11, 24, -55.1f, -20.0f, 61.0f, 134, 250, 0x6104},
};
// Has to match the number of rows above, as the loops index kSlots with it.
constexpr int32_t kItemCount = 5;

std::map<uint16_t, const SlotSetup*>& centres() {
  static std::map<uint16_t, const SlotSetup*> m;
  return m;
}
// Writes the slot's centre through the three output pointers in arguments 1 to 3. A model id that
// is not in the map makes at() throw, so asking for the wrong model fails the test.
void centre_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, at::model_bounds_center_size);
  const SlotSetup* s = centres().at(static_cast<uint16_t>(call.word[0]));
  guest::store<float>(rdram, call.word[1], s->cx);
  guest::store<float>(rdram, call.word[2], s->cy);
  guest::store<float>(rdram, call.word[3], s->cz);
}
// Records first and counts afterwards, so the count includes this call: the first gives 30, the
// second 31. These ids must agree with the entity table filled in SetUp. Clearing the recorded
// calls would start the numbering again.
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::item_entity_spawn.address);
  ctx->r2 = kFirstEntity + static_cast<int32_t>(calls_to(call::item_entity_spawn.address).size()) - 1;
}
// The result goes back in r2, the return register. The fixed id lets the tests follow the pointer
// from its allocation to the later position and draw calls.
void hud_alloc_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::hud_element_alloc.address);
  ctx->r2 = kPointerId;
}
// Gives every message the same width, so the centred position does not depend on any font data.
void measure_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::msg_measure_width.address);
  ctx->r2 = kNameWidth;
}

// The services stood in here, and the real functions put back afterwards.
struct Service {
  addr_t address;
  recomp_func_t* stand_in;
  recomp_func_t* real;
};
const Service kServices[] = {
    {call::item_entity_spawn.address, spawn_stand_in, guest::entry<&item_entity_spawn>},
    {call::create_script_trigger.address, recorder<call::create_script_trigger.address>,
     guest::entry<&create_script_trigger>},
    {call::hud_element_alloc.address, hud_alloc_stand_in, guest::entry<&hud_element_alloc>},
    {call::hud_element_add_flags.address, recorder<call::hud_element_add_flags.address>,
     guest::entry<&hud_element_add_flags>},
    {call::hud_element_remove_flags.address, recorder<call::hud_element_remove_flags.address>,
     guest::entry<&hud_element_remove_flags>},
    {call::hud_element_set_screen_pos.address, recorder<call::hud_element_set_screen_pos.address>,
     guest::entry<&hud_element_set_screen_pos>},
    {call::hud_element_set_zoom.address, recorder<call::hud_element_set_zoom.address>,
     guest::entry<&hud_element_set_zoom>},
    {call::hud_element_draw.address, recorder<call::hud_element_draw.address>, guest::entry<&hud_element_draw>},
    {call::render_hook_add_front_ui.address, recorder<call::render_hook_add_front_ui.address>,
     guest::entry<&render_hook_add_front_ui>},
    {call::msg_draw_number_text.address, recorder<call::msg_draw_number_text.address>,
     guest::entry<&msg_draw_number_text>},
    {call::msg_draw_immediate.address, recorder<call::msg_draw_immediate.address>, guest::entry<&msg_draw_immediate>},
    {call::msg_measure_width.address, measure_stand_in, guest::entry<&msg_measure_width>},
};

// Builds a complete shop in guest memory: models, slots, items, prices and item entities, which
// share one index from 0 to 4. Calls that would spawn, allocate or draw are recorded instead.
class ShopSetupTest : public RoomOverlayTest {
 protected:
  void SetUp() override {
    RoomOverlayTest::SetUp();
    for (const Service& s : kServices)
      recomp::overlays::replace_function(s.address, s.stand_in);
    recomp::overlays::replace_function(at::model_bounds_center_size, centre_stand_in);
    centres().clear();
    zero(kModelList, 0x400);
    for (addr_t i = 0; i < 0x800; i += 4)
      guest::store<uint32_t>(rdram, kIdMap + i, 0xFFFFFFFF);
    data::current_model_list(rdram) = kModelList;
    data::current_model_id_map(rdram) = kIdMap;
    // A table of entity pointers, 4 bytes per entity id. Ids that get no entity below stay null.
    zero(kEntityTable, 4 * kItemEntitySlots);
    data::current_item_entity_table(rdram) = kEntityTable;
    for (int32_t i = 0; i < kItemCount; ++i) {
      const SlotSetup& s = kSlots[i];
      centres()[s.model] = &s;
      const Model m(rdram, kModels + Model::kSize * static_cast<addr_t>(i));
      zero(m.address(), Model::kSize);
      // Just the in-use bit, so the set-up test can tell which bit was added to switch the marker
      // off.
      m.flags() = kModelInUse;
      m.id() = s.model;
      guest::store<uint32_t>(rdram, kModelList + 4 * static_cast<addr_t>(i), m.address());
      // A slot is two halfwords: the marker model's id, then its floor collider.
      guest::store<uint16_t>(rdram, kSlotsAt + 4 * static_cast<addr_t>(i), s.model);
      guest::store<uint16_t>(rdram, kSlotsAt + 4 * static_cast<addr_t>(i) + 2, s.collider);
      const ShopItem item(rdram, kItemsAt + ShopItem::kSize * static_cast<addr_t>(i));
      item.itemId() = s.item;
      item.price() = s.price;
      item.descriptionMsg() = s.description;
      // The first word of an item's 0x20-byte entry is its name message. The test value 0x7000
      // plus the item id makes the message drawn in the name window traceable to the item.
      guest::store<uint32_t>(rdram, data::kItemTable + 0x20 * static_cast<addr_t>(s.item), 0x7000u + s.item);
      const addr_t entity = kEntities + 0x60 * static_cast<addr_t>(i);
      zero(entity, ItemEntity::kSize);
      // A starting flag word of 1, to which the set-up is expected to add 0x4000.
      guest::store<uint32_t>(rdram, entity, 1);
      guest::store<uint32_t>(rdram, kEntityTable + 4 * static_cast<addr_t>(kFirstEntity + i), entity);
    }
    // A model that is no marker keeps its flags.
    const Model other(rdram, kModels + Model::kSize * 8);
    zero(other.address(), Model::kSize);
    other.flags() = kModelInUse;
    other.id() = 40;
    // Placed at list index 8, past the five markers, leaving empty entries between them.
    guest::store<uint32_t>(rdram, kModelList + 4 * 8, other.address());
    // Item id 0 after the fifth item ends the list; the set-up gets no count and has to find this
    // itself.
    guest::store<int32_t>(rdram, kItemsAt + ShopItem::kSize * kItemCount, 0);
    // Two prices, then the terminator.
    for (int32_t i = 0; i < 2; ++i)
      guest::store<int32_t>(rdram, kPricesAt + 12 * static_cast<addr_t>(i), 130 + i);
    // Price entries are 12 bytes, so the third one, at +24, is the terminator.
    guest::store<int32_t>(rdram, kPricesAt + 24, 0);
    guest::store<int32_t>(rdram, kEmptyAt, 0);
  }
  void TearDown() override {
    for (const Service& s : kServices)
      recomp::overlays::replace_function(s.address, s.real);
    RoomOverlayTest::TearDown();
  }
  // Runs the set-up native as a script would. LW(0) reaching 1 after one frame shows that it
  // finishes without waiting. A failed ASSERT here leaves this helper only, and the calling test
  // goes on.
  void set_up_shop(addr_t items, addr_t prices, int32_t flags) {
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kSetUpShop), ADDR(kSlotsAt), ADDR(items), ADDR(prices), flags)
        .op(op::ASSIGN, LW(0), 1)
        .op(op::PAUSE_FRAMES, 99)
        .end();
    const ScriptInstance script = start(code);
    frames(1);
    ASSERT_EQ(script.localWords(0), 1);
  }
};

// Checks the shop record, then per slot the marker, spawn, model, entity and triggers, and last
// the pointer, render hook and windows.
TEST_F(ShopSetupTest, SetUpShopMakesTheShelvesPointerWindowsAndPriceDraw) {
  // Starts at 0 so that the non-zero check below proves the set-up stored a marker array.
  status.shop_markers() = 0;
  set_up_shop(kItemsAt, kPricesAt, 0x50000);
  const Shop shop = current_shop(rdram);
  ASSERT_NE(shop.address(), 0u);
  EXPECT_EQ(shop.itemCount(), kItemCount);
  EXPECT_EQ(shop.priceCount(), 2);
  EXPECT_EQ(shop.slots(), kSlotsAt);
  EXPECT_EQ(shop.items(), kItemsAt);
  EXPECT_EQ(shop.prices(), kPricesAt);
  EXPECT_EQ(shop.itemIdFlags(), 0x50000u);
  EXPECT_EQ(shop.pointerHud(), static_cast<uint32_t>(kPointerId));
  EXPECT_EQ(shop.flags(), 0);
  EXPECT_EQ(shop.selectedSlot(), 0);
  EXPECT_EQ(shop.popupChoice(), 0);
  EXPECT_EQ(shop.shopkeeper_ptr(), 0u);

  ASSERT_NE(status.shop_markers(), 0u);
  const auto spawns = calls_to(call::item_entity_spawn.address);
  const auto triggers = calls_to(call::create_script_trigger.address);
  ASSERT_EQ(spawns.size(), static_cast<size_t>(kItemCount));
  // Two triggers per slot, created one after the other, so slot i owns entries 2i and 2i + 1.
  ASSERT_EQ(triggers.size(), 2u * kItemCount);
  for (int32_t i = 0; i < kItemCount; ++i) {
    const SlotSetup& s = kSlots[i];
    // A marker is 16 bytes: the entity id, then x, y and z as floats.
    const addr_t marker = status.shop_markers() + 16 * static_cast<addr_t>(i);
    EXPECT_EQ(guest::load<int32_t>(rdram, marker), kFirstEntity + i) << i;
    EXPECT_EQ(guest::load<float>(rdram, marker + 4), s.cx) << i;
    // The item stands 6 above the centre of the marker model: 4 becomes 10 for slot 0. The sum is
    // done in float here too, so equality is a fair check.
    EXPECT_EQ(guest::load<float>(rdram, marker + 8), s.cy + 6.0f) << i;
    EXPECT_EQ(guest::load<float>(rdram, marker + 12), s.cz) << i;
    // The flags argument is combined with each item id: 0x50000 and item 130 (0x82) give 0x50082.
    EXPECT_EQ(spawns[i].arg(0), 0x50000 | s.item) << i;
    EXPECT_EQ(spawns[i].farg(1), s.cx) << i;
    EXPECT_EQ(spawns[i].farg(2), s.cy + 6.0f) << i;
    EXPECT_EQ(spawns[i].farg(3), s.cz) << i;
    EXPECT_EQ(spawns[i].arg(4), 1) << i;
    EXPECT_EQ(spawns[i].arg(5), 0) << i;
    // Switched off: the model system neither updates nor draws the marker.
    EXPECT_EQ(guest::load<uint16_t>(rdram, kModels + Model::kSize * static_cast<addr_t>(i)), 0x0005) << i;
    // The original 1 is kept and 0x4000 is added.
    EXPECT_EQ(guest::load<uint32_t>(rdram, kEntities + 0x60 * static_cast<addr_t>(i)), 0x4001u) << i;
    // The same shelf script is bound to both events on the slot's collider, in this order.
    const int32_t events[] = {0x80, 0x800};
    for (int32_t k = 0; k < 2; ++k) {
      const Recorded& t = triggers[static_cast<size_t>(2 * i + k)];
      // The fourth word is the slot index, by which the shared shelf script can tell which slot
      // was triggered.
      EXPECT_EQ((std::array<uint32_t, 6>{t.word[0], t.word[1], t.word[2], t.word[3], t.word[4], t.word[5]}),
                (std::array<uint32_t, 6>{data::kShelfScript, static_cast<uint32_t>(events[k]), s.collider,
                                         static_cast<uint32_t>(i), 0, 3}))
          << i << " " << k;
    }
  }
  EXPECT_EQ(guest::load<uint16_t>(rdram, kModels + Model::kSize * 8), 0x0001);

  ASSERT_EQ(calls_to(call::hud_element_alloc.address).size(), 1u);
  EXPECT_EQ(calls_to(call::hud_element_alloc.address)[0].word[0], data::kShopPointerHudScript);
  ASSERT_EQ(calls_to(call::hud_element_add_flags.address).size(), 1u);
  EXPECT_EQ(calls_to(call::hud_element_add_flags.address)[0].arg(0), kPointerId);
  // After the allocation one flag is added to the pointer and another is removed, each by a single
  // call.
  EXPECT_EQ(calls_to(call::hud_element_add_flags.address)[0].word[1], 0x80u);
  ASSERT_EQ(calls_to(call::hud_element_remove_flags.address).size(), 1u);
  EXPECT_EQ(calls_to(call::hud_element_remove_flags.address)[0].word[1], 0x8000u);
  ASSERT_EQ(calls_to(call::render_hook_add_front_ui.address).size(), 1u);
  EXPECT_EQ(calls_to(call::render_hook_add_front_ui.address)[0].word[0], 0u);
  EXPECT_EQ(calls_to(call::render_hook_add_front_ui.address)[0].word[1], kDrawOverlayAt);

  struct WindowWant {
    int32_t window;
    int16_t x, y, w, h;
    addr_t draw;
    uint32_t style;
  };
  // Window 10 shows the name and window 11 the description. Each is expected to have its own draw
  // callback, no parent and a zero argument.
  const WindowWant windows[] = {{10, 100, 66, 120, 28, kDrawNameAt, 9}, {11, 32, 184, 256, 32, kDrawDescriptionAt, 3}};
  for (const WindowWant& w : windows) {
    const UiWindow win = ui_windows(rdram, w.window);
    EXPECT_NE(win.flags(), 0) << w.window;
    EXPECT_EQ((std::array<int32_t, 4>{win.x(), win.y(), win.width(), win.height()}),
              (std::array<int32_t, 4>{w.x, w.y, w.w, w.h}))
        << w.window;
    EXPECT_EQ(win.draw_fn(), w.draw) << w.window;
    EXPECT_EQ(win.draw_arg(), 0u) << w.window;
    EXPECT_EQ(win.parent(), -1) << w.window;
    // The style is not part of the window record; it is read from a separate table with one word
    // per window.
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x8014F150 + 4 * static_cast<addr_t>(w.window)), w.style) << w.window;
  }
}

// With the terminator in first place there is nothing to allocate, spawn or trigger, and the
// marker pointer must be left alone.
TEST_F(ShopSetupTest, AnEmptyItemListMakesNoMarkersAndKeepsTheOldOnes) {
  // An arbitrary non-zero value, never followed, that shows whether the set-up wrote here.
  status.shop_markers() = 0x80123450;
  // A null price list is accepted and counts as no prices.
  set_up_shop(kEmptyAt, 0, 0);
  EXPECT_EQ(current_shop(rdram).itemCount(), 0);
  EXPECT_EQ(current_shop(rdram).priceCount(), 0);
  EXPECT_EQ(status.shop_markers(), 0x80123450u);
  EXPECT_TRUE(calls_to(call::item_entity_spawn.address).empty());
  EXPECT_TRUE(calls_to(call::create_script_trigger.address).empty());
  // Nothing is drawn for a shop without items, even with the display on.
  current_shop(rdram).flags() = Shop::kPriceDisplayOn;
  current_shop(rdram).displayCountdown() = 3;
  call::shop_draw_overlay(rdram);
  EXPECT_TRUE(calls_to(call::msg_draw_number_text.address).empty());
  // The countdown goes on from 3 to 2, although there is nothing to draw.
  EXPECT_EQ(current_shop(rdram).displayCountdown(), 2);
}

// The screen point of a price: the point 30 above the marker through a row-vector matrix,
// then the viewport, both computed here in double precision.
struct ScreenPoint {
  bool drawn;
  int32_t x, y;
};
ScreenPoint project(const double m[4][4], double x, double y, double z, const int16_t vp[4]) {
  // The 30 is added to the marker's y, which already includes 6, so a price is anchored 36 above
  // the centre of the model.
  const double p[4] = {x, y + 30.0, z, 1.0};
  double t[4] = {0, 0, 0, 0};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      t[c] += p[r] * m[r][c];
  // Maps the divided z from -1..1 to 0..1. With the matrix used below, z -200 gives exactly 0 and
  // z 200 exactly 1.
  const double depth = (t[2] / t[3] + 1.0) * 0.5;
  // Both ends are excluded, which is what leaves out items 2 and 3. Written as a negation, the
  // test also rejects a NaN depth.
  if (!(depth > 0.0 && depth < 1.0))
    return {false, 0, 0};
  // Screen y grows downward, so the projected y changes sign.
  const double sx = t[0] / t[3], sy = -t[1] / t[3];
  // For item 0, sx is 0.2265 and sy is -0.19, giving 208.24 and 105.2 with this viewport,
  // truncated to (208, 105).
  return {true, static_cast<int32_t>(std::trunc((vp[0] * sx + vp[0]) * 0.5 + vp[2])),
          static_cast<int32_t>(std::trunc((vp[1] * sy + vp[1]) * 0.5 + vp[3]))};
}

// Draws the overlay for several selected slots and compares the recorded number and pointer calls
// with those worked out by project().
TEST_F(ShopSetupTest, ThePriceDisplayDrawsPricesAndThePointerWhereTheItemsProject) {
  set_up_shop(kItemsAt, kPricesAt, 0);
  const Shop shop = current_shop(rdram);
  // Camera 1: a simple projection with w = 2 and a viewport off the origin.
  data::current_camera_id(rdram) = 1;
  const CameraRecord camera = cameras(rdram, 1);
  // Row vectors put the translation in the last row. A w of 2 makes a missing perspective divide
  // show in every coordinate, and the x and y scales differ so that swapped axes show too.
  const double m[4][4] = {{0.01, 0, 0, 0}, {0, 0.012, 0, 0}, {0, 0, 0.01, 0}, {0.05, -0.1, 0, 2.0}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      camera.projection().m(r, c) = static_cast<float>(m[r][c]);
  // In the order project() reads them: width, height, x and y offset.
  const int16_t vp[4] = {320, 240, 12, 8};
  camera.screen_width() = vp[0];
  camera.screen_height() = vp[1];
  camera.screen_x() = vp[2];
  camera.screen_y() = vp[3];
  // Item 4's entity is hidden: no price, but the pointer still goes over it.
  guest::store<uint32_t>(rdram, kEntities + 0x60 * 4, 0x4041);

  // 0 and 1 share a point but differ in price width, 2 is cut off by depth and must get no
  // pointer, and 4 has a hidden entity.
  for (const int32_t selected : {0, 1, 2, 4}) {
    recorded().clear();
    shop.selectedSlot() = selected;
    // The display flag and the countdown are set again on each pass, as every draw takes one from
    // the countdown.
    shop.flags() = Shop::kPriceDisplayOn;
    shop.displayCountdown() = 5;
    call::shop_draw_overlay(rdram);
    std::vector<std::array<int32_t, 7>> want_prices;
    std::vector<std::array<int32_t, 3>> want_pointer;
    for (int32_t i = 0; i < kItemCount; ++i) {
      const SlotSetup& s = kSlots[i];
      // The height is added in float before widening, so the model starts from the same value the
      // marker holds.
      const ScreenPoint p = project(m, s.cx, static_cast<double>(s.cy + 6.0f), s.cz, vp);
      if (!p.drawn)
        continue;
      // Prices under 100 are drawn 4 further left: 99 at x 204, where 100 goes to 208.
      const int32_t shift = s.price < 100 ? -4 : 0;
      // The price is left out for the hidden entity, while the pointer check below still applies
      // to it.
      if (i != 4)
        want_prices.push_back({s.price, p.x + shift, p.y, 1, 0, 255, 0});
      // The pointer follows the shifted price, 6 left and 5 down: (198, 110) when slot 0 is
      // selected.
      if (i == selected)
        want_pointer.push_back({kPointerId, p.x + shift - 6, p.y + 5});
    }
    std::vector<std::array<int32_t, 7>> got_prices;
    for (const Recorded& c : calls_to(call::msg_draw_number_text.address))
      got_prices.push_back({c.arg(0), c.arg(1), c.arg(2), c.arg(3), c.arg(4), c.arg(5), c.arg(6)});
    std::vector<std::array<int32_t, 3>> got_pointer;
    for (const Recorded& c : calls_to(call::hud_element_set_screen_pos.address))
      got_pointer.push_back({c.arg(0), c.arg(1), c.arg(2)});
    EXPECT_EQ(got_prices, want_prices) << selected;
    // The two items at one point: 99 is drawn 4 pixels left of 100.
    ASSERT_GE(got_prices.size(), 2u);
    EXPECT_EQ(got_prices[1][1] - got_prices[0][1], 4);
    EXPECT_EQ(got_pointer, want_pointer) << selected;
    // One draw when the selected item projects inside the depth range, none otherwise.
    EXPECT_EQ(calls_to(call::hud_element_draw.address).size(), want_pointer.size()) << selected;
    for (const Recorded& c : calls_to(call::hud_element_set_zoom.address))
      EXPECT_EQ(c.farg(1), 0.7f);
    // The windows open with the display.
    EXPECT_EQ(ui_windows(rdram, 10).queued_update(), kShowUpdate);
    EXPECT_EQ(ui_windows(rdram, 11).queued_update(), kShowUpdate);
  }
}

// The countdown is tested before it is lowered, so a value of 2 gives two calls with the display
// on, and the third switches it off.
TEST_F(ShopSetupTest, TheDisplayCountsDownThenSwitchesItselfAndTheWindowsOff) {
  set_up_shop(kItemsAt, kPricesAt, 0);
  const Shop shop = current_shop(rdram);
  shop.flags() = Shop::kPriceDisplayOn;
  shop.displayCountdown() = 2;
  for (int32_t frame = 0; frame < 2; ++frame) {
    call::shop_draw_overlay(rdram);
    // 1 after the first call and 0 after the second; reaching 0 does not clear the flag yet.
    EXPECT_EQ(shop.displayCountdown(), 1 - frame);
    EXPECT_NE(shop.flags() & Shop::kPriceDisplayOn, 0);
  }
  EXPECT_TRUE(calls_to(at::status_bar_force_show_off).empty());
  call::shop_draw_overlay(rdram);  // finds the countdown below 1
  EXPECT_EQ(shop.flags() & Shop::kPriceDisplayOn, 0);
  EXPECT_EQ(calls_to(at::status_bar_force_show_off).size(), 1u);
  // The windows lag by one call: the one that clears the flag still leaves the show update queued,
  // and the next one queues the hide.
  EXPECT_EQ(ui_windows(rdram, 10).queued_update(), kShowUpdate);
  recorded().clear();
  call::shop_draw_overlay(rdram);
  EXPECT_EQ(ui_windows(rdram, 10).queued_update(), kHideUpdate);
  EXPECT_EQ(ui_windows(rdram, 11).queued_update(), kHideUpdate);
  EXPECT_TRUE(calls_to(call::msg_draw_number_text.address).empty());
}

TEST_F(ShopSetupTest, TheWindowsDrawTheSelectedItemsNameCentredAndItsDescription) {
  set_up_shop(kItemsAt, kPricesAt, 0);
  // Slot 3 lies outside the depth range of the price test, but the windows go by the selected slot
  // and not by what is on screen.
  current_shop(rdram).selectedSlot() = 3;
  // The callbacks are called directly with the origins their windows were given, (100, 66) and
  // (32, 184).
  call::shop_draw_item_name(rdram, 0, 100, 66);
  call::shop_draw_item_description(rdram, 0, 32, 184);
  const auto draws = calls_to(call::msg_draw_immediate.address);
  ASSERT_EQ(draws.size(), 2u);
  // Width 37: half of it by an arithmetic shift is 18.
  EXPECT_EQ((std::array<int32_t, 6>{draws[0].arg(0), draws[0].arg(1), draws[0].arg(2), draws[0].arg(3), draws[0].arg(4),
                                    draws[0].arg(5)}),
            (std::array<int32_t, 6>{0x7000 + 133, 100 + 60 - 18, 72, 255, 0, 0}));
  EXPECT_EQ((std::array<int32_t, 6>{draws[1].arg(0), draws[1].arg(1), draws[1].arg(2), draws[1].arg(3), draws[1].arg(4),
                                    draws[1].arg(5)}),
            (std::array<int32_t, 6>{0x6103, 40, 184, 255, 10, 0}));
}

}  // namespace
}  // namespace shop_setup_test
}  // namespace game::testing
