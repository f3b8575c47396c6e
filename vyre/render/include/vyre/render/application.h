#pragma once

// The renderer's root object. It owns every renderer object: the display-list
// interpreter and the State, the window binding, the GPU interface, device and swap
// chain, the GPU workers, the shader library, the texture cache, the workload and
// present rings with their threads, and the state shared between the threads. Set-up
// creates them in a fixed order and reports failure by a result code and one line on
// standard error; end stops the threads and releases the GPU objects in dependency
// order. Everything but the window's event callbacks runs on the Gfx Thread.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vyre/gpu/render_interface.h"
#include "vyre/gui/game_editor.h"
#include "vyre/gui/preset_windows.h"
#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/render_configuration.h"
#include "vyre/hle/state.h"
#include "vyre/hle/workload_ring.h"
#include "vyre/render/app_data_paths.h"
#include "vyre/render/application_window.h"
#include "vyre/render/gpu_worker.h"
#include "vyre/render/loaded_memory_hashes.h"
#include "vyre/render/present_ring.h"
#include "vyre/render/ram_renderer.h"
#include "vyre/render/shared_window_state.h"
#include "vyre/render/staging_uploader.h"
#include "vyre/render/workload_processor.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/specialized_shader_store.h"
#include "vyre/textures/guest_texture_cache.h"
#include "vyre/textures/texture_request_tracker.h"

namespace Vyre {

enum class SetupResult : uint32_t {
  Success = 0,
  DynamicLibrariesMissing = 1,
  GraphicsApiNotSupported = 2,
  GraphicsApiNotInitialised = 3,
  NoCompatibleDevice = 4,
};

// What the emulator side hands the renderer: the window, guest memory and the
// hardware registers the renderer reads or raises.
struct EmulatorBindings {
  // The game window's X11 display connection and window; none opens the renderer's own.
  RenderWindow window;
  uint8_t* header = nullptr;  // 64 bytes
  uint8_t* rdram = nullptr;
  uint32_t rdramSize = 0;  // the bytes of guest memory the renderer may address
  uint8_t* dmem = nullptr;
  uint8_t* imem = nullptr;
  // The MI and DP register words; the first is the interrupt register.
  std::array<uint32_t*, 9> registers = {};
  // The fourteen VI register words, in register order.
  std::array<uint32_t*, kViRegisterCount> viRegisters = {};
  void (*checkInterrupts)() = nullptr;
};

// Makes the swap chain of a headless renderer on the present worker's queue.
using SwapChainFactory = std::function<std::unique_ptr<RenderSwapChain>(
    RenderCommandQueue& queue, uint32_t textureCount, RenderPixelFormat format)>;

struct AppSetupOptions {
  std::string appId = "vyre";
  std::filesystem::path userDataPath;
  bool useUserDataFolder = true;
  bool useConfigurationFile = true;
  // When set, frames go to the swap chain this makes and no window is bound.
  SwapChainFactory offscreenSwapChain;
  // When set, makes the GPU interface for an API in place of the platform's factories.
  std::function<std::unique_ptr<RenderInterface>(GraphicsAPI api)> createInterface;
  // A test aid: each uber raster pipeline is made when a draw first needs it rather than
  // all eight at set-up (and at each rebuild), so that a test pays for what it draws.
  bool uberPipelinesOnDemand = false;
  // A test aid beside it: on demand, the pipelines of these modes are made in their order
  // on a thread of their own from set-up on, ahead of the draws that will ask for them.
  std::vector<UberRasterPipelineSet::Modes> uberPipelinesMadeFirst;
  // The samplers' maximum anisotropy (clamped to 1..16) that set-up builds the shader
  // library and the raster pipelines with; a later change goes through setAnisotropy.
  uint32_t anisotropy = 16;
};

// The vendor and driver rules of set-up for the first device: whether the renderer
// moves from Direct3D 12 to Vulkan, and whether it resolves multisampled targets with
// the command list's resolve.
struct VendorDecision {
  bool switchToVulkan = false;
  bool hardwareResolve = true;
};
VendorDecision applyVendorRules(const RenderAdapterInfo& adapter, bool preferHDR, GraphicsAPI requested,
                                GraphicsAPI chosen, HardwareResolveMode hardwareResolve,
                                InternalColorFormat internalColorFormat);

namespace testing {
struct ApplicationProbe;
}

class Application : public ApplicationWindow::Listener {
 public:
  Application(const EmulatorBindings& bindings, const AppSetupOptions& options);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  bool isDeveloperMode() override { return userConfig.developerMode; }
  bool onSdlEvent(const SDL_Event& event) override;

