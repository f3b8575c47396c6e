// Room mgm_00's record panel, and its held-item query.

#include "room_unique_2/mgm_00.h"

#include <cstdio>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace mgm_00_panel {

// Shows a record panel that fades in, stays until a button is held and fades out, and separately
// ranks the item the player has. The script command allocates the panel record, adds a render hook
// and leaves the record's address in context word 10. mgm_00_animate_and_draw_record picks it up
// there, moves it through its states and has mgm_00_draw_record_panel draw it. The command only
// waits for the finished state, then cleans up.
constexpr int32_t kPanelWord = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;  // room variable 10
constexpr int32_t kRankWord = ScriptArgWord::variable(VarSpace::LocalWords, 5).word;
constexpr uint32_t kHookDraw = 0x802416C0;  // the room's copy of the shared render-task pusher
constexpr int32_t kFadeFrames = 5;
constexpr uint32_t kSoundOpen = 540, kSoundClose = 202;
constexpr uint32_t kCloseButtons = 0xC000;
constexpr uint32_t kPanelColour = 0x10781800;
constexpr int32_t kBestItem = 124, kGoodItem = 123;

void label(guest::Rdram rdram, int32_t message, int32_t x, int32_t y, int32_t opacity) {
  call::msg_draw_immediate(rdram, message, x, y, opacity, 0, 1);
}

}  // namespace mgm_00_panel

int32_t mgm_00_ShowRecordPanel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mgm_00_panel;
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  if (isInitialCall) {
    const RecordPanel panel(rdram, call::game_alloc(rdram, RecordPanel::kSize));
    if (!panel) {
      // Without the record there is no panel to show: the script goes on as after one.
      std::fprintf(stderr, "[WARN] The heap has no room for the record panel: it is not shown\n");
      // Nothing has been hooked or stored yet, so there is nothing to undo.
      return kScriptDone;
    }
    // This command finds the record through its own scratch word; the drawing side has no script
    // and needs the context word set below.
    script.scratch(0) = panel.address();
    panel.state() = kRecordPanelStart;
    panel.opacity() = 255;
    panel.hook_id() = call::render_hook_add_world(rdram, 0, kHookDraw);
    panel.mode() = mode;
    call::evt_store_int(rdram, script, kPanelWord, static_cast<int32_t>(panel.address()));
  }
  const RecordPanel panel(rdram, script.scratch(0));
  // Only the drawing side moves the state on, so the script waits here for as long as the panel is
  // up.
  if (panel.state() != kRecordPanelFinished)
    return kScriptBlocked;
  // The hook goes before the record is freed, so that no draw can reach freed memory.
  call::render_hook_remove(rdram, panel.hook_id());
  call::game_free(rdram, panel.address());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kMgm00Section, 0x802416F8, mgm_00_ShowRecordPanel)

void mgm_00_animate_and_draw_record(guest::Rdram rdram, uint32_t) {
  using namespace mgm_00_panel;
  // A context word belongs to no single script, so an instance at address 0 will do.
  const RecordPanel panel(
      rdram, static_cast<guest::addr_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kPanelWord)));
  const auto fade = [&](float from, float to) {
    // The frame is counted before the blend, so the first call is already one step past the start
    // value and the fifth reaches the end value.
    panel.fade_frame() += 1;
    panel.opacity() = guest::trunc_w(call::update_lerp(rdram, 0, from, to, panel.fade_frame(), kFadeFrames));
  };
  switch (panel.state()) {
    case kRecordPanelStart:
      panel.fade_frame() = 0;
      panel.state() = kRecordPanelFadingIn;
      call::snd_start_effect_with_params(rdram, kSoundOpen, 0, 0);
      // Falling through runs the first fade step in the same call, so the panel is drawn at once.
      [[fallthrough]];
    case kRecordPanelFadingIn:
      fade(32.0f, 255.0f);
      if (panel.fade_frame() >= kFadeFrames) {
        panel.held_opacity() = 255;
        panel.state() = kRecordPanelShown;
        panel.opacity() = 255;
      } else {
        // Kept as the value the fade-out starts from.
        panel.held_opacity() = panel.opacity();
      }
      break;
    case kRecordPanelShown:
      panel.opacity() = 255;
      panel.held_opacity() = 255;
      // This tests held buttons, so one that is already down closes the panel on its first fully
      // shown frame.
      if ((game_status(rdram).buttons_held(0) & kCloseButtons) == 0)
        break;
      panel.state() = kRecordPanelClosing;
      [[fallthrough]];
    case kRecordPanelClosing:
      // The count still stands at 5 from the fade-in; without the reset the fade-out would end
      // after one step.
      panel.fade_frame() = 0;
      panel.state() = kRecordPanelFadingOut;
      call::snd_start_effect_with_params(rdram, kSoundClose, 0, 0);
      [[fallthrough]];
    case kRecordPanelFadingOut:
      fade(static_cast<float>(panel.held_opacity()), 0.0f);
      // The opacity is 0 by now, so later calls draw nothing until the script command removes the
      // hook.
      if (panel.fade_frame() >= kFadeFrames)
        panel.state() = kRecordPanelFinished;
      break;
    default:
      break;
  }
  call::mgm_00_draw_record_panel(rdram, panel, panel.opacity());
}
GUEST_FUNCTION(kMgm00Section, 0x80241540, mgm_00_animate_and_draw_record)

