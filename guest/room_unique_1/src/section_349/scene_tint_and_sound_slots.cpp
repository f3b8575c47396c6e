// Room kmr_20's clear of the scene tint, and its one-line script functions: the fades of
// the second sequence player's slot 0 and one that does nothing.

#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "game_data/camera.h"
#include "room_unique_1/kmr_20.h"
#include "script_interpreter/native.h"

namespace game {

// Takes effect in one call and lets the script go straight on; the scene's former tint and
// background are not saved for putting back.
int32_t kmr_20_ClearSceneTint(guest::Rdram rdram, ScriptInstance, bool) {
  // Every model outside group 269 keeps its first tint selector and gets 0 as its second.
  call::model_group_set_tint_modes(rdram, 269, -1, 0, 1);
  call::set_model_blend_color(rdram, 0, 0, 0, 0);
  const CameraRecord camera = cameras(rdram, 0);
  // The three channels of camera 0's background go to 0, which makes it black.
  for (int32_t i = 0; i < 3; ++i)
    camera.background_color(i) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80242030, kmr_20_ClearSceneTint)

namespace kmr_20_sound_slots {

// The fade setting of 1000 is the same for the callers below, which choose just the target volume.
// The script goes on as soon as the request is made and does not wait for the fade to end.
int32_t fade_slot_0(guest::Rdram rdram, int32_t volume) {
  call::snd_seq2_set_volume(rdram, 0, 1000, volume);
  return kScriptDoneGoOn;
}

}  // namespace kmr_20_sound_slots

// The functions from here on differ in address and volume alone. Several share a volume, yet each
// is registered at its own address, so folding two together would leave one address without its
// function.
int32_t kmr_20_FadeSeq2Volume_0330(guest::Rdram rdram, ScriptInstance, bool) {
  return kmr_20_sound_slots::fade_slot_0(rdram, 63);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80240330, kmr_20_FadeSeq2Volume_0330)
int32_t kmr_20_FadeSeq2Volume_0358(guest::Rdram rdram, ScriptInstance, bool) {
  // The highest of the three volumes used here, about twice the 63 of the function before.
  return kmr_20_sound_slots::fade_slot_0(rdram, 127);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80240358, kmr_20_FadeSeq2Volume_0358)
int32_t kmr_20_FadeSeq2Volume_0DA4(guest::Rdram rdram, ScriptInstance, bool) {
  // The lowest of the three volumes, one step above zero.
  return kmr_20_sound_slots::fade_slot_0(rdram, 1);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80240DA4, kmr_20_FadeSeq2Volume_0DA4)
int32_t kmr_20_FadeSeq2Volume_0DD0(guest::Rdram rdram, ScriptInstance, bool) {
  return kmr_20_sound_slots::fade_slot_0(rdram, 63);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80240DD0, kmr_20_FadeSeq2Volume_0DD0)
int32_t kmr_20_FadeSeq2Volume_159C(guest::Rdram rdram, ScriptInstance, bool) {
  // The same target as the function at 0x80240DA4, for scripts that call this address.
  return kmr_20_sound_slots::fade_slot_0(rdram, 1);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x8024159C, kmr_20_FadeSeq2Volume_159C)
int32_t kmr_20_FadeSeq2Volume_15C4(guest::Rdram rdram, ScriptInstance, bool) {
  return kmr_20_sound_slots::fade_slot_0(rdram, 63);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x802415C4, kmr_20_FadeSeq2Volume_15C4)
int32_t kmr_20_FadeSeq2Volume_1D1C(guest::Rdram rdram, ScriptInstance, bool) {
  return kmr_20_sound_slots::fade_slot_0(rdram, 63);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80241D1C, kmr_20_FadeSeq2Volume_1D1C)
int32_t kmr_20_FadeSeq2Volume_2144(guest::Rdram rdram, ScriptInstance, bool) {
  return kmr_20_sound_slots::fade_slot_0(rdram, 63);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80242144, kmr_20_FadeSeq2Volume_2144)
int32_t kmr_20_FadeSeq2Volume_216C(guest::Rdram rdram, ScriptInstance, bool) {
  // Back to the highest target, as at 0x80240358.
  return kmr_20_sound_slots::fade_slot_0(rdram, 127);
}
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x8024216C, kmr_20_FadeSeq2Volume_216C)

int32_t kmr_20_Done_1594(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
// The function has no effect, but script calls to this address still need something that reports
// itself done.
GUEST_SCRIPT_NATIVE(kKmr20Section, 0x80241594, kmr_20_Done_1594)

}  // namespace game
