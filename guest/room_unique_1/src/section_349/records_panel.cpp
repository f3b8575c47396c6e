// Room kmr_20's records panel: its script function, its counts, its steps and its
// drawing.

#include "room_unique_1/kmr_20.h"

#include <cstdio>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kmr_20_records {

// The panel's address in room variable 10, and the room's flag that stands for a set
// entry when none of the list's is.
constexpr int32_t kPanelWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;
constexpr int32_t kFallbackFlag = ScriptArgWord::variable(VarSpace::SaveFlags, 328).word;
constexpr uint32_t kHookDraw = 0x80242A04;  // the room's copy of the shared draw-task hook
// The fade helper raises the frame before it interpolates, so a fade runs through frames 1, 2 and
// 3 and never asks for frame 0.
constexpr int32_t kFadeFrames = 3;
constexpr float kFadeInFrom = 32.0f, kFull = 255.0f;
constexpr uint32_t kSoundOpen = 0x21C, kSoundClose = 0xCA;
constexpr uint32_t kCloseButtons = 0xC000;
// The lowest byte stays zero because the drawing ORs the alpha into it.
constexpr uint32_t kPanelColour = 0x10781800;  // red 0x10, green 0x78, blue 0x18

// An instance at address 0, for the count and the draw hook, which have no script at hand.
// Operands resolved through it must not depend on a script's own locals.
ScriptInstance no_script(guest::Rdram rdram) { return ScriptInstance(rdram, 0); }

// A row's label, right-aligned to x 206.
void label(guest::Rdram rdram, uint32_t message, int32_t y, int32_t opacity) {
  const int32_t m = static_cast<int32_t>(message);
  // The width has to be known before x can be: a label 90 wide starts at 116 and ends at 206.
  const int32_t w = call::msg_measure_width(rdram, m, 0);
  call::msg_draw_immediate(rdram, m, 206 - w, y, opacity, 0, 1);
}
constexpr int32_t kLeftAligned = 2, kRightAligned = 3;
void number(guest::Rdram rdram, int32_t value, int32_t x, int32_t y, int32_t opacity, int32_t flags) {
  call::msg_draw_number_text(rdram, value, x, y, 1, 0, opacity, flags);
}
void separator(guest::Rdram rdram, int32_t y, int32_t opacity) {
  call::msg_draw_immediate(rdram, 0x1F0034, 232, y, opacity, 0, 0);
}
void placeholder(guest::Rdram rdram, int32_t x, int32_t y, int32_t opacity) {
  call::msg_draw_immediate(rdram, 0xB00FA, x, y, opacity, 0, 1);
}

// A row of a count and its total: the label, the count ending at 231, the separator and
// the total from 244; or the placeholder at `hidden_x` when the row is not shown.
struct Row {
  uint32_t message;
  int32_t y;
};
// The total takes its own y because it does not sit at one fixed distance from the row: row 65
// puts it at 66, while row 95 keeps it at 95. The count is always one below the row's y. A hidden
// row returns before its label is measured or drawn.
void count_row(guest::Rdram rdram, const Row& row, bool shown, int32_t hidden_x, int32_t count, int32_t total,
               int32_t total_y, int32_t opacity) {
  if (!shown) {
    placeholder(rdram, hidden_x, row.y, opacity);
    return;
  }
  label(rdram, row.message, row.y, opacity);
  number(rdram, count, 231, row.y + 1, opacity, kRightAligned);
  separator(rdram, row.y - 2, opacity);
  number(rdram, total, 244, total_y, opacity, kLeftAligned);
}
// A row of one number from 216.
void value_row(guest::Rdram rdram, const Row& row, int32_t value, int32_t opacity) {
  label(rdram, row.message, row.y, opacity);
  number(rdram, value, 216, row.y + 1, opacity, kLeftAligned);
}

}  // namespace kmr_20_records

