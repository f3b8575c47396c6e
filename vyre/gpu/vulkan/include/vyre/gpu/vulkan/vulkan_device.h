#pragma once

#include <mutex>
#include <unordered_set>

#include "vyre/gpu/vulkan/vulkan_interface.h"
#include "vyre/gpu/vulkan/vulkan_memory.h"

namespace Vyre {

class VulkanCommandQueue;

extern const ExtensionNameSet& RequiredDeviceExtensions;
extern const ExtensionNameSet& OptionalDeviceExtensions;

// One physical queue, shared by the command queues bound to it.
struct VulkanQueueRecord {
  VkQueue queue = VK_NULL_HANDLE;
  std::unique_ptr<std::mutex> mutex;
  std::unordered_set<VulkanCommandQueue*> users;
};

// Score of a physical-device type; types above CPU are never chosen (-1).
int deviceTypeScore(VkPhysicalDeviceType type);
// Index of the first device with the highest positive score, or -1.
int chooseDeviceIndex(const std::vector<VkPhysicalDeviceType>& types);
// The family with every required bit and the fewest bits, then the most queues; 0 when none.
uint32_t pickQueueFamily(const std::vector<VkQueueFamilyProperties>& families, VkQueueFlags requiredFlags);

// Required device extensions that were promoted to core Vulkan 1.2 count as
// present on a 1.2 device that reports the feature they stand for, whether or not
// the driver still lists their names.
struct CoreFeatureSupport {
  bool scalarBlockLayout = false;
  bool descriptorIndexing = false;  // partially bound, variable count and runtime arrays
};
ExtensionNameSet missingRequiredDeviceExtensions(const ExtensionNameSet& missingNames, uint32_t deviceApiVersion,
                                                 const CoreFeatureSupport& core);
// The device extensions to enable: every required one the device lists and every
// optional one it lists, except that scalar block layout and descriptor indexing go
// only beside their features (`enabled`: what the device is created with), since a
// device created with the name must also have the feature.
ExtensionNameSet deviceExtensionsToEnable(const ExtensionMatch& match, const CoreFeatureSupport& enabled);

// An attachment kept in `layout` for the whole render pass.
VkAttachmentDescription attachmentDescription(VkFormat format, VkSampleCountFlagBits samples, VkImageLayout layout,
                                              VkAttachmentLoadOp loadOp, VkAttachmentStoreOp storeOp,
                                              VkAttachmentLoadOp stencilLoadOp, VkAttachmentStoreOp stencilStoreOp);
// A colour attachment that is loaded and stored.
VkAttachmentDescription colorAttachmentDescription(VkFormat format, VkSampleCountFlagBits samples);

// The semaphore handles of `semaphores`, gathered into `handles`.
void gatherSemaphores(RenderCommandSemaphore* const* semaphores, uint32_t count, std::vector<VkSemaphore>& handles);

class VulkanCommandFence : public RenderCommandFence {
 public:
  VkFence fence = VK_NULL_HANDLE;
  class VulkanDevice* device;
  explicit VulkanCommandFence(VulkanDevice* device);
  ~VulkanCommandFence() override;
};

class VulkanCommandSemaphore : public RenderCommandSemaphore {
 public:
  VkSemaphore semaphore = VK_NULL_HANDLE;
  class VulkanDevice* device;
  explicit VulkanCommandSemaphore(VulkanDevice* device);
  ~VulkanCommandSemaphore() override;
};

class VulkanDevice : public RenderDevice {
 public:
  VkDevice device = VK_NULL_HANDLE;
  VulkanInterface* renderInterface;
  VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
  VkPhysicalDeviceProperties physicalDeviceProperties = {};
  std::unique_ptr<VulkanMemoryAllocator> allocator;
  uint32_t queueFamilyIndices[3] = {};
  std::vector<std::vector<VulkanQueueRecord>> queueRecords;
  RenderDeviceFeatures capabilities;
  RenderAdapterInfo description;
  VkPhysicalDeviceRayTracingPipelinePropertiesKHR rayTracingPipelineProperties = {};
  VkPhysicalDeviceSampleLocationsPropertiesEXT sampleLocationsProperties = {};
  bool loadStoreOpNoneSupported = false;
  ExtensionNameSet enabledExtensions;

  explicit VulkanDevice(VulkanInterface* renderInterface);
  ~VulkanDevice() override;

