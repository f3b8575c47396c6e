// The kmr room of section 351: the sliding banner and the confirmation wait.

#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "room_unique_1/kmr_scene_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace kmr_s351_banner {

// The banner effect's data: its two end points and two more words.
struct BannerData : guest::Record<BannerData, 0x48> {
  using Record::Record;
  GUEST_FIELD(float, first_x, 0x04);
  GUEST_FIELD(float, first_y, 0x08);
  GUEST_FIELD(float, second_x, 0x10);
  GUEST_FIELD(float, second_y, 0x14);
  GUEST_FIELD(int32_t, width, 0x40);
  GUEST_FIELD(int32_t, height, 0x44);
};
constexpr uint32_t kConfirm = 0x8000, kOther = 0x1000;

}  // namespace kmr_s351_banner

int32_t kmr_s351_init(guest::Rdram) { return 1; }
GUEST_FUNCTION(kKmrS351Section, 0x80240000, kmr_s351_init)

int32_t kmr_s351_SlideBanner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kmr_s351_banner;
  // Local 0 is read again on each call, so a script that changes it during the slide can move the
  // banner by the 38 below.
  int32_t variant = script.localWords(0);
  int32_t o = 0;
  // Zero stands for variant 9, placed 38 further right: its x comes to rest at 155 instead of 117.
  if (variant == 0) {
    variant = 9;
    o = 38;
  }
  if (isInitialCall) {
    call::stage_fx_set_target_a(rdram, 1.0f);
    data::kmr_s351_banner(rdram) = effects::spawn_chapter_change(rdram, variant, 100.0f, 100.0f, 0.0f, 1.0f, 0);
    data::kmr_s351_frames(rdram) = 0;
  }
  // Calls since the start. The three slides overlap in time, but each reads the offsets from index
  // 0 to 19.
  const int32_t n = data::kmr_s351_frames(rdram);
  const auto offset = [&](int32_t k) { return static_cast<int32_t>(data::kmr_s351_slide_offsets(rdram, k)); };
  const BannerData banner(rdram, EffectObject(rdram, data::kmr_s351_banner(rdram)).data());
  // The first end slides in x during frames 0 to 19, then rests.
  banner.first_x() = static_cast<float>(n < 20 ? o + 117 - offset(n) : o + 117);
  banner.first_y() = 58.0f;
  banner.second_x() = static_cast<float>(o + 117);
  // The second end waits at -252 for 10 frames, slides during frames 10 to 29, then rests at 58,
  // level with the first.
  banner.second_y() = static_cast<float>(n < 10 ? -252 : n < 30 ? 58 - offset(n - 10) : 58);
  // The width stays 590 while the first end slides, closes in during frames 20 to 39, then stays
  // 280.
  banner.width() = n < 20 ? 590 : n < 40 ? 280 + offset(n - 20) : 280;
  banner.height() = 90;
  data::kmr_s351_frames(rdram) = n + 1;
  // Never reports itself done; the resting values are simply written again on later calls.
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKmrS351Section, 0x80240010, kmr_s351_SlideBanner)

int32_t kmr_s351_WaitConfirm(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace kmr_s351_banner;
  const uint32_t pressed = game_status(rdram).buttons_pressed(0);
  // Confirm is tested first, so it wins when both buttons go down together. It is told apart by
  // the -1 in local 0; the other button leaves local 0 as it was.
  if ((pressed & kConfirm) != 0) {
    script.localWords(0) = -1;
    return kScriptDoneGoOn;
  }
  return (pressed & kOther) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKmrS351Section, 0x80240208, kmr_s351_WaitConfirm)

}  // namespace game
