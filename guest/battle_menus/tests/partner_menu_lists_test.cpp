// The partner menu's lists over frames with the real wheel and moves submenu: the
// abilities list cancelled back to the wheel, its disabled entry's message, a chosen
// ability committed to the target choice and the list shown again when the target choice
// is cancelled; the special move's one-entry list; the strategies ending the turn or
// leading to the partner popup, that popup from the wheel with its message, and the items.

#include <vector>

#include "game_data/item_table.h"
#include "player_menu_fixture.h"

namespace game::menu_testing {
namespace partner_menu_lists_test {
namespace {

// The partner's three moves: 100 and 102 may be used, 101 has no target now.
void list_partner_moves(uint8_t* rdram, recomp_context* ctx) {
  record_call(rdram, ctx, call::btl_list_partner_moves.address);
  const BattleRecord battle = battle_record(rdram);
  const int8_t states[] = {1, -1, 1};
  for (int32_t i = 0; i < 3; ++i) {
    battle.move_ids(i) = static_cast<uint8_t>(100 + i);
    battle.move_states(i) = states[i];
  }
  battle.move_count() = 3;
  battle.partner_move_state() = 1;
}

constexpr int32_t kPartnerRow = 4;  // the fixture's current partner

class PartnerMenuListsTest : public PlayerMenuTest {
 protected:
  void SetUp() override {
    PlayerMenuTest::SetUp();
    stand_in(call::btl_list_partner_moves.address, list_partner_moves);
    record<call::btl_count_usable_items.address>();
    partner_turn = true;
    begin();
  }
  // The partner's turn menu entered with the partner already in front; also between cases.
  void begin() {
    fresh();
    // The rest of the section tables, each word its own address: the change icons and the rows.
    for (addr_t at = 0x802AB520; at < 0x802AB590 + 12 * 0x28; at += 4)
      guest::store<uint32_t>(rdram, at, at);
    battle().flags1() |= 0x100000;  // the partner already stands in front
    call::btl_enter_state(rdram, 14);
    calls().clear();
  }
  // Up to the wheel taking input and into the list of `kind`, put on option 1.
  void to_list(int32_t kind) {
    to_wheel();
    data::main_menu_option_kind(rdram, 1) = kind;
    choose(kind);
  }
  PopupMenuRecord popup() { return btl_menu_popup(rdram); }
  // Runs frames until a battle state is entered; the states entered.
  std::vector<int32_t> run_until_entered() {
    for (int frames = 0; entered().empty() && frames < 1000; ++frames)
      frame();
    return entered();
  }
  uint32_t move_icon(int32_t move, bool enabled) {
    return partner_menu_icon_rows(rdram, kPartnerRow).address() + 8 + 8 * move + (enabled ? 0 : 4);
  }
};

TEST_F(PartnerMenuListsTest, TheAbilitiesListIsBuiltInMoveOrderAndCancelsBackToTheWheel) {
  to_list(6);
  ASSERT_EQ(data::battle_substate(rdram), 11);
  EXPECT_EQ(calls_to(call::btl_submenu_moves_open.address).size(), 0u);  // the real submenu, not recorded
  EXPECT_EQ(data::moves_menu_count(rdram), 3);
  EXPECT_EQ(data::moves_menu_style(rdram), 0);
  EXPECT_EQ(data::moves_menu_initial_row(rdram), 0);
  EXPECT_EQ(battle().slot_bytes_b(1), 0);  // the remembered row, negative, clamped
  struct Entry {
    int32_t move, enabled, error;
  };
  const Entry expected[] = {{100, 1, 0}, {101, 0, 72}, {102, 1, 0}};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(data::moves_entry_move_index(rdram, i), expected[i].move);
    EXPECT_EQ(data::moves_entry_enabled(rdram, i), expected[i].enabled);
    EXPECT_EQ(battle().move_states(i), expected[i].enabled);
    EXPECT_EQ(data::moves_entry_error_flag(rdram, i), expected[i].error);
    EXPECT_EQ(data::moves_entry_icon_script(rdram, i), move_icon(i, expected[i].enabled == 1));
    EXPECT_EQ(data::moves_entry_sort_group(rdram, i), i);
    EXPECT_EQ(data::moves_entry_sort_key(rdram, i), expected[i].move);
    EXPECT_EQ(data::moves_entry_name_msg(rdram, i), static_cast<int32_t>(0x1E0000 + expected[i].move));
  }
  for (int i = 0; i < 10; ++i)
    frame();
  ASSERT_EQ(data::moves_menu_state(rdram), kMovesInput);