  std::unique_ptr<RenderDescriptorSet> createDescriptorSet(const RenderDescriptorSetSpec& desc) override;
  std::unique_ptr<RenderShader> createShader(const void* data, uint64_t size, const char* entryPointName,
                                             RenderShaderEncoding format) override;
  std::unique_ptr<RenderSampler> createSampler(const RenderSamplerSpec& desc) override;
  std::unique_ptr<RenderPipeline> createComputePipeline(const RenderComputePipelineSpec& desc) override;
  std::unique_ptr<RenderPipeline> createGraphicsPipeline(const RenderGraphicsPipelineSpec& desc) override;
  std::unique_ptr<RenderPipeline> createRaytracingPipeline(const RenderRayPipelineSpec& desc,
                                                           const RenderPipeline* previousPipeline) override;
  std::unique_ptr<RenderCommandQueue> createCommandQueue(RenderQueueKind kind) override;
  std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferSpec& desc) override;
  std::unique_ptr<RenderTexture> createTexture(const RenderTextureSpec& desc) override;
  std::unique_ptr<RenderAccelerationStructure> createAccelerationStructure(const RenderStructureSpec& desc) override;
  std::unique_ptr<RenderPool> createPool(const RenderPoolSpec& desc) override;
  std::unique_ptr<RenderPipelineLayout> createPipelineLayout(const RenderLayoutSpec& desc) override;
  std::unique_ptr<RenderCommandFence> createCommandFence() override;
  std::unique_ptr<RenderCommandSemaphore> createCommandSemaphore() override;
  std::unique_ptr<RenderFramebuffer> createFramebuffer(const RenderFramebufferSpec& desc) override;
  void setBottomLevelASBuildInfo(RenderBottomLevelBuildInfo& buildInfo, const RenderBottomLevelMesh* meshes,
                                 uint32_t meshCount, bool preferFastBuild, bool preferFastTrace) override;
  void setTopLevelASBuildInfo(RenderTopLevelBuildInfo& buildInfo, const RenderTopLevelInstance* instances,
                              uint32_t instanceCount, bool preferFastBuild, bool preferFastTrace) override;
  void setShaderBindingTableInfo(RenderBindingTableInfo& tableInfo, const RenderBindingTableGroups& groups,
                                 const RenderPipeline* pipeline, RenderDescriptorSet* const* descriptorSets) override;
  const RenderDeviceFeatures& getCapabilities() const override;
  const RenderAdapterInfo& getDescription() const override;
  uint32_t getSampleCountsSupported(RenderPixelFormat format) const override;
  bool reservedQueryA() const override;
  bool reservedQueryB() const override;

  // A render pass that loads and stores every attachment in its attachment layout.
  VkRenderPass createCompatibleRenderPass(const VkFormat* colorFormats, uint32_t colorCount, VkFormat depthFormat,
                                          VkSampleCountFlagBits sampleCount);
  // One graphics subpass over `attachments`: the first `colorCount` are colour
  // attachments, one more after them (when `hasDepth`) the depth attachment, each
  // used in its initial layout.
  VkRenderPass createSingleSubpassRenderPass(const std::vector<VkAttachmentDescription>& attachments,
                                             uint32_t colorCount, bool hasDepth);
  // A command pool of `family` whose one primary buffer can be reset on its own.
  bool createCommandBuffer(uint32_t family, VkCommandPool& pool, VkCommandBuffer& buffer);
  VkDescriptorPool createDescriptorPoolFromSizes(const std::vector<VkDescriptorPoolSize>& sizes);
  // Binds `commandQueue` to the least-used queue of `family`; answers its index there.
  uint32_t acquireQueueRecord(uint32_t family, VulkanCommandQueue* commandQueue);
  void releaseQueueRecord(uint32_t family, uint32_t index, VulkanCommandQueue* commandQueue);
  uint32_t queueFamilyFor(RenderQueueKind kind) const;
  VkDeviceAddress bufferDeviceAddress(const RenderBuffer* buffer) const;

 private:
  // Construction steps: the physical device with the best type score, the extended
  // properties of one kind, one queue family per queue kind (with the queues to create),
  // and the logical device with its queues.
  bool choosePhysicalDevice();
  template <class Properties>
  void readProperties(Properties& properties, VkStructureType type);
  std::vector<VkDeviceQueueCreateInfo> chooseQueueFamilies();
  bool createLogicalDevice(void* featureChain, const VkPhysicalDeviceFeatures& features,
                           const std::vector<VkDeviceQueueCreateInfo>& queueInfos);

  std::mutex queueRecordMutex;
};

}  // namespace Vyre
