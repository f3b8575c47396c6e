/*
 * Checks that what Vulkan's validation layer reports can't go unnoticed: in a running test it
 * becomes a test failure, and with no handler set it ends the process. The fixture turns
 * validation on in the environment before it creates the interface and device, and lends the
 * device to the tests through a file-level pointer. Two tests break a rule on purpose with an
 * empty buffer; the third makes sure that ordinary use stays silent.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/testing/child_process.h"
#include "vyre/gpu/render_interface.h"
#include "vyre/gpu/vulkan/vulkan_device.h"
#include "vyre/gpu/vulkan/vulkan_validation.h"

using namespace Vyre;

namespace {

// A buffer of size 0 breaks VUID-VkBufferCreateInfo-size-00912, a check the layer
// makes on the calling thread before the driver sees the call.
void createEmptyBuffer(const VulkanDevice& device) {
  VkBufferCreateInfo info = {VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
  info.size = 0;
  info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  VkBuffer buffer = VK_NULL_HANDLE;
  // The driver may still create the buffer after the layer's message, and leaving it alive would
  // add a second message when the device is destroyed.
  if (vkCreateBuffer(device.device, &info, nullptr, &buffer) == VK_SUCCESS) {
    vkDestroyBuffer(device.device, buffer, nullptr);
  }
}

// The device the statements of EXPECT_NONFATAL_FAILURE reach (they see no locals).
const VulkanDevice* validatedDevice = nullptr;

class VulkanValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked for here as well, so that the test holds when run outside ctest.
    setenv("VELT_VULKAN_VALIDATION", "1", 1);
    renderInterface = CreateVulkanInterface();
    ASSERT_NE(renderInterface, nullptr);
    device = renderInterface->createDevice();
    ASSERT_NE(device, nullptr);
    validatedDevice = static_cast<const VulkanDevice*>(device.get());
  }
  void TearDown() override {
    // The borrowed pointer is cleared before its device goes, and the device goes before the
    // interface that created it.
    validatedDevice = nullptr;
    device.reset();
    renderInterface.reset();
  }

  std::unique_ptr<RenderInterface> renderInterface;
  std::unique_ptr<RenderDevice> device;
};

}  // namespace

TEST_F(VulkanValidationTest, AnInvalidCallFailsTheRunningTestWithTheLayersMessage) {
  // The count runs for the whole process, so only the difference is compared.
  const unsigned before = validationMessageCount();
  EXPECT_NONFATAL_FAILURE(createEmptyBuffer(*validatedDevice), "VUID-VkBufferCreateInfo-size-00912");
  EXPECT_EQ(validationMessageCount(), before + 1);
}

TEST_F(VulkanValidationTest, OutsideATestAMessageEndsTheProgramWithItsText) {
  // The message is expected to end the process, so the call is made in a child, and the parent
  // judges its exit code and output.
  const platform::testing::ChildResult result = platform::testing::run_in_child([] {
    setValidationMessageHandler(nullptr);
    createEmptyBuffer(*validatedDevice);
    std::printf("still running\n");
  });
  EXPECT_EQ(result.exit_code, kValidationFailureStatus);
  EXPECT_NE(result.err.find("Vulkan validation error: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("VUID-VkBufferCreateInfo-size-00912"), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("still running"), std::string::npos);
}

TEST_F(VulkanValidationTest, ValidUseReportsNothing) {
  const unsigned before = validationMessageCount();
  RenderBufferSpec desc;
  desc.size = 256;
  desc.heapKind = RenderHeapKind::UPLOAD;
  auto buffer = device->createBuffer(desc);
  ASSERT_NE(buffer, nullptr);
  EXPECT_NE(buffer->map(), nullptr);
  buffer->unmap();
  EXPECT_EQ(validationMessageCount(), before);
}
