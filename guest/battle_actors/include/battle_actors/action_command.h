#pragma once

// The resident side of the action commands: the one state record the core, the meter, the
// battle scripts and the command overlays share; the render hook that updates and draws
// the loaded command; the overlays' loader; the services every command calls when it
// starts (auto-success, difficulty, the attempt and success counters); the timed guard
// press; and the segmented meter the overlays draw.

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

struct ActionCommandState : guest::Record<ActionCommandState, 0x84> {
  using Record::Record;
  static constexpr int32_t kHudElements = 15;
  static constexpr int32_t kThresholds = 6;
  GUEST_FIELD(int32_t, hook_id, 0x00);
  GUEST_ARRAY(int32_t, hud_element_ids, 0x04, kHudElements);
  GUEST_FIELD(int16_t, meter_fill, 0x44);  // 10000 is full
  GUEST_FIELD(int16_t, marker_value, 0x46);
  GUEST_FIELD(int16_t, meter_display, 0x48);  // the drawn fill, in hundredths of a pixel
  GUEST_FIELD(int16_t, command_id, 0x4A);     // 0: none, 1 to 23: the loaded kind
  GUEST_FIELD(int16_t, command_state, 0x4C);
  GUEST_FIELD(int16_t, prepare_time, 0x4E);
  GUEST_FIELD(int16_t, difficulty, 0x50);
  GUEST_FIELD(int16_t, input_duration, 0x52);
  GUEST_FIELD(int16_t, phase_timer, 0x54);
  GUEST_FIELD(int16_t, hud_x, 0x56);
  GUEST_FIELD(int16_t, hud_y, 0x58);
  GUEST_FIELD(int16_t, aux_param, 0x5A);
  GUEST_FIELD(int8_t, aux_flag, 0x5C);
  GUEST_FIELD(int8_t, aux_counter, 0x5D);
  GUEST_FIELD(int8_t, auto_succeed, 0x5E);  // the command succeeds without input, uncounted
  GUEST_FIELD(int8_t, stick_not_held, 0x5F);
  GUEST_FIELD(int8_t, early_press, 0x60);
  GUEST_FIELD(int8_t, show_hud, 0x61);  // 0: neither the HUD nor the meter is drawn
  GUEST_FIELD(int8_t, play_sounds, 0x62);
  GUEST_FIELD(int16_t, variant, 0x64);
  GUEST_FIELD(int16_t, marker_direction, 0x66);
  GUEST_FIELD(int16_t, meter_full, 0x68);
  GUEST_FIELD(int16_t, auto_mash, 0x6A);       // 1: the assisting ability took effect
  GUEST_FIELD(int16_t, slide_delay, 0x6C);     // set by the scripts, counted down by the commands
  GUEST_FIELD(int16_t, attempt_capped, 0x6E);  // 1: the attempt counter was already full
  GUEST_FIELD(int16_t, input_delay, 0x70);
  GUEST_FIELD(int16_t, wrong_press_lockout, 0x72);
  GUEST_ARRAY(int16_t, meter_thresholds, 0x74, kThresholds);  // [1..n] close the segments
  GUEST_FIELD(int8_t, threshold_count, 0x80);                 // the meter's segments, 1 to 5
};
inline constexpr guest::GlobalRecord<ActionCommandState> action_command_state{0x8029FBE0};

// How fast the drawn meter follows its target; every meter entry sets it before drawing.
GUEST_DATA(guest::kNoSection, 0x8029FBC0, command_meter_catch_up_divisor, guest::Global<int32_t>)

// The overlays' table (cartridge data), 12-byte rows by command id.
struct ActionCommandOverlayEntry : guest::Record<ActionCommandOverlayEntry, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x0);
  GUEST_FIELD(uint32_t, rom_end, 0x4);
  GUEST_FIELD(uint32_t, load_address, 0x8);
};
GUEST_DATA(kBattleSection, 0x802944C0, kActionCommandOverlayTable, guest::addr_t)
inline constexpr int32_t kActionCommandKinds = 23;

// The meter's colour tables (cartridge data): 3-byte rows (red, green, blue) by segment.
struct MeterColor : guest::Record<MeterColor, 3> {
  using Record::Record;
  GUEST_FIELD(uint8_t, r, 0);
  GUEST_FIELD(uint8_t, g, 1);
  GUEST_FIELD(uint8_t, b, 2);
};
GUEST_DATA(kBattleSection, 0x80294190, kMeterBackgroundColors, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802941A0, kMeterFillColors, guest::addr_t)
GUEST_DATA(kBattleSection, 0x802941B0, kMeterSeparatorColors, guest::addr_t)
inline constexpr int32_t kMeterWidth = 60, kMeterHeight = 5;

// The battle's flags 1 the commands follow (the hint popup's 0x4000 is in battle_popups.h;
// 0x80000, the second controller's input, also keeps the badge abilities out of the
// commands and the guard).
inline constexpr uint32_t kBattleCommandsSucceed = 0x1000;  // every command succeeds, meter hidden
inline constexpr uint32_t kBattleActionCommandSucceeded = 0x2000;
inline constexpr uint32_t kBattleFreeActionCommand = 0x8000;  // freed at the next update
inline constexpr uint32_t kBattleGuardSucceeds = 0x2000000;   // with input mode -1
inline constexpr int8_t kGuardAutomatic = -1;                 // BattleRecord::action_command_mode

// The badge abilities the commands look at.
inline constexpr int32_t kAbilityEasierCommands = 0, kAbilityAssistedCommands = 21, kAbilityPerfectCommands = 22;

// The player's counters (PlayerStatsRecord::stat_counters), each stopping at 9999.
inline constexpr int32_t kActionCommandAttempts = 0, kActionCommandSuccesses = 1, kGuardAttempts = 2,
                         kGuardSuccesses = 3;
inline constexpr int16_t kCommandCounterCap = 9999;

// Installed at the battle's start: the front-UI hook whose update and draw run the command.
void action_command_install_hook(guest::Rdram rdram);
void action_command_update(guest::Rdram rdram);
void action_command_draw(guest::Rdram rdram);
// Frees the command's overlay state, clears the id and the command flags, closes the hint.
void action_command_free(guest::Rdram rdram);
// (command id): copies that command's overlay in.
int32_t load_action_command_overlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void action_command_prepare_auto_success(guest::Rdram rdram);
int32_t lower_action_command_difficulty(guest::Rdram rdram, int32_t difficulty);
void record_action_command_attempt(guest::Rdram rdram);
void record_action_command_success(guest::Rdram rdram);
// 1 when a button of `mask` was pressed within the guard window and not in the frames
// just before it.
int32_t check_timed_guard_press(guest::Rdram rdram, int32_t mask);

// The meter, drawn at (x - 28, y - 4): `value` in the thresholds' units, `style` 0 the
// segments' fill colours, above 0 one colour, below 0 blinking.
void draw_action_command_meter(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t style);
void draw_meter_standard(guest::Rdram rdram, int32_t x, int32_t y, int32_t value);
void draw_meter_eased_by(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor);
void draw_meter_colored(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t style);
void draw_meter_colored_eased_by(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor,
                                 int32_t style);
void draw_meter_blinking(guest::Rdram rdram, int32_t x, int32_t y, int32_t value);
void draw_meter_blinking_eased_by(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor);

}  // namespace game
