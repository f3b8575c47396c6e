// Battle state 13's entry, the swap back to the home places, the build of the player's
// command wheel with each command's availability, the wheel with the switch to the
// partner, the commands without a list, the automatic action and the draw.

#include <algorithm>

#include "battle_actors/move_lists.h"
#include "battle_actors/part_animation.h"
#include "battle_core/battle_menu_states.h"
#include "battle_menus/command_wheel.h"
#include "battle_menus/menu_availability.h"
#include "battle_menus/strategies_submenu.h"

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "data/battle_menus.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "guest/data.h"
#include "player_menu_steps.h"

namespace game {

namespace player_menu {

// Runs the player's turn menu from its entry to the moment a command is chosen, moving by the
// sub-state number that update dispatches on. Entry at 0 resets the pending action, walks player
// and partner back if they are swapped, and builds the wheel in 302; 1 then reads the wheel, and
// 100 acts without it. A chosen command fills the battle record's move list, whose count decides
// between a list, the item popup and the concealed wheel of 10 to 14. Numbers this code does not
// handle go to run_list, and the drawing follows the same number.
constexpr uint32_t kWheelBuilt = 0x2, kSwapped = 0x100000, kSwitchBlocked = 0x2000000;  // flags 1
constexpr uint32_t kStarPowersBlocked = 0x1000;                                         // flags 2
constexpr uint32_t kActorMenuHidden = 0x4000000, kActorMenuShown = 0x8000000, kActorCannotSwitch = 0x200000;
constexpr uint16_t kMayJump = 0x1, kMayHammer = 0x2, kMayUseItems = 0x4, kMayUseStrategies = 0x80,
                   kMayUseStarPowers = 0x100;
constexpr int8_t kCommandModeQuick = 2;  // `action_command_mode`: lists skipped
constexpr int32_t kAutoActionAbility = 21;
constexpr int32_t kMenuPose = 28, kStillPose = 0x10027, kChosenPose = 0x10004;
constexpr uint32_t kSwitchButton = 0x2000;
constexpr int32_t kSoundSwitch = 15, kSoundRefused = 541;
constexpr int32_t kErrorNoItems = 69, kErrorNoJump = 67, kErrorNoHammer = 68;
constexpr int32_t kQuickStrategiesTitle = 0x1D0054;
constexpr int16_t kFixedEntrySource = 341;
constexpr int32_t kBasicStarPower = 119, kFirstStarPower = 120, kSpecialStarPowers[2] = {127, 128};
GUEST_DATA(kBattleMenuSection, 0x802AB510, kItemCommandFirstMove, guest::addr_t)
GUEST_DATA(kBattleMenuSection, 0x802AB4F0, kCommandCategories, guest::addr_t)
constexpr int32_t kJumpBase = 26, kHammerBase = 3;
constexpr int32_t kAutoJump = 30, kAutoHammer = 7;

// Builds one option at index `count`: add writes it, disable may overwrite parts of it, and done
// moves on. Calling done before disable would grey the next slot instead.
struct WheelOptions {
  guest::Rdram rdram;
  int32_t count = 0, initial = 2;
  int8_t last_kind;

