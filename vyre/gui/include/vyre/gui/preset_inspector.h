#pragma once

// The editors of the preset libraries, drawn with Dear ImGui inside the developer
// inspector once per frame: the list of a library's presets (enable, select, rename,
// delete with confirmation), its controls ("New preset", "Load library", "Save library"
// and the name popup), and the form of the selected preset of each kind. Deletions and
// popup openings wait until the list has been drawn.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vyre/presets/draw_call_presets.h"
#include "vyre/presets/preset_scene.h"

namespace Vyre {

// The library file dialogs, each with the one filter "JSON" (*.json); an empty path
// when cancelled.
struct PresetFileDialogs {
  std::function<std::filesystem::path()> openFile;
  std::function<std::filesystem::path()> saveFile;
};

struct PresetLibraryInspector {
  enum class NameState { Empty, InUse, Usable };

  char newPresetPopupId[32] = "New preset name";
  char deletePresetPopupId[32] = "Delete preset";
  std::string selectedPresetName;
  std::string pendingDeleteName;
  char nameBuffer[256] = {};
  bool renameRequested = false;
  std::filesystem::path libraryPath;
  PresetFileDialogs dialogs;
  // Why the last load or save through the buttons failed, shown under them; empty after
  // one that succeeded.
  std::string fileMessage;

  // The list in a child region `childId`, then the library controls; their change.
  template <typename Preset>
  bool drawList(PresetLibrary<Preset>& library, const char* childId, const Preset& templatePreset);
  // True when the library or its file changed: a deletion, load, save, new preset or rename.
  template <typename Preset>
  bool drawLibraryControls(PresetLibrary<Preset>& library, const Preset& templatePreset);
  // The selected material's form; true when a widget changed a value.
  bool drawMaterialForm(MaterialLibrary& library, const std::vector<std::string>& lightPresetNames);
  void drawSceneForm(SceneLibrary& library);

  // What the list's buttons and the name popup's OK do.
  void requestRename(const std::string& name);
  template <typename Preset>
  bool applyPendingDelete(PresetLibrary<Preset>& library);
  template <typename Preset>
  NameState nameState(const PresetLibrary<Preset>& library) const;
  // OK of the name popup: a rename of the selected preset, or a new preset holding a
  // copy of the template; false when the name is unchanged.
  template <typename Preset>
  bool confirmName(PresetLibrary<Preset>& library, const Preset& templatePreset);
};

struct DrawCallLibraryInspector {
  PresetLibraryInspector base;
  char windowName[32] = "Draw call library";
  PresetDrawCall templatePreset = [] {
    PresetDrawCall preset;
    preset.enabled = true;
    return preset;
  }();
  bool openNewPresetPopup = false;
  bool scrollToSelected = false;

  // Prepares a new preset that tests every attribute of the call.
  void createFromDrawCall(const DrawCallFilter& filter);
  void drawList(DrawCallLibrary& library, const MaterialLibrary& materialLibrary);
  void drawDrawCallForm(DrawCallLibrary& library, const MaterialLibrary& materialLibrary);
};

}  // namespace Vyre
