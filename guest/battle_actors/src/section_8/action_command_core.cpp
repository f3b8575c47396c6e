/*
 * Runs whichever action command is current and keeps score of the player's timed presses in
 * battle. The install hands update and draw to the front UI render hooks. Both look up the current
 * command id and pass control to that command's entries, and the free routine ends the command by
 * setting the id back to 0. A command's overlay has to be in place before its id is set, because
 * the dispatch calls straight into it. The remaining functions prepare automatic success, ease the
 * difficulty, count attempts and successes, and judge a guard press from the recorded button
 * history, sharing the flags in the action command state.
 */
#include "battle_actors/action_command.h"

#include <algorithm>
#include <cstdio>

#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "data/battle_actors.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The entries of each kind's overlay, by command id (0: none). Kinds whose entries share
// an address are reached through the lookup there like all others, so the loaded
// overlay's function answers.
struct ActionCommandEntries {
  // In the table below all three are set for ids 1 to 23 and null in row 0, so callers test the
  // row and not the single entries.
  guest::Step update, draw, free;
};
// The call entries come in as template arguments, so the whole table can be a compile-time
// constant.
template <const auto& Update, const auto& Draw, const auto& Free>
constexpr ActionCommandEntries command_entries() {
  return {guest::step<Update>, guest::step<Draw>, guest::step<Free>};
}
// The position is the command id, so the order is fixed: jump is 1, hammer 2 and tidal wave 23. If
// kActionCommandKinds is raised without adding a row, the new id passes the range check and
// reaches null entries.
constexpr ActionCommandEntries kActionCommandEntries[kActionCommandKinds + 1] = {
    {nullptr, nullptr, nullptr},
    command_entries<call::action_command_jump_update, call::action_command_jump_draw, call::action_command_jump_free>(),
    command_entries<call::action_command_hammer_update, call::action_command_hammer_draw,
                    call::action_command_hammer_free>(),
    command_entries<call::action_command_flee_update, call::action_command_flee_draw, call::action_command_flee_free>(),
    command_entries<call::action_command_break_free_update, call::action_command_break_free_draw,
                    call::action_command_break_free_free>(),
    command_entries<call::action_command_whirlwind_update, call::action_command_whirlwind_draw,
                    call::action_command_whirlwind_free>(),
    command_entries<call::action_command_stop_leech_update, call::action_command_stop_leech_draw,
                    call::action_command_stop_leech_free>(),
    command_entries<call::action_command_unused_flee_update, call::action_command_unused_flee_draw,
                    call::action_command_unused_flee_free>(),
    command_entries<call::action_command_dizzy_shell_update, call::action_command_dizzy_shell_draw,
                    call::action_command_dizzy_shell_free>(),
    command_entries<call::action_command_fire_shell_update, call::action_command_fire_shell_draw,
                    call::action_command_fire_shell_free>(),
    command_entries<call::action_command_unused_mash_a_update, call::action_command_unused_mash_a_draw,
                    call::action_command_unused_mash_a_free>(),
    command_entries<call::action_command_bomb_update, call::action_command_bomb_draw, call::action_command_bomb_free>(),
    command_entries<call::action_command_body_slam_update, call::action_command_body_slam_draw,
                    call::action_command_body_slam_free>(),
    command_entries<call::action_command_air_lift_update, call::action_command_air_lift_draw,
                    call::action_command_air_lift_free>(),
    command_entries<call::action_command_air_raid_update, call::action_command_air_raid_draw,
                    call::action_command_air_raid_free>(),
    command_entries<call::action_command_squirt_update, call::action_command_squirt_draw,
                    call::action_command_squirt_free>(),
    command_entries<call::action_command_power_shock_update, call::action_command_power_shock_draw,
                    call::action_command_power_shock_free>(),
    command_entries<call::action_command_mega_shock_update, call::action_command_mega_shock_draw,
                    call::action_command_mega_shock_free>(),
    command_entries<call::action_command_smack_update, call::action_command_smack_draw,
                    call::action_command_smack_free>(),
    command_entries<call::action_command_spike_surge_update, call::action_command_spike_surge_draw,
                    call::action_command_spike_surge_free>(),
    command_entries<call::action_command_hurricane_update, call::action_command_hurricane_draw,
                    call::action_command_hurricane_free>(),
    command_entries<call::action_command_spook_update, call::action_command_spook_draw,
                    call::action_command_spook_free>(),
    command_entries<call::action_command_three_chances_update, call::action_command_three_chances_draw,
                    call::action_command_three_chances_free>(),
    command_entries<call::action_command_tidal_wave_update, call::action_command_tidal_wave_draw,
                    call::action_command_tidal_wave_free>(),
};

