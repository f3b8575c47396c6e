#include "vyre/gui/preset_inspector.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "imgui_frames.h"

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

}  // namespace
