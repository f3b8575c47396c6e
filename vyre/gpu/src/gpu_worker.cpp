/*
 * Owns one queue with one command list and one fence, made from the device it is given and
 * released in reverse order.
 */
#include "vyre/gpu/gpu_worker.h"

namespace Vyre {

GpuWorker::GpuWorker(RenderDevice* owner, std::string workerName, RenderQueueKind queueKind)
    : device(owner), name(std::move(workerName)) {
  commandQueue = device->createCommandQueue(queueKind);
  commandList = commandQueue->createCommandList(queueKind);
  commandFence = device->createCommandFence();
}

GpuWorker::~GpuWorker() {
  commandFence.reset();
  commandList.reset();
  commandQueue.reset();
}

void GpuWorker::submit() {
  const RenderCommandList* lists[] = {commandList.get()};
  commandQueue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, commandFence.get());
}

void GpuWorker::waitIdle() { commandQueue->waitForCommandFence(commandFence.get()); }

// The caller has begun the list and recorded into it; it is closed here because only a closed list
// can be executed.
void GpuWorker::submitAndWait() {
  commandList->end();
  submit();
  waitIdle();
}

}  // namespace Vyre