  void add(int8_t kind, uint32_t icon, uint32_t title) {
    data::main_menu_option_kind(rdram, count) = kind;
    data::main_menu_option_icon(rdram, count) = icon;
    data::main_menu_option_msg(rdram, count) = static_cast<int32_t>(title);
    data::main_menu_option_enabled(rdram, count) = 1;
    data::main_menu_option_error(rdram, count) = 0;
  }
  // May be called more than once for an option, and the last call wins. With no usable items and
  // items forbidden as well, the error shown is "not now" and not "no items".
  void disable(uint32_t icon, int32_t error) {
    data::main_menu_option_enabled(rdram, count) = 0;
    data::main_menu_option_icon(rdram, count) = icon;
    data::main_menu_option_error(rdram, count) = error;
  }
  void done() {
    // Compares kinds and not positions, since options can be absent. The last used command becomes
    // the starting option even when it is greyed; with no match the starting option stays 2.
    if (data::main_menu_option_kind(rdram, count) == last_kind)
      initial = count;
    ++count;
  }
};

void build_wheel(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  // Also marks the player as shown and gives the partner both the hidden and the shown flag,
  // before it is known whether a wheel will open at all.
  battle.flags1() |= kWheelBuilt;
  const BattleActor player = player_actor(rdram);
  player.flags() &= ~kActorMenuHidden;
  player.flags() |= kActorMenuShown;
  if (battle.partner_actor() != 0)
    BattleActor(rdram, battle.partner_actor()).flags() |= kActorMenuHidden | kActorMenuShown;
  // These calls come before the options are made, because the options read the usable items and
  // the gear states from the battle record.
  call::btl_compute_partner_swap_state(rdram);
  call::btl_count_usable_items(rdram);
  call::btl_list_gear1_moves(rdram);
  call::btl_list_gear2_moves(rdram);
  // With this ability there is no wheel: sub-state 100 picks the action itself.
  if (call::actor_side_has_ability(rdram, player, kAutoActionAbility) != 0) {
    go_to(rdram, 100);
    return;
  }

  WheelOptions o{rdram, 0, 2, remembered(battle, kLastKind)};
  const uint16_t allowed = static_cast<uint16_t>(battle.control_half());
  // Uses the same condition as enter_command, so the quick title appears exactly when choosing
  // strategies skips their list.
  const bool quick = battle.action_command_mode() == kCommandModeQuick || (battle.flags1() & kSwitchBlocked);
  o.add(menu_command::kStrategies, word_at(rdram, 0x802AB478),
        quick ? kQuickStrategiesTitle : word_at(rdram, 0x802AB4DC));
  if (!(allowed & kMayUseStrategies))
    o.disable(word_at(rdram, 0x802AB47C), kErrorNotNow);
  o.done();

  // A negative count leaves items off the wheel, and 0 lists them greyed. The index of each later
  // option depends on this, which is why options are matched by kind.
  if (battle.usable_items() >= 0) {
    o.add(menu_command::kItems, word_at(rdram, 0x802AB388), word_at(rdram, 0x802AB4C8));
    const uint32_t greyed = word_at(rdram, 0x802AB38C);
    if (battle.usable_items() == 0)
      o.disable(greyed, kErrorNoItems);
    if (!(allowed & kMayUseItems))
      o.disable(greyed, kErrorNotNow);
    // A countdown of 0 or more blocks the command and a negative one leaves it free. Index 2 is
    // for items, 1 for the jump and 0 for the hammer.
    if (battle.script_countdowns(2) >= 0)
      o.disable(greyed, kErrorNotNow);
    o.done();
  }

  // Icons come in pairs of words, starting with the pair for level -1. Boots level 0 reads 8 bytes
  // in, at 0x802AB350, and level -1 reads the first word, the same icon the "no jump" case uses.
  o.add(menu_command::kJump, word_at(rdram, 0x802AB348 + 8 * static_cast<guest::addr_t>(stats.boots_level() + 1)),
        word_at(rdram, 0x802AB4C0));
  if (battle.first_gear_state() < 1)
    o.disable(word_at(rdram, 0x802AB348), kErrorNoJump);
  if (!(allowed & kMayJump) || battle.script_countdowns(1) >= 0)
    o.disable(word_at(rdram, 0x802AB34C), kErrorNotNow);
  o.done();

  // Without a hammer the option is left out, whereas the jump is listed at each build and only
  // greyed.
  if (stats.hammer_level() >= 0) {
    o.add(menu_command::kHammer, word_at(rdram, 0x802AB368 + 8 * static_cast<guest::addr_t>(stats.hammer_level() + 1)),
          word_at(rdram, 0x802AB4C4));
    if (battle.second_gear_state() <= 0)
      o.disable(word_at(rdram, 0x802AB368), kErrorNoHammer);
    if (!(allowed & kMayHammer) || battle.script_countdowns(0) >= 0)
      o.disable(word_at(rdram, 0x802AB36C), kErrorNotNow);
    o.done();
  }

  if (stats.star_power_bars() != 0) {
    o.add(menu_command::kStarPowers, word_at(rdram, 0x802AB390), word_at(rdram, 0x802AB4E0));
    if (!(allowed & kMayUseStarPowers))
      o.disable(word_at(rdram, 0x802AB394), kErrorNotNow);
    o.done();
  }

  data::main_menu_option_count(rdram) = o.count;
  data::main_menu_owner(rdram) = 0;
  data::main_menu_initial_option(rdram) = o.initial;
  // The turn is the distance of the starting option from 2: starting on 2 gives 0, starting on 4
  // gives -2.
  data::main_menu_turn_base(rdram) = 2 - o.initial;
  data::main_menu_switch_shown(rdram) = call::btl_menu_partner_may_act(rdram) != 0 ? 1 : 0;
  call::btl_command_wheel_begin(rdram);
  // For eight frames wheel() updates the wheel but drops its answer, so a press held over from
  // before can't choose a command. The switch button has no such wait.
  data::battle_menu_choice_delay(rdram) = 8;
  data::battle_menu_switch_delay(rdram) = 0;
  go_to(rdram, 1);
}

// One frame of the walk back: the partner and the player trade places over four frames
// with a sway, then stand at their new homes.
void swap_step(guest::Rdram rdram) {
  // Runs once per frame after start_swap. Five calls complete the walk: four move the actors with
  // 4, 3, 2 and 1 frames left, and the fifth sets the final places.
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner(rdram, battle.partner_actor());
  const BattleActor player = player_actor(rdram);
  const ActorMotion m = partner.motion();
  // The partner walks to the motion's goal, the player to the motion's start point.
  const int16_t n = m.move_time();
  // Dividing what is left by the frames left gives even steps: 40 units go 10, 10, 10 and 10. The
  // test also keeps the last call from dividing by 0.
  if (n != 0) {
    const float frames = static_cast<float>(n);
    partner.position().x() += (m.goal().x() - partner.position().x()) / frames;
    partner.position().z() += (m.goal().z() - partner.position().z()) / frames;
    player.position().x() += (m.position().x() - player.position().x()) / frames;
    player.position().z() += (m.position().z() - player.position().z()) / frames;
  }
  // The heading goes through 0, 90, 180 and 270 degrees, so the sway is about 0, 16, 0 and -16. It
  // is applied with opposite signs to the two actors, so they pass each other on different sides.
  const float a = m.heading();
  const float sway = call::sine_radians(rdram, a * 6.28318f / 360.0f) * 16.0f;
  partner.position().z() -= sway;
  partner.yaw() = call::wrap_angle_360(rdram, -a);
  player.position().z() += sway;
  player.yaw() = call::wrap_angle_360(rdram, -a);
  m.heading() = a + 90.0f;
  if (n != 0) {
    m.move_time() = static_cast<int16_t>(n - 1);
    return;
  }
  // The fourth step ends with a sway of 16 units still in z, so the exact end points are written
  // here before they become the new homes.
  partner.position().x() = m.goal().x();
  partner.position().z() = m.goal().z();
  player.position().x() = m.position().x();
  player.position().z() = m.position().z();
  partner.home().x() = partner.position().x();
  partner.home().z() = partner.position().z();
  player.home().x() = player.position().x();
  player.home().z() = player.position().z();
  // With the flag cleared, the next entry into this state builds the wheel directly and does not
  // swap the places back.
  battle.flags1() &= ~kSwapped;
  go_to_now(rdram, 302);
}

void start_swap(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner(rdram, battle.partner_actor());
  const BattleActor player = player_actor(rdram);
  // The partner's motion record serves both walkers: its position keeps the partner's old home,
  // where the player goes, and its goal is the player's old home. swap_step relies on this pairing
  // and on the time and heading set here.
  const ActorMotion m = partner.motion();
  m.position().x() = partner.home().x();
  m.position().z() = partner.home().z();
  m.goal().x() = player.home().x();
  m.goal().z() = player.home().z();
  m.move_time() = 4;
  m.heading() = 0.0f;
}

// The list of the chosen command, in the battle record's list arrays.
struct ListBuilder {
  BattleRecord battle;
  int32_t count = 0;
  // Move ids are kept in one byte and sources in two, so a move above 255 would not survive.
  void add(int32_t move, int32_t source, int8_t usability) {
    if (count >= BattleRecord::kMoveListEntries)
      return;  // the arrays hold 24 entries; more are left out
    battle.move_ids(count) = static_cast<uint8_t>(move);
    battle.move_badges(count) = static_cast<uint16_t>(source);
    battle.move_states(count) = usability;
    ++count;
  }
};

void build_item_command_list(guest::Rdram rdram, int8_t kind) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  ListBuilder list{battle};
  // The first entry is the plain item command, with a fixed source in place of a badge and marked
  // usable, so the list has at least one entry.
  list.add(static_cast<uint8_t>(word_at(rdram, data::kItemCommandFirstMove)), kFixedEntrySource, 1);
  for (int32_t i = 0; i < kItemSlots; ++i) {
    const int16_t item = stats.items(i);
    if (item == 0)
      continue;
    battle.action_kind() = menu_command::kItems;
    battle.selected_item() = item;
    battle.targeting_flags() = item_record(rdram, item).targeting_flags();
    call::build_target_list_current(rdram, player_actor(rdram));
  }
  // Turns the wheel's kind into a move category through a table of words; kind 2 would read at
  // offset 8.
  const int32_t category =
      static_cast<int32_t>(word_at(rdram, data::kCommandCategories + 4 * static_cast<guest::addr_t>(kind)));
  for (int32_t i = 0; i < kEquippedBadgeSlots; ++i) {
    const int16_t badge = stats.equipped_badges(i);
    if (badge == 0)
      continue;
    const int32_t move = item_record(rdram, badge).move_id();
    const MoveRecord record = move_table(rdram, move);
    if (record.category() != category)
      continue;
    // Having exactly the cost is enough: with 3 FP a cost of 3 gives 1 and a cost of 4 gives 0.
    list.add(move, badge, stats.fp() < record.fp_cost() ? 0 : 1);
  }
  battle.move_count() = static_cast<uint8_t>(list.count);
}

// Later tests override earlier ones: a block on star powers (-1) beats too little power (0), which
// beats a lack of targets (-2). It also leaves this power in the battle record as the pending
// action, which take_star_power later overwrites.
int8_t star_power_usability(guest::Rdram rdram, int32_t move, int32_t value) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_kind() = menu_command::kStarPowers;
  battle.selected_item() = static_cast<int16_t>(value);
  battle.targeting_flags() = move_table(rdram, move).targeting_flags();
  const BattleActor player = player_actor(rdram);
  call::build_target_list_current(rdram, player);
  int8_t usability = 1;
  if (player.target_count() == 0)
    usability = -2;
  // Star power is held in units of 1/256 of a cost point, and the division drops the remainder.
  // 600 counts as 2, enough for a cost of 2 but not for 3.
  if (player_stats(rdram).star_power() / 256 < move_table(rdram, move).fp_cost())
    usability = 0;
  if (battle.flags2() & kStarPowersBlocked)
    usability = -1;
  return usability;
}

