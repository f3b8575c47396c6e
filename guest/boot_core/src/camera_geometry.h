#pragma once

// Steps the camera modes share: placing the eye at a pitch, yaw and distance from the
// look-at point, and deriving the camera's yaw and pitch from its eye and look-at point.

#include "boot_core/trigonometry.h"
#include "game_data/camera.h"

namespace game::camera_geometry {

struct Offset {
  float x, y, z;
};

// (0, 0, distance) turned by the pitch, then about the vertical axis by the yaw: the
// eye's place relative to the look-at point (yaw 90 puts it on the -x side).
Offset eye_offset(guest::Rdram rdram, float pitch, float yaw, float distance);

// eye = look-at point + eye_offset.
void place_eye(guest::Rdram rdram, CameraRecord camera, float pitch, float yaw, float distance);

// The last step of every mode but the zone-driven one: the yaw (+0x06C), the negated
// yaw (+0x090) and the pitch (+0x094) seen from the eye toward the look-at point.
void derive_orientation(guest::Rdram rdram, CameraRecord camera);

// The zone straight below a point (a downward cast of up to 32767 units, its hit
// point and normal into locals), or -1.
int32_t zone_below(guest::Rdram rdram, float x, float y, float z);

}  // namespace game::camera_geometry
