/*
 * Describes the descriptor sets of the shaders, one constructor per layout. Each constructor calls
 * begin(), adds its ranges in order, keeps the returned descriptor indices in members and closes
 * through finish(), which also creates the set when there is a device. Binding numbers are written
 * out by hand, while indices follow from the order of the calls, so the two often differ.
 * Reordering the add calls changes the indices but not the bindings, which is why descriptor
 * writes should go through the members.
 */
#include "vyre/shaders/layout_specs.h"

#include "vyre/shaders/builtin_shader_set.h"

namespace Vyre {

namespace {

// Ends a description and creates its set when it was given a device.
void finish(DescriptorLayoutSpec& layoutSpec, RenderDevice* device, bool boundless = false, uint32_t boundlessSize = 0) {
  // The description must be closed first, since create() hands the device what end() fills in.
  // With a null device the object remains a description without a set.
  layoutSpec.end(boundless, boundlessSize);
  if (device != nullptr) {
    layoutSpec.create(device);
  }
}

}  // namespace

BicubicLayoutSpec::BicubicLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet) {
  begin();
  // Index 0 belongs to the first range even though its binding is 1; this layout declares nothing
  // at binding 0.
  gInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  gOutput = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 2);
  // An immutable sampler is part of the layout itself and needs no descriptor write later. Only
  // the pointer is stored, so the sampler must still exist when the set is created.
  gSampler = addImmutableSamplers(3, shaderSet.nearestSampler(kClampClampSampler));
  finish(*this, device);
}

// Has the same first two ranges as BicubicLayoutSpec but no sampler at binding 3, so the two
// layouts are not interchangeable.
BoxFilterLayoutSpec::BoxFilterLayoutSpec(RenderDevice* device) {
  begin();
  gInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  gOutput = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 2);
  finish(*this, device);
}

FbChangesClearLayoutSpec::FbChangesClearLayoutSpec(RenderDevice* device) {
  begin();
  // gOutputCount has binding 0 here but binding 3 in FbReadInputLayoutSpec, where two input
  // buffers come before it.
  gOutputCount = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 0);
  finish(*this, device);
}

// Three read-only textures at bindings 1 to 3, whereas FbReadOutputLayoutSpec has three writable
// ones at 0 to 2. The order of colour, depth and boolean is the same in both, but the bindings are
// shifted by one.
FbChangesDrawLayoutSpec::FbChangesDrawLayoutSpec(RenderDevice* device) {
  begin();
  gColor = addRange(RenderDescriptorKind::TEXTURE, 1);
  gDepth = addRange(RenderDescriptorKind::TEXTURE, 2);
  gBoolean = addRange(RenderDescriptorKind::TEXTURE, 3);
  finish(*this, device);
}

FbReadInputLayoutSpec::FbReadInputLayoutSpec(RenderDevice* device) {
  begin();
  gNewInput = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 1);
  gCurInput = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 2);
  // The only writable range of this layout; both inputs before it are read-only formatted buffers.
  gOutputCount = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 3);
  finish(*this, device);
}

// Bindings start at 0 here, so with one descriptor per range each index equals its binding.
FbReadOutputLayoutSpec::FbReadOutputLayoutSpec(RenderDevice* device) {
  begin();
  gOutputChangeColor = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 0);
  gOutputChangeDepth = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 1);
  gOutputChangeBoolean = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 2);
  finish(*this, device);
}

FbWriteOutputLayoutSpec::FbWriteOutputLayoutSpec(RenderDevice* device) {
  begin();
  // This gOutput is a formatted buffer, not a texture as in the filter layouts, so the format of
  // the bound view decides how written values are stored.
  gOutput = addRange(RenderDescriptorKind::READ_WRITE_FORMATTED_BUFFER, 1);
  finish(*this, device);
}

FbWriteInputLayoutSpec::FbWriteInputLayoutSpec(RenderDevice* device) {
  begin();
  // gInput sits at binding 0 here and at binding 1 in the other layouts that have one.
  gInput = addRange(RenderDescriptorKind::TEXTURE, 0);
  finish(*this, device);
}

