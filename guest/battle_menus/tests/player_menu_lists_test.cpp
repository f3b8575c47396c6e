// The player menu's lists over frames: the item popup after the item-command list and its
// cancel back to the list, the further item uses, the star powers with their permission
// bits and the special level, the partner popup of the change of members and the
// strategy that ends the turn.

#include <vector>

#include "game_data/item_table.h"
#include "player_menu_fixture.h"

namespace game::menu_testing {
namespace player_menu_lists_test {
namespace {

// Runs the player menu frame by frame through its list popups, with the real wheel and moves
// submenu but with scripted answers from the popup and the strategies submenu. A test plants data,
// reaches a list through the wheel or by setting the sub-state, writes a popup result and steps
// one more frame to see it taken. Results count from 1 while remembered rows count from 0.
// Entering a battle state is only recorded, so the tests read the requested state from entered().
// Tables and player data must be changed after fresh(), which resets them.
constexpr int16_t kItemA = 0x80, kItemB = 0x81, kItemC = 0x82;

class PlayerMenuListsTest : public PlayerMenuTest {
 protected:
  // Three items: A and B usable in battle (B without a target), C not usable.
  void give_items() {
    // The used slots 0, 3 and 5 have empty ones between them, so the popup's entries 0 and 1 show
    // that gaps and the unusable item are skipped.
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.items(0) = kItemA;
    stats.items(3) = kItemB;
    stats.items(5) = kItemC;
    for (const int16_t item : {kItemA, kItemB, kItemC}) {
      const ItemRecord record = item_record(rdram, item);
      record.type_flags() = item == kItemC ? 0 : kItemTypeBattleUsable;
      record.targeting_flags() = 0x2000 + item;
      record.name_msg() = 0x1F0000 + item;
      record.battle_desc_msg() = 0x1F1000 + item;
      // Maps 0x80, 0x81 and 0x82 to icons 0x10, 0x11 and 0x12. Normal and greyed scripts get
      // different bases, so a popup entry shows which of the two was picked.
      record.icon() = static_cast<int16_t>(item - 0x70);
      item_icon(rdram, item - 0x70).script() = 0x80320000u + static_cast<uint32_t>(item);
      item_icon(rdram, item - 0x70).greyed_script() = 0x80328000u + static_cast<uint32_t>(item);
    }
  }
  PopupMenuRecord popup() { return btl_menu_popup(rdram); }
};

// The target lists stand-in: item B has no target.
void item_targets(uint8_t* rdram, recomp_context* ctx) {
  // The item is recognised by the targeting flags the menu has just written to the battle record:
  // 0x2081 is item B. This works only while the flags are set before the target list is built.
  record_call(rdram, ctx, call::build_target_list_current.address);
  BattleActor(rdram, static_cast<addr_t>(ctx->r4)).target_count() =
      battle_record(rdram).targeting_flags() == 0x2000 + kItemB ? 0 : 1;
}

TEST_F(PlayerMenuListsTest, TheItemPopupAfterTheListCancelsBackToTheListAndCommitsAnItem) {
  give_items();
  // Replaces the fixture's version, which gives every item a target, so that item B ends up listed
  // but disabled.
  stand_in(call::build_target_list_current.address, item_targets);
  guest::store<uint32_t>(rdram, 0x802AB510, 53);  // the list's first entry: the double item move
  to_wheel();
  choose(2);
  ASSERT_EQ(data::battle_substate(rdram), 2);
  EXPECT_EQ(data::moves_menu_count(rdram), 1);
  frame();        // the submenu builds
  frame(0x8000);  // the move is chosen
  frame();        // reported: the popup opens and takes its first step
  EXPECT_EQ(data::battle_substate(rdram), 21);
  EXPECT_EQ(battle().selected_move(), 53);
  // The double item move sets this count to 2, and the popup title shows the same number.
  EXPECT_EQ(battle().refuse_statuses(), 2);
  EXPECT_EQ(popup().entry_count(), 2);
  EXPECT_EQ(popup().entry_numbers(0), kItemA);
  EXPECT_EQ(popup().enabled(0), 1);
  EXPECT_EQ(popup().icon_scripts(0), 0x80320000u + kItemA);
  EXPECT_EQ(popup().entry_numbers(1), kItemB);
  EXPECT_EQ(popup().enabled(1), 0);
  EXPECT_EQ(popup().icon_scripts(1), 0x80328000u + kItemB);
  EXPECT_EQ(popup().desc_msgs(1), 0x1F1000 + kItemB);
  EXPECT_EQ(popup().title_mode(), 1);
  EXPECT_EQ(popup().title_count(), 2);
  EXPECT_EQ(popup().menu_type(), 0);
  EXPECT_EQ(calls_to(call::popup_menu_update.address).size(), 1u);

  // The popup's update is only recorded and never sets a result, so the test writes one and the
  // next frame acts on it.
  popup().result() = PopupMenuRecord::kCancelled;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  // The cancel has to undo the chosen move and its count, or the list would reopen with the old
  // choice still in the battle record.
  EXPECT_EQ(battle().selected_move(), 0);
  EXPECT_EQ(battle().refuse_statuses(), 0);
  EXPECT_EQ(data::moves_menu_state(rdram), kMovesInput);

  // Choosing again (opening clears the result), then the first item.
  popup().result() = 0;
  frame(0x8000);
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 21);
  popup().result() = 1;
  // Without this the hide count below would also take in calls from the earlier frames.
  calls().clear();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 22);
  EXPECT_EQ(battle().action_kind(), 2);
  EXPECT_EQ(battle().selected_item_id(), kItemA);
  EXPECT_EQ(battle().selected_item(), kItemA);
  // The item's own flags with 0x8000 added: 0x2080 + 0x8000 = 0xA080.
  EXPECT_EQ(battle().targeting_flags(), 0x2000 + kItemA + 0x8000);
  EXPECT_EQ(battle().menu_resume_substate(), 24);
  EXPECT_EQ(battle().menu_free_substate(), 25);
  // Result 1 is the first entry, remembered as row 0.
  EXPECT_EQ(battle().slot_bytes_a(4), 0);
  EXPECT_EQ(calls_to(call::hide_popup_menu.address).size(), 1u);
  frame();
  EXPECT_EQ(entered(), std::vector<int32_t>{17});
}

// Without the item-command list (40 to 45): no title, and the chosen item is used as the
// item move; a cancel goes back to the wheel.
TEST_F(PlayerMenuListsTest, TheItemPopupWithoutTheListCommitsTheItemMoveOrCancelsToTheWheel) {
  give_items();
  stand_in(call::build_target_list_current.address, item_targets);
  to_wheel();
  // The cancelled pass runs first and leaves its result in the popup record. The second pass
  // relies on opening to clear it; otherwise the popup would be cancelled again.
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    data::battle_substate(rdram) = 40;
    frame();
    ASSERT_EQ(data::battle_substate(rdram), 41);
    EXPECT_EQ(popup().entry_count(), 2);
    EXPECT_EQ(popup().entry_numbers(0), kItemA);
    EXPECT_EQ(popup().title_mode(), 0);
    EXPECT_EQ(popup().menu_type(), 0);
    popup().result() = cancel ? PopupMenuRecord::kCancelled : 1;
    frame();
    if (cancel) {
      // The cancel must neither stay in the popup (41) nor go on to the target choice (42).
      EXPECT_NE(data::battle_substate(rdram), 41);
      EXPECT_NE(data::battle_substate(rdram), 42);
      continue;
    }
    EXPECT_EQ(data::battle_substate(rdram), 42);
    // Without the command list the plain item move 52 is filled in, where the other path keeps the
    // move chosen from the list.
    EXPECT_EQ(battle().selected_move(), 52);
    EXPECT_EQ(battle().selected_item_id(), kItemA);
    EXPECT_EQ(battle().menu_resume_substate(), 44);
    EXPECT_EQ(battle().menu_free_substate(), 45);
  }
}

