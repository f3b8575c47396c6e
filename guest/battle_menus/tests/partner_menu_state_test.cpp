// The partner's menu state 14 driven frame by frame with the wheel's answers and the
// switch button: the refusal when the partner cannot act, the trade of places against a
// model, the wheel built from the permissions, the switch to the player or its refusal
// message, and the special command committed to the target choice or cancelled.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/partner_menu_state.h"
#include "battle_menus/strategies_submenu.h"
#include "battle_state_fixture.h"
#include "calls/battle_menus.h"
#include "game_data/game_status.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {
namespace partner_menu_state_test {
namespace {

// Steps the partner menu's real update and draw code against replaced neighbours, so a test can
// see which sub-state a frame leaves behind and which calls it made. The path under test builds
// the wheel (sub-state 2), takes input (3), then hides the wheel (4), brings it back (5 and 6) or
// frees it (7), with 301 for the trade of places and 8 and 9 for the refusal message. The queue
// here is shared by all tests: it scripts what the wheel reports, one number per update. Loops
// over cases call plant() first, so that nothing queued, pressed or recorded carries over.
std::deque<int32_t>& wheel_answers() {
  static std::deque<int32_t> answers;
  return answers;
}
void stand_in_wheel(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::btl_command_wheel_update.address);
  // An empty queue answers 0, which the menu takes as nothing to report yet, so a test queues
  // numbers only for the frames that need one. What a number means depends on the sub-state: 3
  // while choosing is the third option, 1 while hiding means hidden, and 2 while returning means
  // the wheel is back.
  int32_t answer = 0;
  if (!wheel_answers().empty()) {
    answer = wheel_answers().front();
    wheel_answers().pop_front();
  }
  ctx->r2 = answer;
}

constexpr int32_t kPartner = 3;

class PartnerMenuTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    load_section(kBattleMenuSection);
    // The function under test itself sits at its guest address, so update() reaches it through the
    // same call table as everything else. Of the routines below, the wheel's update gives scripted
    // answers and the others only record, so values they would have set must be planted by the
    // tests.
    stand_in(call::btl_state_update_partner_menu.address, &guest::entry<&btl_state_update_partner_menu>);
    stand_in(call::btl_command_wheel_update.address, stand_in_wheel);
    stand_in(call::btl_command_wheel_begin.address, record_only<call::btl_command_wheel_begin.address>);
    stand_in(call::btl_command_wheel_conceal.address, record_only<call::btl_command_wheel_conceal.address>);
    stand_in(call::btl_command_wheel_restore.address, record_only<call::btl_command_wheel_restore.address>);
    stand_in(call::btl_command_wheel_free.address, record_only<call::btl_command_wheel_free.address>);
    stand_in(call::btl_main_menu_draw.address, record_only<call::btl_main_menu_draw.address>);
    stand_in(call::change_actor_part_anim.address, record_only<call::change_actor_part_anim.address>);
    stand_in(call::btl_cam_use_preset_unless_locked.address,
             record_only<call::btl_cam_use_preset_unless_locked.address>);
    stand_in(call::btl_open_message_popup_with_value.address,
             record_only<call::btl_open_message_popup_with_value.address>);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
    stand_in(call::btl_count_usable_items.address, record_only<call::btl_count_usable_items.address>);
    stand_in(call::btl_compute_partner_swap_state.address, record_only<call::btl_compute_partner_swap_state.address>);
    stand_in(call::btl_list_partner_moves.address, record_only<call::btl_list_partner_moves.address>);
    plant();
  }
  // Lays out a turn in which everything is allowed and the places are already traded, so one
  // update() after enter() gets as far as the built wheel. A test changes single values after this
  // and before enter(), since the first update reads them.
  void plant() {
    fresh();
    wheel_answers().clear();
    player = place_actor(actor_id::kPlayer);
    partner = place_actor(actor_id::kPartner);
    battle().flags1() |= 0x100000;  // already swapped
    // Together 0x8C0. The permission cases below show that clearing 0x800 disables only the third
    // command, and that clearing all three bits disables the other two options as well.
    battle().control_half() = 0x80 | 0x40 | 0x800;
    battle().partner_move_state() = 1;
    // 0xFF means no command is remembered yet; building the wheel replaces it with 6.
    battle().slot_bytes_b(0) = 0xFF;
    player_stats(rdram).current_partner() = kPartner;
    // The two animation words differ so that a test can tell the change made for the open wheel
    // from the one made when an option is chosen.
    data::partner_menu_wheel_anims(rdram, kPartner) = 0x30001;
    data::partner_menu_chosen_anims(rdram, kPartner) = 0x30002;
    data::partner_menu_strategy_icons(rdram, 0) = 0x80400000;
    data::partner_menu_strategy_icons(rdram, 1) = 0x80400010;
    data::partner_menu_third_icons(rdram, 0) = 0x80400020;
    data::partner_menu_third_icons(rdram, 1) = 0x80400030;
    partner_menu_icon_rows(rdram, kPartner).wheel_icon() = 0x80400040;
    partner_menu_icon_rows(rdram, kPartner).wheel_icon_disabled() = 0x80400050;
    for (int32_t kind = 0; kind < 12; ++kind)
      data::battle_menu_option_titles(rdram, kind) = 0x1D0500 + static_cast<uint32_t>(kind);
    // An arbitrary pattern in the special move's row. Finding 0x2345 in the battle record later
    // proves that the flags were copied from this row.
    move_table(rdram, 119).targeting_flags() = 0x2345;
    // The switch test leaves 0x2000 pressed, which would otherwise act in the next case's first
    // frames.
    game_status(rdram).buttons_pressed(0) = 0;
  }
  void update() { call::btl_state_update_partner_menu(rdram); }
  // A failed assertion in here only returns from this helper; the calling test carries on.
  void enter() {
    call::btl_enter_state(rdram, 14);
    ASSERT_EQ(data::battle_state(rdram), 14);
  }
  BattleActor player{nullptr, 0}, partner{nullptr, 0};
};