void mgm_00_draw_record_panel(guest::Rdram rdram, RecordPanel panel, int32_t a) {
  using namespace mgm_00_panel;
  if (a <= 0)
    return;
  const double o = static_cast<double>(a);
  const uint32_t c1 = static_cast<uint32_t>(guest::trunc_l(o * data::mgm_00_panel_alpha_factor(rdram)));
  gfx_append(rdram, gbi::call_list(kMgm00PanelList));
  gfx_append(rdram, gbi::pipe_sync());
  // The colour's low byte is zero, which leaves room for the alpha to be merged in.
  gfx_append(rdram, gbi::set_prim_color(kPanelColour | (c1 & 0xFF)));
  // The rectangle command takes quarter pixels, hence the factor 4: the area runs from (48, 53) to
  // (272, 129).
  gfx_append(rdram, gbi::fill_rectangle(48 * 4, 53 * 4, 272 * 4, 129 * 4));
  gfx_append(rdram, gbi::pipe_sync());
  call::msg_draw_textured_box(rdram, 45, 50, 230, 82, 6, 0, 1,
                              guest::trunc_w(o * data::mgm_00_box_opacity_factor(rdram)), a);
  // Mode 1 picks the first game's title and numbers; every other value picks the second's.
  const bool first = panel.mode() == 1;
  call::msg_draw_immediate(rdram, first ? 0x8001C : 0x8001D, first ? 66 : 64, 57, a, 1, 0);
  const PlayerStatsRecord stats = player_stats(rdram);
  // The casts keep the two play counters within 0 to 65535 when they widen to 32 bits.
  const int32_t numbers[3] = {
      first ? static_cast<uint16_t>(stats.play_counter_a()) : static_cast<uint16_t>(stats.play_counter_b()),
      first ? stats.game_total_a() : stats.game_total_b(), first ? stats.game_best_a() : stats.game_best_b()};
  for (int32_t row = 0; row < 3; ++row)
    call::msg_draw_number_text(rdram, numbers[row], 219, 78 + 15 * row, 1, 0, a, 3);
  label(rdram, 0x8001E, 58, 78, a);
  label(rdram, 0x80023, 223, 78, a);
  label(rdram, 0x8001F, 58, 93, a);
  label(rdram, 0x80021, 223, 93, a);
  label(rdram, 0x80020, 58, 108, a);
  label(rdram, 0x80021, 223, 108, a);
}
GUEST_FUNCTION(kMgm00Section, 0x802411E0, mgm_00_draw_record_panel)

int32_t mgm_00_GetHeldItemRank(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mgm_00_panel;
  // The better item is tested first, so having both gives 2. Position 0 counts as found, hence the
  // test for 0 or more.
  const int32_t rank = call::player_locate_item(rdram, kBestItem) >= 0   ? 2
                       : call::player_locate_item(rdram, kGoodItem) >= 0 ? 1
                                                                         : 0;
  call::evt_store_int(rdram, script, kRankWord, rank);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMgm00Section, 0x80241170, mgm_00_GetHeldItemRank)

}  // namespace game