TEST_F(PlayerMenuListsTest, FurtherItemUsesEndTheTurnWhenCancelledOrWithoutItems) {
  give_items();
  // Starts as if an item had already been used with move 54. The popup then has menu type 200 and
  // title mode 2, with the remaining count 3 as the title's number.
  battle().selected_move() = 54;
  battle().refuse_statuses() = 3;
  data::battle_substate(rdram) = 70;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 71);
  EXPECT_EQ(popup().menu_type(), 200);
  EXPECT_EQ(popup().title_mode(), 2);
  EXPECT_EQ(popup().title_count(), 3);
  popup().result() = PopupMenuRecord::kCancelled;
  frame();
  EXPECT_EQ(entered(), std::vector<int32_t>{22});
  // Ending the turn here leaves the count at 1, while a cancel back to the command list clears it
  // to 0.
  EXPECT_EQ(battle().refuse_statuses(), 1);

  // Clears the items along with the recorded calls, so the next frame finds nothing to offer and
  // ends the turn without opening a popup.
  fresh();
  battle().selected_move() = 53;
  data::battle_substate(rdram) = 70;
  frame();  // no items
  EXPECT_EQ(entered(), std::vector<int32_t>{22});
  EXPECT_EQ(battle().refuse_statuses(), 1);
  EXPECT_TRUE(calls_to(call::popup_menu_open_battle.address).empty());
}