void build_star_power_list(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  ListBuilder list{battle};
  // The order of entries matters later: the basic power is row 0, and power s is row s + 1, which
  // open_star_powers matches to control word bits.
  list.add(kBasicStarPower, kFixedEntrySource, 1);
  const int32_t bars = stats.star_power_bars();
  for (int32_t s = 0; s < bars; ++s) {
    const int32_t move = kFirstStarPower + s;
    list.add(move, 0, star_power_usability(rdram, move, move));
  }
  const uint8_t special = stats.cleared_292();
  // The value 1 adds move 127 and 2 adds move 128, one of them at most. Both pass 120 plus the
  // number of bars as the item, so seven bars give 127 either way.
  if (special == 1 || special == 2) {
    const int32_t move = kSpecialStarPowers[special - 1];
    list.add(move, 0, star_power_usability(rdram, move, kFirstStarPower + bars));
  }
  battle.move_count() = static_cast<uint8_t>(list.count);
}

// The switch button hands the turn to the partner, or is refused with its sound; false
// while the button waits out its delay or is not pressed.
bool switch_pressed(guest::Rdram rdram) {
  // True means the press used up this frame, even when nothing came of it, and wheel() then drops
  // the wheel's own answer.
  const BattleRecord battle = battle_record(rdram);
  if (data::battle_menu_switch_delay(rdram) != 0) {
    data::battle_menu_switch_delay(rdram) -= 1;
    return false;
  }
  if ((battle.flags1() & kSwitchBlocked) || !(game_status(rdram).buttons_pressed(0) & kSwitchButton))
    return false;
  if (call::btl_menu_partner_may_act(rdram) != 0 && battle.room_set_byte() != 1) {
    call::sound_start(rdram, kSoundSwitch);
    // Remembers the option now under the cursor, not a chosen one, so the wheel opens there the
    // next time.
    remember(battle, kLastKind,
             static_cast<uint8_t>(data::main_menu_option_kind(
                 rdram, data::main_menu_base_option(rdram) + data::main_menu_offset(rdram))));
    call::btl_command_wheel_free(rdram);
    enter_state(rdram, 11);
  } else if (battle.partner_actor() != 0 &&
             !(BattleActor(rdram, battle.partner_actor()).flags() & kActorCannotSwitch) &&
             battle.room_set_byte() != 1) {
    call::sound_start(rdram, kSoundRefused);
    go_to(rdram, 8);
  }
  return true;
}

