#pragma once

// The stream threads of the texture cache ("Vyre Stream"): they take requests for
// replacement images, the most recent first, read each file from its pack and hand the
// bytes to the cache's decoder on the same thread. A request carries the file system
// of its pack and the load it belongs to, so a request outlives a reload of the packs
// safely and the cache can tell the results of dropped packs from current ones.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vyre/textures/file_system.h"

namespace Vyre {

struct StreamRequest {
  uint32_t packIndex = 0;
  std::string path;
  bool preloaded = false;
  uint64_t packGeneration = 0;  // the pack load the request belongs to
  std::shared_ptr<const FileSystem> fileSystem;
};

// The largest replacement image file a stream thread reads.
inline constexpr uint64_t kMaxReplacementFileSize = 256ull << 20;

class TextureStreamer {
 public:
  // Runs on stream thread `worker` with the file's bytes, once a read succeeded.
  using Decoder = std::function<void(uint32_t worker, const StreamRequest& request, const std::vector<uint8_t>& bytes)>;

  // One stream thread below 4 hardware threads, else a quarter of them.
  static uint32_t threadCountFor(uint32_t hardwareThreads);

  // At least one thread, whatever the count.
  TextureStreamer(uint32_t threadCount, Decoder decoder);
  // Discards the queue, lets the loads in flight finish and joins the threads.
  ~TextureStreamer();
  TextureStreamer(const TextureStreamer&) = delete;
  TextureStreamer& operator=(const TextureStreamer&) = delete;

  void queue(StreamRequest request);
  void queue(std::vector<StreamRequest> requests);
  // Optionally discards the queued requests, then returns once no request is queued
  // and no thread is busy.
  void waitForStreamIdle(bool clear);
  // Microseconds per file read so far, 0 before any; and a reset of the statistics.
  uint64_t averageStreamLoadTime();
  uint64_t streamLoadCount();
  void resetStatistics();
  size_t queuedCount();

 private:
  void threadLoop(uint32_t worker);

  Decoder decoder;
  std::deque<StreamRequest> streamQueue;
  std::mutex streamMutex;
  std::condition_variable streamCondition;
  int32_t streamThreadsBusy = 0;
  std::atomic<bool> running{true};
  std::vector<std::thread> threads;
  std::mutex streamStatsMutex;
  uint64_t streamTimeTotal = 0;
  uint64_t loadCount = 0;
};

}  // namespace Vyre
