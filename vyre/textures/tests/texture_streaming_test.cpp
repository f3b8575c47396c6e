#include "vyre/textures/texture_streaming.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "pack_fixture.h"
#include "platform/testing/eventually.h"
#include "platform/testing/temp_folder.h"

namespace {

using namespace Vyre;
using platform::testing::eventually;
using platform::testing::TempFolder;

// What the decoder saw, in order.
struct Decoded {
  std::mutex mutex;
  std::vector<std::string> paths;
  std::vector<std::string> bytes;

  void add(const StreamRequest& request, const std::vector<uint8_t>& data) {
    std::lock_guard lock(mutex);
    paths.push_back(request.path);
    bytes.emplace_back(data.begin(), data.end());
  }
  std::vector<std::string> takePaths() {
    std::lock_guard lock(mutex);
    return paths;
  }
};

struct StreamFixture : ::testing::Test {
  StreamFixture() {
    pack_testing::writeFolder(temp / "pack", {{"a.png", "AAAA"}, {"b.png", "BB"}, {"c.png", "C"}, {"d.png", "DDD"}});
    pack = std::make_shared<FileSystemDirectory>(temp / "pack");
  }
  StreamRequest request(const std::string& path, uint64_t generation = 1) {
    return StreamRequest{0, path, false, generation, pack};
  }
  // A decoder whose load of "a.png" waits until `released` is set.
  TextureStreamer::Decoder gatedDecoder() {
    return [this](uint32_t, const StreamRequest& r, const std::vector<uint8_t>& data) {
      if (r.path == "a.png" && !eventually([&] { return released.load(); }))
        ADD_FAILURE() << "the load of a.png was never released";
      decoded.add(r, data);
    };
  }
  // Queues "a.png" and returns once a thread has taken it.
  void startFirst(TextureStreamer& streamer) {
    streamer.queue(request("a.png"));
    ASSERT_TRUE(eventually([&] { return streamer.queuedCount() == 0; })) << "no thread took a.png";
  }
  TempFolder temp;
  std::shared_ptr<FileSystem> pack;
  Decoded decoded;
  std::atomic<bool> released{false};
};

TEST(TextureStreamerCount, AQuarterOfTheThreads) {
  for (auto [hardware, threads] : {std::pair{1u, 1u}, {3u, 1u}, {4u, 1u}, {7u, 1u}, {8u, 2u}, {16u, 4u}})
    EXPECT_EQ(TextureStreamer::threadCountFor(hardware), threads) << hardware;
}

// The most recent request is served first: while the one thread loads, three more queue
// up and then come third, second, first.
TEST_F(StreamFixture, LastInFirstOut) {
  TextureStreamer streamer(1, gatedDecoder());
  ASSERT_NO_FATAL_FAILURE(startFirst(streamer));
  streamer.queue(request("b.png"));
  streamer.queue(request("c.png"));
  streamer.queue(request("d.png"));
  released = true;
  ASSERT_TRUE(eventually([&] { return decoded.takePaths().size() >= 4; })) << "decoded only: "
                                                                            << ::testing::PrintToString(decoded.takePaths());
  EXPECT_EQ(decoded.takePaths(), (std::vector<std::string>{"a.png", "d.png", "c.png", "b.png"}));
  EXPECT_EQ(decoded.bytes[1], "DDD");
  streamer.waitForStreamIdle(false);
  EXPECT_EQ(streamer.streamLoadCount(), 4u);
}

// A wait right after queueing waits for the request, although the thread woken for it
// may not have counted itself busy yet.
TEST_F(StreamFixture, WaitingAfterQueueingWaitsForTheRequest) {
  released = true;
  TextureStreamer streamer(2, gatedDecoder());
  TextureStreamer none(0, gatedDecoder());  // a count of 0 still gets one thread
  none.queue(request("d.png"));
  none.waitForStreamIdle(false);
  ASSERT_EQ(decoded.takePaths(), std::vector<std::string>{"d.png"});
  decoded.paths.clear();
  for (int round = 0; round < 50; ++round) {
    streamer.queue(request(round % 2 ? "b.png" : "c.png"));
    streamer.waitForStreamIdle(false);
    ASSERT_EQ(decoded.takePaths().size(), static_cast<size_t>(round + 1));
  }
}

// Clearing discards what is queued, while a request already taken still completes.
TEST_F(StreamFixture, ClearingDiscardsQueuedRequests) {
  TextureStreamer streamer(1, gatedDecoder());
  ASSERT_NO_FATAL_FAILURE(startFirst(streamer));
  streamer.queue({request("b.png"), request("c.png")});
  // The one thread still loads "a.png": only the clearing empties the queue (a queue
  // never emptied is let go after a hang's deadline, and the loads show it).
  std::thread release([&] {
    eventually([&] { return streamer.queuedCount() == 0; });
    released = true;
  });
  streamer.waitForStreamIdle(true);
  release.join();
  EXPECT_EQ(decoded.takePaths(), std::vector<std::string>{"a.png"});
  EXPECT_EQ(streamer.queuedCount(), 0u);
}

// Files that cannot be read count in the statistics and reach no decoder; a request
// keeps its pack's file system alive after the pack list has dropped it.
TEST_F(StreamFixture, FailedReadsAndDroppedPacks) {
  pack_testing::writeFile(temp / "pack" / "empty.png", "");
  Decoded decoded;
  TextureStreamer streamer(
      2, [&](uint32_t, const StreamRequest& r, const std::vector<uint8_t>& data) { decoded.add(r, data); });
  streamer.waitForStreamIdle(false);
  streamer.queue({request("missing.png"), request("empty.png"), request("../escape.png"), request("")});
  std::weak_ptr<FileSystem> weak = pack;
  streamer.queue(request("b.png", 7));
  pack.reset();  // the pack list let go of its file system
  streamer.waitForStreamIdle(false);
  ASSERT_TRUE(eventually([&] { return !decoded.takePaths().empty(); })) << "b.png never reached the decoder";
  streamer.waitForStreamIdle(false);
  EXPECT_EQ(decoded.takePaths(), std::vector<std::string>{"b.png"});
  EXPECT_EQ(streamer.streamLoadCount(), 4u);  // the empty path is not a read
  EXPECT_TRUE(weak.expired());
  streamer.resetStatistics();
  EXPECT_EQ(streamer.streamLoadCount(), 0u);
  EXPECT_EQ(streamer.averageStreamLoadTime(), 0u);
}

}  // namespace
