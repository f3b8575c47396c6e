/*
 * Checks the device against what the Vulkan driver itself reports, then the behaviour of its
 * queues, fence and error output. The capability test queries extensions, features and limits
 * directly and compares them with the device's own answers, so it holds on drivers with different
 * abilities. The queue test follows the user records as command queues come and go, and the fence
 * test sends two submissions through the same objects. The last test stands apart from the fixture
 * and creates its own interface and device to provoke failures on purpose.
 */
#include <gtest/gtest.h>

#include "gpu_fixture.h"
#include "vyre/gpu/vulkan/vulkan_device.h"
#include "vyre/gpu/vulkan/vulkan_queue.h"

using namespace Vyre;

using VulkanDeviceTest = gputest::GpuFixture;

namespace {

// Whether the chosen physical device lists the extension, asked of the driver apart
// from the device's own matching.
bool deviceLists(const VulkanDevice& device, const char* name) {
  uint32_t count = 0;
  // The first call, with no array, only reports the count; the second fills an array of that size.
  vkEnumerateDeviceExtensionProperties(device.physicalDevice, nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> available(count);
  vkEnumerateDeviceExtensionProperties(device.physicalDevice, nullptr, &count, available.data());
  for (const VkExtensionProperties& extension : available) {
    if (std::strcmp(extension.extensionName, name) == 0)
      return true;
  }
  return false;
}

}  // namespace

TEST_F(VulkanDeviceTest, InterfaceAndDeviceReportWhatTheRendererNeeds) {
  EXPECT_EQ(renderInterface->getCapabilities().shaderFormat, RenderShaderEncoding::SPIRV);
  const RenderDeviceFeatures& features = device->getCapabilities();
  EXPECT_TRUE(features.descriptorIndexing);
  EXPECT_TRUE(features.scalarBlockLayout);
  EXPECT_GE(features.maxTextureSize, 4096u);
  const RenderAdapterInfo& info = device->getDescription();
  EXPECT_NE(info.name, "Unknown");
  EXPECT_GT(info.dedicatedVideoMemory, 0u);
  // The limit is 512 MiB and is exclusive: a device with exactly that much must not prefer HDR.
  EXPECT_EQ(features.preferHDR, info.dedicatedVideoMemory > 0x20000000ull);
  EXPECT_FALSE(device->reservedQueryA());
  EXPECT_FALSE(device->reservedQueryB());

  const auto& vulkan = static_cast<const VulkanDevice&>(*device);
  // Ray tracing and store-op none are the device's to offer: reported exactly when the
  // device lists them (ray tracing also needs buffer device addresses of Vulkan 1.2).
  bool bufferAddresses = false;
  // The Vulkan 1.2 feature struct may only be queried on a device of that version or later. On an
  // older one bufferAddresses stays false, and ray tracing is then expected to be off.
  if (vulkan.physicalDeviceProperties.apiVersion >= VK_API_VERSION_1_2) {
    VkPhysicalDeviceVulkan12Features core12 = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES};
    VkPhysicalDeviceFeatures2 queried = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, &core12};
    vkGetPhysicalDeviceFeatures2(vulkan.physicalDevice, &queried);
    bufferAddresses = core12.bufferDeviceAddress;
  }
  EXPECT_EQ(features.raytracing, deviceLists(vulkan, "VK_KHR_ray_tracing_pipeline") &&
                                     deviceLists(vulkan, "VK_KHR_acceleration_structure") && bufferAddresses);
  const VkPhysicalDeviceLimits& limits = vulkan.physicalDeviceProperties.limits;
  // D32_FLOAT and R32_FLOAT are both 32-bit float formats, so this pair checks that depth formats
  // use the depth limits and colour formats the colour limits.
  EXPECT_EQ(device->getSampleCountsSupported(RenderPixelFormat::D32_FLOAT), limits.framebufferDepthSampleCounts);
  EXPECT_EQ(device->getSampleCountsSupported(RenderPixelFormat::R32_FLOAT), limits.framebufferColorSampleCounts);
  // Bit 0 stands for one sample per pixel.
  EXPECT_TRUE(device->getSampleCountsSupported(RenderPixelFormat::R8G8B8A8_UNORM) & 1u);
  // The driver's store-op-none path is used for read-only depth attachments.
  EXPECT_EQ(vulkan.loadStoreOpNoneSupported,
            deviceLists(vulkan, "VK_EXT_load_store_op_none") || deviceLists(vulkan, "VK_KHR_load_store_op_none"));
  EXPECT_TRUE(vulkan.enabledExtensions.count("VK_KHR_swapchain"));
}

