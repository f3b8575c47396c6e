// The game editor drawn through Dear ImGui frames without a window, over configurations,
// a State and a workload made here: its controls change the records and raise the
// change flags the host hands on, the user configuration is brought into its ranges and
// marked for saving, the plots read the frame timers, a right click on the picture picks
// the calls under it, and the texture tab's dialogs start and stop dumping.
#include "vyre/gui/game_editor.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game_editor_frames.h"
#include "platform/testing/temp_folder.h"
#include "vyre/gpu/render_interface.h"
#include "vyre/hle/draw_call_matching.h"
#include "vyre/hle/draw_call_picking.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/textures/texture_request_tracker.h"

namespace Vyre {
namespace {

struct GameEditorTest : testing::GameEditorFrames {};
using testing::FakeDevice;
using testing::kHeight;
using testing::kWidth;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(GameEditorTest, CombosRaiseTheirOwnFlagAndMarkTheConfigurationForSaving) {
  draw();
  EXPECT_FALSE(changes.user || changes.resolution || changes.enhancement || changes.emulator);
  EXPECT_FALSE(state.configurationEdited()) << "nothing edited yet";

  GameEditorChanges got = choose("Filtering", 1, "Linear");
  EXPECT_EQ(user.filtering, FilteringMode::Linear);
  EXPECT_TRUE(got.user);
  EXPECT_FALSE(got.resolution);
  EXPECT_TRUE(state.configurationEdited());

  state.clearConfigurationEdited();
  EXPECT_FALSE(contains(shown(), "Resolution Multiplier"));
  got = choose("Resolution Mode", 2, "Manual");
  EXPECT_EQ(user.resolution, ResolutionMode::Manual);
  EXPECT_TRUE(got.resolution);
  EXPECT_FALSE(got.user);
  EXPECT_TRUE(state.configurationEdited());
  EXPECT_TRUE(contains(shown(), "Resolution Multiplier")) << "shown while the mode is Manual";

  // The graphics API's notes: one the platform lacks, then one that needs a restart.
  choose("Graphics API", 0, "D3D12");
  EXPECT_TRUE(contains(shown(), "This API is not available on this platform!"));
  choose("Graphics API", 1, "Vulkan");
  EXPECT_EQ(user.graphicsAPI, GraphicsAPI::Vulkan);
  EXPECT_FALSE(contains(shown(), "This API is not available"));
  EXPECT_FALSE(contains(shown(), "You must restart"));
  // Hardware resolve follows into the shader set at once.
  BuiltinShaderSet shaders(false, true);
  shaderSet = &shaders;
  choose("Hardware Resolve", 0, "Disabled");
  EXPECT_FALSE(shaders.hardwareResolve);
  choose("Hardware Resolve", 2, "Automatic");
  EXPECT_TRUE(shaders.hardwareResolve);
  shaderSet = nullptr;
  choose("Color Format", 1, "High");
  EXPECT_TRUE(contains(shown(), "You must restart the application for this change to be applied."));
  choose("Color Format", 2, "Automatic");
  EXPECT_FALSE(contains(shown(), "You must restart"));
}

TEST_F(GameEditorTest, AnEditBringsTheConfigurationIntoItsRanges) {
  // The step buttons take the downsample multiplier below its range: it is clamped back.
  GameEditorChanges got = press(idOf({"##tabs", "Configuration", "Downsample Multiplier", "-"}));
  EXPECT_TRUE(got.user);
  EXPECT_EQ(user.downsampleMultiplier, 1);
  press(idOf({"##tabs", "Configuration", "Downsample Multiplier", "+"}));
  EXPECT_EQ(user.downsampleMultiplier, 2);
  // A typed multiplier past the range is clamped after the window.
  user.resolution = ResolutionMode::Manual;
  press(tabItem("Configuration", "Resolution Multiplier"));
  ImGui::GetIO().AddInputCharactersUTF8("99");
  draw();
  EXPECT_TRUE(changes.resolution);
  EXPECT_FALSE(changes.user);
  EXPECT_EQ(user.resolutionMultiplier, 32.0);
  draw(ImVec2(kWidth + 100, 700), true);  // a click on the picture ends the typing
  draw(ImVec2(kWidth + 100, 700), false);
  // Values out of range stay until an edit, which clamps every field.
  user.resolution = ResolutionMode::Manual;
  user.resolutionMultiplier = 100.0;
  user.refreshRateTarget = 5;
  draw();
  EXPECT_EQ(user.resolutionMultiplier, 100.0);
  got = press(tabItem("Configuration", "Three-Point Filtering"));
  EXPECT_TRUE(got.user);
  EXPECT_FALSE(user.threePointFiltering);
  EXPECT_EQ(user.resolutionMultiplier, 32.0);
  EXPECT_EQ(user.refreshRateTarget, 10);
}

TEST_F(GameEditorTest, AntialiasingOffersTheLevelsBothTargetsSample) {
  // Colour targets sample up to 4, depth up to 8: no MSAA 8X.
  press(tabItem("Configuration", "Antialiasing"));
  EXPECT_FALSE(find(idOf({"MSAA 8X"}, "##Combo_00")).has_value());
  GameEditorChanges got = press(idOf({"MSAA 4X"}, "##Combo_00"));
  EXPECT_EQ(user.antialiasing, Antialiasing::MSAA4X);
  EXPECT_TRUE(got.user);
  EXPECT_TRUE(got.multisamplingChanged);
  // The current level again: handed on, the multisampling left alone.
  press(tabItem("Configuration", "Antialiasing"));
  got = press(idOf({"MSAA 4X"}, "##Combo_00"));
  EXPECT_TRUE(got.user);
  EXPECT_FALSE(got.multisamplingChanged);
  // Without sample locations the combo does not open.
  device.features.sampleLocations = false;
  got = press(tabItem("Configuration", "Antialiasing"));
  EXPECT_FALSE(find(idOf({"None"}, "##Combo_00")).has_value());
  EXPECT_FALSE(got.user);
}

TEST_F(GameEditorTest, TheLowerSectionsRaiseTheirFlagsOrNone) {
  struct Case {
    const char* label;
    bool* field;
    bool emulator, enhancement;
  };
  const Case cases[] = {
      {"Render to RAM", &emulator.renderToRAM, true, false},
      {"Post Blend Noise Negative", &emulator.postBlendNoiseNegative, true, false},
      {"Scale LOD", &enhancement.scaleLOD, false, true},
      {"Fix LR with Scissor", &enhancement.fixRectLR, false, true},
      {"Force Branch", &enhancement.forceBranch, false, false},
      {"Framebuffer Fast Path", &enhancement.framebufferFastPath, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const bool before = *c.field;
    const GameEditorChanges got = press(tabItem("Configuration", c.label));
    EXPECT_NE(*c.field, before);
    EXPECT_EQ(got.emulator, c.emulator);
    EXPECT_EQ(got.enhancement, c.enhancement);
    EXPECT_FALSE(got.user || got.resolution);
  }
  EXPECT_FALSE(state.configurationEdited()) << "only the user configuration is saved";
  const GameEditorChanges got = choose("Mode##Presentation", 2, "Present Early");
  EXPECT_EQ(enhancement.presentationMode, PresentationMode::PresentEarly);
  EXPECT_TRUE(got.enhancement);
}

TEST_F(GameEditorTest, TheSceneLightSwitchTurnsTheEstimationOnAndOff) {
  EXPECT_FALSE(state.sceneEstimation().estimateLights);
  const GameEditorChanges got = press(tabItem("Configuration", "Estimate Scene Lights"));
  EXPECT_TRUE(state.sceneEstimation().estimateLights);
  EXPECT_EQ(state.sceneEstimation().lightIntensity, 1.5f) << "the other settings kept";
  EXPECT_FALSE(got.user || got.enhancement);
  press(tabItem("Configuration", "Estimate Scene Lights"));
  EXPECT_FALSE(state.sceneEstimation().estimateLights);
}

// The plot of each history starts at its oldest sample; the averages are the timers'.
TEST_F(GameEditorTest, TheRenderTabPlotsAndAveragesTheFrameTimers) {
  // Of the four samples the oldest, in slot 1, is the one above 0.
  presentTimer.commit();
  while (presentTimer.total() == 0) {
    presentTimer.start();
    presentTimer.stop();
  }
  presentTimer.commit();
  presentTimer.resetTotal();
  for (int i = 0; i < 3; i++) {
    presentTimer.commit();
  }
  ASSERT_EQ(presentTimer.sampleIndex(), 1u);
  state.timers().displayList.commit();
  openTab("Render");
  const std::string all = shown();
  char line[128];
  std::snprintf(line, sizeof(line), "Average Present (OS): %fms (%.1f FPS)", presentTimer.average(),
                1000.0 / presentTimer.average());
  EXPECT_TRUE(contains(all, line)) << line << " in " << all;
  EXPECT_TRUE(contains(all, "Average Display List (CPU):"));
  EXPECT_FALSE(contains(all, "Average Display List (API)")) << "a history the host lacks is left out";
  EXPECT_TRUE(contains(all, "Vendor ID: 0x00010005"));
  EXPECT_TRUE(contains(all, "Sample Locations: 1"));
  EXPECT_TRUE(contains(all, "Raytracing: 0"));
  // Hovering the left end of the present plot shows its oldest sample.
  const std::optional<ImVec2> plot = find(idOf({"##tabs", "Render", "Present", "##ms"}));
  ASSERT_TRUE(plot.has_value());
  pointerForLog = ImVec2(12, plot->y + 4);  // inside the frame's padding
  const std::string tip = shown();
  char oldest[64];
  std::snprintf(oldest, sizeof(oldest), "0: %8.4g", presentTimer.sampleData()[presentTimer.sampleIndex()]);
  EXPECT_TRUE(contains(tip, oldest)) << oldest << " in " << tip;
  // The screen update's submission starts hidden and is shown from its switch.
  pointerForLog = ImVec2(-1, -1);
  EXPECT_TRUE(contains(shown(), "[ ] Update Screen (API)\n[x] Update Screen (VI Changed)"));
  press(idOf({"##tabs", "Render", "Update Screen (API)", "Update Screen (API)"}));
  EXPECT_TRUE(find(idOf({"##tabs", "Render", "Update Screen (API)", "##ms"})).has_value());
  EXPECT_TRUE(contains(shown(), "[x] Update Screen (API)\nms"));
  // The ubershader switches are stored every frame.
  press(tabItem("Render", "Ubershaders Only"));
  EXPECT_TRUE(ubershadersOnly.load());
  EXPECT_TRUE(ubershadersVisible.load());
}

TEST_F(GameEditorTest, ARightClickOnThePicturePicksTheCallsAtItsNativePoint) {
  // The centre of any picture is the native frame's centre.
  for (const GamePictureArea& area :
       {GamePictureArea{0, 0, 640, 480, 1, 1}, GamePictureArea{100, 50, 1920, 1080, 3, 2}}) {
    float x = 0, y = 0;
    nativePointOf(area, area.x + area.width / 2, area.y + area.height / 2, x, y);
    EXPECT_EQ(x, 160.0f);
    EXPECT_EQ(y, 120.0f);
  }
  float x = 0, y = 0;
  nativePointOf({0, 0, 640, 480, 2, 1}, 640, 0, x, y);  // the aspect doubles the horizontal offset
  EXPECT_EQ(x, 160.0f + 320.0f);
  EXPECT_EQ(y, 0.0f);

  ImGuiIO& io = ImGui::GetIO();
  const ImVec2 centre(kWidth + 200, 150);
  // On the editor's window Dear ImGui keeps the click: nothing is picked.
  draw(ImVec2(100, 100));
  io.MouseDown[1] = true;
  draw(ImVec2(100, 100));
  io.MouseDown[1] = false;
  draw(ImVec2(100, 100));
  EXPECT_TRUE(state.debugger().callCandidates.empty());
  draw(centre);
  io.MouseDown[1] = true;
  draw(centre);
  io.MouseDown[1] = false;
  EXPECT_EQ(state.debugger().callCandidates, (std::vector<CallCandidate>{{0, 0, 0}}));
  draw(centre);
  EXPECT_EQ(state.debugger().callCandidates.size(), 1u) << "the popup is open";
}

TEST_F(GameEditorTest, OpeningTheInspectorStartsWithTheFreeCameraOff) {
  state.debugger().freeCamera.enabled = true;
  inspectorOpened = true;
  draw();
  EXPECT_FALSE(state.debugger().freeCamera.enabled);
  EXPECT_FALSE(inspectorOpened);
  // Switched on, the camera follows the pointer, which is at no place without a mouse.
  state.debugger().freeCamera.enabled = true;
  draw(ImVec2(kWidth + 30.7f, 40.2f));
  EXPECT_EQ(state.lastPointerPosition[0], static_cast<int32_t>(kWidth) + 30);
  EXPECT_EQ(state.lastPointerPosition[1], 40);
  draw(ImVec2(-FLT_MAX, -FLT_MAX));
  EXPECT_EQ(state.lastPointerPosition[0], 0);
  EXPECT_EQ(state.lastPointerPosition[1], 0);
}

TEST_F(GameEditorTest, DumpingStartsInTheChosenFolderAndACancelledDialogLeavesItOff) {
  platform::testing::TempFolder folder;
  openTab("Textures");
  dumps.dumpedHashes = {1, 2};
  press(tabItem("Textures", "Start dumping textures"));
  EXPECT_EQ(folderAsks, 1);
  EXPECT_TRUE(dumps.dumpFolder.empty()) << "cancelled";
  EXPECT_TRUE(dumps.dumpedHashes.empty());
  folderAnswer = folder.path();
  press(tabItem("Textures", "Start dumping textures"));
  EXPECT_EQ(dumps.dumpFolder, folder.path());
  press(tabItem("Textures", "Stop dumping textures"));
  EXPECT_TRUE(dumps.dumpFolder.empty());
  EXPECT_EQ(folderAsks, 2);
  // "Load packs" asks until a dialog is cancelled; the first one cancelled asks once.
  press(tabItem("Textures", "Load packs"));
  EXPECT_EQ(openAsks, 1u);
  openAnswers = {"a.vyz", "b.vyz"};
  press(tabItem("Textures", "Load packs"));
  EXPECT_EQ(openAsks, 4u);
  // Without any pack the properties are not shown.
  const std::string all = shown();
  EXPECT_FALSE(contains(all, "Default Shift"));
  EXPECT_FALSE(contains(all, "Unload textures"));
}

// A call chosen in the picker opens in the Debugger tab, and its "Create draw call mod"
// starts a draw-call preset that tests every attribute of the call.
TEST_F(GameEditorTest, ACallsPresetIsStartedFromTheDebuggerTab) {
  DrawCall& call = workload.framebufferPairs[0].projections[0].drawCalls[0].call;
  call.otherMode = {0x0C192078, 0xEF082C30};
  call.geometryMode.word = 0x22205;
  DebuggerState& debugger = state.debugger();
  debugger.focusPending = true;  // as a choice in the picker leaves it
  draw();                        // the tab bar's first frame shows its first tab
  draw();
  EXPECT_FALSE(debugger.focusPending) << "the Debugger tab was selected and drew the call";
  int zero = 0;
  ImGuiID id = childScope("Game editor/##debugger");
  ASSERT_NE(id, 0u);
  for (int level = 0; level < 3; level++) {  // the pair's, the projection's and the call's scopes
    id = ImHashData(&zero, sizeof(zero), id);
  }
  press(ImHashStr("Create draw call mod", 0, id));
  const DrawCallFilter want = buildDrawCallFilter(call, workload);
  EXPECT_EQ(drawCallPresets.templatePreset.filter.otherModeL, want.otherModeL);
  EXPECT_EQ(drawCallPresets.templatePreset.filter.otherModeH, want.otherModeH);
  EXPECT_EQ(drawCallPresets.templatePreset.filter.geometryMode, 0x22205u);
  EXPECT_TRUE(drawCallPresets.openNewPresetPopup);
}

}  // namespace
}  // namespace Vyre
