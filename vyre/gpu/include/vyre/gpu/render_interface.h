// The abstract GPU interface. Every object is created through the device (or a
// queue, buffer, texture or pool), owned by its caller through a unique_ptr, and
// keeps a plain pointer to whatever made it: objects die before their device, the
// device before its interface. Native failures never throw: they print one line
// on standard error and hand back an object without a native handle. Only the
// interface factories and createDevice answer null.
#pragma once

#include <memory>

#include "vyre/gpu/render_types.h"

namespace Vyre {

// Has no operations of its own: a buffer makes it for one format, and it is then handed to
// setBuffer.
class RenderBufferFormattedView {
 public:
  // The virtual destructor lets a unique_ptr to this base class destroy the back end's own object;
  // the other interfaces here rely on the same.
  virtual ~RenderBufferFormattedView() = default;
};

class RenderBuffer {
 public:
  virtual ~RenderBuffer() = default;
  // Pairs with unmap on the same subresource. The ranges tell which part the caller reads after
  // mapping and which part it wrote before unmapping.
  virtual void* map(uint32_t subresource = 0, const RenderRange* readRange = nullptr) = 0;
  virtual void unmap(uint32_t subresource = 0, const RenderRange* writtenRange = nullptr) = 0;
  // The view keeps a plain pointer to this buffer, so it must not be used after the buffer is
  // gone.
  virtual std::unique_ptr<RenderBufferFormattedView> createBufferFormattedView(RenderPixelFormat format) = 0;
  virtual void setName(const std::string& name) = 0;
};

class RenderTextureView {
 public:
  virtual ~RenderTextureView() = default;
};

class RenderTexture {
 public:
  virtual ~RenderTexture() = default;
  virtual std::unique_ptr<RenderTextureView> createTextureView(const RenderTextureViewSpec& desc) = 0;
  virtual void setName(const std::string& name) = 0;
};

class RenderAccelerationStructure {
 public:
  virtual ~RenderAccelerationStructure() = default;
};

// Makes buffers and textures from the same descriptions as the device does and returns the same
// types, so code that uses them need not know where they came from.
class RenderPool {
 public:
  virtual ~RenderPool() = default;
  virtual std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferSpec& desc) = 0;
  virtual std::unique_ptr<RenderTexture> createTexture(const RenderTextureSpec& desc) = 0;
};

class RenderShader {
 public:
  virtual ~RenderShader() = default;
};

class RenderSampler {
 public:
  virtual ~RenderSampler() = default;
};

class RenderPipeline {
 public:
  virtual ~RenderPipeline() = default;
  virtual uint32_t getProgram(const std::string& name) const = 0;
  // False when the device failed to create it (the failure was reported then).
  virtual bool isValid() const { return true; }
};

class RenderPipelineLayout {
 public:
  virtual ~RenderPipelineLayout() = default;
};

// Lets the CPU learn that GPU work has finished: executeCommandLists takes it to be signalled, and
// waitForCommandFence blocks on it.
class RenderCommandFence {
 public:
  virtual ~RenderCommandFence() = default;
};

// Orders GPU work between submissions and the swap chain. No call here lets the CPU wait on one;
// that needs a fence.
class RenderCommandSemaphore {
 public:
  virtual ~RenderCommandSemaphore() = default;
};

// Structured-buffer view of setBuffer: the element stride and the first element.
struct RenderBufferStructuredView {
  // With a stride of 16 bytes, firstElement 3 starts the view at byte 48.
  uint32_t structureByteStride = 0;
  uint32_t firstElement = 0;
};

class RenderDescriptorSet {
 public:
  virtual ~RenderDescriptorSet() = default;
  virtual void setBuffer(uint32_t descriptorIndex, const RenderBuffer* buffer, uint64_t bufferSize = 0,
                         const RenderBufferStructuredView* structuredView = nullptr,
                         const RenderBufferFormattedView* formattedView = nullptr) = 0;
  // Pass the state the texture will be in when shaders use the set, not the one it has now: Vulkan
  // requires the layout written into a descriptor to match the layout at access.
  virtual void setTexture(uint32_t descriptorIndex, const RenderTexture* texture, RenderTextureState textureState,
                          const RenderTextureView* textureView = nullptr) = 0;
  virtual void setSampler(uint32_t descriptorIndex, const RenderSampler* sampler) = 0;
  virtual void setAccelerationStructure(uint32_t descriptorIndex, const RenderAccelerationStructure* structure) = 0;
};