// The chosen command's list of moves, items or star powers; quick commands take none.
void list_command_moves(guest::Rdram rdram, int8_t k, bool quick) {
  const BattleRecord battle = battle_record(rdram);
  // All entries are cleared first, since a builder writes just as many as it finds and older ones
  // would stay behind them.
  for (int32_t i = 0; i < BattleRecord::kMoveListEntries; ++i) {
    battle.move_ids(i) = 0;
    battle.move_badges(i) = 0;
    battle.move_states(i) = 0;
  }
  switch (k) {
    case menu_command::kJump:
    case menu_command::kHammer:
      if (k == menu_command::kJump)
        call::btl_list_gear1_moves(rdram);
      else
        call::btl_list_gear2_moves(rdram);
      // A single move offers no choice. A count of 0 makes enter_command skip the list, and
      // concealed_wheel derives the move from the boots or hammer level.
      if (battle.move_count() == 1)
        battle.move_count() = 0;
      break;
    case menu_command::kItems:
      build_item_command_list(rdram, k);
      break;
    case menu_command::kStarPowers:
      build_star_power_list(rdram);
      break;
    default:
      break;
  }
  // Quick mode drops these lists the same way; star powers keep theirs. Items with a count of 0 go
  // straight to the item popup.
  if (quick && (k == menu_command::kJump || k == menu_command::kHammer || k == menu_command::kItems))
    battle.move_count() = 0;
}

