#pragma once

// What the inspector's Debugger tab edits, kept by the State: the selection and the
// calls picked under the cursor (the inspector's own), and the values every workload
// and present request carries whether or not the inspector was ever opened: the debug
// limits, the interpolation weight of a replayed frame and the free camera. Their
// initial values mean no limit, weight 1, free camera off, no forced display address.

#include <cstdint>
#include <string>
#include <vector>

#include "vyre/hle/transform_math.h"

namespace Vyre {

class GuestTextureCache;

struct DebugLimits {
  uint32_t viewDepthBuffer = 0;       // a bool in a 32-bit slot: show the depth image
  int32_t framebufferPairLimit = -1;  // negative: none; else the last pair to render
  uint32_t viewedFramebufferAddress = 0;
  int32_t drawCallLimit = -1;  // negative: none; else the last draw call to render
};
static_assert(sizeof(DebugLimits) == 16);

// What the free camera's update reads of the inspector frame's input: the middle button,
// the left Alt and Ctrl keys (the right ones do not count), and whether the pointer is
// over an inspector window.
struct FreeCameraInput {
  bool middleDown = false, leftAlt = false, leftCtrl = false, wantCaptureMouse = false;
};

// A camera the developer moves with the pointer in place of the game's view. Matrices are
// in the row-vector convention (a point is p x M); `cameraMatrix` is the inverse of
// `viewMatrix`, its rows the right, up and back axes and the position, once the debugger
// has filled the camera from one of the game's projections.
struct FreeCamera {
  bool enabled = false;
  uint32_t projectionIndex = 0;
  Matrix4 viewMatrix = identity4();
  Matrix4 cameraMatrix{};
  Matrix4 projectionMatrix{};
  float nearPlane = 1.0f;
  float farPlane = 1000.0f;
  float fieldOfView = 0.75f;

  // One inspector frame: a middle-button drag pans, with Left Ctrl dollies, with Left Alt
  // turns; `lastPointer` follows the pointer whatever happened. Pointer and display size
  // are (x, y, 0, 0) in pixels.
  void update(int32_t (&lastPointer)[4], const int32_t (&pointer)[4], const int32_t (&displaySize)[4],
              const FreeCameraInput& input);
  // Offsets every point's view-space position by `offset`.
  void translate(float x, float y, float z);
  // Turns about the camera's own position: yaw about the world's vertical axis first,
  // then pitch about the camera's right axis (radians).
  void rotate(float yaw, float pitch);
  // Looks from `eye` toward `target`, the world's vertical axis up.
  void lookAt(const Float4& eye, const Float4& target);
};

// A draw call of a workload by its framebuffer pair, projection and index.
struct CallCandidate {
  uint32_t pair = 0, projection = 0, call = 0;
  bool operator==(const CallCandidate&) const = default;
};

inline constexpr uint32_t kNoCall = 0xFFFFFFFF;

struct DebuggerState {
  int32_t focusLoadOperation = -1;  // a load operation to open and scroll to; -1 none
  int32_t focusTextureTile = -1;    // a texture tile to open and scroll to; -1 none
  uint32_t focusPair = 0, focusProjection = 0, focusCall = 0;
  // The call hovered in the call-candidate popup this frame, which keeps its tint.
  uint32_t popupHoverPair = kNoCall, popupHoverProjection = kNoCall, popupHoverCall = kNoCall;
  bool focusPending = false;  // applied and cleared by the next debugger draw
  std::vector<CallCandidate> callCandidates;
  bool paused = false;
  DebugLimits debugLimits;
  float interpolationWeight = 1.0f;
  FreeCamera freeCamera;
  bool viewTransformGroups = false;
  bool viewNativeSamplers = false;
};

// What one row of texture replacements of the Debugger tab works with; every member
// outlives the context.
struct ReplacementRowContext {
  GuestTextureCache& textureCache;
  const std::string& directoryOnlyPopup;  // "Replace directory only"
  const std::string& outdatedPopup;       // "Replace outdated"
  const std::string& errorPopup;          // "Replace error"
};

}  // namespace Vyre
