#pragma once

// What the player menu state's files share: the sub-state conventions, the battle
// record's remembered rows, and the steps the lists hand back to.

#include "battle_actors/battle_utilities.h"
#include "battle_menus/player_menu.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"
#include "guest/call.h"

namespace game::player_menu {

void update(guest::Rdram rdram);

// To go to n ends the frame; now runs the update once more, twice two more times.
inline void go_to(guest::Rdram rdram, int32_t substate) { data::battle_substate(rdram) = substate; }
inline void go_to_now(guest::Rdram rdram, int32_t substate) {
  data::battle_substate(rdram) = substate;
  update(rdram);
}
inline void go_to_twice(guest::Rdram rdram, int32_t substate) {
  data::battle_substate(rdram) = substate;
  update(rdram);
  update(rdram);
}
inline void enter_state(guest::Rdram rdram, int32_t state) { call::btl_enter_state(rdram, state); }

// The battle record's remembered kinds and rows (`slot_bytes_a`): a negative one starts at 0.
enum Remembered : int32_t {
  kLastKind = 0,
  kJumpRow,
  kHammerRow,
  kItemListRow,
  kItemPopupRow,
  kPartnerPopupRow,
  kStarPowerRow,
  kStrategiesRow
};
inline int8_t remembered(BattleRecord battle, Remembered which) {
  const guest::Field<uint8_t> field = battle.slot_bytes_a(which);
  if (static_cast<int8_t>(field.get()) < 0)
    field = 0;
  return static_cast<int8_t>(field.get());
}
inline void remember(BattleRecord battle, Remembered which, int32_t value) {
  battle.slot_bytes_a(which) = static_cast<uint8_t>(value);
}

inline BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }

// A word of the section's or the base code's data (icons, titles, tables).
inline uint32_t word_at(guest::Rdram rdram, guest::addr_t at) { return guest::load<uint32_t>(rdram, at); }

// The popup message of a command or entry that may not be chosen now.
inline constexpr int32_t kErrorNotNow = 72;

inline constexpr uint32_t kCancel = 0x4000;
inline bool cancel_pressed(guest::Rdram rdram) { return (battle_record(rdram).buttons_pressed() & kCancel) != 0; }

// Back to the wheel from a list that was cancelled.
inline void back_to_wheel(guest::Rdram rdram) {
  call::btl_command_wheel_reopen(rdram);
  data::battle_menu_choice_delay(rdram) = 8;
  data::battle_menu_switch_delay(rdram) = 4;
  go_to_twice(rdram, 1);
}

// Sub-state 12's step: when the wheel reports, it takes input again.
inline void wheel_takes_input_again(guest::Rdram rdram) {
  if (call::btl_command_wheel_update(rdram) != 0) {
    data::battle_menu_choice_delay(rdram) = 8;
    data::battle_menu_switch_delay(rdram) = 4;
    go_to(rdram, 1);
  }
}

// The lists' sub-states (the other file); false for a sub-state that is not a list's.
bool run_list(guest::Rdram rdram, int32_t substate);
// The moves submenu opened on the list the wheel's choice built (kinds 0, 1, 2).
void open_moves_list(guest::Rdram rdram, int8_t kind);

}  // namespace game::player_menu
