/*
 * Places the video interface picture in the swap chain and records the draw that shows it. The
 * geometry comes from free functions that depend only on their arguments, so other code can get
 * the same rectangle that the draw uses. The presenter keeps its descriptor set and sampler
 * between draws.
 */
#include "vyre/render/vi_presenter.h"

#include <algorithm>
#include <cmath>

namespace Vyre {

ViOutputRect viOutputRect(uint32_t swapChainWidth, uint32_t swapChainHeight, const ViRegisters& vi,
                          const std::array<float, 4>& scale, uint32_t downsample) {
  // A downsample of 0 counts as 1, which avoids a division by zero.
  const float factor = static_cast<float>(downsample == 0 ? 1 : downsample);
  // The VI's 640 x 480 space in source pixels.
  const float ex = 640.0f * scale[0] / factor, ey = 480.0f * scale[1] / factor;
  const float W = static_cast<float>(swapChainWidth), H = static_cast<float>(swapChainHeight);
  const ViFramebufferSize size = viFramebufferSize(vi);
  ViOutputRect rect;
  rect.regionWidth = static_cast<float>(size.width) * scale[0] / factor;
  rect.regionHeight = static_cast<float>(size.height) * scale[1] / factor;
  // Pillarbox when the picture is narrower than the swap chain, else letterbox.
  const float s = ex / ey < W / H ? H / ey : W / ex;
  const auto mapX = [&](float c) { return s * (c * ex / 640.0f - ex / 2.0f) + W / 2.0f; };
  const auto mapY = [&](float c) { return s * (c * ey / 480.0f - ey / 2.0f) + H / 2.0f; };
  const float left = mapX(0.0f), right = mapX(640.0f), top = mapY(0.0f), bottom = mapY(480.0f);
  rect.viewport = {left, top, right - left, bottom - top, 0.0f, 1.0f};
  rect.scissor = {static_cast<int32_t>(std::lround(left)), static_cast<int32_t>(std::lround(top)),
                  static_cast<int32_t>(std::lround(right)), static_cast<int32_t>(std::lround(bottom))};
  return rect;
}

ViOutputRect viOutputRectOf(const PresentDrawParams& params) {
  return viOutputRect(params.swapChainWidth, params.swapChainHeight, params.vi, params.scale, params.downsample);
}

// Writes the non-empty bars to the front of the array and returns their number; later entries stay
// untouched. Each bar reaches one pixel into the picture: edges at 240 and 1680 in a width of 1920
// give 0 to 241 and 1679 to 1920. Filled after the picture, the bars would cover its outermost
// pixels.
uint32_t viBarRects(const RenderRect& picture, uint32_t width, uint32_t height, RenderRect (&bars)[4]) {
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  const auto within = [](int32_t v, int32_t end) { return std::clamp(v, 0, end); };
  const RenderRect sides[] = {{0, 0, within(picture.left + 1, w), h},
                              {within(picture.right - 1, w), 0, w, h},
                              {0, 0, w, within(picture.top + 1, h)},
                              {0, within(picture.bottom - 1, h), w, h}};
  uint32_t count = 0;
  for (const RenderRect& side : sides) {
    if (side.right > side.left && side.bottom > side.top) {
      bars[count++] = side;
    }
  }
  return count;
}

void ViPresenter::draw(const PresentDrawParams& params) {
  const BuiltinShaderSet& library = *params.shaderLibrary;
  const BuiltinPipeline* pipeline = &library.viLinear;
  const RenderSampler* wanted = library.linearSampler(kBorderSampler);
  if (params.filtering == FilteringMode::Nearest) {
    pipeline = &library.viNearest;
    wanted = library.nearestSampler(kBorderSampler);
  } else if (params.filtering == FilteringMode::AntiAliasedPixelScaling) {
    // Only the pipeline changes here; the linear sampler chosen above stays.
    pipeline = &library.viSharpLinear;
  }
  // The sampler is given when the set is created, so a different one needs a new set. The texture
  // is bound again on each draw.
  if (descriptorSet == nullptr || sampler != wanted) {
    descriptorSet = library.createPresentDescriptorSet(params.device, wanted);
    sampler = wanted;
  }
  RenderDescriptorSet* set = descriptorSet->descriptorSet();
  set->setTexture(descriptorSet->gInput, params.sourceTexture, RenderTextureState::SHADER_READ);
  const ViOutputRect rect = viOutputRectOf(params);
  RenderCommandList& list = *params.commandList;
  list.setViewports(&rect.viewport, 1);
  list.setScissors(&rect.scissor, 1);
  const VideoInterfaceCB constants = {{rect.regionWidth, rect.regionHeight},
                                      {static_cast<float>(params.sourceWidth), static_cast<float>(params.sourceHeight)},
                                      viGamma(params.vi)};
  list.setPipeline(pipeline->pipeline.get());
  list.setGraphicsPipelineLayout(pipeline->layout.get());
  list.setGraphicsDescriptorSet(set, 0);
  list.setGraphicsPushConstants(0, &constants);
  // No vertex buffer is bound, so the vertex shader has to derive the triangle's three corners
  // itself.
  list.setVertexBuffers(0, nullptr, 0, nullptr);
  list.drawInstanced(3, 1, 0, 0);
}

}  // namespace Vyre
