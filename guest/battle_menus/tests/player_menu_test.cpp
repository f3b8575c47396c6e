// Battle state 13 driven by button words over frames with the real command wheel and
// moves submenu: the wheel's options and their availability over a table of battle
// states, the swap back, the choice delay, the commands without a list and with one, the
// switch to the partner and its refusal, the automatic action and the quick strategies.

#include <algorithm>
#include <vector>

#include "player_menu_fixture.h"

namespace game::menu_testing {
namespace player_menu_test {
namespace {

// One frame is enough for the menu to fill its option arrays, which are then compared with the
// expected wheel. The options come in the order 7, 2, 0, 1, 8, and a command that is not offered
// leaves no gap, so the index of a command depends on which ones stand before it.
TEST_F(PlayerMenuTest, TheWheelOffersEachCommandAsTheBattleAllows) {
  // One option as the menu writes it. The words of the section's data hold their own addresses, so
  // an icon value names the slot that was read. The error is 0 for an enabled option and the
  // number of the reason for a greyed one.
  struct Option {
    int32_t kind, enabled;
    addr_t icon;
    int32_t error;
  };
  // The initial value is an index into the options, not a kind. It is the place of the command
  // remembered in slot_bytes_a(0): kind 1 standing at index 3 gives 3, and kind 7 at index 0 gives
  // 0.
  struct Case {
    const char* name;
    void (*setup)(guest::Rdram);
    std::vector<Option> options;
    int32_t initial;
  };
  // An answer of 0 usable items keeps the item command on the wheel, greyed with error 69, while
  // -1 leaves it out. The jump then moves from index 2 to index 1, and the initial option follows
  // it.
  const Case cases[] = {
      {"all allowed", [](guest::Rdram) {},
       {{7, 1, 0x802AB478, 0}, {2, 1, 0x802AB388, 0}, {0, 1, 0x802AB358, 0}, {1, 1, 0x802AB370, 0}}, 2},
      {"no items usable",
       [](guest::Rdram) { menu_answers().usable_items = 0; },
       {{7, 1, 0x802AB478, 0}, {2, 0, 0x802AB38C, 69}, {0, 1, 0x802AB358, 0}, {1, 1, 0x802AB370, 0}}, 2},
      {"items not offered", [](guest::Rdram) { menu_answers().usable_items = -1; },
       {{7, 1, 0x802AB478, 0}, {0, 1, 0x802AB358, 0}, {1, 1, 0x802AB370, 0}}, 1},  // the jump, kind 0
      {"no jump target, no hammer",
       [](guest::Rdram r) {
         // A jump state of 0 greys the jump with error 67 but still offers it, whereas a hammer
         // level of -1 takes the hammer off the wheel.
         menu_answers().jump_state = 0;
         player_stats(r).hammer_level() = -1;
       },
       {{7, 1, 0x802AB478, 0}, {2, 1, 0x802AB388, 0}, {0, 0, 0x802AB348, 67}}, 2},
      {"nothing permitted, star powers",
       [](guest::Rdram r) {
         // With no permission bit set, the offered commands all report 72. The hammer does so
         // although its own state is 0 as well, so a missing permission goes before that reason.
         battle_record(r).control_half() = 0;
         menu_answers().hammer_state = 0;
         // Star power bars are what add the fifth option, kind 8.
         player_stats(r).star_power_bars() = 2;
       },
       {{7, 0, 0x802AB47C, 72},
        {2, 0, 0x802AB38C, 72},
        {0, 0, 0x802AB34C, 72},
        {1, 0, 0x802AB36C, 72},
        {8, 0, 0x802AB394, 72}},
       2},
      {"greyed by the battle, last chose the hammer",
       [](guest::Rdram r) {
         // Two of these countdowns are 0 and one is 2, yet the jump, the hammer and the items all
         // come out greyed, so a count of 0 still blocks a command.
         battle_record(r).script_countdowns(0) = 0;
         battle_record(r).script_countdowns(1) = 2;
         battle_record(r).script_countdowns(2) = 0;
         battle_record(r).slot_bytes_a(0) = 1;
         // The levels set here do not show in the greyed icons, which are the same as in the case
         // before.
         player_stats(r).hammer_level() = 2;
         player_stats(r).boots_level() = 0;
       },
       {{7, 1, 0x802AB478, 0}, {2, 0, 0x802AB38C, 72}, {0, 0, 0x802AB34C, 72}, {1, 0, 0x802AB36C, 72}}, 3},
      {"star powers blocked by permission only, last chose strategies",
       [](guest::Rdram r) {
         // 0xFF sets bits 0 to 7 and leaves out 0x100, the bit for kind 8. The other four commands
         // stay enabled and star powers alone are greyed.
         battle_record(r).control_half() = static_cast<int16_t>(0xFF);
         battle_record(r).slot_bytes_a(0) = 7;
         player_stats(r).star_power_bars() = 1;
       },
       {{7, 1, 0x802AB478, 0}, {2, 1, 0x802AB388, 0}, {0, 1, 0x802AB358, 0}, {1, 1, 0x802AB370, 0},
        {8, 0, 0x802AB394, 72}},
       0},
  };
  for (const Case& c : cases) {
    fresh();
    c.setup(rdram);
    frame();
    ASSERT_EQ(data::battle_substate(rdram), 1) << c.name;
    // The count is asserted because the loop below would otherwise compare entries that the menu
    // did not write for this case.
    ASSERT_EQ(data::main_menu_option_count(rdram), static_cast<int32_t>(c.options.size())) << c.name;
    for (size_t i = 0; i < c.options.size(); ++i) {
      const int32_t o = static_cast<int32_t>(i);
      EXPECT_EQ(data::main_menu_option_kind(rdram, o), c.options[i].kind) << c.name << " " << i;
      EXPECT_EQ(data::main_menu_option_enabled(rdram, o), c.options[i].enabled) << c.name << " " << i;
      EXPECT_EQ(data::main_menu_option_icon(rdram, o), c.options[i].icon) << c.name << " " << i;
      EXPECT_EQ(data::main_menu_option_error(rdram, o), c.options[i].error) << c.name << " " << i;
    }
    EXPECT_EQ(data::main_menu_initial_option(rdram), c.initial) << c.name;
    // The turn base is 2 minus the initial index: a start on index 2 gives 0, and a start on index
    // 0 gives 2.
    EXPECT_EQ(data::main_menu_turn_base(rdram), 2 - c.initial) << c.name;
    EXPECT_EQ(data::main_menu_option_msg(rdram, 0), 0x802AB4DC) << c.name;
  }
}

TEST_F(PlayerMenuTest, TheStrategiesTitleAndTheSwitchHintFollowTheBattle) {
  // Mode 2 replaces the title taken from the section's data with a message of its own. It is also
  // the mode in which choosing this option commits at once instead of opening the list.
  battle().action_command_mode() = 2;
  menu_answers().partner_may_act = 0;
  frame();
  EXPECT_EQ(data::main_menu_option_msg(rdram, 0), 0x1D0054);
  EXPECT_EQ(data::main_menu_switch_shown(rdram), 0);
  EXPECT_EQ(battle().flags1() & 0x2u, 0x2u);
  // The mask covers two bits, 0x8000000 and 0x4000000. While the player's wheel is up the player
  // carries just the first, and the partner carries both.
  EXPECT_EQ(BattleActor(rdram, kPlayer).flags() & 0xC000000u, 0x8000000u);
  EXPECT_EQ(BattleActor(rdram, kPartner).flags() & 0xC000000u, 0xC000000u);
  // The kind has to be -1 until a choice is committed, since 0 already means the jump.
  EXPECT_EQ(battle().action_kind(), -1);
}

// The test for whether the player may act comes before the wheel is built, so state 22 is entered
// in the first frame and no HUD element is allocated that would need freeing.
TEST_F(PlayerMenuTest, APlayerWhoMayNotActEndsTheTurn) {
  menu_answers().player_may_act = 0;
  frame();
  EXPECT_EQ(entered(), std::vector<int32_t>{22});
  EXPECT_TRUE(calls_to(call::hud_element_alloc.address).empty());
}

TEST_F(PlayerMenuTest, SwappedActorsTradePlacesOverFiveUpdatesBeforeTheWheel) {
  // This flag sends the first frame to sub-state 300 instead of building the wheel. The update
  // that puts the two in place also builds it, so sub-state 1 follows 300 without a step between.
  battle().flags1() = 0x100000;
  const BattleActor player(rdram, kPlayer), partner(rdram, kPartner);
  player.home().x() = -40.0f;
  player.home().z() = 5.0f;
  player.position().x() = -40.0f;
  player.position().z() = 5.0f;
  partner.home().x() = -80.0f;
  partner.home().z() = -5.0f;
  partner.position().x() = -80.0f;
  partner.position().z() = -5.0f;
  // The entry starts the swap; four moving frames and the placement follow.
  for (int update = 0; update <= 5; ++update) {
    frame();
    EXPECT_EQ(data::battle_substate(rdram), update < 5 ? 300 : 1) << update;
  }
  EXPECT_EQ(partner.position().x(), -40.0f);
  EXPECT_EQ(partner.position().z(), 5.0f);
  EXPECT_EQ(player.position().x(), -80.0f);
  EXPECT_EQ(player.position().z(), -5.0f);
  // The homes are traded along with the positions; with the positions alone, each actor's home
  // would still be the place it has just left.
  EXPECT_EQ(partner.home().x(), -40.0f);
  EXPECT_EQ(player.home().z(), -5.0f);
  // The flag is cleared at the end so that the next entry does not trade the places again.
  EXPECT_EQ(battle().flags1() & 0x100000u, 0u);
  EXPECT_EQ(partner.yaw(), 0.0f);  // the fifth sway angle, 360, wraps to 0
}

// With no list to open, the choice passes through sub-states 10 and 11 while the wheel is
// concealed, and then enters state 17, the target choice.
TEST_F(PlayerMenuTest, ABasicJumpGoesStraightToTheTargetChoiceAndBackOnCancel) {
  to_wheel();
  choose(0);
  EXPECT_EQ(data::battle_substate(rdram), 10);
  EXPECT_EQ(battle().celebration_choice(), 0);
  // The chosen kind is remembered here, and the next wheel starts on that command.
  EXPECT_EQ(battle().slot_bytes_a(0), 0);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 11);
  frame();  // the wheel concealed reports the choice
  EXPECT_EQ(entered(), std::vector<int32_t>{17});
  EXPECT_EQ(battle().action_kind(), 0);
  EXPECT_EQ(battle().selected_item(), 1);
  EXPECT_EQ(battle().selected_move(), 27);
  // The tests' move table gives a move the flags 0x1000 plus its number, so this value shows that
  // the flags were read from the entry of move 27.
  EXPECT_EQ(battle().targeting_flags(), 0x1000 + 27);
  // State 17 comes back to the menu through these two sub-states: the first after a cancel, the
  // second to free the menu once a target is confirmed.
  EXPECT_EQ(battle().menu_resume_substate(), 13);
  EXPECT_EQ(battle().menu_free_substate(), 14);
  // The target choice hands a cancel back: the wheel is restored and takes input again.
  data::battle_substate(rdram) = 13;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 12);
  EXPECT_EQ(data::main_menu_state(rdram), kWheelRestore);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 12);  // restore reports nothing
}

