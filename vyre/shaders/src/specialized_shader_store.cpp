/*
 * Compiles raster variants on background threads and hands out the finished ones by key. submit
 * queues a key once, a worker in compileLoop builds it without holding a lock, and find sees it
 * once it is stored. The queue, the submitted hashes and the finished variants each have their own
 * mutex.
 */
#include "vyre/shaders/specialized_shader_store.h"

#include <xxhash.h>

#include <algorithm>

#include "platform/thread.h"

namespace Vyre {

// Hashes the raw bytes, so equal keys must match in any padding too.
uint64_t renderParamsHash(const RenderParams& key) { return XXH3_64bits(&key, sizeof key); }

SpecializedShaderStore::SpecializedShaderStore(uint32_t compileThreadCount, uint32_t uberThreadCount,
                                               ThreadStart threadStart, UberRasterPipelineSet::Creation uberCreation,
                                               std::vector<UberRasterPipelineSet::Modes> uberMadeFirst)
    : threadStart_(std::move(threadStart)),
      uberThreadCount_(std::max(1u, uberThreadCount)),
      uberCreation_(uberCreation),
      uberMadeFirst_(std::move(uberMadeFirst)) {
  const uint32_t count = std::max(1u, compileThreadCount);
  // Starts at the thread count because each worker counts itself out on entering its loop: with
  // two workers, 2, 1, 0 means both are waiting.
  busyCount_ = static_cast<int32_t>(count);
  threads_.reserve(count);
  for (uint32_t i = 0; i < count; i++) {
    threads_.push_back(platform::start_thread([this] { compileLoop(); }));
  }
}

SpecializedShaderStore::~SpecializedShaderStore() {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Set under the mutex so that no worker can miss the wake-up between testing and sleeping.
    running_ = false;
  }
  queueSignal_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

void SpecializedShaderStore::setup(RenderDevice* device, RenderShaderEncoding format, const BuiltinShaderSet& shaderSet,
                                   const RenderMultisampling& multisampling) {
  device_ = device;
  format_ = format;
  multisampling_ = multisampling;
  // Frees the old set before the new one is made; assignment alone would keep both alive for a
  // while.
  uberSet_.reset();
  uberSet_ = std::make_unique<UberRasterPipelineSet>(device, format, multisampling, shaderSet, uberThreadCount_,
                                                     nullptr, uberCreation_, uberMadeFirst_);
  ++uberGeneration_;
  if (format == RenderShaderEncoding::SPIRV) {
    // The embedded modules are fixed; a module that is not taken builds no variants.
    parseRasterModules(programs_);
  }
  builder_ = [this](const RenderParams& key) {
    return buildSpecializedRasterShader(device_, key, uberSet_->layout.get(), format_, multisampling_, programs_);
  };
}

void SpecializedShaderStore::compileLoop() {
  if (threadStart_) {
    threadStart_(kThreadName);
  }
  for (;;) {
    RenderParams key;
    {
      std::unique_lock<std::mutex> lock(queueMutex_);
      if (--busyCount_ <= 0) {
        idleSignal_.notify_all();
      }
      queueSignal_.wait(lock, [this] { return !running_ || !pending_.empty(); });
      // Tested before the queue, so shutdown abandons waiting keys.
      if (!running_) {
        return;
      }
      busyCount_++;
      key = pending_.front();
      pending_.pop_front();
    }
    std::unique_ptr<SpecializedRasterShader> variant = builder_ ? builder_(key) : nullptr;
    if (variant != nullptr) {
      std::lock_guard<std::mutex> lock(compiledMutex_);
      // Stored before the count drops, so after waitForIdle the finished variants can be found.
      compiled_[renderParamsHash(key)] = std::move(variant);
    }
  }
}

void SpecializedShaderStore::submit(const RenderParams& key) {
  {
    std::lock_guard<std::mutex> lock(submittedMutex_);
    // A key whose build failed stays recorded here and is not retried.
    if (!submitted_.insert(renderParamsHash(key)).second) {
      return;
    }
  }
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    pending_.push_back(key);
  }
  queueSignal_.notify_all();
}

// The store keeps ownership; clearVariants ends the pointer's life.
const SpecializedRasterShader* SpecializedShaderStore::find(const RenderParams& key) const {
  const uint64_t hash = renderParamsHash(key);
  std::lock_guard<std::mutex> lock(compiledMutex_);
  const auto found = compiled_.find(hash);
  return found != compiled_.end() ? found->second.get() : nullptr;
}

uint32_t SpecializedShaderStore::compiledCount() const {
  std::lock_guard<std::mutex> lock(compiledMutex_);
  return static_cast<uint32_t>(compiled_.size());
}

uint32_t SpecializedShaderStore::pendingCount() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return static_cast<uint32_t>(pending_.size());
}

void SpecializedShaderStore::waitForIdle() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  // Dropped keys remain in submitted_, so submit ignores them until clearVariants.
  pending_.clear();
  idleSignal_.wait(lock, [this] { return busyCount_ <= 0; });
}

void SpecializedShaderStore::clearVariants() {
  {
    std::lock_guard<std::mutex> lock(compiledMutex_);
    compiled_.clear();
  }
  std::lock_guard<std::mutex> lock(submittedMutex_);
  submitted_.clear();
}

}  // namespace Vyre
