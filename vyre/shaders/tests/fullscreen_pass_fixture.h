// The built-in passes that draw one full-screen triangle: input textures of known texels,
// the pass drawn with its descriptor set 0 over a cleared target, the target read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gpu_fixture.h"
#include "vyre/shaders/builtin_shader_set.h"

namespace Vyre::gputest {

// The ray tracer's frame parameters as the passes read them from their constant buffer.
struct RtParamsBlock {
  float matrices[6][16];
  float vectors[9][4];  // camera U, V, W, viewport, resolution, four colours
  float pixelJitter[2];
  float fovRadians, nearDist, farDist, giDiffuseStrength, giBackgroundStrength, motionBlurStrength, tonemapExposure,
      tonemapWhite, tonemapBlack;
  uint32_t diSamples, giSamples, diReproject, giReproject, binaryLockMask, maxLights, motionBlurSamples, lightsCount,
      interleavedRastersCount;
  int32_t visualizationMode;
};
static_assert(offsetof(RtParamsBlock, vectors) == 384 && offsetof(RtParamsBlock, pixelJitter) == 528 &&
              offsetof(RtParamsBlock, motionBlurStrength) == 556 && offsetof(RtParamsBlock, motionBlurSamples) == 596 &&
              sizeof(RtParamsBlock) == 612);

struct FullscreenPassTest : GpuFixture {
  // A texture holding `texels` (four bytes each), left in `state`.
  template <class Texel>
  std::unique_ptr<RenderTexture> texture(const std::vector<Texel>& texels, uint32_t width, uint32_t height,
                                         RenderPixelFormat format, RenderTextureState state = RenderTextureState::SHADER_READ,
                                         RenderFlags usage = 0) {
    static_assert(sizeof(Texel) == 4);
    auto t = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, width, height, 1, 1, format, usage));
    std::vector<uint8_t> bytes(texels.size() * 4);
    std::memcpy(bytes.data(), texels.data(), bytes.size());
    uploadTexture(*t, bytes, width, height, format, state);
    return t;
  }

  // Draws `pass` over a target of `format` cleared to zero; the target's bytes.
  std::vector<uint8_t> drawFullscreen(const BuiltinPipeline& pass, RenderDescriptorSet* descriptors, uint32_t width,
                                      uint32_t height, RenderPixelFormat format) {
    EXPECT_NE(pass.pipeline, nullptr);
    if (pass.pipeline == nullptr) {
      return {};
    }
    auto target = device->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, width, height, 1, 1, format, RenderTextureUsage::RENDER_TARGET));
    const RenderTexture* attachments[] = {target.get()};
    RenderFramebufferSpec framebufferSpec;
    framebufferSpec.colorAttachments = attachments;
    framebufferSpec.colorAttachmentsCount = 1;
    auto framebuffer = device->createFramebuffer(framebufferSpec);
    const RenderTextureTransition toWrite[] = {{target.get(), RenderTextureState::COLOR_WRITE}};
    list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
    list->setFramebuffer(framebuffer.get());
    const RenderViewport viewport = {0, 0, float(width), float(height), 0, 1};
    const RenderRect scissor = {0, 0, int32_t(width), int32_t(height)};
    list->setViewports(&viewport, 1);
    list->setScissors(&scissor, 1);
    const float clear[4] = {0, 0, 0, 0};
    list->clearColor(0, clear);
    list->setPipeline(pass.pipeline.get());
    list->setGraphicsPipelineLayout(pass.layout.get());
    list->setGraphicsDescriptorSet(descriptors, 0);
    list->drawInstanced(3, 1, 0, 0);
    submitAndWait();
    begin();
    std::vector<uint8_t> bytes = readTexture(*target, width, height, format);
    begin();
    return bytes;
  }

  // A constant buffer holding `value`.
  template <class T>
  std::unique_ptr<RenderBuffer> constants(const T& value) {
    auto buffer = device->createBuffer({sizeof(T), RenderHeapKind::UPLOAD, RenderBufferUsage::CONSTANT, false});
    std::memcpy(buffer->map(), &value, sizeof(T));
    buffer->unmap();
    return buffer;
  }
};

// The channels of a 16-bit unsigned-normalised image as floats.
inline std::vector<float> unorm16Channels(const std::vector<uint8_t>& bytes) {
  std::vector<float> channels(bytes.size() / 2);
  for (size_t i = 0; i < channels.size(); i++) {
    uint16_t unorm;
    std::memcpy(&unorm, &bytes[2 * i], 2);
    channels[i] = float(unorm) / 65535.0f;
  }
  return channels;
}

}  // namespace Vyre::gputest