TEST_F(PlayerMenuListsTest, StarPowersFollowTheirPermissionBitsAndTheSpecialLevel) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.star_power_bars() = 7;
  stats.cleared_292() = 2;
  stats.star_power() = 7 * 256;
  // 0x1FF with bit 2 cleared is 0x1FB. Bit 2 belongs to entry 2, move 119 + 2 = 121.
  battle().control_word() = 0x1FF & ~(1 << 2);
  for (int32_t move = 119; move <= 128; ++move)
    move_table(rdram, move).fp_cost() = 1;
  move_table(rdram, 123).fp_cost() = 8;  // more than the bars
  to_wheel();
  choose(8);
  ASSERT_EQ(data::battle_substate(rdram), 61);
  ASSERT_EQ(data::moves_menu_count(rdram), 9);
  EXPECT_EQ(data::moves_menu_style(rdram), 1);
  // With the level at 2 the ninth entry is 128 and 127 is not listed, so row and move number part
  // there.
  const std::vector<int32_t> moves = {119, 120, 121, 122, 123, 124, 125, 126, 128};
  for (int32_t i = 0; i < 9; ++i)
    EXPECT_EQ(battle().move_ids(i), moves[static_cast<size_t>(i)]);
  EXPECT_EQ(data::moves_entry_enabled(rdram, 2), 0);  // its bit is clear: shown disabled though payable
  // A forbidden power carries error 72, while one that merely costs too much (8 against 7 bars) is
  // disabled with error 0.
  EXPECT_EQ(data::moves_entry_error_flag(rdram, 2), 72);
  EXPECT_EQ(data::moves_entry_enabled(rdram, 4), 0);  // too costly
  EXPECT_EQ(data::moves_entry_error_flag(rdram, 4), 0);
  EXPECT_EQ(data::moves_entry_enabled(rdram, 8), 1);
  // Each move has two words, enabled then disabled, at 8 times its number. As the fixture fills
  // each word with its own address, move 128 gives 0x802AB3E0 and the greyed move 121 gives
  // 0x802AB3AC.
  EXPECT_EQ(data::moves_entry_icon_script(rdram, 8), 0x802AAFE0u + 8 * 128);
  EXPECT_EQ(data::moves_entry_icon_script(rdram, 2), 0x802AAFE0u + 8 * 121 + 4);
  frame();  // the submenu builds
  for (int i = 0; i < 8; ++i)
    frame(0x10, 0x10);
  ASSERT_EQ(data::moves_menu_row(rdram), 8);
  frame(0x8000);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 62);
  frame();
  EXPECT_EQ(entered(), std::vector<int32_t>{17});
  EXPECT_EQ(battle().action_kind(), 8);
  EXPECT_EQ(battle().selected_move(), 128);
  // The item field holds the move's distance from 119, so 128 gives 9, while the remembered row is
  // 8.
  EXPECT_EQ(battle().selected_item(), 9);
  EXPECT_EQ(battle().targeting_flags(), 0x1000 + 128);
  EXPECT_EQ(battle().menu_resume_substate(), 64);
  EXPECT_EQ(battle().slot_bytes_a(6), 8);
}

