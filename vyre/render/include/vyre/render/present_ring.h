#pragma once

// Four present requests between the State (which fills one at each screen update) and
// the "Vyre Present" thread, which shows them in order on the swap chain: it waits for
// the workload that drew the frame, keeps the swap chain sized to the window, follows
// the display's refresh rate, skips a request when a newer one already waits, draws
// the VI picture (from a rendered framebuffer or straight from guest memory), paces
// and presents, and reports back what it has presented.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "vyre/gui/inspector.h"
#include "vyre/hle/framebuffer_tracker.h"
#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/vi_registers.h"
#include "vyre/hle/workload_ring.h"
#include "vyre/render/application_window.h"
#include "vyre/render/framebuffer_record.h"
#include "vyre/render/gpu_worker.h"
#include "vyre/render/shared_window_state.h"
#include "vyre/render/vi_presenter.h"

namespace Vyre {

struct PresentRingSetup {
  ApplicationWindow* window = nullptr;
  RenderDevice* device = nullptr;
  RenderSwapChain* swapChain = nullptr;
  GpuWorker* presentWorker = nullptr;
  WorkloadRing* workloadRing = nullptr;
  SharedWindowState* sharedState = nullptr;
  const BuiltinShaderSet* shaderLibrary = nullptr;
  uint32_t graphicsApi = 4;  // none until started
};

struct PresentSlot {
  ViRegisters vi;
  // The guest framebuffer the VI shows, copied when no rendered framebuffer stands for it.
  std::vector<uint8_t> rawFramebuffer;
  // CPU writes into the shown framebuffer, drawn into its target before it is shown,
  // with the guest bytes they name.
  std::vector<FramebufferOperation> operations;
  FramebufferStorage operationBytes;
  uint32_t displayAddress = 0;
  bool hasDisplayAddress = false;
  bool replay = false;
  uint64_t presentId = 0;
  uint64_t workloadId = 0;
  // The game's CPU wrote the shown bytes whole since a save state's load: they differ
  // from those the load left (with the rows the renderer wrote back since) but where a
  // cleared area may be the same (LoadedMemoryHashes::Writes, awaitRestoredPicture).
  bool writtenWholeSinceLoad = false;
};

class PresentRing {
 public:
  static constexpr uint32_t kSlotCount = 4;

  PresentRing();
  ~PresentRing();
  PresentRing(const PresentRing&) = delete;
  PresentRing& operator=(const PresentRing&) = delete;

  void start(const PresentRingSetup& setup);
  // Ends the present thread and releases every producer and waiter; the ring can then
  // be destroyed once nobody waits on it any more.
  void stop();

  // Producer side: fill writeSlot(), then advanceWrite, which blocks while three
  // requests are queued or being shown (and returns at once when the ring stops).
  PresentSlot& writeSlot() { return slots[writeCursor]; }
  void advanceWrite();
  uint32_t lastWrittenIndex() const { return (writeCursor + kSlotCount - 1) % kSlotCount; }
  void rewindToLastWritten();

  // A save state's load replaced guest memory. The requests made before it (through
  // `lastPresentId`) are passed over unshown, and from the next one on nothing is shown
  // (the screen keeps its last picture) until a request shows a picture of the restored
  // game's own: a framebuffer that a workload after the load drew, or a picture the
  // game's CPU wrote whole since the load. A few of its writes over what the load left
  // are not one: the GPU may be about to draw that framebuffer.
  void awaitRestoredPicture(uint64_t lastPresentId);
  bool awaitingRestoredPicture() const { return awaitingRestoredPicture_.load(); }

  void waitForPresented(uint64_t id);
  void waitForPresentPass();
  void markPresented(const PresentSlot& slot);
  void reset();
  bool presentWaitSupported() const;
  uint64_t presented();

