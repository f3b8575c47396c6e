/*
 * Records commands into one Vulkan command buffer with its own pool, turning the renderer's calls
 * into vkCmd calls. Render passes are opened lazily: setFramebuffer only stores the target, the
 * first draw or clear begins the pass through checkActiveRenderPass, and barriers, copies,
 * resolves, acceleration structure builds, a framebuffer change or end() close it. Pipeline
 * layouts are remembered per bind point, so a layout must be set before its push constants or
 * descriptor sets. Barriers also update the stage and state kept on the buffers and textures
 * themselves, which the next barrier reads as its source, so lists must be recorded in the order
 * they will run.
 */
#include "vyre/gpu/vulkan/vulkan_command_list.h"

#include <algorithm>

#include "vyre/gpu/render_format.h"
#include "vyre/gpu/vulkan/vulkan_conversions.h"
#include "vyre/gpu/vulkan/vulkan_resources.h"

namespace Vyre {

namespace {

// Used on both sides of a barrier. These generic access bits are valid with every pipeline stage,
// so a barrier needs no access mask matched to its stages.
constexpr VkAccessFlags kAllMemoryAccess = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
// The five graphics stage bits from vertex (0x1) to fragment (0x10), the same value as
// VK_SHADER_STAGE_ALL_GRAPHICS.
constexpr VkShaderStageFlags kGraphicsStages = 0x1F;
// The six ray tracing stage bits, from ray generation (0x100) to callable (0x2000).
constexpr VkShaderStageFlags kRaytracingStages = 0x3F00;

// An unchecked downcast: the buffer must come from this Vulkan backend. The same holds for
// asTexture.
const VulkanBuffer* asBuffer(const RenderBuffer* buffer) { return static_cast<const VulkanBuffer*>(buffer); }

const VulkanTexture* asTexture(const RenderTexture* texture) { return static_cast<const VulkanTexture*>(texture); }

// Names one mip of array layer 0, which is the only layer the copies and resolves here touch.
VkImageSubresourceLayers mipLayers(const VulkanTexture* texture, uint32_t mip) {
  return {texture->aspect(), mip, 0, 1};
}

// Rounds up to a multiple of `alignment`, which must not be zero but need not be a power of two.
// For 10 and 4: (10 + 3) / 4 = 3, times 4 gives 12, while 12 stays 12.
uint32_t alignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace

// Gives the stages a barrier on this texture has to wait for, taken from the stages its previous
// barrier recorded.
VkPipelineStageFlags textureSourceStages(const VulkanTexture& texture, bool raytracing) {
  VkPipelineStageFlags stages = toVkPipelineStages(texture.barrierStages, raytracing);
  // A presentable image also waits for colour output, even when its recorded stages don't include
  // graphics.
  if (texture.presentable) {
    stages |= VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  }
  return stages;
}

// The queue kind picks the family the pool is made for, so the list can only be submitted to
// queues of that family.
VulkanCommandList::VulkanCommandList(VulkanDevice* owner, RenderQueueKind listKind) : device(owner), kind(listKind) {
  device->createCommandBuffer(device->queueFamilyFor(kind), commandPool, commandBuffer);
}

// The buffer is freed before its pool, since freeing it needs the pool. The null checks cover a
// creation that left either handle unset. The GPU must have finished with the list by then.
VulkanCommandList::~VulkanCommandList() {
  if (commandBuffer != VK_NULL_HANDLE) {
    vkFreeCommandBuffers(device->device, commandPool, 1, &commandBuffer);
  }
  if (commandPool != VK_NULL_HANDLE) {
    vkDestroyCommandPool(device->device, commandPool, nullptr);
  }
}

// Starts a fresh recording and discards the previous one. The GPU must no longer be executing the
// buffer, as Vulkan forbids resetting one that is pending.
void VulkanCommandList::begin() {
  vkResetCommandBuffer(commandBuffer, 0);
  VkCommandBufferBeginInfo info = {VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  vkSucceeded("vkBeginCommandBuffer", vkBeginCommandBuffer(commandBuffer, &info));
}

void VulkanCommandList::end() {
  // A command buffer can't be ended inside a render pass, so one left open by the last draw is
  // closed first.
  endActiveRenderPass();
  if (!vkSucceeded("vkEndCommandBuffer", vkEndCommandBuffer(commandBuffer))) {
    return;
  }
  // Bindings don't carry over to the next recording, so the remembered target and layouts are
  // dropped and the caller sets them again after begin().
  targetFramebuffer = nullptr;
  activeComputeLayout = nullptr;
  activeGraphicsLayout = nullptr;
  activeRaytracingLayout = nullptr;
}

// Does nothing when no pass is open, so callers use it freely before commands that Vulkan allows
// only outside a pass.
void VulkanCommandList::endActiveRenderPass() {
  if (activeRenderPass != VK_NULL_HANDLE) {
    vkCmdEndRenderPass(commandBuffer);
    activeRenderPass = VK_NULL_HANDLE;
  }
}

// Makes sure a pass is open on the current framebuffer, and returns whether drawing can go ahead.
// A true result also means targetFramebuffer is not null, because a pass is opened only from it
// and setFramebuffer closes the pass before replacing it.
bool VulkanCommandList::checkActiveRenderPass() {
  if (activeRenderPass != VK_NULL_HANDLE) {
    return true;
  }
  // Draws and clears without a framebuffer would run outside any render pass: they record nothing.
  if (targetFramebuffer == nullptr) {
    return false;
  }
  // No clear values are given here; clears are recorded inside the pass by clearAttachment.
  VkRenderPassBeginInfo info = {VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
  info.renderPass = targetFramebuffer->renderPass;
  info.framebuffer = targetFramebuffer->framebuffer;
  info.renderArea = {{0, 0}, {targetFramebuffer->width, targetFramebuffer->height}};
  vkCmdBeginRenderPass(commandBuffer, &info, VK_SUBPASS_CONTENTS_INLINE);
  // Remembering the handle marks the pass as open, so following draws share it instead of
  // beginning another.
  activeRenderPass = targetFramebuffer->renderPass;
  return true;
}

// Records one pipeline barrier for all the transitions. `stages` are those that will use the
// resources next: they form the destination now and are stored on each resource as the source of
// its next barrier.
void VulkanCommandList::barriers(RenderFlags stages, const RenderBufferTransition* bufferTransitions,
                                 uint32_t bufferCount, const RenderTextureTransition* textureTransitions,
                                 uint32_t textureCount) {
  if (bufferCount == 0 && textureCount == 0) {
    return;
  }
  // Layout transitions like these can't be recorded in the middle of a pass; the next draw opens
  // it again.
  endActiveRenderPass();
  const bool raytracing = device->capabilities.raytracing;
  // Bottom of pipe keeps the mask from being zero when `stages` maps to nothing, which Vulkan
  // doesn't accept here without further features. Top of pipe does the same for the source.
  const VkPipelineStageFlags dstStages = toVkPipelineStages(stages, raytracing) | VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT;
  VkPipelineStageFlags srcStages = VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT;
  auto& bufferBarriers = scratchList<VkBufferMemoryBarrier>();
  for (uint32_t i = 0; i < bufferCount; i++) {
    auto* buffer = static_cast<VulkanBuffer*>(bufferTransitions[i].buffer);
    if (buffer == nullptr) {
      continue;
    }
    VkBufferMemoryBarrier barrier = {VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER};
    barrier.srcAccessMask = kAllMemoryAccess;
    barrier.dstAccessMask = kAllMemoryAccess;
    // Both families are ignored, so the barrier transfers no queue ownership.
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.buffer = buffer->buffer;
    // The offset stays zero, so the barrier covers the whole buffer.
    barrier.size = buffer->desc.size;
    bufferBarriers.push_back(barrier);
    // The old stages must be read before the next line overwrites them, otherwise the barrier
    // would wait on the stages that are about to start rather than on those that used the buffer
    // last.
    srcStages |= toVkPipelineStages(buffer->barrierStages, raytracing);
    buffer->barrierStages = stages;
  }
  auto& imageBarriers = scratchList<VkImageMemoryBarrier>();
  for (uint32_t i = 0; i < textureCount; i++) {
    auto* texture = static_cast<VulkanTexture*>(textureTransitions[i].texture);
    if (texture == nullptr) {
      continue;
    }
    VkImageMemoryBarrier barrier = {VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
    barrier.srcAccessMask = kAllMemoryAccess;
    barrier.dstAccessMask = kAllMemoryAccess;
    // The old layout is taken before textureState is replaced below. It has to match the layout
    // the image is really in when the list runs.
    barrier.oldLayout = texture->layout();
    barrier.newLayout = toVkImageLayout(textureTransitions[i].state);
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = texture->image;
    // All mips move together, so a texture has a single tracked state rather than one per mip.
    barrier.subresourceRange = {texture->aspect(), 0, texture->desc.mipLevels, 0, 1};
    imageBarriers.push_back(barrier);
    // Source stages gather over all resources: one barrier call waits for the union of what each
    // was last used by.
    srcStages |= textureSourceStages(*texture, raytracing);
    texture->textureState = textureTransitions[i].state;
    texture->barrierStages = stages;
  }
  // Reached with both lists empty when every transition named a null resource.
  if (bufferBarriers.empty() && imageBarriers.empty()) {
    return;
  }
  vkCmdPipelineBarrier(commandBuffer, srcStages, dstStages, 0, 0, nullptr, uint32_t(bufferBarriers.size()),
                       bufferBarriers.data(), uint32_t(imageBarriers.size()), imageBarriers.data());
}

void VulkanCommandList::dispatch(uint32_t x, uint32_t y, uint32_t z) { vkCmdDispatch(commandBuffer, x, y, z); }

// Traces rays with the four shader tables stored in one buffer, each described by a region
// relative to the reference's offset. Without ray tracing support it prints a message and records
// nothing.
void VulkanCommandList::traceRays(uint32_t width, uint32_t height, uint32_t depth,
                                  RenderBufferReference shaderBindingTable, const RenderBindingTableRegions& regions) {
  if (!device->capabilities.raytracing) {
    printRaytracingUnavailable();
    return;
  }
  const VkDeviceAddress base = device->bufferDeviceAddress(shaderBindingTable.buffer) + shaderBindingTable.offset;
  auto region = [base](const RenderBindingTableRegion& r) {
    VkStridedDeviceAddressRegionKHR strided = {};
    // An empty region gets address zero, meaning no table. Otherwise, with offset 256, start index
    // 2 and stride 64, the table begins at base + 384. The cast makes the product 64-bit, so it
    // can't wrap.
    strided.deviceAddress = r.size != 0 ? base + r.offset + uint64_t(r.startIndex) * r.stride : 0;
    strided.stride = r.stride;
    strided.size = r.size;
    return strided;
  };
  VkStridedDeviceAddressRegionKHR rayGen = region(regions.rayGen);
  // Vulkan requires the ray generation region to hold exactly one record, its size equal to its
  // stride. startIndex has already chosen which record.
  rayGen.size = rayGen.stride;
  const VkStridedDeviceAddressRegionKHR miss = region(regions.miss);
  const VkStridedDeviceAddressRegionKHR hitGroup = region(regions.hitGroup);
  const VkStridedDeviceAddressRegionKHR callable = region(regions.callable);
  vkCmdTraceRaysKHR(commandBuffer, &rayGen, &miss, &hitGroup, &callable, width, height, depth);
}

// The first draw after setFramebuffer is what opens the render pass.
void VulkanCommandList::drawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                                      uint32_t startInstance) {
  if (!checkActiveRenderPass()) {
    return;
  }
  vkCmdDraw(commandBuffer, vertexCount, instanceCount, startVertex, startInstance);
}

void VulkanCommandList::drawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t startIndex,
                                             int32_t baseVertex, uint32_t startInstance) {
  if (!checkActiveRenderPass()) {
    return;
  }
  vkCmdDrawIndexed(commandBuffer, indexCount, instanceCount, startIndex, baseVertex, startInstance);
}

// The pipeline's own kind chooses the bind point, so compute, graphics and ray tracing pipelines
// can be bound side by side. The pipeline must not be null.
void VulkanCommandList::setPipeline(const RenderPipeline* pipeline) {
  const auto* vulkanPipeline = static_cast<const VulkanPipeline*>(pipeline);
  switch (vulkanPipeline->kind) {
    case RenderPipelineKind::COMPUTE:
      vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_COMPUTE, vulkanPipeline->pipeline);
      break;
    case RenderPipelineKind::GRAPHICS:
      vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, vulkanPipeline->pipeline);
      break;
    case RenderPipelineKind::RAYTRACING:
      // The ray tracing bind point exists only with the extension, so without it nothing is bound.
      if (device->capabilities.raytracing) {
        vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR, vulkanPipeline->pipeline);
      }
      break;
    default:
      break;
  }
}