TEST_F(VulkanDeviceTest, CommandQueuesSpreadOverTheFamilysQueues) {
  auto& vulkan = static_cast<VulkanDevice&>(*device);
  const uint32_t family = vulkan.queueFamilyFor(RenderQueueKind::DIRECT);
  const size_t queueCount = vulkan.queueRecords[family].size();
  ASSERT_GE(queueCount, 1u);
  std::vector<std::unique_ptr<RenderCommandQueue>> queues;
  for (size_t i = 0; i < queueCount * 2; i++) {
    queues.push_back(device->createCommandQueue(RenderQueueKind::COPY));
  }
  // The fixture's queue plus 2 * count more, spread least-used first.
  size_t users = 0;
  for (const VulkanQueueRecord& record : vulkan.queueRecords[family]) {
    // Vulkan requires submissions to one VkQueue to be synchronised by the caller, and several
    // command queues share a record here.
    EXPECT_NE(record.mutex, nullptr);
    EXPECT_GE(record.users.size(), 2u);
    users += record.users.size();
  }
  // With 4 queues in the family, 8 new command queues and the fixture's own make 9 users, spread
  // 3, 2, 2, 2. The sum also shows that COPY queues were placed in the DIRECT family.
  EXPECT_EQ(users, queueCount * 2 + 1);
  queues.clear();
  users = 0;
  for (const VulkanQueueRecord& record : vulkan.queueRecords[family]) {
    users += record.users.size();
  }
  // Destroying a command queue must take it off its record again, which leaves just the fixture's.
  EXPECT_EQ(users, 1u);
}

TEST_F(VulkanDeviceTest, FenceWaitsForEachSubmissionAndCanBeReused) {
  auto readback = makeBuffer(4, RenderHeapKind::READBACK);
  // The values differ so that a second wait returning too early would expose the first round's
  // bytes still in the shared readback buffer.
  for (uint32_t value : {0x11223344u, 0xCAFEF00Du}) {
    auto source = uploadBuffer(&value, 4);
    list->copyBuffer(readback.get(), source.get());
    submitAndWait();
    const std::vector<uint8_t> bytes = readBuffer(*readback, 4);
    uint32_t read = 0;
    std::memcpy(&read, bytes.data(), 4);
    EXPECT_EQ(read, value);
    list->begin();
  }
}

TEST(VulkanInterfaceTest, FailedCreationsPrintOneLineEach) {
  auto renderInterface = CreateVulkanInterface();
  ASSERT_NE(renderInterface, nullptr);
  auto device = renderInterface->createDevice();
  ASSERT_NE(device, nullptr);
  // No device has a petabyte: the object comes back without a handle and says why.
  ::testing::internal::CaptureStderr();
  RenderBufferSpec desc;
  desc.size = 1ull << 50;
  desc.heapKind = RenderHeapKind::DEFAULT;
  auto buffer = device->createBuffer(desc);
  ASSERT_NE(buffer, nullptr);
  // Mapping has to happen while stderr is still captured, because it prints the second of the two
  // messages checked below.
  EXPECT_EQ(buffer->map(), nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can only match at the start, so the creation failure must
  // be the first output. Its error code is left open, while the map failure must match in full on
  // a line of its own.
  EXPECT_EQ(err.rfind("vkCreateBuffer failed with error code 0x", 0), 0u) << err;
  EXPECT_NE(err.find("\nvmaMapMemory failed with error code 0xFFFFFFFB.\n"), std::string::npos) << err;
}