// The check comes before the wheel is built: a single update leaves the state, sets the action
// kind to -1 (255 as a byte) and never begins the wheel.
TEST_F(PartnerMenuTest, ThePartnerThatCannotActLeavesForStateNine) {
  partner.status_key() = 3;
  enter();
  update();
  EXPECT_EQ(data::battle_state(rdram), 9);
  EXPECT_EQ(static_cast<uint8_t>(battle().action_kind()), 255);
  EXPECT_TRUE(calls_to(call::btl_command_wheel_begin.address).empty());
}

// The options stand in the fixed order 7, 6, 11, and the initial option is the index of the
// remembered command: 7 gives 0, 6 gives 1, 11 gives 2. The third option needs both ability 53 and
// star power to be listed at all; a missing permission only greys it.
TEST_F(PartnerMenuTest, TheWheelIsBuiltFromThePermissionsAndTheLastCommand) {
  struct Case {
    const char* what;
    uint16_t permissions;
    int8_t move_state;
    int8_t star_bars;
    bool third_ability;
    uint8_t last;
    int32_t count, initial;
    bool strategies_on, abilities_on, third_on;
  };
  const Case cases[] = {
      {"all allowed, none chosen yet", 0x8C0, 1, 0, false, 0xFF, 2, 1, true, true, false},
      {"strategies last", 0x8C0, 1, 0, false, 7, 2, 0, true, true, false},
      {"nothing allowed", 0x000, 1, 0, false, 6, 2, 1, false, false, false},
      {"no partner move has a target", 0x8C0, -1, 0, false, 6, 2, 1, true, false, false},
      {"the third command", 0x8C0, 1, 2, true, 11, 3, 2, true, true, true},
      {"the third command not allowed", 0x0C0, 1, 2, true, 11, 3, 2, true, true, false},
      {"no star power: no third command", 0x8C0, 1, 0, true, 11, 2, 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant();
    battle().control_half() = static_cast<int16_t>(c.permissions);
    battle().partner_move_state() = c.move_state;
    player_stats(rdram).star_power_bars() = c.star_bars;
    if (c.third_ability)
      stand_ins().active_abilities.insert(53);
    battle().slot_bytes_b(0) = c.last;
    enter();
    update();
    EXPECT_EQ(data::battle_substate(rdram), 2);
    EXPECT_EQ(calls_to(call::btl_command_wheel_begin.address).size(), 1u);
    EXPECT_EQ(calls_to(call::btl_compute_partner_swap_state.address).size(), 2u);
    // Only the empty value 0xFF is replaced. In the last case the byte stays 11 although that
    // command is not listed, and the wheel falls back to index 1.
    EXPECT_EQ(battle().slot_bytes_b(0), c.last == 0xFF ? 6 : c.last);
    EXPECT_EQ(data::main_menu_option_count(rdram), c.count);
    EXPECT_EQ(data::main_menu_initial_option(rdram), c.initial);
    // The turn base mirrors the initial option around 2, so initial options 0, 1 and 2 give 2, 1
    // and 0.
    EXPECT_EQ(data::main_menu_turn_base(rdram), 2 - c.initial);
    EXPECT_EQ(data::main_menu_owner(rdram), 1);
    EXPECT_EQ(data::main_menu_switch_shown(rdram), 1);
    EXPECT_EQ(data::battle_menu_choice_delay(rdram), 8);
    EXPECT_EQ(data::battle_menu_switch_delay(rdram), 0);
    const struct {
      int32_t kind;
      bool on;
      uint32_t icon, icon_off;
    } options[] = {{7, c.strategies_on, 0x80400000, 0x80400010},
                   {6, c.abilities_on, 0x80400040, 0x80400050},
                   {11, c.third_on, 0x80400020, 0x80400030}};
    for (int32_t i = 0; i < c.count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(data::main_menu_option_kind(rdram, i), options[i].kind);
      EXPECT_EQ(data::main_menu_option_enabled(rdram, i), options[i].on ? 1 : 0);
      // A greyed option carries error 72 and an enabled one 0, whichever of the reasons above
      // disabled it.
      EXPECT_EQ(data::main_menu_option_error(rdram, i), options[i].on ? 0 : 72);
      EXPECT_EQ(data::main_menu_option_icon(rdram, i), options[i].on ? options[i].icon : options[i].icon_off);
      EXPECT_EQ(data::main_menu_option_msg(rdram, i), 0x1D0500u + static_cast<uint32_t>(options[i].kind));
    }
    EXPECT_EQ(partner.flags() & 0xC000000, 0x8000000u);
    EXPECT_EQ(player.flags() & 0xC000000, 0xC000000u);
  }
}

TEST_F(PartnerMenuTest, ThePartnerAndThePlayerTradePlacesOverFiveFrames) {
  // Clearing the bit that plant() sets makes the first update start the trade (sub-state 301)
  // instead of building the wheel.
  battle().flags1() &= ~0x100000u;
  partner.home().set(-30.0f, 0.0f, 40.0f);
  partner.position().set(-30.0f, 0.0f, 40.0f);
  player.home().set(10.0f, 0.0f, -20.0f);
  player.position().set(10.0f, 0.0f, -20.0f);
  enter();
  update();
  ASSERT_EQ(data::battle_substate(rdram), 301);
  float qx = -30.0f, qz = 40.0f, px = 10.0f, pz = -20.0f;
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    // Each frame covers 1/n of the distance still left, with n running 4, 3, 2, 1. The partner's x
    // therefore goes -30, -20, -10, 0, 10 in even steps.
    const float n = static_cast<float>(4 - frame), angle = 90.0f * static_cast<float>(frame);
    qx += (10.0f - qx) / n;
    qz += (-20.0f - qz) / n;
    px += (-30.0f - px) / n;
    pz += (40.0f - pz) / n;
    // The sideways arc is added to the running z, so the next frame starts from the bent position.
    // For the partner, z goes 40, 25, 26, 3, -36: the second frame reaches 10 and gains 16, and
    // the fourth reaches -20 and loses 16.
    const float arc = 16.0f * std::sin(angle * 3.14159265f / 180.0f);
    qz += arc;
    pz -= arc;
    update();
    EXPECT_NEAR(partner.position().x(), qx, 0.01f);
    EXPECT_NEAR(partner.position().z(), qz, 0.01f);
    EXPECT_NEAR(player.position().x(), px, 0.01f);
    EXPECT_NEAR(player.position().z(), pz, 0.01f);
    EXPECT_NEAR(partner.yaw(), std::fmod(360.0f - angle, 360.0f), 0.01f);
    EXPECT_EQ(data::battle_substate(rdram), 301);
  }
  // The fifth frame drops the last arc by setting both actors exactly on each other's old places,
  // which is why these checks are exact. It also moves the homes, sets the traded bit and builds
  // the wheel, all in one update.
  update();
  EXPECT_EQ(partner.position().x(), 10.0f);
  EXPECT_EQ(partner.position().z(), -20.0f);
  EXPECT_EQ(player.position().x(), -30.0f);
  EXPECT_EQ(player.position().z(), 40.0f);
  EXPECT_EQ(partner.home().z(), -20.0f);
  EXPECT_EQ(player.home().z(), 40.0f);
  EXPECT_EQ(battle().flags1() & 0x100000, 0x100000u);
  EXPECT_EQ(calls_to(call::btl_command_wheel_begin.address).size(), 1u);
  EXPECT_EQ(data::battle_substate(rdram), 2);
}

