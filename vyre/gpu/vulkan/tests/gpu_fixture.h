// A Vulkan device on lavapipe with one direct queue, one command list and one
// fence, plus helpers that move bytes into and out of buffers and textures.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vyre/gpu/render_interface.h"

namespace Vyre::gputest {

class GpuFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Ends the list, submits it and waits for it.
  void submitAndWait();
  // Starts a new recording on the list.
  void begin() { list->begin(); }

  std::unique_ptr<RenderBuffer> makeBuffer(uint64_t size, RenderHeapKind heap, RenderFlags usage = 0);
  std::unique_ptr<RenderBuffer> uploadBuffer(const void* data, uint64_t size, RenderFlags usage = 0);
  std::vector<uint8_t> readBuffer(RenderBuffer& buffer, uint64_t size);
  // Uploads tightly packed texels into mip `mip` of `texture` and leaves it in `finalState`.
  void uploadTexture(RenderTexture& texture, const std::vector<uint8_t>& texels, uint32_t width, uint32_t height,
                     RenderPixelFormat format, RenderTextureState finalState, uint32_t mip = 0);
  // Copies mip `mip` of `texture` back, tightly packed; the texture ends in COPY_SOURCE.
  std::vector<uint8_t> readTexture(RenderTexture& texture, uint32_t width, uint32_t height, RenderPixelFormat format,
                                   uint32_t mip = 0);
  std::unique_ptr<RenderShader> shader(const uint32_t* words, size_t bytes);
  // A layout with one push-constant range of `size` bytes at offset 0 and the given sets.
  std::unique_ptr<RenderPipelineLayout> pipelineLayout(uint32_t size, RenderFlags stages,
                                                       const RenderDescriptorSetSpec* sets = nullptr,
                                                       uint32_t setCount = 0);
  // A pipeline desc for one colour target of `format`, depth clipping on, no depth test.
  static RenderGraphicsPipelineSpec colourPipelineSpec(const RenderPipelineLayout* layout,
                                                       const RenderShader* vertexShader,
                                                       const RenderShader* pixelShader, RenderPixelFormat format);
  // One frame of the frame protocol: acquire, clear the texture to `colour`,
  // submit waiting on `acquired` and signalling `rendered`, present. Answers the texture index.
  uint32_t presentClearedFrame(RenderSwapChain& swapChain, RenderCommandSemaphore* acquired,
                               RenderCommandSemaphore* rendered, const float colour[4]);

  std::unique_ptr<RenderInterface> renderInterface;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<RenderCommandQueue> queue;
  std::unique_ptr<RenderCommandList> list;
  std::unique_ptr<RenderCommandFence> fence;
};

// Four bytes per pixel, RGBA.
std::vector<uint8_t> solidPixels(uint32_t count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace Vyre::gputest