  // Set-up and teardown.
  SetupResult setup(uint64_t windowThreadId);
  void end();

  // Frame entry points and live changes.
  void runDisplayLists(uint8_t* memory, uint32_t start, uint32_t end, bool displayListMode);
  void submitScreenUpdate();
  void setFullscreenMode(bool enabled);
  // Guest memory holds a save state's image now, loaded between two tasks once every
  // task before it was read. What the renderer kept of the memory before goes: the
  // images drawn and the records of the guest framebuffers they stand for, the CPU writes
  // found, the tile copies, the screen update's registers, and every frame not yet shown,
  // which is never shown. From the next screen update on nothing is presented (the
  // screen keeps its last picture) until the restored game's own picture comes: a
  // framebuffer that a task after the load drew, or one whose bytes the game's CPU wrote
  // whole since the load (LoadedMemoryHashes::Writes), shown by the VI.
  void adoptRestoredMemory();
  // Returns once the workloads queued so far are done with guest memory: drawn and
  // written back. A picture asked for shows from the copy of guest memory it took then,
  // so the presents need not be waited for.
  void finishGuestMemoryWork();
  // Returns once the workloads and the frames queued so far are done: drawn, written back
  // to guest memory and presented or passed over.
  void finishQueuedFrames();
  void publishUserConfiguration(bool framebufferReset);
  void rebuildMultisampling();
  // The steps of a live antialiasing change after the device check: the pipelines and
  // targets that depend on the sample count are made anew for `value`. Tests give a
  // description directly where the device cannot place samples.
  void applyMultisampling(const RenderMultisampling& value);
  void setAnisotropy(uint32_t value);
  void waitForGpuIdle();
  // The store's variants and uber pipelines made afresh for the current multisampling and
  // texture filtering; the workload thread draws with the new set from its next frame.
  void rebuildRasterPipelines();
  bool saveUserConfiguration();
  bool loadUserConfiguration();
  void developerAction(uint32_t kind);
  // F1 in developer mode: destroys the inspector when one exists, otherwise makes one
  // with the window's layout file (outside developer mode it says so and does nothing).
  void toggleInspector();
  // The inspector pass of the Gfx Thread, after every display-list task (also while the
  // debugger pauses): one inspector frame with the game editor and the preset libraries'
  // windows, when an inspector exists; once the frame has ended and its lock is released,
  // what the editor changed is handed on (handOnEditorChanges).
  void runInspectorFrame();
  // The game editor's changes handed on to the renderer: the multisampling rebuilt, the
  // user configuration published (resetting the framebuffers for a resolution change),
  // the enhancement and emulator configurations copied into the shared state.
  void handOnEditorChanges(const GameEditorChanges& changes);
  // The VI registers as bound, each masked to its width.
  ViRegisters readViRegisters() const;

  // The configuration the bridge to the OS services maps before set-up and changes live.
  UserConfiguration userConfig;
  EnhancementConfiguration enhancementConfig;
  AppSetupOptions setupOptions;

  // The API set-up chose; none before set-up.
  std::optional<GraphicsAPI> chosenGraphicsApi() const { return chosenApi; }
  // A display-list task of this microcode starts: the RSP state is reset and the
  // microcode's command set loaded (runDisplayLists then runs its list).
  void beginDisplayListTask(uint32_t ucodeStart, uint32_t ucodeDataStart);
  // What the present thread shares, read under its lock: the display's refresh rate and
  // the output height (0 before set-up and while unknown), and the frames presented.
  uint32_t displayRefreshRate() const;
  uint32_t outputHeight() const;
  uint64_t presentCount() const;
  // The texture cache whose packs the bridge loads, and the request tracker whose dumps
  // it controls; null before set-up.
  GuestTextureCache* textures() const { return textureCache.get(); }
  TextureRequestTracker* textureRequests() const;

