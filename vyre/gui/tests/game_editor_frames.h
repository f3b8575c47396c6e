#pragma once

// The game editor in Dear ImGui frames without a window, over configurations, a State and
// a workload of its own, for the editor's tests: its window on the left of the display,
// the game picture on the right, widgets found by their ids and pressed with the pointer,
// and the text of a frame.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "imgui_frames.h"
#include "platform/testing/temp_folder.h"
#include "vyre/gpu/render_interface.h"
#include "vyre/gui/game_editor.h"
#include "vyre/gui/preset_inspector.h"
#include "vyre/textures/texture_request_tracker.h"

namespace Vyre::testing {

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

inline constexpr float kWidth = 800, kHeight = 1400;

struct GameEditorFrames : ImGuiFrames {
  GameEditorFrames() {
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
    in.textureCache = textureCache;
    in.drawCallPresets = &drawCallPresets;
    in.device = &device;
    in.shaders = shaderSet;
    in.ubershadersOnly = &ubershadersOnly;
    in.ubershadersVisible = &ubershadersVisible;
    in.timers.present = &presentTimer;
    in.timers.updateScreenApi = &updateScreenApiTimer;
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
  // The id scope of the child window whose name begins with `prefix`.
  static ImGuiID childScope(const char* prefix) {
    for (const ImGuiWindow* open : GImGui->Windows) {
      if (std::strncmp(open->Name, prefix, std::strlen(prefix)) == 0) {
        return open->IDStack.empty() ? open->ID : open->IDStack.front();
      }
    }
    return 0;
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
  GuestTextureCache* textureCache = nullptr;
  DrawCallLibraryInspector drawCallPresets;
  FakeDevice device;
  BuiltinShaderSet* shaderSet = nullptr;
  std::atomic<bool> ubershadersOnly{false}, ubershadersVisible{true};
  ProfilingTimer presentTimer{4};
  ProfilingTimer updateScreenApiTimer{4};
  bool inspectorOpened = false;
  GameEditorChanges changes;
  std::filesystem::path folderAnswer;
  int folderAsks = 0;
  std::vector<std::filesystem::path> openAnswers;
  size_t openAsks = 0;
};

}  // namespace Vyre::testing