// The delay is 8 when the wheel opens. The second frame uses up one and the loop the other seven,
// so the choice after the loop is the first that counts.
TEST_F(PlayerMenuTest, AChoiceWithinTheFirstEightFramesIsIgnored) {
  frame();
  frame();  // the wheel's first frame builds it, the first of the eight
  for (int i = 0; i < 7; ++i) {
    // The chosen state is written again before each frame, so that the delay alone can be what
    // holds the menu in sub-state 1.
    data::main_menu_state(rdram) = kWheelChosen;  // a wheel that reports at once
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 1) << i;
  }
  data::main_menu_state(rdram) = kWheelChosen;
  frame();
  EXPECT_NE(data::battle_substate(rdram), 1);
}

// The choice of the hammer opens the submenu in sub-state 2 on the remembered row 1. One step down
// gives row 2, whose move is committed through sub-state 3 once the list reports the choice.
TEST_F(PlayerMenuTest, TheHammerListOpensTheMovesSubmenuAndCommitsTheChosenMove) {
  menu_answers().hammer_entries = 3;
  battle().slot_bytes_a(2) = 1;  // the hammer list's remembered row
  to_wheel();
  choose(1);
  EXPECT_EQ(data::battle_substate(rdram), 2);
  EXPECT_EQ(data::moves_menu_count(rdram), 3);
  EXPECT_EQ(data::moves_menu_initial_row(rdram), 1);
  // The message ends in 5, the same number that selected_move takes below, which ties row 2 of the
  // list to move 5.
  EXPECT_EQ(data::moves_entry_name_msg(rdram, 2), 0x1E0005);
  frame();  // the submenu builds
  frame(0x10, 0x10);
  EXPECT_EQ(data::moves_menu_row(rdram), 2);
  frame(0x8000);  // chosen
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 3);
  EXPECT_EQ(battle().menu_move_index(), 2);
  // The remembered row follows the choice from 1 to 2, so the list would open there next time.
  EXPECT_EQ(battle().slot_bytes_a(2), 2);
  frame();
  EXPECT_EQ(entered(), std::vector<int32_t>{17});
  EXPECT_EQ(battle().action_kind(), 1);
  EXPECT_EQ(battle().selected_move(), 5);
  EXPECT_EQ(battle().targeting_flags(), 0x1005);
  // These return points differ from the 13 and 14 of a choice without a list, so state 17 comes
  // back to another place when the move came from the submenu.
  EXPECT_EQ(battle().menu_resume_substate(), 5);
  EXPECT_EQ(battle().menu_free_substate(), 6);
  // Cancelling the list instead goes back to the wheel.
  fresh();
  menu_answers().hammer_entries = 2;
  to_wheel();
  choose(1);
  frame();
  frame(0x4000);
  // The button frame does not leave the list yet; the submenu reports the cancel in the frame
  // after it.
  EXPECT_EQ(data::battle_substate(rdram), 2);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 1);
  EXPECT_EQ(data::main_menu_state(rdram), kWheelInput);
  EXPECT_EQ(data::battle_menu_switch_delay(rdram), 2);  // 4, counted down by the two updates
}