FbReinterpretLayoutSpec::FbReinterpretLayoutSpec(RenderDevice* device) {
  begin();
  gInputColor = addRange(RenderDescriptorKind::TEXTURE, 1);
  gInputTLUT = addRange(RenderDescriptorKind::TEXTURE, 2);
  // The second input takes binding 2, which pushes gOutput to 3; in BoxFilterLayoutSpec it is at
  // 2.
  gOutput = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 3);
  finish(*this, device);
}

// Matches BicubicLayoutSpec range for range, including the nearest sampler, so a change to just
// one of them makes the two layouts differ.
TextureFilterLayoutSpec::TextureFilterLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet) {
  begin();
  gInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  gOutput = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 2);
  gSampler = addImmutableSamplers(3, shaderSet.nearestSampler(kClampClampSampler));
  finish(*this, device);
}

HistogramAverageLayoutSpec::HistogramAverageLayoutSpec(RenderDevice* device) {
  begin();
  // Read-only here, while HistogramClearLayoutSpec and LuminanceHistogramLayoutSpec declare the
  // histogram as read-write, at bindings 0 and 2. The kind has to agree with the access the shader
  // declares.
  LuminanceHistogram = addRange(RenderDescriptorKind::BYTE_ADDRESS_BUFFER, 1);
  LuminanceOutput = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 2);
  finish(*this, device);
}

HistogramClearLayoutSpec::HistogramClearLayoutSpec(RenderDevice* device) {
  begin();
  LuminanceHistogram = addRange(RenderDescriptorKind::READ_WRITE_BYTE_ADDRESS_BUFFER, 0);
  finish(*this, device);
}

HistogramSetLayoutSpec::HistogramSetLayoutSpec(RenderDevice* device) {
  begin();
  // With no histogram in front of it, this output has binding 1 and index 0; in
  // HistogramAverageLayoutSpec it comes second, at binding 2.
  LuminanceOutput = addRange(RenderDescriptorKind::READ_WRITE_TEXTURE, 1);
  finish(*this, device);
}

LuminanceHistogramLayoutSpec::LuminanceHistogramLayoutSpec(RenderDevice* device) {
  begin();
  HDRTexture = addRange(RenderDescriptorKind::TEXTURE, 1);
  LuminanceHistogram = addRange(RenderDescriptorKind::READ_WRITE_BYTE_ADDRESS_BUFFER, 2);
  finish(*this, device);
}

// Bindings run from 0 to 4 without a gap, so with one descriptor per range each index equals its
// binding. The sampler is a linear one, unlike the nearest one of the filter layouts.
PostProcessLayoutSpec::PostProcessLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet) {
  begin();
  RtParams = addRange(RenderDescriptorKind::CONSTANT_BUFFER, 0);
  gInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  gFlow = addRange(RenderDescriptorKind::TEXTURE, 2);
  gLumaAvg = addRange(RenderDescriptorKind::TEXTURE, 3);
  gSampler = addImmutableSamplers(4, shaderSet.linearSampler(kClampClampSampler));
  finish(*this, device);
}

ComposeLayoutSpec::ComposeLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet) {
  begin();
  // Added first, so the sampler takes index 0 and the textures follow it; the other layouts add
  // their samplers after their textures.
  gSampler = addImmutableSamplers(0, shaderSet.linearSampler(kClampClampSampler));
  // Holds its place in the order: without this range the later textures would keep their bindings,
  // but each index would drop by its descriptor count.
  unreadInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  gDiffuse = addRange(RenderDescriptorKind::TEXTURE, 2);
  gDirectLight = addRange(RenderDescriptorKind::TEXTURE, 3);
  gIndirectLight = addRange(RenderDescriptorKind::TEXTURE, 4);
  gReflection = addRange(RenderDescriptorKind::TEXTURE, 5);
  gRefraction = addRange(RenderDescriptorKind::TEXTURE, 6);
  gTransparent = addRange(RenderDescriptorKind::TEXTURE, 7);
  finish(*this, device);
}

RSPModifyLayoutSpec::RSPModifyLayoutSpec(RenderDevice* device) {
  begin();
  srcModifyPos = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 1);
  // Writable here, but declared as a read-only structured buffer in RSPVertexTestZLayoutSpec.
  screenPos = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 2);
  finish(*this, device);
}

