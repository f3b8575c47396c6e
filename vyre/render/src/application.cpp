#include "vyre/render/application.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "vyre/render/renderer_hooks.h"
#include "vyre/render/thread_services.h"
#include "vyre/shaders/multisampling.h"
#include "vyre/shaders/target_formats.h"

namespace Vyre {

namespace {

constexpr uint32_t kVendorNvidia = 0x10DE;
constexpr uint32_t kVendorAmd = 0x1002;
// Drivers 32.0.15.6590 and later resolve multisampled targets badly unless asked to.
constexpr uint64_t kNvidiaResolveDriverFirst = 0x0020'0000'000F'19BEull;
constexpr uint64_t kNvidiaResolveDriverLast = 0xFFFF'FFFF'FFFF'FFFEull;
// Drivers up to 30.0.14.7514 run Direct3D 12 poorly.
constexpr uint64_t kNvidiaOldDriverLast = 0x001E'0000'000E'1D5Aull;

void report(const char* message) { std::fputs(message, stderr); }

}  // namespace

VendorDecision applyVendorRules(const RenderAdapterInfo& adapter, bool preferHDR, GraphicsAPI requested,
                                GraphicsAPI chosen, HardwareResolveMode hardwareResolve,
                                InternalColorFormat internalColorFormat) {
  VendorDecision decision;
  decision.hardwareResolve = hardwareResolve != HardwareResolveMode::Disabled;
  if (adapter.vendor == kVendorNvidia && chosen == GraphicsAPI::D3D12) {
    if (hardwareResolve != HardwareResolveMode::Disabled && adapter.driverVersion >= kNvidiaResolveDriverFirst &&
        adapter.driverVersion <= kNvidiaResolveDriverLast) {
      decision.hardwareResolve = hardwareResolve == HardwareResolveMode::Enabled;
    }
    if (requested == GraphicsAPI::Automatic && adapter.driverVersion <= kNvidiaOldDriverLast) {
      decision.switchToVulkan = true;
    }
  } else if (adapter.vendor == kVendorAmd && requested == GraphicsAPI::Automatic) {
    const bool rx7000 = adapter.name.find("AMD Radeon RX 7") != std::string::npos ||
                        adapter.name.find("AMD Radeon(TM) RX 7") != std::string::npos;
    if (rx7000 && chosen == GraphicsAPI::D3D12 && internalColorFormat == InternalColorFormat::Automatic && preferHDR) {
      decision.switchToVulkan = true;
    }
  }
  return decision;
}

Application::Application(const EmulatorBindings& emulatorBindings, const AppSetupOptions& options)
    : setupOptions(options), bindings(emulatorBindings) {
  threadCount = std::max(1u, std::thread::hardware_concurrency());
  if (setupOptions.useUserDataFolder) {
    setupOptions.userDataPath = localAppDataFolderFor(setupOptions.appId);
  }
  paths.assign(setupOptions.userDataPath);
  // A data folder that cannot be used is reported once and leaves every file of the
  // renderer's own off, as no data folder does.
  if (!paths.dataDirectory.empty() && !prepareDataDirectory(paths.dataDirectory)) {
    paths.assign({});
  }
}

Application::~Application() { releaseAll(); }

SetupResult Application::setup(uint64_t windowThreadId) {
  try {
    return runSetup(windowThreadId);
  } catch (...) {
    // Whatever was made is released in dependency order before the error goes on.
    releaseAll();
    throw;
  }
}

std::unique_ptr<RenderInterface> Application::makeInterface(GraphicsAPI api) const {
  if (setupOptions.createInterface) {
    return setupOptions.createInterface(api);
  }
  return api == GraphicsAPI::Vulkan ? CreateVulkanInterface() : nullptr;
}

void Application::readOrWriteConfigurationFile() {
  if (!setupOptions.useConfigurationFile || paths.dataDirectory.empty()) {
    return;
  }
  std::ifstream file(paths.configurationFile);
  if (file.is_open()) {
    const bool read = userConfig.read(file);
    userConfig.validate();
    if (!read) {
      saveUserConfiguration();
    }
  } else {
    saveUserConfiguration();
  }
}

void Application::settleAntialiasing(bool highPrecision) {
  const uint32_t colourCounts = device->getSampleCountsSupported(colorTargetFormat(highPrecision));
  const uint32_t depthCounts = device->getSampleCountsSupported(depthTargetFormat());
  if ((userConfig.msaaSampleCount() & colourCounts & depthCounts) == 0) {
    userConfig.antialiasing = Antialiasing::None;
  }
}

SetupResult Application::runSetup(uint64_t windowThreadId) {
  if (!loadShaderCompilerLibraries()) {
    report("Failed to load dynamic libraries. Make sure the dependencies are next to the Plugin's DLL.\n");
    return SetupResult::DynamicLibrariesMissing;
  }
  readOrWriteConfigurationFile();
  createInterpreter();
  if (const std::optional<SetupResult> failed = openWindow(windowThreadId)) {
    return *failed;
  }
  bool hardwareResolve = true;
  if (const std::optional<SetupResult> failed = createDevice(hardwareResolve)) {
    return *failed;
  }
  const bool highPrecision = prefersHighPrecision();
  if (DeviceCreatedHook hook = deviceCreatedHook()) {
    hook(renderInterface.get(), device.get());
  }
  createWorkersAndSwapChain();
  // An antialiasing count that the colour or depth format lacks falls back to none.
  settleAntialiasing(highPrecision);
  multisampling = makeMultisampling(userConfig.msaaSampleCount(), device->getCapabilities().sampleLocations);
  createShaders(highPrecision, hardwareResolve);
  createTextureCache();
  shareWindowState(highPrecision);
  startPresentAndWorkloadThreads(highPrecision);
  setupState(highPrecision);
  return SetupResult::Success;
}

void Application::createInterpreter() {
  interpreter = std::make_unique<DisplayListInterpreter>();
  state = std::make_unique<State>(bindings.rdram, bindings.rdramSize, bindings.registers[0], bindings.checkInterrupts);
  interpreter->setState(state.get());
  state->rdp().bindRDPCommandSet(interpreter->registry().getRDPCommandSet());
}

std::optional<SetupResult> Application::openWindow(uint64_t windowThreadId) {
  appWindow = std::make_unique<ApplicationWindow>();
  if (setupOptions.offscreenSwapChain) {
    appWindow->setupNone(this);
  } else if (bindings.window.window != 0 ? !appWindow->setupHosted(bindings.window, this, windowThreadId)
                                         : !appWindow->setupOwn("Vyre", this)) {
    report("Unable to open the display for the renderer's window.\n");
    return SetupResult::GraphicsApiNotInitialised;
  }
  appWindow->detectRefreshRate();
  return std::nullopt;
}

std::optional<SetupResult> Application::createDevice(bool& hardwareResolve) {
  const GraphicsAPI requested = userConfig.graphicsAPI;
  chosenApi = resolveGraphicsAPI(requested);
  if (*chosenApi == GraphicsAPI::Metal) {
    report("Metal is not supported on this platform. Please select a different Graphics API.\n");
    return SetupResult::GraphicsApiNotSupported;
  }
  if (*chosenApi == GraphicsAPI::D3D12) {
    report("Direct3D 12 is not supported on this platform. Please select a different Graphics API.\n");
    return SetupResult::GraphicsApiNotSupported;
  }
  if (*chosenApi != GraphicsAPI::Vulkan) {
    report("Unknown Graphics API specified in configuration.\n");
    return SetupResult::GraphicsApiNotSupported;
  }
  renderInterface = makeInterface(*chosenApi);
  if (renderInterface == nullptr) {
    report("Unable to initialize graphics API.\n");
    return SetupResult::GraphicsApiNotInitialised;
  }
  device = renderInterface->createDevice();
  if (device == nullptr) {
    report("Unable to find compatible graphics device.\n");
    return SetupResult::NoCompatibleDevice;
  }
  const VendorDecision decision =
      applyVendorRules(device->getDescription(), device->getCapabilities().preferHDR, requested, *chosenApi,
                       userConfig.hardwareResolve, userConfig.internalColorFormat);
  hardwareResolve = decision.hardwareResolve;
  if (decision.switchToVulkan) {
    device.reset();
    renderInterface.reset();
    renderInterface = makeInterface(GraphicsAPI::Vulkan);
    if (renderInterface == nullptr) {
      report("Unable to initialize graphics API.\n");
      return SetupResult::GraphicsApiNotInitialised;
    }
    chosenApi = GraphicsAPI::Vulkan;
    device = renderInterface->createDevice();
    if (device == nullptr) {
      report("Unable to find compatible graphics device.\n");
      return SetupResult::NoCompatibleDevice;
    }
  }
  return std::nullopt;
}

bool Application::prefersHighPrecision() const {
  switch (userConfig.internalColorFormat) {
    case InternalColorFormat::High:
      return true;
    case InternalColorFormat::Automatic:
      return device->getCapabilities().preferHDR;
    default:
      return false;
  }
}

void Application::createWorkersAndSwapChain() {
  framebufferWorker = std::make_unique<GpuWorker>(device.get(), "Framebuffer Graphics", RenderQueueKind::DIRECT);
  textureDirectWorker = std::make_unique<GpuWorker>(device.get(), "Texture Direct", RenderQueueKind::DIRECT);
  textureCopyWorker = std::make_unique<GpuWorker>(device.get(), "Texture Copy", RenderQueueKind::COPY);
  workloadWorker = std::make_unique<GpuWorker>(device.get(), "Workload Graphics", RenderQueueKind::DIRECT);
  presentWorker = std::make_unique<GpuWorker>(device.get(), "Present Graphics", RenderQueueKind::DIRECT);

  const uint32_t imageCount = userConfig.displayBuffering == DisplayBuffering::Triple ? 3 : 2;
  const RenderPixelFormat swapChainFormat = RenderPixelFormat::B8G8R8A8_UNORM;
  swapChain =
      setupOptions.offscreenSwapChain
          ? setupOptions.offscreenSwapChain(*presentWorker->commandQueue, imageCount, swapChainFormat)
          : presentWorker->commandQueue->createSwapChain(appWindow->renderWindow(), imageCount, swapChainFormat);
  swapChain->setVsyncEnabled(false);
}

void Application::createShaders(bool highPrecision, bool hardwareResolve) {
  shaderLibrary = std::make_unique<BuiltinShaderSet>(highPrecision, hardwareResolve);
  shaderLibrary->maxAnisotropy = std::clamp(setupOptions.anisotropy, 1u, 16u);
  shaderLibrary->setupCommon(renderInterface.get(), device.get());
  shaderLibrary->setupMultisampled(renderInterface.get(), device.get(), multisampling);

  // Specialised raster variants are built on max(1, threads / 2) "Vyre Shader" threads
  // at the priority of the threads that draw: the driver may build one pipeline at a
  // time under a lock of its own (lavapipe does), so a frame that waits for a pipeline
  // (an uber pipeline still being made, one a draw makes on demand) waits for the
  // variant being built too; at a lowered priority a busy machine starved that build and
  // held the first pictures back for a minute. The uber raster pipelines are made on
  // min(8, max(1, threads - 2)) threads while set-up goes on (or each when a draw first
  // needs it, where the set-up options ask so), and a draw waits only for the one it
  // draws with: on a machine loaded to several times its cores, a cold shader cache
  // made the eight take minutes, and the first frames, which draw with few of them,
  // showed nothing all that time.
  shaderStore = std::make_unique<SpecializedShaderStore>(
      std::max(1u, threadCount / 2), std::max(1u, threadCount > 2 ? threadCount - 2 : 1u),
      [](const char* name) { setThreadName(name); },
      setupOptions.uberPipelinesOnDemand ? UberRasterPipelineSet::Creation::OnDemand
                                         : UberRasterPipelineSet::Creation::Ahead,
      setupOptions.uberPipelinesMadeFirst);
  shaderStore->setup(device.get(), renderInterface->getCapabilities().shaderFormat, *shaderLibrary, multisampling);
  for (auto& uploader : workloadUploaders) {
    uploader = std::make_unique<StagingUploader>(device.get());
  }
}

void Application::createTextureCache() {
  textureCache =
      std::make_unique<GuestTextureCache>(textureDirectWorker.get(), textureCopyWorker.get(),
                                          GuestTextureCache::streamThreadCountFor(threadCount), shaderLibrary.get());
  textureCache->setMemoryBudget(GuestTextureCache::memoryBudgetFor(device->getDescription().dedicatedVideoMemory));
  textureResolver = std::make_unique<CachedTextureResolver>(*textureCache);
}

void Application::shareWindowState(bool highPrecision) {
  workloadRing = std::make_unique<WorkloadRing>();
  presentRing = std::make_unique<PresentRing>();
  sharedState = std::make_unique<SharedWindowState>();

  publishUserConfiguration(false);
  {
    std::lock_guard lock(sharedState->lock);
    sharedState->emulatorConfig = emulatorConfig;
    sharedState->enhancementConfig = enhancementConfig;
  }
  {
    std::lock_guard lock(sharedState->lock);
    if (swapChain->getWidth() != sharedState->outputWidth || swapChain->getHeight() != sharedState->outputHeight) {
      sharedState->outputWidth = swapChain->getWidth();
      sharedState->outputHeight = swapChain->getHeight();
      sharedState->outputSizeChanged = true;
    }
  }
  {
    std::lock_guard lock(sharedState->lock);
    sharedState->displayRefreshRate = appWindow->refreshRate.load();
  }
  sharedState->renderTargets.setMultisampling(multisampling);
  sharedState->renderTargets.setHighPrecision(highPrecision);
}

void Application::startPresentAndWorkloadThreads(bool highPrecision) {
  PresentRingSetup presentSetup;
  presentSetup.window = appWindow.get();
  presentSetup.device = device.get();
  presentSetup.swapChain = swapChain.get();
  presentSetup.presentWorker = presentWorker.get();
  presentSetup.workloadRing = workloadRing.get();
  presentSetup.sharedState = sharedState.get();
  presentSetup.shaderLibrary = shaderLibrary.get();
  presentSetup.graphicsApi = static_cast<uint32_t>(*chosenApi);
  presentRing->start(presentSetup);

  workloadProcessor = std::make_unique<WorkloadProcessor>(*workloadRing);
  WorkloadRingSetup workloadSetup =
      makeWorkloadRingSetup(*workloadWorker, workloadUploaders, *sharedState, *shaderStore->uberPipelines(),
                            *shaderLibrary, presentRing.get());
  workloadSetup.specializedPipelines = [store = shaderStore.get()](const RenderParams& key) {
    return store->pipelineOf(key);
  };
  workloadSetup.textureCache = textureCache.get();
  workloadSetup.palettes = cachedPalettes(textureCache.get());
  workloadSetup.graphicsApi = static_cast<uint32_t>(*chosenApi);
  workloadProcessor->start(workloadSetup);
  ramRenderer =
      std::make_unique<GpuRamRenderer>(*workloadRing, *framebufferWorker, workloadSetup, multisampling, highPrecision);
  // Rows written back after a load are the GPU's, no picture the game's CPU wrote: seen
  // without a workload's image of their own (a depth image the restored game's first
  // task cleared, shown by a VI that shows no buffer yet), they are not its picture.
  ramRenderer->wroteGuestMemory = [this](uint32_t address, uint64_t size) {
    loadedMemory.retake(bindings.rdram, address, size);
  };
}

void Application::setupState(bool highPrecision) {
  StateSetup stateSetup;
  stateSetup.interpreter = interpreter.get();
  stateSetup.workloadRing = workloadRing.get();
  stateSetup.textureResolver = textureResolver.get();
  stateSetup.userConfiguration = &userConfig;
  stateSetup.emulatorConfiguration = &emulatorConfig;
  stateSetup.enhancementConfiguration = &enhancementConfig;
  stateSetup.graphicsApi = static_cast<uint32_t>(*chosenApi);
  stateSetup.highPrecisionColor = highPrecision;
  stateSetup.ramRenderer = ramRenderer.get();
  stateSetup.present = presentEntry;
  stateSetup.presentContext = this;
  stateSetup.offerShaderKey = &SpecializedShaderStore::offerKey;
  stateSetup.shaderKeyContext = shaderStore.get();
  state->setup(stateSetup);
}

void Application::presentEntry(void* context, const PresentEntry& entry) {
  Application& app = *static_cast<Application*>(context);
  PresentRing* ring = app.presentRing.get();
  PresentSlot& slot = ring->writeSlot();
  if (!ring->awaitingRestoredPicture()) {
    app.loadedMemory.clear();
  }
  slot.writtenWholeSinceLoad =
      !app.loadedMemory.empty() &&
      app.loadedMemory.writesSinceLoad(viFramebufferAddress(entry.registers), entry.framebufferBytes) ==
          LoadedMemoryHashes::Writes::Whole;
  slot.vi = entry.registers;
  slot.rawFramebuffer = entry.framebufferBytes;
  slot.operations = entry.operations;
  slot.operationBytes = entry.operationBytes;
  slot.displayAddress = entry.displayAddress;
  slot.hasDisplayAddress = entry.hasDisplayAddress;
  slot.replay = entry.paused != 0;
  slot.presentId = entry.presentId;
  slot.workloadId = entry.workloadId;
  ring->advanceWrite();
}

void Application::end() { releaseAll(); }

void Application::releaseAll() {
  // No event reaches the listener while what it routes to goes.
  if (appWindow != nullptr) {
    appWindow->removeEventFilter();
  }
  state.reset();
  ramRenderer.reset();
  // The workload ring stops first, so that no thread waits on it any more; the present
  // thread, which may still ask it, is joined before the ring is destroyed.
  if (workloadRing != nullptr) {
    workloadRing->stop();
  }
  // The workload thread may wait for a present: the present thread still serves while
  // it finishes.
  workloadProcessor.reset();
  presentRing.reset();
  workloadRing.reset();
  if (device != nullptr) {
    if (TeardownHook hook = teardownHook()) {
      hook();
    }
  }
  sharedState.reset();
  for (auto& uploader : workloadUploaders) {
    uploader.reset();
  }
  shaderStore.reset();
  textureResolver.reset();
  textureCache.reset();
  framebufferWorker.reset();
  textureDirectWorker.reset();
  textureCopyWorker.reset();
  swapChain.reset();
  workloadWorker.reset();
  presentWorker.reset();
  shaderLibrary.reset();
  device.reset();
  renderInterface.reset();
}

}  // namespace Vyre