// The button either enters state 11, with sound 15 and the wheel's elements destroyed, or is
// refused with sound 541 and a popup, after which the same wheel takes input again.
TEST_F(PlayerMenuTest, TheSwitchButtonHandsTheTurnToThePartnerOrIsRefused) {
  to_wheel();
  frame(0, 0, 0x2000);
  EXPECT_EQ(entered(), std::vector<int32_t>{11});
  EXPECT_EQ(sounds(), std::vector<int32_t>{15});
  EXPECT_EQ(battle().slot_bytes_a(0), 0);  // the wheel rests on the jump
  EXPECT_FALSE(calls_to(call::hud_element_destroy.address).empty());

  struct Case {
    uint32_t flags2;
    int32_t message, value;
  };
  // The reason for the refusal picks the message: flag 0x4 gives message 80 with value 0, and
  // without it the popup is message 81 with value 4.
  for (const Case& c : {Case{0, 81, 4}, Case{0x4, 80, 0}}) {
    fresh();
    menu_answers().partner_may_act = 0;
    battle().flags2() = c.flags2;
    to_wheel();
    frame(0, 0, 0x2000);
    EXPECT_EQ(sounds(), std::vector<int32_t>{541});
    EXPECT_EQ(data::battle_substate(rdram), 8);
    // The popup call is recorded here, so the test itself has to say that the popup is up before
    // the menu starts to wait for it.
    answers().popup_shown = 1;
    frame();
    const std::vector<Call> popup = calls_to(call::btl_open_message_popup_with_value.address);
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup[0].arg(0), c.message);
    EXPECT_EQ(popup[0].arg(1), 60);
    EXPECT_EQ(popup[0].arg(2), c.value);
    EXPECT_EQ(data::strats_menu_input_disabled(rdram), 1);
    // A press while the popup is up must not start a second refusal, so the menu stays in its
    // waiting sub-state 9.
    frame(0, 0, 0x2000);
    EXPECT_EQ(data::battle_substate(rdram), 9);
    answers().popup_shown = 0;
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 1);
    EXPECT_EQ(data::strats_menu_input_disabled(rdram), 0);
    // The button is ignored for four frames.
    for (int i = 0; i < 4; ++i)
      frame(0, 0, 0x2000);
    EXPECT_EQ(data::battle_substate(rdram), 1);
    // The switch delay of 4 has run out by now, so the fifth press is refused anew, which shows
    // that the button works again.
    frame(0, 0, 0x2000);
    EXPECT_EQ(data::battle_substate(rdram), 8);
  }
}

