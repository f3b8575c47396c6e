// The field menus opened from the buttons: the pause switch, the partner and item menus
// through the popup menu, the refusals, and the locks each path takes and gives back.
// Every routine of another system is a recording stand-in at its guest address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/abilities.h"
#include "player_data/popup_menu.h"
#include "player_movement/menu_input.h"
#include "player_movement/player_frame.h"
#include "recomp/overlays.h"

namespace game {
namespace menu_input_test {
namespace {

struct Call {
  std::string name;
  int32_t a0;
  bool operator==(const Call&) const = default;
};
std::vector<Call>& calls() {
  static std::vector<Call> log;
  return log;
}
int32_t save_byte = 0, pickup = 0;

template <const char* Name>
void record(uint8_t*, recomp_context* ctx) {
  calls().push_back({Name, static_cast<int32_t>(ctx->r4)});
}
// Named arrays are needed here, since a string literal cannot be a template argument.
constexpr char kSwitchMode[] = "switch_game_mode", kSound[] = "sound_start", kFreeze[] = "set_time_freeze_mode",
               kOpen[] = "popup_menu_open", kHide[] = "hide_popup_menu", kFree[] = "popup_menu_free",
               kPartnerChange[] = "partner_request_change", kUseItem[] = "player_use_item_launch",
               kLock[] = "partner_action_lock", kUnlock[] = "partner_action_unlock";

class MenuInputTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    status = test_data::install_game_status(rdram);
    using recomp::overlays::replace_function;
    replace_function(0x800334F0, record<kSwitchMode>);
    replace_function(0x80149CB4, record<kSound>);
    replace_function(0x80027088, record<kFreeze>);
    replace_function(0x800F4E40, record<kOpen>);
    replace_function(0x800F13B0, record<kHide>);
    replace_function(0x800F1538, record<kFree>);
    replace_function(0x800EB168, record<kPartnerChange>);
    replace_function(0x800EA400, record<kUseItem>);
    replace_function(0x800EF628, record<kLock>);
    replace_function(0x800EF600, record<kUnlock>);
    // The variable is read at call time, so a test can change the answer after SetUp.
    replace_function(0x80145538, [](uint8_t*, recomp_context* ctx) { ctx->r2 = save_byte; });
    replace_function(0x801341E8, [](uint8_t*, recomp_context* ctx) { ctx->r2 = pickup; });
    calls().clear();
    save_byte = pickup = 0;
    clear_player_record(rdram);
    partner_action(rdram).partner_ability_active() = 0;
    data::game_flags(rdram) = 0;
    menu_input_reset(rdram);
    const PlayerStatsRecord stats = player_stats(rdram);
    // Party and items start empty, so a menu lists just what the test itself adds.
    for (int32_t p = 0; p < 12; ++p)
      stats.partner_in_party(p) = 0;
    for (int32_t i = 0; i < 10; ++i)
      stats.items(i) = 0;
    // The order is the identity, slot 0 holding partner 1 and slot 10 partner 11, so entries come
    // out in partner number order.
    for (int32_t i = 0; i < 11; ++i)
      partner_menu_order(rdram, i) = i + 1;
  }
  // Without an argument no button is newly pressed, and the call simply advances a menu that is
  // already opening, open or closing.
  void frame(uint32_t pressed = 0) {
    player_record(rdram).buttons_pressed() = pressed;
    check_input_open_menus(rdram);
  }
  // Drops the arguments, for a log in which one of them is a guest address that is checked
  // separately.
  std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const Call& c : calls())
      n.push_back(c.name);
    return n;
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(MenuInputTest, StartSwitchesToThePauseModeAndHoldsTheLockTenFrames) {
  const PlayerRecord player = player_record(rdram);
  frame(0x1000 | 0x2);  // START wins over a C button
  EXPECT_EQ(data::menu_input_kind(rdram), kMenuPause);
  EXPECT_EQ(data::menu_input_state(rdram), 1);
  EXPECT_EQ(player.input_lock_count(), 1);
  EXPECT_NE(player.flags() & PlayerRecord::kMenuOpen, 0u);
  // The opening frame left state 1, and three more reach state 2 with the 0x40 game flag raised.
  // The mode switch and its sound come on the frame after that.
  for (int f = 0; f < 3; ++f)
    frame();
  EXPECT_EQ(data::menu_input_state(rdram), 2);
  EXPECT_EQ(data::game_flags(rdram) & 0x40, 0x40u);
  frame();
  EXPECT_EQ(calls(), (std::vector<Call>{{kLock, 0}, {kSwitchMode, 10}, {kSound, 0xC5}}));
  // The frame that switched the mode and these nine make ten with the lock held. The next frame
  // gives back the lock, the flag and the partner action together.
  for (int f = 1; f < 10; ++f) {
    frame();
    EXPECT_EQ(player.input_lock_count(), 1) << f;
    EXPECT_EQ(data::game_flags(rdram) & 0x40, 0x40u);
  }
  frame();
  EXPECT_EQ(data::menu_input_state(rdram), 0);
  EXPECT_EQ(player.input_lock_count(), 0);
  EXPECT_EQ(data::game_flags(rdram) & 0x40, 0u);
  EXPECT_EQ(player.flags() & PlayerRecord::kMenuOpen, 0u);
  EXPECT_EQ(calls().back(), (Call{kUnlock, 0}));
}

// Follows the partner menu from the button press to the partner change: the list is built on the
// first frame, the popup opens a few frames later, and the choice is acted on only after the menu
// has closed.
TEST_F(MenuInputTest, ThePartnerMenuListsThePartyAndRequestsTheChoice) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.partner_in_party(2) = 1;
  stats.partner_level(2) = 1;
  stats.partner_in_party(4) = 1;
  stats.partner_in_party(5) = 1;  // never listed
  stats.current_partner() = 4;
  // Stored position 3 is expected back as initial_index 2, one lower.
  partner_menu_position(rdram, 4) = 3;
  // The two script tables get different values, so the entries show which table was read: partner
  // 2 can be chosen and takes the ordinary icon, partner 4 is already out and takes the
  // current-partner icon.
  data::partner_icon_scripts(rdram, 2) = 0x80400200;
  data::partner_current_icon_scripts(rdram, 4) = 0x80400444;
  frame(0x1 | 0x2);  // C-left with C-right: the partner menu
  const PopupMenuRecord menu = field_menu(rdram);
  EXPECT_EQ(data::menu_input_kind(rdram), kMenuPartners);
  EXPECT_EQ(menu.entry_count(), 2);
  EXPECT_EQ(menu.menu_type(), 1);
  EXPECT_EQ(menu.initial_index(), 2);
  EXPECT_EQ(menu.entry_numbers(0), 2);
  EXPECT_EQ(menu.enabled(0), 1);
  EXPECT_EQ(menu.icon_scripts(0), 0x80400200u);
  EXPECT_EQ(menu.entry_values(0), 1);
  EXPECT_EQ(menu.entry_numbers(1), 4);
  EXPECT_EQ(menu.enabled(1), 0);  // the partner in the party
  EXPECT_EQ(menu.icon_scripts(1), 0x80400444u);
  for (int f = 0; f < 4; ++f)
    frame();
  EXPECT_EQ(data::menu_input_state(rdram), 3);
  EXPECT_EQ(names(), (std::vector<std::string>{kLock, kOpen, kFreeze}));
  EXPECT_EQ(calls()[1].a0, static_cast<int32_t>(field_menu.address));
  EXPECT_EQ(calls()[2].a0, 3);
  menu.result() = -1;  // a refusal notice: the menu stays
  frame();
  EXPECT_EQ(data::menu_input_state(rdram), 3);
  // Results count from 1, so 1 means entry 0. Its entry number, 2, is what reaches
  // partner_request_change below.
  menu.result() = 1;
  frame();
  EXPECT_EQ(data::menu_input_state(rdram), 4);
  calls().clear();
  for (int f = 0; f < 15; ++f)
    frame();
  // The order matters: the menu is freed and the partner action unlocked before the change is
  // requested, and time runs again last.
  EXPECT_EQ(calls(), (std::vector<Call>{{kFree, 0}, {kUnlock, 0}, {kPartnerChange, 2}, {kFreeze, 0}}));
  EXPECT_EQ(data::menu_input_state(rdram), 0);
  EXPECT_EQ(player_record(rdram).input_lock_count(), 0);
}