// The first call builds the record, adds the draw hook and takes the counts; later calls just poll
// the state. The steps themselves are advanced by the draw hook, so this blocks until that hook
// has opened, shown and faded out the panel.
int32_t kmr_20_ShowRecords(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_20_records;
  if (isInitialCall) {
    const RecordsPanelState panel(rdram, call::game_alloc(rdram, RecordsPanelState::kSize));
    if (!panel) {
      // Without the record there is no panel to show: the script goes on as after one.
      std::fprintf(stderr, "[WARN] The heap has no room for the records panel: it is not shown\n");
      // Nothing has been stored or hooked at this point, so there is nothing to undo.
      return kScriptDone;
    }
    // The address is kept twice: in the script's scratch word for this function's later calls, and
    // in room variable 10 for the draw hook, which is handed no script.
    script.scratch(0) = panel.address();
    panel.state() = kRecordsStart;
    panel.opacity() = 255;
    // The id is kept in the record because the hook has to be removed by it at the end.
    panel.hook_id() = call::render_hook_add_world(rdram, 0, kHookDraw);
    call::evt_store_int(rdram, script, kPanelWord, static_cast<int32_t>(panel.address()));
    // The counts are taken once, on opening. The panel goes on drawing these stored values even if
    // the badges or flags change while it is up.
    call::kmr_20_count_records(rdram, panel);
  }
  const RecordsPanelState panel(rdram, script.scratch(0));
  if (panel.state() != kRecordsFinished)
    return kScriptBlocked;
  // The hook goes before the memory does: room variable 10 is not cleared, so a hook left running
  // would read the freed record.
  call::render_hook_remove(rdram, panel.hook_id());
  call::game_free(rdram, panel.address());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80242B04, kmr_20_ShowRecords)

void kmr_20_count_records(guest::Rdram rdram, RecordsPanelState panel) {
  using namespace kmr_20_records;
  const PlayerStatsRecord stats = player_stats(rdram);
  // Counts the slots in use, whatever they hold: slots of 5, 0, 5 count as 2.
  int32_t owned = 0;
  for (int32_t i = 0; i < kBadgeSlots; ++i)
    owned += stats.badges(i) != 0 ? 1 : 0;
  panel.collected_count() = static_cast<uint16_t>(owned);
  int32_t size = 0, set = 0;
  // The list is a run of script words ended by a zero word, which is not counted in the size. An
  // entry counts as set when it resolves to something other than 0.
  for (guest::addr_t at = data::kmr_20_records_list.address; guest::load<int32_t>(rdram, at) != 0; at += 4, ++size)
    set += call::evt_resolve_int(rdram, no_script(rdram), guest::load<int32_t>(rdram, at)) != 0 ? 1 : 0;
  panel.list_size() = static_cast<int16_t>(size);
  panel.list_set_count() = static_cast<int16_t>(set);
  // Tells "none set, but show the row" (-1) from "none set, hide the row" (0). The fallback flag
  // is not looked at once an entry is set.
  if (set == 0 && call::evt_resolve_int(rdram, no_script(rdram), kFallbackFlag) != 0)
    panel.list_set_count() = -1;
}
GUEST_FUNCTION(kKmr20Section, 0x80242A3C, kmr_20_count_records)

void kmr_20_appendGfx_records(guest::Rdram rdram, uint32_t) {
  using namespace kmr_20_records;
  const RecordsPanelState panel(rdram,
                                static_cast<guest::addr_t>(call::evt_resolve_int(rdram, no_script(rdram), kPanelWord)));
  // Moves the fade on by one frame and stores the opacity cut to a whole number. The uncut value
  // is returned so that the fade-in can record it too.
  const auto fade = [&](float from, float to) {
    panel.fade_frame() += 1;
    const float value = call::update_lerp(rdram, 0, from, to, panel.fade_frame(), kFadeFrames);
    panel.opacity() = static_cast<int16_t>(guest::trunc_w(value));
    return value;
  };
  // The states fall through where a change should take effect at once, so the opening sound and
  // first fade frame share a call, as do the button check, the closing sound and the first
  // fade-out frame.
  switch (panel.state()) {
    case kRecordsStart:
      panel.fade_frame() = 0;
      panel.state() = kRecordsFadingIn;
      call::snd_start_effect_with_params(rdram, kSoundOpen, 0, 0);
      [[fallthrough]];
    case kRecordsFadingIn: {
      const float value = fade(kFadeInFrom, kFull);
      // Keeps the start of a later fade-out level with the opacity reached so far. On the third
      // frame both are set to exactly 255 and the panel counts as shown.
      if (panel.fade_frame() < kFadeFrames) {
        panel.fade_start_opacity() = static_cast<int16_t>(guest::trunc_w(value));
      } else {
        panel.fade_start_opacity() = 255;
        panel.opacity() = 255;
        panel.state() = kRecordsShown;
      }
      break;
    }
    case kRecordsShown:
      panel.opacity() = 255;
      panel.fade_start_opacity() = 255;
      // Tests held buttons, not new presses. The fade-in uses calls 1 to 3, so a button still down
      // from before the panel opened closes it on call 4.
      if ((game_status(rdram).buttons_held(0) & kCloseButtons) == 0)
        break;
      panel.state() = kRecordsClosing;
      [[fallthrough]];
    case kRecordsClosing:
      call::snd_start_effect_with_params(rdram, kSoundClose, 0, 0);
      panel.fade_frame() = 0;
      panel.state() = kRecordsFadingOut;
      [[fallthrough]];
    case kRecordsFadingOut:
      fade(static_cast<float>(panel.fade_start_opacity()), 0.0f);
      // The third fade-out frame ends the sequence; the script function sees this on its next run
      // and cleans up.
      if (panel.fade_frame() >= kFadeFrames)
        panel.state() = kRecordsFinished;
      break;
    default:
      break;
  }
  // Drawn after the state step, so the panel appears with the opacity worked out in this same
  // call.
  call::kmr_20_draw_records_panel(rdram, panel, panel.opacity());
}
GUEST_FUNCTION(kKmr20Section, 0x80242870, kmr_20_appendGfx_records)

