// The inspector's host on lavapipe: its GUI drawn into a swap-chain image over the
// picture already there, read back pixel by pixel, and its own Vulkan objects.

#include <gtest/gtest.h>
#include <imgui.h>

#include <map>
#include <optional>

#include "gpu_fixture.h"
#include "vyre/gpu/vulkan/vulkan_queue.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "vyre/gui/inspector.h"
#include "vyre/gui/inspector_vulkan_objects.h"

namespace Vyre {
namespace {

// The swap chain, the readback and the index arithmetic in pixel() share this size, so a test
// rectangle must be chosen to fit inside 64 by 48.
constexpr uint32_t kWidth = 64, kHeight = 48;
// Blue is the first byte in memory, which is why drawOverPicture swaps channels; the render pass
// test expects the matching VK_FORMAT_B8G8R8A8_UNORM.
constexpr RenderPixelFormat kFormat = RenderPixelFormat::B8G8R8A8_UNORM;

class InspectorGpuTest : public gputest::GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    swapChain = std::make_unique<VulkanOffscreenSwapChain>(static_cast<VulkanCommandQueue*>(queue.get()), kWidth,
                                                           kHeight, 2, kFormat);
    // A failure here leaves SetUp early and skips the test body; TearDown still runs and copes
    // with the empty framebuffer pointer.
    ASSERT_TRUE(swapChain->resize());
    image = swapChain->getTexture(0);
    const RenderTexture* attachments[] = {image};
    RenderFramebufferSpec desc;
    desc.colorAttachments = attachments;
    desc.colorAttachmentsCount = 1;
    framebuffer = device->createFramebuffer(desc);
  }
  void TearDown() override {
    // The framebuffer is built on the swap chain's image, so it goes first, and both go before the
    // base fixture is torn down.
    framebuffer.reset();
    swapChain.reset();
    GpuFixture::TearDown();
  }

  // The image cleared to the picture's blue, then what the inspector records over it;
  // the image's pixels as red, green, blue, alpha.
  std::vector<uint8_t> drawOverPicture(Inspector& inspector) {
    begin();
    const RenderTextureTransition toWrite[] = {{image, RenderTextureState::COLOR_WRITE}};
    // The clear and the inspector's render pass both need the image as a colour attachment; that
    // pass declares this layout as its initial one and does no transition of its own.
    list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
    list->setFramebuffer(framebuffer.get());
    const float blue[4] = {0, 0, 1, 1};
    // Clearing on every call wipes what an earlier call drew, so a second round shows red only if
    // the inspector draws it again.
    list->clearColor(0, blue);
    inspector.draw(*list, *framebuffer);
    submitAndWait();
    begin();
    std::vector<uint8_t> bgra = readTexture(*image, kWidth, kHeight, kFormat);
    // Swaps bytes 0 and 2 of each pixel: the cleared blue is read as 255, 0, 0, 255 and becomes 0,
    // 0, 255, 255.
    for (size_t i = 0; i < bgra.size(); i += 4) {
      std::swap(bgra[i], bgra[i + 2]);
    }
    return bgra;
  }

  std::unique_ptr<VulkanOffscreenSwapChain> swapChain;
  // Not owned: it belongs to swapChain and is valid only as long as that lives.
  RenderTexture* image = nullptr;
  std::unique_ptr<RenderFramebuffer> framebuffer;
};