// On to the chosen command: its list, the strategies (at once when quick or blocked), the
// item popup, the targets of a command without a list.
void enter_command(guest::Rdram rdram, int8_t k, bool quick) {
  // Star powers and strategies are tested before move_count, since their menus open whatever it
  // holds.
  const BattleRecord battle = battle_record(rdram);
  if (k == menu_command::kStarPowers) {
    go_to_twice(rdram, 60);
  } else if (k == menu_command::kStrategies) {
    if (quick || (battle.flags1() & kSwitchBlocked)) {
      // Quick strategies go straight to state 18, so the wheel is freed here and the action is
      // left with neither item nor move.
      call::btl_command_wheel_free(rdram);
      battle.action_kind() = menu_command::kStrategies;
      battle.selected_item() = 0;
      battle.selected_move() = 0;
      enter_state(rdram, 18);
    } else {
      go_to_twice(rdram, 200);
    }
  } else if (battle.move_count() == 0) {
    if (k == menu_command::kItems)
      go_to_twice(rdram, 40);
    else
      go_to(rdram, 10);
  } else {
    open_moves_list(rdram, k);
  }
}

void wheel(guest::Rdram rdram) {
  // The wheel is updated first on each frame, then the switch button is looked at, and last the
  // wheel's answer. A switch therefore wins over a command chosen in the same frame.
  const BattleRecord battle = battle_record(rdram);
  call::change_actor_part_anim(
      rdram, 0, 0,
      battle.room_set_byte() == 0 ? static_cast<int32_t>(call::player_anim_for_key(rdram, kMenuPose)) : kStillPose);
  const int32_t r = call::btl_command_wheel_update(rdram);
  if (switch_pressed(rdram))
    return;
  // While the delay runs the answer in r is thrown away, so a choice made then has no effect.
  if (data::battle_menu_choice_delay(rdram) != 0) {
    data::battle_menu_choice_delay(rdram) -= 1;
    return;
  }
  if (r == 0)
    return;
  call::change_actor_part_anim(rdram, 0, 0, kChosenPose);
  const int8_t k = static_cast<int8_t>(static_cast<uint8_t>(data::main_menu_option_kind(rdram, r - 1)));
  // Later steps read the command from here: moves_list, concealed_wheel and, once replaced by a
  // strategy's kind, take_strategy.
  battle.celebration_choice() = k;
  remember(battle, kLastKind, k);
  const bool quick = battle.action_command_mode() == kCommandModeQuick;
  list_command_moves(rdram, k, quick);
  enter_command(rdram, k, quick);
}

