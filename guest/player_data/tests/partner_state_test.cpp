// The partner manager's quick change requests, its reset, its set-up for a room and the
// command machine's input copy and command intake.

#include "player_data/partner_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/player_data.h"
#include "data/entities_models.h"
#include "entities_models/render_hooks.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/partner_npc.h"
#include "recomp/overlays.h"

namespace game {
namespace partner_state_test {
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
    data::partner_current(rdram) = current;
    data::partner_change_pending(rdram) = 0;
    data::partner_requested(rdram) = -9;
    data::partner_command_request(rdram) = -9;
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
    EXPECT_EQ(data::partner_command_request(rdram), c.command);
    EXPECT_EQ(data::partner_change_pending(rdram), 1);
    EXPECT_EQ(data::partner_requested(rdram), c.next);
    EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
    EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 0);
    EXPECT_EQ(data::partner_current(rdram), c.current);  // the command machine changes it later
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
  EXPECT_EQ(data::partner_change_pending(rdram), 0);
  EXPECT_EQ(data::partner_command_request(rdram), -9);
  EXPECT_EQ(partner_action(rdram).ability_sub_flag(), 3);
}

TEST_F(PartnerStateTest, TheResetClearsTheManagerAndTheActionBytes) {
  set_request_words(6);
  data::partner_descriptor(rdram) = 0x800F803C;
  data::partner_entry_mode(rdram) = 2;
  const PartnerActionRecord action = partner_action(rdram);
  action.partner_ability_id() = 6;
  action.lock_count() = 2;
  action.cleared_358() = 5;
  action.stick_x() = 40;
  data::partner_requested(rdram) = 6;
  partner_state_reset(rdram);
  EXPECT_EQ(data::partner_current(rdram), 0);
  EXPECT_EQ(data::partner_command_request(rdram), 0);
  EXPECT_EQ(data::partner_descriptor(rdram), 0u);
  EXPECT_EQ(data::partner_entry_mode(rdram), 0);
  EXPECT_EQ(action.partner_ability_active(), 0);
  EXPECT_EQ(action.partner_ability_id(), 0);
  EXPECT_EQ(action.lock_count(), 0);
  EXPECT_EQ(action.cleared_358(), 0u);
  EXPECT_EQ(partner_saved_pos(rdram).x(), 0.0f);
  EXPECT_EQ(action.stick_x(), 40);         // the inputs are not the reset's
  EXPECT_EQ(data::partner_requested(rdram), 6);  // nor the last request
}

// A stand-in for the partner's creation: the partner NPC at a fixed record, unscaled,
// and a descriptor whose init slot is a harmless resident routine.
constexpr guest::addr_t kPartnerNpc = 0x80300000;
constexpr guest::addr_t kTestDescriptor = 0x80301000;
int partner_creations = 0;
void fake_partner_load_and_create(uint8_t* rdram, recomp_context*) {
  ++partner_creations;
  data::partner_npc(rdram) = kPartnerNpc;
  data::partner_descriptor(rdram) = kTestDescriptor;
  PartnerDescriptor(rdram, kTestDescriptor).init() = call::callback_always_true.address;
  NpcRecord(rdram, kPartnerNpc).scale().set(0.0f, 0.0f, 0.0f);
}

class PartnerRoomInitTest : public PartnerStateTest {
 protected:
  void SetUp() override {
    PartnerStateTest::SetUp();
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    render_hook_list_init(rdram);
    real_load_and_create = get_function(static_cast<int32_t>(call::partner_load_and_create.address));
    recomp::overlays::replace_function(call::partner_load_and_create.address, fake_partner_load_and_create);
    partner_creations = 0;
    data::partner_npc(rdram) = 0;
    for (uint32_t a = 0; a < PartnerActionRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, partner_action.address + a, 0xA5A5A5A5);
    partner_action(rdram).lock_count() = 0;
    data::partner_descriptor(rdram) = 0x800F807C;
    partner_saved_pos(rdram).set(9.0f, 9.0f, 9.0f);
    data::partner_command(rdram) = 4;
    data::partner_command_step(rdram) = 3;
    // Controller 1 drives the partner.
    status.partner_controller() = 1;
    status.buttons_held(1) = 0x8000;
    status.buttons_pressed(1) = 0x4000;
    status.buttons_repeat(1) = 0x0010;
    // The stick bytes lie one per controller, x at +0x40 + c and y at +0x44 + c: written
    // raw, beside controller 0's own, so that a read of the wrong byte shows.
    const uint8_t sticks[8] = {7, static_cast<uint8_t>(-20), 0, 0, 9, 35, 0, 0};
    for (uint32_t i = 0; i < 8; ++i)
      guest::store<uint8_t>(rdram, status.address() + 0x40 + i, sticks[i]);
    status.buttons_held(0) = 0x1234;
  }
  void TearDown() override {
    recomp::overlays::replace_function(call::partner_load_and_create.address, real_load_and_create);
    PartnerStateTest::TearDown();
  }
  // The update routines of the hooks in the field's list.
  std::vector<uint32_t> hook_updates() {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < kDrawHookSlots; ++i) {
      const guest::addr_t record = guest::load<uint32_t>(rdram, data::kFieldDrawHooks + 4 * i);
      if (record != 0)
        out.push_back(DrawHook(rdram, record).update());
    }
    return out;
  }
  GameStatusRecord status{nullptr, 0};
  recomp_func_t* real_load_and_create = nullptr;
};

