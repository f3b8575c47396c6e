// The whirlwind command: A mashed against a meter that drains faster the fuller it is;
// the meter's level, shown by an icon beside it, is the outcome at the end.

#include <algorithm>

#include "action_commands/command_sections.h"
#include "action_commands/level_meter.h"
#include "action_commands/mash_meter.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/frame.h"

namespace game {

namespace {

// Drains and refills a meter on each input pass, turns the fill into a level and reports that
// level as the result once phase_timer is 0. Init stores the variant, which selects the drain
// table, the press gain, the level rule and the icon set; start must follow and does not read it
// again. The setup shared with other level commands is done by begin_level_command_init and
// start_level_command, whose answers decide whether the rest runs. Draw picks the level icon from
// action_level.
constexpr int16_t kWhirlwindCommandId = 5;
GUEST_DATA(kBattleSection, 0x80294240, kWhirlwindTable, guest::addr_t)  // eight press values, by difficulty
constexpr int32_t kWhirlwindLevelIcon = 2, kWhirlwindIcon = 3, kWhirlwindElements = 4;
GUEST_DATA(kActionCommandWhirlwindSection, 0x802AA7F0, kWhirlwindLevelIconScript, guest::addr_t)
GUEST_DATA(kActionCommandWhirlwindSection, 0x802AA818, kWhirlwindIconScript, guest::addr_t)
constexpr int32_t kWhirlwindLevelIconDx = 54, kWhirlwindIconDx = 60, kWhirlwindIconDy = 23;
// The drain by fifth of the meter for variant 0 and by tenth for the others; the level of
// each tenth of the meter for the others; the level icons of each kind.
GUEST_DATA(kActionCommandWhirlwindSection, 0x802AA844, kWhirlwindPlainDrain, guest::addr_t)
GUEST_DATA(kActionCommandWhirlwindSection, 0x802AA85C, kWhirlwindStrongDrain, guest::addr_t)
GUEST_DATA(kActionCommandWhirlwindSection, 0x802AA8B4, kWhirlwindLevels, guest::addr_t)
GUEST_DATA(kActionCommandWhirlwindSection, 0x802AA888, kWhirlwindPlainIcons, guest::addr_t)
GUEST_DATA(kActionCommandWhirlwindSection, 0x802AA8A0, kWhirlwindStrongIcons, guest::addr_t)
constexpr int32_t kWhirlwindPlainGain = 5, kWhirlwindStrongGain = 6, kWhirlwindAssistShare = 4;
// These steps are in units of the fill, so unlike the drain bands they do not scale with the
// meter's full value.
constexpr int32_t kWhirlwindPlainLevelStep = 2000, kWhirlwindStrongLevelStep = 1000;
constexpr int8_t kWhirlwindStrongStartLevel = 3;

// Gives draw a level to choose an icon by before the first input pass works one out from the fill.
int8_t whirlwind_start_level(const ActionCommandState& state) {
  return state.variant() != 0 ? kWhirlwindStrongStartLevel : 0;
}

// The drain comes before the gain, so a press shows in full on its own pass, even on an empty
// meter. The phase takes one pass more than the input time, and the last pass still drains and
// counts a press before it reports.
void whirlwind_mash(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int32_t full = command_meter_scale(rdram).full;
  const int32_t entry = command_table_entry(rdram);
  const bool plain = state.variant() == 0;
  int32_t fill = state.meter_fill();
  // Guards the division; with a full value of 0 there is no drain and the cap below holds the fill
  // at 0.
  if (full > 0) {
    // fill / full is the percentage, so with full 100 a fill of 4500 gives 45: band 2 for variant
    // 0 and band 4 for the others, at byte offsets 8 and 16. A capped fill gives 100 and so band 5
    // or 10, which is why the tables need 6 and 11 words.
    const int32_t band = fill / full / (plain ? 20 : 10);
    fill -= guest::load<int32_t>(
        rdram, (plain ? data::kWhirlwindPlainDrain : data::kWhirlwindStrongDrain) + 4 * static_cast<uint32_t>(band));
    // Stops the drain at empty. A negative fill would give negative table offsets on a later pass.
    fill = std::max(fill, 0);
  }
  if (state.auto_mash() == 0) {
    // An entry of 100 adds 500 for a press in variant 0 and 600 in the others. Under auto-mash,
    // presses are ignored and the same entry adds 25 plus a random part bounded by 25 on each
    // pass.
    if (mash_a_pressed(rdram))
      fill += (plain ? kWhirlwindPlainGain : kWhirlwindStrongGain) * entry;
  } else {
    fill += entry / kWhirlwindAssistShare + call::random_number(rdram, entry / kWhirlwindAssistShare);
  }
  // Keeps the band and level lookups inside their tables. With full 100 the cap is 10000, which
  // also fits the 16-bit meter_fill.
  fill = std::min(fill, full * 100);
  state.meter_fill() = static_cast<int16_t>(fill);
  // A fill of 4500 is level 2 in variant 0, by 4500 / 2000. The other variants use 4500 / 1000 = 4
  // as an index into the level table and take the level from there. With full 100 the indexes end
  // at 5 and 10.
  battle.action_level() =
      plain ? static_cast<int8_t>(fill / kWhirlwindPlainLevelStep)
            : static_cast<int8_t>(
                  guest::load<int32_t>(rdram,
                                       data::kWhirlwindLevels + 4 * static_cast<uint32_t>(fill / kWhirlwindStrongLevelStep)) &
                  0xFF);
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // There is no pass or fail test here: the rating stays pending and the level itself is the
  // result, 0 included.
  battle.action_rating() = kRatingPending;
  battle.action_result() = battle.action_level();
  call::btl_message_popup_set_time(rdram, 0);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

// (variant)
int32_t action_command_whirlwind_init(guest::Rdram rdram, ScriptInstance script, bool) {
  const ActionCommandState state = action_command_state(rdram);
  // Stored before anything else, since the start level and the later passes and draws all branch
  // on it.
  state.variant() = static_cast<int16_t>(ScriptArgs(script).next_int());
  // A false answer ends the init before the anchor is used and before the two icons are created.
  if (!begin_level_command_init(rdram, kWhirlwindCommandId, data::kWhirlwindTable))
    return kScriptDoneGoOn;
  battle_record(rdram).action_level() = whirlwind_start_level(state);
  const int32_t x = state.hud_x(), y = state.hud_y() + kLevelMeterDy;
  // Only the two icons are created here; the prompt and frame that update also places are left to
  // the shared init. The y given now is provisional, as slide-in places both icons with
  // kWhirlwindIconDy.
  state.hud_element_ids(kWhirlwindLevelIcon) =
      create_command_element(rdram, data::kWhirlwindLevelIconScript, x + kWhirlwindLevelIconDx, y);
  state.hud_element_ids(kWhirlwindIcon) =
      create_command_element(rdram, data::kWhirlwindIconScript, x + kWhirlwindIconDx, y);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandWhirlwindSection, 0x802A9000, action_command_whirlwind_init)

// (prepare time, input time, difficulty)
int32_t action_command_whirlwind_start(guest::Rdram rdram, ScriptInstance script, bool) {
  // start_level_command takes the script and reads the arguments. The level goes back to its start
  // value only if it returns true.
  if (start_level_command(rdram, script))
    battle_record(rdram).action_level() = whirlwind_start_level(action_command_state(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandWhirlwindSection, 0x802A91E0, action_command_whirlwind_start)

void action_command_whirlwind_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, kWhirlwindElements);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      slide_command_hud(rdram);
      place_command_element(rdram, kLevelPrompt, 0, 0);
      place_command_element(rdram, kLevelFrame, 0, kLevelMeterDy);
      place_command_element(rdram, kWhirlwindLevelIcon, kWhirlwindLevelIconDx, kWhirlwindIconDy);
      place_command_element(rdram, kWhirlwindIcon, kWhirlwindIconDx, kWhirlwindIconDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kLevelPrompt), data::kCommandMashScript);
      // Empties the meter for the new phase, because both ways of filling it add to the previous
      // value.
      state.meter_fill() = 0;
      state.phase_timer() = state.input_duration();
      // Assigned ahead of whirlwind_mash, which with an input time of 0 reports and switches to
      // linger in this same pass.
      state.command_state() = kCommandInput;
      whirlwind_mash(rdram);
      break;
    case kCommandInput:
      whirlwind_mash(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandWhirlwindSection, 0x802A92F0, action_command_whirlwind_update)

void action_command_whirlwind_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  if (state.auto_mash() == 0)
    draw_command_elements(rdram, {kLevelPrompt});
  draw_command_elements(rdram, {kLevelFrame});
  // The frame supplies guest words for the position call to fill, and they are loaded before the
  // function returns.
  guest::Frame frame(rdram);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kLevelFrame), px, py);
  call::draw_meter_eased_by(rdram, guest::load<int32_t>(rdram, px), guest::load<int32_t>(rdram, py),
                            command_meter_percent(state), 1);
  draw_command_elements(rdram, {kWhirlwindIcon});
  const guest::addr_t icons = state.variant() == 0 ? data::kWhirlwindPlainIcons : data::kWhirlwindStrongIcons;
  // action_level is used as a table index without a check, so the level rule and the icon table
  // must agree. Variant 0 reaches level 5 at a fill of 10000 and needs six icons. For the other
  // variants, a value in the level table must have an entry in the strong icon table.
  const guest::addr_t icon =
      guest::load<guest::addr_t>(rdram, icons + 4 * static_cast<uint32_t>(battle_record(rdram).action_level()));
  const int32_t id = state.hud_element_ids(kWhirlwindLevelIcon);
  // The script is changed only when the level calls for another icon, so a steady level leaves the
  // running script alone.
  if (call::hud_element_current_script(rdram, id) != icon)
    call::hud_element_change_script(rdram, id, icon);
  draw_command_elements(rdram, {kWhirlwindLevelIcon});
}
GUEST_FUNCTION(kActionCommandWhirlwindSection, 0x802A9744, action_command_whirlwind_draw)

void action_command_whirlwind_free(guest::Rdram rdram) { destroy_command_elements(rdram, kWhirlwindElements); }
GUEST_FUNCTION(kActionCommandWhirlwindSection, 0x802A9898, action_command_whirlwind_free)

}  // namespace game