// Writes one whole range of the layout, so `data` must hold range.size bytes and `rangeIndex` must
// be a valid index. The layout must already have been set for this bind point.
void VulkanCommandList::pushConstants(const VulkanPipelineLayout* layout, VkShaderStageFlags stageMask,
                                      uint32_t rangeIndex, const void* data) {
  const VkPushConstantRange& range = layout->pushConstantRanges[rangeIndex];
  // The mask keeps only the stages of the calling bind point. The range must share at least one of
  // them, because Vulkan rejects an empty stage mask.
  vkCmdPushConstants(commandBuffer, layout->layout, range.stageFlags & stageMask, range.offset, range.size, data);
}

// Binds a single set at `setIndex` with no dynamic offsets. The layout must be compatible with the
// pipeline used by the following draw or dispatch.
void VulkanCommandList::bindDescriptorSet(VkPipelineBindPoint bindPoint, const VulkanPipelineLayout* layout,
                                          RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
  const auto* set = static_cast<const VulkanDescriptorSet*>(descriptorSet);
  vkCmdBindDescriptorSets(commandBuffer, bindPoint, layout->layout, setIndex, 1, &set->descriptorSet, 0, nullptr);
}

// Records no command: Vulkan takes the layout with each push constant or descriptor set call, so
// it is kept here for those.
void VulkanCommandList::setComputePipelineLayout(const RenderPipelineLayout* layout) {
  activeComputeLayout = static_cast<const VulkanPipelineLayout*>(layout);
}

