// The fire-shell command: the stick held left and let go fills the meter, a swing right
// empties it; the meter drains by itself, and the stage the partner's level allows is
// tracked as the fill passes its marks.

#include <algorithm>

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "calls/action_commands.h"
#include "data/action_commands.h"
#include "game_data/battle_actor.h"

namespace game {

namespace {

int32_t fire_shell_input(guest::Rdram rdram, int32_t fill, int32_t entry);
void fire_shell_phase_start(guest::Rdram rdram);
void fire_shell_track_stage(guest::Rdram rdram);

constexpr MashCommand kFireShell{
    .id = 9,
    .table = 0x802942C0,
    .init_prompt = data::kStickPromptScript,
    .mash_prompt = data::kStickActionScript,
    .drain_table = 0x802A9950,
    .looping_sound = true,
    .full_at_exactly = false,
    .rated_above_good = true,
    .variant_zero_fails = false,
    .input = fire_shell_input,
    .phase_start = fire_shell_phase_start,
    .after_level = fire_shell_track_stage,
    .linger = nullptr,
};

// The stage marks (s32 percents) by the partner's level 0 to 2.
constexpr guest::addr_t kFireShellStageMarks[3] = {0x802A9964, 0x802A9974, 0x802A9988};

int32_t fire_shell_input(guest::Rdram rdram, int32_t fill, int32_t entry) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  if (state.meter_full() != 0)
    return fill;
  fill = std::max(fill - mash_drain(rdram, kFireShell, fill), 0);
  const int32_t swing = 950 * entry / 100;
  if (battle.buttons_held() & kCommandStickLeft) {
    state.aux_flag() = 1;
  } else if (state.aux_flag() != 0) {
    fill += swing;
    state.aux_flag() = 0;
  }
  if (battle.buttons_pressed() & kCommandStickRight)
    fill -= swing;
  return std::max(fill, 0);
}

void fire_shell_phase_start(guest::Rdram rdram) {
  battle_record(rdram).action_stage() = 0;
  action_command_state(rdram).aux_flag() = 0;
}

// One step up when the level reaches the next mark, one down when it falls below the
// last mark passed. Without a partner there is no level to go by.
void fire_shell_track_stage(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if (battle.partner_actor() == 0)
    return;
  const uint32_t level = BattleActor(rdram, battle.partner_actor()).blueprint().level();
  if (level > 2)
    return;
  const guest::addr_t marks = kFireShellStageMarks[level];
  const auto mark = [&](int32_t i) { return guest::load<int32_t>(rdram, marks + 4 * static_cast<uint32_t>(i)); };
  const guest::Field<int8_t> stage = battle.action_stage();
  if (battle.action_level() >= mark(stage))
    stage += 1;
  if (stage > 0 && battle.action_level() < mark(stage - 1))
    stage -= 1;
}

}  // namespace

int32_t action_command_fire_shell_init(guest::Rdram rdram, ScriptInstance, bool) {
  return init_mash_command(rdram, kFireShell);
}
GUEST_SCRIPT_NATIVE(kActionCommandFireShellSection, 0x802A9000, action_command_fire_shell_init)

int32_t action_command_fire_shell_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_meter_command(rdram, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandFireShellSection, 0x802A9178, action_command_fire_shell_start)

void action_command_fire_shell_update(guest::Rdram rdram) { update_mash_command(rdram, kFireShell); }
GUEST_FUNCTION(kActionCommandFireShellSection, 0x802A9294, action_command_fire_shell_update)

void action_command_fire_shell_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandFireShellSection, 0x802A9834, action_command_fire_shell_draw)

void action_command_fire_shell_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandFireShellSection, 0x802A9914, action_command_fire_shell_free)

}  // namespace game
