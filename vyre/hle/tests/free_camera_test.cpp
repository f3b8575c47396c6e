// The free camera moved by the pointer: what a drag does to a world point's view-space
// position, the turns about the camera's own position, and the view looking at a target.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vyre/hle/debugger_state.h"

namespace Vyre {
namespace {

Float4 transformPoint(const Float4& p, const Matrix4& m) {
  Float4 r;
  for (int j = 0; j < 4; ++j) {
    r[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
  }
  return r;
}

void expectNear(const Float4& got, const Float4& want, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
  }
}

void expectInverses(const FreeCamera& camera) {
  const Matrix4 product = multiply(camera.viewMatrix, camera.cameraMatrix);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(product[i][j], i == j ? 1.0f : 0.0f, 1e-4f) << i << "," << j;
    }
  }
}

FreeCamera placedCamera() {
  FreeCamera camera;
  camera.enabled = true;
  camera.nearPlane = 1.0f;
  camera.farPlane = 101.0f;  // a step of 20
  camera.lookAt({3, 2, 10, 0}, {1, 0, -4, 0});
  return camera;
}

TEST(FreeCamera, ADragPansDolliesOrTurnsByItsKeysAndThePointerIsFollowedAlways) {
  struct Case {
    const char* name;
    FreeCameraInput input;
    bool enabled;
    int32_t size[4];
    Float4 offset;  // of a point's view-space position; turns are checked apart
    bool turns;
  };
  // The pointer moves from (100, 50) by 10% of the width to the right and 10% of the
  // height down on an 800 x 600 display.
  const Case cases[] = {
      {"pan", {true, false, false, false}, true, {800, 600, 0, 0}, {2, -2, 0, 0}, false},
      {"dolly", {true, false, true, false}, true, {800, 600, 0, 0}, {0, 0, 4, 0}, false},
      {"dolly with both keys", {true, true, true, false}, true, {800, 600, 0, 0}, {0, 0, 4, 0}, false},
      {"turn", {true, true, false, false}, true, {800, 600, 0, 0}, {}, true},
      {"no middle button", {false, true, true, false}, true, {800, 600, 0, 0}, {}, false},
      {"over an inspector window", {true, false, false, true}, true, {800, 600, 0, 0}, {}, false},
      {"camera off", {true, false, false, false}, false, {800, 600, 0, 0}, {}, false},
      {"minimised display", {true, false, false, false}, true, {0, 0, 0, 0}, {}, false},
  };
  const Float4 world{5, -1, 2, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeCamera camera = placedCamera();
    camera.enabled = c.enabled;
    const FreeCamera before = camera;
    int32_t last[4] = {100, 50, 0, 0};
    const int32_t pointer[4] = {180, 110, 0, 0};
    camera.update(last, pointer, c.size, c.input);
    EXPECT_EQ(last[0], 180);
    EXPECT_EQ(last[1], 110);
    expectInverses(camera);
    if (c.turns) {
      // 5 radians across the display: yaw 0.5 and pitch 0.5, about the camera's position.
      FreeCamera turned = before;
      turned.rotate(0.5f, 0.5f);
      EXPECT_EQ(camera.viewMatrix, turned.viewMatrix);
      expectNear(Float4{camera.cameraMatrix[3][0], camera.cameraMatrix[3][1], camera.cameraMatrix[3][2], 0},
                 {3, 2, 10, 0});
      continue;
    }
    const Float4 was = transformPoint(world, before.viewMatrix), now = transformPoint(world, camera.viewMatrix);
    expectNear({now.x - was.x, now.y - was.y, now.z - was.z, 0}, c.offset);
  }
}

TEST(FreeCamera, TurnsYawAboutTheVerticalThenPitchAboutTheCamerasRight) {
  FreeCamera camera;
  camera.lookAt({0, 0, 5, 0}, {0, 0, 0, 0});  // axes x, y, z; at (0, 0, 5)
  const float quarter = std::numbers::pi_v<float> / 2;
  camera.rotate(quarter, 0);
  expectNear({camera.cameraMatrix[0][0], camera.cameraMatrix[0][1], camera.cameraMatrix[0][2], 0}, {0, 0, 1, 0});
  expectNear({camera.cameraMatrix[2][0], camera.cameraMatrix[2][1], camera.cameraMatrix[2][2], 0}, {-1, 0, 0, 0});
  camera.rotate(0, quarter);
  // Up becomes minus the old back, back the old up.
  expectNear({camera.cameraMatrix[1][0], camera.cameraMatrix[1][1], camera.cameraMatrix[1][2], 0}, {1, 0, 0, 0});
  expectNear({camera.cameraMatrix[2][0], camera.cameraMatrix[2][1], camera.cameraMatrix[2][2], 0}, {0, 1, 0, 0});
  expectNear({camera.cameraMatrix[3][0], camera.cameraMatrix[3][1], camera.cameraMatrix[3][2], 0}, {0, 0, 5, 0});
  expectInverses(camera);
}

TEST(FreeCamera, LooksAlongItsNegativeBackAxisAndAFreshCameraTurnsFromItsView) {
  FreeCamera camera;
  camera.lookAt({3, 2, 10, 0}, {1, 0, -4, 0});
  const float distance = std::sqrt(4.0f + 4.0f + 196.0f);
  expectNear(transformPoint({1, 0, -4, 1}, camera.viewMatrix), {0, 0, -distance, 0});
  expectNear(transformPoint({3, 2, 10, 1}, camera.viewMatrix), {0, 0, 0, 0});
  expectInverses(camera);

  FreeCamera fresh;  // switched on with no projection to copy: identity view, no axes yet
  fresh.rotate(0.3f, -0.2f);
  for (const auto& row : fresh.viewMatrix) {
    for (const float v : row) EXPECT_TRUE(std::isfinite(v));
  }
  expectInverses(fresh);
}

}  // namespace
}  // namespace Vyre
