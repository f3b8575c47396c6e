#pragma once

// How one video-interface picture is drawn into a swap-chain image: the output
// rectangle that fits the VI's 640 x 480 space into the swap chain (centred, black bars
// on the remaining sides) and the draw of the source with the chosen filter and gamma.

#include <array>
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
  FilteringMode filtering = FilteringMode::AntiAliasedPixelScaling;
  ViRegisters vi;
};

// The output rectangle of that draw.
ViOutputRect viOutputRectOf(const PresentDrawParams& params);

// What of a `width` x `height` image the draw of a picture into the rectangle `picture`
// (its scissor) leaves: the bars on its four sides, each reaching one pixel into the
// picture (a pixel whose centre lies on the picture's edge may be left undrawn), the
// empty ones left out. Returns how many there are.
uint32_t viBarRects(const RenderRect& picture, uint32_t width, uint32_t height, RenderRect (&bars)[4]);

// The push constants of the video-interface programs. The source size goes as floats,
// which is what the programs read.
struct VideoInterfaceCB {
  float videoResolution[2];
  float textureResolution[2];
  float gamma;
};
static_assert(sizeof(VideoInterfaceCB) == 20);

class ViPresenter {
 public:
  void draw(const PresentDrawParams& params);

  std::unique_ptr<VideoInterfaceLayoutSpec> descriptorSet;
  const RenderSampler* sampler = nullptr;
};

}  // namespace Vyre