 private:
  friend struct testing::ApplicationProbe;

  std::optional<GraphicsAPI> chosenApi;
  std::unique_ptr<DisplayListInterpreter> interpreter;
  std::unique_ptr<State> state;
  std::unique_ptr<SharedWindowState> sharedState;
  std::unique_ptr<GuestTextureCache> textureCache;
  // The State's texture side: its requests into the cache.
  std::unique_ptr<CachedTextureResolver> textureResolver;

  // The steps of set-up, in their order; each failing one reports and returns its code.
  SetupResult runSetup(uint64_t windowThreadId);
  void createInterpreter();
  std::optional<SetupResult> openWindow(uint64_t windowThreadId);
  // The GPU interface and device for the configured API, moved to Vulkan where the
  // vendor rules say so; `hardwareResolve` is what the rules decided for resolves.
  std::optional<SetupResult> createDevice(bool& hardwareResolve);
  bool prefersHighPrecision() const;
  void createWorkersAndSwapChain();
  void createShaders(bool highPrecision, bool hardwareResolve);
  void createTextureCache();
  // The configurations, the output size and refresh rate, and the targets' formats
  // shared with the present and workload threads.
  void shareWindowState(bool highPrecision);
  void startPresentAndWorkloadThreads(bool highPrecision);
  void setupState(bool highPrecision);
  // An antialiasing count that the colour or depth format lacks falls back to none.
  void settleAntialiasing(bool highPrecision);
  void readOrWriteConfigurationFile();
  // Saves the user configuration when the inspector edited it and the workload thread has
  // applied it; otherwise the edit waits for a later task.
  void saveEditedConfiguration();
  std::unique_ptr<RenderInterface> makeInterface(GraphicsAPI api) const;
  // Releases what set-up made, threads first, the device before its interface.
  void releaseAll();
  // The State's present callback, with the application as its context: the entry fills
  // the slot under the write cursor.
  static void presentEntry(void* context, const PresentEntry& entry);
  // What the game editor of one inspector frame edits and shows.
  GameEditorInputs gameEditorInputs(const Inspector& inspector, const ViRegisters& vi, const TileCopyLookup& tileCopies,
                                    const FileDialogs& dialogs);
  void takeTileCopies();

  EmulatorBindings bindings;
  EmulatorConfiguration emulatorConfig;
  bool inspectorOpened = false;
  PresetEditors presetEditors;
  // The framebuffer tile copies as the last inspector frame could read them: the frame
  // does not wait for the workload thread to let the framebuffers go.
  std::unordered_map<uint64_t, TileCopyInfo> inspectorTileCopies;
  AppDataPaths paths;
  std::unique_ptr<ApplicationWindow> appWindow;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<RenderSwapChain> swapChain;
  std::unique_ptr<GpuWorker> framebufferWorker;
  std::unique_ptr<GpuWorker> textureDirectWorker;
  std::unique_ptr<GpuWorker> textureCopyWorker;
  std::unique_ptr<GpuWorker> workloadWorker;
  std::unique_ptr<GpuWorker> presentWorker;
  std::unique_ptr<BuiltinShaderSet> shaderLibrary;
  // The specialised raster variants, with the uber raster pipelines they stand in for.
  std::unique_ptr<SpecializedShaderStore> shaderStore;
  WorkloadUploaders workloadUploaders;
  std::unique_ptr<WorkloadRing> workloadRing;
  std::unique_ptr<WorkloadProcessor> workloadProcessor;
  // The State's render to RAM, on the framebuffer worker.
  std::unique_ptr<GpuRamRenderer> ramRenderer;
  std::unique_ptr<PresentRing> presentRing;
  std::unique_ptr<RenderInterface> renderInterface;
  uint32_t threadCount = 1;
  ProfilingTimer displayListTimer{120};
  ProfilingTimer screenUpdateTimer{120};
  // The multisampling description the targets and pipelines were last built for.
  RenderMultisampling multisampling;
  // Guest memory as the last load left it, while the present ring waits for the restored
  // game's own picture.
  LoadedMemoryHashes loadedMemory;
};

}  // namespace Vyre