TEST_F(MenuInputTest, AnItemChosenIsUsedAndAnEmptyListOpensNothing) {
  // With no items the press is dropped before any lock is taken, so there is nothing to give back.
  frame(0x2);  // no items
  EXPECT_EQ(data::menu_input_state(rdram), 0);
  EXPECT_EQ(player_record(rdram).input_lock_count(), 0);
  EXPECT_TRUE(calls().empty());

  const PlayerStatsRecord stats = player_stats(rdram);
  // The slots differ from the item ids on purpose. Entry numbers carry the slot, so the second
  // entry reads 7 and not 0x81.
  stats.items(3) = 0x80;
  stats.items(7) = 0x81;
  guest::store<uint16_t>(rdram, data::kItemTable + 0x80 * kItemRecordSize + 0x18, 1);  // usable in the field
  // Both items use icon 6, whose pair of scripts starts 8 * 6 = 48 bytes into the table. The
  // enabled entry takes the first word and the disabled one the second, 4 bytes on.
  guest::store<int16_t>(rdram, data::kItemTable + 0x80 * kItemRecordSize + 0x04, 6);
  guest::store<int16_t>(rdram, data::kItemTable + 0x81 * kItemRecordSize + 0x04, 6);
  guest::store<uint32_t>(rdram, data::kItemIconScripts + 8 * 6, 0x80500000);
  guest::store<uint32_t>(rdram, data::kItemIconScripts + 8 * 6 + 4, 0x80500004);
  frame(0x2);
  const PopupMenuRecord menu = field_menu(rdram);
  EXPECT_EQ(menu.entry_count(), 2);
  EXPECT_EQ(menu.entry_numbers(1), 7);
  EXPECT_EQ(menu.enabled(0), 1);
  EXPECT_EQ(menu.icon_scripts(0), 0x80500000u);
  EXPECT_EQ(menu.enabled(1), 0);
  EXPECT_EQ(menu.icon_scripts(1), 0x80500004u);
  for (int f = 0; f < 4; ++f)
    frame();
  // Result 2 is entry 1, whose number 7 is the item slot handed to player_use_item_launch.
  menu.result() = 2;
  for (int f = 0; f < 16; ++f)
    frame();
  EXPECT_EQ(calls()[calls().size() - 2], (Call{kUseItem, 7}));
  EXPECT_EQ(data::game_flags(rdram) & 0x200000, 0x200000u);
}

