// The back end's decisions that need no device: device and queue choice, the
// required-extension check, conversions, stage masks and swap-chain limits.
#include <gtest/gtest.h>

#include <cstring>

#include "vyre/gpu/vulkan/vulkan_command_list.h"
#include "vyre/gpu/vulkan/vulkan_conversions.h"
#include "vyre/gpu/vulkan/vulkan_device.h"
#include "vyre/gpu/vulkan/vulkan_memory.h"
#include "vyre/gpu/vulkan/vulkan_pipeline.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"

using namespace Vyre;

// Each device type has a rank, and a later device replaces an earlier one only with a higher rank,
// so two discrete cards give index 0. A type that can't be used has no rank at all; when the list
// is empty or holds only such types, the result is -1, which callers must not use as an index.
TEST(VulkanDeviceChoice, HighestScoreFirstEnumeratedWins) {
  const auto discrete = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
  const auto integrated = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU;
  const auto cpu = VK_PHYSICAL_DEVICE_TYPE_CPU;
  const auto other = VK_PHYSICAL_DEVICE_TYPE_OTHER;
  EXPECT_EQ(chooseDeviceIndex({discrete, discrete}), 0);
  EXPECT_EQ(chooseDeviceIndex({integrated, discrete}), 1);
  EXPECT_EQ(chooseDeviceIndex({cpu, integrated}), 1);
  EXPECT_EQ(chooseDeviceIndex({cpu}), 0);
  // The virtual GPU ranks at least as high as the CPU; with it listed first, a tie would also give
  // 0.
  EXPECT_EQ(chooseDeviceIndex({VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU, cpu}), 0);
  EXPECT_EQ(chooseDeviceIndex({other, other}), -1);
  // A type value outside the Vulkan enumeration is passed over like OTHER, so the CPU device at
  // index 1 is taken.
  EXPECT_EQ(chooseDeviceIndex({VkPhysicalDeviceType(7), cpu}), 1);
  EXPECT_EQ(chooseDeviceIndex({}), -1);
}

// A family qualifies when it has all the wanted flags. Among those that qualify, the one with the
// fewest flags in total wins, which keeps specialised families ahead of the general one; the queue
// count only breaks ties.
TEST(VulkanQueueFamilies, FewestFlagsThenMostQueues) {
  const VkQueueFlags graphics = VK_QUEUE_GRAPHICS_BIT, compute = VK_QUEUE_COMPUTE_BIT, transfer = VK_QUEUE_TRANSFER_BIT,
                     sparse = VK_QUEUE_SPARSE_BINDING_BIT;
  std::vector<VkQueueFamilyProperties> families = {
      {graphics | compute | transfer | sparse, 16, 0, {}},
      {compute | transfer, 2, 0, {}},
      {transfer | sparse, 1, 0, {}},
  };
  EXPECT_EQ(pickQueueFamily(families, graphics | compute | transfer), 0u);
  // Family 0 qualifies too and has 16 queues, but it carries four flags against the two of family
  // 1.
  EXPECT_EQ(pickQueueFamily(families, compute | transfer), 1u);
  // Families 1 and 2 both carry two flags, so the queue count decides: 2 against 1.
  EXPECT_EQ(pickQueueFamily(families, transfer), 1u);
  // Without the sparse flag family 2 is down to one flag and beats family 1, although it has fewer
  // queues.
  families[2].queueFlags = transfer;
  EXPECT_EQ(pickQueueFamily(families, transfer), 2u);
  // No family qualifies: family 0.
  EXPECT_EQ(pickQueueFamily({{compute, 1, 0, {}}}, graphics), 0u);
}