// The entries of the current command; none for ids outside 1 to 23.
const ActionCommandEntries* current_command_entries(guest::Rdram rdram) {
  const int32_t id = action_command_state(rdram).command_id();
  // Id 0 gives null although the table has a row for it, so callers need one null test for both
  // "no command" and an id such as 24.
  return id >= 1 && id <= kActionCommandKinds ? &kActionCommandEntries[id] : nullptr;
}

// While this flag is set, the difficulty, the automatic success and the guard window below leave
// the player's abilities out.
bool command_abilities_ignored(guest::Rdram rdram) {
  return (battle_record(rdram).flags1() & BattleRecord::kSecondControllerInput) != 0;
}

// Adds one to a counter (an unsigned halfword) below the cap; answers whether it did.
bool count_up_to_cap(guest::Field<int16_t> counter) {
  // The field is signed, so the cast matters: a count of 40000 is held as -25536 and would
  // otherwise always pass as below the cap.
  if (static_cast<uint16_t>(counter.get()) >= kCommandCounterCap)
    return false;
  counter += 1;
  return true;
}

}  // namespace

void action_command_install_hook(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  state.hook_id() =
      call::render_hook_add_front_ui(rdram, call::action_command_update.address, call::action_command_draw.address);
  // With id 0 the hooked update and draw find no entries and do nothing until a command sets its
  // id.
  state.command_id() = 0;
}
GUEST_FUNCTION(kBattleSection, 0x80268E88, action_command_install_hook)