class RenderFramebuffer {
 public:
  virtual ~RenderFramebuffer() = default;
  virtual uint32_t getWidth() const = 0;
  virtual uint32_t getHeight() const = 0;
};

// Records work between begin and end; nothing runs until the ended list is passed to
// executeCommandLists. Compute, graphics and ray tracing each have their own layout, push constant
// and descriptor set calls, so what is bound for one does not serve another.
class RenderCommandList {
 public:
  virtual ~RenderCommandList() = default;
  virtual void begin() = 0;
  virtual void end() = 0;
  // Takes buffer and texture transitions together, so changes needed at the same point can be
  // batched into one call.
  virtual void barriers(RenderFlags stages, const RenderBufferTransition* bufferTransitions, uint32_t bufferCount,
                        const RenderTextureTransition* textureTransitions, uint32_t textureCount) = 0;
  // The counts are workgroups, not threads: with a shader group of 8x8, a 1920x1080 image takes
  // 240 by 135 by 1.
  virtual void dispatch(uint32_t x, uint32_t y, uint32_t z) = 0;
  // The dimensions count rays to launch, not groups, so 1920 by 1080 by 1 starts one ray
  // generation call per pixel.
  virtual void traceRays(uint32_t width, uint32_t height, uint32_t depth, RenderBufferReference shaderBindingTable,
                         const RenderBindingTableRegions& regions) = 0;
  virtual void drawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                             uint32_t startInstance) = 0;
  // baseVertex is added to each index after it is read and may be negative: index 5 with
  // baseVertex 100 fetches vertex 105.
  virtual void drawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t startIndex,
                                    int32_t baseVertex, uint32_t startInstance) = 0;
  virtual void setPipeline(const RenderPipeline* pipeline) = 0;
  // Set the layout before the push constants and descriptor sets, because the Vulkan commands
  // behind those take a layout as an argument. The graphics and ray tracing calls follow the same
  // order.
  virtual void setComputePipelineLayout(const RenderPipelineLayout* layout) = 0;
  // No size is passed, so data must cover the whole range that the layout declares at rangeIndex.
  virtual void setComputePushConstants(uint32_t rangeIndex, const void* data) = 0;
  virtual void setComputeDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) = 0;
  virtual void setGraphicsPipelineLayout(const RenderPipelineLayout* layout) = 0;
  virtual void setGraphicsPushConstants(uint32_t rangeIndex, const void* data) = 0;
  virtual void setGraphicsDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) = 0;
  virtual void setRaytracingPipelineLayout(const RenderPipelineLayout* layout) = 0;
  virtual void setRaytracingPushConstants(uint32_t rangeIndex, const void* data) = 0;
  virtual void setRaytracingDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) = 0;
  virtual void setIndexBuffer(const RenderIndexBufferView* view) = 0;
  // views[i] goes to slot startSlot + i, so three views from slot 2 fill slots 2, 3 and 4.
  virtual void setVertexBuffers(uint32_t startSlot, const RenderVertexBufferView* views, uint32_t viewCount,
                                const RenderInputSlot* inputSlots) = 0;
  virtual void setViewports(const RenderViewport* viewports, uint32_t count) = 0;
  virtual void setScissors(const RenderRect* rects, uint32_t count) = 0;
  virtual void setFramebuffer(const RenderFramebuffer* framebuffer) = 0;
  // Acts on the framebuffer set last, so setFramebuffer has to come first; attachmentIndex picks
  // one of its colour attachments.
  virtual void clearColor(uint32_t attachmentIndex, const float colour[4], const RenderRect* rects = nullptr,
                          uint32_t rectCount = 0) = 0;
  virtual void clearDepth(bool clearDepth, float depth, const RenderRect* rects = nullptr, uint32_t rectCount = 0) = 0;
  // The destination comes first in every copy, resolve and build call. Both sides often have the
  // same type, so swapped arguments still compile.
  virtual void copyBufferRegion(RenderBufferReference dst, RenderBufferReference src, uint64_t size) = 0;
  virtual void copyTextureRegion(const RenderCopyLocation& dst, const RenderCopyLocation& src, uint32_t dstX,
                                 uint32_t dstY, uint32_t dstZ, const RenderBox* srcBox = nullptr) = 0;
  virtual void copyBuffer(const RenderBuffer* dst, const RenderBuffer* src) = 0;
  virtual void copyTexture(const RenderTexture* dst, const RenderTexture* src) = 0;
  // Averages or otherwise reduces a multisampled source into a destination with one sample per
  // pixel; a plain copy cannot change the sample count.
  virtual void resolveTexture(const RenderTexture* dst, const RenderTexture* src) = 0;
  virtual void resolveTextureRegion(const RenderTexture* dst, uint32_t dstX, uint32_t dstY, const RenderTexture* src,
                                    const RenderRect* srcRect) = 0;
  // buildInfo has to be filled by the device's setBottomLevelASBuildInfo first. The scratch memory
  // must stay alive until the GPU has finished the build.
  virtual void buildBottomLevelAS(const RenderAccelerationStructure* dst, RenderBufferReference scratch,
                                  const RenderBottomLevelBuildInfo& buildInfo) = 0;
  // The instances refer to bottom-level structures, so those must be built, with a barrier after
  // them, before this build reads them.
  virtual void buildTopLevelAS(const RenderAccelerationStructure* dst, RenderBufferReference scratch,
                               RenderBufferReference instances, const RenderTopLevelBuildInfo& buildInfo) = 0;
};

