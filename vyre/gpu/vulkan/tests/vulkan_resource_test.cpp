/*
 * Checks buffers, textures and the memory behind them on a real device. The copy tests send known
 * bytes through the GPU and compare them after submitAndWait(), with barriers between steps that
 * write and read the same resource. The allocation tests watch the device allocator's block count
 * to see that resources share memory and give it back. Failed creations are told by a null Vulkan
 * handle inside the returned object, and by the message on stderr.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>

#include "gpu_fixture.h"
#include "vyre/gpu/vulkan/vulkan_device.h"
#include "vyre/gpu/vulkan/vulkan_resources.h"

using namespace Vyre;

using VulkanResourceTest = gputest::GpuFixture;

TEST_F(VulkanResourceTest, BufferRoundTripThroughDeviceMemoryWithOffsets) {
  std::vector<uint8_t> bytes(4096);
  // Counts up from 7 and wraps after 255, so bytes that land shifted by a few places do not match.
  std::iota(bytes.begin(), bytes.end(), uint8_t(7));
  auto upload = uploadBuffer(bytes.data(), bytes.size());
  auto local = makeBuffer(8192, RenderHeapKind::DEFAULT, RenderBufferUsage::STORAGE);
  auto readback = makeBuffer(4096, RenderHeapKind::READBACK);
  list->copyBufferRegion({local.get(), 1000}, {upload.get(), 0}, 4096);
  // Both copies use the same range of `local`, so the second has to wait until the first has
  // written it.
  const RenderBufferTransition transition[] = {{local.get(), RenderBufferAccess::READ}};
  list->barriers(RenderStageMask::COPY, transition, 1, nullptr, 0);
  list->copyBufferRegion({readback.get(), 0}, {local.get(), 1000}, 4096);
  submitAndWait();
  // The buffer is read without reopening the list, unlike the texture tests, which call begin()
  // before readTexture().
  EXPECT_EQ(readBuffer(*readback, 4096), bytes);
}

TEST_F(VulkanResourceTest, NestedMapsShareOnePointer) {
  auto buffer = makeBuffer(256, RenderHeapKind::UPLOAD);
  void* first = buffer->map();
  void* second = buffer->map();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  buffer->unmap();
  // One of the two maps is still open after the first unmap(), so the pointer has to stay usable
  // until the second.
  static_cast<uint8_t*>(first)[0] = 42;  // still mapped once
  buffer->unmap();
}

TEST_F(VulkanResourceTest, TextureRoundTripForEveryMipAndWholeCopies) {
  const RenderPixelFormat format = RenderPixelFormat::R8G8B8A8_UNORM;
  auto texture = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 64, 32, 1, 3, format));
  auto copy = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 64, 32, 1, 3, format));
  std::vector<std::vector<uint8_t>> mips;
  for (uint32_t mip = 0; mip < 3; mip++) {
    // Each level halves both sides: 64 x 32, 32 x 16, 16 x 8.
    const uint32_t w = 64 >> mip, h = 32 >> mip;
    std::vector<uint8_t> texels(w * h * 4);
    for (size_t i = 0; i < texels.size(); i++) {
      // The term with `mip` starts each level at a different value, so levels copied into each
      // other's place would show up.
      texels[i] = uint8_t(i * 13 + mip * 71);
    }
    uploadTexture(*texture, texels, w, h, format, RenderTextureState::COPY_DEST, mip);
    mips.push_back(texels);
  }
  const RenderTextureTransition transitions[] = {{texture.get(), RenderTextureState::COPY_SOURCE},
                                                 {copy.get(), RenderTextureState::COPY_DEST}};
  list->barriers(RenderStageMask::COPY, nullptr, 0, transitions, 2);
  // One call has to copy all three levels; the loop below reads each back from the copy and not
  // from the source.
  list->copyTexture(copy.get(), texture.get());
  submitAndWait();
  list->begin();
  for (uint32_t mip = 0; mip < 3; mip++) {
    EXPECT_EQ(readTexture(*copy, 64 >> mip, 32 >> mip, format, mip), mips[mip]) << "mip " << mip;
  }
}

TEST_F(VulkanResourceTest, TextureRegionCopyFromBox) {
  const RenderPixelFormat format = RenderPixelFormat::R32_UINT;
  auto source = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 8, 8, 1, 1, format));
  auto target = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 4, 4, 1, 1, format));
  std::vector<uint8_t> texels(8 * 8 * 4);
  for (uint32_t i = 0; i < 64; i++) {
    // Each texel holds its own index, y * 8 + x, so a copied value tells where it came from.
    std::memcpy(&texels[i * 4], &i, 4);
  }
  uploadTexture(*source, texels, 8, 8, format, RenderTextureState::COPY_SOURCE);
  // The 64 bytes of 0xFF fill all 16 texels with a value the source does not contain, so texels
  // outside the copied region can be recognised.
  uploadTexture(*target, std::vector<uint8_t>(64, 0xFF), 4, 4, format, RenderTextureState::COPY_DEST);
  // The box runs from (2, 3, 0) to (4, 5, 1) with the end exclusive, so 2 x 2 texels land at (1,
  // 1) in the target. Texel (1, 1) then holds 3 * 8 + 2 = 26.
  const RenderBox box = {2, 3, 0, 4, 5, 1};
  list->copyTextureRegion(RenderCopyLocation::Subresource(target.get()), RenderCopyLocation::Subresource(source.get()),
                          1, 1, 0, &box);
  submitAndWait();
  list->begin();
  const std::vector<uint8_t> result = readTexture(*target, 4, 4, format);
  auto at = [&](uint32_t x, uint32_t y) {
    uint32_t v;
    std::memcpy(&v, &result[(y * 4 + x) * 4], 4);
    return v;
  };
  EXPECT_EQ(at(1, 1), 3u * 8 + 2);
  EXPECT_EQ(at(2, 1), 3u * 8 + 3);
  EXPECT_EQ(at(1, 2), 4u * 8 + 2);
  EXPECT_EQ(at(2, 2), 4u * 8 + 3);
  EXPECT_EQ(at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(at(3, 3), 0xFFFFFFFFu);
}

TEST_F(VulkanResourceTest, DepthTexturesUseTheDepthAspect) {
  auto depth = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 16, 16, 1, 1,
                                                       RenderPixelFormat::D32_FLOAT, RenderTextureUsage::DEPTH_TARGET));
  const auto& vulkan = static_cast<const VulkanTexture&>(*depth);
  // A depth format has to be viewed through the depth aspect; the colour aspect is not valid for
  // it in Vulkan.
  EXPECT_EQ(vulkan.subresourceRange.aspectMask, VkImageAspectFlags(VK_IMAGE_ASPECT_DEPTH_BIT));
  EXPECT_NE(vulkan.defaultView, VkImageView(VK_NULL_HANDLE));
  RenderTextureViewSpec viewSpec;
  viewSpec.format = RenderPixelFormat::D32_FLOAT;
  viewSpec.dimension = RenderTextureDimension::TEXTURE_2D;
  auto view = depth->createTextureView(viewSpec);
  EXPECT_NE(static_cast<const VulkanTextureView&>(*view).imageView, VkImageView(VK_NULL_HANDLE));
}

TEST_F(VulkanResourceTest, BuffersShareBlocksAndFreeTheirRanges) {
  auto& allocator = *static_cast<VulkanDevice&>(*device).allocator;
  // Counts are compared with this start value, since the fixture may already hold blocks of its
  // own.
  const size_t before = allocator.blockCount();
  std::vector<std::unique_ptr<RenderBuffer>> buffers;
  for (int i = 0; i < 64; i++) {
    buffers.push_back(makeBuffer(64 * 1024, RenderHeapKind::DEFAULT, RenderBufferUsage::STORAGE));
  }
  // 4 MiB in 64 KiB pieces fit one block.
  EXPECT_LE(allocator.blockCount(), before + 1);
  std::vector<const VulkanBuffer*> vulkan;
  for (auto& buffer : buffers) {
    vulkan.push_back(static_cast<const VulkanBuffer*>(buffer.get()));
  }
  for (size_t i = 0; i < vulkan.size(); i++) {
    for (size_t j = i + 1; j < vulkan.size(); j++) {
      // Ranges in different memory objects cannot overlap, so only pairs in the same one are
      // compared.
      if (vulkan[i]->allocation.memory != vulkan[j]->allocation.memory) {
        continue;
      }
      // Two ranges are apart when one ends at or before the start of the other; touching ends are
      // fine.
      const bool apart = vulkan[i]->allocation.offset + vulkan[i]->allocation.size <= vulkan[j]->allocation.offset ||
                         vulkan[j]->allocation.offset + vulkan[j]->allocation.size <= vulkan[i]->allocation.offset;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  buffers.clear();
  // Freed ranges merge back: one large buffer fits where the small ones were.
  auto large = makeBuffer(8 * 1024 * 1024, RenderHeapKind::DEFAULT, RenderBufferUsage::STORAGE);
  EXPECT_LE(allocator.blockCount(), before + 1);
  // Committed buffers get memory of their own.
  RenderBufferSpec committed;
  committed.size = 4096;
  committed.heapKind = RenderHeapKind::DEFAULT;
  committed.committed = true;
  auto own = device->createBuffer(committed);
  // Memory that belongs to one buffer alone is used from its start. It may add one block to the
  // count, hence the 2 below.
  EXPECT_EQ(static_cast<const VulkanBuffer&>(*own).allocation.offset, 0u);
  EXPECT_LE(allocator.blockCount(), before + 2);
}

TEST_F(VulkanResourceTest, PoolsAllocateFromTheirOwnBlocksWithinTheirLimit) {
  RenderPoolSpec poolSpec;
  poolSpec.heapKind = RenderHeapKind::UPLOAD;
  // With a single block allowed, both small buffers have to come from the same memory, which is
  // what the comparison of `memory` checks.
  poolSpec.maxBlockCount = 1;
  auto pool = device->createPool(poolSpec);
  RenderBufferSpec desc;
  desc.size = 1024;
  desc.heapKind = RenderHeapKind::UPLOAD;
  auto first = pool->createBuffer(desc);
  auto second = pool->createBuffer(desc);
  const auto& a = static_cast<const VulkanBuffer&>(*first);
  const auto& b = static_cast<const VulkanBuffer&>(*second);
  ASSERT_NE(a.buffer, VkBuffer(VK_NULL_HANDLE));
  ASSERT_NE(b.buffer, VkBuffer(VK_NULL_HANDLE));
  EXPECT_EQ(a.allocation.memory, b.allocation.memory);
  EXPECT_NE(first->map(), nullptr);
  first->unmap();
  // A buffer larger than the one block the pool may have fails cleanly.
  desc.size = VulkanMemoryAllocator::kBlockSize;
  ::testing::internal::CaptureStderr();
  auto tooLarge = pool->createBuffer(desc);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // A failed creation still returns an object, so the test looks at the handle inside it and not
  // at the pointer.
  EXPECT_EQ(static_cast<const VulkanBuffer&>(*tooLarge).buffer, VkBuffer(VK_NULL_HANDLE));
  EXPECT_FALSE(err.empty());
}

TEST_F(VulkanResourceTest, APoolDestroyedBeforeItsBuffersKeepsTheirMemoryUntilTheyGo) {
  auto& allocator = *static_cast<VulkanDevice&>(*device).allocator;
  const size_t before = allocator.blockCount();
  RenderPoolSpec poolSpec;
  poolSpec.heapKind = RenderHeapKind::UPLOAD;
  auto pool = device->createPool(poolSpec);
  RenderBufferSpec desc;
  desc.size = 4096;
  desc.heapKind = RenderHeapKind::UPLOAD;
  auto first = pool->createBuffer(desc);
  auto second = pool->createBuffer(desc);
  ASSERT_NE(static_cast<const VulkanBuffer&>(*second).buffer, VkBuffer(VK_NULL_HANDLE));
  // Blocks made for a pool are counted by the device's allocator as well, and both buffers fit in
  // one.
  EXPECT_EQ(allocator.blockCount(), before + 1);
  ::testing::internal::CaptureStderr();
  pool.reset();
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The text is compared whole, including the count of 2 for the buffers still held here.
  EXPECT_EQ(err,
            "A memory pool was destroyed with 2 allocations still live; their memory is released when they "
            "are freed.\n");
  // The buffers' memory is still theirs: it maps and holds what is written.
  EXPECT_EQ(allocator.blockCount(), before + 1);
  auto* bytes = static_cast<uint8_t*>(second->map());
  ASSERT_NE(bytes, nullptr);
  std::memset(bytes, 0x5A, 4096);
  second->unmap();
  first.reset();
  // `second` still lies in the block, so freeing `first` must not release it.
  EXPECT_EQ(allocator.blockCount(), before + 1);
  second.reset();
  EXPECT_EQ(allocator.blockCount(), before) << "the last free releases the pool's block";
}

TEST_F(VulkanResourceTest, AllocationsBeyondTheDevicesLargestFailWithAMessage) {
  const VkDeviceSize largest = static_cast<VulkanDevice&>(*device).allocator->maxAllocationSize();
  // 0 stands for a device that names no limit. The upper bound keeps the test from working with
  // sizes that are merely nominal.
  if (largest == 0 || largest > (VkDeviceSize(1) << 40))
    GTEST_SKIP() << "the device names no largest allocation below 1 TiB";
  RenderBufferSpec desc;
  desc.size = largest + 4096;
  desc.heapKind = RenderHeapKind::DEFAULT;
  desc.usage = RenderBufferUsage::STORAGE;
  ::testing::internal::CaptureStderr();
  auto buffer = device->createBuffer(desc);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(static_cast<const VulkanBuffer&>(*buffer).buffer, VkBuffer(VK_NULL_HANDLE));
  EXPECT_NE(err.find("The device cannot allocate "), std::string::npos) << err;
  // 0xFFFFFFFE is -2 as an unsigned 32-bit number, which is VK_ERROR_OUT_OF_DEVICE_MEMORY.
  EXPECT_NE(err.find("vkCreateBuffer failed with error code 0xFFFFFFFE.\n"), std::string::npos) << err;
  // Mapping a buffer whose creation failed gives null.
  EXPECT_EQ(buffer->map(), nullptr);

  // A texture past the limit: 16 bytes a texel, square, about twice the largest allocation.
  const uint32_t side = uint32_t(std::ceil(std::sqrt(double(largest) / 8.0)));
  if (side > device->getCapabilities().maxTextureSize)
    GTEST_SKIP() << "a texture past the largest allocation would be wider than the device allows";
  ::testing::internal::CaptureStderr();
  auto texture = device->createTexture(
      RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, side, side, 1, 1, RenderPixelFormat::R32G32B32A32_FLOAT));
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(static_cast<const VulkanTexture&>(*texture).image, VkImage(VK_NULL_HANDLE));
  // Only the start of the message is matched, because the error code may differ between devices.
  EXPECT_NE(err.find("vmaCreateImage failed with error code 0x"), std::string::npos) << err;
}

TEST_F(VulkanResourceTest, BlockCompressedCopiesRoundRowsUpToWholeBlocks) {
  const RenderPixelFormat format = RenderPixelFormat::BC1_UNORM;
  auto texture = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 16, 8, 1, 1, format));
  // 4 x 2 blocks of 8 bytes; the footprint names 13 texels per row, which is 4 blocks.
  std::vector<uint8_t> blocks(4 * 2 * 8);
  for (size_t i = 0; i < blocks.size(); i++) {
    blocks[i] = uint8_t(i * 29 + 3);
  }
  auto staging = uploadBuffer(blocks.data(), blocks.size());
  const RenderTextureTransition toCopy[] = {{texture.get(), RenderTextureState::COPY_DEST}};
  list->barriers(RenderStageMask::COPY, nullptr, 0, toCopy, 1);
  // 13 texels round up to 4 blocks, so a row of blocks is 4 * 8 = 32 bytes. Rounding down to 3
  // would start the second row at byte 24 and the comparison would fail.
  list->copyTextureRegion(RenderCopyLocation::Subresource(texture.get()),
                          RenderCopyLocation::PlacedFootprint(staging.get(), format, 16, 8, 1, 13), 0, 0, 0);
  submitAndWait();
  list->begin();
  auto readback = makeBuffer(blocks.size(), RenderHeapKind::READBACK);
  const RenderTextureTransition toRead[] = {{texture.get(), RenderTextureState::COPY_SOURCE}};
  list->barriers(RenderStageMask::COPY, nullptr, 0, toRead, 1);
  // Reads back with a row length of exactly 16 texels, so only the upload depends on the rounding.
  list->copyTextureRegion(RenderCopyLocation::PlacedFootprint(readback.get(), format, 16, 8, 1, 16),
                          RenderCopyLocation::Subresource(texture.get()), 0, 0, 0);
  submitAndWait();
  EXPECT_EQ(readBuffer(*readback, blocks.size()), blocks);
}

TEST_F(VulkanResourceTest, BuffersAreMadeAndFreedFromSeveralThreadsAtOnce) {
  auto& allocator = *static_cast<VulkanDevice&>(*device).allocator;
  const size_t before = allocator.blockCount();
  std::vector<std::thread> threads;
  // One list per thread, all created before the threads start, so each thread appends to its own
  // and needs no lock.
  std::vector<std::vector<const void*>> mapped(4);
  for (int t = 0; t < 4; t++) {
    threads.emplace_back([&, t] {
      std::vector<std::unique_ptr<RenderBuffer>> buffers;
      for (int i = 0; i < 50; i++) {
        buffers.push_back(makeBuffer(4096 + 64 * i, RenderHeapKind::UPLOAD));
        mapped[t].push_back(buffers.back()->map());
        buffers.back()->unmap();
        // Frees the oldest buffer at i = 0, 3, 6 and so on, so frees in one thread mix with
        // allocations in the others. The remaining buffers go when the thread's vector does.
        if (i % 3 == 0) {
          buffers.erase(buffers.begin());
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    // The pointers and the block count are read only after the joins, when all the buffers are
    // gone. The pointers are compared with null and not followed.
    thread.join();
  }
  for (const auto& pointers : mapped) {
    for (const void* pointer : pointers) {
      EXPECT_NE(pointer, nullptr);
    }
  }
  EXPECT_LE(allocator.blockCount(), before + 1) << "every range went back";
}
