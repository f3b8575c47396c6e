// The target choice of battle state 17 driven by button words frame by frame: the set-up
// with its pointers and action hint, cycling against a model of the wrapping cursor, the
// confirm into the ally's move state with the chosen target, the cancel back to the menu
// state it came from, and the pointers and the name box drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/battle_state_select_target.h"
#include "battle_state_fixture.h"
#include "calls/battle_menus.h"
#include "data/battle_menus.h"
#include "game_data/move_table.h"

namespace game::battle_testing {
namespace battle_state_select_target_test {
namespace {

constexpr uint32_t kConfirm = 0x8000, kCancel = 0x4000;
// Directions are passed as repeated buttons, while confirm and cancel are passed as freshly
// pressed ones.
constexpr uint32_t kPrevious = 0x40000, kNext = 0x80000;
// Two arbitrary but different sub-states: the first is expected in the menu after a cancel, the
// second after a confirm, so a mix-up cannot pass.
constexpr int16_t kResume = 33, kConfirmStep = 44;

// A menu state's update reached: which, with what sub-state, in which battle state.
struct MenuRun {
  addr_t menu;
  int32_t substate, state;
};
std::vector<MenuRun>& menu_runs() {
  static std::vector<MenuRun> runs;
  return runs;
}
template <addr_t Menu>
void stand_in_menu(uint8_t* rdram, recomp_context*) {
  menu_runs().push_back({Menu, data::battle_substate(rdram), data::battle_state(rdram)});
}

int32_t& next_hud() {
  static int32_t id = 0;
  return id;
}
addr_t& current_script() {
  static addr_t script = 0;
  return script;
}
// Hands out consecutive ids from 100, so the pointers become 100, 101 and 102 in order of
// allocation.
void stand_in_hud_alloc(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::hud_element_alloc.address);
  ctx->r2 = next_hud()++;
}
// Guest registers are 64 bits wide and hold 32-bit values sign-extended, so the address is widened
// that way.
void stand_in_current_script(uint8_t*, recomp_context* ctx) { ctx->r2 = recomp::sign_extend32(current_script()); }
// The screen point of a world point: (2x, y + 100).
void stand_in_project(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::project_to_screen.address);
  // (camera, x, y, z, three out pointers): the floats travel in the argument words.
  const float x = std::bit_cast<float>(guest::abi::read_word(rdram, ctx, 1));
  const float y = std::bit_cast<float>(guest::abi::read_word(rdram, ctx, 2));
  const addr_t sx = guest::abi::read_word(rdram, ctx, 4), sy = guest::abi::read_word(rdram, ctx, 5);
  // Only the first two out pointers are written. A world point (10, 21) lands on the screen at
  // (20, 121).
  guest::store<int32_t>(rdram, sx, static_cast<int32_t>(2.0f * x));
  guest::store<int32_t>(rdram, sy, static_cast<int32_t>(y) + 100);
}
// A fixed text width, so the name box is expected to be 37 + 10 = 47 wide whatever the message.
constexpr int32_t kMeasured = 37;
void stand_in_measure(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::msg_measure_width.address);
  ctx->r2 = kMeasured;
}

class TargetChoiceTest : public BattleStatesTest {
 protected:
  void SetUp() override {
    BattleStatesTest::SetUp();
    load_section(kBattleMenuSection);
    stand_in(call::btl_state_update_player_menu.address, stand_in_menu<call::btl_state_update_player_menu.address>);
    stand_in(call::btl_state_update_partner_menu.address, stand_in_menu<call::btl_state_update_partner_menu.address>);
    stand_in(call::btl_state_update_quenby_menu.address, stand_in_menu<call::btl_state_update_quenby_menu.address>);
    stand_in(call::btl_state_update_sparkit_menu.address, stand_in_menu<call::btl_state_update_sparkit_menu.address>);
    stand_in(call::hud_element_alloc.address, stand_in_hud_alloc);
    stand_in(call::hud_element_current_script.address, stand_in_current_script);
    stand_in(call::project_to_screen.address, stand_in_project);
    stand_in(call::msg_measure_width.address, stand_in_measure);
    stand_in(call::hud_element_set_byte_44.address, record_only<call::hud_element_set_byte_44.address>);
    stand_in(call::hud_element_set_screen_pos.address, record_only<call::hud_element_set_screen_pos.address>);
    stand_in(call::hud_element_change_script.address, record_only<call::hud_element_change_script.address>);
    stand_in(call::hud_element_destroy.address, record_only<call::hud_element_destroy.address>);
    stand_in(call::hud_element_set_opacity.address, record_only<call::hud_element_set_opacity.address>);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
    stand_in(call::btl_open_message_popup.address, record_only<call::btl_open_message_popup.address>);
    stand_in(call::ui_box_render.address, record_only<call::ui_box_render.address>);
    stand_in(call::msg_draw_immediate.address, record_only<call::msg_draw_immediate.address>);
    plant(false, 3);
  }