// A frame acquires an index, renders into getTexture of that index once the acquire semaphore is
// signalled, and presents the same index, waiting on the semaphores its rendering signals.
class RenderSwapChain {
 public:
  virtual ~RenderSwapChain() = default;
  virtual bool present(uint32_t textureIndex, RenderCommandSemaphore* const* waitSemaphores, uint32_t waitCount) = 0;
  virtual void wait() = 0;
  // A Vulkan swap chain gets new images when it is recreated, so afterwards fetch the textures
  // again and rebuild framebuffers made from the old ones. The GPU must be done with the old
  // images first.
  virtual bool resize() = 0;
  virtual bool needsResize() const = 0;
  virtual void setVsyncEnabled(bool enabled) = 0;
  virtual bool isVsyncEnabled() const = 0;
  virtual uint32_t getWidth() const = 0;
  virtual uint32_t getHeight() const = 0;
  // The swap chain owns its textures; this plain pointer must not be deleted by the caller.
  virtual RenderTexture* getTexture(uint32_t index) = 0;
  virtual uint32_t getTextureCount() const = 0;
  // Use the index only after a true result. The texture may still be in use by the display on
  // return, so rendering has to wait on signalSemaphore.
  virtual bool acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) = 0;
  virtual RenderWindow getWindow() const = 0;
  virtual bool isEmpty() const = 0;
  virtual uint32_t getRefreshRate() const = 0;
};