std::array<uint8_t, 4> pixel(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y) {
  // Rows are tightly packed at four bytes a pixel: (8, 10) starts at byte (10 * 64 + 8) * 4 =
  // 2592.
  const uint8_t* p = rgba.data() + (size_t{y} * kWidth + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(InspectorGpuTest, AFilledRectangleLiesOverThePictureAndNothingElseChanges) {
  Inspector inspector(device.get(), swapChain.get(), GraphicsAPI::Vulkan, nullptr);
  const std::array<uint8_t, 4> blue = {0, 0, 255, 255}, red = {255, 0, 0, 255};

  // Before the first frame is finished there is nothing to draw.
  std::vector<uint8_t> before = drawOverPicture(inspector);
  for (uint32_t y = 0; y < kHeight; y++) {
    for (uint32_t x = 0; x < kWidth; x++) {
      // ASSERT stops at the first wrong pixel instead of reporting up to 3072 of them.
      ASSERT_EQ(pixel(before, x, y), blue) << x << ", " << y;
    }
  }

  inspector.newFrame();
  EXPECT_EQ(ImGui::GetIO().DisplaySize.x, float(kWidth)) << "without a window the frame covers the swap chain";
  EXPECT_EQ(ImGui::GetIO().DisplaySize.y, float(kHeight));
  // The foreground list needs no ImGui window, so no title bar or border adds pixels of its own.
  // Its coordinates match image pixels because the display size equals the swap chain's.
  ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(8, 10), ImVec2(24, 20), IM_COL32(255, 0, 0, 255));
  inspector.endFrame();

  // Drawn twice: each presented image carries the latest frame until the next one.
  for (int round = 0; round < 2; round++) {
    const std::vector<uint8_t> after = drawOverPicture(inspector);
    for (uint32_t y = 0; y < kHeight; y++) {
      for (uint32_t x = 0; x < kWidth; x++) {
        // The far edges are exclusive: columns 8 to 23 and rows 10 to 19 are red, 160 pixels in
        // all.
        const bool inside = x >= 8 && x < 24 && y >= 10 && y < 20;
        ASSERT_EQ(pixel(after, x, y), inside ? red : blue) << x << ", " << y << " in round " << round;
      }
    }
  }
}

// What the inspector asked Vulkan for, seen through the loader's function table.
PFN_vkCreateDescriptorPool originalCreatePool = nullptr;
// A copy of the request, since the create info and its size array need only live for the duration
// of the call.
struct PoolRequest {
  uint32_t maxSets = 0;
  VkDescriptorPoolCreateFlags flags = 0;
  std::vector<VkDescriptorPoolSize> sizes;
};
std::map<VkDescriptorPool, PoolRequest> pools;
VKAPI_ATTR VkResult VKAPI_CALL recordingCreatePool(VkDevice device, const VkDescriptorPoolCreateInfo* info,
                                                   const VkAllocationCallbacks* allocator, VkDescriptorPool* pool) {
  const VkResult result = originalCreatePool(device, info, allocator, pool);
  if (result == VK_SUCCESS) {
    // The inner braces build the vector from a pointer range. The handle is read only after
    // success, when it is known to have been written.
    pools[*pool] = {info->maxSets, info->flags, {info->pPoolSizes, info->pPoolSizes + info->poolSizeCount}};
  }
  return result;
}

PFN_vkCreateRenderPass originalCreateRenderPass = nullptr;
// The attachments of every render pass made, by its handle.
std::map<VkRenderPass, std::vector<VkAttachmentDescription>> renderPasses;
VKAPI_ATTR VkResult VKAPI_CALL recordingCreateRenderPass(VkDevice device, const VkRenderPassCreateInfo* info,
                                                         const VkAllocationCallbacks* allocator, VkRenderPass* pass) {
  const VkResult result = originalCreateRenderPass(device, info, allocator, pass);
  if (result == VK_SUCCESS) {
    renderPasses[*pass].assign(info->pAttachments, info->pAttachments + info->attachmentCount);
  }
  return result;
}

TEST_F(InspectorGpuTest, ItsRenderPassKeepsTheSwapChainImageAndItsPoolHasRoomForTheFontsSetAlone) {
  originalCreatePool = vkCreateDescriptorPool;
  // The loader's entry points are plain function pointers, so assigning one redirects the calls
  // made through it. The original is saved first because the recorder forwards to it.
  vkCreateDescriptorPool = recordingCreatePool;
  originalCreateRenderPass = vkCreateRenderPass;
  vkCreateRenderPass = recordingCreateRenderPass;
  pools.clear();
  renderPasses.clear();
  // An optional lets the inspector be built between the two swaps and destroyed before the test
  // ends.
  std::optional<Inspector> inspector;
  inspector.emplace(device.get(), swapChain.get(), GraphicsAPI::Vulkan, nullptr);
  // Both pointers are restored before the first assertion, so a failing one cannot leave the
  // recorders installed for later tests.
  vkCreateDescriptorPool = originalCreatePool;
  vkCreateRenderPass = originalCreateRenderPass;
  InspectorVulkanObjects* objects = inspector->vulkan();
  ASSERT_NE(objects, nullptr);
  ASSERT_NE(objects->renderPass, VK_NULL_HANDLE);
  ASSERT_NE(objects->descriptorPool, VK_NULL_HANDLE);

  // One attachment of the swap chain's format whose picture is loaded and kept, in the
  // colour-attachment layout throughout; no depth.
  ASSERT_EQ(renderPasses.count(objects->renderPass), 1u);
  const std::vector<VkAttachmentDescription>& attachments = renderPasses[objects->renderPass];
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments[0].format, VK_FORMAT_B8G8R8A8_UNORM);
  EXPECT_EQ(attachments[0].samples, VK_SAMPLE_COUNT_1_BIT);
  // Loading is what keeps the picture under the GUI; clearing or not caring would lose the blue
  // that the drawing test expects around its rectangle.
  EXPECT_EQ(attachments[0].loadOp, VK_ATTACHMENT_LOAD_OP_LOAD);
  EXPECT_EQ(attachments[0].storeOp, VK_ATTACHMENT_STORE_OP_STORE);
  EXPECT_EQ(attachments[0].stencilLoadOp, VK_ATTACHMENT_LOAD_OP_DONT_CARE);
  EXPECT_EQ(attachments[0].stencilStoreOp, VK_ATTACHMENT_STORE_OP_DONT_CARE);
  EXPECT_EQ(attachments[0].initialLayout, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
  EXPECT_EQ(attachments[0].finalLayout, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);

  // Room for one set of one combined image sampler, the font texture's.
  ASSERT_EQ(pools.count(objects->descriptorPool), 1u);
  const PoolRequest& pool = pools[objects->descriptorPool];
  EXPECT_EQ(pool.maxSets, 1u);
  // Without the free-descriptor-set flag a set cannot be returned singly; it is released with the
  // whole pool.
  EXPECT_EQ(pool.flags, 0u);
  ASSERT_EQ(pool.sizes.size(), 1u);
  EXPECT_EQ(pool.sizes[0].type, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER);
  EXPECT_EQ(pool.sizes[0].descriptorCount, 1u);

  // The font's set fits.
  VkDescriptorSetLayoutBinding binding = {};
  // The type must be the one the pool has room for; the binding number stays 0 from the zero
  // initialisation.
  binding.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  binding.descriptorCount = 1;
  binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
  VkDescriptorSetLayoutCreateInfo layoutInfo = {VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
  layoutInfo.bindingCount = 1;
  layoutInfo.pBindings = &binding;
  VkDescriptorSetLayout layout = VK_NULL_HANDLE;
  ASSERT_EQ(vkCreateDescriptorSetLayout(objects->device, &layoutInfo, nullptr, &layout), VK_SUCCESS);
  VkDescriptorSetAllocateInfo allocateInfo = {VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  allocateInfo.descriptorPool = objects->descriptorPool;
  allocateInfo.descriptorSetCount = 1;
  allocateInfo.pSetLayouts = &layout;
  VkDescriptorSet set = VK_NULL_HANDLE;
  // This takes the pool's only set, so the test builds no frame beforehand that might claim it.
  EXPECT_EQ(vkAllocateDescriptorSets(objects->device, &allocateInfo, &set), VK_SUCCESS);
  // Copied out because objects comes from the inspector and is not to be read after the reset.
  const VkDevice vulkanDevice = objects->device;
  inspector.reset();  // the set goes with its pool
  vkDestroyDescriptorSetLayout(vulkanDevice, layout, nullptr);
}

TEST_F(InspectorGpuTest, AnotherApiBuildsFramesButDrawsNothing) {
  // The device is still the Vulkan one; only the API value differs, and it alone decides that no
  // Vulkan objects are made.
  Inspector inspector(device.get(), swapChain.get(), GraphicsAPI::Metal, nullptr);
  EXPECT_EQ(inspector.vulkan(), nullptr);
  inspector.newFrame();
  ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(64, 48), IM_COL32(255, 0, 0, 255));
  inspector.endFrame();
  const std::vector<uint8_t> after = drawOverPicture(inspector);
  // One pixel is enough: the rectangle covers the whole image, so (16, 16) would be red if
  // anything had been drawn.
  EXPECT_EQ(pixel(after, 16, 16), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

}  // namespace
}  // namespace Vyre
