/*
 * Turns pointer drags into motion of a free camera that is held as two matrices, one the inverse
 * of the other. An update scales the drag by the display size and passes it on as a move or a
 * turn; the camera can also be placed outright. Vectors are rows, so the camera matrix holds
 * right, up, back and the eye position from top to bottom. Each mover changes one matrix and
 * derives the other, and a new mover must do the same.
 */
#include <cmath>

#include "vyre/hle/debugger_state.h"

namespace Vyre {

namespace {

Float4 cross3(const Float4& a, const Float4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Float4 normalized3(const Float4& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Float4{v.x / length, v.y / length, v.z / length, 0.0f} : Float4{};
}

bool upperIsZero(const Matrix4& m) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (m[i][j] != 0.0f) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

void FreeCamera::update(int32_t (&lastPointer)[4], const int32_t (&pointer)[4], const int32_t (&displaySize)[4],
                        const FreeCameraInput& input) {
  // A display of no width or height (a minimised window) moves nothing.
  if (enabled && !input.wantCaptureMouse && input.middleDown && displaySize[0] != 0 && displaySize[1] != 0) {
    // A drag across the whole display moves a fifth of the depth range: with planes at 10 and
    // 1010, half the width gives 100 units.
    const float step = (farPlane - nearPlane) / 5.0f;
    const float dx = static_cast<float>(pointer[0] - lastPointer[0]) / static_cast<float>(displaySize[0]);
    const float dy = static_cast<float>(pointer[1] - lastPointer[1]) / static_cast<float>(displaySize[1]);
    if (input.leftCtrl) {
      translate(0.0f, 0.0f, step * (dx + dy));
    } else if (input.leftAlt) {
      rotate(5.0f * dx, 5.0f * dy);
    } else {
      translate(step * dx, -step * dy, 0.0f);
    }
  }
  // Stored even when nothing moves, so a drag that starts later does not jump by the distance
  // travelled meanwhile.
  for (int i = 0; i < 4; ++i) {
    lastPointer[i] = pointer[i];
  }
}

void FreeCamera::translate(float x, float y, float z) {
  // Multiplying on the right applies the offset after the view, so it runs along the camera's own
  // axes.
  viewMatrix = multiply(viewMatrix, translationMatrix({x, y, z, 1.0f}));
  cameraMatrix = inverse(viewMatrix);
}

void FreeCamera::rotate(float yaw, float pitch) {
  // A camera switched on with no projection to copy has no axes yet: it turns from the
  // view it has.
  if (upperIsZero(cameraMatrix)) {
    cameraMatrix = inverse(viewMatrix);
  }
  Matrix4 axes{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      axes[i][j] = cameraMatrix[i][j];
    }
  }
  // Yaw turns about the world's vertical, while the pitch below mixes the up and back rows and so
  // turns about the camera's right. The eye row is left alone.
  axes = multiply(axes, rotationY(yaw));
  const float c = std::cos(pitch), s = std::sin(pitch);
  for (int j = 0; j < 3; ++j) {
    const float up = axes[1][j], back = axes[2][j];
    axes[1][j] = c * up - s * back;
    axes[2][j] = s * up + c * back;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      cameraMatrix[i][j] = axes[i][j];
    }
  }
  viewMatrix = inverse(cameraMatrix);
}

void FreeCamera::lookAt(const Float4& eye, const Float4& target) {
  const Float4 back = normalized3({eye.x - target.x, eye.y - target.y, eye.z - target.z, 0.0f});
  // An eye at (0, 0, 10) looking at the origin gives back (0, 0, 1), right (1, 0, 0) and up (0, 1,
  // 0).
  const Float4 right = normalized3(cross3({0.0f, 1.0f, 0.0f, 0.0f}, back));
  const Float4 up = normalized3(cross3(back, right));
  cameraMatrix = {{{right.x, right.y, right.z, 0.0f},
                   {up.x, up.y, up.z, 0.0f},
                   {back.x, back.y, back.z, 0.0f},
                   {eye.x, eye.y, eye.z, 1.0f}}};
  viewMatrix = inverse(cameraMatrix);
}

}  // namespace Vyre
