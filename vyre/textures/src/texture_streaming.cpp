/*
 * Loads replacement files on background threads and hands their bytes to a decoder. The queue
 * functions add requests under streamMutex and wake the workers; threadLoop takes one, reads the
 * file and runs the decoder with no lock held. streamThreadsBusy counts the workers that are not
 * waiting, and together with the queue it tells waitForStreamIdle when all work is done. Load
 * statistics have a mutex of their own.
 */
#include "vyre/textures/texture_streaming.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/thread.h"

namespace Vyre {

uint32_t TextureStreamer::threadCountFor(uint32_t hardwareThreads) {
  // A quarter of the hardware threads, rounded down but at least one: 3 gives 1, 8 gives 2.
  return hardwareThreads < 4 ? 1 : hardwareThreads / 4;
}

TextureStreamer::TextureStreamer(uint32_t threadCount, Decoder decoder) : decoder(std::move(decoder)) {
  threadCount = std::max(threadCount, 1u);  // a queued request is always served
  // Set before the threads start, because each one subtracts itself when it first waits.
  streamThreadsBusy = static_cast<int32_t>(threadCount);
  threads.reserve(threadCount);
  for (uint32_t i = 0; i < threadCount; ++i)
    threads.push_back(platform::start_thread(&TextureStreamer::threadLoop, this, i));
}

TextureStreamer::~TextureStreamer() {
  waitForStreamIdle(true);
  {
    std::lock_guard lock(streamMutex);
    // Changed under the mutex, so a worker cannot miss it between testing its condition and going
    // to sleep.
    running = false;
  }
  streamCondition.notify_all();
  for (std::thread& thread : threads)
    thread.join();
}

void TextureStreamer::queue(StreamRequest request) {
  {
    std::lock_guard lock(streamMutex);
    streamQueue.push_back(std::move(request));
  }
  streamCondition.notify_all();
}

void TextureStreamer::queue(std::vector<StreamRequest> requests) {
  if (requests.empty())
    return;
  {
    std::lock_guard lock(streamMutex);
    for (StreamRequest& request : requests)
      streamQueue.push_back(std::move(request));
  }
  streamCondition.notify_all();
}

void TextureStreamer::waitForStreamIdle(bool clear) {
  if (clear) {
    // Declared before the lock and so destroyed after it: the dropped requests are freed with the
    // mutex released.
    std::deque<StreamRequest> discarded;
    std::lock_guard lock(streamMutex);
    discarded.swap(streamQueue);
  }
  // Must not run inside the decoder: that worker counts as busy until the decoder returns, so the
  // wait would never end.
  for (;;) {
    const auto checked = std::chrono::steady_clock::now();
    {
      // Requests still queued count too: a thread that was woken for them may not yet
      // have counted itself busy.
      std::lock_guard lock(streamMutex);
      if (streamThreadsBusy <= 0 && streamQueue.empty())
        return;
    }
    std::this_thread::sleep_until(checked + std::chrono::milliseconds(1));
  }
}

uint64_t TextureStreamer::averageStreamLoadTime() {
  std::lock_guard lock(streamStatsMutex);
  // In microseconds. Total and count change together under the lock, so a total above zero means
  // the count is too.
  return streamTimeTotal == 0 ? 0 : streamTimeTotal / loadCount;
}

uint64_t TextureStreamer::streamLoadCount() {
  std::lock_guard lock(streamStatsMutex);
  return loadCount;
}

void TextureStreamer::resetStatistics() {
  std::lock_guard lock(streamStatsMutex);
  streamTimeTotal = 0;
  loadCount = 0;
}

size_t TextureStreamer::queuedCount() {
  std::lock_guard lock(streamMutex);
  return streamQueue.size();
}

void TextureStreamer::threadLoop(uint32_t worker) {
  pthread_setname_np(pthread_self(), "Vyre Stream");
  // Below normal: background loading gives way to the game's own threads.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
  std::vector<uint8_t> bytes;
  while (running) {
    StreamRequest request;
    bool taken = false;
    {
      std::unique_lock lock(streamMutex);
      --streamThreadsBusy;
      streamCondition.wait(lock, [this] { return !running || !streamQueue.empty(); });
      ++streamThreadsBusy;
      if (!streamQueue.empty()) {
        // The newest request is served first, so the last one of a batch comes before the others.
        request = std::move(streamQueue.back());
        streamQueue.pop_back();
        taken = true;
      }
    }
    if (!taken || request.path.empty() || request.fileSystem == nullptr)
      continue;

    const auto start = std::chrono::steady_clock::now();
    const uint64_t size = request.fileSystem->getSize(request.path);
    bool read = false;
    // An empty or oversized file is not read, yet it still counts in the statistics.
    if (size != 0 && size <= kMaxReplacementFileSize) {
      bytes.resize(size);
      read = request.fileSystem->load(request.path, bytes.data(), bytes.size());
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    {
      std::lock_guard lock(streamStatsMutex);
      streamTimeTotal += static_cast<uint64_t>(elapsed.count());
      ++loadCount;
    }
    // The next request overwrites this buffer, so the decoder must be finished with it when it
    // returns.
    if (read)
      decoder(worker, request, bytes);
  }
  std::vector<uint8_t>().swap(bytes);
}

}  // namespace Vyre
