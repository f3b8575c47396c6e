// The game editor drawn through Dear ImGui frames without a window, over configurations,
// a State and a workload made here: its controls change the records and raise the
// change flags the host hands on, the user configuration is brought into its ranges and
// marked for saving, the plots read the frame timers, a right click on the picture picks
// the calls under it, and the texture tab's dialogs start and stop dumping.
#include "vyre/gui/game_editor.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "imgui_frames.h"
#include "platform/testing/temp_folder.h"
#include "vyre/gpu/render_interface.h"
#include "vyre/hle/draw_call_picking.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/textures/texture_request_tracker.h"

namespace Vyre {
namespace {

// A device that only answers the editor's queries.
struct FakeDevice final : RenderDevice {
  std::unique_ptr<RenderDescriptorSet> createDescriptorSet(const RenderDescriptorSetSpec&) override { return {}; }
  std::unique_ptr<RenderShader> createShader(const void*, uint64_t, const char*, RenderShaderEncoding) override {
    return {};
  }
  std::unique_ptr<RenderSampler> createSampler(const RenderSamplerSpec&) override { return {}; }
  std::unique_ptr<RenderPipeline> createComputePipeline(const RenderComputePipelineSpec&) override { return {}; }
  std::unique_ptr<RenderPipeline> createGraphicsPipeline(const RenderGraphicsPipelineSpec&) override { return {}; }
  std::unique_ptr<RenderPipeline> createRaytracingPipeline(const RenderRayPipelineSpec&,
                                                           const RenderPipeline*) override {
    return {};
  }
  std::unique_ptr<RenderCommandQueue> createCommandQueue(RenderQueueKind) override { return {}; }
  std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferSpec&) override { return {}; }
  std::unique_ptr<RenderTexture> createTexture(const RenderTextureSpec&) override { return {}; }
  std::unique_ptr<RenderAccelerationStructure> createAccelerationStructure(const RenderStructureSpec&) override {
    return {};
  }
  std::unique_ptr<RenderPool> createPool(const RenderPoolSpec&) override { return {}; }
  std::unique_ptr<RenderPipelineLayout> createPipelineLayout(const RenderLayoutSpec&) override { return {}; }
  std::unique_ptr<RenderCommandFence> createCommandFence() override { return {}; }
  std::unique_ptr<RenderCommandSemaphore> createCommandSemaphore() override { return {}; }
  std::unique_ptr<RenderFramebuffer> createFramebuffer(const RenderFramebufferSpec&) override { return {}; }
  void setBottomLevelASBuildInfo(RenderBottomLevelBuildInfo&, const RenderBottomLevelMesh*, uint32_t, bool,
                                 bool) override {}
  void setTopLevelASBuildInfo(RenderTopLevelBuildInfo&, const RenderTopLevelInstance*, uint32_t, bool, bool) override {}
  void setShaderBindingTableInfo(RenderBindingTableInfo&, const RenderBindingTableGroups&, const RenderPipeline*,
                                 RenderDescriptorSet* const*) override {}
  const RenderDeviceFeatures& getCapabilities() const override { return features; }
  const RenderAdapterInfo& getDescription() const override { return adapter; }
  uint32_t getSampleCountsSupported(RenderPixelFormat format) const override {
    return format == RenderPixelFormat::D32_FLOAT ? depthSamples : colorSamples;
  }
  bool reservedQueryA() const override { return false; }
  bool reservedQueryB() const override { return false; }

  RenderDeviceFeatures features;
  RenderAdapterInfo adapter;
  uint32_t colorSamples = 1 | 2 | 4;
  uint32_t depthSamples = 1 | 2 | 4 | 8;
};

constexpr float kWidth = 800, kHeight = 1400;

struct GameEditorTest : testing::ImGuiFrames {
  GameEditorTest() {
    ImGui::GetIO().DisplaySize = ImVec2(kWidth + 400, kHeight);
    device.features.sampleLocations = true;
    device.adapter.vendor = 0x10005;
    // One rectangle call covering the native frame's centre.
    workload.framebufferPairs.resize(1);
    workload.framebufferPairCount = 1;
    workload.framebufferPairs[0].addProjection(0, ProjectionType::Rectangle);
    DrawCall call;
    call.rect = FixedRect(600, 440, 680, 520);
    workload.framebufferPairs[0].addDrawCall(call);
    workload.drawCallCounter = 1;
    dialogs.pickFolder = [this] {
      folderAsks++;
      return folderAnswer;
    };
    dialogs.openFile = [this](const std::vector<FileDialogFilter>& filters) {
      EXPECT_EQ(filters.size(), 1u);
      EXPECT_EQ(filters[0].name, "VYZ Files");
      EXPECT_EQ(filters[0].pattern, "vyz");
      openAsks++;
      if (openAnswers.empty()) {
        return std::filesystem::path();
      }
      std::filesystem::path answer = openAnswers.front();
      openAnswers.erase(openAnswers.begin());
      return answer;
    };
  }

