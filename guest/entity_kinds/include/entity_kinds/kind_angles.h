#pragma once

// The entity kinds turn degrees into radians with one constant of their own.

namespace game {

inline float kind_radians(float degrees) { return degrees * 6.28318f / 360.0f; }

}  // namespace game