// From Vulkan 1.2 on, a required extension that the device doesn't list still counts as present
// when the matching core feature is supported. The function takes the names not found in the
// device's list and returns those that remain missing after this rule.
TEST(VulkanRequiredExtensions, PromotedExtensionsCountThroughCoreFeatures) {
  const ExtensionNameSet bothMissing = {"VK_EXT_scalar_block_layout", "VK_EXT_descriptor_indexing"};
  // Both names go in as missing in each case. The first flag of the core support stands for scalar
  // block layout and the second for descriptor indexing, so {true, false} on a 1.3 device leaves
  // only the indexing name.
  struct Case {
    uint32_t apiVersion;
    CoreFeatureSupport core;
    ExtensionNameSet expected;
  } cases[] = {
      {VK_API_VERSION_1_2, {true, true}, {}},
      {VK_API_VERSION_1_3, {true, false}, {"VK_EXT_descriptor_indexing"}},
      {VK_API_VERSION_1_2, {false, true}, {"VK_EXT_scalar_block_layout"}},
      // A 1.1 device must list the names.
      {VK_API_VERSION_1_1, {true, true}, bothMissing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(missingRequiredDeviceExtensions(bothMissing, c.apiVersion, c.core), c.expected);
  }
  // The swap chain is never promoted.
  EXPECT_EQ(missingRequiredDeviceExtensions({"VK_KHR_swapchain"}, VK_API_VERSION_1_3, {true, true}),
            ExtensionNameSet{"VK_KHR_swapchain"});
}

// The names to enable are the required ones, less those the device doesn't list and less a
// promoted name whose feature isn't being enabled, plus the optional names that were found. The
// swap chain has no such feature and stays in whatever the flags say.
TEST(VulkanRequiredExtensions, PromotedNamesAreEnabledOnlyBesideTheirFeatures) {
  const std::string indexing = "VK_EXT_descriptor_indexing", scalar = "VK_EXT_scalar_block_layout",
                    swapchain = "VK_KHR_swapchain", presentId = "VK_KHR_present_id";
  ExtensionMatch listed;  // the device lists every required name and one optional name
  listed.foundOptional = {presentId};
  // The copy keeps the optional name, so the two matches differ only in their missing names.
  ExtensionMatch unlisted = listed;  // a 1.2 device that lists neither promoted name
  // Asking for an extension the device doesn't list makes vkCreateDevice fail. The last case
  // therefore expects both promoted names to stay out, even with both features enabled through
  // core.
  unlisted.missing = {indexing, scalar};
  const struct {
    const ExtensionMatch& match;
    CoreFeatureSupport enabled;
    ExtensionNameSet expected;
  } cases[] = {
      {listed, {true, true}, {indexing, scalar, swapchain, presentId}},
      {listed, {true, false}, {scalar, swapchain, presentId}},
      {listed, {false, true}, {indexing, swapchain, presentId}},
      {listed, {false, false}, {swapchain, presentId}},
      {unlisted, {true, true}, {swapchain, presentId}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(deviceExtensionsToEnable(c.match, c.enabled), c.expected)
        << "scalar " << c.enabled.scalarBlockLayout << ", indexing " << c.enabled.descriptorIndexing;
  }
}

// The missing set starts as the required names and loses each one that the driver lists. An
// optional name that isn't listed is just left out of the result, and a listed name that nobody
// asked for has no effect.
TEST(VulkanExtensions, MatchRemovesFoundNamesAndCollectsOptional) {
  std::vector<VkExtensionProperties> available(3);
  std::strcpy(available[0].extensionName, "VK_KHR_surface");
  std::strcpy(available[1].extensionName, "VK_KHR_present_id");
  std::strcpy(available[2].extensionName, "VK_other");
  const ExtensionMatch match = matchExtensions({"VK_KHR_surface", "VK_KHR_xlib_surface"},
                                               {"VK_KHR_present_id", "VK_KHR_present_wait"}, available);
  EXPECT_EQ(match.missing, ExtensionNameSet{"VK_KHR_xlib_surface"});
  EXPECT_EQ(match.foundOptional, ExtensionNameSet{"VK_KHR_present_id"});
}

TEST(VulkanConversions, FormatsLayoutsAndOperations) {
  EXPECT_EQ(toVkFormat(RenderPixelFormat::R32G32_UINT), VK_FORMAT_R32G32_UINT);
  EXPECT_EQ(toVkFormat(RenderPixelFormat::R32G32_SINT), VK_FORMAT_R32G32_SINT);
  // Vulkan has no typeless formats, so a typeless value must settle on one concrete member of its
  // family: UNORM here, and SFLOAT for the single 32-bit channel below.
  EXPECT_EQ(toVkFormat(RenderPixelFormat::R8G8B8A8_TYPELESS), VK_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(toVkFormat(RenderPixelFormat::R32_TYPELESS), VK_FORMAT_R32_SFLOAT);
  EXPECT_EQ(toVkFormat(RenderPixelFormat::D32_FLOAT), VK_FORMAT_D32_SFLOAT);
  EXPECT_EQ(toVkFormat(RenderPixelFormat::D16_UNORM), VK_FORMAT_D16_UNORM);
  EXPECT_EQ(toVkFormat(RenderPixelFormat::R16_UINT), VK_FORMAT_R16_UINT);
  EXPECT_EQ(toVkFormat(RenderPixelFormat::BC6H_SF16), VK_FORMAT_BC6H_SFLOAT_BLOCK);
  EXPECT_EQ(toVkFormat(RenderPixelFormat::BC7_UNORM_SRGB), VK_FORMAT_BC7_SRGB_BLOCK);
  // A value without a mapping gives VK_FORMAT_UNDEFINED, which callers can test for, and not some
  // neighbouring format.
  EXPECT_EQ(toVkFormat(RenderPixelFormat(74)), VK_FORMAT_UNDEFINED);
  // Resolves read their source in the transfer layout, so this state needs no layout of its own.
  EXPECT_EQ(toVkImageLayout(RenderTextureState::RESOLVE_SOURCE), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
  EXPECT_EQ(toVkImageLayout(RenderTextureState::PRESENT), VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
  EXPECT_EQ(toVkCompareOp(RenderCompareOp::NEVER), VK_COMPARE_OP_NEVER);
  EXPECT_EQ(toVkCompareOp(RenderCompareOp::ALWAYS), VK_COMPARE_OP_ALWAYS);
  EXPECT_EQ(toVkBlendFactor(RenderBlendFactor::INV_SRC1_ALPHA), VK_BLEND_FACTOR_ONE_MINUS_SRC1_ALPHA);
  EXPECT_EQ(toVkBlendFactor(RenderBlendFactor::BLEND_FACTOR), VK_BLEND_FACTOR_CONSTANT_COLOR);
  EXPECT_EQ(toVkLogicOp(RenderLogicOp::NAND), VK_LOGIC_OP_NAND);
  EXPECT_EQ(toVkLogicOp(RenderLogicOp::OR_INVERTED), VK_LOGIC_OP_OR_INVERTED);
  // A byte-address buffer is raw memory without a texel format, hence a plain storage buffer and
  // not a storage texel buffer.
  EXPECT_EQ(toVkDescriptorType(RenderDescriptorKind::READ_WRITE_BYTE_ADDRESS_BUFFER),
            VK_DESCRIPTOR_TYPE_STORAGE_BUFFER);
  EXPECT_EQ(toVkSamplerAddressMode(RenderAddressMode::MIRROR_ONCE), VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE);
  EXPECT_EQ(toVkPrimitiveTopology(RenderPrimitiveTopology::TRIANGLE_FAN), VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN);
  EXPECT_EQ(toVkIndexType(RenderPixelFormat::R16_UINT), VK_INDEX_TYPE_UINT16);
  EXPECT_EQ(toVkIndexType(RenderPixelFormat::R8_UINT), VK_INDEX_TYPE_UINT8_EXT);
  // Only integer formats can hold indices; VK_INDEX_TYPE_MAX_ENUM marks a format that can't, and
  // must not reach a bind call.
  EXPECT_EQ(toVkIndexType(RenderPixelFormat::R32_FLOAT), VK_INDEX_TYPE_MAX_ENUM);
}

TEST(VulkanConversions, UsageBits) {
  using namespace RenderBufferUsage;
  EXPECT_EQ(toVkBufferUsage(FORMATTED), VkBufferUsageFlags(VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT));
  // STORAGE adds the plain storage bit, and together with FORMATTED also the texel form of it.
  EXPECT_EQ(toVkBufferUsage(FORMATTED | STORAGE),
            VkBufferUsageFlags(VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT |
                               VK_BUFFER_USAGE_STORAGE_BUFFER_BIT));
  // UNORDERED_ACCESS alone adds no Vulkan bit, for buffers or for images; shader writes have to be
  // asked for with STORAGE.
  EXPECT_EQ(toVkBufferUsage(UNORDERED_ACCESS), 0u);
  // The three bits seen here don't come from the flag: an image can be copied from, copied to and
  // sampled without asking for it.
  EXPECT_EQ(toVkImageUsage(RenderTextureUsage::UNORDERED_ACCESS),
            VkImageUsageFlags(VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                              VK_IMAGE_USAGE_SAMPLED_BIT));
  EXPECT_TRUE(toVkImageUsage(RenderTextureUsage::STORAGE) & VK_IMAGE_USAGE_STORAGE_BIT);
}

TEST(VulkanStages, ShaderAndPipelineStageMasks) {
  using namespace RenderShaderStage;
  // 0x11 is the vertex bit 0x1 with the fragment bit 0x10.
  EXPECT_EQ(toVkShaderStageFlags(VERTEX | PIXEL), VkShaderStageFlags(0x11));
  // The intersection stage has no mapping and adds nothing to the mask.
  EXPECT_EQ(toVkShaderStageFlags(INTERSECTION), 0u);
  EXPECT_EQ(toVkShaderStageFlags(COMPUTE), VkShaderStageFlags(VK_SHADER_STAGE_COMPUTE_BIT));
  // 0x2800 is the callable bit 0x2000 with the miss bit 0x800.
  EXPECT_EQ(toVkShaderStageFlags(CALLABLE | MISS), VkShaderStageFlags(0x2800));
  // 0x7CE covers indirect draw, vertex input and vertex shader (0xE), geometry and fragment shader
  // (0xC0), both depth test stages (0x300) and colour output (0x400). The tessellation stages are
  // left out.
  EXPECT_EQ(toVkPipelineStages(RenderStageMask::GRAPHICS, false), VkPipelineStageFlags(0x7CE));
  EXPECT_EQ(toVkPipelineStages(RenderStageMask::COMPUTE, false), VkPipelineStageFlags(0x800));
  // With the second argument true, the compute mask also takes in the ray tracing shader stage
  // (0x200000) and acceleration structure builds (0x2000000).
  EXPECT_EQ(toVkPipelineStages(RenderStageMask::COMPUTE, true), VkPipelineStageFlags(0x2200800));
  // 0x5000 is the transfer stage 0x1000 with the host stage 0x4000, so mapped access is ordered
  // along with copies.
  EXPECT_EQ(toVkPipelineStages(RenderStageMask::COPY, false), VkPipelineStageFlags(0x5000));
  // An empty mask stays empty; the flag widens the compute stages but adds nothing by itself.
  EXPECT_EQ(toVkPipelineStages(0, true), 0u);
}

TEST(VulkanStages, SwapChainImagesWaitForColourOutput) {
  // The rule reads only the texture's own fields, so neither a device nor a real image is needed.
  VulkanTexture offscreenImage(nullptr, VkImage(VK_NULL_HANDLE));
  EXPECT_EQ(textureSourceStages(offscreenImage, false), 0u);
  offscreenImage.presentable = true;
  // Never barriered yet: the barrier must still start after the acquire wait.
  EXPECT_EQ(textureSourceStages(offscreenImage, false),
            VkPipelineStageFlags(VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT));
  // Colour output is added to the recorded stages and doesn't replace them: 0x5000 with 0x400
  // gives 0x5400.
  offscreenImage.barrierStages = RenderStageMask::COPY;
  EXPECT_EQ(textureSourceStages(offscreenImage, false),
            VkPipelineStageFlags(0x5000 | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT));
}

// The first argument says that depth is read-only, the second that the store operation NONE is
// available. Contents are loaded in all three cases, since earlier passes may have filled the
// depth buffer.
TEST(VulkanFramebufferRules, ReadOnlyDepthIsLoadedAndNotStored) {
  const DepthAttachmentOps written = depthAttachmentOps(false, true);
  EXPECT_EQ(written.layout, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
  EXPECT_EQ(written.loadOp, VK_ATTACHMENT_LOAD_OP_LOAD);
  EXPECT_EQ(written.storeOp, VK_ATTACHMENT_STORE_OP_STORE);
  const DepthAttachmentOps readOnly = depthAttachmentOps(true, true);
  EXPECT_EQ(readOnly.layout, VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL);
  EXPECT_EQ(readOnly.loadOp, VK_ATTACHMENT_LOAD_OP_LOAD);
  EXPECT_EQ(readOnly.storeOp, VK_ATTACHMENT_STORE_OP_NONE);
  // Without NONE the fallback has to be STORE: DONT_CARE would leave the depth contents undefined
  // after the pass, although nothing was drawn to them.
  const DepthAttachmentOps withoutNone = depthAttachmentOps(true, false);
  EXPECT_EQ(withoutNone.layout, VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL);
  EXPECT_EQ(withoutNone.storeOp, VK_ATTACHMENT_STORE_OP_STORE);
}

// Sample positions are given in sixteenths of a pixel from -8 to 7, with 0 at the centre. Shifted
// by 8 they become 0/16 = 0, 8/16 = 0.5 and 15/16 = 0.9375, so both ends land exactly on the
// device limits passed in.
TEST(VulkanPipelineRules, SampleLocationsSpanTheDeviceRange) {
  EXPECT_FLOAT_EQ(sampleLocationCoordinate(-8, 0.0f, 0.9375f), 0.0f);
  EXPECT_FLOAT_EQ(sampleLocationCoordinate(7, 0.0f, 0.9375f), 0.9375f);
  EXPECT_FLOAT_EQ(sampleLocationCoordinate(0, 0.0f, 0.9375f), 0.5f);
}

TEST(VulkanSwapChainRules, ImageCountAndPresentMode) {
  EXPECT_EQ(clampSwapChainImageCount(3, 2, 8), 3u);
  EXPECT_EQ(clampSwapChainImageCount(1, 2, 8), 2u);
  EXPECT_EQ(clampSwapChainImageCount(10, 2, 8), 8u);
  EXPECT_EQ(clampSwapChainImageCount(3, 2, 0), 2u);
  // With vsync off, mailbox is preferred to immediate, as it doesn't tear. Here only immediate is
  // supported, so it is the one chosen.
  EXPECT_EQ(requestedPresentMode(false, VK_PRESENT_MODE_FIFO_KHR, false, true), VK_PRESENT_MODE_IMMEDIATE_KHR);
  EXPECT_EQ(requestedPresentMode(false, VK_PRESENT_MODE_FIFO_KHR, true, true), VK_PRESENT_MODE_MAILBOX_KHR);
  // With neither mode supported, turning vsync off still ends in FIFO, the one mode that Vulkan
  // requires of each surface.
  EXPECT_EQ(requestedPresentMode(false, VK_PRESENT_MODE_FIFO_KHR, false, false), VK_PRESENT_MODE_FIFO_KHR);
  // Vsync on means FIFO, whatever mode is passed in and whatever else is supported.
  EXPECT_EQ(requestedPresentMode(true, VK_PRESENT_MODE_IMMEDIATE_KHR, true, true), VK_PRESENT_MODE_FIFO_KHR);
}

// Width and height are clamped separately, so the aspect ratio may change: 32 x 2000 becomes 64 x
// 1080. Creating a swap chain with an extent outside the surface's limits is invalid.
TEST(VulkanSwapChainRules, ExtentStaysWithinTheSurfaceLimits) {
  VkSurfaceCapabilitiesKHR surface = {};
  surface.minImageExtent = {64, 48};
  surface.maxImageExtent = {1920, 1080};
  const struct {
    uint32_t width, height;
    VkExtent2D expected;
  } cases[] = {
      {800, 600, {800, 600}},    // inside
      {2560, 600, {1920, 600}},  // a window grown past the surface's last size
      {32, 2000, {64, 1080}},    // each side on its own
      {64, 1080, {64, 1080}},    // the limits themselves
  };
  for (const auto& c : cases) {
    const VkExtent2D extent = clampSwapChainExtent(c.width, c.height, surface);
    EXPECT_EQ(extent.width, c.expected.width) << c.width << " x " << c.height;
    EXPECT_EQ(extent.height, c.expected.height) << c.width << " x " << c.height;
  }
  // A surface that allows no image (maximum 0) gives an empty extent.
  surface.minImageExtent = surface.maxImageExtent = {0, 0};
  EXPECT_EQ(clampSwapChainExtent(800, 600, surface).width, 0u);
}

// A type is a candidate when its bit is set in the resource's type bits, its heap is at least as
// large as the request, and it is host-visible if the access needs that. Types with the preferred
// property come first; within each group the device's own order is kept.
TEST(VulkanMemoryRules, CandidatesArePreferredTypesFirstAndHeapsThatHoldTheSize) {
  constexpr VkMemoryPropertyFlags local = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT,
                                  host = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                  cached = VK_MEMORY_PROPERTY_HOST_CACHED_BIT;
  VkPhysicalDeviceMemoryProperties memory = {};
  memory.memoryHeapCount = 2;
  // The heap holds 256 MiB, so the 512 MiB case loses types 0 and 2, which live in it, and keeps 1
  // and 3 in the 8 GiB heap.
  memory.memoryHeaps[0] = {256ull << 20, VK_MEMORY_HEAP_DEVICE_LOCAL_BIT};  // a small device-local heap
  memory.memoryHeaps[1] = {8ull << 30, 0};
  memory.memoryTypeCount = 4;
  memory.memoryTypes[0] = {local, 0};
  memory.memoryTypes[1] = {host, 1};
  memory.memoryTypes[2] = {local | host, 0};
  memory.memoryTypes[3] = {host | cached, 1};
  using Access = VulkanMemoryAccess;
  // For random access, type 3 moves to the front because it is cached, and types 1 and 2 follow in
  // index order. With type bits 0x1 only type 0 is left, which the host can't see, so the list is
  // empty.
  const struct {
    uint32_t typeBits;
    Access access;
    VkDeviceSize size;
    std::vector<uint32_t> expected;
  } cases[] = {
      {0xF, Access::DEVICE_LOCAL, 4096, {0, 2, 1, 3}},        // device-local first, then any other
      {0xF, Access::DEVICE_LOCAL, 512ull << 20, {1, 3}},      // larger than the device-local heap
      {0xF, Access::HOST_SEQUENTIAL_WRITE, 4096, {1, 2, 3}},  // host-visible only
      {0xF, Access::HOST_RANDOM_ACCESS, 4096, {3, 1, 2}},     // cached first
      {0x1, Access::HOST_RANDOM_ACCESS, 4096, {}},            // the resource allows no host type
      {0xF, Access::DEVICE_LOCAL, 16ull << 30, {}},           // no heap holds it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(memoryTypeCandidates(memory, c.typeBits, c.access, c.size), c.expected)
        << "bits " << c.typeBits << ", access " << uint32_t(c.access) << ", size " << c.size;
  }
}

// Types are tried in the order given. Running out of memory leads on to the next one; success or a
// different error ends the search and is returned.
TEST(VulkanMemoryRules, AFullTypeGivesWayToTheNextAndOtherFailuresStop) {
  std::vector<uint32_t> tried;
  // Builds a callback that plays back the given results and notes which types it was asked for.
  // Clearing the notes here gives each expectation a fresh record. The answers are captured by
  // value because the local vector is gone once the callback runs.
  auto attempt = [&](std::initializer_list<VkResult> results) {
    tried.clear();
    std::vector<VkResult> answers(results);
    return [&tried, answers](uint32_t type) {
      tried.push_back(type);
      // The answer is picked by the number of calls so far, so the list must hold a result for
      // each type that is expected to be tried.
      return answers[tried.size() - 1];
    };
  };
  // Type 0 is full and type 2 succeeds, so type 1 is never asked.
  EXPECT_EQ(firstFittingType({0, 2, 1}, attempt({VK_ERROR_OUT_OF_DEVICE_MEMORY, VK_SUCCESS})), VK_SUCCESS);
  EXPECT_EQ(tried, (std::vector<uint32_t>{0, 2}));
  // Running out of host memory moves on just like running out of device memory.
  EXPECT_EQ(firstFittingType({0, 2}, attempt({VK_ERROR_OUT_OF_HOST_MEMORY, VK_ERROR_OUT_OF_DEVICE_MEMORY})),
            VK_ERROR_OUT_OF_DEVICE_MEMORY);
  EXPECT_EQ(tried, (std::vector<uint32_t>{0, 2}));
  // A failed mapping isn't a matter of space, so the search stops at type 0 even though the next
  // type would have succeeded.
  EXPECT_EQ(firstFittingType({0, 2}, attempt({VK_ERROR_MEMORY_MAP_FAILED, VK_SUCCESS})), VK_ERROR_MEMORY_MAP_FAILED);
  EXPECT_EQ(tried, (std::vector<uint32_t>{0}));
  // With no candidates the callback isn't called, and the result is the same error as when all
  // types are full.
  EXPECT_EQ(firstFittingType({}, attempt({})), VK_ERROR_OUT_OF_DEVICE_MEMORY);
  EXPECT_TRUE(tried.empty());
}

// Each region's size is its program count times the stride, and it starts where the one before it
// ends: 1 x 64 gives the miss region offset 64, and its 2 x 64 bytes put the hit groups at 192. A
// group without programs gets an all-zero region, not an offset at the end of the table.
TEST(VulkanBindingTableRules, RegionsFollowEachOther) {
  // The groups can share one array, as the layout depends on the counts and not on the program
  // values.
  const uint32_t programs[3] = {0, 1, 2};
  RenderBindingTableGroups groups;
  groups.rayGen = {programs, 1};
  groups.miss = {programs, 2};
  groups.hitGroup = {programs, 3};
  const RenderBindingTableRegions regions = bindingTableRegions(groups, 64);
  const struct {
    const RenderBindingTableRegion& region;
    uint64_t offset, size;
    uint32_t stride;
  } cases[] = {{regions.rayGen, 0, 64, 64},
               {regions.miss, 64, 128, 64},
               {regions.hitGroup, 192, 192, 64},
               {regions.callable, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.region.offset, c.offset);
    EXPECT_EQ(c.region.size, c.size);
    EXPECT_EQ(c.region.stride, c.stride);
    EXPECT_EQ(c.region.startIndex, 0u);
  }
}