void VulkanCommandList::setComputePushConstants(uint32_t rangeIndex, const void* data) {
  pushConstants(activeComputeLayout, VK_SHADER_STAGE_COMPUTE_BIT, rangeIndex, data);
}

void VulkanCommandList::setComputeDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
  bindDescriptorSet(VK_PIPELINE_BIND_POINT_COMPUTE, activeComputeLayout, descriptorSet, setIndex);
}

void VulkanCommandList::setGraphicsPipelineLayout(const RenderPipelineLayout* layout) {
  activeGraphicsLayout = static_cast<const VulkanPipelineLayout*>(layout);
}

void VulkanCommandList::setGraphicsPushConstants(uint32_t rangeIndex, const void* data) {
  // Every graphics stage the range declares is updated, not just one.
  pushConstants(activeGraphicsLayout, kGraphicsStages, rangeIndex, data);
}

void VulkanCommandList::setGraphicsDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
  bindDescriptorSet(VK_PIPELINE_BIND_POINT_GRAPHICS, activeGraphicsLayout, descriptorSet, setIndex);
}

void VulkanCommandList::setRaytracingPipelineLayout(const RenderPipelineLayout* layout) {
  activeRaytracingLayout = static_cast<const VulkanPipelineLayout*>(layout);
}

void VulkanCommandList::setRaytracingPushConstants(uint32_t rangeIndex, const void* data) {
  pushConstants(activeRaytracingLayout, kRaytracingStages, rangeIndex, data);
}