// With the ability active the first frame goes to sub-state 100 without a wheel, and the second
// commits a move and enters state 18, passing over the target choice of state 17.
TEST_F(PlayerMenuTest, TheAutomaticActionPicksAMoveWithTargets) {
  struct Case {
    int8_t boots, hammer;
    int8_t jump_targets, hammer_targets;
    int32_t random;
    int32_t state, move, kind;
  };
  // When both commands have targets the random number decides, with 49 giving the jump and 50 the
  // hammer. A command with no targets or with level -1 is left out, so a roll of 99 still jumps
  // when the hammer cannot be used. With neither left, the turn ends in state 22 with kind 9.
  const Case cases[] = {
      {1, 0, 2, 3, 49, 18, 30, 0}, {1, 0, 2, 3, 50, 18, 7, 1}, {1, 0, 0, 3, 0, 18, 7, 1},
      {1, 0, 2, 0, 99, 18, 30, 0}, {1, -1, 2, 3, 99, 18, 30, 0}, {-1, 0, 2, 3, 0, 18, 7, 1},
      {1, 0, 0, 0, 0, 22, 0, 9},
  };
  for (const Case& c : cases) {
    fresh();
    menu_answers().auto_ability = 1;
    menu_answers().targets = c.jump_targets;
    menu_answers().hammer_targets = c.hammer_targets;
    menu_answers().random = c.random;
    player_stats(rdram).boots_level() = c.boots;
    player_stats(rdram).hammer_level() = c.hammer;
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 100);
    EXPECT_TRUE(calls_to(call::hud_element_alloc.address).empty());
    frame();
    EXPECT_EQ(entered(), std::vector<int32_t>{c.state}) << c.random;
    EXPECT_EQ(battle().action_kind(), c.kind) << c.random;
    if (c.state == 18) {
      EXPECT_EQ(battle().selected_move(), c.move);
      EXPECT_EQ(battle().targeting_flags(), 0x1000 + c.move);
      // The item field carries the level of the boots or the hammer, whichever the move belongs
      // to.
      EXPECT_EQ(battle().selected_item(), c.kind == 0 ? c.boots : c.hammer);
    } else {
      EXPECT_EQ(battle().awaited_state(), 0);
    }
  }
}