void switch_refused(guest::Rdram rdram, int32_t substate) {
  // 8 opens the message and blocks input, and 9 waits until it has gone. The wheel is not updated
  // in either step.
  if (substate == 8) {
    if (battle_record(rdram).flags2() & BattleRecord::kPartnerFaded)
      call::btl_open_message_popup_with_value(rdram, 80, 60, 0);
    else
      call::btl_open_message_popup_with_value(rdram, 81, 60, player_stats(rdram).current_partner());
    data::strats_menu_input_disabled(rdram) = 1;
    go_to(rdram, 9);
    return;
  }
  if (call::btl_message_popup_is_shown(rdram) != 0)
    return;
  // The switch button is ignored for four frames, so the press that closed the message can't bring
  // it up again. Commands can be chosen at once.
  data::battle_menu_switch_delay(rdram) = 4;
  data::strats_menu_input_disabled(rdram) = 0;
  data::battle_menu_choice_delay(rdram) = 0;
  go_to(rdram, 1);
}

// Sub-states 11 and 13's step: the concealed wheel's choice needs no list.
void concealed_wheel(guest::Rdram rdram) {
  // Cancel counts while the wheel reports 0, and it brings the wheel back through 12. After that
  // the wheel's answer commits the basic jump or hammer.
  const BattleRecord battle = battle_record(rdram);
  const int32_t w = call::btl_command_wheel_update(rdram);
  if (cancel_pressed(rdram) && w == 0) {
    call::btl_command_wheel_restore(rdram);
    go_to(rdram, 12);
    return;
  }
  if (w == 0)
    return;
  battle.menu_resume_substate() = 13;
  battle.menu_free_substate() = 14;
  const PlayerStatsRecord stats = player_stats(rdram);
  const int8_t k = battle.celebration_choice();
  if (k == menu_command::kJump || k == menu_command::kHammer) {
    const int32_t level = k == menu_command::kJump ? stats.boots_level() : stats.hammer_level();
    // Basic moves follow each other by level: boots level 0 is move 26 and level 1 is 27, while
    // hammer level 0 is move 3.
    const int32_t move = level + (k == menu_command::kJump ? kJumpBase : kHammerBase);
    battle.action_kind() = k;
    battle.selected_item() = static_cast<int16_t>(level);
    battle.selected_move() = static_cast<int16_t>(move);
    battle.targeting_flags() = move_table(rdram, move).targeting_flags();
    enter_state(rdram, 17);
    return;
  }
  wheel_takes_input_again(rdram);
}

