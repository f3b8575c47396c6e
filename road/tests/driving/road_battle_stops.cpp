#include "road_battle_stops.h"

#include <span>

#include "action_commands/command_frame.h"
#include "audio_engine/music_control.h"
#include "battle_actors/action_command.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/moves_submenu.h"
#include "battle_menus/player_menu.h"
#include "battle_menus/strategies_submenu.h"
#include "calls/effect_overlays.h"
#include "calls/game_states.h"
#include "effect_overlays/dust_puff.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/collision.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/message_printer.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "game_states/state_battle.h"
#include "recomp/overlays.h"
#include "road/road_battle.h"
#include "road/road_battle_hud.h"
#include "road/road_battle_moves.h"
#include "road/road_battle_popups.h"
#include "road/road_effects.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"
#include "road/road_partner.h"
#include "road/road_songs.h"
#include "road_battle_probes.h"
#include "road_where.h"

namespace game::road_test {

// A battle menu's command wheel: whose it is, the battle state of its menu, the sub-state
// in which it takes input and the command it rests on when the menu opens, the jump on
// the player's and the moves on the partner's; the names its lists' pictures are kept
// under, and whether it is the player's.
struct BattleWheel {
  const char* owner;
  int32_t state, input;
  int8_t resting;
  const char* pictures;
  bool players;
};
namespace {
constexpr int8_t kPartnerMovesCommand = 6;
constexpr BattleWheel kPlayerWheel{"the player's", kBattleStatePlayerMenu, 1, menu_command::kJump, "battle", true};
constexpr BattleWheel kPartnerWheel{"the partner's",      kBattleStatePartnerMenu, 3,
                                    kPartnerMovesCommand, "battle_partner",        false};
}  // namespace

namespace {

namespace road_data = guest::testing::road;
using guest::addr_t;

// Whether the battle waits in its menus, where A chooses the first command, its first
// move and the first target.
bool choosing_in_menus(uint8_t* rdram) {
  const int32_t state = data::battle_state(rdram);
  return state == kBattleStatePlayerMenu || state == kBattleStatePartnerMenu || state == kBattleStateSelectTarget;
}

// Whether the jump's action command takes its press now: in its window, no outcome yet.
bool jump_window_open(uint8_t* rdram) {
  const ActionCommandState command = action_command_state(rdram);
  return command.command_id() == 1 && command.command_state() == kCommandInput &&
         battle_record(rdram).action_result() < 0;
}

// Whether the player's list of a command waits for input: the jump's, the hammer's and the
// item command's.
bool player_list_waits(uint8_t* rdram) {
  constexpr int32_t kListInput = 2;
  return data::battle_state(rdram) == kBattleStatePlayerMenu && data::battle_substate(rdram) == kListInput &&
         data::moves_menu_state(rdram) == kMovesInput;
}

// What the battle's start left once the first turn begins: its actors and its stage's
// colliders, and each camera script's native with whether it resolves.
struct BattleStartSeen {
  int32_t enemy_hp = -1, enemy_max_hp = -1, enemy_type = -1;
  bool player = false;
  int32_t colliders = -1, floor_triangles = -1;
  std::vector<std::pair<addr_t, bool>> camera_modes;
};
BattleStartSeen battle_start_seen(uint8_t* rdram) {
  BattleStartSeen seen;
  const BattleRecord battle = battle_record(rdram);
  if (const BattleActor enemy(rdram, battle.enemy_actors(0)); enemy) {
    seen.enemy_hp = enemy.hp();
    seen.enemy_max_hp = enemy.max_hp();
    seen.enemy_type = enemy.type();
  }
  seen.player = battle.player_actor() != 0;
  const CollisionSet colliders = collider_set(rdram);
  seen.colliders = colliders.count();
  if (seen.colliders > 0)
    seen.floor_triangles = colliders.entry(0).triangle_count();
  // The battle code's data names its camera modes' natives in its camera scripts: each
  // resolves through the lookup while the battle code is in.
  for (int32_t mode = 1; mode <= 14; ++mode) {
    const addr_t native = guest::load<uint32_t>(rdram, battle_cam_script(mode) + 8);
    seen.camera_modes.emplace_back(native, recomp::overlays::find_function(native) != nullptr);
  }
  return seen;
}

// The wheel taking input with the command of this kind chosen.
Stop wheel_stop(const BattleWheel& wheel, const std::string& name, int8_t kind) {
  return {.name = name, .function = call::state_step_battle.address, .reached = [&wheel, kind](uint8_t* rdram) {
            const int32_t chosen = data::main_menu_base_option(rdram) + data::main_menu_offset(rdram);
            return data::battle_state(rdram) == wheel.state && data::battle_substate(rdram) == wheel.input &&
                   data::main_menu_state(rdram) == kWheelInput && chosen >= 0 && chosen < kWheelOptions &&
                   data::main_menu_option_kind(rdram, chosen) == kind;
          }};
}

// The strategies a wheel's list shows: the change of members first where the party has
// another partner to send in, the end of the turn, and on the player's list running
// away, which the road's encounters allow; each in the strategies' icon.
std::vector<StrategyRow> strategy_rows(uint8_t* rdram, const BattleWheel& wheel) {
  int32_t partners = 0;
  for (int32_t p = 0; p < kPartnerTableEntries; ++p)
    partners += player_stats(rdram).partner_in_party(p) != 0 ? 1 : 0;
  std::vector<StrategyRow> rows;
  if (partners > 1)
    rows.push_back({menu_command::kChangeMember, road_data::kStrategyIconColour});
  rows.push_back({menu_command::kEndTurn, road_data::kStrategyIconColour});
  if (wheel.players)
    rows.push_back({menu_command::kRunAway, road_data::kStrategyIconColour});
  return rows;
}

// The partner's turn that holds its menu: whether the partner and the player swapped
// places, the partner in front.
struct PartnerMenuSeen {
  bool swapped = false;
};

}  // namespace

void BattleRoadTest::press_in_battle(BattlePresses presses) {
  road().pad.feed([presses](uint8_t* rdram, PadInput& input) {
    run_in_the_field(rdram, input);
    if (current_step(rdram) != call::state_step_battle.address || !press_frame(rdram))
      return;
    if (presses.choosing && choosing_in_menus(rdram))
      input.buttons = kAButton;
    if (presses.pressing_on && !choosing_in_menus(rdram) && action_command_state(rdram).command_id() == 0)
      input.buttons = kAButton;
    if (presses.time_the_jump && jump_window_open(rdram))
      input.buttons = kAButton;
  });
}

bool BattleRoadTest::encounter() {
  road().watch.forget_the_battle();
  road().black_pictures.start();
  battles += 1;
  return reach({.name = "the encounter", .function = call::state_step_battle.address, .reached = [](uint8_t* rdram) {
                  const EncounterStatusRecord status = encounter_status(rdram);
                  return status.current_enemy_record().npc_id() == road_data::kEnemyId &&
                         data::current_battle_id(rdram) == road_data::kEnemyBattle &&
                         data::battle_state_byte(rdram) == kBattleWaiting;
                }});
}

bool BattleRoadTest::first_turn(bool losing) {
  BattleStartSeen seen;
  if (!reach({.name = "the battle's first turn",
              .function = call::state_step_battle.address,
              .reached = [&seen](uint8_t* rdram) {
                if (data::battle_state(rdram) != kBattleStateBeginTurn)
                  return false;
                seen = battle_start_seen(rdram);
                return true;
              }}))
    return false;
  SCOPED_TRACE("the battle's first turn");
  // The player wears the road's jump badge in battle (a new file's player wears none), so
  // that its jump command lists the plain jump and the badge's.
  player_stats(rdram()).equipped_badges(0) = static_cast<int16_t>(road_data::kRoadJumpBadge);
  // The defeat's road: the player has no more HP than the enemy's hit takes.
  if (losing)
    player_stats(rdram()).hp() = static_cast<int8_t>(road_data::kBattleEnemyPower);
  EXPECT_EQ(road().watch.battle().states, (std::vector<int32_t>{0, kBattleStateNormalStart, kBattleStateBeginTurn}))
      << "the battle's states in order; " << road().where();
  EXPECT_EQ(seen.enemy_type, road_data::kBattleEnemyType) << "the formation's enemy";
  EXPECT_EQ(seen.enemy_hp, road_data::kBattleEnemyHp);
  EXPECT_EQ(seen.enemy_max_hp, road_data::kBattleEnemyHp);
  EXPECT_TRUE(seen.player) << "no player actor";
  EXPECT_EQ(seen.colliders, 1) << "the stage's collision";
  EXPECT_EQ(seen.floor_triangles, 2) << "the stage floor's triangles";
  for (const auto& [native, resolves] : seen.camera_modes)
    EXPECT_TRUE(resolves) << "the battle camera's native at " << std::hex << native << " does not resolve";
  return true;
}

// The command wheel opens with the jump first, the battle camera framing the stage: its
// floor below, black above it; the actors where they stand, the status bar's HP and the
// wheel's pointer.
bool BattleRoadTest::player_command_menu() {
  const Colour floor = colour16(road_data::kRoomFloorTexel);
  const std::vector<Probe> pointer = wheel_pointer_probes(floor);
  bool partner = false;
  if (!reach({.name = "the player's command menu",
              .function = call::state_step_battle.address,
              .reached =
                  [&partner](uint8_t* rdram) {
                    if (data::battle_state(rdram) != kBattleStatePlayerMenu ||
                        data::main_menu_state(rdram) != kWheelInput)
                      return false;
                    partner = battle_record(rdram).partner_actor() != 0;
                    return true;
                  },
              .probes = {{160, 200, floor}, {40, 220, floor}, {160, 40, kBlack}},
              .probes_at_hold =
                  [pointer](uint8_t* rdram) {
                    std::vector<Probe> probes = actor_probes(rdram);
                    for (const std::vector<Probe>& more :
                         {command_menu_probes(road_data::kJumpIconColour), hp_probes(rdram), pointer})
                      probes.insert(probes.end(), more.begin(), more.end());
                    return probes;
                  },
              .picture = "battle_command_menu"}))
    return false;
  EXPECT_TRUE(partner) << "at the player's command menu: the partner who joined in the room is not in the battle";
  return true;
}

namespace {

// The item command's list, which A opens from the player's wheel: its one entry is the
// plain item use (the road's item has no badge that adds another), its icon the one every
// list's first entry takes, held once the list takes input.
Stop item_list() {
  return {.name = "the item command's list",
          .function = call::state_step_battle.address,
          .reached = player_list_waits,
          .probes = moves_list_probes({{road_data::kItemUseMove, road_data::kPlainJumpIconColour}}),
          .picture = "battle_item_list"};
}

// The strategies list at rest on a row: the stick has moved the cursor down to it.
Stop strategies_list(const BattleWheel& wheel, const std::vector<StrategyRow>& rows, uint32_t row) {
  return {.name = std::string(wheel.owner) + " strategies list, row " + std::to_string(row + 1),
          .function = call::state_step_battle.address,
          .reached =
              [&wheel, row](uint8_t* rdram) {
                constexpr int32_t kStrategiesInput = 201;
                constexpr int8_t kStratsInput = 1;
                return data::battle_state(rdram) == wheel.state && data::battle_substate(rdram) == kStrategiesInput &&
                       data::strats_menu_state(rdram) == kStratsInput &&
                       data::strats_menu_row(rdram) == static_cast<int8_t>(row);
              },
          .probes = strategies_list_probes(rows, row),
          .picture =
              std::string(wheel.pictures) + "_strategies_list" + (row == 0 ? "" : "_row_" + std::to_string(row + 1))};
}

}  // namespace

bool BattleRoadTest::item_list_stops(const BattleWheel&) {
  if (!press_until(item_list(), {.buttons = kAButton}))
    return false;
  SCOPED_TRACE("the item command's list");
  EXPECT_EQ(data::moves_menu_count(rdram()), 1) << "the item command's entries";
  EXPECT_EQ(battle_record(rdram()).move_ids(data::moves_menu_order(rdram(), 0)), road_data::kItemUseMove)
      << "the item command's first entry";
  return true;
}

// The strategies list, which A opens from either wheel, held once it takes input with
// its first row chosen; the stick moves the cursor down row by row to the last, each
// row's description shown under it.
bool BattleRoadTest::strategies_list_stops(const BattleWheel& wheel) {
  const std::vector<StrategyRow> rows = strategy_rows(rdram(), wheel);
  for (uint32_t row = 0; row < rows.size(); ++row) {
    const PadInput press = row == 0 ? PadInput{.buttons = kAButton} : PadInput{.y = -1.0f};
    if (!press_until(strategies_list(wheel, rows, row), press))
      return false;
  }
  SCOPED_TRACE(std::string(wheel.owner) + " strategies list");
  EXPECT_EQ(data::strats_menu_count(rdram()), static_cast<int32_t>(rows.size())) << "the strategies";
  for (uint32_t row = 0; row < rows.size(); ++row)
    EXPECT_EQ(data::strats_entry_kind(rdram(), static_cast<int32_t>(row)), rows[row].kind)
        << "the strategies list's row " << row + 1;
  return true;
}

// The wheel's lists in turn (the player's items and strategies, the partner's
// strategies: the commands before the resting one on each wheel): the stick turns the
// wheel left to the list's command, A opens the list (its stops), B goes back to the
// wheel, still on the command, and the stick turns it back to the command it rests on.
bool BattleRoadTest::wheel_lists(const BattleWheel& wheel) {
  const struct {
    const char* command;
    int8_t kind;
    bool (BattleRoadTest::*stops)(const BattleWheel&);
  } lists[] = {{"the items", menu_command::kItems, &BattleRoadTest::item_list_stops},
               {"the strategies", menu_command::kStrategies, &BattleRoadTest::strategies_list_stops}};
  const std::string on = std::string("the command wheel of ") + wheel.owner;
  for (const auto& list : lists) {
    if (!wheel.players && list.kind == menu_command::kItems)
      continue;
    if (!press_until(wheel_stop(wheel, on + " turned to " + list.command, list.kind), {.x = -1.0f}) ||
        !(this->*list.stops)(wheel) ||
        !press_until(wheel_stop(wheel, on + " back on " + list.command, list.kind), {.buttons = kBButton}) ||
        !press_until(wheel_stop(wheel, on + " turned back from " + list.command, wheel.resting), {.x = 1.0f}))
      return false;
  }
  return true;
}

bool BattleRoadTest::player_wheel_lists() { return wheel_lists(kPlayerWheel); }

// The jump's list of moves: with the badge the player wears, the jump command lists two
// moves, so that choosing it opens the moves list rather than the target choice; the
// stop holds the list once it takes input, before A chooses its first row, the plain
// jump, which the target choice then follows. Its rows: the plain jump (its icon the
// first row's) and the badge's jump; and the badge's jump's cost, its one digit ending at
// (159, 98) and its cost icon at (167, 107), where the first row, which costs nothing,
// shows the list's box.
bool BattleRoadTest::jumps_moves_list() {
  const Colour text = colour16(road_data::kGlyphColour), box = rgb(road_data::kMovesListBoxColour);
  std::vector<Probe> probes = moves_list_probes({{road_data::kPlainJumpMove, road_data::kPlainJumpIconColour},
                                                 {road_data::kBadgeJumpMove, road_data::kBadgeJumpIconColour}});
  probes.insert(probes.end(),
                {{154, 101, text}, {167, 107, rgb(road_data::kMoveCostIconColour)}, {154, 88, box}, {167, 94, box}});
  if (!reach({.name = "the jump's moves list",
              .function = call::state_step_battle.address,
              .reached = player_list_waits,
              .probes = probes,
              .picture = "battle_moves_menu"}))
    return false;
  SCOPED_TRACE("the jump's moves list");
  uint8_t* memory = rdram();
  const BattleRecord battle = battle_record(memory);
  EXPECT_EQ(data::moves_menu_count(memory), 2) << "the jump's moves";
  EXPECT_EQ(data::moves_menu_row(memory), 0) << "the moves list's first row is not chosen";
  EXPECT_EQ(battle.move_ids(data::moves_menu_order(memory, 0)), road_data::kPlainJumpMove) << "the first row's move";
  EXPECT_EQ(battle.move_ids(data::moves_menu_order(memory, 1)), road_data::kBadgeJumpMove) << "the second row's move";
  return true;
}

// The target choice: the actors, and the marker over the enemy, the target's point
// projected through battle camera 1 and moved 5 right and 11 up; and the jump's action
// command while its window is open: the prompt, in its look that asks for the press, at
// the end of its slide in, (50, 80), the frame's other updates held with the step.
bool BattleRoadTest::target_and_command() {
  constexpr int32_t kChoosing = 1;
  if (!reach({.name = "the target choice",
              .function = call::state_step_battle.address,
              .reached =
                  [](uint8_t* rdram) {
                    return data::battle_state(rdram) == kBattleStateSelectTarget &&
                           data::battle_substate(rdram) == kChoosing;
                  },
              .probes_at_hold =
                  [](uint8_t* rdram) {
                    const BattleActor player(rdram, battle_record(rdram).player_actor());
                    const TargetEntry entry = player.target(player.target_order(player.target_cursor()));
                    Probe marker{0, 0, rgb(road_data::kTargetMarkerColour)};
                    if (const std::optional<Probe> at =
                            screen_probe(rdram, entry.point(0), entry.point(1), entry.point(2), 0, 1))
                      marker.x = at->x + 5, marker.y = at->y - 11;
                    std::vector<Probe> probes = actor_probes(rdram);
                    probes.push_back(marker);
                    return probes;
                  },
              .picture = "battle_target_marker"}))
    return false;
  return reach(
      {.name = "the jump's action command",
       .function = call::state_step_battle.address,
       .reached = [](uint8_t* rdram) { return jump_window_open(rdram) && action_command_state(rdram).hud_x() == 50; },
       .probes = {{50, 80, rgb(road_data::kCommandPressColour)}},
       .picture = "battle_action_command",
       .holds_updates = true});
}

// The hit's stars, number and burst, and the battle's song: the counted fan's and the
// burst's own code draw them from their graphics, a star in the palette's colour, the
// damage's one digit in its colour and the burst in its plain kind's white, on the
// picture once the count has been updated (and so is drawn). A 16-bit picture shows each
// 8-bit channel's top five bits, widened.
bool BattleRoadTest::hit_effects(int32_t damage) {
  const auto shown = [](uint32_t rgba) {
    const auto top = [rgba](int shift) { return static_cast<uint16_t>(rgba >> shift & 0xF8u); };
    return colour16(static_cast<uint16_t>(top(24) << 8 | top(16) << 3 | top(8) >> 2 | 1));
  };
  const auto centre = [](const road_data::ScreenBox& box, const Colour& colour) {
    return Probe{static_cast<uint32_t>(box.x + box.width / 2), static_cast<uint32_t>(box.y + box.height / 2), colour};
  };
  const uint8_t* star = road_data::kCountedFanStarColour;
  if (!reach({.name = "the hit's stars, number and burst",
              .function = call::state_step_battle.address,
              .reached =
                  [](uint8_t* rdram) {
                    const uint32_t count = data::damage_count_effects(rdram, 0);
                    return count != 0 && (EffectObject(rdram, count).flags() & kEffectUpdated) != 0;
                  },
              .probes = {centre(road_data::kCountedFanStarBox,
                                shown(uint32_t{star[0]} << 24 | uint32_t{star[1]} << 16 | uint32_t{star[2]} << 8)),
                         centre(road_data::kCountedFanOneDigitBox, shown(road_data::digit_colour(damage))),
                         centre(road_data::kThreefoldBurstBox, kWhite)},
              .picture = "battle_hit"}))
    return false;
  // The battle's song, its own square wave, reaches the audio output at its period.
  road().heard.expect_wave("the battle's song", road().heard.size(), road_data::kBattleSongWavePeriod);
  return true;
}

// The partner's turn, after the player's move: the partner's command menu, its wheel at
// rest with the moves chosen, the partner and the player having swapped places, each in
// its sprite's colour where it now stands; the wheel's lists are opened and left.
bool BattleRoadTest::partner_turn() {
  const Colour floor = colour16(road_data::kRoomFloorTexel);
  bool swapped = false;
  const Stop menu{
      .name = "the partner's command menu",
      .function = call::state_step_battle.address,
      .reached =
          [&swapped](uint8_t* rdram) {
            if (data::battle_state(rdram) != kBattleStatePartnerMenu || data::main_menu_state(rdram) != kWheelInput)
              return false;
            const BattleRecord battle = battle_record(rdram);
            const BattleActor player(rdram, battle.player_actor()), partner(rdram, battle.partner_actor());
            swapped = player.position().x() < partner.position().x();
            return true;
          },
      .probes_at_hold =
          [floor](uint8_t* rdram) {
            std::vector<Probe> probes = actor_probes(rdram);
            const std::vector<Probe> wheel = command_menu_probes(road_data::kCommandIconColour);
            probes.insert(probes.end(), wheel.begin(), wheel.end());
            probes.insert(probes.end(), {{160, 200, floor}, {160, 40, kBlack}});
            return probes;
          },
      .picture = "battle_partner_command_menu"};
  press_in_battle({.pressing_on = true, .time_the_jump = true});
  if (!reach(menu) || !let_go(menu))
    return false;
  EXPECT_TRUE(swapped) << "at the partner's command menu: the partner did not take the player's place, in front";
  return wheel_lists(kPartnerWheel) && refused_switch();
}

// On the partner's wheel, the player having moved, the switch button (Z) is refused: the
// popup that says so names the player, the sub-message its value gives, in text variable
// 0, and window 9 shows its text in the popups' box, one line from (15, 6) inside the
// window at rest, the window as wide as the text and 31 more and as tall as one line's
// window. Held while the popup waits out its time; A then ends it, and the wheel takes
// input again.
bool BattleRoadTest::refused_switch() {
  const std::string text = std::string(road_data::kPlayerNameText) + road_data::kCannotMoveText;
  const Stop popup{.name = "the partner's refused switch",
                   .function = call::state_step_battle.address,
                   .reached =
                       [](uint8_t* rdram) {
                         const addr_t current = data::btl_cur_message_popup(rdram);
                         if (data::battle_state(rdram) != kBattleStatePartnerMenu || current == 0 ||
                             BattleMessagePopup(rdram, current).window_pending() != 0)
                           return false;
                         const UiWindow window = ui_windows(rdram, kBattlePopupWindow);
                         return (window.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION)) ==
                                WINDOW_FLAG_IN_USE;
                       },
                   .probes_at_hold =
                       [text](uint8_t* rdram) {
                         const UiWindow window = ui_windows(rdram, kBattlePopupWindow);
                         return text_probes(text, static_cast<uint32_t>(window.x() + 15),
                                            static_cast<uint32_t>(window.y() + 6 + road_data::kPopupTextOffsets[0]),
                                            kTextGlyphInside, rgb(road_data::kPopupBoxColour));
                       },
                   .picture = "battle_refused_switch"};
  if (!press_until(popup, {.buttons = kZButton}))
    return false;
  SCOPED_TRACE("the partner's refused switch");
  uint8_t* memory = rdram();
  const BattleMessagePopup shown(memory, data::btl_cur_message_popup(memory));
  EXPECT_EQ(shown.message(), road_data::kPopupCannotMove) << "the refusal's popup";
  EXPECT_EQ(data::btl_popup_value(memory), 0) << "the refusal's sub-message is not the player's";
  guest::testing::Bytes name;
  for (uint32_t i = 0; i < kTextVariableSize; ++i) {
    name.push_back(guest::load<uint8_t>(memory, text_variable(0) + i));
    if (name.back() == guest::testing::kMessageEnd)
      break;
  }
  EXPECT_EQ(name, road_data::plain_text(road_data::kPlayerNameText)) << "text variable 0";
  const UiWindow window = ui_windows(memory, kBattlePopupWindow);
  EXPECT_EQ(window.width(), static_cast<int16_t>(road_data::kGlyphAdvance * text.size() + 31)) << "window 9's width";
  EXPECT_EQ(window.height(), road_data::kPopupWindowHeights[0]) << "window 9's height";
  return true;
}

