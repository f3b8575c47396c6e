#pragma once

// Every descriptor-set description of the shader library. Each takes the device it
// creates its set on (null: the description only serves a pipeline layout) and names
// the descriptor index of each of its ranges after the resource the shaders bind
// there.

#include <cstdint>

#include "vyre/shaders/descriptor_layout.h"

namespace Vyre {

class BuiltinShaderSet;

// Bicubic scaling: input, output and a nearest clamping sampler.
struct BicubicLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInput, gOutput, gSampler;
  explicit BicubicLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet);
};

// Box-filter downsampling: input and output.
struct BoxFilterLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInput, gOutput;
  explicit BoxFilterLayoutSpec(RenderDevice* device = nullptr);
};

// The transfer counter the counter-clear program zeroes.
struct FbChangesClearLayoutSpec : DescriptorLayoutSpec {
  uint32_t gOutputCount;
  explicit FbChangesClearLayoutSpec(RenderDevice* device = nullptr);
};

// A change as drawn into a target: decoded colours, depths and changed flags.
struct FbChangesDrawLayoutSpec : DescriptorLayoutSpec {
  uint32_t gColor, gDepth, gBoolean;
  explicit FbChangesDrawLayoutSpec(RenderDevice* device = nullptr);
};

// A transfer item as the decode programs read it: this upload, the previous one, the counter.
struct FbReadInputLayoutSpec : DescriptorLayoutSpec {
  uint32_t gNewInput, gCurInput, gOutputCount;
  explicit FbReadInputLayoutSpec(RenderDevice* device = nullptr);
};

// A change as the decode programs write it.
struct FbReadOutputLayoutSpec : DescriptorLayoutSpec {
  uint32_t gOutputChangeColor, gOutputChangeDepth, gOutputChangeBoolean;
  explicit FbReadOutputLayoutSpec(RenderDevice* device = nullptr);
};

// A readback slot: the encoded rows.
struct FbWriteOutputLayoutSpec : DescriptorLayoutSpec {
  uint32_t gOutput;
  explicit FbWriteOutputLayoutSpec(RenderDevice* device = nullptr);
};

// A render target as the readback programs read it.
struct FbWriteInputLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInput;
  explicit FbWriteInputLayoutSpec(RenderDevice* device = nullptr);
};

// Tile reinterpretation: colour input, palette and output.
struct FbReinterpretLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInputColor, gInputTLUT, gOutput;
  explicit FbReinterpretLayoutSpec(RenderDevice* device = nullptr);
};

// Texture filtering: input, output and a nearest clamping sampler.
struct TextureFilterLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInput, gOutput, gSampler;
  explicit TextureFilterLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet);
};

// The luminance average: histogram in, luminance out.
struct HistogramAverageLayoutSpec : DescriptorLayoutSpec {
  uint32_t LuminanceHistogram, LuminanceOutput;
  explicit HistogramAverageLayoutSpec(RenderDevice* device = nullptr);
};

// The histogram the clear program zeroes.
struct HistogramClearLayoutSpec : DescriptorLayoutSpec {
  uint32_t LuminanceHistogram;
  explicit HistogramClearLayoutSpec(RenderDevice* device = nullptr);
};

// The luminance value the set program writes.
struct HistogramSetLayoutSpec : DescriptorLayoutSpec {
  uint32_t LuminanceOutput;
  explicit HistogramSetLayoutSpec(RenderDevice* device = nullptr);
};

// The histogram build: the image and the histogram.
struct LuminanceHistogramLayoutSpec : DescriptorLayoutSpec {
  uint32_t HDRTexture, LuminanceHistogram;
  explicit LuminanceHistogramLayoutSpec(RenderDevice* device = nullptr);
};

// Post-processing: constants, image, flow, luminance and a linear clamping sampler.
struct PostProcessLayoutSpec : DescriptorLayoutSpec {
  uint32_t RtParams, gInput, gFlow, gLumaAvg, gSampler;
  explicit PostProcessLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet);
};

// Composition: a linear clamping sampler and seven images (the first is not read).
struct ComposeLayoutSpec : DescriptorLayoutSpec {
  uint32_t gSampler, unreadInput, gDiffuse, gDirectLight, gIndirectLight, gReflection, gRefraction, gTransparent;
  explicit ComposeLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet);
};

// Screen-position modifications.
struct RSPModifyLayoutSpec : DescriptorLayoutSpec {
  uint32_t srcModifyPos, screenPos;
  explicit RSPModifyLayoutSpec(RenderDevice* device = nullptr);
};

