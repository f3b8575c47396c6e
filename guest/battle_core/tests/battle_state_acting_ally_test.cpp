// The choice of the acting ally and the menus' reload: states 10 and 11 mark the allies and
// the enemies and reset the action's fields, state 12 copies the menus' code back on every
// entry and opens the acting ally's menu, the player's at its step 70 again when it was
// left there.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_state_fixture.h"

namespace game::battle_testing {
namespace battle_state_acting_ally_test {
namespace {

// Drives the battle state machine through states 10, 11 and 12 and checks the state, the
// sub-state, the actors' flags and the recorded calls. One test follows the path from choosing the
// ally to the menu's first update over three frames, another calls the state 12 function directly,
// and the last enters states 10 and 11 past their first step. The tests work on guest memory held
// by the fixture, so each loop calls next_case before it writes the values of its case.
class ActingAllyTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    plant();
  }
  void next_case() {
    fresh();
    plant();
  }
  void plant() {
    player = place_actor(actor_id::kPlayer);
    enemy = place_actor(actor_id::enemy(4));
    // A bit set beforehand shows that marking the enemy adds to its flags and does not overwrite
    // them.
    enemy.flags() = 0x1;
  }
  BattleActor player{nullptr, 0}, enemy{nullptr, 0};
};

TEST_F(ActingAllyTest, TheActingAllyIsMarkedAndItsMenuOpens) {
  struct Case {
    const char* what;
    int32_t state;
    bool partner;
    bool special;
    // The whole flag words expected after the first frame: both allies get 0x8000000, and the one
    // not acting also gets 0x4000000, which makes 0xC000000.
    uint32_t player_flags, partner_flags;
    int32_t menu_state;
    addr_t menu;
  };
  const Case cases[] = {
      {"the player", 10, true, false, 0x8000000, 0xC000000, 13, call::btl_state_update_player_menu.address},
      {"the player alone", 10, false, false, 0x8000000, 0, 13, call::btl_state_update_player_menu.address},
      {"the partner", 11, true, false, 0xC000000, 0x8000000, 14, call::btl_state_update_partner_menu.address},
      {"the player in special mode", 10, true, true, 0x8000000, 0xC000000, 15,
       call::btl_state_update_quenby_menu.address},
      {"the partner in special mode", 11, true, true, 0xC000000, 0x8000000, 16,
       call::btl_state_update_sparkit_menu.address},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    const BattleActor partner = c.partner ? place_actor(actor_id::kPartner) : BattleActor(rdram, 0);
    BattleRecord b = battle();
    b.flags2() = c.special ? BattleRecord::kSpecialMode : 0;
    // The bit starts opposite to its expected end value, so state 10 has to clear it and state 11
    // has to set it.
    b.flags1() |= c.state == 10 ? BattleRecord::kSecondControllerInput : 0;
    b.selected_move() = 5;
    b.action_rating() = 1;
    b.guard_result() = 1;
    // Each byte gets its own value, so an untouched one can be recognised later: byte 2 of the
    // second group must still read 0x12, while byte 1 must become 0xFF.
    for (int32_t i = 0; i < BattleRecord::kSlotBytes; ++i) {
      b.slot_bytes_a(i) = static_cast<uint8_t>(i);
      b.slot_bytes_b(i) = static_cast<uint8_t>(0x10 + i);
    }
    call::btl_enter_state(rdram, c.state);
    frame();
    EXPECT_EQ(data::battle_state(rdram), 12);
    EXPECT_EQ(calls_to(call::btl_clear_actor_turn_counters.address).size(), 1u);
    EXPECT_EQ(b.selected_move(), 0);
    EXPECT_EQ(b.action_rating(), 127);
    EXPECT_EQ(b.guard_result(), 127);
    EXPECT_EQ(b.flags1() & BattleRecord::kSecondControllerInput,
              c.state == 11 ? BattleRecord::kSecondControllerInput : 0u);
    EXPECT_EQ(b.flags1() & BattleRecord::kRevived, BattleRecord::kRevived);
    EXPECT_EQ(player.flags(), c.player_flags);
    if (partner) {
      EXPECT_EQ(partner.flags(), c.partner_flags);
    }
    // The planted 0x1 joined with 0x8000000 and 0x80000, the latter a bit that the allies don't
    // get.
    EXPECT_EQ(enemy.flags(), 0x8080001u);

    frame();
    EXPECT_EQ(data::battle_state(rdram), c.menu_state);
    EXPECT_EQ(data::battle_substate(rdram), 0);
    const auto loads = calls_to(call::load_rom_range.address);
    // Stops the test here on a wrong count, since the next lines index the first call.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].word[0], 0x415D90u);
    EXPECT_EQ(loads[0].word[1], 0x4219F0u);
    EXPECT_EQ(loads[0].word[2], 0x802A1000u);
    // The menus' bytes 1 to 7 of the first group and 1, 6 and 7 of the second.
    for (int32_t i = 0; i < BattleRecord::kSlotBytes; ++i) {
      EXPECT_EQ(b.slot_bytes_a(i), i >= 1 && i <= 7 ? 0xFF : i) << i;
      EXPECT_EQ(b.slot_bytes_b(i), i == 1 || i == 6 || i == 7 ? 0xFF : 0x10 + i) << i;
    }
    frame();
    EXPECT_EQ(calls_to(c.menu).size(), 1u) << "the menu state runs in the next frame";
  }
}

// Sub-state 70 comes back with the player's menu only; state 12 reloads on every entry.
TEST_F(ActingAllyTest, TheMenuLoadKeepsStepSeventyForThePlayersMenuOnly) {
  struct Case {
    int32_t substate;
    bool partner_acts;
    int32_t state, substate_after;
  };
  const Case cases[] = {{70, false, 13, 70}, {70, true, 14, 0}, {3, false, 13, 0}, {0, false, 13, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate);
    next_case();
    if (c.partner_acts)
      battle().flags1() |= BattleRecord::kSecondControllerInput;
    // The second round sets the state and sub-state again because the first changed them; two
    // loads in total show that the copy isn't skipped when repeated.
    for (int round = 0; round < 2; ++round) {
      data::battle_state(rdram) = 12;
      data::battle_substate(rdram) = c.substate;
      call::btl_state_update_prepare_menu(rdram);
      EXPECT_EQ(data::battle_state(rdram), c.state);
      EXPECT_EQ(data::battle_substate(rdram), c.substate_after);
    }
    EXPECT_EQ(calls_to(call::load_rom_range.address).size(), 2u);
  }
}

TEST_F(ActingAllyTest, TheAllyStatesWorkOnlyInTheirFirstStep) {
  for (const int32_t state : {10, 11}) {
    next_case();
    data::battle_state(rdram) = state;
    // With the sub-state already at 1, the frame must leave the state, the player's flags and the
    // turn counters alone.
    data::battle_substate(rdram) = 1;
    frame();
    EXPECT_EQ(data::battle_state(rdram), state);
    EXPECT_EQ(player.flags(), 0u);
    EXPECT_TRUE(calls_to(call::btl_clear_actor_turn_counters.address).empty());
  }
}

}  // namespace
}  // namespace battle_state_acting_ally_test
}  // namespace game::battle_testing