// A chooses the moves, and their list opens with the partner's two moves at its level,
// each with its icon, the other commands' one, held once the list takes input; A then
// chooses its first move and the enemy as its target, and the partner's move hits the
// enemy.
bool BattleRoadTest::partner_moves_list() {
  press_in_battle({.choosing = true, .pressing_on = true, .time_the_jump = true});
  if (!reach({.name = "the partner's moves list",
              .function = call::state_step_battle.address,
              .reached =
                  [](uint8_t* rdram) {
                    constexpr int32_t kMovesListInput = 11;
                    return data::battle_state(rdram) == kBattleStatePartnerMenu &&
                           data::battle_substate(rdram) == kMovesListInput &&
                           data::moves_menu_state(rdram) == kMovesInput;
                  },
              .probes = moves_list_probes({{road_data::kPartnerFirstMove, road_data::kCommandIconColour},
                                           {road_data::kPartnerSecondMove, road_data::kCommandIconColour}}),
              .picture = "battle_partner_moves_list"}))
    return false;
  SCOPED_TRACE("the partner's moves list");
  uint8_t* memory = rdram();
  EXPECT_EQ(data::moves_menu_count(memory), 2) << "the partner's moves";
  EXPECT_EQ(data::moves_menu_row(memory), 0) << "the partner's list's first row is not chosen";
  EXPECT_EQ(data::moves_entry_move_index(memory, data::moves_menu_order(memory, 0)), road_data::kPartnerFirstMove)
      << "the first row's move";
  EXPECT_EQ(data::moves_entry_move_index(memory, data::moves_menu_order(memory, 1)), road_data::kPartnerSecondMove)
      << "the second row's move";
  return true;
}

