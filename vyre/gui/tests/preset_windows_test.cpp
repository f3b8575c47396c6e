// The preset libraries' windows beside the game editor: one each, collapsed at first, the
// draw-call library's uncollapsed by a call's "create a preset", and the library files
// chosen through the host's dialogs with the JSON filter.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <fstream>
#include <functional>
#include <optional>

#include "imgui_frames.h"
#include "platform/testing/temp_folder.h"
#include "vyre/gui/preset_windows.h"

namespace Vyre {
namespace {

struct PresetWindowsTest : testing::ImGuiFrames {
  std::function<void()> body() {
    return [this] { drawPresetWindows(editors, state, dialogs); };
  }
  void draw(ImVec2 pointer = ImVec2(-1, -1), bool leftDown = false) { frame(body(), pointer, leftDown); }
  static const ImGuiWindow* window(const char* name) { return ImGui::FindWindowByName(name); }

  std::vector<uint8_t> rdram = std::vector<uint8_t>(0x1000);
  State state{rdram.data(), static_cast<uint32_t>(rdram.size()), nullptr, nullptr};
  PresetEditors editors;
  FileDialogs dialogs;
};

TEST_F(PresetWindowsTest, EachLibraryHasAWindowThatStartsCollapsed) {
  draw();
  draw();
  for (const char* name : {"Material library", "Draw call library", "Scene library"}) {
    const ImGuiWindow* shown = window(name);
    ASSERT_NE(shown, nullptr) << name;
    EXPECT_TRUE(shown->WasActive) << name;
    EXPECT_TRUE(shown->Collapsed) << name;
    EXPECT_GE(shown->Pos.x, 0.0f) << name << " lies on the display";
  }
}

TEST_F(PresetWindowsTest, ACallsPresetUncollapsesTheDrawCallLibraryAndAsksForItsName) {
  draw();
  DrawCallFilter filter;
  filter.combineL = 0x1234;
  editors.drawCalls.createFromDrawCall(filter);
  draw();
  draw();
  EXPECT_FALSE(window("Draw call library")->Collapsed);
  EXPECT_TRUE(window("Material library")->Collapsed);
  EXPECT_FALSE(editors.drawCalls.openNewPresetPopup) << "the name popup opened";
  EXPECT_EQ(editors.drawCalls.templatePreset.filter.combineL, 0x1234u);
}

TEST_F(PresetWindowsTest, LibraryFilesAreChosenThroughTheHostsDialogsWithTheJsonFilter) {
  platform::testing::TempFolder folder;
  const std::filesystem::path file = folder.path() / "materials.json";
  std::ofstream(file) << R"({"presets": [{"name": "Shiny", "enabled": true, "description": {}}]})";
  std::vector<FileDialogFilter> asked;
  dialogs.openFile = [&](const std::vector<FileDialogFilter>& filters) {
    asked = filters;
    return file;
  };
  draw();
  ImGui::SetWindowCollapsed("Material library", false);
  const ImGuiID load = ImHashStr("Load library", 0, ImHashStr("Material library"));
  const std::optional<ImVec2> at = locate(body(), load, 800, 600);
  ASSERT_TRUE(at.has_value());
  click(body(), *at);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].name, "JSON");
  EXPECT_EQ(asked[0].pattern, "json");
  EXPECT_EQ(state.materialLibrary.presets.count("Shiny"), 1u);
}

// The material form's light list is the State's light presets, in name order.
TEST_F(PresetWindowsTest, TheMaterialFormListsTheStatesLightPresets) {
  state.lightPresets["torch"] = LightPreset();
  state.lightPresets["candle"] = LightPreset();
  state.materialLibrary.presets["shiny"] = PresetMaterial();
  editors.materials.selectedPresetName = "shiny";
  draw();
  ImGui::SetWindowCollapsed("Material library", false);
  ImGui::SetWindowSize("Material library", ImVec2(600, 560));
  draw();
  draw();
  // The form sits below the list and its buttons: the window is scrolled down to it.
  ImGuiWindow* materials = ImGui::FindWindowByName("Material library");
  ImGui::SetScrollY(materials, materials->ScrollMax.y);
  draw();
  const ImGuiID combo = ImHashStr("Light preset", 0, ImHashStr("shiny", 0, ImHashStr("Material library")));
  const std::optional<ImVec2> at = locate(body(), combo, 800, 600);
  ASSERT_TRUE(at.has_value());
  click(body(), *at);
  // The open combo lists "Clear", then the light presets in name order.
  const ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
  ASSERT_NE(popup, nullptr);
  std::vector<float> rows;
  for (const char* item : {"Clear", "candle", "torch"}) {
    const std::optional<ImVec2> row = locate(body(), ImHashStr(item, 0, popup->ID), 800, 600);
    ASSERT_TRUE(row.has_value()) << item;
    rows.push_back(row->y);
  }
  EXPECT_LT(rows[0], rows[1]);
  EXPECT_LT(rows[1], rows[2]);
}

}  // namespace
}  // namespace Vyre
