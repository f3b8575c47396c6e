#include "vyre/gui/game_editor.h"

#include <imgui.h>

#include "game_editor_tabs.h"
#include "vyre/gui/debugger_window.h"
#include "vyre/gui/draw_call_picker.h"
#include "vyre/gui/preset_inspector.h"

namespace Vyre {
namespace {

// The native frame: 320 x 240 with its centre at (160, 120).
constexpr float kNativeWidth = 640.0f / 2.0f;
constexpr float kNativeHeight = 480.0f / 2.0f;
// The left Ctrl and Alt keys as Dear ImGui's key indices: the SDL back end indexes its
// key states by scancode (SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT).
constexpr int kLeftCtrlKeyIndex = 224;
constexpr int kLeftAltKeyIndex = 226;

// A coordinate truncated to an integer; Dear ImGui's "no pointer" (-FLT_MAX) and anything
// else past the integers becomes 0.
int32_t truncated(float v) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  return v > -kLimit && v < kLimit ? static_cast<int32_t>(v) : 0;
}

// The free camera follows the pointer while it is on; a just-opened inspector starts
// with it off.
void updateFreeCamera(GameEditorInputs& inputs) {
  FreeCamera& camera = inputs.state.debugger().freeCamera;
  if (inputs.inspectorOpened != nullptr && *inputs.inspectorOpened) {
    camera.enabled = false;
    *inputs.inspectorOpened = false;
  }
  if (!camera.enabled) {
    return;
  }
  const ImGuiIO& io = ImGui::GetIO();
  const int32_t pointer[4] = {truncated(io.MousePos.x), truncated(io.MousePos.y), 0, 0};
  const int32_t display[4] = {truncated(io.DisplaySize.x), truncated(io.DisplaySize.y), 0, 0};
  FreeCameraInput input;
  input.middleDown = io.MouseDown[ImGuiMouseButton_Middle];
  input.leftAlt = io.KeysDown[kLeftAltKeyIndex];
  input.leftCtrl = io.KeysDown[kLeftCtrlKeyIndex];
  input.wantCaptureMouse = io.WantCaptureMouse;
  camera.update(inputs.state.lastPointerPosition, pointer, display, input);
}

void pickUnderPointer(GameEditorInputs& inputs) {
  if (!ImGui::IsMouseClicked(ImGuiMouseButton_Right, false) || ImGui::GetIO().WantCaptureMouse || !inputs.pictureArea) {
    return;
  }
  const GamePictureArea area = inputs.pictureArea();
  if (!(area.width > 0) || !(area.height > 0) || !(area.scaleY > 0)) {
    return;
  }
  float x = 0, y = 0;
  const ImVec2 pointer = ImGui::GetIO().MousePos;
  nativePointOf(area, pointer.x, pointer.y, x, y);
  pickDrawCalls(inputs.state.debugger(), inputs.workload, x, y);
}

void drawDebuggerTab(GameEditorInputs& inputs, bool focusRequested) {
  if (!ImGui::BeginTabItem("Debugger", nullptr, focusRequested ? ImGuiTabItemFlags_SetSelected : 0)) {
    return;
  }
  DrawCallFilter filter;
  bool createPreset = false;
  drawDebugger(inputs.state.debugger(), inputs.vi, inputs.workload, inputs.tileCopies, inputs.textureCache,
               inputs.dialogs, filter, createPreset);
  if (createPreset && inputs.drawCallPresets != nullptr) {
    inputs.drawCallPresets->createFromDrawCall(filter);
  }
  ImGui::EndTabItem();
}

}  // namespace

void nativePointOf(const GamePictureArea& area, float px, float py, float& x, float& y) {
  const float nx = (px - (area.x + area.width / 2)) / area.width * (area.scaleX / area.scaleY);
  const float ny = (py - (area.y + area.height / 2)) / area.height;
  x = kNativeWidth / 2 + kNativeWidth * nx;
  y = kNativeHeight / 2 + kNativeHeight * ny;
}

GameEditorChanges drawGameEditor(GameEditorInputs& inputs) {
  GameEditorChanges changes;
  const uint32_t sampleCount = inputs.userConfig.msaaSampleCount();
  rememberInitialColorFormat(inputs.userConfig);
  updateFreeCamera(inputs);
  pickUnderPointer(inputs);
  const bool focusRequested = drawCallPickerPopup(inputs.state.debugger(), inputs.workload);
  if (ImGui::Begin("Game editor") && ImGui::BeginTabBar("##tabs")) {
    if (ImGui::BeginTabItem("Configuration")) {
      drawConfigurationTab(inputs, changes);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Textures")) {
      drawTexturesTab(inputs);
      ImGui::EndTabItem();
    }
    drawDebuggerTab(inputs, focusRequested);
    if (ImGui::BeginTabItem("Render")) {
      drawRenderTab(inputs);
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::End();
  changes.multisamplingChanged = inputs.userConfig.msaaSampleCount() != sampleCount;
  if (changes.user || changes.resolution) {
    // Saved once the renderer has applied it.
    inputs.state.noteConfigurationEdited();
    inputs.userConfig.validate();
  }
  return changes;
}

}  // namespace Vyre
