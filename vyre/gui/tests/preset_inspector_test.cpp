#include "vyre/gui/preset_inspector.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>

#include "imgui_frames.h"
#include "platform/testing/temp_folder.h"

namespace {

using namespace Vyre;
using NameState = PresetLibraryInspector::NameState;

using Vyre::testing::ImGuiFrames;

void setName(PresetLibraryInspector& inspector, const char* name) {
  std::snprintf(inspector.nameBuffer, sizeof(inspector.nameBuffer), "%s", name);
}

TEST(PresetLibraryInspector, NamePopupDecisions) {
  MaterialLibrary library;
  library.presets["a"] = PresetMaterial();
  library.presets["b"] = PresetMaterial();
  PresetMaterial templatePreset;
  templatePreset.lightScale = 7.0f;
  PresetLibraryInspector inspector;

  setName(inspector, "");
  EXPECT_EQ(inspector.nameState(library), NameState::Empty);
  setName(inspector, "b");
  EXPECT_EQ(inspector.nameState(library), NameState::InUse);
  setName(inspector, "c");
  ASSERT_EQ(inspector.nameState(library), NameState::Usable);
  EXPECT_TRUE(inspector.confirmName(library, templatePreset));  // a new preset from the template
  EXPECT_EQ(library.presets.at("c").lightScale, 7.0f);
  EXPECT_TRUE(inspector.selectedPresetName.empty());

  library.presets["a"].lightScale = 3.0f;
  inspector.requestRename("a");
  EXPECT_TRUE(inspector.renameRequested);
  EXPECT_STREQ(inspector.nameBuffer, "a");
  EXPECT_EQ(inspector.nameState(library), NameState::Usable);
  EXPECT_FALSE(inspector.confirmName(library, templatePreset));  // its own name: no change
  setName(inspector, "z");
  EXPECT_TRUE(inspector.confirmName(library, templatePreset));
  EXPECT_EQ(library.presets.count("a"), 0u);
  EXPECT_EQ(library.presets.at("z").lightScale, 3.0f);
  EXPECT_EQ(inspector.selectedPresetName, "z");

  inspector.requestRename(std::string(300, 'n'));
  EXPECT_EQ(std::strlen(inspector.nameBuffer), 255u);
  // A cut inside a UTF-8 character goes back to the character's start.
  inspector.requestRename(std::string(254, 'n') + "\xC3\xA9");
  EXPECT_EQ(std::string(inspector.nameBuffer), std::string(254, 'n'));
  inspector.requestRename(std::string(252, 'n') + "\xE2\x82\xAC" + "x");
  EXPECT_EQ(std::string(inspector.nameBuffer), std::string(252, 'n') + "\xE2\x82\xAC");

  // A confirmed deletion applies at the next controls; the selection follows it.
  inspector.selectedPresetName = "z";
  inspector.pendingDeleteName = "b";
  EXPECT_TRUE(inspector.applyPendingDelete(library));
  EXPECT_EQ(inspector.selectedPresetName, "z");
  inspector.pendingDeleteName = "z";
  EXPECT_TRUE(inspector.applyPendingDelete(library));
  EXPECT_TRUE(inspector.selectedPresetName.empty());
  EXPECT_EQ(library.presets.size(), 1u);
  EXPECT_FALSE(inspector.applyPendingDelete(library));
}

// The editors draw every kind's list and form, open the name popup on a rename or a
// request from the debugger, and clear the match cache when the draw-call library changes.
TEST_F(ImGuiFrames, EditorsDrawAndReport) {
  MaterialLibrary materials;
  PresetMaterial material;
  material.lightPresetName = "torch";
  material.attributes.enabledAttributes = kAttributeSpecularColor | kAttributeLightGroupMaskBits;
  materials.presets["shiny"] = material;
  SceneLibrary scenes;
  scenes.presets["day"] = PresetScene();
  PresetLibraryInspector materialInspector, sceneInspector;
  materialInspector.selectedPresetName = "shiny";
  sceneInspector.selectedPresetName = "day";

  DrawCallLibrary drawCalls;
  PresetDrawCall preset;
  preset.materialPresetName = "shiny";
  drawCalls.presetLibrary.presets["p"] = preset;
  drawCalls.presetLibrary.presets["q"] = preset;
  DrawCallLibraryInspector drawCallInspector;
  drawCallInspector.base.selectedPresetName = "p";
  drawCalls.match(DrawCallFilter(), materials);
  ASSERT_EQ(drawCalls.seenFilterCount(), 1u);

  frame([&] {
    EXPECT_FALSE(materialInspector.drawList(materials, "##materialPresets", PresetMaterial()));
    EXPECT_FALSE(materialInspector.drawMaterialForm(materials, {"candle", "torch"}));
    sceneInspector.drawList(scenes, "##scenePresets", PresetScene());
    sceneInspector.drawSceneForm(scenes);
    drawCallInspector.drawList(drawCalls, materials);
    drawCallInspector.drawDrawCallForm(drawCalls, materials);
  });
  EXPECT_EQ(drawCalls.seenFilterCount(), 1u);  // nothing changed

  DrawCallFilter call;
  call.combineL = 5;
  frame([&] {
    drawCallInspector.createFromDrawCall(call);
    materialInspector.requestRename("shiny");
    materialInspector.drawList(materials, "##materialPresets", PresetMaterial());
    EXPECT_TRUE(ImGui::IsPopupOpen(materialInspector.newPresetPopupId));
    drawCallInspector.drawList(drawCalls, materials);
    EXPECT_TRUE(ImGui::IsPopupOpen(drawCallInspector.base.newPresetPopupId));
  });
  EXPECT_FALSE(drawCallInspector.openNewPresetPopup);
  EXPECT_TRUE(drawCallInspector.base.selectedPresetName.empty());
  EXPECT_EQ(drawCallInspector.templatePreset.filter, call);
  EXPECT_EQ(drawCallInspector.templatePreset.mask.attribute, ~0ull);

  drawCallInspector.base.pendingDeleteName = "q";
  frame([&] { drawCallInspector.drawList(drawCalls, materials); });
  EXPECT_EQ(drawCalls.presetLibrary.presets.count("q"), 0u);
  EXPECT_EQ(drawCalls.seenFilterCount(), 0u);
  EXPECT_EQ(drawCallInspector.templatePreset.filter, DrawCallFilter());  // reset after a change
}

// The library buttons with file dialogs that answer a folder or a file that cannot be
// replaced: no crash, the library as the editor leaves it (emptied before a load), the
// old file whole, and the reason shown under the buttons.
TEST_F(ImGuiFrames, LibraryButtonsReportFileFaults) {
  platform::testing::TempFolder temp;
  std::filesystem::create_directory(temp / "folder.json");
  MaterialLibrary library;
  library.presets["kept"] = PresetMaterial();
  PresetLibraryInspector inspector;
  std::filesystem::path chosen = temp / "folder.json";
  inspector.dialogs = {[&] { return chosen; }, [&] { return chosen; }};
  ImGuiID load = 0, save = 0;
  const auto body = [&] {
    inspector.drawList(library, "##materialPresets", PresetMaterial());
    load = ImGui::GetID("Load library");
    save = ImGui::GetID("Save library");
  };
  windowSize = ImVec2(500, 300);
  const std::optional<ImVec2> loadAt = locate(body, load);
  const std::optional<ImVec2> saveAt = locate(body, save);
  ASSERT_TRUE(loadAt && saveAt);

  ::testing::internal::CaptureStderr();
  click(body, *loadAt);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(library.presets.empty());
  EXPECT_EQ(inspector.libraryPath, chosen);
  EXPECT_EQ(inspector.fileMessage.rfind("Unable to read file at " + chosen.string(), 0), 0u) << inspector.fileMessage;
  EXPECT_NE(text(body).find(inspector.fileMessage), std::string::npos);

  // A save over a folder fails; one whose new file cannot be made keeps the old file.
  library.presets["new"] = PresetMaterial();
  ::testing::internal::CaptureStderr();
  click(body, *saveAt);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(inspector.fileMessage.rfind("Unable to save file to " + chosen.string(), 0), 0u) << inspector.fileMessage;
  EXPECT_TRUE(std::filesystem::is_directory(chosen));
  chosen = temp / "library.json";
  std::ofstream(chosen) << "old";
  std::filesystem::create_directory(temp / "library.json.temp");
  ::testing::internal::CaptureStderr();
  click(body, *saveAt);
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(inspector.fileMessage.empty());
  std::ifstream old(chosen);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");

  // A save that works clears the message, and loading its file gives the library back.
  std::filesystem::remove(temp / "library.json.temp");
  click(body, *saveAt);
  EXPECT_TRUE(inspector.fileMessage.empty()) << inspector.fileMessage;
  library.presets.clear();
  click(body, *loadAt);
  EXPECT_TRUE(inspector.fileMessage.empty());
  EXPECT_EQ(library.presets.count("new"), 1u);
}

}  // namespace