// The victory: the player in its own colour. The enemy's hit flashed the player white
// for one drawn picture; where the renderer falls behind, the game drops drawings but
// not steps, so that picture may come as late as the victory, and the next one shows
// the player's colour again. The jump's hit took the jump's power and one more for the
// command's success from the enemy's HP; the enemy's turn hit the player; the partner's
// move took its power; the player's next jump left the enemy without HP, its event
// script dismissed it, and the battle was won.
bool BattleRoadTest::victory() {
  bool player = false;
  const bool won = reach({.name = "the victory",
                          .function = call::state_step_battle.address,
                          .reached =
                              [&player](uint8_t* rdram) {
                                if (data::battle_state(rdram) != kBattleStateVictory)
                                  return false;
                                player = battle_record(rdram).player_actor() != 0;
                                return true;
                              },
                          .probes_at_hold =
                              [](uint8_t* rdram) {
                                const std::optional<Probe> at =
                                    actor_probe(rdram, battle_record(rdram).player_actor(), road_data::kPlayerColour);
                                return at ? std::vector<Probe>{*at} : std::vector<Probe>{};
                              },
                          .picture = "battle_victory"});
  press_in_battle({.pressing_on = true, .time_the_jump = true});
  if (!won)
    return false;
  SCOPED_TRACE("the victory");
  expect_only_the_games_black_pictures();
  EXPECT_TRUE(player) << "no player actor at the victory";
  const BattleSeen seen = road().watch.battle();
  EXPECT_EQ(seen.command_result, 1) << "the jump's action command did not succeed";
  EXPECT_EQ(seen.hp_before, road_data::kBattleEnemyHp) << "the enemy's HP before the hit";
  EXPECT_EQ(seen.damage, road_data::kJumpPower + 1) << "the hit's damage";
  EXPECT_EQ(seen.hp_after, road_data::kBattleEnemyHp - road_data::kJumpPower - 1) << "the enemy's HP after the hit";
  EXPECT_EQ(seen.player_hp_after, seen.player_hp_before - road_data::kBattleEnemyPower)
      << "the enemy's turn did not take its power from the player's HP";
  EXPECT_EQ(seen.enemy_hp_before_partner, seen.hp_after) << "the enemy's HP as the partner's move began";
  EXPECT_EQ(seen.enemy_hp_after_partner, seen.hp_after - road_data::kPartnerPower)
      << "the partner's move did not take its power from the enemy's HP";
  EXPECT_TRUE(in_order(
      seen.states, {kBattleStateNormalStart, kBattleStateBeginTurn, kBattleStatePlayerMenu, kBattleStateSelectTarget,
                    kBattleStatePlayerMove, kBattleStatePartnerMenu, kBattleStateSelectTarget, kBattleStatePartnerMove,
                    kBattleStateEnemyMove, kBattleStatePlayerMenu, kBattleStatePlayerMove, kBattleStateVictory}))
      << "the battle's states in order; " << road().where();
  return true;
}

