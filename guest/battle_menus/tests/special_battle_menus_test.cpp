// The special battle's menu states 15 and 16 driven frame by frame with the wheel's
// answers: the wheel built with its one option, the choice ignored while the delay counts
// down, the move handed to the target choice, the returns from it, the partner's menu
// refused while the player cannot act, and the swap of places against a model of its arcs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/special_battle_menus.h"
#include "battle_menus/strategies_submenu.h"
#include "battle_state_fixture.h"
#include "calls/battle_menus.h"
#include "game_data/move_table.h"

namespace game::battle_testing {
namespace special_battle_menus_test {
namespace {

std::deque<int32_t>& wheel_answers() {
  static std::deque<int32_t> answers;
  return answers;
}
// Hands out one queued answer per call and 0 once the queue is empty, so an update for which a
// test queued nothing sees a wheel with nothing to report. The answer goes into r2, the register
// that holds a MIPS function's result.
void stand_in_wheel_update(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::btl_command_wheel_update.address);
  int32_t answer = 0;
  if (!wheel_answers().empty()) {
    answer = wheel_answers().front();
    wheel_answers().pop_front();
  }
  ctx->r2 = answer;
}

// The two members of the family as the game has them.
struct Member {
  const char* what;
  int32_t state;
  int32_t actor, waiting, chosen;
  int16_t move, value;
  int32_t words;
};
const Member kMembers[] = {
    {"the player's menu", 15, 0, 0xC0009, 0xA0002, 129, 10, 0},
    {"the partner's menu", 16, 0x100, 0x200001, 0x200008, 130, 0, 3},
};
// Three words for each member: the usable icon, the greyed icon and the message. The partner's
// start at index 3, so its greyed icon is entry 4 and its message entry 5.
constexpr uint32_t kWords[6] = {0x80111100, 0x80111200, 0x1D0111, 0x80222100, 0x80222200, 0x1D0222};

// Runs the two real menu updates over a wheel, camera and popup that record their calls. The tests
// go through plant, enter and update, in that order, or write the sub-state themselves to start in
// the middle.
class SpecialMenusTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    // The base fixture has to come first, because it installs recorders for the two menu states
    // that are replaced below.
    BattleStatesTest::SetUp();
    load_section(kBattleMenuSection);
    // The states' fixture records the menu states; these tests run the real ones.
    stand_in(call::btl_state_update_quenby_menu.address, &guest::entry<&btl_state_update_quenby_menu>);
    stand_in(call::btl_state_update_sparkit_menu.address, &guest::entry<&btl_state_update_sparkit_menu>);
    stand_in(call::btl_command_wheel_update.address, stand_in_wheel_update);
    stand_in(call::btl_command_wheel_begin.address, record_only<call::btl_command_wheel_begin.address>);
    stand_in(call::btl_command_wheel_conceal.address, record_only<call::btl_command_wheel_conceal.address>);
    stand_in(call::btl_command_wheel_reopen.address, record_only<call::btl_command_wheel_reopen.address>);
    stand_in(call::btl_command_wheel_free.address, record_only<call::btl_command_wheel_free.address>);
    stand_in(call::btl_main_menu_draw.address, record_only<call::btl_main_menu_draw.address>);
    stand_in(call::change_actor_part_anim.address, record_only<call::change_actor_part_anim.address>);
    stand_in(call::btl_cam_use_preset_unless_locked.address,
             record_only<call::btl_cam_use_preset_unless_locked.address>);
    stand_in(call::btl_cam_start_move.address, record_only<call::btl_cam_start_move.address>);
    stand_in(call::btl_open_message_popup_with_value.address,
             record_only<call::btl_open_message_popup_with_value.address>);
    plant();
  }
  // Puts a test back to a known start. Tests that loop over members or cases call it again for
  // each, so that flags, homes, recorded calls and left-over answers do not carry into the next
  // round.
  void plant() {
    fresh();
    wheel_answers().clear();
    player = place_actor(actor_id::kPlayer);
    partner = place_actor(actor_id::kPartner);
    battle().flags2() = BattleRecord::kSpecialMode;
    // 0x100 is the permission bit of kind 8, the one option these wheels have.
    battle().control_half() = 0x100;
    for (int i = 0; i < 6; ++i)
      data::special_menu_option_words(rdram, i) = kWords[i];
    // The two moves get different flags, one of them negative, so that reading the wrong entry or
    // losing the sign in the copy would show.
    move_table(rdram, 129).targeting_flags() = 0x1234;
    move_table(rdram, 130).targeting_flags() = -0x10;
  }
  // The states are entered by their ordinary numbers, 13 and 14. With the special mode set by
  // plant, the lookup turns these into 15 and 16.
  void enter(const Member& m) {
    call::btl_enter_state(rdram, m.state == 15 ? 13 : 14);
    ASSERT_EQ(data::battle_state(rdram), m.state);
    ASSERT_EQ(data::battle_substate(rdram), 0);
  }
  // One update of the member's state, through the lookup.
  void update(const Member& m) {
    if (m.state == 15)
      call::btl_state_update_quenby_menu(rdram);
    else
      call::btl_state_update_sparkit_menu(rdram);
  }
  // Argument 2 of the call is the animation, so this gives the order in which the animations were
  // set since the record was last cleared.
  std::vector<int32_t> anims() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::change_actor_part_anim.address))
      out.push_back(r.arg(2));
    return out;
  }
  // Empty handles until plant, which SetUp calls, places the two actors.
  BattleActor player{nullptr, 0}, partner{nullptr, 0};
};

