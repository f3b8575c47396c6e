// The coin refund pair: every copy registered at its address in its item overlay's
// section with the size of its code, the section brought in just before it is called
// through the lookup, and the calls it makes seen by stand-ins that read their arguments
// where the guest's calling convention puts them: the coins made and added one by one,
// the HUD element placed from the projected actor and its id kept in the overlay's word.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "battle_actors/battle_utilities.h"
#include "battle_shared_1/coin_refund.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/camera.h"
#include "game_data/item_table.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace coin_refund_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<ItemRefundCopy>;
using Call = std::vector<uint32_t>;  // the callee's name first, then its argument words

constexpr addr_t kScript = 0x80380000, kPlayer = 0x80381000;
constexpr int16_t kItem = 0x8A;
constexpr int32_t kHudId = 77, kCamera = 2;

// Calls are recorded as raw words, so float arguments are compared bit for bit, with no tolerance.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

bool has_ability = true;
std::vector<Call> calls;
// Arguments after the fourth start at 0x10 from the stack pointer in r29, because the convention
// reserves the first 16 bytes there for r4 to r7.
uint32_t stack(uint8_t* rdram, recomp_context* ctx, addr_t offset) {
  return guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + offset);
}
void ability_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back({0, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5)});
  ctx->r2 = has_ability ? 1 : 0;
}
// The first argument is an integer, so the three float coordinates that follow travel in r5 to r7
// as bit patterns, not in float registers. The other four arguments are read from the stack.
void make_item_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back({1, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                   static_cast<uint32_t>(ctx->r7), stack(rdram, ctx, 0x10), stack(rdram, ctx, 0x14),
                   stack(rdram, ctx, 0x18), stack(rdram, ctx, 0x1C)});
  ctx->r2 = 5;
}
void coins_stand_in(uint8_t*, recomp_context* ctx) { calls.push_back({2, static_cast<uint32_t>(ctx->r4)}); }
// The last three arguments are guest addresses for the results, found on the stack. Screen point
// (100, 120) goes there, and `payment` expects the HUD element at (136, 57), which is 36 more in x
// and 63 less in y.
void project_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back({3, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                   static_cast<uint32_t>(ctx->r7)});
  guest::store<int32_t>(rdram, stack(rdram, ctx, 0x10), 100);
  guest::store<int32_t>(rdram, stack(rdram, ctx, 0x14), 120);
  guest::store<float>(rdram, stack(rdram, ctx, 0x18), 0.5f);
}
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back({4, static_cast<uint32_t>(ctx->r4)});
  ctx->r2 = kHudId;
}
void place_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back({5, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6)});
}
void destroy_stand_in(uint8_t*, recomp_context* ctx) { calls.push_back({6, static_cast<uint32_t>(ctx->r4)}); }

class CoinRefund : public guest::testing::GuestTest {
 protected:
  // The copies reach the player, the item and the camera through these guest globals, so they are
  // set before a call. With the actor at y 2.5 and size 30, the coins are expected at y 32.5.
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::actor_side_has_ability.address, ability_stand_in);
    replace_function(call::make_item_entity.address, make_item_stand_in);
    replace_function(call::player_coins_add.address, coins_stand_in);
    replace_function(call::project_to_screen.address, project_stand_in);
    replace_function(call::hud_element_alloc.address, alloc_stand_in);
    replace_function(call::hud_element_set_screen_pos.address, place_stand_in);
    replace_function(call::hud_element_destroy.address, destroy_stand_in);
    battle_record(rdram).player_actor() = kPlayer;
    battle_record(rdram).selected_item() = kItem;
    data::current_camera_id(rdram) = kCamera;
    const BattleActor player(rdram, kPlayer);
    player.position().x() = 10.0f, player.position().y() = 2.5f, player.position().z() = -4.0f;
    player.size_y() = 30;
  }
  const ScriptInstance script{rdram, kScript};
};