void kmr_20_draw_records_panel(guest::Rdram rdram, RecordsPanelState panel, int32_t opacity) {
  using namespace kmr_20_records;
  // At the end of the fade-out there is nothing to draw, and a negative opacity never reaches the
  // alpha sums below.
  if (opacity <= 0)
    return;
  const double o = static_cast<double>(opacity);
  // The mask keeps the scaled alpha within its byte, so it cannot spill into the colour it is ORed
  // with.
  const uint32_t alpha = static_cast<uint32_t>(guest::trunc_l(o * data::kmr_20_panel_alpha_factor(rdram))) & 0xFF;
  gfx_append(rdram, gbi::call_list(data::kmr_20_records_panel_list));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_prim_color(kPanelColour | alpha));
  // Fill coordinates are in quarter pixels, hence the factors of 4. The fill from (33, 43) to
  // (287, 192) lies 3 pixels inside the box drawn next, which runs from (30, 40) to (290, 195).
  gfx_append(rdram, gbi::fill_rectangle(33 * 4, 43 * 4, 287 * 4, 192 * 4));
  gfx_append(rdram, gbi::pipe_sync());
  call::msg_draw_textured_box(rdram, 30, 40, 260, 155, 6, 0, 1,
                              guest::trunc_w(o * data::kmr_20_box_opacity_factor(rdram)), opacity);

  const PlayerStatsRecord stats = player_stats(rdram);
  // Reads a signed half-word as unsigned, so a counter stored as -25536 is shown as 40000.
  const auto half = [](int16_t v) { return static_cast<int32_t>(static_cast<uint16_t>(v)); };
  value_row(rdram, {0xB00FC, 50}, stats.coins_total(), opacity);
  // This row is always shown, so its placeholder x of 0 is never used.
  count_row(rdram, {0xB00FD, 65}, true, 0, panel.collected_count(), 80, 66, opacity);
  count_row(rdram, {0xB00FB, 80}, stats.pickup_counter_total() != 0, 109, stats.pickup_counter_total(), 160, 80,
            opacity);
  // Row 4 measures its label whether it shows or not.
  const int32_t set = panel.list_set_count();
  if (set == 0)
    call::msg_measure_width(rdram, 0xB00FE, 0);
  // The -1 left by the count shows the row with a count of 0; a plain 0 puts the placeholder there
  // instead.
  count_row(rdram, {0xB00FE, 95}, set != 0, 110, set == -1 ? 0 : set, panel.list_size(), 95, opacity);
  // Counter a is the total and also decides whether the row shows; counter b is the count in front
  // of it.
  count_row(rdram, {0xB00FF, 110}, stats.room_counter_a() != 0, 109, half(stats.room_counter_b()),
            half(stats.room_counter_a()), 111, opacity);
  value_row(rdram, {0xB00F4, 125}, half(stats.stat_counters(7)), opacity);
  value_row(rdram, {0xB00F7, 140}, half(stats.stat_counters(4)), opacity);
  value_row(rdram, {0xB00F8, 155}, half(stats.stat_counters(5)), opacity);
  // A zero here is treated as nothing to report yet: the placeholder takes the row in place of a
  // label and a 0.
  if (stats.stat_counters(6) != 0)
    value_row(rdram, {0xB00F9, 170}, half(stats.stat_counters(6)), opacity);
  else
    placeholder(rdram, 109, 170, opacity);
}
GUEST_FUNCTION(kKmr20Section, 0x802421A0, kmr_20_draw_records_panel)

}  // namespace game