// The first update moves the camera and goes to sub-state 11, and the second fills in the option
// and starts the wheel. The cases vary the permission bit and the two flags that rule out a
// switch.
TEST_F(SpecialMenusTest, TheWheelOffersTheOneSpecialMove) {
  struct Case {
    const char* what;
    uint16_t permissions;
    uint32_t flags2;
    bool enabled;
    int32_t switch_player, switch_partner;
  };
  // The flags work crosswise: 0x4, the faded partner, hides the switch hint in the player's menu,
  // and 0x2, the faded player, hides it in the partner's. 0x1FF contains the bit 0x100 and 0x080
  // does not.
  const Case cases[] = {
      {"allowed, both may act", 0x100, 0, true, 1, 1},
      {"not allowed", 0x080, 0, false, 1, 1},
      {"the partner faded", 0x1FF, 0x4, true, 0, 1},
      {"the player faded", 0x100, 0x2, true, 1, 0},
  };
  for (const Member& m : kMembers)
    for (const Case& c : cases) {
      SCOPED_TRACE(m.what);
      SCOPED_TRACE(c.what);
      plant();
      battle().control_half() = static_cast<int16_t>(c.permissions);
      // The flag is added, not assigned, because the special mode bit set by plant has to survive
      // until the state is entered.
      battle().flags2() |= c.flags2;
      // A left-over move and the flag 0x4000000 below are planted so that the test can see the
      // menu clear them. Bit 0x1 is there to show that unrelated flags are kept.
      battle().selected_move() = 77;
      player.flags() = 0x4000000 | 0x1;
      enter(m);
      update(m);
      EXPECT_EQ(data::battle_substate(rdram), 11);
      EXPECT_EQ(calls_to(call::btl_cam_use_preset_unless_locked.address).at(0).arg(0), 2);
      EXPECT_EQ(calls_to(call::btl_cam_start_move.address).at(0).arg(0), 10);
      EXPECT_TRUE(calls_to(call::btl_command_wheel_begin.address).empty());
      update(m);
      EXPECT_EQ(data::battle_substate(rdram), 1);
      EXPECT_EQ(calls_to(call::btl_command_wheel_begin.address).size(), 1u);
      EXPECT_EQ(data::battle_menu_choice_delay(rdram), 8);
      EXPECT_EQ(battle().flags1() & 0x2, 0x2u);
      EXPECT_EQ(battle().selected_move(), 0);
      EXPECT_EQ(player.flags(), 0x8000000u | 0x1);
      EXPECT_EQ(partner.flags(), 0xC000000u);
      const int32_t words = m.words;
      EXPECT_EQ(data::main_menu_option_kind(rdram, 0), 8);
      EXPECT_EQ(data::main_menu_option_enabled(rdram, 0), c.enabled ? 1 : 0);
      EXPECT_EQ(data::main_menu_option_error(rdram, 0), c.enabled ? 0 : 72);
      // For the partner with the option greyed this is entry 3 + 1 = 4, 0x80222200; for the player
      // with it enabled it is entry 0.
      EXPECT_EQ(data::main_menu_option_icon(rdram, 0), kWords[words + (c.enabled ? 0 : 1)]);
      EXPECT_EQ(data::main_menu_option_msg(rdram, 0), kWords[words + 2]);
      EXPECT_EQ(data::main_menu_switch_shown(rdram), m.state == 15 ? c.switch_player : c.switch_partner);
      EXPECT_EQ(data::main_menu_option_count(rdram), 1);
      EXPECT_EQ(data::main_menu_owner(rdram), 0);
      EXPECT_EQ(data::main_menu_initial_option(rdram), 0);
      // With a single option the initial index is 0, and the turn base is 2 - 0, as on the
      // player's ordinary wheel.
      EXPECT_EQ(data::main_menu_turn_base(rdram), 2);
    }
}

