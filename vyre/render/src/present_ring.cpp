#include "vyre/render/present_ring.h"

#include <algorithm>

#include "platform/thread.h"
#include "vyre/render/renderer_hooks.h"
#include "vyre/render/thread_services.h"

namespace Vyre {

PresentRing::PresentRing() = default;

PresentRing::~PresentRing() {
  stop();
  {
    std::lock_guard lock(inspectorMutex);
    inspector.reset();
  }
  viPresenter.reset();
  drawSemaphore.reset();
  acquireSemaphore.reset();
  swapChainFramebuffers.clear();
}

void PresentRing::start(const PresentRingSetup& ringSetup) {
  setup = ringSetup;
  viPresenter = std::make_unique<ViPresenter>();
  running.exchange(true);
  thread = platform::start_thread([this] { threadLoop(); });
}

void PresentRing::stop() {
  running.store(false);
  {
    std::lock_guard lock(ringMutex);
    ringCondition.notify_all();
  }
  if (thread.joinable()) {
    thread.join();
  }
  {
    std::lock_guard lock(presentedMutex);
    presentedCondition.notify_all();
  }
}

void PresentRing::advanceWrite() {
  const uint32_t next = (writeCursor + 1) % kSlotCount;
  std::unique_lock lock(ringMutex);
  ringCondition.wait(lock, [&] { return next != doneCursor || !running.load(); });
  if (running.load()) {
    writeCursor = next;
    lock.unlock();
    ringCondition.notify_all();
  }
}

void PresentRing::rewindToLastWritten() {
  {
    std::lock_guard lock(ringMutex);
    readCursor = lastWrittenIndex();
  }
  ringCondition.notify_all();
}

void PresentRing::awaitRestoredPicture(uint64_t lastPresentId) {
  std::lock_guard lock(ringMutex);
  droppedThroughId_ = lastPresentId;
  awaitingRestoredPicture_.store(true);
}

void PresentRing::waitForPresented(uint64_t id) {
  std::unique_lock lock(presentedMutex);
  presentedCondition.wait(lock, [&] { return presentedId >= id || !running.load(); });
}

void PresentRing::waitForPresentPass() { std::lock_guard lock(presentMutex); }

void PresentRing::markPresented(const PresentSlot& slot) {
  {
    std::lock_guard lock(presentedMutex);
    presentedId = slot.presentId;
  }
  presentedCondition.notify_all();
}

uint64_t PresentRing::presented() {
  std::lock_guard lock(presentedMutex);
  return presentedId;
}

void PresentRing::reset() {
  std::lock_guard lock(ringMutex);
  readCursor = writeCursor = doneCursor = 0;
  std::lock_guard presentedLock(presentedMutex);
  presentedId = 0;
}

bool PresentRing::presentWaitSupported() const {
  (void)setup.device->getCapabilities();
  return false;
}

void PresentRing::resizeSwapChain(bool& sizeOk) {
  GpuWorker& worker = *setup.presentWorker;
  // Nothing of the old images may be in flight while they are replaced.
  worker.commandList->begin();
  worker.submitAndWait();
  sizeOk = setup.swapChain->resize();
  swapChainFramebuffers.clear();
  presentWaitEnabled = presentWaitSupported();
  if (sizeOk) {
    SharedWindowState& shared = *setup.sharedState;
    std::lock_guard lock(shared.lock);
    const uint32_t width = setup.swapChain->getWidth(), height = setup.swapChain->getHeight();
    if (width != shared.outputWidth || height != shared.outputHeight) {
      shared.outputWidth = width;
      shared.outputHeight = height;
      shared.outputSizeChanged = true;
    }
  }
}

void PresentRing::threadLoop() {
  setThreadName("Vyre Present");
  setThreadPriority(ThreadPriority::Normal);
  acquireSemaphore = setup.device->createCommandSemaphore();
  drawSemaphore = setup.device->createCommandSemaphore();
  presentWaitEnabled = false;
  int32_t current = -1;
  bool morePending = false;
  bool sizeOk = !setup.swapChain->needsResize();
  SharedWindowState& shared = *setup.sharedState;
  while (running.load()) {
    {
      std::unique_lock lock(ringMutex);
      ringCondition.wait(lock, [&] { return readCursor != writeCursor || !running.load(); });
      if (running.load()) {
        current = static_cast<int32_t>(readCursor);
        readCursor = (readCursor + 1) % kSlotCount;
        morePending = readCursor != writeCursor;
      }
    }
    if (current < 0) {
      continue;
    }
    std::lock_guard presentLock(presentMutex);
    PresentSlot& slot = slots[current];
    bool moved = false;
    if (setup.swapChain->needsResize() || !sizeOk) {
      resizeSwapChain(sizeOk);
      moved = true;
    } else {
      moved = setup.window->windowMoved();
    }
    if (moved) {
      setup.window->detectRefreshRate();
      std::lock_guard lock(shared.lock);
      shared.displayRefreshRate = setup.window->refreshRate.load();
    }
    const bool skip = morePending || setup.swapChain->isEmpty();
    setup.workloadRing->waitForProcessed(slot.workloadId);
    if (running.load()) {
      // A load may have come while the workload was rendered: what the request draws and
      // shows belongs to the guest memory it replaced.
      const bool dropped = madeBeforeLoad(slot);
      if (dropped) {
        slot.operations.clear();
        slot.operationBytes.clear();
      }
      applyOperations(slot);
      if (skip || dropped || !showsRestoredPicture(slot)) {
        {
          std::lock_guard lock(shared.presentMutex);
          FrameGenerationCounters& generation = shared.frameCounters[shared.counterGeneration];
          generation.presented = generation.planned;
        }
        shared.presentCondition.notify_all();
        markPresented(slot);
      } else {
        presentSlot(slot, sizeOk);
      }
    }
    if (!slot.replay) {
      {
        std::lock_guard lock(ringMutex);
        doneCursor = (doneCursor + 1) % kSlotCount;
      }
      ringCondition.notify_all();
    }
    current = -1;
  }
  consumePendingAcquire();
}

bool PresentRing::madeBeforeLoad(const PresentSlot& slot) {
  std::lock_guard lock(ringMutex);
  return slot.presentId <= droppedThroughId_;
}

bool PresentRing::showsRestoredPicture(PresentSlot& slot) {
  if (!awaitingRestoredPicture_.load()) {
    return true;
  }
  // The records of the framebuffers the workloads drew were all forgotten at the load:
  // a rendered target is one a workload after it drew. Without one the VI shows guest
  // memory, a picture of the restored game's only where its CPU wrote it whole since the
  // load: what a state brings for a framebuffer the GPU drew may be no picture at all,
  // or an older one that the GPU is about to draw over, with a few of the CPU's pixels.
  const bool own = viIsActive(slot.vi) && (slot.writtenWholeSinceLoad || renderedTarget(slot) != nullptr);
  // A load that came after madeBeforeLoad looked passed over this request as well: its
  // target is the old timeline's, and it must not end the wait that load began.
  std::lock_guard lock(ringMutex);
  if (!own || slot.presentId <= droppedThroughId_) {
    return false;
  }
  awaitingRestoredPicture_.store(false);
  return true;
}

// An acquire the loop made but never drew into must complete before the semaphores go.
void PresentRing::consumePendingAcquire() {
  if (setup.swapChain->isEmpty()) {
    return;
  }
  uint32_t index = 0;
  if (!setup.swapChain->acquireTexture(acquireSemaphore.get(), &index)) {
    return;
  }
  GpuWorker& worker = *setup.presentWorker;
  RenderCommandList& list = *worker.commandList;
  list.begin();
  const RenderTextureTransition toWrite[] = {{setup.swapChain->getTexture(index), RenderTextureState::COLOR_WRITE}};
  list.barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
  list.end();
  const RenderCommandList* lists[] = {&list};
  RenderCommandSemaphore* waits[] = {acquireSemaphore.get()};
  worker.commandQueue->executeCommandLists(lists, 1, waits, 1, nullptr, 0, worker.commandFence.get());
  worker.waitIdle();
}

void PresentRing::applyOperations(PresentSlot& slot) {
  if (slot.operations.empty()) {
    return;
  }
  SharedWindowState& shared = *setup.sharedState;
  {
    std::lock_guard framebuffers(shared.framebufferMutex);
    std::lock_guard changes(changeMutex);
    FramebufferRecordTracker& tracker = shared.framebufferTracker;
    const FramebufferRecordLookup records = [&tracker](uint32_t address) { return tracker.find(address); };
    {
      GpuWorkerExecution execution(*setup.presentWorker);
      shared.framebufferTiles.writeChanges(*setup.presentWorker, slot.operations, shared.renderTargets, records,
                                           slot.operationBytes, slotChanges, *setup.shaderLibrary);
    }
    slotChanges.reset();  // the draws have run
  }
  slot.operations.clear();
  slot.operationBytes.clear();
}

// The render target the workload thread drew the VI's framebuffer into, when it holds
// newer contents than guest memory; the record is marked as the one the VI shows.
RenderTarget* PresentRing::renderedTarget(PresentSlot& slot) {
  SharedWindowState& shared = *setup.sharedState;
  const uint32_t address = viFramebufferAddress(slot.vi);
  const ViFramebufferSize size = viFramebufferSize(slot.vi);
  std::lock_guard lock(shared.framebufferMutex);
  FramebufferRecord* record = shared.framebufferTracker.find(address);
  if (record == nullptr || record->targetKind != static_cast<int32_t>(RenderTarget::kColor) ||
      record->width != size.width || record->siz != viPixelSize(slot.vi)) {
    return nullptr;
  }
  RenderTarget& target = shared.renderTargets.get({address, size.width, record->siz, RenderTarget::kColor}, false);
  if (target.isEmpty()) {
    return nullptr;
  }
  record->shownByVI = true;
  return &target;
}

RenderCommandList& PresentRing::presentList() {
  RenderCommandList& list = *setup.presentWorker->commandList;
  if (!presentListOpen) {
    list.begin();
    presentListOpen = true;
  }
  return list;
}

void PresentRing::finishPresentList() {
  if (presentListOpen) {
    presentListOpen = false;
    setup.presentWorker->submitAndWait();
  }
}

RenderTarget* PresentRing::uploadDirect(PresentSlot& slot) {
  const ViRegisters& vi = slot.vi;
  const uint32_t address = viFramebufferAddress(vi);
  const uint8_t siz = viPixelSize(vi);
  ViFramebufferSize size = viFramebufferSize(vi);
  directRecord.address = address;
  directRecord.width = size.width;
  directRecord.siz = siz;
  // Only rows whose bytes the State copied can be shown.
  const uint32_t rowBytes = directRecord.rowBytes(size.width);
  size.height = rowBytes == 0 ? 0 : std::min<uint64_t>(size.height, slot.rawFramebuffer.size() / rowBytes);
  directRecord.height = size.height;
  directRecord.addressEnd = address + size.height * rowBytes;
  if (!slot.replay && viRegistersDiffer(viHistory.current().vi, vi)) {
    viHistory.push(vi, size.width);
  }
  if (size.width == 0 || size.height == 0) {
    return nullptr;
  }
  RenderTarget& target = setup.sharedState->renderTargets.get({address, size.width, siz, RenderTarget::kColor}, false);
  GpuWorker& worker = *setup.presentWorker;
  target.resize(worker, size.width, size.height);
  target.resolutionScale = {1.0f, 1.0f};
  target.downsampleFactor = 1;
  directRecord.transfer.startWorkload();
  {
    std::lock_guard lock(changeMutex);
    // Recorded into the list that draws the picture, and decoded where it is drawn into
    // the target: no decoded change images, no submission of its own.
    presentList();
    RenderDescriptorSet* input =
        directRecord.uploadForDraw(worker, slot.rawFramebuffer.data(), slot.rawFramebuffer.size(), size.height);
    if (input != nullptr) {
      target.clearAndDrawDecoded(worker, input, 0, siz, size.width, size.height, *setup.shaderLibrary);
    } else {
      target.clearColorTarget(worker);
    }
  }
  return &target;
}

void PresentRing::presentSlot(PresentSlot& slot, bool& presentable) {
  SharedWindowState& shared = *setup.sharedState;
  PresentPacing pacing;
  uint32_t generationIndex = 0;
  uint32_t planned = 0;
  {
    std::lock_guard lock(shared.lock);
    pacing.filtering = shared.userConfig.filtering;
    pacing.targetRefreshRate = shared.targetRefreshRate;
    pacing.currentWorkloadRate = shared.currentWorkloadRate;
  }
  {
    std::lock_guard lock(shared.presentMutex);
    generationIndex = shared.counterGeneration;
    planned = shared.frameCounters[generationIndex].planned;
  }
  // A rendered framebuffer of an interpolated workload is shown with the frames the
  // workload thread generates after it, while that thread goes on rendering them. Any
  // other picture is shown once, with the render lock held so that the workload thread
  // does not draw into it meanwhile; the VI may show guest memory that no rendered
  // framebuffer stands for, whose bytes are then decoded into that framebuffer's target.
  const bool generated = pacing.targetRefreshRate > pacing.currentWorkloadRate && planned > 1;
  std::unique_lock renderLock(shared.renderMutex, std::defer_lock);
  RenderTarget* target = nullptr;
  uint32_t count = 1;
  if (viIsActive(slot.vi)) {
    if (!generated) {
      renderLock.lock();
    }
    target = renderedTarget(slot);
    if (target != nullptr && generated) {
      count = planned;
    } else {
      if (!renderLock.owns_lock()) {
        renderLock.lock();
      }
      if (target == nullptr) {
        target = uploadDirect(slot);
      }
    }
  }
  ensureSwapChainFramebuffers();
  const bool multisampled = shared.renderTargets.multisampling().sampleCount > 1;
  for (uint32_t i = 0; i < count; i++) {
    RenderTarget* source = target;
    uint32_t newPresented = 0;
    if (count > 1) {
      source = generatedFrame(i, generationIndex, multisampled, target, count, newPresented);
    } else {
      std::lock_guard present(shared.presentMutex);
      newPresented = shared.frameCounters[generationIndex].planned;
    }
    if (i < count) {
      drawAndPresent(slot, source, pacing, presentable);
    }
    // An upload that no draw took with it still runs under the render lock.
    finishPresentList();
    if (renderLock.owns_lock()) {
      renderLock.unlock();
    }
    if (newPresented != 0) {
      {
        std::lock_guard lock(shared.presentMutex);
        shared.frameCounters[generationIndex].presented = newPresented;
      }
      shared.presentCondition.notify_all();
    }
    if (i == 0) {
      markPresented(slot);
    }
  }
}

void PresentRing::ensureSwapChainFramebuffers() {
  RenderSwapChain& swapChain = *setup.swapChain;
  if (!swapChainFramebuffers.empty()) {
    return;
  }
  for (uint32_t i = 0; i < swapChain.getTextureCount(); i++) {
    const RenderTexture* attachments[] = {swapChain.getTexture(i)};
    RenderFramebufferSpec framebufferSpec;
    framebufferSpec.colorAttachments = attachments;
    framebufferSpec.colorAttachmentsCount = 1;
    swapChainFramebuffers.push_back(setup.device->createFramebuffer(framebufferSpec));
  }
}

RenderTarget* PresentRing::generatedFrame(uint32_t i, uint32_t generationIndex, bool multisampled,
                                          RenderTarget* rendered, uint32_t& count, uint32_t& newPresented) {
  SharedWindowState& shared = *setup.sharedState;
  // Single-sampled, the first frame is the framebuffer's own target; the f-th generated
  // frame waits until the workload thread has produced it.
  const uint32_t f = multisampled ? i : i - 1;
  const bool waits = multisampled || i > 0;
  {
    std::unique_lock present(shared.presentMutex);
    FrameGenerationCounters& counters = shared.frameCounters[generationIndex];
    if (waits) {
      shared.presentCondition.wait(present, [&] {
        return counters.produced > f || (counters.produced == f && counters.final) || !running.load();
      });
    }
    if (waits && counters.produced <= f) {
      count = std::min(i + 1, counters.produced);
      newPresented = counters.planned;
    } else {
      newPresented = counters.presented + 1;
    }
  }
  if (!waits) {
    return rendered;
  }
  std::lock_guard framebuffers(shared.framebufferMutex);
  return i < count && f < shared.frameTargets.size() ? shared.frameTargets[f].get() : nullptr;
}

PresentDrawParams PresentRing::drawParamsOf(const PresentSlot& slot, RenderTarget* target, const PresentPacing& pacing,
                                            RenderCommandList& list) {
  const BuiltinShaderSet& library = *setup.shaderLibrary;
  GpuWorker& worker = *setup.presentWorker;
  RenderSwapChain& swapChain = *setup.swapChain;
  PresentDrawParams params;
  if (target == nullptr) {
    return params;
  }
  if (target->downsampleFactor > 1) {
    target->downsample(worker, library);
    params.sourceTexture = target->downsampledTexture.get();
    params.sourceWidth = target->width / target->downsampleFactor;
    params.sourceHeight = target->height / target->downsampleFactor;
  } else {
    target->resolve(worker, library);
    params.sourceTexture = target->getResolvedTexture();
    params.sourceWidth = target->width;
    params.sourceHeight = target->height;
  }
  params.device = setup.device;
  params.commandList = &list;
  params.swapChainWidth = swapChain.getWidth();
  params.swapChainHeight = swapChain.getHeight();
  params.shaderLibrary = &library;
  params.scale = {target->resolutionScale[0], target->resolutionScale[1], 0.0f, 0.0f};
  params.downsample = std::max(target->downsampleFactor, 1u);
  params.filtering = pacing.filtering;
  params.vi = slot.vi;
  return params;
}

void PresentRing::drawIntoSwapChain(const PresentSlot& slot, RenderTarget* target, const PresentPacing& pacing,
                                    uint32_t index) {
  GpuWorker& worker = *setup.presentWorker;
  RenderCommandList& list = presentList();
  RenderTexture* swapTexture = setup.swapChain->getTexture(index);
  const PresentDrawParams params = drawParamsOf(slot, target, pacing, list);
  // One barrier step: the swap-chain image for drawing, the source for reading.
  RenderTextureTransition transitions[] = {{swapTexture, RenderTextureState::COLOR_WRITE},
                                           {params.sourceTexture, RenderTextureState::SHADER_READ}};
  list.barriers(RenderStageMask::GRAPHICS, nullptr, 0, transitions, params.sourceTexture != nullptr ? 2 : 1);
  const RenderFramebuffer* framebuffer = swapChainFramebuffers[index].get();
  list.setFramebuffer(framebuffer);
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (params.sourceTexture != nullptr) {
    // The picture's draw writes every pixel of its rectangle, black past the VI's area:
    // only the bars around it are cleared.
    RenderRect bars[4];
    const uint32_t count =
        viBarRects(viOutputRectOf(params).scissor, params.swapChainWidth, params.swapChainHeight, bars);
    if (count > 0) {
      list.clearColor(0, black, bars, count);
    }
    viPresenter->draw(params);
  } else {
    list.clearColor(0, black);
  }
  if (PresentDrawHook hook = presentDrawHook()) {
    hook(&list, framebuffer);
  }
  std::lock_guard inspectorLock(inspectorMutex);
  // The GUI over the picture; the list is waited for before the lock goes, so an
  // inspector destroyed after it has nothing in flight.
  if (inspector != nullptr) {
    inspector->draw(list, *framebuffer);
  }
  const RenderTextureTransition toPresent[] = {{swapTexture, RenderTextureState::PRESENT}};
  list.barriers(0, nullptr, 0, toPresent, 1);
  list.end();
  const RenderCommandList* lists[] = {&list};
  RenderCommandSemaphore* waits[] = {acquireSemaphore.get()};
  RenderCommandSemaphore* signals[] = {drawSemaphore.get()};
  presentListOpen = false;
  worker.commandQueue->executeCommandLists(lists, 1, waits, 1, signals, 1, worker.commandFence.get());
  worker.waitIdle();
}

void PresentRing::drawAndPresent(PresentSlot& slot, RenderTarget* target, const PresentPacing& pacing,
                                 bool& presentable) {
  SharedWindowState& shared = *setup.sharedState;
  RenderSwapChain& swapChain = *setup.swapChain;
  bool drawn = false;
  uint32_t index = 0;
  if (presentable) {
    presentable = swapChain.acquireTexture(acquireSemaphore.get(), &index);
    if (presentable && index < swapChainFramebuffers.size()) {
      drawIntoSwapChain(slot, target, pacing, index);
      drawn = true;
    }
  }
  if (drawn && presentable) {
    if (lastPresentTime != 0 && pacing.targetRefreshRate != 0 &&
        pacing.targetRefreshRate > pacing.currentWorkloadRate) {
      preciseSleepUntil(lastPresentTime + 1000000000ll / pacing.targetRefreshRate);
    }
    if (presentWaitEnabled) {
      swapChain.wait();
    }
    lastPresentTime = steadyNow();
    RenderCommandSemaphore* waits[] = {drawSemaphore.get()};
    presentable = swapChain.present(index, waits, 1);
    if (presentable) {
      shared.presentCount.fetch_add(1);
    }
    presentTimer.lap();
  }
}

}  // namespace Vyre