TEST_F(PartnerMenuTest, TheSwitchButtonHandsTheTurnToThePlayerOrIsRefused) {
  struct Case {
    const char* what;
    int8_t player_status;
    uint32_t flags1;
    int32_t switch_delay;
    int32_t state, substate;
    std::vector<int32_t> sounds;
  };
  const Case cases[] = {
      {"the player takes over", 0, 0, 0, 10, 0, {15}},
      {"the player cannot act", 3, 0, 0, 14, 8, {541}},
      {"the switch is blocked", 0, 0x2000000, 0, 14, 3, {}},
      {"the switch delay runs", 0, 0, 2, 14, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant();
    player.status_key() = c.player_status;
    battle().flags1() |= c.flags1;
    enter();
    update();
    // The recorded begin call sets up no wheel position, so base and offset are planted here. They
    // point at option 0, whose kind 7 is what the switch must remember.
    data::main_menu_base_option(rdram) = 0;
    data::main_menu_offset(rdram) = 0;
    // This must follow the first update, because building the wheel sets the delay to 0.
    data::battle_menu_switch_delay(rdram) = c.switch_delay;
    game_status(rdram).buttons_pressed(0) = 0x2000;
    recorded().clear();
    update();
    EXPECT_EQ(data::battle_state(rdram), c.state);
    EXPECT_EQ(data::battle_substate(rdram), c.substate);
    std::vector<int32_t> sounds;
    for (const Recorded& r : calls_to(call::sound_start.address))
      sounds.push_back(r.arg(0));
    EXPECT_EQ(sounds, c.sounds);
    if (c.state == 10) {
      EXPECT_EQ(battle().slot_bytes_b(0), 7);  // the option the wheel points at
      EXPECT_EQ(calls_to(call::btl_command_wheel_free.address).size(), 1u);
    }
  }
  // The refusal's message holds the input until it closes.
  game_status(rdram).buttons_pressed(0) = 0;
  plant();
  player.status_key() = 3;
  // Starts directly in the refusal's sub-state. The popup is only recorded, so the test plays its
  // opening and closing through popup_shown.
  data::battle_state(rdram) = 14;
  data::battle_substate(rdram) = 8;
  update();
  EXPECT_EQ(calls_to(call::btl_open_message_popup_with_value.address).at(0).arg(0), 81);
  EXPECT_EQ(data::strats_menu_input_disabled(rdram), 1);
  world().popup_shown = 1;
  update();
  EXPECT_EQ(data::battle_substate(rdram), 9);
  world().popup_shown = 0;
  update();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  // Coming back from the message arms a delay of 4 frames before the switch button works again,
  // unlike the first build, which leaves it at 0.
  EXPECT_EQ(data::battle_menu_switch_delay(rdram), 4);
  EXPECT_EQ(data::strats_menu_input_disabled(rdram), 0);
}

TEST_F(PartnerMenuTest, TheThirdCommandCommitsTheSpecialMoveAfterTheDelay) {
  player_stats(rdram).star_power_bars() = 1;
  stand_ins().active_abilities.insert(53);
  enter();
  update();
  ASSERT_EQ(data::main_menu_option_count(rdram), 3);
  // The choice delay starts at 8, so eight answers are consumed without effect and the ninth
  // commits the option.
  for (int frame = 0; frame < 8; ++frame) {
    wheel_answers().push_back(3);
    update();
    EXPECT_EQ(data::battle_substate(rdram), 3);
  }
  wheel_answers().push_back(3);
  update();
  EXPECT_EQ(data::battle_substate(rdram), 4);
  EXPECT_EQ(battle().menu_strategy(), 11);
  EXPECT_EQ(battle().slot_bytes_b(0), 11);
  EXPECT_EQ(battle().menu_resume_substate(), 6);
  EXPECT_EQ(battle().menu_free_substate(), 7);
  EXPECT_EQ(calls_to(call::btl_command_wheel_conceal.address).size(), 1u);
  const auto anims = calls_to(call::change_actor_part_anim.address);
  ASSERT_EQ(anims.size(), 2u);
  EXPECT_EQ(anims[0].arg(2), 0x30001);
  EXPECT_EQ(anims[1].arg(2), 0x30002);
  update();  // the wheel still hides
  EXPECT_EQ(data::battle_state(rdram), 14);
  // With the queue empty the update before this one changed nothing; 1 reports the wheel hidden,
  // and only then is the action filled in and the target choice entered.
  wheel_answers().push_back(1);
  update();
  EXPECT_EQ(data::battle_state(rdram), 17);
  EXPECT_EQ(battle().action_kind(), 8);
  EXPECT_EQ(battle().selected_move(), 119);
  EXPECT_EQ(battle().selected_item(), 0);
  EXPECT_EQ(battle().targeting_flags(), 0x2345);
}

TEST_F(PartnerMenuTest, ACancelWhileHidingAndTheReturnFromTheTargetChoiceBringTheWheelBack) {
  // Sub-state 4 is the wheel still hiding, where 0x4000 cancels; 6 is the resume sub-state stored
  // at the commit. Both must go through 5 and wait for the answer 2 before input returns.
  for (const int32_t from : {4, 6}) {
    SCOPED_TRACE(from);
    plant();
    data::battle_state(rdram) = 14;
    data::battle_substate(rdram) = from;
    battle().buttons_pressed() = 0x4000;
    recorded().clear();
    update();
    EXPECT_EQ(calls_to(call::btl_command_wheel_restore.address).size(), 1u);
    EXPECT_EQ(data::battle_substate(rdram), 5);
    update();
    EXPECT_EQ(data::battle_substate(rdram), 5);
    wheel_answers().push_back(2);
    update();
    EXPECT_EQ(data::battle_substate(rdram), 2);
    EXPECT_EQ(data::battle_menu_choice_delay(rdram), 8);
    EXPECT_EQ(data::battle_menu_switch_delay(rdram), 4);
  }
  // Sub-state 7 is the free sub-state stored at the commit. It frees the wheel on each update, so
  // two updates record two calls.
  data::battle_substate(rdram) = 7;
  update();
  update();
  EXPECT_EQ(calls_to(call::btl_command_wheel_free.address).size(), 2u);
}

TEST_F(PartnerMenuTest, TheWheelIsDrawnInTheSubStatesThatShowIt) {
  // The sweep runs past both ends of the ranges to catch a bound that is off by one. The gaps
  // matter too: 50 and 60 draw nothing, nor does 301, the trade of places.
  for (int32_t substate = -1; substate <= 310; ++substate) {
    recorded().clear();
    data::battle_substate(rdram) = substate;
    call::btl_state_draw_partner_menu(rdram);
    const bool shown = (substate >= 2 && substate <= 6) || (substate >= 10 && substate <= 14) ||
                       (substate >= 20 && substate <= 24) || (substate >= 30 && substate <= 34) ||
                       (substate >= 40 && substate <= 44) || (substate >= 51 && substate <= 54) ||
                       (substate >= 61 && substate <= 65) || (substate >= 200 && substate <= 205);
    ASSERT_EQ(calls_to(call::btl_main_menu_draw.address).size(), shown ? 1u : 0u) << substate;
  }
}

}  // namespace
}  // namespace partner_menu_state_test
}  // namespace game::battle_testing