TEST_F(PartnerRoomInitTest, WithoutAPartnerTheRoomEndsTheCommandAtTheNextFrame) {
  player_stats(rdram).current_partner() = 0;
  data::partner_current(rdram) = 3;
  call::partner_room_init(rdram);
  for (uint32_t a = 0; a < PartnerActionRecord::kSize; ++a)
    ASSERT_EQ(guest::load<uint8_t>(rdram, partner_action.address + a), 0) << a;
  EXPECT_EQ(hook_updates(), std::vector<uint32_t>{call::_use_partner_ability.address});
  EXPECT_EQ(data::partner_current(rdram), 0);
  EXPECT_EQ(data::partner_change_pending(rdram), 1);
  EXPECT_EQ(data::partner_command_request(rdram), 1);
  EXPECT_EQ(data::partner_descriptor(rdram), 0u);
  EXPECT_EQ(partner_saved_pos(rdram).x(), 1.5f);
  EXPECT_EQ(partner_saved_pos(rdram).y(), -2.0f);
  EXPECT_EQ(partner_saved_pos(rdram).z(), 30.0f);
  EXPECT_EQ(partner_creations, 0);
  EXPECT_EQ(data::partner_command(rdram), 4);  // the machine has not run yet

  render_hooks_update_all(rdram);  // the next frame: the command ends at once
  EXPECT_EQ(data::partner_command(rdram), 0);
  EXPECT_EQ(data::partner_command_step(rdram), 0);
  EXPECT_EQ(data::partner_command_request(rdram), 0);
  EXPECT_EQ(data::partner_change_pending(rdram), 0);
  EXPECT_EQ(partner_action(rdram).held_buttons(), 0x8000u);
}

TEST_F(PartnerRoomInitTest, APartnerNumberPastTheTableStartsTheRoomWithoutAPartner) {
  for (const int8_t saved : {int8_t{12}, int8_t{-3}}) {
    SCOPED_TRACE(saved);
    player_stats(rdram).current_partner() = saved;
    call::partner_room_init(rdram);
    EXPECT_EQ(partner_creations, 0);
    EXPECT_EQ(data::partner_current(rdram), 0);
    EXPECT_EQ(player_stats(rdram).current_partner(), 0);
    EXPECT_EQ(data::partner_command_request(rdram), 1);
  }
}

TEST_F(PartnerRoomInitTest, WithAPartnerItIsCreatedShownAndTakesTheRoomEntryCommand) {
  player_stats(rdram).current_partner() = 4;
  status.steed_state() = 1;  // an ability was in use when the last room was left
  call::partner_room_init(rdram);
  EXPECT_EQ(partner_creations, 1);
  EXPECT_EQ(data::partner_current(rdram), 4);
  const NpcRecord npc(rdram, kPartnerNpc);
  EXPECT_EQ(npc.scale().x(), 1.0f);
  EXPECT_EQ(npc.scale().y(), 1.0f);
  EXPECT_EQ(npc.scale().z(), 1.0f);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 1);
  EXPECT_EQ(status.steed_state(), 0);
  // The machine ran once: it took the room entry into the command, called the partner's
  // init and stepped on to the step that finishes the entry on the next frame.
  EXPECT_EQ(data::partner_command(rdram), 9);
  EXPECT_EQ(data::partner_command_step(rdram), 2);
  EXPECT_EQ(data::partner_entry_mode(rdram), 1);
  EXPECT_EQ(data::partner_command_request(rdram), 0);
  EXPECT_EQ(data::partner_change_pending(rdram), 1);
  EXPECT_EQ(partner_action(rdram).stick_x(), -20);
  EXPECT_EQ(hook_updates().size(), 1u);
}

TEST_F(PartnerRoomInitTest, TheMachineCopiesThePartnersControllerUnlessLocked) {
  call::_use_partner_ability(rdram);
  const PartnerActionRecord action = partner_action(rdram);
  EXPECT_EQ(action.stick_x(), -20);
  EXPECT_EQ(action.stick_y(), 35);
  EXPECT_EQ(action.held_buttons(), 0x8000u);
  EXPECT_EQ(action.pressed_buttons(), 0x4000u);
  EXPECT_EQ(action.repeat_buttons(), 0x0010u);
  EXPECT_EQ(data::partner_command(rdram), 4);  // no request: the command goes on
  EXPECT_EQ(data::partner_command_step(rdram), 3);

  status.partner_controller() = 7;  // no such controller: the player's own
  call::_use_partner_ability(rdram);
  EXPECT_EQ(action.held_buttons(), 0x1234u);

  action.lock_count() = 1;
  call::_use_partner_ability(rdram);
  EXPECT_EQ(action.stick_x(), 0);
  EXPECT_EQ(action.stick_y(), 0);
  EXPECT_EQ(action.held_buttons(), 0u);
  EXPECT_EQ(action.pressed_buttons(), 0u);
  EXPECT_EQ(action.repeat_buttons(), 0u);
}

}  // namespace
}  // namespace partner_state_test
}  // namespace game