bool BattleRoadTest::battle_won() {
  if (!target_and_command() || !hit_effects(road_data::kJumpPower + 1) || !partner_turn() || !partner_moves_list() ||
      !victory())
    return false;
  // The victory ends the battle and the game goes back to the field, where the defeated
  // enemy is gone and the talker stays.
  const Colour floor = colour16(road_data::kRoomFloorTexel);
  if (!reach_steady({.name = "the field after the victory",
                     .function = call::state_step_field.address,
                     .reached =
                         [](uint8_t* rdram) {
                           return data::encounter_phase(rdram) == kPhaseNeutral &&
                                  find_npc_by_id_or_null(rdram, road_data::kEnemyId).is_null();
                         },
                     .probes = {{130, 150, floor}}}))
    return false;
  press_in_battle({});
  SCOPED_TRACE("the field after the victory");
  EXPECT_FALSE(find_npc_by_id_or_null(rdram(), road_data::kTalkerId).is_null()) << "the talker went with the enemy";
  EXPECT_EQ(game_status(rdram()).in_battle(), kContextField) << "the field's context did not come back";
  // The room's song, suspended for the battle's, plays again.
  return !::testing::Test::HasFailure() && room_song("the room's song after the victory");
}

void BattleRoadTest::expect_only_the_games_black_pictures() {
  const BlackPictures::Count black = road().black_pictures.stop();
  EXPECT_EQ(black.others, 0u) << black.others << " black pictures were presented that the game did not draw black, "
                              << "the first at " << black.first_other << " (and " << black.own
                              << " while the game drew black)";
  if (black.others == 0)
    tell(std::to_string(black.own) + " black pictures presented since the encounter, all while the game drew black");
}

bool BattleRoadTest::encounter_won() {
  if (!encounter())
    return false;
  press_in_battle({.pressing_on = true, .time_the_jump = true});
  if (!first_turn(false) || !player_command_menu() || !player_wheel_lists())
    return false;
  press_in_battle({.choosing = true, .pressing_on = true, .time_the_jump = true});
  return jumps_moves_list() && battle_won();
}

bool BattleRoadTest::room_song(const std::string& name) {
  if (!reach({.name = name, .function = call::state_step_field.address, .reached = [](uint8_t* rdram) {
                const MusicPlayer player = music_players(rdram, 0);
                return player.song() == road_data::kRoomSongId && player.state() == 0 &&
                       (player.flags() & MusicPlayer::kPlaying) != 0;
              }}))
    return false;
  road().heard.expect_wave(name.c_str(), road().heard.size(), road_data::kRoomSongWavePeriod);
  return !::testing::Test::HasFailure();
}

}  // namespace game::road_test
