// Room kkj_19's info display and its small script functions.

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/player_record.h"
#include "room_unique_2/kkj_19.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kkj_19_info {

// Shows an item's name and text in two windows for a short time after a script asks for them.
// Setup clears the shared index, shown flag and frame count, registers the update hook, sets up
// the windows and creates the triggers. A show request stores the index and restarts the count,
// the hook turns that state into show or hide updates, and the draw functions look up the record
// through the same index. Three small script functions at the end are independent of this state.
constexpr int32_t kNameWindow = 10, kTextWindow = 11, kWindows = 2;
constexpr int32_t kShownUpdates = 5, kShowFlag = 18;
constexpr int32_t kTriggerFlags = 0x80, kTriggerPriority = 3;
constexpr int32_t kNameCentre = 60, kNameBelow = 6, kTextIndent = 8, kNamePalette = 0, kTextPalette = 10;

Kkj19InfoRecord record(guest::Rdram rdram, int32_t i) {
  return Kkj19InfoRecord(rdram, data::kkj_19_info_records + Kkj19InfoRecord::kSize * static_cast<uint32_t>(i));
}
Kkj19InfoRecord shown_record(guest::Rdram rdram) { return record(rdram, data::kkj_19_info_index(rdram)); }

}  // namespace kkj_19_info

int32_t kkj_19_ShowInfoWindows(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kkj_19_info;
  // Both draw functions use this index without a range check, so it must be from 0 to
  // kKkj19InfoRecords - 1. It is stored even when the flag keeps the windows hidden.
  data::kkj_19_info_index(rdram) = ScriptArgs(script).next_int();
  const int32_t flag = call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                                             ScriptArgWord::variable(VarSpace::SaveFlagsB, kShowFlag).word);
  if (flag == 1) {
    data::kkj_19_info_shown(rdram) = 1;
    // Repeated requests keep resetting the count, which holds the windows open. The other branch
    // leaves the count alone, since clearing the shown word is enough to hide them at the next
    // update.
    data::kkj_19_info_close_frames(rdram) = kShownUpdates;
  } else {
    data::kkj_19_info_shown(rdram) = 0;
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkj19Section, 0x80240000, kkj_19_ShowInfoWindows)

void kkj_19_update_info_windows(guest::Rdram rdram) {
  using namespace kkj_19_info;
  // The choice is made before the count changes. After one request with a count of 5, five updates
  // show the windows and count down to 0, a sixth still shows them but clears the shown word, and
  // the seventh hides them.
  const guest::addr_t update =
      data::kkj_19_info_shown(rdram) != 0 ? call::window_update_show.address : call::window_update_hide.address;
  call::window_queue_update_fn(rdram, kNameWindow, static_cast<int32_t>(update));
  call::window_queue_update_fn(rdram, kTextWindow, static_cast<int32_t>(update));
  if (data::kkj_19_info_close_frames(rdram) >= 1)
    data::kkj_19_info_close_frames(rdram) -= 1;
  else
    data::kkj_19_info_shown(rdram) = 0;
}
GUEST_FUNCTION(kKkj19Section, 0x80240068, kkj_19_update_info_windows)

void kkj_19_draw_info_name(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  using namespace kkj_19_info;
  const int32_t name = item_record(rdram, shown_record(rdram).item()).name_msg();
  const int32_t width = call::msg_measure_width(rdram, name, 0);
  // Centres the name on x + 60. A width of 80 gives a start of x + 20 and an end of x + 100; a
  // name wider than 120 starts to the left of x.
  call::msg_draw_immediate(rdram, name, x - ((width >> 1) - kNameCentre), y + kNameBelow, 255, kNamePalette, 0);
}
GUEST_FUNCTION(kKkj19Section, 0x802400E4, kkj_19_draw_info_name)

void kkj_19_draw_info_text(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  using namespace kkj_19_info;
  const Kkj19InfoRecord r = shown_record(rdram);
  // A zero text_msg means the record has no text of its own, so the item's description is used.
  const int32_t text = r.text_msg() != 0 ? r.text_msg().get() : item_record(rdram, r.item()).battle_desc_msg().get();
  call::msg_draw_immediate(rdram, text, x + kTextIndent, y, 255, kTextPalette, 0);
}
GUEST_FUNCTION(kKkj19Section, 0x80240178, kkj_19_draw_info_text)

int32_t kkj_19_SetupInfoWindows(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace kkj_19_info;
  // These words are cleared before the hook is registered, so its first run cannot act on values
  // left from earlier.
  data::kkj_19_info_shown(rdram) = 0;
  data::kkj_19_info_close_frames(rdram) = 0;
  data::kkj_19_info_index(rdram) = 0;
  call::render_hook_add_front_ui(rdram, call::kkj_19_update_info_windows.address, 0);
  call::windows_setup_from_table(rdram, data::kkj_19_info_windows, kWindows);
  // Creates one trigger per record, on that record's target, and passes the record's index i with
  // it.
  for (int32_t i = 0; i < kKkj19InfoRecords; ++i)
    call::create_script_trigger(rdram, data::kkj_19_info_trigger_script, kTriggerFlags, record(rdram, i).trigger_target(),
                                i, 0, kTriggerPriority);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkj19Section, 0x802401FC, kkj_19_SetupInfoWindows)

int32_t kkj_19_CountFramesUntilA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(1) = 0;
  // The button is tested before the count goes up, so the call that sees the press is not counted:
  // a press on the first call gives 0 and one on the fourth gives 3.
  if ((game_status(rdram).buttons_pressed(0) & kButtonA) != 0) {
    script.localWords(0) = static_cast<int32_t>(script.scratch(1).get());
    return kScriptDoneGoOn;
  }
  script.scratch(1) += 1;
  return kScriptBlocked;
}
GUEST_FUNCTION(kKkj19Section, 0x80240B4C, kkj_19_CountFramesUntilA)

int32_t kkj_19_GetBaseRecordWord0(guest::Rdram rdram, ScriptInstance script, bool) {
  // The same variable is input and output: it arrives holding an item id and leaves holding that
  // item's name message.
  const ScriptVar var = ScriptArgs(script).next_var();
  var.set_int(item_record(rdram, var.get_int()).name_msg());
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkj19Section, 0x80240B8C, kkj_19_GetBaseRecordWord0)

int32_t kkj_19_SetPlayerByteC4(guest::Rdram rdram, ScriptInstance script, bool) {
  // Only the low 8 bits are kept, so 256 becomes 0 and -1 becomes 255. Both records receive the
  // same byte.
  const auto value = static_cast<uint8_t>(ScriptArgs(script).next_int());
  player_record(rdram).alt_idle_hold() = value;
  game_status(rdram).second_character_look() = value;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKkj19Section, 0x80240C10, kkj_19_SetPlayerByteC4)

}  // namespace game