void action_command_update(guest::Rdram rdram) {
  // The free request is handled first. Freeing sets the id to 0, so the lookup below finds nothing
  // and the ended command gets no further update.
  if (battle_record(rdram).flags1() & kBattleFreeActionCommand)
    call::action_command_free(rdram);
  if (const ActionCommandEntries* entries = current_command_entries(rdram))
    entries->update(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x80268938, action_command_update)

void action_command_draw(guest::Rdram rdram) {
  if (const ActionCommandEntries* entries = current_command_entries(rdram))
    entries->draw(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x80268AF8, action_command_draw)

void action_command_free(guest::Rdram rdram) {
  // The command's own free has to run before the id is cleared, since the lookup depends on it.
  if (const ActionCommandEntries* entries = current_command_entries(rdram))
    entries->free(rdram);
  action_command_state(rdram).command_id() = 0;
  const BattleRecord battle = battle_record(rdram);
  // Dropping the free request here keeps the next update from freeing again, which would end a
  // command started in between.
  battle.flags1() = battle.flags1() & ~(kBattleActionCommandSucceeded | kBattleFreeActionCommand | kBattleHintWaiting);
  call::btl_close_action_hint_popup(rdram);
  call::btl_message_popup_set_time(rdram, 0);
}
GUEST_FUNCTION(kBattleSection, 0x80268C9C, action_command_free)

// The copy leaves the lookup to the new overlay at every address it has a function; the
// dispatch calls only the entries of the command the new overlay starts. An id the table
// has no row for loads nothing (its words would be taken for a cartridge range).
int32_t load_action_command_overlay(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  if (id < 0 || id > kActionCommandKinds) {
    std::fprintf(stderr, "[WARN] load_action_command_overlay: there is no action command %d; nothing is loaded\n", id);
    // A refused id answers the same as a load, so the calling script carries on instead of
    // waiting.
    return kScriptDoneGoOn;
  }
  const ActionCommandOverlayEntry row = ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(id);
  call::load_rom_range(rdram, row.rom_start(), row.rom_end(), row.load_address().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802681C0, load_action_command_overlay)

void action_command_prepare_auto_success(guest::Rdram rdram) {
  // Both automatic flags start from 0 for each command, but show_hud is only ever cleared here, so
  // the value set earlier stands when no rule below hides it.
  const ActionCommandState state = action_command_state(rdram);
  state.auto_succeed() = 0;
  state.auto_mash() = 0;
  if (!command_abilities_ignored(rdram)) {
    if (call::is_ability_active(rdram, kAbilityPerfectCommands))
      state.auto_succeed() = 1;
    if (!command_abilities_ignored(rdram) && call::is_ability_active(rdram, kAbilityAssistedCommands)) {
      state.show_hud() = 0;
      state.auto_mash() = 1;
      // Assisted commands always mash by themselves, but succeed outright only when the draw is
      // below 25.
      if (call::random_number(rdram, 100) < 25)
        state.auto_succeed() = 1;
    }
  }
  // The demo and the battle flag below apply even when abilities are ignored. The demo leaves
  // show_hud as it is, while the battle flag also clears it.
  if (game_status(rdram).battle_flags() & kBattleFlagDemo)
    state.auto_succeed() = 1;
  if (battle_record(rdram).flags1() & kBattleCommandsSucceed) {
    state.auto_succeed() = 1;
    state.show_hud() = 0;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80268858, action_command_prepare_auto_success)

int32_t lower_action_command_difficulty(guest::Rdram rdram, int32_t difficulty) {
  if (!command_abilities_ignored(rdram))
    difficulty -= 3 * call::is_ability_active(rdram, kAbilityEasierCommands);
  return std::clamp(difficulty, 0, 7);
}
GUEST_FUNCTION(kBattleSection, 0x80268224, lower_action_command_difficulty)

void record_action_command_attempt(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // Automatic successes stay out of the statistics. attempt_capped keeps its old value here, which
  // the success routine does not reach because it tests auto_succeed first.
  if (state.auto_succeed() != 0)
    return;
  // Remembers whether this attempt went uncounted, for the success that may follow. It must
  // therefore run before record_action_command_success.
  state.attempt_capped() = count_up_to_cap(player_stats(rdram).stat_counters(kActionCommandAttempts)) ? 0 : 1;
}
GUEST_FUNCTION(kBattleSection, 0x80269118, record_action_command_attempt)

// Counted only when the command's attempt was: the successes never pass the attempts.
void record_action_command_success(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  if (state.auto_succeed() != 0 || state.attempt_capped() != 0)
    return;
  player_stats(rdram).stat_counters(kActionCommandSuccesses) += 1;
}
GUEST_FUNCTION(kBattleSection, 0x80269160, record_action_command_success)

int32_t check_timed_guard_press(guest::Rdram rdram, int32_t mask) {
  const BattleRecord battle = battle_record(rdram);
  const ActionCommandState state = action_command_state(rdram);
  const int8_t mode = battle.action_command_mode();
  // The result is 0 for no press, 1 for a guard and -1 for a press that came too early. The return
  // value does not tell 0 and -1 apart.
  battle.guard_result() = 0;
  // This guard succeeds without looking at the buttons, and leaves the counters and the history
  // untouched.
  if (mode == kGuardAutomatic && (battle.flags1() & kBattleGuardSucceeds)) {
    battle.guard_result() = 1;
    return 1;
  }
  if (mode == 0 || (game_status(rdram).battle_flags() & kBattleFlagDemo))
    return 0;
  const PlayerStatsRecord stats = player_stats(rdram);
  // The attempt is counted before the history is read, so a hit the player never reacted to counts
  // as well.
  state.attempt_capped() = count_up_to_cap(stats.stat_counters(kGuardAttempts)) ? 0 : 1;

  // Number of newest history slots in which a press guards. The lockout is the 10 slots before
  // them, where a press spoils the guard.
  int32_t window = 3;
  const int32_t lockout = 10;
  if (!command_abilities_ignored(rdram) && call::is_ability_active(rdram, kAbilityEasierCommands))
    window = 5;
  const auto slot_back = [&](int32_t frames) {
    // Wraps by adding the length once, which is enough only while the history is at least as long
    // as the largest step back, 15 slots.
    const int32_t at = battle.button_history_index() - frames;
    return at < 0 ? at + BattleRecord::kButtonHistory : at;
  };
  // Any one button of the mask is enough. The remainder is needed because callers add an offset to
  // a wrapped start, which can run past the end of the ring.
  const auto pressed = [&](int32_t slot) {
    return (battle.button_history(slot % BattleRecord::kButtonHistory) & static_cast<uint32_t>(mask)) != 0;
  };
  // With the index at 20 and a window of 3, the lockout covers slots 7 to 16 and the window 17 to
  // 19. The slot at the index itself is not read.
  const int32_t first = slot_back(window + lockout);
  bool early = false;
  for (int32_t i = 0; i < lockout && !early; ++i)
    early = pressed(first + i);
  int32_t result = 0;
  const int32_t timely = slot_back(window);
  for (int32_t i = 0; i < window; ++i) {
    if (pressed(timely + i)) {
      battle.guard_result() = 1;
      result = 1;
      break;
    }
  }
  // An early press overrides a timely one, so pressing repeatedly does not guard. The history is
  // left alone in this case, and the same early press can spoil another check soon after.
  if (early) {
    battle.guard_result() = -1;
    result = 0;
  }
  if (result == 1) {
    // One press cannot guard twice.
    for (int32_t i = 0; i < window + lockout; ++i)
      battle.button_history((first + i) % BattleRecord::kButtonHistory) = 0;
  }
  // Skipped when the attempt was not counted, so guard successes cannot overtake guard attempts
  // once those reach the cap.
  if (result != 0 && state.attempt_capped() == 0)
    stats.stat_counters(kGuardSuccesses) += 1;
  return result;
}
GUEST_FUNCTION(kBattleSection, 0x80268ECC, check_timed_guard_press)

}  // namespace game