  PresentRingSetup setup;
  std::array<PresentSlot, kSlotCount> slots;
  uint32_t readCursor = 0;
  uint32_t writeCursor = 0;
  uint32_t doneCursor = 0;
  std::mutex ringMutex;
  std::condition_variable ringCondition;
  uint64_t presentedId = 0;
  std::mutex presentedMutex;
  std::condition_variable presentedCondition;
  std::thread thread;
  std::mutex presentMutex;
  std::atomic<bool> running{false};
  // Timed, so that the window's event filter can stop waiting when a frame that holds it
  // opens a file dialog (Application::onSdlEvent).
  std::recursive_timed_mutex inspectorMutex;
  // The developer inspector while it is open (under inspectorMutex); it goes with the ring.
  std::unique_ptr<Inspector> inspector;
  std::mutex changeMutex;
  FramebufferRecord directRecord;
  FramebufferChangePool slotChanges;
  std::atomic<bool> debugFlag{false};
  std::vector<std::unique_ptr<RenderFramebuffer>> swapChainFramebuffers;
  std::unique_ptr<RenderCommandSemaphore> acquireSemaphore;
  std::unique_ptr<RenderCommandSemaphore> drawSemaphore;
  std::unique_ptr<ViPresenter> viPresenter;
  ProfilingTimer presentTimer{120};
  int64_t lastPresentTime = 0;
  ViHistory viHistory;
  bool presentWaitEnabled = false;
  bool presentListOpen = false;

 private:
  void threadLoop();
  // Whether the slot was asked for before the last load (awaitRestoredPicture).
  bool madeBeforeLoad(const PresentSlot& slot);
  // Whether the slot shows a picture of the restored game's own, as awaitRestoredPicture
  // asks for.
  bool showsRestoredPicture(PresentSlot& slot);
  // Draws the slot's CPU writes into the shared targets of their framebuffers, once the
  // workload that drew them has been processed; skipped slots too, since their writes
  // are not found again.
  void applyOperations(PresentSlot& slot);
  // Draws and presents one request; clears `presentable` when the swap chain failed.
  void presentSlot(PresentSlot& slot, bool& presentable);
  void ensureSwapChainFramebuffers();
  // The source of frame i of an interpolated slot: the rendered target, or the frame
  // target the workload thread produced for it (waited for); `count` shrinks when the
  // workload thread gave up, and `newPresented` is the count to publish.
  RenderTarget* generatedFrame(uint32_t i, uint32_t generationIndex, bool multisampled, RenderTarget* rendered,
                               uint32_t& count, uint32_t& newPresented);
  // What the present pass of one request read from the shared state.
  struct PresentPacing {
    FilteringMode filtering = FilteringMode::Linear;
    uint32_t targetRefreshRate = 0;
    uint32_t currentWorkloadRate = 0;
  };
  // Draws the source (black without one) into the next swap-chain image and presents
  // it, paced to the target rate when frames are generated.
  void drawAndPresent(PresentSlot& slot, RenderTarget* source, const PresentPacing& pacing, bool& presentable);
  // The picture drawn into swap-chain image `index` (black where no source is) and the
  // list executed; the source's parameters for the VI presenter.
  void drawIntoSwapChain(const PresentSlot& slot, RenderTarget* target, const PresentPacing& pacing, uint32_t index);
  PresentDrawParams drawParamsOf(const PresentSlot& slot, RenderTarget* target, const PresentPacing& pacing,
                                 RenderCommandList& list);
  // The direct path: the slot's raw guest bytes decoded into the shared pool's target
  // for the VI's framebuffer, recorded into the present list that then draws it. Null
  // when the VI shows nothing that can be drawn.
  RenderTarget* uploadDirect(PresentSlot& slot);
  // The present worker's list, begun unless it already is: the upload of a picture and
  // its draw into the swap chain go in one submission.
  RenderCommandList& presentList();
  // Executes and waits for the present list when something was recorded into it that
  // no draw submitted (the swap chain gave no image).
  void finishPresentList();
  RenderTarget* renderedTarget(PresentSlot& slot);
  void resizeSwapChain(bool& sizeOk);
  void consumePendingAcquire();

  // Under ringMutex: the last request made before a load.
  uint64_t droppedThroughId_ = 0;
  std::atomic<bool> awaitingRestoredPicture_{false};
};

}  // namespace Vyre
