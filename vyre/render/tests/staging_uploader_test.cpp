// The staging uploader on lavapipe: buffer pairs made and grown by their rule, only
// the live range copied, and the thread's hand-over.
#include <gtest/gtest.h>

#include <numeric>

#include "gpu_fixture.h"
#include "vyre/render/staging_uploader.h"

namespace Vyre {
namespace {

struct StagingUploaderTest : gputest::GpuFixture {
  void SetUp() override {
    GpuFixture::SetUp();
    worker = std::make_unique<GpuWorker>(device.get(), "Uploads", RenderQueueKind::DIRECT);
  }
  void TearDown() override {
    worker.reset();
    GpuFixture::TearDown();
  }

  // Submits, records the three phases, waits and executes, as the renderer does.
  void upload(StagingUploader& uploader, const std::vector<BufferUploadRequest>& requests) {
    uploader.submit(*worker, requests);
    worker->commandList->begin();
    uploader.recordBeforeBarriers(*worker);
    uploader.recordCopies(*worker);
    uploader.recordAfterBarriers(*worker);
    worker->commandList->end();
    uploader.wait();
    worker->submit();
    worker->waitIdle();
  }
  std::vector<uint32_t> deviceWords(const UploadBufferPair& pair, uint32_t count) {
    auto readback = makeBuffer(uint64_t{count} * 4, RenderHeapKind::READBACK);
    begin();
    list->copyBufferRegion({readback.get(), 0}, {pair.deviceBuffer.get(), 0}, uint64_t{count} * 4);
    submitAndWait();
    const std::vector<uint8_t> bytes = readBuffer(*readback, uint64_t{count} * 4);
    std::vector<uint32_t> words(count);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
  }

  std::unique_ptr<GpuWorker> worker;
};

TEST_F(StagingUploaderTest, PairsGrowByTheirRuleAndOnlyTheLiveRangeIsCopied) {
  StagingUploader uploader(device.get());
  UploadBufferPair pair, idle;
  std::vector<uint32_t> data(64);
  std::iota(data.begin(), data.end(), 1);
  // A request with no source still makes its pair; nothing is copied.
  upload(uploader, {{nullptr, 0, 10, 4, RenderBufferUsage::STORAGE, {}, &idle}});
  EXPECT_EQ(idle.capacity, 256u);
  ASSERT_NE(idle.deviceBuffer, nullptr);

  upload(uploader, {{data.data(), 0, 40, 4, RenderBufferUsage::STORAGE, {RenderPixelFormat::R32_UINT}, &pair}});
  EXPECT_EQ(pair.capacity, 256u) << "160 bytes";
  EXPECT_EQ(pair.views.size(), 1u);
  EXPECT_EQ(deviceWords(pair, 40)[39], 40u);

  // A range that still fits is copied alone: the words before it keep their contents.
  std::vector<uint32_t> changed(64, 0xAAAAAAAA);
  upload(uploader, {{changed.data(), 10, 20, 4, RenderBufferUsage::STORAGE, {}, &pair}});
  const std::vector<uint32_t> partly = deviceWords(pair, 40);
  EXPECT_EQ(partly[9], 10u);
  EXPECT_EQ(partly[10], 0xAAAAAAAAu);
  EXPECT_EQ(partly[19], 0xAAAAAAAAu);
  EXPECT_EQ(partly[20], 21u);

  // A range that no longer fits makes the pair anew and copies everything from 0.
  std::vector<uint32_t> more(200);
  std::iota(more.begin(), more.end(), 1000);
  upload(uploader, {{more.data(), 150, 200, 4, RenderBufferUsage::STORAGE, {}, &pair}});
  EXPECT_EQ(pair.capacity, 1280u) << "800 bytes: 1200 rounded up to 256";
  EXPECT_TRUE(pair.views.empty()) << "the request names no view formats";
  const std::vector<uint32_t> whole = deviceWords(pair, 200);
  EXPECT_EQ(whole[0], 1000u);
  EXPECT_EQ(whole[199], 1199u);
}

TEST_F(StagingUploaderTest, WaitsAndStopsWithoutABatch) {
  auto uploader = std::make_unique<StagingUploader>(device.get());
  uploader->wait();  // nothing pending
  uploader.reset();  // never given a batch: stops at once
  StagingUploader second(device.get());
  UploadBufferPair pair;
  upload(second, {{nullptr, 0, 0, 4, 0, {}, &pair}});
  second.wait();
  EXPECT_EQ(pair.capacity, 256u);
}

}  // namespace
}  // namespace Vyre