TEST_F(MenuInputTest, ALockTakenWhileOpeningCancelsTheOpening) {
  frame(0x1000);
  // The count is now 2, one from the menu and one from outside. The menu notices the extra lock,
  // cancels and returns just its own, which leaves 1.
  player_begin_input_lock(rdram);  // something else locks the player
  frame();
  EXPECT_EQ(data::menu_input_state(rdram), 0);
  EXPECT_EQ(player_record(rdram).input_lock_count(), 1);
  EXPECT_EQ(player_record(rdram).flags() & PlayerRecord::kMenuOpen, 0u);
  // Blocked input opens nothing: a held Z, a menu-blocking flag, a demo save byte.
  calls().clear();
  // The outside lock is removed first; otherwise it would block the presses below and hide the
  // condition each one tests.
  player_end_input_lock(rdram);
  player_record(rdram).buttons_held() = 0x2000;
  frame(0x1000);
  player_record(rdram).buttons_held() = 0;
  data::game_flags(rdram) = 0x40000;
  frame(0x1000);
  data::game_flags(rdram) = 0;
  save_byte = -128;
  frame(0x1000);
  EXPECT_EQ(data::menu_input_state(rdram), 0);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace menu_input_test
}  // namespace game

namespace game {
namespace menu_input_test {
namespace {

// Each row changes the conditions for a single button press and checks the state, the lock count,
// kMenuOpen and the log together, so a refusal that left a lock or flag behind would fail.
TEST_F(MenuInputTest, NoMenuOpensWhileThePlayerIsLockedBusyOrInTheAir) {
  struct Case {
    const char* what;
    uint32_t flags, flags2, held, pressed, game_flag_bits;
    int8_t state;
    int32_t save, busy;
    uint8_t freeze;
    bool opens;
    std::vector<Call> log;
  };
  constexpr uint32_t kStartButton = 0x1000, kCLeftButton = 0x2;
  // A refusal under restricted actions still plays a sound, unlike the silent ones, so its log is
  // not empty.
  const std::vector<Call> kRefused{{kSound, 0x21D}};
  const Case cases[] = {
      {"START on the ground", 0, 0, 0, kStartButton, 0, 0, 0, 0, 0, true, {{kLock, 0}}},
      {"C-left while running", 0, 0, 0, kCLeftButton, 0, 2, 0, 0, 0, false, {}},  // an empty item list
      {"the action lock", PlayerRecord::kActionLocked, 0, 0, kStartButton, 0, 0, 0, 0, 0, false, {}},
      {"in a jump", 0, 0, 0, kStartButton, 0, 3, 0, 0, 0, false, {}},
      {"Z held", 0, 0, 0x2000, kStartButton, 0, 0, 0, 0, 0, false, {}},
      {"R held", 0, 0, 0x10, kStartButton, 0, 0, 0, 0, 0, false, {}},
      {"a script moves the player", 0, PlayerRecord::kFlag2_100000, 0, kStartButton, 0, 0, 0, 0, 0, false, {}},
      {"menus blocked by the room", 0, 0, 0, kStartButton, 0x40000, 0, 0, 0, 0, false, {}},
      {"an item pickup shows", 0, 0, 0, kStartButton, 0, 0, 0, 1, 0, false, {}},
      {"restricted actions refuse with a sound", 0, PlayerRecord::kRestrictedActions, 0, kStartButton, 0, 0, 0, 0, 0,
       false, kRefused},
      {"late in the story the C buttons are gone", 0, 0, 0, kCLeftButton, 0, 0, 96, 0, 0, false, {}},
      {"but START still opens", 0, 0, 0, kStartButton, 0, 0, 96, 0, 0, true, {{kLock, 0}}},
      {"the game is frozen", 0, 0, 0, kStartButton, 0, 0, 0, 0, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls().clear();
    clear_player_record(rdram);
    // The first row leaves a menu half open in state 1; without this reset the next press would
    // advance that menu instead of trying to open one.
    menu_input_reset(rdram);
    const PlayerRecord player = player_record(rdram);
    player.flags() = c.flags;
    player.flags2() = c.flags2;
    player.action_state() = c.state;
    player.buttons_held() = c.held;
    data::game_flags(rdram) = c.game_flag_bits;
    save_byte = c.save;
    pickup = c.busy;
    status.freeze_state() = c.freeze;
    frame(c.pressed);
    EXPECT_EQ(data::menu_input_state(rdram), c.opens ? 1 : 0);
    EXPECT_EQ(player.input_lock_count(), c.opens ? 1 : 0) << "a lock only with a menu";
    EXPECT_EQ((player.flags() & PlayerRecord::kMenuOpen) != 0, c.opens);
    EXPECT_EQ(calls(), c.log);
  }
  // The last row leaves the game frozen, so the normal state is put back.
  status.freeze_state() = 0;
}

}  // namespace
}  // namespace menu_input_test
}  // namespace game