void automatic_action(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  const BattleActor player = player_actor(rdram);
  // Counts the targets a move would have. Each call rebuilds the player's one target list, so the
  // counts are kept and the list itself is replaced.
  const auto targets_of = [&](int32_t move) {
    battle.targeting_flags() = move_table(rdram, move).targeting_flags();
    call::build_target_list_current(rdram, player);
    return static_cast<int32_t>(player.target_count());
  };
  const int32_t jump = stats.boots_level() >= 0 ? targets_of(kAutoJump) : 0;
  const int32_t hammer = stats.hammer_level() >= 0 ? targets_of(kAutoHammer) : 0;
  if (jump <= 0 && hammer <= 0) {
    battle.action_kind() = menu_command::kEndTurn;
    battle.awaited_state() = 0;
    enter_state(rdram, 22);
    return;
  }
  // With targets for both, jump and hammer share the odds at 50. Without hammer targets the chance
  // is 101, above the range asked for, so the jump is certain; without jump targets it stays 0 and
  // the hammer is taken.
  int32_t chance = jump > 0 ? 50 : 0;
  if (hammer <= 0)
    chance = 101;
  const bool jumps = call::random_number(rdram, 100) < chance;
  const int32_t move = jumps ? kAutoJump : kAutoHammer;
  battle.selected_move() = static_cast<int16_t>(move);
  battle.action_kind() = jumps ? menu_command::kJump : menu_command::kHammer;
  battle.targeting_flags() = move_table(rdram, move).targeting_flags();
  battle.selected_item() = jumps ? stats.boots_level() : stats.hammer_level();
  // The hammer was tested last, so a chosen jump would still have the hammer's targets; the list
  // is built again for the move taken. State 18 follows directly, with no target choice by the
  // player.
  call::build_target_list_current(rdram, player);
  enter_state(rdram, 18);
}

void update(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // A sub-state of 0 marks the first call of this state. The pending action is emptied before the
  // check that may send the turn on to state 22.
  if (data::battle_substate(rdram) == 0) {
    battle.action_kind() = static_cast<int8_t>(-1);
    battle.selected_move() = 0;
    battle.attack_flags() = 0;
    if (call::btl_menu_player_may_act(rdram) == 0) {
      enter_state(rdram, 22);
      return;
    }
    call::btl_cam_use_preset_unless_locked(rdram, 2);
    call::btl_cam_start_move(rdram, 10);
    if (!(battle.flags1() & kSwapped)) {
      // Written directly and without a return, so the switch below builds the wheel in this same
      // call.
      data::battle_substate(rdram) = 302;
    } else {
      start_swap(rdram);
      go_to(rdram, 300);
      return;
    }
  }
  if (data::battle_substate(rdram) == 300) {
    swap_step(rdram);
    return;
  }
  // Read again here because the entry above may have changed it to 302.
  const int32_t substate = data::battle_substate(rdram);
  switch (substate) {
    case 302:
      build_wheel(rdram);
      break;
    case 1:
      wheel(rdram);
      break;
    case 8:
    case 9:
      switch_refused(rdram, substate);
      break;
    case 10:
      call::btl_command_wheel_conceal(rdram);
      go_to(rdram, 11);
      break;
    case 11:
      concealed_wheel(rdram);
      break;
    case 12:
      wheel_takes_input_again(rdram);
      break;
    case 13:
      call::btl_command_wheel_restore(rdram);
      go_to(rdram, 12);
      break;
    // Entered through menu_free_substate when an action chosen on the concealed wheel goes ahead;
    // it frees the wheel and sets no further sub-state.
    case 14:
      call::btl_command_wheel_free(rdram);
      break;
    case 100:
      automatic_action(rdram);
      break;
    default:
      run_list(rdram, substate);
      break;
  }
}

}  // namespace player_menu

void btl_state_update_player_menu(guest::Rdram rdram) { player_menu::update(rdram); }
GUEST_FUNCTION(kBattleMenuSection, 0x802A5988, btl_state_update_player_menu)

void btl_state_draw_player_menu(guest::Rdram rdram) {
  // The ranges follow the steps where the wheel is up. The message steps 7, 8, 9, 36, 66 and 207
  // fall outside them, and so do 70 to 75, which run without a wheel.
  const int32_t s = data::battle_substate(rdram);
  const auto within = [s](int32_t from, int32_t to) { return s >= from && s <= to; };
  if (within(1, 5) || within(10, 13) || within(20, 24) || within(30, 34) || within(40, 44) || within(61, 65) ||
      within(200, 205))
    call::btl_main_menu_draw(rdram);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A8180, btl_state_draw_player_menu)

void btl_state_update_nop(guest::Rdram) {}
GUEST_FUNCTION(kBattleMenuSection, 0x802AB330, btl_state_update_nop)

void btl_state_draw_nop(guest::Rdram) {}
GUEST_FUNCTION(kBattleMenuSection, 0x802AB338, btl_state_draw_nop)

}  // namespace game
