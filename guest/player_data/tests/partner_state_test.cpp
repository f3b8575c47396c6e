// The partner manager's quick change requests and its reset.

#include "player_data/partner_state.h"

#include <gtest/gtest.h>

#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/partner_action.h"
#include "player_movement/player_record.h"

namespace game {
namespace {

class PartnerStateTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = 1.5f;
    player.pos_y() = -2.0f;
    player.pos_z() = 30.0f;
  }
  void set_request_words(int32_t current) {
    partner_current(rdram) = current;
    partner_change_pending(rdram) = 0;
    partner_requested(rdram) = -9;
    partner_command_request(rdram) = -9;
    partner_action(rdram).partner_ability_active() = 3;
    partner_action(rdram).ability_sub_flag() = 3;
    partner_saved_pos(rdram).x() = 99.0f;
  }
};

TEST_F(PartnerStateTest, AQuickChangeRequestsTheCommandForTheChange) {
  struct Case {
    int32_t current, next, command;
    bool moves_saved_position;
  } cases[] = {
      {0, 3, kPartnerCommandBringOut, true},
      {3, 5, kPartnerCommandSwapQuick, false},
      {3, 0, kPartnerCommandPutAway, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    set_request_words(c.current);
    EXPECT_EQ(partner_request_change_quick(rdram, c.next), c.command);
    EXPECT_EQ(partner_command_request(rdram), c.command);
    EXPECT_EQ(partner_change_pending(rdram), 1);
    EXPECT_EQ(partner_requested(rdram), c.next);
    EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
    EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 0);
    EXPECT_EQ(partner_current(rdram), c.current);  // the command machine changes it later
    if (c.moves_saved_position) {
      EXPECT_EQ(partner_saved_pos(rdram).x(), 1.5f);
      EXPECT_EQ(partner_saved_pos(rdram).y(), -2.0f);
      EXPECT_EQ(partner_saved_pos(rdram).z(), 30.0f);
    } else {
      EXPECT_EQ(partner_saved_pos(rdram).x(), 99.0f);
    }
  }

  // The partner already out: nothing changes.
  set_request_words(4);
  EXPECT_EQ(partner_request_change_quick(rdram, 4), 1);
  EXPECT_EQ(partner_change_pending(rdram), 0);
  EXPECT_EQ(partner_command_request(rdram), -9);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 3);
}

TEST_F(PartnerStateTest, TheResetClearsTheManagerAndTheActionBytes) {
  set_request_words(6);
  partner_descriptor(rdram) = 0x800F803C;
  partner_entry_mode(rdram) = 2;
  const PartnerActionRecord action = partner_action(rdram);
  action.partner_ability_id() = 6;
  action.lock_count() = 2;
  action.cleared_358() = 5;
  action.stick_x() = 40;
  partner_requested(rdram) = 6;
  partner_state_reset(rdram);
  EXPECT_EQ(partner_current(rdram), 0);
  EXPECT_EQ(partner_command_request(rdram), 0);
  EXPECT_EQ(partner_descriptor(rdram), 0u);
  EXPECT_EQ(partner_entry_mode(rdram), 0);
  EXPECT_EQ(action.partner_ability_active(), 0);
  EXPECT_EQ(action.partner_ability_id(), 0);
  EXPECT_EQ(action.lock_count(), 0);
  EXPECT_EQ(action.cleared_358(), 0u);
  EXPECT_EQ(partner_saved_pos(rdram).x(), 0.0f);
  EXPECT_EQ(action.stick_x(), 40);         // the inputs are not the reset's
  EXPECT_EQ(partner_requested(rdram), 6);  // nor the last request
}

}  // namespace
}  // namespace game