// The calls a payment of `coins` makes in the game.
std::vector<Call> payment(int32_t coins) {
  // The ability is asked for even when nothing is paid, so this call leads the list in all cases.
  std::vector<Call> out = {{0, kPlayer, 29}};
  for (int32_t k = 0; k < coins; ++k) {
    // Coin k carries 1 + 3k and 30k as its sixth and seventh arguments: for three coins that is 1,
    // 4, 7 and 0, 30, 60. Each coin is added to the player, one at a time, right after its item is
    // made.
    out.push_back({1, 343, bits(10.0f), bits(32.5f), bits(-4.0f), 23, static_cast<uint32_t>(1 + 3 * k),
                   static_cast<uint32_t>(30 * k), 0});
    out.push_back({2, 1});
  }
  // The HUD element comes once, after the last coin, and is projected from the actor's own y of
  // 2.5, not from the raised 32.5 of the coins.
  if (coins > 0) {
    out.push_back({3, kCamera, bits(10.0f), bits(2.5f), bits(-4.0f)});
    out.push_back({4, 0x80108A64});
    out.push_back({5, kHudId, 136, 57});
  }
  return out;
}

TEST_F(CoinRefund, EachCopyPaysThreeQuartersOfThePriceAndKeepsItsHudElementInItsOwnWord) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int16_t price;
      bool ability;
      int32_t coins, wait;
    };
    // Three quarters of the price is rounded up: 1 gives 0.75 and pays 1, 5 gives 3.75 and pays 4.
    // The wait is 30 + 3 per coin, so 15 coins give 75, while a case that pays nothing expects 0.
    const Case cases[] = {{"price 1", 1, true, 1, 33},    {"price 4", 4, true, 3, 39}, {"price 5", 5, true, 4, 42},
                          {"price 20", 20, true, 15, 75}, {"price 0", 0, true, 0, 0},  {"price -3", -3, true, 0, 0},
                          {"no ability", 20, false, 0, 0}};
    const auto give = guest::testing::bind_copy_sections<ItemRefundCopy>(kGiveItemRefundCopies);
    const auto remove = guest::testing::bind_copy_sections<ItemRefundCopy>(kRemoveItemRefundHudCopies);
    for (size_t i = 0; i < std::size(kGiveItemRefundCopies); ++i) {
      const Row& g = kGiveItemRefundCopies[i];
      const Row& r = kRemoveItemRefundHudCopies[i];
      // The two tables are walked by one index, so row i of both must name the same section and
      // the same HUD word. The removal relies on this, since it runs in the section brought in for
      // the payment.
      ASSERT_EQ(g.section, r.section);
      ASSERT_EQ(g.values.hud_id, r.values.hud_id);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GiveItemRefund>(g, give, kGiveItemRefundSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RemoveItemRefundHud>(r, remove, kRemoveItemRefundHudSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(g.section);
        guest::testing::make_section_resident(g.section, give.at(g.section));
        item_record(rdram, kItem).coin_value() = c.price;
        has_ability = c.ability;
        // These values mark what a call leaves alone: the HUD word must still be -9 when no coin
        // is paid, and local word 1 must stay -1. Local word 0 is written in all cases, with 0
        // when nothing is paid.
        guest::store<int32_t>(rdram, g.values.hud_id, -9);
        script.localWords(0) = -1;
        script.localWords(1) = -1;
        calls.clear();
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, g.address, script, true), kScriptDoneGoOn)
            << where;
        EXPECT_EQ(calls, payment(c.coins)) << where;
        EXPECT_EQ(script.localWords(0), c.wait) << where;
        EXPECT_EQ(script.localWords(1), -1) << where;
        EXPECT_EQ(guest::load<int32_t>(rdram, g.values.hud_id), c.coins > 0 ? kHudId : -9) << where;
        // The pair's second removes the element the first kept, under the same condition.
        calls.clear();
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, r.address, script, false), kScriptDoneGoOn)
            << where;
        // The removal asks for the ability again instead of looking at the HUD word, so price and
        // ability must still be those of the payment. With no coins due, no destroy call is
        // expected.
        std::vector<Call> want = {{0, kPlayer, 29}};
        if (c.coins > 0)
          want.push_back({6, static_cast<uint32_t>(kHudId)});
        EXPECT_EQ(calls, want) << where;
      }
    }
  });
}

}  // namespace
}  // namespace coin_refund_test
}  // namespace game
