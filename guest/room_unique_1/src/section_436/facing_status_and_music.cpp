// Room nok_01's script functions: an NPC's facing against the camera, the status bar
// shown and hidden, and the second sequence player started, selected, raised and lowered.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "room_unique_1/nok_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace nok_01_music {

// Gives a script small services for this room: a test of whether an NPC faces the camera, a pair
// that shows and hides the status bar, and control of the second sequence player. For the music,
// the start function loads the sequence and plays its variations; the others then select a
// variation or change its volume, turning the script's index into a variation number through a
// table in the room's data.
constexpr int32_t kSequence = 16, kVariations = 4, kFadeIn = 250, kFade = 1500;

// Looks up a variation number in a table of 16-bit entries, hence the two bytes per index. The
// index is not checked, so the script must pass one that lies inside the table.
int16_t variation(guest::Rdram rdram, int32_t index) {
  return guest::load<int16_t>(rdram, data::kNok01Seq2Variations + 2 * static_cast<uint32_t>(index));
}

}  // namespace nok_01_music

int32_t nok_01_Done(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kNok01Section, 0x80240D60, nok_01_Done)

int32_t nok_01_TestNpcFacingCamera(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, args.next_int());
  int32_t facing = 0;
  if (!npc.is_null()) {
    // The half turn makes 0 the middle of the facing range. NPC yaw 180 with camera yaw 0 comes to
    // a full turn and counts as facing; NPC yaw 90 gives exactly 270, which does not, as both
    // limits are strict.
    const float t = call::wrap_angle_360(rdram, npc.yaw() + 180.0f - current_camera_yaw(rdram));
    facing = t > 270.0f || t < 90.0f ? 1 : 0;
  }
  // A missing NPC still writes an answer, 0, so the script's variable is never left stale.
  args.next_var().set_int(facing);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok01Section, 0x8024243C, nok_01_TestNpcFacingCamera)

int32_t nok_01_ShowStatusBar(guest::Rdram rdram, ScriptInstance, bool) {
  // Each of these three calls has its opposite in nok_01_HideStatusBar, so a change to one
  // function needs a matching change in the other.
  call::status_bar_force_show_on(rdram);
  call::status_bar_pin(rdram);
  call::status_bar_show_timed(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok01Section, 0x80242760, nok_01_ShowStatusBar)

int32_t nok_01_HideStatusBar(guest::Rdram rdram, ScriptInstance, bool) {
  call::status_bar_force_show_off(rdram);
  call::status_bar_unpin(rdram);
  call::status_bar_hide(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok01Section, 0x80242790, nok_01_HideStatusBar)

int32_t nok_01_StartSeq2Sequence16(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_01_music;
  // Reading the argument still resolves it, though the sequence is fixed.
  ScriptArgs(script).next_int();  // resolved, not used
  // The sequence is loaded before its variations are played, and the volume is set on it last.
  call::snd_seq2_load(rdram, kSequence);
  call::snd_seq2_play_variations(rdram, kVariations);
  call::snd_seq2_set_volume(rdram, 0, kFadeIn, 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok01Section, 0x802427C0, nok_01_StartSeq2Sequence16)

int32_t nok_01_SelectAndRaiseSeq2(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_01_music;
  // The number is looked up once so that the variation selected and the one raised are the same.
  const int16_t v = variation(rdram, ScriptArgs(script).next_int());
  call::snd_seq2_select_variation(rdram, v);
  call::snd_seq2_set_volume(rdram, static_cast<uint32_t>(v), kFade, 127);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok01Section, 0x80242804, nok_01_SelectAndRaiseSeq2)

int32_t nok_01_LowerSeq2(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_01_music;
  // Lowers to 1 rather than 0, over the same kFade as the raise, and leaves the selected variation
  // as it is.
  call::snd_seq2_set_volume(rdram, static_cast<uint32_t>(variation(rdram, ScriptArgs(script).next_int())), kFade, 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok01Section, 0x80242858, nok_01_LowerSeq2)

int32_t nok_01_SelectSeq2(guest::Rdram rdram, ScriptInstance script, bool) {
  // Changes the selection alone; no volume is set here.
  call::snd_seq2_select_variation(rdram, nok_01_music::variation(rdram, ScriptArgs(script).next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok01Section, 0x802428D8, nok_01_SelectSeq2)

}  // namespace game