// The ranges fall into three runs: formatted inputs at bindings 1 to 11, structured inputs at 12
// to 17 and writable outputs at 18 to 20. With one descriptor per range, index is binding minus
// one, so dstCol has binding 20 and index 19.
RSPProcessLayoutSpec::RSPProcessLayoutSpec(RenderDevice* device) {
  begin();
  srcPos = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 1);
  srcVel = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 2);
  srcTc = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 3);
  srcCol = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 4);
  srcNorm = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 5);
  srcViewProjIndices = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 6);
  srcWorldIndices = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 7);
  srcFogIndices = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 8);
  srcLightIndices = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 9);
  srcLightCounts = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 10);
  srcLookAtIndices = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 11);
  rspViewportVector = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 12);
  rspFogVector = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 13);
  rspLightVector = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 14);
  rspLookAtVector = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 15);
  viewProjTransforms = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 16);
  worldTransforms = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 17);
  dstPos = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 18);
  dstTc = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 19);
  dstCol = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 20);
  finish(*this, device);
}

RSPSmoothNormalLayoutSpec::RSPSmoothNormalLayoutSpec(RenderDevice* device) {
  begin();
  srcWorldPos = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 1);
  // A structured buffer here, while srcCol in RSPProcessLayoutSpec is a formatted one; the same
  // name does not mean the same kind of view.
  srcCol = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 2);
  srcFaceIndices = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 3);
  dstWorldNorm = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 4);
  finish(*this, device);
}

RSPVertexTestZLayoutSpec::RSPVertexTestZLayoutSpec(RenderDevice* device) {
  begin();
  screenPos = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 1);
  srcFaceIndices = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 2);
  // The source and destination face indices are separate ranges, so the source can stay read-only.
  dstFaceIndices = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 3);
  finish(*this, device);
}

// Follows the grouping of RSPProcessLayoutSpec with its own numbers: formatted inputs at bindings
// 1 to 4, matrices at 5 to 7 and writable outputs at 8 to 10. Names found in both, such as
// srcNorm, have different bindings.
RSPWorldLayoutSpec::RSPWorldLayoutSpec(RenderDevice* device) {
  begin();
  srcPos = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 1);
  srcVel = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 2);
  srcNorm = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 3);
  srcIndices = addRange(RenderDescriptorKind::FORMATTED_BUFFER, 4);
  worldMats = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 5);
  invTWorldMats = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 6);
  prevWorldMats = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 7);
  dstPos = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 8);
  dstNorm = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 9);
  dstVel = addRange(RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 10);
  finish(*this, device);
}

RenderTargetCopyLayoutSpec::RenderTargetCopyLayoutSpec(RenderDevice* device) {
  begin();
  gInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  finish(*this, device);
}

// Declares the same single range as RenderTargetCopyLayoutSpec.
TextureCopyLayoutSpec::TextureCopyLayoutSpec(RenderDevice* device) {
  begin();
  gInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  finish(*this, device);
}

VideoInterfaceLayoutSpec::VideoInterfaceLayoutSpec(RenderDevice* device, const RenderSampler* sampler) {
  begin();
  gInput = addRange(RenderDescriptorKind::TEXTURE, 1);
  // The caller picks the sampler and keeps ownership; it has to outlive the creation of the set.
  gSampler = addImmutableSamplers(2, sampler);
  finish(*this, device);
}

FramebufferLayoutSpec::FramebufferLayoutSpec(RenderDevice* device) {
  begin();
  // The constant buffer occupies binding 0, so the textures start at 1 and indices match bindings
  // when each range holds one descriptor.
  FbParams = addRange(RenderDescriptorKind::CONSTANT_BUFFER, 0);
  colorTarget = addRange(RenderDescriptorKind::TEXTURE, 1);
  gBackgroundDepth = addRange(RenderDescriptorKind::TEXTURE, 2);
  finish(*this, device);
}

// A single texture range marked as boundless. The boundless flag applies to the last range, so
// anything added after gTextures would take the flag away from it. kMaxTextures is the count
// declared in the range, while boundlessSize goes separately to end() as the size of the boundless
// range.
TextureArrayLayoutSpec::TextureArrayLayoutSpec(RenderDevice* device, uint32_t boundlessSize)
    : size(boundlessSize), gTextures(0), firstSlot(0) {
  begin();
  gTextures = addTexture(0, kMaxTextures);
  finish(*this, device, true, size);
}