TEST_F(SpecialMenusTest, TheChoiceWaitsForTheDelayThenHandsTheMoveToTheTargetChoice) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.what);
    plant();
    enter(m);
    update(m);
    update(m);
    ASSERT_EQ(data::battle_substate(rdram), 1);
    // Clearing the record here leaves out the animations set while the wheel was built, so the
    // count further down starts from zero.
    recorded().clear();
    // The wheel answers a choice every frame; the first eight are ignored.
    for (int frame = 0; frame < 8; ++frame) {
      wheel_answers().push_back(1);
      update(m);
      EXPECT_EQ(data::battle_menu_choice_delay(rdram), 7 - frame);
      EXPECT_EQ(data::battle_substate(rdram), 1);
    }
    // The delay has reached 0, so from here the wheel's answer counts: 0 keeps the menu waiting
    // and 1 takes the choice.
    wheel_answers().push_back(0);
    update(m);
    EXPECT_EQ(data::battle_substate(rdram), 1);
    wheel_answers().push_back(1);
    update(m);
    EXPECT_EQ(data::battle_substate(rdram), 2);
    // The waiting animation is set in each of the ten updates, eight in the delay, one without an
    // answer and the one that takes the choice. That last update then sets the chosen animation as
    // an eleventh call.
    std::vector<int32_t> expected(10, m.waiting);
    expected.push_back(m.chosen);
    EXPECT_EQ(anims(), expected);
    for (const Recorded& r : calls_to(call::change_actor_part_anim.address)) {
      EXPECT_EQ(r.arg(0), m.actor);
      EXPECT_EQ(r.arg(1), 0);
    }
    EXPECT_EQ(battle().celebration_choice(), 8);
    EXPECT_EQ(calls_to(call::btl_command_wheel_conceal.address).size(), 1u);
    // Both delays are set again when the choice is taken, so a return to the wheel does not start
    // with expired ones.
    EXPECT_EQ(data::battle_menu_choice_delay(rdram), 8);
    EXPECT_EQ(data::battle_menu_switch_delay(rdram), 4);

    // The wheel hides; once it answers, the target choice takes over.
    update(m);
    EXPECT_EQ(data::battle_state(rdram), m.state);
    wheel_answers().push_back(1);
    update(m);
    EXPECT_EQ(data::battle_state(rdram), 17);
    EXPECT_EQ(data::battle_substate(rdram), 0);
    EXPECT_EQ(battle().menu_resume_substate(), 4);
    EXPECT_EQ(battle().menu_free_substate(), 5);
    EXPECT_EQ(static_cast<uint8_t>(battle().action_kind()), 8);
    EXPECT_EQ(battle().selected_move(), m.move);
    EXPECT_EQ(battle().selected_item(), m.value);
    EXPECT_EQ(battle().targeting_flags(), move_table(rdram, m.move).targeting_flags());

    // A cancel comes back at sub-state 4: the wheel reopens and runs twice at once.
    recorded().clear();
    // The two wheel updates each take one off the delay, so 5 becomes 3 within a single update of
    // the menu.
    data::battle_menu_choice_delay(rdram) = 5;
    data::battle_substate(rdram) = 4;
    // The battle state is still 17 here. The helper calls the member's own update directly, so the
    // sub-state alone selects what runs.
    update(m);
    EXPECT_EQ(calls_to(call::btl_command_wheel_reopen.address).size(), 1u);
    EXPECT_EQ(calls_to(call::btl_command_wheel_update.address).size(), 2u);
    EXPECT_EQ(data::battle_menu_choice_delay(rdram), 3);
    EXPECT_EQ(data::battle_substate(rdram), 1);

    // A confirm runs sub-state 5: the wheel is freed, and again on each call.
    data::battle_substate(rdram) = 5;
    update(m);
    update(m);
    EXPECT_EQ(calls_to(call::btl_command_wheel_free.address).size(), 2u);
    EXPECT_EQ(data::battle_substate(rdram), 5);
  }
}

