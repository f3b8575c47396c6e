/*
 * Makes the samplers, pipeline layouts and pipelines of the built-in shaders: the compute passes,
 * the full-screen draws and the presents to the swap chain. The two entry points, setupCommon and
 * setupMultisampled, put the device and the shader format in a Builder and hand it to helper
 * routines that fill the members of the set. A member's layout has to be assigned before its
 * pipeline, because the pipeline's description takes the layout from the member. setupCommon
 * starts with the samplers, which later layouts read from the set. What depends on the sample
 * count of the targets is made in setupMultisampled, so that another count leaves the rest of the
 * set as it is.
 */
#include "vyre/shaders/builtin_shader_set.h"

#include <bit>
#include <initializer_list>
#include <limits>

#include "vyre/shaders/shader_blobs.h"
#include "vyre/shaders/target_formats.h"

namespace Vyre {

namespace {

// The addressing of one sampler along U and V; W is not listed because createSamplers clamps it
// for all of them.
struct AddressPair {
  RenderAddressMode u, v;
};
// A row's index is also the index of its sampler in both the nearest and the linear group. The
// first nine rows count through WRAP, MIRROR and CLAMP as 0, 1 and 2, with the index 3 * u + v:
// MIRROR with CLAMP is 3 * 1 + 2 = 5. BORDER comes only as a pair, in the row after them, so
// reordering rows changes which sampler an index gives.
constexpr AddressPair kSamplerAddressing[BuiltinShaderSet::kSamplerCount] = {
    {RenderAddressMode::WRAP, RenderAddressMode::WRAP},     {RenderAddressMode::WRAP, RenderAddressMode::MIRROR},
    {RenderAddressMode::WRAP, RenderAddressMode::CLAMP},    {RenderAddressMode::MIRROR, RenderAddressMode::WRAP},
    {RenderAddressMode::MIRROR, RenderAddressMode::MIRROR}, {RenderAddressMode::MIRROR, RenderAddressMode::CLAMP},
    {RenderAddressMode::CLAMP, RenderAddressMode::WRAP},    {RenderAddressMode::CLAMP, RenderAddressMode::MIRROR},
    {RenderAddressMode::CLAMP, RenderAddressMode::CLAMP},   {RenderAddressMode::BORDER, RenderAddressMode::BORDER},
};

// What every pipeline of one set-up routine is made with.
struct Builder {
  // Borrowed: a Builder is a local of one setup call and owns nothing.
  RenderDevice* device;
  RenderShaderEncoding format;

  // The shader of the active format; for a format without blobs, an empty one.
  std::unique_ptr<RenderShader> shader(BuiltinShader id) const {
    const ShaderBlob& blob = builtinShader(id);
    // The blobs hold SPIR-V words only. Another format still goes through createShader, with no
    // code, so the set-up routines need no branch on the format.
    if (format != RenderShaderEncoding::SPIRV) {
      return device->createShader(nullptr, 0, "main", format);
    }
    return device->createShader(blob.words, blob.byteSize, "main", format);
  }

  // A layout with at most one push-constant range (size 0: none) and the given sets.
  std::unique_ptr<RenderPipelineLayout> layout(uint32_t pushSize, RenderFlags stages,
                                               std::initializer_list<const DescriptorLayoutSpec*> sets) const {
    // The specs in the list may be temporaries of the caller's statement, so the layout is created
    // before this returns, while they are still alive.
    PipelineLayoutBuilder builder;
    builder.begin(false, false);
    // With size 0 no range is added and the stages are not read, which is why such callers pass 0
    // for both.
    if (pushSize != 0) {
      builder.addPushConstant(pushSize, stages);
    }
    // The sets are added in the order of the list, which therefore has to agree with the set
    // numbers the shader uses.
    for (const DescriptorLayoutSpec* set : sets) {
      builder.addDescriptorSet(*set);
    }
    builder.end();
    return builder.create(device);
  }

  // The target's layout must already be assigned, since it is read here. The shader is needed only
  // until the pipeline exists, so callers may pass one that dies at the end of their statement.
  void compute(BuiltinPipeline& target, const RenderShader* computeShader) const {
    RenderComputePipelineSpec pipelineSpec;
    pipelineSpec.pipelineLayout = target.layout.get();
    pipelineSpec.computeShader = computeShader;
    target.pipeline = device->createComputePipeline(pipelineSpec);
  }

