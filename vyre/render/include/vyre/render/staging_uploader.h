#pragma once

// Moves CPU arrays into GPU buffers through pairs of buffers: an upload-heap buffer the
// CPU writes on the uploader's own "Vyre Buffer" thread while the caller records the
// GPU copies into a worker's command list, and a default-heap buffer the shaders read.
// The caller waits for the CPU copy before it executes the list. One caller at a time.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vyre/render/gpu_worker.h"

namespace Vyre {

struct UploadBufferPair {
  std::unique_ptr<RenderBuffer> uploadBuffer;
  std::unique_ptr<RenderBuffer> deviceBuffer;
  std::vector<std::unique_ptr<RenderBufferFormattedView>> views;
  uint64_t capacity = 0;  // bytes of each buffer: a multiple of 256, never shrinking
};

// The formats of a pair's formatted views, at most two (more are dropped), held without
// an allocation.
class ViewFormats {
 public:
  ViewFormats() = default;
  ViewFormats(std::initializer_list<RenderPixelFormat> list) : ViewFormats(list.begin(), list.size()) {}
  ViewFormats(const RenderPixelFormat* list, size_t count) : count_(static_cast<uint32_t>(std::min(count, kMost))) {
    std::copy(list, list + count_, formats_.begin());
  }

  bool empty() const { return count_ == 0; }
  const RenderPixelFormat* begin() const { return formats_.data(); }
  const RenderPixelFormat* end() const { return formats_.data() + count_; }

 private:
  static constexpr size_t kMost = 2;
  std::array<RenderPixelFormat, kMost> formats_ = {};
  uint32_t count_ = 0;
};

struct BufferUploadRequest {
  const void* source = nullptr;  // null: nothing to upload
  uint64_t begin = 0;
  uint64_t end = 0;
  uint64_t stride = 0;
  RenderFlags usage = 0;
  ViewFormats viewFormats;
  UploadBufferPair* target = nullptr;

  bool live() const { return source != nullptr && end > begin; }
};

// The capacity a pair is made with for `required` bytes: half again, at least 256,
// rounded up to 256.
uint64_t uploadCapacityFor(uint64_t required);

class StagingUploader {
 public:
  explicit StagingUploader(RenderDevice* device);
  ~StagingUploader();
  StagingUploader(const StagingUploader&) = delete;
  StagingUploader& operator=(const StagingUploader&) = delete;

  // Copies the requests, makes or grows their pairs and hands the batch to the thread.
  void submit(GpuWorker& worker, const std::vector<BufferUploadRequest>& requests);
  void recordBeforeBarriers(GpuWorker& worker);
  void recordCopies(GpuWorker& worker);
  void recordAfterBarriers(GpuWorker& worker);
  // Returns once the thread has copied the batch submitted last.
  void wait();

 private:
  void prepareBuffers();
  void recordBarriers(GpuWorker& worker, RenderFlags stages, RenderFlags access);
  void threadLoop();

  RenderDevice* device_;
  std::vector<BufferUploadRequest> batch_;
  std::atomic<bool> running_{true};
  std::atomic<bool> pending_{false};
  std::mutex workMutex_;
  std::condition_variable workCondition_;
  std::mutex doneMutex_;
  std::condition_variable doneCondition_;
  std::thread thread_;
};

}  // namespace Vyre