  frame(0x4000);  // cancelled, reported the frame after
  frame();
  // Back on the wheel at once: its two first frames ran, each counting both delays down.
  EXPECT_EQ(data::battle_substate(rdram), 3);
  EXPECT_EQ(data::main_menu_state(rdram), kWheelInput);
  EXPECT_EQ(data::battle_menu_choice_delay(rdram), 6);
  EXPECT_EQ(data::battle_menu_switch_delay(rdram), 2);
  EXPECT_TRUE(entered().empty());
}

TEST_F(PartnerMenuListsTest, TheDisabledAbilityShowsItsMessageAndTheListTakesInputAfter) {
  to_list(6);
  for (int i = 0; i < 10; ++i)
    frame();
  frame(0, 0x10);  // down to the disabled move
  for (int i = 0; i < 10; ++i)
    frame();
  frame(0x8000);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 16);
  int frames = 0;
  while (data::battle_substate(rdram) == 16 && frames < 1000) {
    frame();
    ++frames;
  }
  EXPECT_EQ(data::battle_substate(rdram), 11);
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(entered().empty());
  EXPECT_EQ(data::moves_menu_state(rdram), kMovesInput);
}

TEST_F(PartnerMenuListsTest, AChosenAbilityGoesToTheTargetChoiceAndComesBackWhenItIsCancelled) {
  to_list(6);
  for (int i = 0; i < 10; ++i)
    frame();
  for (int step = 0; step < 2; ++step) {
    frame(0, 0x10);
    for (int i = 0; i < 10; ++i)
      frame();
  }
  frame(0x8000);  // the third move
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 12);
  EXPECT_EQ(battle().menu_move_entry(), 2);
  int frames = 0;
  while (entered().empty() && frames < 1000) {
    frame();
    ++frames;
  }
  ASSERT_EQ(entered(), std::vector<int32_t>{17});
  EXPECT_EQ(battle().action_kind(), 6);
  EXPECT_EQ(battle().selected_move(), 102);
  EXPECT_EQ(battle().targeting_flags(), 0x1000 + 102);
  EXPECT_EQ(battle().menu_resume_substate(), 14);
  EXPECT_EQ(battle().menu_free_substate(), 15);
  EXPECT_EQ(battle().slot_bytes_b(1), 2);

  // The target choice cancelled: the list shows again and takes input once the wheel reports.
  data::battle_substate(rdram) = battle().menu_resume_substate();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 13);
  frames = 0;
  while (data::battle_substate(rdram) == 13 && frames < 1000) {
    frame();
    ++frames;
  }
  EXPECT_EQ(data::battle_substate(rdram), 11);
  for (int i = 0; i < 10; ++i)
    frame();
  EXPECT_EQ(data::moves_menu_state(rdram), kMovesInput);

  // Going ahead frees the list and the wheel.
  data::battle_substate(rdram) = battle().menu_free_substate();
  calls().clear();
  frame();
  // The list's cursor, arrows and three icons and the wheel's elements.
  EXPECT_GE(calls_to(call::hud_element_destroy.address).size(), 6u + 10u);
}

TEST_F(PartnerMenuListsTest, TheSpecialMoveListHoldsOneEntryAndCommitsIt) {
  battle().slot_bytes_b(6) = 0xFE;
  to_list(8);
  ASSERT_EQ(data::battle_substate(rdram), 61);
  EXPECT_EQ(battle().slot_bytes_b(6), 0);
  EXPECT_EQ(data::moves_menu_count(rdram), 1);
  EXPECT_EQ(data::moves_menu_style(rdram), 1);
  EXPECT_EQ(battle().move_ids(0), 119);
  EXPECT_EQ(battle().move_badges(0), 341);
  EXPECT_EQ(battle().move_count(), 1);
  EXPECT_EQ(data::moves_entry_move_index(rdram, 0), 0);
  EXPECT_EQ(data::moves_entry_enabled(rdram, 0), 1);
  EXPECT_EQ(data::moves_entry_icon_script(rdram, 0), 0x802AB398u);
  for (int i = 0; i < 10; ++i)
    frame();
  frame(0x8000);
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 62);
  int frames = 0;
  while (entered().empty() && frames < 1000) {
    frame();
    ++frames;
  }
  ASSERT_EQ(entered(), std::vector<int32_t>{17});
  EXPECT_EQ(battle().action_kind(), 8);
  EXPECT_EQ(battle().selected_move(), 119);
  EXPECT_EQ(battle().selected_item(), 0);
  EXPECT_EQ(battle().targeting_flags(), 0x1000 + 119);
  EXPECT_EQ(battle().menu_resume_substate(), 64);
  EXPECT_EQ(battle().menu_free_substate(), 65);
}