void VulkanCommandList::setRaytracingDescriptorSet(RenderDescriptorSet* descriptorSet, uint32_t setIndex) {
  bindDescriptorSet(VK_PIPELINE_BIND_POINT_RAY_TRACING_KHR, activeRaytracingLayout, descriptorSet, setIndex);
}

// A null view or a view without a buffer leaves the earlier index binding in place. The format
// must be one toVkIndexType knows: 8, 16 or 32-bit unsigned.
void VulkanCommandList::setIndexBuffer(const RenderIndexBufferView* view) {
  if (view == nullptr || view->buffer.buffer == nullptr) {
    return;
  }
  vkCmdBindIndexBuffer(commandBuffer, asBuffer(view->buffer.buffer)->buffer, view->buffer.offset,
                       toVkIndexType(view->format));
}

// Binds consecutive slots from `startSlot`. The input slots parameter is not read, as this Vulkan
// call takes no strides.
void VulkanCommandList::setVertexBuffers(uint32_t startSlot, const RenderVertexBufferView* views, uint32_t viewCount,
                                         const RenderInputSlot*) {
  if (views == nullptr || viewCount == 0) {
    return;
  }
  auto& buffers = scratchList<VkBuffer>();
  auto& offsets = scratchList<VkDeviceSize>();
  for (uint32_t i = 0; i < viewCount; i++) {
    const RenderBuffer* buffer = views[i].buffer.buffer;
    // A view without a buffer still takes its place in the arrays, so that view i always lands on
    // slot startSlot + i.
    buffers.push_back(buffer != nullptr ? asBuffer(buffer)->buffer : VK_NULL_HANDLE);
    offsets.push_back(views[i].buffer.offset);
  }
  vkCmdBindVertexBuffers(commandBuffer, startSlot, viewCount, buffers.data(), offsets.data());
}

