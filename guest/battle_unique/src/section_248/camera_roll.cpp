// Section 248's item: camera 1 rolls about its view axis, out and back over 91 frames,
// while the previous frame's copy is drawn over the whole screen.

#include "battle_unique/item_effects.h"
#include "calls/audio_engine.h"
#include "calls/battle_unique.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "data/battle_unique.h"
#include "game_data/camera.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Rolls a camera by giving it an extra rotation matrix whose angle is worked out anew on each
// call, while a render hook draws the previous frame over the screen. The first call sets up the
// script words, the sound and the hook, then runs frame 0 at once. Each call applies the angle
// stored by the call before it and stores the next one. The last call takes the matrix flag off
// and removes the hook, whose id is kept in a global between calls.
GUEST_DATA(kItemOverlay248, 0x802A1CC0, camera_roll_amplitude, guest::Global<double>)
GUEST_DATA(kItemOverlay248, 0x802A1CD0, camera_roll_hook, guest::Global<int32_t>)

constexpr int32_t kRolledCamera = 1;
constexpr int32_t kCameraRollSound = 0x2033;
constexpr uint32_t kCameraRollStart = 0, kCameraRolling = 1;
constexpr int32_t kCameraRollFrames = 90;  // the last call's frame
constexpr int32_t kCameraRollPhase = 90;   // degrees: the sine from its peak, so 1 - cos
constexpr double kCameraRollTwoPi = 6.28318;
constexpr int32_t kScreenCopyWidth = 320, kScreenCopyHeight = 240;
constexpr float kScreenCopyAlpha = 160.0f;

}  // namespace

// Script words: 0 the state, 1 the angle in whole degrees, 2 the frame.
int32_t battle_move_s248_RollCamera(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kCameraRollStart;
  const CameraRecord camera = cameras(rdram, kRolledCamera);
  switch (script.scratch(0)) {
    case kCameraRollStart:
      script.scratch(1) = 0;
      script.scratch(2) = 0;
      call::sound_start(rdram, kCameraRollSound);
      camera.setting(0) = 0;
      // The hook takes a guest address, so the draw function is passed by its registered address.
      // The id returned must be kept, as the removal at the end needs it.
      data::camera_roll_hook(rdram) =
          call::render_hook_add_front_ui(rdram, 0, call::battle_move_s248_draw_screen_rect.address);
      script.scratch(0) = kCameraRolling;
      [[fallthrough]];
    case kCameraRolling: {
      camera.flags() |= kCameraExtraMatrix;
      // The angle word is stored unsigned; the cast through int32_t brings a negative angle back
      // before it becomes a float.
      call::mtx_f_rotate_axis(rdram, camera.extra_matrix(), static_cast<float>(static_cast<int32_t>(script.scratch(1))),
                              0.0f, 0.0f, 1.0f);
      const auto frame = static_cast<int32_t>(script.scratch(2).get());
      // Shifted by 90 degrees, the sine equals the cosine of the frame number taken as degrees: 1
      // at frame 0, 0.5 at frame 60, 0 at frame 90.
      const float s =
          call::sine_radians(rdram, static_cast<float>((frame + kCameraRollPhase) * kCameraRollTwoPi / 360.0));
      // The angle is cut to whole degrees. It is 0 at frame 0 and the amplitude itself at frame
      // 60, since (1 - 0.5) * 2 is 1.
      script.scratch(1) = static_cast<uint32_t>(
          guest::trunc_w((1.0 - static_cast<double>(s)) * data::camera_roll_amplitude(rdram) * 2.0));
      script.scratch(2) = static_cast<uint32_t>(frame + 1);
      if (frame + 1 <= kCameraRollFrames)
        return kScriptBlocked;
      camera.setting(0) = 0;
      // Without the flag the matrix written above no longer counts, so the roll ends on this call
      // without easing back.
      camera.flags() &= static_cast<uint16_t>(~kCameraExtraMatrix);
      call::render_hook_remove(rdram, data::camera_roll_hook(rdram));
      return kScriptDoneGoOn;
    }
    default:
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kItemOverlay248, 0x802A1270, battle_move_s248_RollCamera)

void battle_move_s248_draw_screen_rect(guest::Rdram rdram) {
  call::draw_previous_frame_rect(rdram, 0, 0, kScreenCopyWidth, kScreenCopyHeight, kScreenCopyAlpha);
}
GUEST_FUNCTION(kItemOverlay248, 0x802A123C, battle_move_s248_draw_screen_rect)

}  // namespace game