// The partner's menu looks at the player's statuses before it moves the camera, and enters state
// 22 if one of them blocks. The player's own menu goes on in the same cases.
TEST_F(SpecialMenusTest, ThePartnersMenuIsRefusedWhileThePlayerCannotAct) {
  struct Case {
    int8_t primary, key12, key13;
    bool blocked;
  };
  // Keys 3, 4 and 8 block as the primary status, 12 in the second field and 13 in the third. One
  // match is enough: a primary of 9 does not block, but together with 13 it is refused.
  const Case cases[] = {
      {0, 0, 0, false}, {3, 0, 0, true},  {4, 0, 0, true},   {8, 0, 0, true},  {9, 0, 0, false},
      {2, 0, 0, false}, {0, 12, 0, true}, {0, 11, 0, false}, {0, 0, 13, true}, {9, 0, 13, true},
  };
  for (const Member& m : kMembers)
    for (const Case& c : cases) {
      SCOPED_TRACE(m.what);
      // The braces turn the int8_t values into int, because a stream would print them as
      // characters.
      SCOPED_TRACE(::testing::Message() << int{c.primary} << " " << int{c.key12} << " " << int{c.key13});
      plant();
      player.status_key() = c.primary;
      player.status_key_12() = c.key12;
      player.status_key_13() = c.key13;
      partner.status_key() = 3;  // the partner's own statuses are not asked
      enter(m);
      update(m);
      const bool refused = m.state == 16 && c.blocked;
      EXPECT_EQ(data::battle_state(rdram), refused ? 22 : m.state);
      EXPECT_EQ(calls_to(call::btl_cam_start_move.address).size(), refused ? 0u : 1u);
    }
}

// The trade of places against a model: four moving frames on arcs of depth 16, the fifth
// lands both on the other's home and builds the wheel.
TEST_F(SpecialMenusTest, ThePlayerAndThePartnerTradePlaces) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.what);
    plant();
    battle().flags1() |= 0x100000;
    player.home().set(10.0f, 0.0f, -20.0f);
    // The player starts a little away from its home, so the test can tell that the partner heads
    // for the player's home at 10, -20 and not for where the player stands.
    player.position().set(12.0f, 0.0f, -18.0f);
    partner.home().set(-30.0f, 0.0f, 40.0f);
    partner.position().set(-30.0f, 0.0f, 40.0f);
    enter(m);
    update(m);
    ASSERT_EQ(data::battle_substate(rdram), 10);
    float px = 12.0f, pz = -18.0f, qx = -30.0f, qz = 40.0f;
    // Each frame covers the remaining distance divided by the frames left, so x goes 12, 1.5, -9,
    // -19.5, -30. The arc is added after that step and stays in the position, so the next step
    // starts from the bent path.
    for (int frame = 0; frame < 4; ++frame) {
      const float t = static_cast<float>(4 - frame), angle = 90.0f * static_cast<float>(frame);
      px += (-30.0f - px) / t;
      pz += (40.0f - pz) / t;
      qx += (10.0f - qx) / t;
      qz += (-20.0f - qz) / t;
      // The sine is 0, 1, 0 and -1 over the four frames. The last one leaves the player at z = 40
      // + 16 = 56, which is why a fifth update has to place both exactly.
      const float arc = 16.0f * std::sin(angle * 3.14159265f / 180.0f);
      pz -= arc;
      qz += arc;
      update(m);
      SCOPED_TRACE(frame);
      EXPECT_NEAR(player.position().x(), px, 0.01f);
      EXPECT_NEAR(player.position().z(), pz, 0.01f);
      EXPECT_NEAR(partner.position().x(), qx, 0.01f);
      EXPECT_NEAR(partner.position().z(), qz, 0.01f);
      // The yaw runs against the angle: 0, 270, 180, 90. The remainder turns the first value, 360,
      // into 0.
      const float yaw = std::fmod(360.0f - angle, 360.0f);
      EXPECT_NEAR(player.yaw(), yaw, 0.01f);
      EXPECT_NEAR(partner.yaw(), yaw, 0.01f);
      EXPECT_EQ(data::battle_substate(rdram), 10);
      EXPECT_TRUE(calls_to(call::btl_command_wheel_begin.address).empty());
    }
    update(m);
    EXPECT_EQ(player.position().x(), -30.0f);
    EXPECT_EQ(player.position().z(), 40.0f);
    EXPECT_EQ(partner.position().x(), 10.0f);
    EXPECT_EQ(partner.position().z(), -20.0f);
    EXPECT_EQ(player.home().x(), -30.0f);
    EXPECT_EQ(player.home().z(), 40.0f);
    EXPECT_EQ(partner.home().x(), 10.0f);
    EXPECT_EQ(partner.home().z(), -20.0f);
    EXPECT_EQ(battle().flags1() & 0x100000, 0u);
    // The wheel is begun in the same update that places the actors, so no separate frame is spent
    // on it.
    EXPECT_EQ(calls_to(call::btl_command_wheel_begin.address).size(), 1u);
    EXPECT_EQ(data::battle_substate(rdram), 1);
  }
}

