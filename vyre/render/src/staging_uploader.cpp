/*
 * Uploads CPU arrays into device buffers by way of a mapped upload buffer of the same size, with a
 * thread of its own doing the memory copies. submit takes a batch, creates or grows the buffers
 * and wakes the thread; the record methods then put barriers and buffer copies for the same batch
 * on a command list. The upload buffers hold the new bytes only once wait has returned, so the
 * command list must not execute before that.
 */
#include "vyre/render/staging_uploader.h"

#include <cstring>

#include "platform/thread.h"
#include "vyre/render/thread_services.h"

namespace Vyre {

uint64_t uploadCapacityFor(uint64_t required) {
  // Adds half again as headroom with a floor of 256 bytes, then rounds up to a multiple of 256:
  // 1000 becomes 1500, then 1536.
  const uint64_t grown = std::max<uint64_t>(required * 3 / 2, 256);
  return (grown + 255) & ~uint64_t{255};
}

StagingUploader::StagingUploader(RenderDevice* device) : device_(device) {
  thread_ = platform::start_thread([this] { threadLoop(); });
}

StagingUploader::~StagingUploader() {
  {
    // Changed under the mutex so that the thread cannot test its condition, miss the change and
    // then sleep through the notification.
    std::lock_guard lock(workMutex_);
    running_ = false;
  }
  workCondition_.notify_all();
  thread_.join();
  {
    // The thread can leave with a batch still pending, so the flag is cleared here to release a
    // caller blocked in wait.
    std::lock_guard lock(doneMutex_);
    pending_ = false;
  }
  doneCondition_.notify_all();
}

void StagingUploader::submit(GpuWorker& worker, const std::vector<BufferUploadRequest>& requests) {
  (void)worker;
  {
    std::lock_guard lock(workMutex_);
    // The caller may pass the stored batch itself, which is then already in place.
    if (&requests != &batch_) {
      batch_ = requests;
    }
    // Buffers are made before the thread is woken, so the thread and the record methods see the
    // final pointers.
    prepareBuffers();
    pending_ = true;
  }
  workCondition_.notify_all();
}

void StagingUploader::prepareBuffers() {
  for (BufferUploadRequest& request : batch_) {
    UploadBufferPair& pair = *request.target;
    const uint64_t required = request.end * request.stride;
    // A pair without a device buffer gets one even for a request that is not live; an existing
    // pair is replaced only when a live request outgrows it.
    if (pair.deviceBuffer != nullptr && (!request.live() || pair.capacity >= required)) {
      continue;
    }
    pair.views.clear();
    pair.capacity = uploadCapacityFor(required);
    pair.uploadBuffer = device_->createBuffer({pair.capacity, RenderHeapKind::UPLOAD, 0, false});
    // Formatted views need a buffer made for them.
    const RenderFlags usage =
        request.usage | (request.viewFormats.empty() ? RenderFlags(0) : RenderFlags(RenderBufferUsage::FORMATTED));
    pair.deviceBuffer = device_->createBuffer({pair.capacity, RenderHeapKind::DEFAULT, usage, false});
    for (const RenderPixelFormat format : request.viewFormats) {
      pair.views.push_back(pair.deviceBuffer->createBufferFormattedView(format));
    }
    // A new pair holds nothing: the whole prefix goes up.
    request.begin = 0;
  }
}

void StagingUploader::recordBarriers(GpuWorker& worker, RenderFlags stages, RenderFlags access) {
  thread_local std::vector<RenderBufferTransition> transitions;
  transitions.clear();
  for (const BufferUploadRequest& request : batch_) {
    if (request.live()) {
      transitions.push_back({request.target->deviceBuffer.get(), access});
    }
  }
  if (!transitions.empty()) {
    worker.commandList->barriers(stages, transitions.data(), static_cast<uint32_t>(transitions.size()), nullptr, 0);
  }
}

void StagingUploader::recordBeforeBarriers(GpuWorker& worker) {
  recordBarriers(worker, RenderStageMask::COPY, RenderBufferAccess::WRITE);
}

void StagingUploader::recordCopies(GpuWorker& worker) {
  for (const BufferUploadRequest& request : batch_) {
    if (!request.live()) {
      continue;
    }
    const uint64_t offset = request.begin * request.stride;
    // Both buffers share one layout, so the same offset serves for source and destination.
    worker.commandList->copyBufferRegion({request.target->deviceBuffer.get(), offset},
                                         {request.target->uploadBuffer.get(), offset},
                                         (request.end - request.begin) * request.stride);
  }
}

void StagingUploader::recordAfterBarriers(GpuWorker& worker) {
  recordBarriers(worker, RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE | RenderStageMask::COPY,
                 RenderBufferAccess::READ);
}

void StagingUploader::wait() {
  std::unique_lock lock(doneMutex_);
  doneCondition_.wait(lock, [this] { return !pending_.load(); });
}

void StagingUploader::threadLoop() {
  setThreadName("Vyre Buffer");
  while (true) {
    // The lock is held through the copying, so a new submit blocks until the current batch is
    // finished.
    std::unique_lock lock(workMutex_);
    workCondition_.wait(lock, [this] { return !running_ || pending_; });
    if (!running_) {
      return;
    }
    for (const BufferUploadRequest& request : batch_) {
      if (!request.live()) {
        continue;
      }
      const uint64_t offset = request.begin * request.stride;
      const uint64_t size = (request.end - request.begin) * request.stride;
      RenderBuffer& buffer = *request.target->uploadBuffer;
      auto* mapped = static_cast<uint8_t*>(buffer.map(0, nullptr));
      if (mapped != nullptr) {
        // The source points to the start of the whole array, so the offset applies on both sides:
        // begin 10 with stride 16 starts at byte 160.
        std::memcpy(mapped + offset, static_cast<const uint8_t*>(request.source) + offset, size);
      }
      const RenderRange written = {offset, offset + size};
      buffer.unmap(0, &written);
    }
    {
      std::lock_guard done(doneMutex_);
      pending_ = false;
    }
    doneCondition_.notify_all();
  }
}

}  // namespace Vyre