TEST_F(PartnerMenuListsTest, TheStrategiesOfferTheChangeWhenItMayHappenAndEndTheTurn) {
  struct Case {
    const char* what;
    int8_t change_state;
    int32_t count;
    uint32_t change_icon;
    int32_t change_enabled;
  };
  const Case cases[] = {
      {"the change may happen", 1, 2, 0x802AB4F8u + 16, 1},
      {"the change not now", 0, 2, 0x802AB538u + 16, 0},
      {"no change at all", -1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    battle().change_partner_state() = c.change_state;
    to_list(7);
    ASSERT_EQ(data::battle_substate(rdram), 201);
    ASSERT_EQ(data::strats_menu_count(rdram), c.count);
    const int32_t end = c.count - 1;
    if (c.count == 2) {
      EXPECT_EQ(data::strats_entry_kind(rdram, 0), 5);
      EXPECT_EQ(data::strats_entry_icon_script(rdram, 0), c.change_icon);
      EXPECT_EQ(data::strats_entry_enabled(rdram, 0), c.change_enabled);
      EXPECT_EQ(data::strats_entry_desc_msg(rdram, 0), 0x1D00A1u);
    }
    EXPECT_EQ(data::strats_entry_kind(rdram, end), 9);
    EXPECT_EQ(data::strats_entry_icon_script(rdram, end), 0x802AB480u);
    EXPECT_EQ(data::strats_entry_name_msg(rdram, end), 0x802AB4B4u);
    EXPECT_EQ(data::strats_entry_desc_msg(rdram, end), 0x1D00A2u);
    menu_answers().strats_result = c.count;  // the end of the turn
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 202);
    EXPECT_EQ(battle().slot_bytes_b(7), end);
    EXPECT_EQ(run_until_entered(), std::vector<int32_t>{23});
    EXPECT_EQ(battle().menu_resume_substate(), 204);
    EXPECT_EQ(calls_to(call::btl_submenu_strats_free.address).size(), 1u);
  }
}

TEST_F(PartnerMenuListsTest, TheChangeFromTheStrategiesCancelsBackToThemAndCommitsAPartner) {
  battle().change_partner_state() = 1;
  plant_party();
  guest::store<uint32_t>(rdram, 0x8008EEF0 + 4 * 4, 2);
  battle().slot_bytes_b(5) = 0x80;
  to_list(7);
  menu_answers().strats_result = 1;
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 31);
  EXPECT_EQ(battle().slot_bytes_b(5), 0);  // clamped, and not the initial index
  EXPECT_EQ(popup().entry_count(), 3);
  EXPECT_EQ(popup().menu_type(), 1);
  EXPECT_EQ(popup().initial_index(), 1);
  EXPECT_EQ(popup().entry_numbers(1), 4);
  EXPECT_EQ(popup().enabled(1), 0);
  EXPECT_EQ(popup().icon_scripts(1), 0x802AB438u + 16);
  EXPECT_EQ(popup().enabled(2), 1);
  EXPECT_EQ(popup().entry_values(2), 0);
  EXPECT_EQ(calls_to(call::popup_menu_update.address).size(), 1u);

  menu_answers().strats_result = 0;
  popup().result() = PopupMenuRecord::kCancelled;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 201);
  EXPECT_EQ(calls_to(call::btl_submenu_strats_reactivate.address).size(), 1u);

  menu_answers().strats_result = 1;
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 31);
  menu_answers().strats_result = 0;
  popup().result() = 3;
  calls().clear();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 32);
  EXPECT_EQ(battle().action_kind(), 5);
  EXPECT_EQ(battle().selected_move(), 55);
  EXPECT_EQ(battle().targeting_flags(), 2);
  EXPECT_EQ(battle().new_partner(), 6);
  EXPECT_EQ(battle().selected_item(), 6);
  EXPECT_EQ(battle().slot_bytes_b(5), 2);
  EXPECT_EQ(calls_to(call::hide_popup_menu.address).size(), 1u);
  EXPECT_EQ(calls_to(call::btl_submenu_strats_conceal.address).size(), 1u);
  popup().result() = 0;
  EXPECT_EQ(run_until_entered(), std::vector<int32_t>{29});
  EXPECT_EQ(battle().menu_free_substate(), 35);
  EXPECT_EQ(calls_to(call::popup_menu_free.address).size(), 1u);
  EXPECT_EQ(calls_to(call::btl_submenu_strats_free.address).size(), 1u);
}