// Starts in sub-state 8, which opens the popup and turns the input off, and then waits in
// sub-state 9 until the popup is reported closed.
TEST_F(SpecialMenusTest, APopupStopsTheInputUntilItCloses) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.what);
    plant();
    data::battle_state(rdram) = m.state;
    data::battle_substate(rdram) = 8;
    // A running delay is planted to show that closing the popup sets it to 0, so the wheel takes a
    // choice at once afterwards.
    data::battle_menu_choice_delay(rdram) = 6;
    update(m);
    const auto popups = calls_to(call::btl_open_message_popup_with_value.address);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].arg(0), 80);
    EXPECT_EQ(popups[0].arg(1), 60);
    EXPECT_EQ(popups[0].arg(2), 0);
    EXPECT_EQ(data::strats_menu_input_disabled(rdram), 1);
    EXPECT_EQ(data::battle_substate(rdram), 9);
    world().popup_shown = 1;
    update(m);
    EXPECT_EQ(data::battle_substate(rdram), 9);
    world().popup_shown = 0;
    update(m);
    EXPECT_EQ(data::strats_menu_input_disabled(rdram), 0);
    EXPECT_EQ(data::battle_menu_choice_delay(rdram), 0);
    EXPECT_EQ(data::battle_substate(rdram), 1);
  }
}

// Sub-states 10 and 11 are the trade of places and the step before the wheel is built, so nothing
// is drawn there, unlike in the player's ordinary menu, where these numbers belong to a choice
// with the wheel on screen.
TEST_F(SpecialMenusTest, TheWheelIsDrawnOnlyWhileItShows) {
  for (const bool partner_menu : {false, true})
    for (int32_t substate = -1; substate <= 12; ++substate) {
      SCOPED_TRACE(substate);
      recorded().clear();
      data::battle_substate(rdram) = substate;
      if (partner_menu)
        call::btl_state_draw_sparkit_menu(rdram);
      else
        call::btl_state_draw_quenby_menu(rdram);
      EXPECT_EQ(calls_to(call::btl_main_menu_draw.address).size(), substate >= 1 && substate <= 5 ? 1u : 0u);
    }
}

TEST_F(SpecialMenusTest, OtherSubStatesDoNothing) {
  // Sub-state 3 lies among those that draw the wheel, but the update has no step for it. A number
  // without a step must leave the sub-state as it is and make no recorded call.
  for (const Member& m : kMembers)
    for (int32_t substate : {3, 6, 7, 12, 40, -1}) {
      SCOPED_TRACE(substate);
      recorded().clear();
      data::battle_state(rdram) = m.state;
      data::battle_substate(rdram) = substate;
      update(m);
      EXPECT_EQ(data::battle_substate(rdram), substate);
      EXPECT_TRUE(recorded().empty());
    }
}

}  // namespace
}  // namespace special_battle_menus_test
}  // namespace game::battle_testing
