// The battle launch: the battle words' reset, the switch to the battle mode, the set-up
// from the battle-area table once the battle code is in, and the demo battles.

#include "battle_core/battle_launch.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle_core/battle_core.h"
#include "boot_core/display_list.h"
#include "boot_core/game_mode.h"
#include "boot_core/game_status.h"
#include "boot_core_testing/game_data.h"
#include "game_states/game_mode_slots.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/screen_overlays.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace {

using guest::addr_t;

// The battle mode's init, as the game-mode table of the test names it.
constexpr addr_t kRoutines = 0x80440000;
GUEST_TEST_SECTION(kBattleTestSection, 735, 0x03F50000, kRoutines, 0x100);
std::vector<int32_t> battle_inits;  // the battle state each init saw
void battle_mode_init(guest::Rdram rdram) { battle_inits.push_back(battle_state(rdram)); }
GUEST_FUNCTION(kBattleTestSection, kRoutines, battle_mode_init)

class BattleLaunchTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    load_section(kBattleSection);
    recomp::overlays::load_overlays(0x03F50000, static_cast<int32_t>(kRoutines), 0x100);
    testing::install_test_cartridge(rdram);
    status = test_data::install_game_status(rdram);
    battle_inits.clear();
    const addr_t record = 0x80140000;
    guest::store<uint32_t>(rdram, kGameModeTable + 4 * 8, record);
    GameModeRecord(rdram, record).init() = kRoutines;
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(BattleLaunchTest, TheResetClearsEveryBattleWord) {
  for (const guest::Global<int32_t> word :
       {battle_state, battle_substate, battle_state_drawn, current_battle_id, current_battle_stage, battle_extra_word})
    word(rdram) = 7;
  for (const guest::Global<uint32_t> word :
       {battle_formation_override, current_battle_formation_entry, current_battle_stage_entry})
    word(rdram) = 7;
  status.battle_flags() = 0xFF;
  clear_battle_state(rdram);
  for (const guest::Global<int32_t> word :
       {battle_state, battle_substate, battle_state_drawn, current_battle_id, current_battle_stage, battle_extra_word})
    EXPECT_EQ(word(rdram), 0) << std::hex << word.address;
  for (const guest::Global<uint32_t> word :
       {battle_formation_override, current_battle_formation_entry, current_battle_stage_entry})
    EXPECT_EQ(word(rdram), 0u) << std::hex << word.address;
  EXPECT_EQ(status.battle_flags(), 0);
}

TEST_F(BattleLaunchTest, AStartSwitchesToTheBattleModeAndTheSetUpFollowsTheAreaTable) {
  battle_state(rdram) = 9;
  start_battle(rdram, 0x0502);
  EXPECT_EQ(battle_inits, (std::vector<int32_t>{9}));  // the switch comes before the reset
  EXPECT_EQ(get_game_mode(rdram), 8);
  EXPECT_EQ(battle_state(rdram), 0);
  EXPECT_EQ(current_battle_area(rdram), 5);
  EXPECT_EQ(current_battle_formation(rdram), 2);

  // Area 5's row: its overlay, its formation and stage tables.
  const addr_t row = kBattleAreaTable + 32 * 5;
  const uint32_t words[] = {0, 0x03F60000, 0x03F60010, 0x80600000, 0x80601000, 0x80602000};
  for (addr_t i = 0; i < 6; ++i)
    guest::store<uint32_t>(rdram, row + 4 * i, words[i]);
  testing::put_cartridge_word(0x03F6000C, 0x12345678);
  for (const int32_t stage : {3, -1}) {
    SCOPED_TRACE(stage);
    battle_state_drawn(rdram) = 4;
    battle_substate(rdram) = 4;
    set_battle_stage(rdram, stage);
    setup_battle(rdram);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x8060000C), 0x12345678u);
    EXPECT_EQ(current_battle_formation_entry(rdram), 0x80601000u + 2 * 20);
    EXPECT_EQ(current_battle_stage_entry(rdram), stage < 0 ? 0u : 0x80602000u + 3 * 8);
    EXPECT_EQ(battle_state(rdram), 1);
    EXPECT_EQ(battle_substate(rdram), 0);
    EXPECT_EQ(battle_state_drawn(rdram), 0);
  }
}

TEST_F(BattleLaunchTest, ADemoBattleStartsItsBattleFromACoveredScreen) {
  struct Case {
    int32_t index, battle;
  } cases[] = {{0, 0x2700}, {2, 0x2702}, {4, 0x2704}, {5, 0x2700}, {-1, 0x2700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    status.battle_flags() = 0x80;
    status.area() = 3;
    status.in_battle() = 1;
    game_flags(rdram) = kFlagDrawNothing | kFlagSkipWorldRender;
    load_demo_battle(rdram, c.index);
    EXPECT_EQ(current_battle_id(rdram), c.battle);
    EXPECT_EQ(current_battle_stage(rdram), -1);
    EXPECT_EQ(status.battle_flags(), kBattleFlagDemo);
    EXPECT_EQ(status.area(), 0);
    EXPECT_EQ(status.in_battle(), kContextField);
    EXPECT_EQ(game_flags(rdram), kFlagSkipWorldRender);
    EXPECT_EQ(screen_overlay_front_type(rdram), 9);
    EXPECT_EQ(screen_overlay_front_amount(rdram), 255.0f);
    EXPECT_EQ(get_game_mode(rdram), 8);
  }
}

}  // namespace
}  // namespace game
