/*
 * Brings up a Vulkan device for a test and offers blocking helpers that move data and present
 * frames. All recording goes through one command list, which SetUp leaves open. uploadTexture and
 * readTexture append to whatever the test has recorded so far, submit the lot through
 * submitAndWait and open a new recording; presentClearedFrame makes its own submission and reopens
 * the list too. submitAndWait leaves the list ended, so a test that calls it directly must call
 * begin() before recording again. Waiting on the one shared fence is what lets staging buffers and
 * framebuffers be plain locals.
 */
#include "gpu_fixture.h"
#include "vyre/gpu/render_format.h"

namespace Vyre::gputest {

void GpuFixture::SetUp() {
  renderInterface = CreateVulkanInterface();
  // A fatal assertion here ends SetUp, and GoogleTest then skips the test body but still runs
  // TearDown, where resetting the members that are still null does nothing.
  ASSERT_NE(renderInterface, nullptr);
  device = renderInterface->createDevice();
  ASSERT_NE(device, nullptr);
  queue = device->createCommandQueue(RenderQueueKind::DIRECT);
  list = queue->createCommandList(RenderQueueKind::DIRECT);
  fence = device->createCommandFence();
  list->begin();
}

void GpuFixture::TearDown() {
  // Children go before their parents: the fence, list and queue came from the device, and the
  // device from the interface. Locals of the test body are already destroyed by now.
  fence.reset();
  list.reset();
  queue.reset();
  device.reset();
  renderInterface.reset();
}

void GpuFixture::submitAndWait() {
  list->end();
  const RenderCommandList* lists[] = {list.get()};
  queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
  // Once this returns the GPU has finished with the list, so callers may read results back or free
  // the buffers the list used.
  queue->waitForCommandFence(fence.get());
}

std::unique_ptr<RenderBuffer> GpuFixture::makeBuffer(uint64_t size, RenderHeapKind heap, RenderFlags usage) {
  RenderBufferSpec desc;
  desc.size = size;
  desc.heapKind = heap;
  desc.usage = usage;
  return device->createBuffer(desc);
}

std::unique_ptr<RenderBuffer> GpuFixture::uploadBuffer(const void* data, uint64_t size, RenderFlags usage) {
  auto buffer = makeBuffer(size, RenderHeapKind::UPLOAD, usage);
  void* mapped = buffer->map();
  EXPECT_NE(mapped, nullptr);
  // A failed map fails the test without stopping it; the caller still gets the buffer, with
  // nothing copied into it.
  if (mapped != nullptr) {
    std::memcpy(mapped, data, size);
    buffer->unmap();
  }
  return buffer;
}

std::vector<uint8_t> GpuFixture::readBuffer(RenderBuffer& buffer, uint64_t size) {
  // Starts zero-filled at full size, so after a failed map callers can still index the result and
  // simply see zeros.
  std::vector<uint8_t> bytes(size);
  const void* mapped = buffer.map();
  EXPECT_NE(mapped, nullptr);
  if (mapped != nullptr) {
    std::memcpy(bytes.data(), mapped, size);
    buffer.unmap();
  }
  return bytes;
}

void GpuFixture::uploadTexture(RenderTexture& texture, const std::vector<uint8_t>& texels, uint32_t width,
                               uint32_t height, RenderPixelFormat format, RenderTextureState finalState, uint32_t mip) {
  // Has to outlive the GPU copy; it is freed on return, after submitAndWait has seen the copy
  // finish.
  auto staging = uploadBuffer(texels.data(), texels.size());
  const RenderTextureTransition toCopy[] = {{&texture, RenderTextureState::COPY_DEST}};
  list->barriers(RenderStageMask::COPY, nullptr, 0, toCopy, 1);
  list->copyTextureRegion(RenderCopyLocation::Subresource(&texture, mip),
                          RenderCopyLocation::PlacedFootprint(staging.get(), format, width, height, 1, width), 0, 0, 0);
  const RenderTextureTransition toFinal[] = {{&texture, finalState}};
  // Makes the copied texels available to graphics and compute alike, since the helper doesn't know
  // which will use the texture.
  list->barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, nullptr, 0, toFinal, 1);
  submitAndWait();
  list->begin();
}