  // The acting ally and `count` enemies, each with one part, listed in reverse order.
  void plant(bool partner_acts, int32_t count, int32_t targeting = 0x1) {
    fresh();
    menu_runs().clear();
    next_hud() = 100;
    current_script() = data::kSelectTargetPointerScript;
    player = place_actor(actor_id::kPlayer);
    partner = place_actor(actor_id::kPartner);
    actor = partner_acts ? partner : player;
    if (partner_acts)
      battle().flags1() |= BattleRecord::kSecondControllerInput;
    battle().targeting_flags() = targeting;
    battle().menu_resume_substate() = kResume;
    battle().menu_free_substate() = kConfirmStep;
    battle().selected_move() = 0;
    enemies.clear();
    for (int32_t i = 0; i < count; ++i) {
      const BattleActor enemy = place_actor(actor_id::enemy(i));
      enemies.push_back(enemy);
      TargetEntry entry = actor.target(i);
      entry.actor() = static_cast<int16_t>(actor_id::enemy(i));
      // The high byte is filled on purpose: entry 0 holds 0x101, and the confirm must hand over
      // only the low byte, 1.
      entry.part_index() = static_cast<int16_t>(0x100 + i + 1);
      // Each entry gets a different point, so a pointer placed on the wrong target is noticed:
      // entry 2 sits at (20, 22, 5).
      entry.point(0) = static_cast<int16_t>(10 * i);
      entry.point(1) = static_cast<int16_t>(20 + i);
      entry.point(2) = 5;
      // Reverses the order: with three enemies, positions 0, 1 and 2 show entries 2, 1 and 0.
      actor.target_order(i) = static_cast<int8_t>(count - 1 - i);
    }
    actor.target_count() = static_cast<int8_t>(count);
    actor.target_cursor() = 0;
    // State 17 with sub-state 0, so the next step runs the set-up rather than the choice.
    data::battle_state(rdram) = 17;
    data::battle_substate(rdram) = 0;
  }

  // Runs one update with exactly these buttons. All three words are written each time, so nothing
  // stays pressed from the step before.
  void step(uint32_t pressed = 0, uint32_t repeated = 0, uint32_t held = 0) {
    battle().buttons_pressed() = pressed;
    battle().buttons_repeated() = repeated;
    battle().buttons_held() = held;
    call::btl_state_update_select_target(rdram);
  }
  // The entry shown at a position of the target order.
  TargetEntry shown(int32_t position) { return actor.target(actor.target_order(position)); }
  std::vector<int32_t> sounds() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::sound_start.address))
      out.push_back(r.arg(0));
    return out;
  }

  // Empty handles until plant() points them at guest memory; actor is the player or the partner,
  // whichever acts.
  BattleActor player{nullptr, 0}, partner{nullptr, 0}, actor{nullptr, 0};
  std::vector<BattleActor> enemies;
};

