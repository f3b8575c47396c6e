/*
 * Draws the material, draw call and scene library windows, each a preset list followed by the form
 * for editing a preset. All three editors get the same JSON file dialogs, set again on every call
 * before any window is drawn. Materials come first, because a change there clears the draw call
 * library's match cache before that library's own window is drawn.
 */
#include "vyre/gui/preset_windows.h"

#include <imgui.h>

#include <algorithm>

namespace Vyre {
namespace {

constexpr float kWindowWidth = 420, kWindowHeight = 360;

PresetFileDialogs libraryDialogs(const FileDialogs& dialogs) {
  const std::vector<FileDialogFilter> json = {{"JSON", "json"}};
  return {[dialogs, json] { return dialogs.open(json); }, [dialogs, json] { return dialogs.save(json); }};
}

// A collapsed window at its first use, stacked down the right of the display.
bool beginLibraryWindow(const char* name, int row) {
  // On a display 1280 wide, x is 1280 - 420 - 16 = 844, and row 2 starts at y = 80. Below a width
  // of 452 the left margin of 16 takes over.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(std::max(16.0f, display.x - kWindowWidth - 16), 16 + 32 * static_cast<float>(row)),
                          ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(kWindowWidth, kWindowHeight), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
  return ImGui::Begin(name);
}

}  // namespace

void drawPresetWindows(PresetEditors& editors, State& state, const FileDialogs& dialogs) {
  editors.materials.dialogs = libraryDialogs(dialogs);
  editors.drawCalls.base.dialogs = editors.materials.dialogs;
  editors.scenes.dialogs = editors.materials.dialogs;
  if (beginLibraryWindow("Material library", 0)) {
    bool changed = editors.materials.drawList(state.materialLibrary, "##materialPresets", PresetMaterial());
    std::vector<std::string> lightPresetNames;
    for (const auto& [name, preset] : state.lightPresets) {
      lightPresetNames.push_back(name);
    }
    // The |= runs the form even when the list has already reported a change; a short-circuiting ||
    // would leave the form out of that frame.
    changed |= editors.materials.drawMaterialForm(state.materialLibrary, lightPresetNames);
    if (changed) {
      state.drawCallLibrary.clearMatchCache();
    }
  }
  // ImGui needs an End for every Begin, including one that returned false for a collapsed window.
  ImGui::End();
  if (beginLibraryWindow(editors.drawCalls.windowName, 1)) {
    editors.drawCalls.drawList(state.drawCallLibrary, state.materialLibrary);
    editors.drawCalls.drawDrawCallForm(state.drawCallLibrary, state.materialLibrary);
  }
  ImGui::End();
  if (beginLibraryWindow("Scene library", 2)) {
    editors.scenes.drawList(state.sceneLibrary, "##scenePresets", PresetScene());
    editors.scenes.drawSceneForm(state.sceneLibrary);
  }
  ImGui::End();
}

}  // namespace Vyre