// Replaces viewports from index 0 on. Values pass through unchanged, with no flip of the y axis.
void VulkanCommandList::setViewports(const RenderViewport* viewports, uint32_t count) {
  static_assert(sizeof(RenderViewport) == sizeof(VkViewport));
  auto& list = scratchList<VkViewport>();
  for (uint32_t i = 0; i < count; i++) {
    const RenderViewport& v = viewports[i];
    list.push_back({v.x, v.y, v.width, v.height, v.minDepth, v.maxDepth});
  }
  vkCmdSetViewport(commandBuffer, 0, count, list.data());
}

void VulkanCommandList::setScissors(const RenderRect* rects, uint32_t count) {
  auto& list = scratchList<VkRect2D>();
  for (uint32_t i = 0; i < count; i++) {
    const RenderRect& r = rects[i];
    // Edges become an offset and a size: left 10 and right 110 give x 10 and width 100. Right and
    // bottom must not be less than left and top, or the unsigned size wraps to a huge number.
    list.push_back({{r.left, r.top}, {uint32_t(r.right - r.left), uint32_t(r.bottom - r.top)}});
  }
  vkCmdSetScissor(commandBuffer, 0, count, list.data());
}

// Closes the pass of the old target but opens none, so a framebuffer that is set and never drawn
// to costs no pass. Null is accepted and makes later draws and clears record nothing.
void VulkanCommandList::setFramebuffer(const RenderFramebuffer* framebuffer) {
  endActiveRenderPass();
  targetFramebuffer = static_cast<const VulkanFramebuffer*>(framebuffer);
}

// Clears parts of one attachment inside the open pass, opening it if needed. This is the shared
// path of clearColor and clearDepth.
void VulkanCommandList::clearAttachment(const VkClearAttachment& attachment, const RenderRect* rects,
                                        uint32_t rectCount) {
  if (!checkActiveRenderPass()) {
    return;
  }
  auto& clearRects = scratchList<VkClearRect>();
  for (uint32_t i = 0; i < rectCount; i++) {
    const RenderRect& r = rects[i];
    clearRects.push_back({{{r.left, r.top}, {uint32_t(r.right - r.left), uint32_t(r.bottom - r.top)}}, 0, 1});
  }
  // No rectangles means the whole framebuffer. targetFramebuffer can't be null here, since the
  // check above succeeded.
  if (clearRects.empty()) {
    clearRects.push_back({{{0, 0}, {targetFramebuffer->width, targetFramebuffer->height}}, 0, 1});
  }
  vkCmdClearAttachments(commandBuffer, 1, &attachment, uint32_t(clearRects.size()), clearRects.data());
}