RenderDataLayoutSpec::RenderDataLayoutSpec(RenderDevice* device, const BuiltinShaderSet& shaderSet, bool raytracing) {
  begin();
  FrParams = addRange(RenderDescriptorKind::CONSTANT_BUFFER, 1);
  instanceRDPParams = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 2);
  RDPTiles = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 3);
  GPUTiles = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 4);
  instanceRenderIndices = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 5);
  DynamicRenderParams = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 6);
  // The position in this table selects both the sampler and the binding, so the order must match
  // the shader set's numbering. gLinearMirrorClampSampler is entry 5: it gets linearSampler(5) at
  // binding 12.
  uint32_t* const linear[] = {&gLinearWrapWrapSampler,   &gLinearWrapMirrorSampler,   &gLinearWrapClampSampler,
                              &gLinearMirrorWrapSampler, &gLinearMirrorMirrorSampler, &gLinearMirrorClampSampler,
                              &gLinearClampWrapSampler,  &gLinearClampMirrorSampler,  &gLinearClampClampSampler};
  uint32_t* const nearest[] = {&gNearestWrapWrapSampler,   &gNearestWrapMirrorSampler,   &gNearestWrapClampSampler,
                               &gNearestMirrorWrapSampler, &gNearestMirrorMirrorSampler, &gNearestMirrorClampSampler,
                               &gNearestClampWrapSampler,  &gNearestClampMirrorSampler,  &gNearestClampClampSampler};
  for (uint32_t i = 0; i < 9; i++) {
    *linear[i] = addImmutableSamplers(7 + i, shaderSet.linearSampler(i));
  }
  // Starts at 16 because the nine linear samplers occupy bindings 7 to 15; the last nearest
  // sampler lands on 24.
  for (uint32_t i = 0; i < 9; i++) {
    *nearest[i] = addImmutableSamplers(16 + i, shaderSet.nearestSampler(i));
  }
  RtParams = addRange(RenderDescriptorKind::CONSTANT_BUFFER, 25);
  // Without raytracing, binding 26 stays undeclared and accelerationStructure is not assigned
  // here. Later bindings do not move, but later indices do: with one descriptor per range, binding
  // 27 has index 26 with raytracing and 25 without. Fixed index numbers would therefore break in
  // one of the two modes.
  if (raytracing) {
    accelerationStructure = addRange(RenderDescriptorKind::ACCELERATION_STRUCTURE, 26);
  }
  // The three loops cover bindings 27 to 35, 36 to 40 and 41 to 44 without gaps or overlaps, so
  // raising a loop's limit would collide with the next group.
  for (uint32_t i = 0; i < 9; i++) {
    rayByteAddressBuffers[i] = addRange(RenderDescriptorKind::BYTE_ADDRESS_BUFFER, 27 + i);
  }
  for (uint32_t i = 0; i < 5; i++) {
    rayStructuredBuffers[i] = addRange(RenderDescriptorKind::STRUCTURED_BUFFER, 36 + i);
  }
  for (uint32_t i = 0; i < 4; i++) {
    rayFormattedBuffers[i] = addRange(RenderDescriptorKind::READ_WRITE_FORMATTED_BUFFER, 41 + i);
  }
  // Entry i is given binding 45 + i. gDepth is entry 15 and so has binding 60, and the four
  // rayImages61 entries take 61 to 64. Inserting an entry would shift the binding of each one
  // after it.
  uint32_t* const images[] = {&rayImage45,
                              &gShadingPosition,
                              &gShadingNormal,
                              &gShadingSpecular,
                              &gDiffuse,
                              &gInstanceId,
                              &gDirectLightAccum,
                              &gIndirectLightAccum,
                              &gReflection,
                              &gRefraction,
                              &gTransparent,
                              &gFlow,
                              &gReactiveMask,
                              &gLockMask,
                              &rayImage59,
                              &gDepth,
                              &rayImages61[0],
                              &rayImages61[1],
                              &rayImages61[2],
                              &rayImages61[3],
                              &gFilteredDirectLight,
                              &gFilteredIndirectLight};
  // The limit must equal the number of entries in images; the last one, 21, gets binding 66, just
  // before rayTexture67.
  for (uint32_t i = 0; i < 22; i++) {
    *images[i] = addReadWriteTexture(45 + i);
  }
  rayTexture67 = addTexture(67);
  finish(*this, device);
}

}  // namespace Vyre
