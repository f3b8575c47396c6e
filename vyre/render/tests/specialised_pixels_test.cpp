// Specialised raster variants draw exactly what the uber pipelines draw: one frame of
// thirty triangles, each under its own combiner and other-mode key, rendered once with
// the uber pipelines only and once more when the store has built every key's variant;
// and a frame never waits on the store's compile threads.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>

#include "keyed_frame.h"

namespace Vyre::testing {
namespace {

using SpecialisedPixelsTest = KeyedFrameTest;

TEST_F(SpecialisedPixelsTest, VariantsDrawTheUberPipelinesPixels) {
  // The uber pass makes only the uber pipelines the keys draw with.
  SpecializedShaderStore store(4, 2, {}, UberRasterPipelineSet::Creation::OnDemand);
  store.setup(device.get(), RenderShaderEncoding::SPIRV, *shaderLibrary, multisampling);
  startProcessing(2, &store);
  const std::vector<DrawKey> keys = randomDrawKeys(22);
  processor->ubershadersOnly = true;
  drawKeyedFrame(keys);
  const ReadPixels uber = readColour();
  ASSERT_FALSE(uber.rgba.empty());

  // Every key was offered at the full sync; the store builds them all.
  ASSERT_TRUE(waitForVariants(store, kKeyedTriangles));
  EXPECT_EQ(store.compiledCount(), kKeyedTriangles);
  processor->ubershadersOnly = false;
  drawKeyedFrame(keys);
  const ReadPixels specialised = readColour();
  ASSERT_EQ(specialised.rgba.size(), uber.rgba.size());
  size_t differing = 0;
  for (uint32_t y = 0; y < uber.height; y++) {
    for (uint32_t x = 0; x < uber.width; x++) {
      const auto u = uber.at(x, y), s = specialised.at(x, y);
      if (u != s && differing++ < 10) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": uber " << u[0] << " " << u[1] << " " << u[2] << " " << u[3]
                      << ", specialised " << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
      }
    }
  }
  EXPECT_EQ(differing, 0u);
  // The keys draw different colours: the comparison covers many paths.
  std::set<std::array<int, 4>> centres;
  for (uint32_t n = 0; n < kKeyedTriangles; n++) {
    centres.insert(uber.at(10 + 50 * (n % 6) + 22, 8 + 46 * (n / 6) + 25));
  }
  EXPECT_GT(centres.size(), kKeyedTriangles / 2);
}

// A frame whose keys have no variant yet draws with the uber pipelines and completes
// while the store's compile threads cannot run at all (as a busy machine starves threads
// of a lower priority): it draws the uber pipelines' pixels, and the keys it offered are
// built once the threads run again.
TEST_F(SpecialisedPixelsTest, AFrameCompletesWhileTheCompileThreadsCannotRun) {
  std::mutex mutex;
  std::condition_variable released;
  bool running = false;
  SpecializedShaderStore store(
      2, 2,
      [&](const char*) {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return running; });
      },
      UberRasterPipelineSet::Creation::OnDemand);
  store.setup(device.get(), RenderShaderEncoding::SPIRV, *shaderLibrary, multisampling);
  const auto letThemRun = [&] {
    {
      std::lock_guard lock(mutex);
      running = true;
    }
    released.notify_all();
  };
  startProcessing(2, &store);
  const std::vector<DrawKey> keys = randomDrawKeys(23);
  drawKeyedFrame(keys);
  const ReadPixels held = readColour();
  EXPECT_EQ(store.compiledCount(), 0u);
  EXPECT_EQ(store.pendingCount(), kKeyedTriangles) << "every key waits for a compile thread";

  processor->ubershadersOnly = true;
  drawKeyedFrame(keys);
  const ReadPixels uber = readColour();
  ASSERT_FALSE(uber.rgba.empty());
  EXPECT_EQ(held.rgba, uber.rgba) << "the frame drew with the uber pipelines";

  letThemRun();
  ASSERT_TRUE(waitForVariants(store, kKeyedTriangles));
  EXPECT_EQ(store.compiledCount(), kKeyedTriangles);
}

}  // namespace
}  // namespace Vyre::testing