class RenderCommandQueue {
 public:
  virtual ~RenderCommandQueue() = default;
  // Vulkan accepts a command buffer only on the queue family its pool was made for, so kind has to
  // suit this queue.
  virtual std::unique_ptr<RenderCommandList> createCommandList(RenderQueueKind kind) = 0;
  virtual std::unique_ptr<RenderSwapChain> createSwapChain(RenderWindow window, uint32_t textureCount,
                                                           RenderPixelFormat format) = 0;
  // The lists must have been ended. The GPU waits for waitSemaphores before the work and signals
  // signalSemaphores and the fence after it. The call itself does not wait for completion, so
  // without a fence the caller cannot tell when the lists may be recorded again.
  virtual void executeCommandLists(const RenderCommandList* const* lists, uint32_t listCount,
                                   RenderCommandSemaphore* const* waitSemaphores = nullptr, uint32_t waitCount = 0,
                                   RenderCommandSemaphore* const* signalSemaphores = nullptr, uint32_t signalCount = 0,
                                   RenderCommandFence* signalFence = nullptr) = 0;
  // Blocks the calling thread. The fence must have been given to an earlier executeCommandLists,
  // since otherwise nothing would signal it.
  virtual void waitForCommandFence(RenderCommandFence* fence) = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual std::unique_ptr<RenderDescriptorSet> createDescriptorSet(const RenderDescriptorSetSpec& desc) = 0;
  virtual std::unique_ptr<RenderShader> createShader(const void* data, uint64_t size, const char* entryPointName,
                                                     RenderShaderEncoding format) = 0;
  virtual std::unique_ptr<RenderSampler> createSampler(const RenderSamplerSpec& desc) = 0;
  // A failed creation still returns an object, so a null check does not catch it; ask isValid
  // before binding the pipeline. This holds for graphics and ray tracing pipelines too.
  virtual std::unique_ptr<RenderPipeline> createComputePipeline(const RenderComputePipelineSpec& desc) = 0;
  virtual std::unique_ptr<RenderPipeline> createGraphicsPipeline(const RenderGraphicsPipelineSpec& desc) = 0;
  virtual std::unique_ptr<RenderPipeline> createRaytracingPipeline(const RenderRayPipelineSpec& desc,
                                                                   const RenderPipeline* previousPipeline) = 0;
  virtual std::unique_ptr<RenderCommandQueue> createCommandQueue(RenderQueueKind kind) = 0;
  virtual std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferSpec& desc) = 0;
  virtual std::unique_ptr<RenderTexture> createTexture(const RenderTextureSpec& desc) = 0;
  virtual std::unique_ptr<RenderAccelerationStructure> createAccelerationStructure(const RenderStructureSpec& desc) = 0;
  virtual std::unique_ptr<RenderPool> createPool(const RenderPoolSpec& desc) = 0;
  virtual std::unique_ptr<RenderPipelineLayout> createPipelineLayout(const RenderLayoutSpec& desc) = 0;
  virtual std::unique_ptr<RenderCommandFence> createCommandFence() = 0;
  virtual std::unique_ptr<RenderCommandSemaphore> createCommandSemaphore() = 0;
  virtual std::unique_ptr<RenderFramebuffer> createFramebuffer(const RenderFramebufferSpec& desc) = 0;
  // Fills buildInfo without building anything, and comes before buildBottomLevelAS, which reads
  // it. Vulkan forbids asking for fast build and fast trace together, so set at most one of the
  // two.
  virtual void setBottomLevelASBuildInfo(RenderBottomLevelBuildInfo& buildInfo, const RenderBottomLevelMesh* meshes,
                                         uint32_t meshCount, bool preferFastBuild, bool preferFastTrace) = 0;
  virtual void setTopLevelASBuildInfo(RenderTopLevelBuildInfo& buildInfo, const RenderTopLevelInstance* instances,
                                      uint32_t instanceCount, bool preferFastBuild, bool preferFastTrace) = 0;
  // The result depends on the groups, the pipeline and the descriptor sets together, so work it
  // out again when one of them is replaced.
  virtual void setShaderBindingTableInfo(RenderBindingTableInfo& tableInfo, const RenderBindingTableGroups& groups,
                                         const RenderPipeline* pipeline,
                                         RenderDescriptorSet* const* descriptorSets) = 0;
  // Returns a reference, which must not be kept beyond the life of the device.
  virtual const RenderDeviceFeatures& getCapabilities() const = 0;
  virtual const RenderAdapterInfo& getDescription() const = 0;
  virtual uint32_t getSampleCountsSupported(RenderPixelFormat format) const = 0;
  // Two yes/no queries whose purpose is not fixed yet: every back end answers false and
  // nothing asks them.
  virtual bool reservedQueryA() const = 0;
  virtual bool reservedQueryB() const = 0;
};

class RenderInterface {
 public:
  virtual ~RenderInterface() = default;
  virtual std::unique_ptr<RenderDevice> createDevice() = 0;
  virtual const RenderApiFeatures& getCapabilities() const = 0;
};

// The creation chain starts here: the interface makes the device, the device its queues, and a
// queue its command lists and swap chains.
std::unique_ptr<RenderInterface> CreateVulkanInterface();

}  // namespace Vyre