TEST_F(TargetChoiceTest, SetUpPlacesPointersStartsOnTheMarkedPartAndOffersTheHint) {
  struct Case {
    const char* what;
    bool partner_acts;
    bool no_hint_ability;
    int16_t move;
    int8_t hint;
    int32_t marked;  // the enemy whose part carries the start mark, -1 none
    int8_t left_cursor;
    bool popup;
    int8_t cursor;
  };
  // The order is reversed, so a mark on enemy 1 puts the cursor at position 1 and a mark on enemy
  // 0 at position 2. Without a mark the old cursor stays if it is inside the list, and 7 falls
  // back to 0.
  const Case cases[] = {
      {"the player's move with a hint", false, false, 7, 3, 1, 0, true, 1},
      {"the hint ability silences the player's hint", false, true, 7, 3, 1, 0, false, 1},
      {"the partner's hint opens even with the ability", true, true, 7, 2, 0, 0, true, 2},
      {"a move without a hint", false, false, 7, -1, -1, 2, false, 2},
      {"no move chosen", false, false, 0, 3, -1, 1, false, 1},
      {"a cursor left outside the list", true, false, 9, -1, -1, 7, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant(c.partner_acts, 3);
    battle().selected_move() = c.move;
    // Move 0 gets a hint as well, so in that case the missing popup is due to no move being
    // chosen.
    move_table(rdram, c.move).hint_popup() = c.hint;
    if (c.no_hint_ability)
      stand_ins().active_abilities.insert(21);
    if (c.marked >= 0)
      enemies[static_cast<size_t>(c.marked)].first_part().flags() |= 0x8;
    actor.target_cursor() = c.left_cursor;
    // One flag that the update must clear and one that it must leave alone.
    actor.flags() = 0x8000000 | 0x1;
    battle().flags1() |= 0x2;
    step();
    EXPECT_EQ(data::battle_substate(rdram), 1);
    EXPECT_EQ(actor.flags(), 0x1u);
    EXPECT_EQ(battle().flags1() & 0x2, 0u);
    EXPECT_EQ(data::target_choice_pointer_opacity(rdram), 255);
    // The box starts 100 pixels to the left; the set-up frame itself does not slide it.
    EXPECT_EQ(data::target_choice_box_slide(rdram), -100);
    EXPECT_EQ(calls_to(call::build_target_list_current.address).size(), 1u);
    EXPECT_EQ(actor.target_cursor(), c.cursor);
    const auto popups = calls_to(call::btl_open_message_popup.address);
    ASSERT_EQ(popups.size(), c.popup ? 1u : 0u);
    if (c.popup) {
      // The popup number is 46 plus the move's hint, so hint 3 opens 49.
      EXPECT_EQ(popups[0].arg(0), 46 + c.hint);
      EXPECT_EQ(popups[0].arg(1), 60);
    }
    const auto allocs = calls_to(call::hud_element_alloc.address);
    const auto bytes = calls_to(call::hud_element_set_byte_44.address);
    const auto places = calls_to(call::hud_element_set_screen_pos.address);
    ASSERT_EQ(allocs.size(), 3u);
    ASSERT_EQ(places.size(), 3u);
    ASSERT_EQ(bytes.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(static_cast<addr_t>(allocs[static_cast<size_t>(i)].arg(0)), data::kSelectTargetPointerScript);
      EXPECT_EQ(data::target_choice_pointer_huds(rdram, i), 100 + i);
      EXPECT_EQ(bytes[static_cast<size_t>(i)].arg(0), 100 + i);
      EXPECT_EQ(bytes[static_cast<size_t>(i)].arg(1), 0);
      // The pointers start off the screen at (0, -100), and drawing moves them to their targets.
      EXPECT_EQ(places[static_cast<size_t>(i)].arg(1), 0);
      EXPECT_EQ(places[static_cast<size_t>(i)].arg(2), -100);
    }
    EXPECT_TRUE(menu_runs().empty());
    EXPECT_EQ(data::battle_state(rdram), 17);
  }
}

TEST_F(TargetChoiceTest, AMoveWithoutATargetGoesStraightToTheMoveState) {
  struct Case {
    const char* what;
    bool partner_acts, special;
    int32_t targeting, count;
    addr_t menu;
    int32_t move_state;
  };
  // Covers both ways of having no target: a negative targeting value, even with enemies listed,
  // and an empty list.
  const Case cases[] = {
      {"the player, no target taken", false, false, -1, 3, call::btl_state_update_player_menu.address, 18},
      {"the player, an empty list", false, false, 0x1, 0, call::btl_state_update_player_menu.address, 18},
      {"the special battle's player", false, true, -2, 2, call::btl_state_update_quenby_menu.address, 18},
      {"the partner", true, false, 0x0, 0, call::btl_state_update_partner_menu.address, 19},
      {"the special battle's partner", true, true, -1, 1, call::btl_state_update_sparkit_menu.address, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant(c.partner_acts, c.count, c.targeting);
    if (c.special)
      battle().flags2() |= BattleRecord::kSpecialMode;
    step();
    ASSERT_EQ(menu_runs().size(), 1u);
    EXPECT_EQ(menu_runs()[0].menu, c.menu);
    EXPECT_EQ(menu_runs()[0].substate, kConfirmStep);
    // The menu still sees state 17 when it runs; the move state, 18 for the player or 19 for the
    // partner, is set only afterwards.
    EXPECT_EQ(menu_runs()[0].state, 17);
    EXPECT_EQ(data::battle_state(rdram), c.move_state);
    // The pointers are not allocated on this path, so there are none for anyone to destroy.
    EXPECT_TRUE(calls_to(call::hud_element_alloc.address).empty());
  }
}

// Random direction words against a model of the wrapping cursor; held buttons that block
// cycling; then the confirm hands the shown entry to the acting actor.
TEST_F(TargetChoiceTest, DirectionsCycleAndWrapAndConfirmTakesTheShownTarget) {
  // The fixed seed makes each run use the same button sequence, so a failure can be repeated.
  std::mt19937 random(69);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    // Eight rounds give lists of 1 to 5 targets, then 1 to 3 again, with the partner acting in the
    // odd rounds.
    const int32_t count = 1 + round % 5;
    const bool partner_acts = round % 2 == 1;
    plant(partner_acts, count);
    // This flag makes enemy 1 take the upside-down pointer, so the script changes depend on which
    // target is reached.
    if (count > 1)
      enemies[1].flags() |= 0x800;
    step();
    ASSERT_EQ(data::battle_substate(rdram), 1);
    int32_t model = 0, changes = 0, slide = -100;
    std::vector<addr_t> scripts;
    for (int frame = 0; frame < 40; ++frame) {
      const uint32_t repeated = (random() % 2 ? kPrevious : 0) | (random() % 3 == 0 ? kNext : 0);
      // About one frame in six holds one of the two buttons that block cycling.
      const uint32_t held = random() % 6 == 0 ? (random() % 2 ? 0x2000u : 0x10u) : 0u;
      step(0, repeated, held);
      // Slides 20 pixels a frame from -100 and stops at 0 after five frames, also in frames where
      // cycling is blocked.
      slide = std::min(slide + 20, 0);
      EXPECT_EQ(data::target_choice_box_slide(rdram), slide);
      EXPECT_EQ(battle().flags1() & 0x2, held ? 0u : 0x2u);
      if (held == 0) {
        // Previous and next together cancel out. Otherwise the position wraps: with three targets,
        // -1 becomes 2 and 3 becomes 0. With a single target the wrap returns to the same place,
        // so neither a sound nor a script change is expected.
        int32_t next = model - ((repeated & kPrevious) ? 1 : 0) + ((repeated & kNext) ? 1 : 0);
        next = next < 0 ? count - 1 : next >= count ? 0 : next;
        if (next != model) {
          ++changes;
          const int32_t id = shown(next).actor();
          scripts.push_back(id == actor_id::enemy(1) ? data::kPointerScriptUpsideDown
                                                     : data::kSelectTargetPointerScript);
        }
        model = next;
      }
      ASSERT_EQ(actor.target_cursor(), model) << "frame " << frame;
      EXPECT_EQ(data::battle_substate(rdram), 1);
    }
    const auto changed = calls_to(call::hud_element_change_script.address);
    ASSERT_EQ(changed.size(), scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
      // With a single target, one pointer serves the whole choice, so each script change goes to
      // the first id, 100.
      EXPECT_EQ(changed[i].arg(0), 100);
      EXPECT_EQ(static_cast<addr_t>(changed[i].arg(1)), scripts[i]);
    }
    // Exactly one move sound per change of target, and none for blocked or cancelled-out
    // directions.
    EXPECT_EQ(sounds(), std::vector<int32_t>(static_cast<size_t>(changes), 199));

    // Confirm with a direction only confirms; the next frame hands over.
    step(kConfirm, kNext);
    EXPECT_EQ(actor.target_cursor(), model);
    EXPECT_EQ(data::battle_substate(rdram), 2);
    EXPECT_EQ(sounds().back(), 201);
    EXPECT_EQ(data::battle_menu_choice_delay(rdram), 8);
    EXPECT_EQ(data::battle_menu_switch_delay(rdram), 4);
    // The confirm frame only sets the sub-state and the two delays; the target and the menu call
    // follow in the next one.
    EXPECT_TRUE(menu_runs().empty());
    step();
    EXPECT_EQ(battle().flags1() & 0x2, 0u);
    EXPECT_EQ(actor.target_actor(), shown(model).actor());
    // Both sides are reduced to an unsigned byte because the part field is narrower than the
    // entry's index: entry 2 holds 0x103 and gives 3.
    EXPECT_EQ(static_cast<uint8_t>(actor.target_part()), static_cast<uint8_t>(shown(model).part_index() & 0xFF));
    // One destroy per target, matching the pointers allocated at set-up, so none is left over.
    EXPECT_EQ(calls_to(call::hud_element_destroy.address).size(), static_cast<size_t>(count));
    ASSERT_EQ(menu_runs().size(), 1u);
    EXPECT_EQ(menu_runs()[0].menu,
              partner_acts ? call::btl_state_update_partner_menu.address : call::btl_state_update_player_menu.address);
    EXPECT_EQ(menu_runs()[0].substate, kConfirmStep);
    EXPECT_EQ(data::battle_state(rdram), partner_acts ? 19 : 18);
  }
}

TEST_F(TargetChoiceTest, WithoutASingleTargetTheDirectionsChangeNothing) {
  // With bit 0 clear the move hits the listed targets together, so there is no single target to
  // cycle through.
  plant(false, 3, 0x0);
  step();
  for (uint32_t repeated : {kPrevious, kNext, kNext, kPrevious | kNext}) {
    step(0, repeated);
    EXPECT_EQ(actor.target_cursor(), 0);
  }
  EXPECT_TRUE(calls_to(call::hud_element_change_script.address).empty());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(TargetChoiceTest, CancelReturnsToTheMenuStateItCameFrom) {
  struct Case {
    const char* what;
    bool partner_acts, special;
    int8_t player_only;
    addr_t menu;
    int32_t state;
  };
  // A nonzero player-only value sends the partner's cancel to the player's menu; 1 and 2 are both
  // tried, so a test for 1 alone would fail.
  const Case cases[] = {
      {"the player", false, false, 0, call::btl_state_update_player_menu.address, 13},
      {"the partner", true, false, 0, call::btl_state_update_partner_menu.address, 14},
      {"the partner sent to the player's menu", true, false, 1, call::btl_state_update_player_menu.address, 13},
      {"the special battle's player", false, true, 0, call::btl_state_update_quenby_menu.address, 15},
      {"the special battle's partner", true, true, 0, call::btl_state_update_sparkit_menu.address, 16},
      {"the special battle's partner to the player", true, true, 2, call::btl_state_update_quenby_menu.address, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant(c.partner_acts, 2);
    if (c.special)
      battle().flags2() |= BattleRecord::kSpecialMode;
    battle().refuse_statuses() = c.player_only;
    step();
    step(kCancel | kConfirm);  // cancel wins over confirm
    // The cancel takes two frames: this one only sets sub-state 10 and plays the sound.
    EXPECT_EQ(data::battle_substate(rdram), 10);
    EXPECT_EQ(sounds(), std::vector<int32_t>{202});
    EXPECT_TRUE(menu_runs().empty());
    step();
    EXPECT_EQ(calls_to(call::hud_element_destroy.address).size(), 2u);
    // Both bits of 0x10002 have to be set, so the mask is compared with the whole value and not
    // merely with nonzero.
    EXPECT_EQ(battle().flags1() & 0x10002, 0x10002u);
    // Each update clears this flag at first, so finding it set shows that the cancel path raised
    // it again afterwards.
    EXPECT_EQ(actor.flags() & 0x8000000, 0x8000000u);
    ASSERT_EQ(menu_runs().size(), 1u);
    EXPECT_EQ(menu_runs()[0].menu, c.menu);
    EXPECT_EQ(menu_runs()[0].substate, kResume);
    // Unlike on a confirm, the new battle state is already in place when the menu runs.
    EXPECT_EQ(menu_runs()[0].state, c.state);
    EXPECT_EQ(data::battle_state(rdram), c.state);
  }
}

TEST_F(TargetChoiceTest, OtherSubStatesDoNothing) {
  // These values lie next to the handled sub-states 0, 1, 2 and 10, so a range check in place of
  // exact matches would be caught.
  for (int32_t substate : {-1, 3, 9, 11}) {
    plant(false, 2);
    data::battle_substate(rdram) = substate;
    actor.flags() = 0x8000000;
    step(kConfirm);
    EXPECT_EQ(data::battle_substate(rdram), substate);
    EXPECT_EQ(actor.flags(), 0u);  // the flag is cleared whatever the sub-state
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(menu_runs().empty());
  }
}

TEST_F(TargetChoiceTest, DrawingPlacesThePointersAndNamesTheTarget) {
  // The names are made-up ids, all different, so the drawn id tells which source the name came
  // from.
  constexpr uint32_t kOwnName = 0x1D0777, kTypeName = 0x1D0888, kPartnerName = 0x1D0999, kSpecialName = 0x1D0AAA;
  enum Who { kEnemyOwnName, kEnemyTypeName, kThePlayer, kThePartner };
  struct Case {
    const char* what;
    int32_t targeting, count;
    Who first;
    bool special;
    uint32_t name;
    int32_t pointers;
  };
  // Covers the order in which a name is picked: the player has a fixed message even in a group,
  // several enemies share another, and a single enemy uses its part's name or, if that is 0, its
  // type's name.
  const Case cases[] = {
      {"one target with its part's name", 0x1, 3, kEnemyOwnName, false, kOwnName, 1},
      {"one target named by its type", 0x1, 3, kEnemyTypeName, false, kTypeName, 1},
      {"several targets at once", 0x0, 3, kEnemyOwnName, false, 0x1D00C5, 3},
      {"the only target of a group move", 0x0, 1, kEnemyOwnName, false, kOwnName, 1},
      {"the player", 0x1, 2, kThePlayer, false, 0x1D00C4, 1},
      {"the player among several", 0x0, 2, kThePlayer, false, 0x1D00C4, 2},
      {"the partner", 0x1, 2, kThePartner, false, kPartnerName, 1},
      {"the special battle's partner", 0x1, 2, kThePartner, true, kSpecialName, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant(false, c.count, c.targeting);
    player_stats(rdram).current_partner() = 4;
    // The name table is indexed by the current partner, here 4, while the special battle uses
    // entry 11 whoever the partner is.
    data::target_choice_partner_names(rdram, 4) = kPartnerName;
    data::target_choice_partner_names(rdram, 11) = kSpecialName;
    if (c.special)
      battle().flags2() |= BattleRecord::kSpecialMode;
    // The entry at the cursor's position is the one the box names.
    const int32_t at = c.count > 1 ? 1 : 0;
    actor.target_cursor() = static_cast<int8_t>(at);
    TargetEntry named = shown(at);
    // Looked up before the entry may be changed to an ally below, so the blueprint and type are
    // planted on the enemy.
    const BattleActor enemy = call::actor_from_id(rdram, named.actor());
    const PartBlueprint blueprint(rdram, alloc(PartBlueprint::kSize));
    enemy.first_part().blueprint_ptr() = blueprint.address();
    enemy.type() = 77;
    data::battle_actor_type_names(rdram, 77) = kTypeName;
    blueprint.name_msg() = c.first == kEnemyOwnName ? kOwnName : 0;
    if (c.first == kThePlayer)
      named.actor() = static_cast<int16_t>(actor_id::kPlayer);
    if (c.first == kThePartner)
      named.actor() = static_cast<int16_t>(actor_id::kPartner);
    // Turns the partner's pointer upside down. The flag is set in each case but matters only where
    // the partner is a target.
    partner.flags() |= 0x800;
    step();
    // Stops the box partway through its slide, so the checks below prove that both the box and its
    // text are shifted by it.
    data::target_choice_box_slide(rdram) = -40;
    // Pretends the pointers already use the upside-down script, so only upright targets should
    // need a change; the partner needs none.
    current_script() = data::kPointerScriptUpsideDown;
    // Drops the calls made by the set-up, so the counts below come from the draw alone.
    recorded().clear();
    call::btl_state_draw_select_target(rdram);

    const auto places = calls_to(call::hud_element_set_screen_pos.address);
    const auto opacities = calls_to(call::hud_element_set_opacity.address);
    ASSERT_EQ(places.size(), static_cast<size_t>(c.pointers));
    ASSERT_EQ(opacities.size(), places.size());
    size_t changes = 0;
    for (int32_t p = 0; p < c.pointers; ++p) {
      // A lone pointer stands on the cursor's entry for a single-target move and on the first
      // entry for a group move; several pointers follow the order list.
      const int32_t position = c.pointers == 1 ? (c.targeting & 1 ? at : 0) : p;
      const TargetEntry entry = shown(position);
      const bool upside_down = entry.actor() == actor_id::kPartner;
      changes += upside_down ? 0 : 1;
      const Recorded& place = places[static_cast<size_t>(p)];
      EXPECT_EQ(place.arg(0), 100 + (c.targeting & 1 ? 0 : p));
      // An upright pointer is shifted by (5, -11) from the projected point and an upside-down one
      // by (16, 2). Entry 1 projects to (20, 121), so its pointer goes to (25, 110).
      EXPECT_EQ(place.arg(1), 2 * entry.point(0) + (upside_down ? 16 : 5));
      EXPECT_EQ(place.arg(2), entry.point(1) + 100 + (upside_down ? 2 : -11));
      EXPECT_EQ(opacities[static_cast<size_t>(p)].arg(1), 255);
    }
    EXPECT_EQ(calls_to(call::hud_element_change_script.address).size(), changes);

    const auto boxes = calls_to(call::ui_box_render.address);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].arg(1), 4);
    EXPECT_EQ(boxes[0].arg(2), 52 - 40);
    EXPECT_EQ(boxes[0].arg(3), 64);
    EXPECT_EQ(boxes[0].arg(5), kMeasured + 10);
    EXPECT_EQ(boxes[0].arg(6), 20);
    EXPECT_EQ(boxes[0].arg(7), 255);
    const auto texts = calls_to(call::msg_draw_immediate.address);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(texts[0].arg(0)), c.name);
    // The text starts 4 pixels inside the box, so with a slide of -40 the box is at 12 and the
    // text at 16.
    EXPECT_EQ(texts[0].arg(1), 56 - 40);
    EXPECT_EQ(texts[0].arg(2), 66);
    EXPECT_EQ(texts[0].arg(3), 255);
    EXPECT_EQ(texts[0].arg(4), 54);
    EXPECT_EQ(static_cast<uint32_t>(calls_to(call::msg_measure_width.address).at(0).arg(0)), c.name);
  }
}

TEST_F(TargetChoiceTest, NothingIsDrawnWithoutTargets) {
  plant(false, 0);
  // Drawn without any update before it: with an empty list neither the box nor a pointer may
  // appear, even though no pointer was allocated.
  call::btl_state_draw_select_target(rdram);
  EXPECT_TRUE(calls_to(call::ui_box_render.address).empty());
  EXPECT_TRUE(calls_to(call::hud_element_set_screen_pos.address).empty());
}

}  // namespace
}  // namespace battle_state_select_target_test
}  // namespace game::battle_testing
