#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "vyre/render/application.h"
#include "vyre/render/renderer_hooks.h"
#include "vyre/shaders/multisampling.h"

namespace Vyre {

namespace {

constexpr uint32_t kSdlKeyDown = 0x300;
constexpr uint32_t kFirstDeveloperKey = 58;  // F1 to F4
constexpr std::chrono::milliseconds kDialogCheckInterval{2};

}  // namespace

void Application::runDisplayLists(uint8_t* memory, uint32_t start, uint32_t end, bool displayListMode) {
  if (state->debugger().paused) {
    // The debugger replays the last workload: the task is not interpreted, but the guest
    // still sees it finish.
    state->signalDpInterrupt();
    if (displayListMode) {
      state->signalSpInterrupt();
    }
  } else if (displayListMode) {
    displayListTimer.lap();
    interpreter->runDL(start, memory + start);
    state->signalSpInterrupt();
  } else {
    interpreter->runRDP(start, memory + start, end != 0 ? memory + end : nullptr);
  }
  runInspectorFrame();
  saveEditedConfiguration();
}

void Application::saveEditedConfiguration() {
  if (!state->configurationEdited()) {
    return;
  }
  bool applied;
  {
    std::lock_guard lock(sharedState->lock);
    applied = sharedState->configurationApplied;
  }
  if (applied) {
    saveUserConfiguration();
    state->clearConfigurationEdited();
  }
}

void Application::beginDisplayListTask(uint32_t ucodeStart, uint32_t ucodeDataStart) {
  state->rsp().reset();
  interpreter->loadUCodeGBI(ucodeStart, ucodeDataStart, true);
}

uint32_t Application::displayRefreshRate() const {
  if (sharedState == nullptr)
    return 0;
  std::lock_guard lock(sharedState->lock);
  return sharedState->displayRefreshRate;
}

uint32_t Application::outputHeight() const {
  if (sharedState == nullptr)
    return 0;
  std::lock_guard lock(sharedState->lock);
  return sharedState->outputHeight;
}

uint64_t Application::presentCount() const { return sharedState == nullptr ? 0 : sharedState->presentCount.load(); }

TextureRequestTracker* Application::textureRequests() const {
  return textureResolver == nullptr ? nullptr : &textureResolver->tracker();
}

ViRegisters Application::readViRegisters() const {
  ViRegisters vi;
  for (uint32_t i = 0; i < kViRegisterCount; i++) {
    vi.*kViRegisterFields[i] = bindings.viRegisters[i] != nullptr ? *bindings.viRegisters[i] : 0;
  }
  return zuvududezi::vi_register_bits(vi);
}

void Application::submitScreenUpdate() {
  appWindow->installEventFilterOnce();
  screenUpdateTimer.lap();
  const ViRegisters vi = readViRegisters();
  const uint64_t presents = state->presentCount();
  state->updateScreen(vi, false);
  // A picture that did not change still goes out again when what is drawn over it did.
  if (takeRedrawRequest() && state->presentCount() == presents) {
    state->updateScreen(vi, true);
  }
}

void Application::setFullscreenMode(bool enabled) { appWindow->setFullscreenMode(enabled); }

void Application::finishGuestMemoryWork() {
  workloadRing->waitForProcessed(state->lastWorkloadId());
  // The workload thread may still render the later frames of an interpolated workload.
  workloadRing->waitForProcessing();
}

void Application::finishQueuedFrames() {
  workloadRing->waitForProcessed(state->lastWorkloadId());
  presentRing->waitForPresented(state->presentCount());
  workloadRing->waitForProcessing();
  presentRing->waitForPresentPass();
}

void Application::adoptRestoredMemory() {
  // The frames queued so far are passed over; once the threads have worked through
  // them, nothing renders or shows while what they kept goes.
  presentRing->awaitRestoredPicture(state->presentCount());
  finishQueuedFrames();
  state->forgetGuestMemory();
  ramRenderer->forgetGuestMemory();
  workloadProcessor->forgetGuestMemory();
  inspectorTileCopies.clear();
  loadedMemory.take(bindings.rdram, bindings.rdramSize);
}

void Application::publishUserConfiguration(bool framebufferReset) {
  bool refreshChanged = false;
  {
    std::lock_guard lock(sharedState->lock);
    refreshChanged = sharedState->userConfig.refreshRate != userConfig.refreshRate ||
                     sharedState->userConfig.refreshRateTarget != userConfig.refreshRateTarget;
    sharedState->userConfig = userConfig;
    sharedState->configurationChanged = true;
    sharedState->framebufferReset = framebufferReset;
    sharedState->configurationApplied = false;
  }
  if (refreshChanged) {
    // A workload thread waiting for frames it can no longer show is let go.
    {
      std::lock_guard lock(sharedState->presentMutex);
      for (FrameGenerationCounters& counters : sharedState->frameCounters) {
        counters.presented = counters.planned;
        counters.produced = 0;
        counters.planned = 0;
        counters.final = true;
      }
    }
    sharedState->presentCondition.notify_all();
  }
}

void Application::rebuildMultisampling() {
  if (!device->getCapabilities().sampleLocations) {
    return;
  }
  // As at set-up, a count the device lacks falls back to none.
  settleAntialiasing(sharedState->renderTargets.highPrecision());
  applyMultisampling(makeMultisampling(userConfig.msaaSampleCount(), true));
}

void Application::applyMultisampling(const RenderMultisampling& value) {
  waitForGpuIdle();
  multisampling = value;
  shaderLibrary->setupMultisampled(renderInterface.get(), device.get(), multisampling);
  {
    std::lock_guard lock(sharedState->presentMutex);
    for (FrameGenerationCounters& counters : sharedState->frameCounters) {
      counters.final = true;
    }
  }
  sharedState->presentCondition.notify_all();
  rebuildRasterPipelines();
  // The workload thread's framebuffers and dummy targets are built on the targets that go.
  workloadProcessor->releaseTargetsForMultisampling();
  ramRenderer->setMultisampling(multisampling);
  {
    std::lock_guard lock(sharedState->framebufferMutex);
    sharedState->renderTargets.destroyAll();
    sharedState->renderTargets.setMultisampling(multisampling);
  }
  state->setSampleCount();
}

void Application::setAnisotropy(uint32_t value) {
  if (shaderLibrary == nullptr) {
    return;
  }
  const uint32_t anisotropy = std::clamp(value, 1u, 16u);
  if (anisotropy == shaderLibrary->maxAnisotropy) {
    return;
  }
  waitForGpuIdle();
  shaderLibrary->maxAnisotropy = anisotropy;
  shaderLibrary->setupCommon(renderInterface.get(), device.get());
  // The pipelines are made again for the sample count the render targets have: an
  // antialiasing change that did not apply live waits for the next start.
  shaderLibrary->setupMultisampled(renderInterface.get(), device.get(), multisampling);
  rebuildRasterPipelines();
}

void Application::rebuildRasterPipelines() {
  shaderStore->waitForIdle();
  shaderStore->clearVariants();
  shaderStore->setup(device.get(), renderInterface->getCapabilities().shaderFormat, *shaderLibrary, multisampling);
  shaderStore->uberPipelines()->waitForPipelines();
  // The workload thread is between workloads (waitForGpuIdle); the next submission
  // hands it the new set.
  if (workloadProcessor != nullptr) {
    workloadProcessor->setup.uberPipelines = shaderStore->uberPipelines();
  }
  if (ramRenderer != nullptr) {
    ramRenderer->setUberPipelines(shaderStore->uberPipelines());
  }
}

void Application::waitForGpuIdle() {
  finishQueuedFrames();
  // No compile thread may still build from the pipelines the caller replaces next.
  shaderStore->waitForIdle();
}

bool Application::saveUserConfiguration() {
  if (!setupOptions.useConfigurationFile || paths.dataDirectory.empty()) {
    return false;
  }
  try {
    createDirectoryIfMissing(paths.dataDirectory);
  } catch (const std::filesystem::filesystem_error&) {
    return false;  // made unusable since the start, which found it usable and said so otherwise
  }
  // Written beside the file and renamed over it, so a crash never leaves half a file.
  std::ostringstream text;
  if (!userConfig.write(text)) {
    return false;
  }
  const std::string bytes = text.str();
  std::string why;
  if (!platform::files::replace_file(paths.configurationFile,
                                     {{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}}, &why)) {
    fprintf(stderr, "Could not save the renderer's configuration: %s\n", why.c_str());
    return false;
  }
  return true;
}

bool Application::loadUserConfiguration() {
  if (!setupOptions.useConfigurationFile || paths.dataDirectory.empty()) {
    return false;
  }
  std::ifstream file(paths.configurationFile);
  if (!file.is_open()) {
    return false;
  }
  const bool read = userConfig.read(file);
  userConfig.validate();
  return read;
}

namespace {

// A flag another thread reads, switched in one step.
void toggle(std::atomic<bool>& flag) {
  bool value = flag.load();
  while (!flag.compare_exchange_weak(value, !value)) {
  }
}

}  // namespace

void Application::developerAction(uint32_t kind) {
  switch (kind) {
    case 0:
      toggleInspector();
      break;
    case 1:
      if (workloadRing != nullptr) {
        toggle(workloadRing->developerFlag);
      }
      break;
    case 2:
      if (presentRing != nullptr) {
        toggle(presentRing->debugFlag);
      }
      break;
    case 3:
      if (textureCache != nullptr) {
        textureCache->developerFlag = !textureCache->developerFlag;
      }
      break;
    default:
      break;
  }
}

bool Application::onSdlEvent(const SDL_Event& event) {
  // A file dialog runs its window's events through this filter on the thread that opened
  // it, which may be the Gfx Thread inside an inspector frame: they go on to the dialog,
  // neither to the inspector nor to the developer keys (F1 would destroy the inspector
  // under the frame).
  if (platform::file_dialog_shown()) {
    return false;
  }
  // While an inspector is open it sees every event first; what it takes goes no further.
  if (userConfig.developerMode && presentRing != nullptr && state != nullptr) {
    std::unique_lock lock(presentRing->inspectorMutex, std::defer_lock);
    // SDL holds its event lock while it calls the filter, and a dialog opened by the frame
    // that holds the inspector pumps events itself: the wait ends when a dialog shows.
    while (!lock.try_lock_for(kDialogCheckInterval)) {
      if (platform::file_dialog_shown()) {
        return false;
      }
    }
    if (presentRing->inspector != nullptr && presentRing->inspector->processSdlEvent(event)) {
      return true;
    }
  }
  if (event.type == kSdlKeyDown) {
    const uint32_t key = static_cast<uint32_t>(event.key.keysym.scancode);
    if (key >= kFirstDeveloperKey && key < kFirstDeveloperKey + 4) {
      developerAction(key - kFirstDeveloperKey);
      return true;
    }
  }
  return false;
}

}  // namespace Vyre