TEST_F(PlayerMenuListsTest, ThePartnerPopupListsTheCurrentPartnerDisabledAndCommitsAChange) {
  battle().change_partner_state() = 1;
  plant_party();
  guest::store<uint32_t>(rdram, 0x8008EEF0 + 16 * 4, 2);
  to_wheel();
  choose(7);
  ASSERT_EQ(data::battle_substate(rdram), 201);
  EXPECT_EQ(data::strats_entry_kind(rdram, 0), 5);
  // Result 1 picks the first strategy, here the change of partner (kind 5).
  menu_answers().strats_result = 1;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 31);
  EXPECT_EQ(popup().entry_count(), 3);
  EXPECT_EQ(popup().menu_type(), 1);
  // The popup opens on the current partner: 4 is at index 1 among 1, 4 and 6, and is disabled
  // because it is already out.
  EXPECT_EQ(popup().initial_index(), 1);
  const std::vector<int32_t> values = {popup().entry_numbers(0), popup().entry_numbers(1), popup().entry_numbers(2)};
  EXPECT_EQ(values, (std::vector<int32_t>{1, 4, 6}));
  EXPECT_EQ(popup().enabled(1), 0);
  // The icon tables hold one word per partner: 4 * 4 = 16 into the disabled table, and 4 * 6 = 24
  // into the enabled one below.
  EXPECT_EQ(popup().icon_scripts(1), 0x802AB438u + 16);
  EXPECT_EQ(popup().enabled(2), 1);
  EXPECT_EQ(popup().icon_scripts(2), 0x802AB3F8u + 24);
  EXPECT_EQ(popup().name_msgs(2), 0x1F2006);
  EXPECT_EQ(popup().entry_values(2), 0);
  // The third entry is partner 6, remembered as row 2.
  popup().result() = 3;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 32);
  EXPECT_EQ(battle().action_kind(), 5);
  EXPECT_EQ(battle().selected_move(), 55);
  EXPECT_EQ(battle().targeting_flags(), 2);
  EXPECT_EQ(battle().new_partner(), 6);
  EXPECT_EQ(battle().selected_item(), 6);
  EXPECT_EQ(battle().slot_bytes_a(5), 2);
  popup().result() = 0;
  frame();
  // The change needs no target choice, so the menu goes straight to state 29 and frees both
  // submenus itself.
  EXPECT_EQ(entered(), std::vector<int32_t>{29});
  EXPECT_EQ(calls_to(call::popup_menu_free.address).size(), 1u);
  EXPECT_EQ(calls_to(call::btl_submenu_strats_free.address).size(), 1u);
}

TEST_F(PlayerMenuListsTest, DefendingEndsTheTurnAfterFreeingTheMenus) {
  // With the change of partner unavailable the list shrinks to two entries, and the same result 1
  // that opened the partner popup now ends the turn.
  battle().change_partner_state() = -1;
  // This byte and the flag after it are set beforehand so that the checks below can show them
  // being cleared.
  battle().room_set_byte() = 1;
  battle().flags1() |= 0x4000000;
  to_wheel();
  choose(7);
  ASSERT_EQ(data::battle_substate(rdram), 201);
  EXPECT_EQ(data::strats_menu_count(rdram), 2);
  menu_answers().strats_result = 1;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 202);
  frame();
  EXPECT_EQ(entered(), std::vector<int32_t>{22});
  EXPECT_EQ(battle().room_set_byte(), 0);
  EXPECT_EQ(battle().flags1() & 0x4000000u, 0u);
  EXPECT_EQ(battle().menu_free_substate(), 205);
  EXPECT_EQ(calls_to(call::btl_submenu_strats_free.address).size(), 1u);
  EXPECT_FALSE(calls_to(call::hud_element_destroy.address).empty());
}

}  // namespace
}  // namespace player_menu_lists_test
}  // namespace game::menu_testing
