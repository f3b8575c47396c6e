/*
 * Draws one ImGui window with a tab each for the debugger, materials, draw calls and scenes. The
 * preset libraries edited belong to State, while the form state lives in InspectorWindowsState and
 * so lasts from frame to frame.
 */
#include "vyre/render/inspector_windows.h"

#include <imgui.h>

namespace Vyre {

void drawInspectorWindows(InspectorWindowsState& windows, State& state, const ViRegisters& vi,
                          GuestTextureCache* textureCache, const FileDialogs& dialogs) {
  // Applied on first use only, so a place and size the user chose are kept.
  ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(640, 480), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Vyre Inspector") && ImGui::BeginTabBar("Tabs")) {
    if (ImGui::BeginTabItem("Debugger")) {
      WorkloadRing& ring = state.workloadRing();
      bool createDrawCallPreset = false;
      drawDebugger(state.debugger(), vi, ring.slot(ring.lastWrittenIndex()), TileCopyLookup(), textureCache, dialogs,
                   windows.pendingFilter, createDrawCallPreset);
      // The debugger fills pendingFilter and raises the flag; the draw call library then makes its
      // preset from that filter.
      if (createDrawCallPreset) {
        windows.drawCallLibrary.createFromDrawCall(windows.pendingFilter);
      }
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Materials")) {
      windows.materialLibrary.drawList(state.materialLibrary, "Materials", PresetMaterial());
      windows.materialLibrary.drawMaterialForm(state.materialLibrary, {});
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Draw Calls")) {
      windows.drawCallLibrary.drawList(state.drawCallLibrary, state.materialLibrary);
      windows.drawCallLibrary.drawDrawCallForm(state.drawCallLibrary, state.materialLibrary);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Scenes")) {
      windows.sceneLibrary.drawList(state.sceneLibrary, "Scenes", PresetScene());
      windows.sceneLibrary.drawSceneForm(state.sceneLibrary);
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // ImGui wants End even when Begin returned false, unlike the tab calls, which are closed only if
  // they opened.
  ImGui::End();
}

}  // namespace Vyre
