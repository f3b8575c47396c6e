// The rooms' camera roll.

#include "room_shared_9/camera_rolls.h"

#include "calls/system_library.h"
#include "game_data/camera.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kRollStep = 10.0f;
constexpr int kRollAngle = 0;  // the script's working word with the angle, a float

}  // namespace

// Turns camera 0 by one step per call, keeping the angle in the script between calls. The matrix
// flag stays set once the roll is over.
int32_t SpinCameraRoll(guest::Rdram rdram, const CameraRollCopy& copy, ScriptInstance script, bool isInitialCall) {
  const CameraRecord camera = cameras(rdram, 0);
  const guest::Field<float> angle(rdram, script.scratch(kRollAngle).address());
  if (isInitialCall) {
    camera.flags() |= kCameraExtraMatrix;
    angle = 0.0f;
  }
  // The initial call steps too, so the first matrix already has angle 10. The angle is not
  // clamped: an end of 25 finishes at 30, on the third call.
  angle = angle + kRollStep;
  call::mtx_f_rotate_axis(rdram, camera.extra_matrix(), angle, 0.0f, 0.0f, -1.0f);
  return static_cast<double>(angle.get()) >= guest::load<double>(rdram, copy.end_angle) ? kScriptDoneGoOn
                                                                                        : kScriptBlocked;
}

}  // namespace game
