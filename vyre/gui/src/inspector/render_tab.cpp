// The game editor's "Render" tab: the frame-time plots and averages, the texture pool,
// the shader and ubershader state, the API and the device's description and capabilities.

#include <imgui.h>

#include <iterator>

#include "game_editor_tabs.h"
#include "vyre/gpu/render_interface.h"
#include "vyre/textures/guest_texture_cache.h"

namespace Vyre {
namespace {

// One row of the frame-time table. The name serves as both the checkbox label and the ImGui ID, so
// it has to differ from row to row. The average string is used as a printf format and must take
// exactly two doubles, milliseconds first.
struct FrameTimeLine {
  const char* name;
  const char* average;  // the average's line, with the milliseconds and frames a second
  const ProfilingTimer* timer;
  bool shownAtFirst;
};

// PlotLines hands back the pointer it was given as data, so this must be a ProfilingTimer. It is
// only read here, which is why the const_cast at the call does no harm to a const timer.
float sampleAt(void* data, int index) {
  const ProfilingTimer& timer = *static_cast<const ProfilingTimer*>(data);
  return static_cast<float>(timer.sampleData()[index]);
}

// One plot a history, each with its own switch (the legend), the oldest entry first;
// the vertical axis runs from 0 to 20 ms.
void drawPlots(const FrameTimeLine* lines, size_t count) {
  const float width = ImGui::GetContentRegionAvail().x;
  for (size_t i = 0; i < count; i++) {
    const FrameTimeLine& line = lines[i];
    ImGui::PushID(line.name);
    // The switch is kept in the window's state storage, so it lasts from frame to frame without a
    // variable of its own. The ID pushed above separates the rows' "shown" keys, and shownAtFirst
    // matters only until the key exists.
    bool& shown = *ImGui::GetStateStorage()->GetBoolRef(ImGui::GetID("shown"), line.shownAtFirst);
    ImGui::Checkbox(line.name, &shown);
    if (shown && line.timer->sampleCount() > 0) {
      // PlotLines starts reading at the sampleIndex offset and wraps round at the count: with 4
      // samples and index 1 it reads 1, 2, 3, 0.
      ImGui::PlotLines("##ms", sampleAt, const_cast<ProfilingTimer*>(line.timer),
                       static_cast<int>(line.timer->sampleCount()), static_cast<int>(line.timer->sampleIndex()), "ms",
                       0.0f, 20.0f, ImVec2(width, 0));
    }
    ImGui::PopID();
  }
}

void drawAverages(const FrameTimeLine* lines, size_t count) {
  for (size_t i = 0; i < count; i++) {
    const double average = lines[i].timer->average();
    // Milliseconds become frames a second by dividing into 1000: an average of 20 ms prints as
    // 50.0 FPS.
    ImGui::Text(lines[i].average, average, 1000.0 / average);
  }
}

void drawTexturePool(GuestTextureCache& cache) {
  constexpr double kMiB = 1024.0 * 1024.0;
  // The sizes come from a single statistics call and are divided by 1024 * 1024, so 1572864 used
  // bytes print as 1.5 MB.
  const TextureMemoryStatistics pool = cache.memoryStatistics();
  ImGui::Text("Texture Pool Used: %.1f MB\n", static_cast<double>(pool.usedBytes) / kMiB);
  ImGui::Text("Texture Pool Cached: %.1f MB\n", static_cast<double>(pool.cachedBytes) / kMiB);
  ImGui::Text("Texture Pool Limit: %1.f MB\n", static_cast<double>(pool.budgetBytes) / kMiB);
  // The cache's figure is divided by 1000 to give the milliseconds printed: 2500 shows as
  // 2.500000ms.
  ImGui::Text("Average Texture Stream: %fms\n", static_cast<double>(cache.averageStreamLoadTime()) / 1000.0);
}

// Stored back every frame, changed or not.
void ubershaderSwitch(const char* label, std::atomic<bool>* value) {
  if (value == nullptr) {
    return;
  }
  // Checkbox needs a plain bool to write to, so it edits a copy of the atomic. A null pointer
  // leaves the switch out of the tab altogether.
  bool copy = value->load();
  ImGui::Checkbox(label, &copy);
  value->exchange(copy);
}

void drawDevice(const GameEditorInputs& inputs) {
  // Indexed by the numeric value of runningApi, so the order here has to follow the GraphicsAPI
  // enumerators. A value past the end prints as unknown instead of reading outside the table.
  static constexpr const char* kApis[] = {"Graphics API: D3D12", "Graphics API: Vulkan", "Graphics API: Metal"};
  const uint32_t api = static_cast<uint32_t>(inputs.runningApi);
  ImGui::Text("%s", api < std::size(kApis) ? kApis[api] : "Graphics API: Unknown");
  ImGui::Text("Display Refresh Rate (OS): %d\n", static_cast<int>(inputs.osRefreshRate));
  // Without a device the section ends after the API and the system's refresh rate, since
  // everything below is read from it.
  if (inputs.device == nullptr) {
    return;
  }
  const RenderDeviceFeatures& caps = inputs.device->getCapabilities();
  if (caps.displayTiming) {
    ImGui::Text("Display Refresh Rate (RHI): %d\n", static_cast<int>(inputs.swapChainRefreshRate));
  }
  const RenderAdapterInfo& adapter = inputs.device->getDescription();
  ImGui::Text("Vendor ID: 0x%08x", adapter.vendor);
  ImGui::Text("Driver Version: 0x%016llx", static_cast<unsigned long long>(adapter.driverVersion));
  const struct {
    const char* format;
    bool value;
  } kCapabilities[] = {
      {"Raytracing: %d", caps.raytracing},
      {"Raytracing State Update: %d", caps.raytracingStateUpdate},
      {"Sample Locations: %d", caps.sampleLocations},
      {"Descriptor Indexing: %d", caps.descriptorIndexing},
      {"Scalar Block Layout: %d", caps.scalarBlockLayout},
      {"Present Wait: %d", caps.presentWait},
      {"Display Timing: %d", caps.displayTiming},
      {"Prefer HDR: %d", caps.preferHDR},
  };
  for (const auto& capability : kCapabilities) {
    ImGui::Text(capability.format, capability.value ? 1 : 0);
  }
}

}  // namespace

void drawRenderTab(GameEditorInputs& inputs) {
  WorkloadRing& ring = inputs.state.workloadRing();
  StateTimers& state = inputs.state.timers();
  const RendererTimers& renderer = inputs.timers;
  // Rebuilt on every draw with pointers to the live timers. The rows taken from renderer hold
  // pointers that may be null, whereas the others take the address of an existing timer.
  const FrameTimeLine all[] = {
      {"Present", "Average Present (OS): %fms (%.1f FPS)\n", renderer.present, true},
      {"Renderer", "Average Renderer: %fms (%.1f FPS)\n", &ring.rendererTimer, true},
      {"Matching", "Average Matching (CPU): %fms (%.1f FPS)\n", &ring.matchingTimer, true},
      {"Workload", "Average Workload: %fms (%.1f FPS)\n", &ring.workloadTimer, true},
      {"Display List (API)", "Average Display List (API): %fms (%.1f FPS)\n", renderer.displayListApi, true},
      {"Display List (CPU)", "Average Display List (CPU): %fms (%.1f FPS)\n", &state.displayList, true},
      {"Update Screen (API)", "Average Update Screen (API): %fms (%.1f FPS)\n", renderer.updateScreenApi, false},
      {"Update Screen (VI Changed)", "Average Update Screen (VI Changed): %fms (%.1f FPS)\n", &state.viChanged, true},
      {"Update Screen (CPU)", "Average Update Screen (CPU): %fms (%.1f FPS)\n", &state.updateScreen, true},
  };
  FrameTimeLine lines[std::size(all)];
  size_t count = 0;
  // Drops the rows without a timer while keeping their order, because drawPlots and drawAverages
  // dereference the pointer unchecked. The target array is as long as the source, so count cannot
  // run past it.
  for (const FrameTimeLine& line : all) {
    if (line.timer != nullptr) {
      lines[count++] = line;
    }
  }
  if (ImGui::CollapsingHeader("Frametimes", ImGuiTreeNodeFlags_DefaultOpen)) {
    drawPlots(lines, count);
    drawAverages(lines, count);
    ImGui::NewLine();
    if (inputs.textureCache != nullptr) {
      drawTexturePool(*inputs.textureCache);
    }
  }
  ImGui::NewLine();
  ImGui::Text("Specialized Shaders: %u", inputs.specializedShaderCount);
  ImGui::NewLine();
  ubershaderSwitch("Ubershaders Only", inputs.ubershadersOnly);
  ubershaderSwitch("Ubershaders Visible", inputs.ubershadersVisible);
  ImGui::NewLine();
  drawDevice(inputs);
}

}  // namespace Vyre