// Vertex processing: per-vertex inputs, RSP records, transforms and outputs.
struct RSPProcessLayoutSpec : DescriptorLayoutSpec {
  uint32_t srcPos, srcVel, srcTc, srcCol, srcNorm, srcViewProjIndices, srcWorldIndices, srcFogIndices, srcLightIndices,
      srcLightCounts, srcLookAtIndices, rspViewportVector, rspFogVector, rspLightVector, rspLookAtVector,
      viewProjTransforms, worldTransforms, dstPos, dstTc, dstCol;
  explicit RSPProcessLayoutSpec(RenderDevice* device = nullptr);
};

// Smooth normals: world positions, colours, faces and the normals out.
struct RSPSmoothNormalLayoutSpec : DescriptorLayoutSpec {
  uint32_t srcWorldPos, srcCol, srcFaceIndices, dstWorldNorm;
  explicit RSPSmoothNormalLayoutSpec(RenderDevice* device = nullptr);
};

// The vertex depth test: screen positions, faces in and out.
struct RSPVertexTestZLayoutSpec : DescriptorLayoutSpec {
  uint32_t screenPos, srcFaceIndices, dstFaceIndices;
  explicit RSPVertexTestZLayoutSpec(RenderDevice* device = nullptr);
};

// World transforms of vertices.
struct RSPWorldLayoutSpec : DescriptorLayoutSpec {
  uint32_t srcPos, srcVel, srcNorm, srcIndices, worldMats, invTWorldMats, prevWorldMats, dstPos, dstNorm, dstVel;
  explicit RSPWorldLayoutSpec(RenderDevice* device = nullptr);
};

// The other kind of target a copy reads.
struct RenderTargetCopyLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInput;
  explicit RenderTargetCopyLayoutSpec(RenderDevice* device = nullptr);
};

// The texture a copy reads.
struct TextureCopyLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInput;
  explicit TextureCopyLayoutSpec(RenderDevice* device = nullptr);
};

// The video-interface picture: the source and the sampler given.
struct VideoInterfaceLayoutSpec : DescriptorLayoutSpec {
  uint32_t gInput, gSampler;
  explicit VideoInterfaceLayoutSpec(RenderDevice* device, const RenderSampler* sampler);
};

// One framebuffer pass: its constants, the colour target and the background depth.
struct FramebufferLayoutSpec : DescriptorLayoutSpec {
  uint32_t FbParams, colorTarget, gBackgroundDepth;
  explicit FramebufferLayoutSpec(RenderDevice* device = nullptr);
};

// The raster shaders' texture arrays (set 1 textures, set 2 TMEM images): one
// boundless texture range of up to 8192, allocated with `size` descriptors.
struct TextureArrayLayoutSpec : DescriptorLayoutSpec {
  static constexpr uint32_t kMaxTextures = 8192;
  uint32_t size, gTextures, firstSlot;
  explicit TextureArrayLayoutSpec(RenderDevice* device = nullptr, uint32_t size = 0);
};

// Set 0 of the raster and ray-tracing layouts: the frame constants, the draw records,
// the eighteen immutable samplers, the ray-tracing constants and resources (the
// acceleration structure only on devices that trace rays) and one further texture.
// Bindings without a name in any shader are kept by the ray-tracing path.
struct RenderDataLayoutSpec : DescriptorLayoutSpec {
  uint32_t FrParams;
  uint32_t instanceRDPParams, RDPTiles, GPUTiles, instanceRenderIndices, DynamicRenderParams;
  uint32_t gLinearWrapWrapSampler, gLinearWrapMirrorSampler, gLinearWrapClampSampler, gLinearMirrorWrapSampler,
      gLinearMirrorMirrorSampler, gLinearMirrorClampSampler, gLinearClampWrapSampler, gLinearClampMirrorSampler,
      gLinearClampClampSampler;
  uint32_t gNearestWrapWrapSampler, gNearestWrapMirrorSampler, gNearestWrapClampSampler, gNearestMirrorWrapSampler,
      gNearestMirrorMirrorSampler, gNearestMirrorClampSampler, gNearestClampWrapSampler, gNearestClampMirrorSampler,
      gNearestClampClampSampler;
  uint32_t RtParams;
  uint32_t accelerationStructure = 0;  // binding 26; 0 without ray tracing
  uint32_t rayByteAddressBuffers[9];   // bindings 27-35
  uint32_t rayStructuredBuffers[5];    // bindings 36-40
  uint32_t rayFormattedBuffers[4];     // bindings 41-44
  uint32_t rayImage45, gShadingPosition, gShadingNormal, gShadingSpecular, gDiffuse, gInstanceId, gDirectLightAccum,
      gIndirectLightAccum, gReflection, gRefraction, gTransparent, gFlow, gReactiveMask, gLockMask, rayImage59, gDepth,
      rayImages61[4], gFilteredDirectLight, gFilteredIndirectLight;
  uint32_t rayTexture67;
  RenderDataLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet, bool raytracing);
};

}  // namespace Vyre
