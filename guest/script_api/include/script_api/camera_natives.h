#pragma once

// The natives that switch the four cameras on and off, choose their update mode and
// projection, place their viewports, set the points and parameters the modes follow,
// glide a point over frames and shake a camera with a rumble.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

// The glide's state, a block the script owns (freed with it if it ends first).
struct CameraGlide : guest::Record<CameraGlide, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint32_t, camera, 0x00);
  GUEST_FIELD(int32_t, point, 0x04);  // 0 = the followed point, 1 = the focus point
  GUEST_ARRAY(float, step, 0x08, 3);
  GUEST_FIELD(int32_t, framesLeft, 0x14);
};

// What the long shake (kind 2) multiplies its scale by while it holds its direction.
GUEST_DATA(guest::kSection3, 0x802DA1D0, camera_shake_decay, guest::Global<double>)

int32_t SetCameraActive(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraFlag80(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraAuxMatrixEnabled(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ConfigureCameraProjection(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SelectCameraMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlaceCameraViewport(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraOrbitParams(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraParamsB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraBackgroundColour(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraOrbitTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraSecondPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCameraPercentValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchCameraToOrbitMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GlideCameraPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ShakeCameraWithRumble(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
