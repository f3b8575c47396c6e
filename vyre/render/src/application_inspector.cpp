// The application's side of the developer inspector: F1 makes and destroys it, the Gfx
// Thread's pass builds one inspector frame with the game editor and the preset
// libraries' windows, and what the editor changed is handed on to the renderer once the
// frame has ended.

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "vyre/gui/platform_file_dialogs.h"
#include "vyre/render/application.h"
#include "vyre/render/renderer_hooks.h"
#include "vyre/render/vi_presenter.h"

namespace Vyre {
namespace {

// The editor's window down the left of the game window until the layout file places it
// (Dear ImGui then takes neither), leaving the bottom of the picture free.
void placeGameEditorAtFirstUse() {
  constexpr float kMargin = 16, kWidth = 540, kHeightShare = 0.8f;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  if (!(display.x > 0 && display.y > 0)) {
    return;  // a window without a size yet (minimised): placed once it has one
  }
  ImGui::SetWindowPos("Game editor", ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
  ImGui::SetWindowSize(
      "Game editor",
      ImVec2(std::max(kMargin, std::min(kWidth, display.x - 2 * kMargin)), std::max(kMargin, display.y * kHeightShare)),
      ImGuiCond_FirstUseEver);
}

}  // namespace

void Application::toggleInspector() {
  if (!userConfig.developerMode) {
    std::printf("Inspector is not available: developer mode is not enabled in the configuration.\n");
    std::fflush(stdout);
    return;
  }
  if (presentRing == nullptr) {
    return;
  }
  std::lock_guard lock(presentRing->inspectorMutex);
  if (presentRing->inspector != nullptr) {
    presentRing->inspector.reset();
  } else {
    presentRing->inspector =
        std::make_unique<Inspector>(device.get(), swapChain.get(), chosenApi.value_or(GraphicsAPI::Vulkan),
                                    appWindow != nullptr ? appWindow->sdlWindow : nullptr);
    if (!paths.dataDirectory.empty()) {
      presentRing->inspector->setIniFilename(paths.inspectorLayoutFile);
    }
    inspectorOpened = true;
  }
  requestRedraw();
}

void Application::takeTileCopies() {
  // The workload thread holds the framebuffers while it renders: the last copies read
  // stay until they are free again.
  std::unique_lock lock(sharedState->framebufferMutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    return;
  }
  inspectorTileCopies.clear();
  for (const auto& [id, tile] : sharedState->framebufferTiles.tiles()) {
    inspectorTileCopies[id] = TileCopyInfo{tile.address, tile.left, tile.top, tile.width, tile.height};
  }
}

GameEditorInputs Application::gameEditorInputs(const Inspector& inspector, const ViRegisters& vi,
                                               const TileCopyLookup& tileCopies, const FileDialogs& dialogs) {
  WorkloadRing& ring = state->workloadRing();
  GameEditorInputs inputs{
      *state,     userConfig, emulatorConfig, enhancementConfig, vi, ring.slot(ring.lastWrittenIndex()),
      tileCopies, dialogs};
  inputs.textureCache = textureCache.get();
  inputs.textureDumps = textureRequests();
  inputs.drawCallPresets = &presetEditors.drawCalls;
  inputs.device = device.get();
  inputs.shaders = shaderLibrary.get();
  if (workloadProcessor != nullptr) {
    inputs.ubershadersOnly = &workloadProcessor->ubershadersOnly;
    inputs.ubershadersVisible = &workloadProcessor->ubershadersVisible;
  }
  inputs.runningApi = inspector.graphicsAPI;
  inputs.osRefreshRate = appWindow != nullptr ? appWindow->refreshRate.load() : 0;
  inputs.swapChainRefreshRate = swapChain != nullptr ? swapChain->getRefreshRate() : 0;
  inputs.specializedShaderCount = shaderStore != nullptr ? shaderStore->compiledCount() : 0;
  inputs.timers = {&presentRing->presentTimer, &displayListTimer, &screenUpdateTimer};
  // Where the present pass shows the VI picture in the swap chain, at the resolution scale
  // of the frame being rendered.
  inputs.pictureArea = [this, vi] {
    std::array<float, 4> scale;
    {
      std::lock_guard lock(sharedState->lock);
      scale = sharedState->changeScale;
    }
    const uint32_t downsample = static_cast<uint32_t>(std::max(1, userConfig.downsampleMultiplier));
    const RenderViewport shown =
        viOutputRect(swapChain->getWidth(), swapChain->getHeight(), vi, scale, downsample).viewport;
    return GamePictureArea{shown.x, shown.y, shown.width, shown.height, scale[0], scale[1]};
  };
  inputs.inspectorOpened = &inspectorOpened;
  return inputs;
}

void Application::runInspectorFrame() {
  if (!userConfig.developerMode || presentRing == nullptr || state == nullptr) {
    return;
  }
  const ViRegisters vi = readViRegisters();
  takeTileCopies();
  const TileCopyLookup tileCopies = [this](uint64_t id) -> std::optional<TileCopyInfo> {
    const auto found = inspectorTileCopies.find(id);
    return found != inspectorTileCopies.end() ? std::optional(found->second) : std::nullopt;
  };
  GameEditorChanges changes;
  {
    std::lock_guard lock(presentRing->inspectorMutex);
    Inspector* inspector = presentRing->inspector.get();
    if (inspector == nullptr) {
      return;
    }
    const FileDialogs dialogs = platformFileDialogs(inspector->context());
    inspector->newFrame();
    GameEditorInputs inputs = gameEditorInputs(*inspector, vi, tileCopies, dialogs);
    changes = drawGameEditor(inputs);
    placeGameEditorAtFirstUse();
    drawPresetWindows(presetEditors, *state, dialogs);
    inspector->endFrame();
  }
  handOnEditorChanges(changes);
  // The new GUI goes out with the next screen update even when the picture is the same.
  requestRedraw();
}

void Application::handOnEditorChanges(const GameEditorChanges& changes) {
  if (changes.multisamplingChanged) {
    rebuildMultisampling();
  }
  if (changes.user || changes.resolution) {
    publishUserConfiguration(changes.resolution);
  }
  if (changes.enhancement || changes.emulator) {
    std::lock_guard lock(sharedState->lock);
    if (changes.enhancement) {
      sharedState->enhancementConfig = enhancementConfig;
    }
    if (changes.emulator) {
      sharedState->emulatorConfig = emulatorConfig;
    }
  }
}

}  // namespace Vyre