std::vector<uint8_t> GpuFixture::readTexture(RenderTexture& texture, uint32_t width, uint32_t height,
                                             RenderPixelFormat format, uint32_t mip) {
  // Widening the first factor makes the whole product 64-bit. A 16 x 1 target with 4-byte texels
  // gives 64 bytes.
  const uint64_t size = uint64_t(width) * height * RenderFormatSize(format);
  auto readback = makeBuffer(size, RenderHeapKind::READBACK);
  const RenderTextureTransition toCopy[] = {{&texture, RenderTextureState::COPY_SOURCE}};
  list->barriers(RenderStageMask::COPY, nullptr, 0, toCopy, 1);
  list->copyTextureRegion(RenderCopyLocation::PlacedFootprint(readback.get(), format, width, height, 1, width),
                          RenderCopyLocation::Subresource(&texture, mip), 0, 0, 0);
  submitAndWait();
  list->begin();
  return readBuffer(*readback, size);
}

std::unique_ptr<RenderShader> GpuFixture::shader(const uint32_t* words, size_t bytes) {
  // The entry point is fixed to "main", and the length is in bytes, so callers can pass sizeof of
  // the word array.
  return device->createShader(words, bytes, "main", RenderShaderEncoding::SPIRV);
}

std::unique_ptr<RenderPipelineLayout> GpuFixture::pipelineLayout(uint32_t size, RenderFlags stages,
                                                                 const RenderDescriptorSetSpec* sets,
                                                                 uint32_t setCount) {
  RenderPushConstantRange range;
  range.size = size;
  range.stageFlags = stages;
  RenderLayoutSpec desc;
  // Points at a local, so the spec is good only for the call below and must not be kept.
  desc.pushConstantRanges = &range;
  desc.pushConstantRangeCount = 1;
  desc.descriptorSets = sets;
  desc.descriptorSetCount = setCount;
  return device->createPipelineLayout(desc);
}

RenderGraphicsPipelineSpec GpuFixture::colourPipelineSpec(const RenderPipelineLayout* layout,
                                                          const RenderShader* vertexShader,
                                                          const RenderShader* pixelShader, RenderPixelFormat format) {
  RenderGraphicsPipelineSpec desc;
  // The returned spec only borrows the layout and shaders; the caller keeps them alive until the
  // pipeline has been created.
  desc.pipelineLayout = layout;
  desc.vertexShader = vertexShader;
  desc.pixelShader = pixelShader;
  desc.renderTargetFormat[0] = format;
  desc.renderTargetCount = 1;
  desc.depthClipEnabled = true;
  return desc;
}

uint32_t GpuFixture::presentClearedFrame(RenderSwapChain& swapChain, RenderCommandSemaphore* acquired,
                                         RenderCommandSemaphore* rendered, const float colour[4]) {
  uint32_t index = UINT32_MAX;
  EXPECT_TRUE(swapChain.acquireTexture(acquired, &index));
  RenderTexture* texture = swapChain.getTexture(index);
  // Returning here leaves the list still recording, as callers expect, with nothing submitted or
  // presented.
  if (texture == nullptr) {
    ADD_FAILURE() << "no texture " << index;
    return index;
  }
  const RenderTexture* attachments[] = {texture};
  RenderFramebufferSpec desc;
  desc.colorAttachments = attachments;
  desc.colorAttachmentsCount = 1;
  auto framebuffer = device->createFramebuffer(desc);
  const RenderTextureTransition toWrite[] = {{texture, RenderTextureState::COLOR_WRITE}};
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
  list->setFramebuffer(framebuffer.get());
  list->clearColor(0, colour);
  const RenderTextureTransition toPresent[] = {{texture, RenderTextureState::PRESENT}};
  // No stage of this list touches the texture after the change to PRESENT, hence the empty stage
  // mask; the presentation is ordered by the `rendered` semaphore instead.
  list->barriers(0, nullptr, 0, toPresent, 1);
  list->end();
  const RenderCommandList* lists[] = {list.get()};
  RenderCommandSemaphore* waits[] = {acquired};
  RenderCommandSemaphore* signals[] = {rendered};
  queue->executeCommandLists(lists, 1, waits, 1, signals, 1, fence.get());
  // The framebuffer is a local and the list is about to be recorded again, so the GPU must be done
  // with both before going on.
  queue->waitForCommandFence(fence.get());
  EXPECT_TRUE(swapChain.present(index, signals, 1));
  list->begin();
  return index;
}

std::vector<uint8_t> solidPixels(uint32_t count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> pixels;
  for (uint32_t i = 0; i < count; i++) {
    pixels.insert(pixels.end(), {r, g, b, a});
  }
  return pixels;
}

}  // namespace Vyre::gputest