  // A full-screen triangle into one target: no vertex input, no culling, no depth
  // clip, blending off, one sample, depth function never unless a caller changes them.
  static RenderGraphicsPipelineSpec fullscreen(const BuiltinPipeline& target, const RenderShader* vertexShader,
                                               const RenderShader* pixelShader, RenderPixelFormat format) {
    RenderGraphicsPipelineSpec pipelineSpec;
    // Only the layout is taken from the target, as a plain pointer: it must be assigned before
    // this call and stay alive until the pipeline is made.
    pipelineSpec.pipelineLayout = target.layout.get();
    pipelineSpec.vertexShader = vertexShader;
    pipelineSpec.pixelShader = pixelShader;
    pipelineSpec.depthFunction = RenderCompareOp::NEVER;
    pipelineSpec.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
    pipelineSpec.cullMode = RenderCullMode::NONE;
    pipelineSpec.renderTargetFormat[0] = format;
    pipelineSpec.renderTargetCount = 1;
    pipelineSpec.depthClipEnabled = false;
    return pipelineSpec;
  }

  // The description points to shaders and a layout it does not own, so all of them must still
  // exist at this call.
  void graphics(BuiltinPipeline& target, const RenderGraphicsPipelineSpec& pipelineSpec) const {
    target.pipeline = device->createGraphicsPipeline(pipelineSpec);
  }
};

// Blended by the source's alpha, the alpha kept over what the target held.
void alphaBlend(RenderGraphicsPipelineSpec& pipelineSpec) {
  // The blend operation is left at the description's default. With addition, a source alpha of
  // 0.25 over a target alpha of 0.5 gives the colour 0.25 * source + 0.75 * target and the alpha
  // 0.25 + 0.5 * 0.75 = 0.625. The factor ONE for the source's alpha keeps it from being
  // multiplied by itself.
  RenderBlendTarget& blend = pipelineSpec.renderTargetBlend[0];
  blend.blendEnabled = true;
  blend.srcBlend = RenderBlendFactor::SRC_ALPHA;
  blend.dstBlend = RenderBlendFactor::INV_SRC_ALPHA;
  blend.srcBlendAlpha = RenderBlendFactor::ONE;
  blend.dstBlendAlpha = RenderBlendFactor::INV_SRC_ALPHA;
}

// Depth written whatever was there: the target takes the decoded or converted depth.
void writeDepthAlways(RenderGraphicsPipelineSpec& pipelineSpec) {
  // Vulkan writes no depth while the depth test is off, so the test is turned on and given a
  // function that passes every fragment. This also replaces the NEVER that fullscreen sets, with
  // which nothing would be drawn once the test is on.
  pipelineSpec.depthEnabled = true;
  pipelineSpec.depthWriteEnabled = true;
  pipelineSpec.depthFunction = RenderCompareOp::ALWAYS;
  pipelineSpec.depthTargetFormat = depthTargetFormat();
}

// The variant of a multisampled-source pixel shader for 2, 4 or 8 samples, in that
// order in `variants`; none for another count.
const BuiltinShader* multisampleVariant(const BuiltinShader (&variants)[3], uint32_t sampleCount) {
  switch (sampleCount) {
    case 2:
      return &variants[0];
    case 4:
      return &variants[1];
    case 8:
      return &variants[2];
    // A count of 1 ends here too: null means that no multisampled variant is to be built, not that
    // something failed.
    default:
      return nullptr;
  }
}

// The entries of this table and the two after it must stay in the order 2, 4, 8, because
// multisampleVariant picks them by position.
constexpr BuiltinShader kTextureCopyMS[3] = {BuiltinShader::TextureCopyMS2, BuiltinShader::TextureCopyMS4,
                                             BuiltinShader::TextureCopyMS8};
constexpr BuiltinShader kRtCopyDepthToColorMS[3] = {
    BuiltinShader::RtCopyDepthToColorMS2, BuiltinShader::RtCopyDepthToColorMS4, BuiltinShader::RtCopyDepthToColorMS8};
constexpr BuiltinShader kRtCopyColorToDepthMS[3] = {
    BuiltinShader::RtCopyColorToDepthMS2, BuiltinShader::RtCopyColorToDepthMS4, BuiltinShader::RtCopyColorToDepthMS8};

// The stage masks for push-constant ranges, typed as the flags that Builder::layout takes.
constexpr RenderFlags kCompute = RenderShaderStage::COMPUTE;
constexpr RenderFlags kPixel = RenderShaderStage::PIXEL;

}  // namespace

// Only records the two choices. No device object exists until the setup methods run, and
// highPrecisionColor must hold its final value by then, as colorFormat reads it for each pipeline
// that draws into a colour target.
BuiltinShaderSet::BuiltinShaderSet(bool highPrecision, bool hardwareResolveOn)
    : highPrecisionColor(highPrecision), hardwareResolve(hardwareResolveOn) {}

// Goes through the same function as the code that creates the target images, so that pipelines and
// images agree on the format.
RenderPixelFormat BuiltinShaderSet::colorFormat() const { return colorTargetFormat(highPrecisionColor); }

// Uses the layout type that the three present pipelines are built from, here with a real device.
// Setup pairs the nearest border sampler with viNearest and the linear one with viLinear and
// viSharpLinear, so the sampler passed should be that of the pipeline it is used with.
std::unique_ptr<VideoInterfaceLayoutSpec> BuiltinShaderSet::createPresentDescriptorSet(
    RenderDevice* device, const RenderSampler* sampler) const {
  return std::make_unique<VideoInterfaceLayoutSpec>(device, sampler);
}

namespace {

// The framebuffer passes: copies between targets and guest memory, their change masks
// and reinterpretations, and the filters and compositing around them.
void setupFramebufferPipelines(const Builder& b, BuiltinShaderSet& s) {
  // self() gives the address of a temporary spec, which lives until the end of the statement and
  // so outlasts the creation of the layout. The shaders passed with get() below rely on the same
  // rule.
  s.bicubicScaling.layout = b.layout(16, kCompute, {BicubicLayoutSpec(nullptr, s).self()});
  b.compute(s.bicubicScaling, b.shader(BuiltinShader::BicubicScaling).get());
  s.boxFilter.layout = b.layout(24, kCompute, {BoxFilterLayoutSpec().self()});
  b.compute(s.boxFilter, b.shader(BuiltinShader::BoxFilter).get());
  // Only the layout is made here; setupPresentPipelines makes the pipeline from it and so has to
  // run later.
  s.compose.layout = b.layout(0, 0, {ComposeLayoutSpec(nullptr, s).self()});
  // The idle pass binds nothing, so its layout has neither push constants nor sets.
  s.idleCompute.layout = b.layout(0, 0, {});
  b.compute(s.idleCompute, b.shader(BuiltinShader::Idle).get());
  s.fbChangesClear.layout = b.layout(0, 0, {FbChangesClearLayoutSpec().self()});
  b.compute(s.fbChangesClear, b.shader(BuiltinShader::FbChangesClear).get());
  {
    // Both read passes bind the input first and the output second. They share the specs, but each
    // member owns a layout of its own.
    const FbReadInputLayoutSpec input;
    const FbReadOutputLayoutSpec output;
    s.fbReadChanges.layout = b.layout(36, kCompute, {&input, &output});
    s.fbReadAll.layout = b.layout(36, kCompute, {&input, &output});
    b.compute(s.fbReadChanges, b.shader(BuiltinShader::FbReadChanges).get());
    b.compute(s.fbReadAll, b.shader(BuiltinShader::FbReadAll).get());
  }
  s.fbReinterpret.layout = b.layout(52, kCompute, {FbReinterpretLayoutSpec().self()});
  b.compute(s.fbReinterpret, b.shader(BuiltinShader::FbReinterpret).get());
  {
    // The order is the reverse of the read passes': the output comes first, then the input.
    // Swapping the two would bind each set where the shader expects the other.
    const FbWriteOutputLayoutSpec output;
    const FbWriteInputLayoutSpec input;
    s.fbWriteColor.layout = b.layout(36, kCompute, {&output, &input});
    s.fbWriteDepth.layout = b.layout(36, kCompute, {&output, &input});
    // One shader serves every multisampled count, so this pass is made here and need not be
    // rebuilt when the count changes.
    s.fbWriteDepthMS.layout = b.layout(36, kCompute, {&output, &input});
    b.compute(s.fbWriteColor, b.shader(BuiltinShader::FbWriteColor).get());
    b.compute(s.fbWriteDepth, b.shader(BuiltinShader::FbWriteDepth).get());
    b.compute(s.fbWriteDepthMS, b.shader(BuiltinShader::FbWriteDepthMS).get());
  }
}

// The texture filter, the histogram passes and the RSP passes.
void setupComputePasses(const Builder& b, BuiltinShaderSet& s) {
  // In each pair below the push-constant size belongs to the shader named in the next statement:
  // if a shader's constants grow, its size here has to follow.
  s.textureFilter.layout = b.layout(16, kCompute, {TextureFilterLayoutSpec(nullptr, s).self()});
  b.compute(s.textureFilter, b.shader(BuiltinShader::TextureFilter).get());
  s.histogramAverage.layout = b.layout(20, kCompute, {HistogramAverageLayoutSpec().self()});
  b.compute(s.histogramAverage, b.shader(BuiltinShader::HistogramAverage).get());
  // The clear takes no push constants, hence size 0 and no stages.
  s.histogramClear.layout = b.layout(0, 0, {HistogramClearLayoutSpec().self()});
  b.compute(s.histogramClear, b.shader(BuiltinShader::HistogramClear).get());
  s.histogramSet.layout = b.layout(4, kCompute, {HistogramSetLayoutSpec().self()});
  b.compute(s.histogramSet, b.shader(BuiltinShader::HistogramSet).get());
  s.luminanceHistogram.layout = b.layout(16, kCompute, {LuminanceHistogramLayoutSpec().self()});
  b.compute(s.luminanceHistogram, b.shader(BuiltinShader::LuminanceHistogram).get());
  s.rspModify.layout = b.layout(4, kCompute, {RSPModifyLayoutSpec().self()});
  b.compute(s.rspModify, b.shader(BuiltinShader::RspModify).get());
  s.rspProcess.layout = b.layout(16, kCompute, {RSPProcessLayoutSpec().self()});
  b.compute(s.rspProcess, b.shader(BuiltinShader::RspProcess).get());
  s.rspSmoothNormal.layout = b.layout(8, kCompute, {RSPSmoothNormalLayoutSpec().self()});
  b.compute(s.rspSmoothNormal, b.shader(BuiltinShader::RspSmoothNormal).get());
  s.rspWorld.layout = b.layout(16, kCompute, {RSPWorldLayoutSpec().self()});
  b.compute(s.rspWorld, b.shader(BuiltinShader::RspWorld).get());
}

// The texture copy and decode, and the video interface's presents.
void setupPresentPipelines(const Builder& b, BuiltinShaderSet& s, const RenderShader* fullscreenVertexShader) {
  // This copy reads a source with one sample, so it does not depend on the multisampling; its
  // counterpart for multisampled sources is made in setupMultisampled.
  s.textureCopy.layout = b.layout(16, kPixel, {TextureCopyLayoutSpec().self()});
  b.graphics(s.textureCopy, Builder::fullscreen(s.textureCopy, fullscreenVertexShader,
                                                b.shader(BuiltinShader::TextureCopy).get(), s.colorFormat()));
  {
    // The composed frame: 32-bit float RGBA, blended by its alpha, one sample.
    const std::unique_ptr<RenderShader> composeShader = b.shader(BuiltinShader::Compose);
    // Relies on the layout that setupFramebufferPipelines has assigned to s.compose; without it
    // the pipeline would be described with a null layout.
    RenderGraphicsPipelineSpec compose = Builder::fullscreen(s.compose, fullscreenVertexShader, composeShader.get(),
                                                             RenderPixelFormat::R32G32B32A32_FLOAT);
    alphaBlend(compose);
    b.graphics(s.compose, compose);
  }
  {
    // A spec put together on the spot from one texture and storage entry, in place of a named
    // layout type.
    DescriptorLayoutSpec decode;
    decode.addTextureAndStorage();
    s.textureDecode.layout = b.layout(32, kCompute, {&decode});
    b.compute(s.textureDecode, b.shader(BuiltinShader::TextureDecode).get());
  }
  {
    // viNearest and viLinear share this shader and differ only in the sampler given to their
    // layouts. viSharpLinear has the layout of viLinear and the other shader.
    const std::unique_ptr<RenderShader> videoInterface = b.shader(BuiltinShader::VideoInterface);
    const std::unique_ptr<RenderShader> videoInterfaceSharp = b.shader(BuiltinShader::VideoInterfaceSharp);
    const VideoInterfaceLayoutSpec nearest(nullptr, s.nearestSampler(kBorderSampler));
    const VideoInterfaceLayoutSpec linear(nullptr, s.linearSampler(kBorderSampler));
    s.viNearest.layout = b.layout(20, kPixel, {&nearest});
    s.viLinear.layout = b.layout(20, kPixel, {&linear});
    s.viSharpLinear.layout = b.layout(20, kPixel, {&linear});
    // The presents draw to the swap chain and not to a colour target, so highPrecisionColor does
    // not affect them and the swap chain must have this format.
    const RenderPixelFormat swapChainFormat = RenderPixelFormat::B8G8R8A8_UNORM;
    b.graphics(s.viNearest,
               Builder::fullscreen(s.viNearest, fullscreenVertexShader, videoInterface.get(), swapChainFormat));
    b.graphics(s.viLinear,
               Builder::fullscreen(s.viLinear, fullscreenVertexShader, videoInterface.get(), swapChainFormat));
    b.graphics(s.viSharpLinear, Builder::fullscreen(s.viSharpLinear, fullscreenVertexShader, videoInterfaceSharp.get(),
                                                    swapChainFormat));
  }
}

// The framebuffer-change draws of colour and depth and the decode of read-back colour.
void setupFramebufferChangePipelines(const Builder& b, BuiltinShaderSet& s, const RenderShader* fullscreenVertexShader,
                                     const RenderMultisampling& multisampling) {
  const FbChangesDrawLayoutSpec draw;
  s.fbChangesDrawColor.layout = b.layout(8, kPixel, {&draw});
  s.fbChangesDrawDepth.layout = b.layout(8, kPixel, {&draw});
  const std::unique_ptr<RenderShader> colorShader = b.shader(BuiltinShader::FbChangesDrawColor);
  const std::unique_ptr<RenderShader> depthShader = b.shader(BuiltinShader::FbChangesDrawDepth);
  RenderGraphicsPipelineSpec color =
      Builder::fullscreen(s.fbChangesDrawColor, fullscreenVertexShader, colorShader.get(), s.colorFormat());
  // A pipeline must have the sample count of the targets it draws into, so all three draws here
  // take the one passed in.
  color.multisampling = multisampling;
  b.graphics(s.fbChangesDrawColor, color);
  // The colour format stays in the description when writeDepthAlways adds the depth format, so the
  // pipeline is made for a pass with a colour and a depth target.
  RenderGraphicsPipelineSpec depth =
      Builder::fullscreen(s.fbChangesDrawDepth, fullscreenVertexShader, depthShader.get(), s.colorFormat());
  depth.multisampling = multisampling;
  writeDepthAlways(depth);
  b.graphics(s.fbChangesDrawDepth, depth);
  // The same input layout as the compute read passes, used here from the pixel stage with push
  // constants of its own.
  const FbReadInputLayoutSpec input;
  s.fbDecodeDrawColor.layout = b.layout(16, kPixel, {&input});
  const std::unique_ptr<RenderShader> decodeShader = b.shader(BuiltinShader::FbDecodeDrawColor);
  RenderGraphicsPipelineSpec decode =
      Builder::fullscreen(s.fbDecodeDrawColor, fullscreenVertexShader, decodeShader.get(), s.colorFormat());
  decode.multisampling = multisampling;
  b.graphics(s.fbDecodeDrawColor, decode);
}

// The copies between depth and colour targets, with their multisampled variants where
// the sample count has them.
void setupTargetCopyPipelines(const Builder& b, BuiltinShaderSet& s, const RenderShader* fullscreenVertexShader,
                              const RenderMultisampling& multisampling) {
  const RenderTargetCopyLayoutSpec copy;
  s.rtCopyDepthToColor.layout = b.layout(4, kPixel, {&copy});
  s.rtCopyDepthToColorMS.layout = b.layout(4, kPixel, {&copy});
  s.rtCopyColorToDepth.layout = b.layout(4, kPixel, {&copy});
  s.rtCopyColorToDepthMS.layout = b.layout(4, kPixel, {&copy});
  // Shaders live until the pipelines made from them exist.
  const std::unique_ptr<RenderShader> toColorShader = b.shader(BuiltinShader::RtCopyDepthToColor);
  const std::unique_ptr<RenderShader> toDepthShader = b.shader(BuiltinShader::RtCopyColorToDepth);
  // This copy and the next keep the description's default multisampling even when the targets have
  // several samples; the multisampled pair is built separately below.
  RenderGraphicsPipelineSpec toColor =
      Builder::fullscreen(s.rtCopyDepthToColor, fullscreenVertexShader, toColorShader.get(), s.colorFormat());
  b.graphics(s.rtCopyDepthToColor, toColor);
  RenderGraphicsPipelineSpec toDepth =
      Builder::fullscreen(s.rtCopyColorToDepth, fullscreenVertexShader, toDepthShader.get(), s.colorFormat());
  writeDepthAlways(toDepth);
  b.graphics(s.rtCopyColorToDepth, toDepth);
  // Both lookups use the same count, so they find a variant together or not at all. With 4 samples
  // each takes entry 1 of its table, the MS4 shader; with 1 sample both are null and no
  // multisampled copy is built.
  const BuiltinShader* toColorMS = multisampleVariant(kRtCopyDepthToColorMS, multisampling.sampleCount);
  const BuiltinShader* toDepthMS = multisampleVariant(kRtCopyColorToDepthMS, multisampling.sampleCount);
  if (toColorMS != nullptr && toDepthMS != nullptr) {
    const std::unique_ptr<RenderShader> toColorMSShader = b.shader(*toColorMS);
    const std::unique_ptr<RenderShader> toDepthMSShader = b.shader(*toDepthMS);
    // The whole description is replaced, with the layout and shader of the multisampled copy. The
    // pipeline made from the old one already exists and is not affected.
    toColor =
        Builder::fullscreen(s.rtCopyDepthToColorMS, fullscreenVertexShader, toColorMSShader.get(), s.colorFormat());
    toColor.multisampling = multisampling;
    b.graphics(s.rtCopyDepthToColorMS, toColor);
    toDepth =
        Builder::fullscreen(s.rtCopyColorToDepthMS, fullscreenVertexShader, toDepthMSShader.get(), s.colorFormat());
    toDepth.multisampling = multisampling;
    // Needed again because the assignment above dropped the depth settings made for the copy
    // without multisampling.
    writeDepthAlways(toDepth);
    b.graphics(s.rtCopyColorToDepthMS, toDepth);
  }
}

}  // namespace

// Makes the nearest and the linear group with the same addressing at the same index, so a caller
// can change the filter without changing the index.
void BuiltinShaderSet::createSamplers(RenderDevice* device) {
  // A maximum of 0 is raised to 1, the smallest anisotropy a sampler can be given. Anisotropic
  // filtering is on only for linear samplers and a maximum above 1: with 0 or 1 it is off
  // everywhere, with 16 only the linear group uses it.
  const uint32_t anisotropy = maxAnisotropy == 0 ? 1 : maxAnisotropy;
  for (const RenderFilter filter : {RenderFilter::NEAREST, RenderFilter::LINEAR}) {
    auto& group = filter == RenderFilter::NEAREST ? nearestSamplers : linearSamplers;
    for (uint32_t i = 0; i < kSamplerCount; i++) {
      RenderSamplerSpec samplerSpec;
      samplerSpec.minFilter = samplerSpec.magFilter = filter;
      samplerSpec.mipmapMode = RenderMipmapMode::LINEAR;
      samplerSpec.addressU = kSamplerAddressing[i].u;
      samplerSpec.addressV = kSamplerAddressing[i].v;
      samplerSpec.addressW = RenderAddressMode::CLAMP;
      // A negative bias moves sampling towards the more detailed mip levels: a computed level of
      // 1.0 becomes 0.75.
      samplerSpec.mipLODBias = -0.25f;
      samplerSpec.maxAnisotropy = anisotropy;
      samplerSpec.anisotropyEnabled = filter == RenderFilter::LINEAR && maxAnisotropy > 1;
      samplerSpec.comparisonFunc = RenderCompareOp::LESS_EQUAL;
      samplerSpec.comparisonEnabled = false;
      // Has an effect only on the sampler with BORDER addressing; the other modes never read
      // outside the texture.
      samplerSpec.borderColor = RenderBorderColor::OPAQUE_BLACK;
      samplerSpec.minLOD = 0.0f;
      // The largest float leaves the level without an upper clamp, so every mip level a texture
      // has can be reached.
      samplerSpec.maxLOD = std::numeric_limits<float>::max();
      samplerSpec.shaderVisibility = RenderShaderVisibility::ALL;
      group[i] = device->createSampler(samplerSpec);
    }
  }
}

// Makes the part of the set that does not depend on the sample count. The order matters: the
// present layouts read the samplers, and the compose pipeline reads the layout made with the
// framebuffer passes.
void BuiltinShaderSet::setupCommon(RenderInterface* renderInterface, RenderDevice* device) {
  const Builder b{device, renderInterface->getCapabilities().shaderFormat};
  createSamplers(device);
  // Shared by all the full-screen draws of this call and kept until the last of their pipelines
  // exists.
  const std::unique_ptr<RenderShader> fullscreenVertexShader = b.shader(BuiltinShader::FullscreenVertex);
  setupFramebufferPipelines(b, *this);
  setupComputePasses(b, *this);
  setupPresentPipelines(b, *this, fullscreenVertexShader.get());
}

// Can be called again for another sample count without repeating setupCommon: it assigns each
// member anew, except the multisampled copies when the count has no variant. The old pipelines go
// with the assignment, so the GPU must be done with them.
void BuiltinShaderSet::setupMultisampled(RenderInterface* renderInterface, RenderDevice* device,
                                         const RenderMultisampling& requested) {
  // The multisample variants exist for 2, 4 and 8 samples. Any other count builds the
  // rest of the set with one sample; the variants then keep the copies they have.
  const BuiltinShader* copyShader = multisampleVariant(kTextureCopyMS, requested.sampleCount);
  // The texture copy's table stands for all three, since they cover the same counts. A request for
  // 4 samples is kept, while one for 16 finds no shader and falls back to the default.
  const RenderMultisampling multisampling = copyShader != nullptr ? requested : RenderMultisampling();
  const Builder b{device, renderInterface->getCapabilities().shaderFormat};
  const std::unique_ptr<RenderShader> fullscreenVertexShader = b.shader(BuiltinShader::FullscreenVertex);

  setupFramebufferChangePipelines(b, *this, fullscreenVertexShader.get(), multisampling);
  setupTargetCopyPipelines(b, *this, fullscreenVertexShader.get(), multisampling);
  postProcess.layout = b.layout(0, 0, {PostProcessLayoutSpec(nullptr, *this).self()});
  {
    const std::unique_ptr<RenderShader> shader = b.shader(BuiltinShader::PostProcess);
    RenderGraphicsPipelineSpec pipeline =
        Builder::fullscreen(postProcess, fullscreenVertexShader.get(), shader.get(), colorFormat());
    alphaBlend(pipeline);
    pipeline.multisampling = multisampling;
    b.graphics(postProcess, pipeline);
  }
  {
    // The layout depends on whether the device can trace rays, so the capability is asked of the
    // device and not assumed.
    const RenderDataLayoutSpec renderData(nullptr, *this, device->getCapabilities().raytracing);
    const TextureArrayLayoutSpec textures(nullptr, 0);
    const FramebufferLayoutSpec framebuffer;
    // The texture array layout is listed twice on purpose: the shader has two such sets, between
    // the render data and the framebuffer.
    debugVisualization.layout = b.layout(0, 0, {&renderData, &textures, &textures, &framebuffer});
    const std::unique_ptr<RenderShader> shader = b.shader(BuiltinShader::DebugVisualization);
    RenderGraphicsPipelineSpec pipeline =
        Builder::fullscreen(debugVisualization, fullscreenVertexShader.get(), shader.get(), colorFormat());
    alphaBlend(pipeline);
    pipeline.multisampling = multisampling;
    b.graphics(debugVisualization, pipeline);
  }
  {
    // Both compute variants are made whatever the count is, because neither shader is chosen by
    // it.
    const RSPVertexTestZLayoutSpec test;
    const FramebufferLayoutSpec framebuffer;
    rspVertexTestZ.layout = b.layout(24, kCompute, {&test, &framebuffer});
    b.compute(rspVertexTestZ, b.shader(BuiltinShader::RspVertexTestZ).get());
    rspVertexTestZMS.layout = b.layout(24, kCompute, {&test, &framebuffer});
    b.compute(rspVertexTestZMS, b.shader(BuiltinShader::RspVertexTestZMS).get());
  }
  if (copyShader != nullptr) {
    // The sample count only selects the shader that reads the source. The description's
    // multisampling is not set, so the copy draws into a target with one sample, unlike the
    // multisampled depth and colour copies.
    textureCopyMS.layout = b.layout(16, kPixel, {TextureCopyLayoutSpec().self()});
    b.graphics(textureCopyMS, Builder::fullscreen(textureCopyMS, fullscreenVertexShader.get(),
                                                  b.shader(*copyShader).get(), colorFormat()));
  }
}

}  // namespace Vyre
