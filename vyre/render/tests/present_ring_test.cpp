// The present ring between a producer and the "Vyre Present" thread: the producer
// blocks while three requests are queued or shown, a request is skipped when a newer
// one waits behind it, and stopping the ring releases every waiter.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "application_probe.h"
#include "headless_renderer.h"
#include "platform/testing/thread_state.h"

namespace Vyre {
namespace {

using namespace std::chrono_literals;
using testing::HeadlessRenderer;

// Queues one request for a 16-bit picture at 0x100000 with the given present id.
void queue(PresentRing& ring, uint64_t presentId) {
  PresentSlot& slot = ring.writeSlot();
  const testing::ViPicture p = testing::picture16(0x100000);
  slot.vi = p.registers();
  slot.rawFramebuffer.assign(320 * 240 * 2, 0x11);
  slot.presentId = presentId;
  slot.workloadId = 0;
  ring.advanceWrite();
}

template <typename Done>
bool within(std::chrono::milliseconds limit, Done done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(PresentRing, ThreeQueuedRequestsBlockTheFourthUntilOneIsShown) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  PresentRing& ring = *testing::ApplicationProbe::presentRing(*renderer.app);
  std::unique_lock hold(ring.presentMutex);  // the present thread takes a request, then waits here
  queue(ring, 1);
  ASSERT_TRUE(within(5000ms, [&] {
    std::lock_guard lock(ring.ringMutex);
    return ring.readCursor == 1;
  }));
  queue(ring, 2);
  queue(ring, 3);
  std::atomic<bool> fourthQueued{false};
  std::atomic<pid_t> producerThread{0};
  std::thread producer([&] {
    producerThread = platform::testing::current_thread_id();
    queue(ring, 4);
    fourthQueued = true;
  });
  ASSERT_TRUE(platform::testing::wait_until_parked(producerThread, [&] { return fourthQueued.load(); }));
  EXPECT_FALSE(fourthQueued.load());
  hold.unlock();
  producer.join();
  EXPECT_TRUE(fourthQueued.load());
  ring.waitForPresented(4);
  EXPECT_EQ(ring.presented(), 4u);
}

TEST(PresentRing, AnOlderRequestIsSkippedWhenANewerOneWaits) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  PresentRing& ring = *testing::ApplicationProbe::presentRing(*renderer.app);
  {
    std::unique_lock hold(ring.presentMutex);
    queue(ring, 1);
    ASSERT_TRUE(within(5000ms, [&] {
      std::lock_guard lock(ring.ringMutex);
      return ring.readCursor == 1;
    }));
    queue(ring, 2);  // will find 3 behind it
    queue(ring, 3);
  }
  ring.waitForPresented(3);
  ASSERT_TRUE(renderer.waitForFrames(2));
  // Once the present thread (and the driver's threads it started) wait for more, no
  // frame is still on its way.
  ASSERT_TRUE(platform::testing::wait_until_threads_parked("Vyre Present"));
  EXPECT_EQ(renderer.frameCount(), 2u) << "requests 1 and 3 are drawn, 2 only counted";
  EXPECT_EQ(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->presentCount.load(), 2u);
  EXPECT_EQ(ring.presented(), 3u);
  std::lock_guard lock(ring.ringMutex);
  EXPECT_EQ(ring.doneCursor, 3u) << "every request, the skipped one too, freed its slot";
}

TEST(PresentRing, AnEmptySwapChainSkipsEveryRequestAndStillReportsIt) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  renderer.swapChain->setSize(0, 0);  // a minimised window
  PresentRing& ring = *testing::ApplicationProbe::presentRing(*renderer.app);
  queue(ring, 1);
  queue(ring, 2);
  ring.waitForPresented(2);
  EXPECT_EQ(renderer.frameCount(), 0u);
}

TEST(PresentRing, StoppingTheRingReleasesABlockedProducerAndWaiters) {
  HeadlessRenderer renderer(320, 240);
  ASSERT_EQ(renderer.result, SetupResult::Success);
  PresentRing* ring = testing::ApplicationProbe::presentRing(*renderer.app).get();
  std::unique_lock hold(ring->presentMutex);
  queue(*ring, 1);
  ASSERT_TRUE(within(5000ms, [&] {
    std::lock_guard lock(ring->ringMutex);
    return ring->readCursor == 1;
  }));
  queue(*ring, 2);
  queue(*ring, 3);
  std::atomic<int> released{0};
  std::atomic<pid_t> producerThread{0}, waiterThread{0};
  std::thread producer([&] {
    producerThread = platform::testing::current_thread_id();
    queue(*ring, 4);
    released++;
  });
  std::thread waiter([&] {
    waiterThread = platform::testing::current_thread_id();
    ring->waitForPresented(99);
    released++;
  });
  const auto anyReleased = [&] { return released.load() != 0; };
  ASSERT_TRUE(platform::testing::wait_until_parked(producerThread, anyReleased));
  ASSERT_TRUE(platform::testing::wait_until_parked(waiterThread, anyReleased));
  EXPECT_EQ(released.load(), 0);
  // Stopping runs on its own thread: it joins the present thread, which first needs
  // the mutex this test holds.
  std::thread stopper([&] { ring->stop(); });
  ASSERT_TRUE(within(5000ms, [&] { return !ring->running.load(); }));
  hold.unlock();
  producer.join();
  waiter.join();
  stopper.join();
  EXPECT_EQ(released.load(), 2);
}

TEST(PresentRing, CursorsAndLastWrittenIndex) {
  PresentRing ring;
  EXPECT_EQ(ring.lastWrittenIndex(), 3u) << "write cursor 0 gives 3";
  ring.writeCursor = 2;
  EXPECT_EQ(ring.lastWrittenIndex(), 1u);
  ring.rewindToLastWritten();
  EXPECT_EQ(ring.readCursor, 1u);
  ring.reset();
  EXPECT_EQ(ring.readCursor + ring.writeCursor + ring.doneCursor, 0u);
  ring.advanceWrite();  // a ring that never started moves nothing
  EXPECT_EQ(ring.writeCursor, 0u);
}

}  // namespace
}  // namespace Vyre