// `attachmentIndex` counts the colour attachments of the framebuffer, and `colour` must hold four
// floats.
void VulkanCommandList::clearColor(uint32_t attachmentIndex, const float colour[4], const RenderRect* rects,
                                   uint32_t rectCount) {
  VkClearAttachment attachment = {VK_IMAGE_ASPECT_COLOR_BIT, attachmentIndex, {}};
  std::copy(colour, colour + 4, attachment.clearValue.color.float32);
  clearAttachment(attachment, rects, rectCount);
}

void VulkanCommandList::clearDepth(bool clearDepth, float depth, const RenderRect* rects, uint32_t rectCount) {
  VkClearAttachment attachment = {clearDepth ? VkImageAspectFlags(VK_IMAGE_ASPECT_DEPTH_BIT) : 0, 0, {}};
  // The stencil aspect is never selected, so the zero stencil value has no effect.
  attachment.clearValue.depthStencil = {depth, 0};
  clearAttachment(attachment, rects, rectCount);
}

void VulkanCommandList::copyBufferRegion(RenderBufferReference dst, RenderBufferReference src, uint64_t size) {
  endActiveRenderPass();
  // VkBufferCopy lists the source offset first, while the parameters here list the destination
  // first.
  const VkBufferCopy region = {src.offset, dst.offset, size};
  vkCmdCopyBuffer(commandBuffer, asBuffer(src.buffer)->buffer, asBuffer(dst.buffer)->buffer, 1, &region);
}

// Handles three directions, chosen by the kinds of the two locations: texture to buffer, buffer to
// texture, and texture to texture. Textures must already be in a layout suited to the transfer,
// set by an earlier barrier, because none is recorded here.
void VulkanCommandList::copyTextureRegion(const RenderCopyLocation& dst, const RenderCopyLocation& src, uint32_t dstX,
                                          uint32_t dstY, uint32_t dstZ, const RenderBox* srcBox) {
  endActiveRenderPass();
  if (dst.kind == RenderCopyKind::BUFFER) {
    // Texture to buffer: the read-back direction, laid out as the footprint says.
    const VulkanTexture* srcTexture = asTexture(src.texture);
    const uint32_t blockWidth = RenderFormatBlockWidth(srcTexture->desc.format);
    VkBufferImageCopy region = {};
    region.bufferOffset = dst.offset;
    // Row length and height are counted in texels and must be whole blocks for compressed formats:
    // with 4-texel blocks a row width of 30 becomes 32.
    region.bufferRowLength = alignUp(dst.rowWidth, blockWidth);
    region.bufferImageHeight = alignUp(dst.height, blockWidth);
    region.imageSubresource = mipLayers(srcTexture, src.subresourceIndex);
    // Only the box's near corner is used; the size comes from the destination footprint.
    region.imageOffset = srcBox != nullptr
                             ? VkOffset3D{int32_t(srcBox->left), int32_t(srcBox->top), int32_t(srcBox->front)}
                             : VkOffset3D{0, 0, 0};
    region.imageExtent = {dst.width, dst.height, dst.depth};
    vkCmdCopyImageToBuffer(commandBuffer, srcTexture->image, srcTexture->layout(), asBuffer(dst.buffer)->buffer, 1,
                           &region);
    return;
  }
  const VulkanTexture* dstTexture = asTexture(dst.texture);
  if (src.kind == RenderCopyKind::BUFFER) {
    const uint32_t blockWidth = RenderFormatBlockWidth(dstTexture->desc.format);
    VkBufferImageCopy region = {};
    region.bufferOffset = src.offset;
    region.bufferRowLength = alignUp(src.rowWidth, blockWidth);
    region.bufferImageHeight = alignUp(src.height, blockWidth);
    region.imageSubresource = mipLayers(dstTexture, dst.subresourceIndex);
    // The destination offset applies on the texture side; the place in the buffer comes from
    // src.offset alone.
    region.imageOffset = {int32_t(dstX), int32_t(dstY), int32_t(dstZ)};
    region.imageExtent = {src.width, src.height, src.depth};
    vkCmdCopyBufferToImage(commandBuffer, asBuffer(src.buffer)->buffer, dstTexture->image, dstTexture->layout(), 1,
                           &region);
    return;
  }
  const VulkanTexture* srcTexture = asTexture(src.texture);
  VkImageCopy region = {};
  region.srcSubresource = mipLayers(srcTexture, src.subresourceIndex);
  region.dstSubresource = mipLayers(dstTexture, dst.subresourceIndex);
  region.dstOffset = {int32_t(dstX), int32_t(dstY), int32_t(dstZ)};
  if (srcBox != nullptr) {
    region.srcOffset = {int32_t(srcBox->left), int32_t(srcBox->top), int32_t(srcBox->front)};
    // The box's right, bottom and back are exclusive: left 16 and right 48 copy 32 texels.
    region.extent = {srcBox->right - srcBox->left, srcBox->bottom - srcBox->top, srcBox->back - srcBox->front};
  } else {
    region.extent = {srcTexture->desc.width, srcTexture->desc.height, srcTexture->desc.depth};
  }
  vkCmdCopyImage(commandBuffer, srcTexture->image, srcTexture->layout(), dstTexture->image, dstTexture->layout(), 1,
                 &region);
}

