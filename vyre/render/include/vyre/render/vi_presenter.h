#pragma once

// How one video-interface picture is drawn into a swap-chain image: the output
// rectangle that fits the VI's 640 x 480 space into the swap chain (centred, black bars
// on the remaining sides) and the draw of the source with the chosen filter and gamma.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "vyre/gpu/render_interface.h"
#include "vyre/hle/render_configuration.h"
#include "vyre/hle/vi_registers.h"
#include "vyre/shaders/builtin_shader_set.h"

namespace Vyre {

struct ViOutputRect {
  RenderViewport viewport;
  RenderRect scissor;
  float regionWidth = 0.0f;
  float regionHeight = 0.0f;
};

// scale: source pixels per native pixel; downsample: the source's downsample factor.
ViOutputRect viOutputRect(uint32_t swapChainWidth, uint32_t swapChainHeight, const ViRegisters& vi,
                          const std::array<float, 4>& scale, uint32_t downsample);

struct PresentDrawParams {
  RenderDevice* device = nullptr;
  RenderCommandList* commandList = nullptr;
  RenderTexture* sourceTexture = nullptr;
  uint32_t swapChainWidth = 0;
  uint32_t swapChainHeight = 0;
  const BuiltinShaderSet* shaderLibrary = nullptr;
  std::array<float, 4> scale = {1.0f, 1.0f, 0.0f, 0.0f};
  uint32_t downsample = 1;
  uint32_t sourceWidth = 0;
  uint32_t sourceHeight = 0;
  // The source texture's format: RGBA, 8 or 16 bits a channel.
  RenderPixelFormat sourceFormat = RenderPixelFormat::R8G8B8A8_UNORM;
  // Read from the texel buffer (ViPresenter::readsTexels when the present began).
  bool readsTexels = true;
  FilteringMode filtering = FilteringMode::AntiAliasedPixelScaling;
  ViRegisters vi;
};

// The push constants of the video-interface programs. The source size goes as floats,
// which is what the programs read; the last two are read by the texel-buffer programs.
struct VideoInterfaceCB {
  float videoResolution[2];
  float textureResolution[2];
  float gamma;
  uint32_t linearFilter;
  uint32_t texelWords;
};
static_assert(sizeof(VideoInterfaceCB) == 28);

// The source is read as its texels copied into a storage buffer, filtered by the
// program itself: on a CPU device that costs less than sampling the texture. Sampling
// the texture through the filter's sampler stays as the reference the present's
// benchmark compares with (readsTexels cleared between two presents).
class ViPresenter {
 public:
  // Records the copy of the source's texels, before the pass that draws the picture.
  void prepare(const PresentDrawParams& params);
  // Draws the picture inside the swap-chain image's pass.
  void draw(const PresentDrawParams& params);

  std::atomic<bool> readsTexels{true};
  std::unique_ptr<VideoInterfaceLayoutSpec> descriptorSet;
  const RenderSampler* sampler = nullptr;
  std::unique_ptr<VideoInterfaceBufferLayoutSpec> texelSet;
  std::unique_ptr<RenderBuffer> texels;
  uint64_t texelCapacity = 0;
};

}  // namespace Vyre
