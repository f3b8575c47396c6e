#pragma once

// The renderer's fixed pipelines besides the raster ones, each with its own pipeline
// layout, and the two sampler groups that the layouts embed as immutable samplers.
// Built once by the application's set-up (and again when antialiasing or anisotropy
// change, with no GPU work in flight); read, never changed, by the passes.

#include <array>
#include <cstdint>
#include <memory>

#include "vyre/gpu/render_interface.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {

struct BuiltinPipeline {
  std::unique_ptr<RenderPipelineLayout> layout;
  std::unique_ptr<RenderPipeline> pipeline;
};

class BuiltinShaderSet {
 public:
  static constexpr uint32_t kSamplerCount = 10;

  BuiltinShaderSet(bool highPrecisionColor, bool hardwareResolve);
  BuiltinShaderSet(const BuiltinShaderSet&) = delete;
  BuiltinShaderSet& operator=(const BuiltinShaderSet&) = delete;

  // The samplers and every pipeline that does not depend on multisampling.
  void setupCommon(RenderInterface* renderInterface, RenderDevice* device);
  // The samplers of both filters, at the current anisotropy.
  void createSamplers(RenderDevice* device);
  // The pipelines that depend on the multisampling description or the raster layout. A
  // sample count other than 2, 4 or 8 builds them with one sample and no multisample copies.
  void setupMultisampled(RenderInterface* renderInterface, RenderDevice* device,
                         const RenderMultisampling& multisampling);

  // A descriptor set for the video-interface pipeline whose layout embeds `sampler`.
  std::unique_ptr<VideoInterfaceLayoutSpec> createPresentDescriptorSet(RenderDevice* device,
                                                                       const RenderSampler* sampler) const;
  const RenderSampler* linearSampler(uint32_t index) const { return linearSamplers[index].get(); }
  const RenderSampler* nearestSampler(uint32_t index) const { return nearestSamplers[index].get(); }
  RenderPixelFormat colorFormat() const;

  // Groups in storage order (U, V): wrap-wrap, wrap-mirror, wrap-clamp, mirror-wrap,
  // mirror-mirror, mirror-clamp, clamp-wrap, clamp-mirror, clamp-clamp, border-border.
  std::array<std::unique_ptr<RenderSampler>, kSamplerCount> linearSamplers;
  std::array<std::unique_ptr<RenderSampler>, kSamplerCount> nearestSamplers;
  bool highPrecisionColor;
  // Multisampled targets resolve with the command list's resolve instead of a draw.
  bool hardwareResolve;
  uint32_t maxAnisotropy = 16;

  // Built by setupCommon.
  BuiltinPipeline bicubicScaling, boxFilter, compose, idleCompute, fbChangesClear, fbReadChanges, fbReadAll,
      fbReinterpret, fbWriteColor, fbWriteDepth, fbWriteDepthMS, textureFilter, histogramAverage, histogramClear,
      histogramSet, luminanceHistogram, rspModify, rspProcess, rspSmoothNormal, rspWorld, textureCopy, textureDecode,
      viNearest, viLinear, viSharpLinear;
  // Built by setupMultisampled. The MS copies exist only for 2, 4 or 8 samples.
  BuiltinPipeline fbChangesDrawColor, fbChangesDrawDepth, fbDecodeDrawColor, rtCopyDepthToColor, rtCopyDepthToColorMS,
      rtCopyColorToDepth, rtCopyColorToDepthMS, postProcess, debugVisualization, rspVertexTestZ, rspVertexTestZMS,
      textureCopyMS;
};

inline constexpr uint32_t kClampClampSampler = 8;
inline constexpr uint32_t kBorderSampler = 9;

}  // namespace Vyre