// The size is the destination's, so the source must be at least as large.
void VulkanCommandList::copyBuffer(const RenderBuffer* dst, const RenderBuffer* src) {
  endActiveRenderPass();
  const VkBufferCopy region = {0, 0, asBuffer(dst)->desc.size};
  vkCmdCopyBuffer(commandBuffer, asBuffer(src)->buffer, asBuffer(dst)->buffer, 1, &region);
}

// Copies every mip of the destination in one call. The source needs at least as many mips, of
// matching sizes.
void VulkanCommandList::copyTexture(const RenderTexture* dst, const RenderTexture* src) {
  endActiveRenderPass();
  const VulkanTexture* dstTexture = asTexture(dst);
  const VulkanTexture* srcTexture = asTexture(src);
  auto& regions = scratchList<VkImageCopy>();
  for (uint32_t mip = 0; mip < dstTexture->desc.mipLevels; mip++) {
    VkImageCopy region = {};
    region.srcSubresource = mipLayers(srcTexture, mip);
    region.dstSubresource = mipLayers(dstTexture, mip);
    // Each mip halves the size, but never below 1: a 256 by 64 texture at mip 7 gives 2 by 1. The
    // cast gives std::max two arguments of the same type.
    region.extent = {std::max(dstTexture->desc.width >> mip, 1u), std::max(dstTexture->desc.height >> mip, 1u),
                     std::max(uint32_t(dstTexture->desc.depth) >> mip, 1u)};
    regions.push_back(region);
  }
  vkCmdCopyImage(commandBuffer, srcTexture->image, srcTexture->layout(), dstTexture->image, dstTexture->layout(),
                 uint32_t(regions.size()), regions.data());
}

void VulkanCommandList::resolveTexture(const RenderTexture* dst, const RenderTexture* src) {
  resolveTextureRegion(dst, 0, 0, src, nullptr);
}

