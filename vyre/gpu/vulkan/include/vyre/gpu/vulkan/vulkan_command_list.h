// Recording into one primary command buffer from a pool of its own. Barriers are
// full memory barriers from the stages that last used each resource; the bound
// framebuffer's render pass begins with the first draw or clear and ends at
// anything that may not run inside a render pass.
#pragma once

#include "vyre/gpu/vulkan/vulkan_pipeline.h"

namespace Vyre {

// The function at the end takes a reference, for which a declaration is enough.
class VulkanTexture;

// Commands go between begin and end. Pipeline layouts and the framebuffer are remembered as they
// are set, and later calls rely on them, so the order of the setters matters.
class VulkanCommandList : public RenderCommandList {
 public:
  VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
  // Vulkan requires access to a pool and its command buffers to be synchronised by the caller. A
  // pool per list lets different lists be recorded on different threads.
  VkCommandPool commandPool = VK_NULL_HANDLE;
  VulkanDevice* device;
  RenderQueueKind kind;
  // Borrowed, like the layouts below: these objects must stay alive while the list records with
  // them.
  const VulkanFramebuffer* targetFramebuffer = nullptr;
  // Kept apart for compute, graphics and ray tracing because Vulkan binds descriptor sets
  // separately for each. The push-constant and descriptor setters take no layout, so the matching
  // layout must be set before them.
  const VulkanPipelineLayout* activeComputeLayout = nullptr;
  const VulkanPipelineLayout* activeGraphicsLayout = nullptr;
  const VulkanPipelineLayout* activeRaytracingLayout = nullptr;
  // Null while no render pass is open.
  VkRenderPass activeRenderPass = VK_NULL_HANDLE;

  VulkanCommandList(VulkanDevice* device, RenderQueueKind kind);
  ~VulkanCommandList() override;

  void begin() override;
  void end() override;
  void barriers(RenderFlags stages, const RenderBufferTransition* bufferTransitions, uint32_t bufferCount,
                const RenderTextureTransition* textureTransitions, uint32_t textureCount) override;
  // Vulkan allows no dispatch inside a render pass, so one placed between two draws splits their
  // pass in two.
  void dispatch(uint32_t x, uint32_t y, uint32_t z) override;
  void traceRays(uint32_t width, uint32_t height, uint32_t depth, RenderBufferReference shaderBindingTable,
                 const RenderBindingTableRegions& regions) override;
  void drawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                     uint32_t startInstance) override;
  void drawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t startIndex, int32_t baseVertex,
                            uint32_t startInstance) override;
  void setPipeline(const RenderPipeline* pipeline) override;
  void setComputePipelineLayout(const RenderPipelineLayout* layout) override;
  void setComputePushConstants(uint32_t rangeIndex, const void* data) override;
  void setComputeDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) override;
  void setGraphicsPipelineLayout(const RenderPipelineLayout* layout) override;
  void setGraphicsPushConstants(uint32_t rangeIndex, const void* data) override;
  void setGraphicsDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) override;
  void setRaytracingPipelineLayout(const RenderPipelineLayout* layout) override;
  void setRaytracingPushConstants(uint32_t rangeIndex, const void* data) override;
  void setRaytracingDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) override;
  void setIndexBuffer(const RenderIndexBufferView* view) override;
  void setVertexBuffers(uint32_t startSlot, const RenderVertexBufferView* views, uint32_t viewCount,
                        const RenderInputSlot* inputSlots) override;
  void setViewports(const RenderViewport* viewports, uint32_t count) override;
  void setScissors(const RenderRect* rects, uint32_t count) override;
  void setFramebuffer(const RenderFramebuffer* framebuffer) override;
  // Clearing goes through an attachment clear, which Vulkan permits only inside a render pass, so
  // a framebuffer must be bound first.
  void clearColor(uint32_t attachmentIndex, const float colour[4], const RenderRect* rects,
                  uint32_t rectCount) override;
  void clearDepth(bool clearDepth, float depth, const RenderRect* rects, uint32_t rectCount) override;
  void copyBufferRegion(RenderBufferReference dst, RenderBufferReference src, uint64_t size) override;
  void copyTextureRegion(const RenderCopyLocation& dst, const RenderCopyLocation& src, uint32_t dstX, uint32_t dstY,
                         uint32_t dstZ, const RenderBox* srcBox) override;
  void copyBuffer(const RenderBuffer* dst, const RenderBuffer* src) override;
  void copyTexture(const RenderTexture* dst, const RenderTexture* src) override;
  void resolveTexture(const RenderTexture* dst, const RenderTexture* src) override;
  void resolveTextureRegion(const RenderTexture* dst, uint32_t dstX, uint32_t dstY, const RenderTexture* src,
                            const RenderRect* srcRect) override;
  // scratch needs room for at least buildInfo.scratchSize bytes from its offset, and must not be
  // used by another build at the same time.
  void buildBottomLevelAS(const RenderAccelerationStructure* dst, RenderBufferReference scratch,
                          const RenderBottomLevelBuildInfo& buildInfo) override;
  // instances refers to the uploaded copy of buildInfo.instancesBufferData.
  void buildTopLevelAS(const RenderAccelerationStructure* dst, RenderBufferReference scratch,
                       RenderBufferReference instances, const RenderTopLevelBuildInfo& buildInfo) override;

 private:
  void endActiveRenderPass();
  // A pass can begin only on a bound framebuffer, so callers get a bool to act on before they
  // record a draw or clear.
  bool checkActiveRenderPass();
  // Shared by the three public setters, each with its own layout and shader stages. No size is
  // passed: the length of data follows from the layout's range at rangeIndex, so data must hold
  // that many bytes.
  void pushConstants(const VulkanPipelineLayout* layout, VkShaderStageFlags stageMask, uint32_t rangeIndex,
                     const void* data);
  // The bind point keeps the three kinds of pipeline apart: a set bound for compute isn't seen by
  // draws.
  void bindDescriptorSet(VkPipelineBindPoint bindPoint, const VulkanPipelineLayout* layout,
                         RenderDescriptorSet* descriptorSet, uint32_t setIndex);
  // Colour and depth clears meet here, as VkClearAttachment can describe either.
  void clearAttachment(const VkClearAttachment& attachment, const RenderRect* rects, uint32_t rectCount);
};

// Source stages of a barrier for a texture last named under `barrierStages`. A
// swap-chain image also waits for colour output, the stage at which submissions
// wait for its acquire semaphore, so the barrier chains with that wait.
VkPipelineStageFlags textureSourceStages(const VulkanTexture& texture, bool raytracing);

}  // namespace Vyre