TEST_F(PlayerMenuTest, QuickStrategiesCommitAtOnceAndOtherwiseOpenTheList) {
  // In mode 2 the strategies option has no list: it commits kind 7 with move 0 and goes directly
  // to state 18.
  battle().action_command_mode() = 2;
  to_wheel();
  choose(7);
  EXPECT_EQ(entered(), std::vector<int32_t>{18});
  EXPECT_EQ(battle().action_kind(), 7);
  EXPECT_EQ(battle().selected_move(), 0);

  fresh();
  battle().change_partner_state() = 0;  // offered, not allowed
  to_wheel();
  choose(7);
  EXPECT_EQ(data::battle_substate(rdram), 201);
  EXPECT_EQ(calls_to(call::btl_submenu_strats_open.address).size(), 1u);
  EXPECT_EQ(data::strats_menu_count(rdram), 3);
  // Gathering the kinds in one vector checks their order as well: 5 changes the partner, 9 stands
  // in the middle and 3 runs away.
  const std::vector<int32_t> kinds = {data::strats_entry_kind(rdram, 0), data::strats_entry_kind(rdram, 1),
                                      data::strats_entry_kind(rdram, 2)};
  EXPECT_EQ(kinds, (std::vector<int32_t>{5, 9, 3}));
  EXPECT_EQ(data::strats_entry_enabled(rdram, 0), 0);
  // The 16 bytes select the fifth word of the table of greyed partner icons. The same offset is
  // used in the table at 0x802AB3F8 when the change is allowed.
  EXPECT_EQ(data::strats_entry_icon_script(rdram, 0), 0x802AB438u + 16);
  EXPECT_EQ(data::strats_entry_enabled(rdram, 2), 0);  // running away needs its flag
  EXPECT_EQ(data::strats_entry_error_kind(rdram, 2), 1);
  // Each entry's name is the word the section's data holds for it (every word there holds
  // its own address), its description a message of its own, and its icon the greyed one
  // where it cannot be chosen.
  const struct {
    uint32_t name, description, icon;
  } entries[] = {
      {0x802AB4A4, 0x1D00A1, 0x802AB438 + 16}, {0x802AB4B4, 0x1D00A2, 0x802AB480}, {0x802AB49C, 0x1D00A3, 0x802AB48C}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(data::strats_entry_name_msg(rdram, i), entries[i].name) << "entry " << i;
    EXPECT_EQ(data::strats_entry_desc_msg(rdram, i), entries[i].description) << "entry " << i;
    EXPECT_EQ(data::strats_entry_icon_script(rdram, i), entries[i].icon) << "entry " << i;
  }
  // A battle that lets the player run gives running away its own icon, and a change that
  // may happen the current partner's.
  fresh();
  battle().change_partner_state() = 1;
  // The flag is added to those already set, and it is what enables running away. Its icon then
  // moves from 0x802AB48C to the word before it.
  battle().flags2() |= 0x20;
  to_wheel();
  choose(7);
  EXPECT_EQ(data::strats_entry_enabled(rdram, 0), 1);
  EXPECT_EQ(data::strats_entry_icon_script(rdram, 0), 0x802AB3F8u + 16);
  EXPECT_EQ(data::strats_entry_enabled(rdram, 2), 1);
  EXPECT_EQ(data::strats_entry_icon_script(rdram, 2), 0x802AB488u);
}

}  // namespace
}  // namespace player_menu_test
}  // namespace game::menu_testing