// Averages or otherwise reduces a multisampled source into a single-sampled destination, as
// vkCmdResolveImage does, on mip 0 of both.
void VulkanCommandList::resolveTextureRegion(const RenderTexture* dst, uint32_t dstX, uint32_t dstY,
                                             const RenderTexture* src, const RenderRect* srcRect) {
  endActiveRenderPass();
  const VulkanTexture* dstTexture = asTexture(dst);
  const VulkanTexture* srcTexture = asTexture(src);
  VkImageResolve region = {};
  region.srcSubresource = mipLayers(srcTexture, 0);
  region.dstSubresource = mipLayers(dstTexture, 0);
  region.dstOffset = {int32_t(dstX), int32_t(dstY), 0};
  if (srcRect != nullptr) {
    region.srcOffset = {srcRect->left, srcRect->top, 0};
    region.extent = {uint32_t(srcRect->right - srcRect->left), uint32_t(srcRect->bottom - srcRect->top),
                     dstTexture->desc.depth};
  } else {
    // Without a rectangle the size is that of the destination, which fits exactly with the zero
    // offset resolveTexture passes.
    region.extent = {dstTexture->desc.width, dstTexture->desc.height, dstTexture->desc.depth};
  }
  vkCmdResolveImage(commandBuffer, srcTexture->image, srcTexture->layout(), dstTexture->image, dstTexture->layout(), 1,
                    &region);
}

// Records a full build of a bottom level structure from its meshes. The scratch buffer must stay
// untouched by other work until the build has run on the GPU.
void VulkanCommandList::buildBottomLevelAS(const RenderAccelerationStructure* dst, RenderBufferReference scratch,
                                           const RenderBottomLevelBuildInfo& buildInfo) {
  endActiveRenderPass();
  if (!device->capabilities.raytracing) {
    printRaytracingUnavailable();
    return;
  }
  VkAccelerationStructureBuildGeometryInfoKHR info = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
  info.type = VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR;
  // At most one of the two preferences should be set, since Vulkan doesn't allow them together.
  info.flags = (buildInfo.preferFastBuild ? VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_BUILD_BIT_KHR : 0) |
               (buildInfo.preferFastTrace ? VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_TRACE_BIT_KHR : 0);
  info.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
  info.dstAccelerationStructure = static_cast<const VulkanAccelerationStructure*>(dst)->structure;
  info.geometryCount = buildInfo.meshCount;
  info.pGeometries = bottomLevelGeometries(buildInfo);
  info.scratchData.deviceAddress = device->bufferDeviceAddress(scratch.buffer) + scratch.offset;
  // One range per mesh, each with the mesh's own triangle count.
  const VkAccelerationStructureBuildRangeInfoKHR* ranges[] = {bottomLevelRanges(buildInfo)};
  vkCmdBuildAccelerationStructuresKHR(commandBuffer, 1, &info, ranges);
}

// Records a full build of a top level structure over instances read from a GPU buffer. The bottom
// level structures they refer to must be built, with a barrier in between, before this runs.
void VulkanCommandList::buildTopLevelAS(const RenderAccelerationStructure* dst, RenderBufferReference scratch,
                                        RenderBufferReference instances, const RenderTopLevelBuildInfo& buildInfo) {
  endActiveRenderPass();
  if (!device->capabilities.raytracing) {
    printRaytracingUnavailable();
    return;
  }
  VkAccelerationStructureGeometryKHR geometry = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR};
  geometry.geometryType = VK_GEOMETRY_TYPE_INSTANCES_KHR;
  geometry.geometry.instances.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_INSTANCES_DATA_KHR;
  geometry.geometry.instances.data.deviceAddress = device->bufferDeviceAddress(instances.buffer) + instances.offset;
  VkAccelerationStructureBuildGeometryInfoKHR info = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
  info.type = VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR;
  info.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
  info.dstAccelerationStructure = static_cast<const VulkanAccelerationStructure*>(dst)->structure;
  // A top level structure takes exactly one geometry, of the instances kind, however many
  // instances there are.
  info.geometryCount = 1;
  info.pGeometries = &geometry;
  info.scratchData.deviceAddress = device->bufferDeviceAddress(scratch.buffer) + scratch.offset;
  // For instances the primitive count is the number of instances. The zero offset is right because
  // the reference's offset is already part of the address above.
  const VkAccelerationStructureBuildRangeInfoKHR range = {buildInfo.instanceCount, 0, 0, 0};
  const VkAccelerationStructureBuildRangeInfoKHR* ranges[] = {&range};
  vkCmdBuildAccelerationStructuresKHR(commandBuffer, 1, &info, ranges);
}

}  // namespace Vyre
