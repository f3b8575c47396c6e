#pragma once

// The timed move the battle camera's modes 2 to 11 share: the capture of camera 1 when a
// move starts, the weight of the start values on each frame, the blend of the boom and
// look-at toward the goals, and the countdown that ends the move.

#include "battle_core/battle_camera.h"

namespace game {

struct CamPoint {
  float x, y, z;
};

enum class CamCurve { ThreePasses, TwoPasses };

// Captures camera 1 and the move's length (the first call of a move).
void btl_cam_capture_start(guest::Rdram rdram);
// The weight of the start values this frame: 1 on the first frame, 0 once the time is out.
float btl_cam_move_weight(guest::Rdram rdram, CamCurve curve);
// w × start + (1 − w) × goal.
inline float btl_cam_blend(float w, float start, float goal) { return w * start + (1.0f - w) * goal; }
// The look-at point toward `goal`, all three axes.
void btl_cam_blend_look_at(guest::Rdram rdram, float w, CamPoint goal);
// The boom length toward `goal`, truncated.
void btl_cam_blend_boom_length(guest::Rdram rdram, float w, float goal);
// The height offset, yaw and pitch toward their goals.
void btl_cam_blend_angles(guest::Rdram rdram, float w);
// One frame less, or the move done when the time is out; returns the mode's 0.
int32_t btl_cam_count_down(guest::Rdram rdram);

inline CamPoint btl_cam_look_at(guest::Rdram rdram) {
  const Vec3f look = battle_camera(rdram).follow();
  return {look.x(), look.y(), look.z()};
}

}  // namespace game