namespace game::menu_testing {
namespace player_menu_test {
namespace {

// The drawing depends on the sub-state alone, so the test writes the number and calls the draw
// without running the menu.
TEST_F(PlayerMenuTest, TheDrawShowsTheWheelInTheSubStatesThatHaveIt) {
  record<call::btl_main_menu_draw.address>();
  const std::vector<int32_t> shown = {1,  2,  3,  4,  5,  10, 11, 12, 13, 20, 21, 22, 23, 24, 30,
                                      31, 32, 33, 34, 40, 41, 42, 43, 44, 61, 62, 63, 64, 65, 200,
                                      201, 202, 203, 204, 205};
  // The range goes past both ends of the list, so it also covers sub-states that must draw no
  // wheel: 8 and 9 of the popup, 100 of the automatic action and 300 of the swap.
  for (int32_t substate = -1; substate <= 310; ++substate) {
    calls().clear();
    data::battle_substate(rdram) = substate;
    call::btl_state_draw_player_menu(rdram);
    const bool expected = std::find(shown.begin(), shown.end(), substate) != shown.end();
    EXPECT_EQ(calls_to(call::btl_main_menu_draw.address).size(), expected ? 1u : 0u) << substate;
  }
}

}  // namespace
}  // namespace player_menu_test
}  // namespace game::menu_testing
