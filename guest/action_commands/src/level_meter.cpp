/*
 * Shared opening steps for commands built on a level meter: one function for init and one for
 * start. Both return false when the command mode is off, and the caller should then stop, as
 * nothing has been set up. Otherwise init leaves the state at show with a prompt and a frame, and
 * start leaves it at prepare with the script's timing loaded.
 */
#include "action_commands/level_meter.h"

#include "calls/battle_actors.h"
#include "data/action_commands.h"

namespace game {

namespace {
constexpr int8_t kLevelCommandThreshold = 5;
}  // namespace

bool begin_level_command_init(guest::Rdram rdram, int16_t id, guest::addr_t table) {
  const BattleRecord battle = battle_record(rdram);
  // Written ahead of the mode check, so threshold, table and rating hold even when the command is
  // off.
  battle.action_success_threshold() = kLevelCommandThreshold;
  battle.action_command_table() = table;
  battle.action_rating() = kRatingNone;
  if (command_mode_off(rdram))
    return false;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = id;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kLevelPrompt) = create_command_element(rdram, data::kCommandPromptScript, x, y);
  state.hud_element_ids(kLevelFrame) =
      create_command_element(rdram, data::kCommandMeterFrameScript, x, y + kLevelMeterDy);
  return true;
}

bool start_level_command(guest::Rdram rdram, ScriptInstance script) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return false;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // Takes three arguments in script order. No attempt is recorded here, unlike in
  // start_meter_command.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kRatingNone;
  state.command_state() = kCommandPrepare;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  return true;
}

}  // namespace game
