#pragma once

// A named GPU queue with one command list and one fence: the unit in which the
// renderer records, submits and waits for its GPU work. One thread uses a worker at a
// time (its owner, or whoever holds the lock its owner names).

#include <memory>
#include <string>

#include "vyre/gpu/render_interface.h"

namespace Vyre {

struct GpuWorker {
  RenderDevice* device;
  std::string name;
  std::unique_ptr<RenderCommandQueue> commandQueue;
  std::unique_ptr<RenderCommandList> commandList;
  std::unique_ptr<RenderCommandFence> commandFence;

  GpuWorker(RenderDevice* device, std::string name, RenderQueueKind queueKind);
  ~GpuWorker();
  GpuWorker(const GpuWorker&) = delete;
  GpuWorker& operator=(const GpuWorker&) = delete;

  // Executes the (ended) list without semaphores, signalling the fence; does not wait.
  void submit();
  void waitIdle();
  // Ends the list, submits it and waits for it.
  void submitAndWait();
};

// Begins the worker's command list; its end submits the list and waits for it.
class GpuWorkerExecution {
 public:
  explicit GpuWorkerExecution(GpuWorker& worker) : worker_(worker) { worker_.commandList->begin(); }
  ~GpuWorkerExecution() { worker_.submitAndWait(); }
  GpuWorkerExecution(const GpuWorkerExecution&) = delete;
  GpuWorkerExecution& operator=(const GpuWorkerExecution&) = delete;
  RenderCommandList& list() { return *worker_.commandList; }

 private:
  GpuWorker& worker_;
};

}  // namespace Vyre