  GameEditorInputs inputs() {
    GameEditorInputs in{state, user, emulator, enhancement, vi, workload, tileCopies, dialogs};
    in.textureDumps = &dumps;
    in.device = &device;
    in.shaders = shaderSet;
    in.ubershadersOnly = &ubershadersOnly;
    in.ubershadersVisible = &ubershadersVisible;
    in.timers.present = &presentTimer;
    in.pictureArea = [] { return GamePictureArea{kWidth, 0, 400, 300, 2, 2}; };
    in.inspectorOpened = &inspectorOpened;
    return in;
  }
  // The editor's window over the left part of the display; the right part is the picture.
  void editor() {
    GameEditorInputs in = inputs();
    changes = drawGameEditor(in);
    // For the next frame: the window's place cannot be given before it, since the picking
    // popup's draw takes the next window's settings.
    ImGui::SetWindowPos("Game editor", ImVec2(0, 0));
    ImGui::SetWindowSize("Game editor", ImVec2(kWidth, kHeight));
  }
  void draw(ImVec2 pointer = ImVec2(-1, -1), bool leftDown = false) {
    frame([&] { editor(); }, pointer, leftDown);
  }

  // The id of a widget of the editor window under the given id scopes.
  static ImGuiID idOf(std::initializer_list<const char*> path, const char* window = "Game editor") {
    // A popup's window is told by its name alone.
    ImGuiID id = ImHashStr(window);
    for (const ImGuiWindow* open : GImGui->Windows) {
      if (std::strcmp(open->Name, window) == 0) {
        id = open->IDStack.empty() ? open->ID : open->IDStack.front();
      }
    }
    for (const char* part : path) {
      id = ImHashStr(part, 0, id);
    }
    return id;
  }
  static ImGuiID tabItem(const char* tab, const char* label) { return idOf({"##tabs", tab, label}); }
  // Where the pointer hovers the widget: a few columns of the window, top to bottom.
  std::optional<ImVec2> find(ImGuiID id) {
    for (float x : {12.0f, 40.0f, 70.0f, 120.0f, 300.0f, 400.0f, 486.0f, 509.0f}) {
      for (float y = 2; y < kHeight; y += 3) {
        draw(ImVec2(x, y));
        if (GImGui->HoveredId == id) {
          return ImVec2(x, y);
        }
      }
    }
    return std::nullopt;
  }
  // Presses and releases the left button on the widget; the changes of the release.
  GameEditorChanges press(ImGuiID id) {
    const std::optional<ImVec2> at = find(id);
    EXPECT_TRUE(at.has_value()) << "no widget of id " << id;
    if (!at) {
      return {};
    }
    draw(*at, true);
    GameEditorChanges pressed = changes;
    draw(*at, false);
    pressed.user |= changes.user;
    pressed.resolution |= changes.resolution;
    pressed.enhancement |= changes.enhancement;
    pressed.emulator |= changes.emulator;
    pressed.multisamplingChanged |= changes.multisamplingChanged;
    return pressed;
  }
  // Opens a combo of the Configuration tab and chooses its item `index` (`item`): each
  // item of a list combo has an id scope of its index.
  GameEditorChanges choose(const char* combo, int index, const char* item) {
    press(tabItem("Configuration", combo));
    const ImGuiID scope = ImHashData(&index, sizeof(index), idOf({}, "##Combo_00"));
    return press(ImHashStr(item, 0, scope));
  }
  void openTab(const char* tab) {
    press(idOf({"##tabs", tab}));
    draw();
  }
  // The text of one frame of the editor. Its window's end ends any log, so the log goes
  // to a file, which the end closes.
  std::string shown() {
    const std::filesystem::path file = logFolder.path() / "shown.txt";
    std::filesystem::remove(file);  // the log appends
    frame(
        [&] {
          ImGui::LogToFile(64, file.c_str());
          editor();
        },
        pointerForLog);
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  }

  platform::testing::TempFolder logFolder;
  ImVec2 pointerForLog{-1, -1};
  std::vector<uint8_t> rdram = std::vector<uint8_t>(0x1000);
  State state{rdram.data(), static_cast<uint32_t>(rdram.size()), nullptr, nullptr};
  UserConfiguration user;
  EmulatorConfiguration emulator;
  EnhancementConfiguration enhancement;
  ViRegisters vi;
  Workload workload;
  TileCopyLookup tileCopies;
  FileDialogs dialogs;
  TextureRequestTracker dumps;
  FakeDevice device;
  BuiltinShaderSet* shaderSet = nullptr;
  std::atomic<bool> ubershadersOnly{false}, ubershadersVisible{true};
  ProfilingTimer presentTimer{4};
  bool inspectorOpened = false;
  GameEditorChanges changes;
  std::filesystem::path folderAnswer;
  int folderAsks = 0;
  std::vector<std::filesystem::path> openAnswers;
  size_t openAsks = 0;
};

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

}  // namespace
}  // namespace Vyre
