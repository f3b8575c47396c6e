// Shaders, pipeline layouts, pipelines and framebuffers with their render passes.
// Every framebuffer owns one single-subpass render pass that loads and stores its
// attachments and keeps each in one layout throughout; every graphics pipeline owns
// a compatible render pass made from its formats alone.
#pragma once

#include <unordered_map>

#include "vyre/gpu/vulkan/vulkan_descriptor_set.h"

namespace Vyre {

class VulkanTexture;

class VulkanShader : public RenderShader {
 public:
  VkShaderModule module = VK_NULL_HANDLE;
  std::string entryPointName;
  VulkanDevice* device;
  RenderShaderEncoding format;

  VulkanShader(VulkanDevice* device, const void* data, uint64_t size, const char* entryPointName,
               RenderShaderEncoding format);
  ~VulkanShader() override;
};

class VulkanPipelineLayout : public RenderPipelineLayout {
 public:
  VkPipelineLayout layout = VK_NULL_HANDLE;
  std::vector<VkPushConstantRange> pushConstantRanges;
  std::vector<std::unique_ptr<VulkanDescriptorSetLayout>> descriptorSetLayouts;
  VulkanDevice* device;

  VulkanPipelineLayout(VulkanDevice* device, const RenderLayoutSpec& desc);
  ~VulkanPipelineLayout() override;
};

class VulkanPipeline : public RenderPipeline {
 public:
  VulkanDevice* device;
  RenderPipelineKind kind;
  VkPipeline pipeline = VK_NULL_HANDLE;

  VulkanPipeline(VulkanDevice* device, RenderPipelineKind kind) : device(device), kind(kind) {}
  ~VulkanPipeline() override;
  uint32_t getProgram(const std::string& name) const override;
  bool isValid() const override { return pipeline != VK_NULL_HANDLE; }
};

class VulkanComputePipeline : public VulkanPipeline {
 public:
  VulkanComputePipeline(VulkanDevice* device, const RenderComputePipelineSpec& desc);
};

class VulkanGraphicsPipeline : public VulkanPipeline {
 public:
  VkRenderPass renderPass = VK_NULL_HANDLE;

  VulkanGraphicsPipeline(VulkanDevice* device, const RenderGraphicsPipelineSpec& desc);
  ~VulkanGraphicsPipeline() override;
};

class VulkanRaytracingPipeline : public VulkanPipeline {
 public:
  std::unordered_map<std::string, uint32_t> programs;
  uint32_t groupCount = 0;

  VulkanRaytracingPipeline(VulkanDevice* device, const RenderRayPipelineSpec& desc);
  uint32_t getProgram(const std::string& name) const override;
};

class VulkanAccelerationStructure : public RenderAccelerationStructure {
 public:
  VkAccelerationStructureKHR structure = VK_NULL_HANDLE;
  VulkanDevice* device;
  RenderStructureKind kind;
  uint64_t generation = nextResourceGeneration();

  VulkanAccelerationStructure(VulkanDevice* device, const RenderStructureSpec& desc);
  ~VulkanAccelerationStructure() override;
};

// Regions of a shader binding table: records of `stride` bytes, one region after
// another in the order ray generation, miss, hit group, callable.
RenderBindingTableRegions bindingTableRegions(const RenderBindingTableGroups& groups, uint32_t stride);

// A bottom-level build's own bytes: one geometry record per mesh, then one build
// range per mesh (its triangle count), so that the command list builds every mesh
// with its own range.
const VkAccelerationStructureGeometryKHR* bottomLevelGeometries(const RenderBottomLevelBuildInfo& buildInfo);
const VkAccelerationStructureBuildRangeInfoKHR* bottomLevelRanges(const RenderBottomLevelBuildInfo& buildInfo);

class VulkanFramebuffer : public RenderFramebuffer {
 public:
  VulkanDevice* device;
  VkFramebuffer framebuffer = VK_NULL_HANDLE;
  VkRenderPass renderPass = VK_NULL_HANDLE;
  std::vector<const VulkanTexture*> colorAttachments;
  const VulkanTexture* depthAttachment = nullptr;
  bool depthAttachmentReadOnly = false;
  uint32_t width = 0;
  uint32_t height = 0;

  VulkanFramebuffer(VulkanDevice* device, const RenderFramebufferSpec& desc);
  ~VulkanFramebuffer() override;
  uint32_t getWidth() const override;
  uint32_t getHeight() const override;
  bool contains(const RenderTexture* texture) const;
};

// Load and store operations of a framebuffer's depth attachment.
struct DepthAttachmentOps {
  VkImageLayout layout;
  VkAttachmentLoadOp loadOp;
  VkAttachmentStoreOp storeOp;
};
DepthAttachmentOps depthAttachmentOps(bool readOnly, bool storeOpNoneSupported);

// Maps a sample position in sixteenths (-8..7) onto the device's coordinate range.
float sampleLocationCoordinate(int8_t value, float low, float high);

// One line on standard error for every ray-tracing request on a device without ray tracing.
void printRaytracingUnavailable();

}  // namespace Vyre