TEST_F(PartnerMenuListsTest, ThePartnerPopupFromTheWheelWaitsOutItsMessageAndCancelsToTheWheel) {
  plant_party();
  guest::store<uint32_t>(rdram, 0x8008EEF0 + 4 * 4, 3);
  to_list(5);
  ASSERT_EQ(data::battle_substate(rdram), 51);
  EXPECT_EQ(popup().initial_index(), 2);
  popup().result() = PopupMenuRecord::kRefusalShown;
  calls().clear();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 56);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 56);
  popup().result() = 0;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 51);
  // No strategies list lies under this popup: its windows are left alone.
  for (const Call& c : calls_to(call::window_queue_update_fn.address))
    EXPECT_TRUE(c.arg(0) != 6 && c.arg(0) != 7) << c.arg(0);
  popup().result() = PopupMenuRecord::kCancelled;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 3);
  EXPECT_EQ(data::main_menu_state(rdram), kWheelInput);
  EXPECT_TRUE(entered().empty());
}

TEST_F(PartnerMenuListsTest, TheItemPopupListsTheBattleItemsAndCommitsOne) {
  constexpr int16_t kItemA = 0x80, kItemB = 0x81, kItemC = 0x82;
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.items(1) = kItemA;
  stats.items(4) = kItemC;
  stats.items(7) = kItemB;
  for (const int16_t item : {kItemA, kItemB, kItemC}) {
    const ItemRecord record = item_record(rdram, item);
    record.type_flags() = item == kItemC ? 0 : kItemTypeBattleUsable;
    record.targeting_flags() = 0x2000 + item;
    record.name_msg() = 0x1F0000 + item;
    record.icon() = static_cast<int16_t>(item - 0x70);
    item_icon(rdram, item - 0x70).script() = 0x80320000u + static_cast<uint32_t>(item);
  }
  battle().slot_bytes_b(4) = 1;
  to_list(2);
  ASSERT_EQ(data::battle_substate(rdram), 41);
  EXPECT_EQ(popup().entry_count(), 2);
  EXPECT_EQ(popup().menu_type(), 0);
  EXPECT_EQ(popup().initial_index(), 1);
  EXPECT_EQ(popup().entry_numbers(0), kItemA);
  EXPECT_EQ(popup().entry_numbers(1), kItemB);
  EXPECT_EQ(popup().enabled(1), 1);
  EXPECT_EQ(popup().icon_scripts(1), 0x80320000u + kItemB);
  EXPECT_EQ(popup().name_msgs(1), 0x1F0000 + kItemB);
  popup().result() = 2;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 42);
  EXPECT_EQ(battle().action_kind(), 2);
  EXPECT_EQ(battle().selected_item_id(), kItemB);
  EXPECT_EQ(battle().selected_item(), kItemB);
  EXPECT_EQ(battle().targeting_flags(), 0x2000 + kItemB + 0x8000);
  EXPECT_EQ(battle().menu_resume_substate(), 44);
  EXPECT_EQ(battle().menu_free_substate(), 45);
  EXPECT_EQ(battle().slot_bytes_b(4), 1);
  popup().result() = 0;
  EXPECT_EQ(run_until_entered(), std::vector<int32_t>{17});

  // The target choice cancelled: the popup shows again and takes its result once the wheel reports.
  data::battle_substate(rdram) = 44;
  frame();
  EXPECT_EQ(calls_to(call::show_popup_menu.address).size(), 1u);
  for (int frames = 0; data::battle_substate(rdram) == 43 && frames < 1000; ++frames)
    frame();
  EXPECT_EQ(data::battle_substate(rdram), 41);
}

}  // namespace
}  // namespace partner_menu_lists_test
}  // namespace game::menu_testing
