/*
 * Manages the GPU textures behind one colour or depth render target and records the commands that
 * clear, draw, copy, resolve and downsample it. resize creates the textures, which the other
 * operations need, while framebuffers and descriptor sets are made on first use and kept until the
 * textures are replaced. Operations record into the worker's command list, putting texture
 * barriers before the draws, clears or dispatches that depend on them. Writes to the main texture
 * set needsResolve, which resolve uses to skip needless work, and downsample resolves first so
 * that it filters current pixels.
 */
#include "vyre/render/render_target.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "vyre/render/framebuffer_changes.h"
#include "vyre/shaders/target_formats.h"

namespace Vyre {

namespace {

// Viewport and scissor over the pixels (x, y, w, h) of the framebuffer.
void setRegion(RenderCommandList& list, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  const RenderViewport viewport = {
      static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), 0.0f, 1.0f};
  // The scissor holds edges, not a size: x = 10 and w = 20 give left 10 and right 30.
  const RenderRect scissor = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + w),
                              static_cast<int32_t>(y + h)};
  list.setViewports(&viewport, 1);
  list.setScissors(&scissor, 1);
}

// The barriers of one step, gathered in a per-thread list that is cleared, never freed.
std::vector<RenderTextureTransition>& barrierScratch() {
  // Callers on one thread share this vector, so a list has to be filled and issued before anything
  // else asks for one. A nested call in between would empty the barriers already gathered.
  thread_local std::vector<RenderTextureTransition> transitions;
  transitions.clear();
  return transitions;
}

// Records texture barriers only; the null pointer and zero count stand for an empty list of buffer
// barriers.
void issue(RenderCommandList& list, RenderFlags stages, const std::vector<RenderTextureTransition>& transitions) {
  list.barriers(stages, nullptr, 0, transitions.data(), static_cast<uint32_t>(transitions.size()));
}

// Rounds up to groups of 8 pixels, so that a partial group at the edge is still dispatched: 8
// gives 1, 9 gives 2. Zero also gives 1.
uint32_t groupsFor(uint32_t size) { return std::max(1u, (size + 7) / 8); }

}  // namespace

namespace {

// Rounds to the nearest pixel and then clamps, so a length of zero or a tiny scale still yields 1,
// a valid texture dimension, and a huge one stops at kMaxSize.
uint32_t scaledLength(uint32_t length, float scale) {
  return static_cast<uint32_t>(
      std::clamp<long>(std::lroundf(static_cast<float>(length) * scale), 1, RenderTarget::kMaxSize));
}

}  // namespace

// Adjusts the horizontal scale so that the scaled width comes out even. A width of 125 at scale 3
// gives 375, which is raised to 376, and the scale becomes 376 / 125 = 3.008. The other three
// elements pass through unchanged.
std::array<float, 4> evenScaleX(uint32_t width, std::array<float, 4> scale) {
  // A zero width has no meaningful scale and would divide by zero below.
  if (width == 0) {
    return scale;
  }
  uint32_t w = scaledLength(width, scale[0]);
  if (w % 2 != 0) {
    w += 1;
  }
  // The scale is recomputed even if the width was already even, which removes the rounding: 320 at
  // 2.001 gives 640, so the scale becomes exactly 2.
  scale[0] = static_cast<float>(w) / static_cast<float>(width);
  return scale;
}

// Sizes a target whose width may be stretched by a different factor than its height. The
// misalignment is the number of pixels to add to the extra width on one side to reach a multiple
// of the rounded vertical scale. For 320 wide at scales 5.33 and 4, the width is 1706 against a
// plain 1280, half the difference is 213, and 213 % 4 = 1 gives a misalignment of 3.
ScaledTargetSize scaledTargetSize(uint32_t nativeWidth, uint32_t nativeHeight, const std::array<float, 4>& scale) {
  ScaledTargetSize size;
  size.width = scaledLength(nativeWidth, scale[0]);
  size.height = scaledLength(nativeHeight, scale[1]);
  const uint32_t plain = scaledLength(nativeWidth, scale[1]);
  // At least 1, because a vertical scale below one half rounds to 0 and the modulo below would
  // divide by zero.
  const uint32_t step = std::max<uint32_t>(1, static_cast<uint32_t>(std::lroundf(scale[1])));
  // The values are unsigned, so the smaller is subtracted from the larger to keep the difference
  // from wrapping when the target is narrower than plain.
  const uint32_t half = (size.width > plain ? size.width - plain : plain - size.width) / 2;
  // The outer modulo turns a full step into 0 when half is already a multiple of step.
  size.horizontalMisalignment = (step - half % step) % step;
  return size;
}

// Creates no GPU objects; the textures come with resize or one of the setup methods. The sample
// count and precision given here are used each time the textures are created.
RenderTarget::RenderTarget(uint32_t targetAddress, uint32_t targetKind, const RenderMultisampling& targetMultisampling,
                           bool targetHighPrecision)
    : multisampling(targetMultisampling),
      format(targetKind == kDepth ? depthTargetFormat() : colorTargetFormat(targetHighPrecision)),
      address(targetAddress),
      kind(targetKind),
      highPrecision(targetHighPrecision) {}

RenderTarget::~RenderTarget() { releaseGpuObjects(); }

// Drops descriptor sets and framebuffers before the views and textures they refer to. Members that
// were not created yet are simply null, so this can run at any stage, including before the first
// setup. The recorded size stays as it was.
void RenderTarget::releaseGpuObjects() {
  copySourceSet.reset();
  readbackSet.reset();
  samplingSet.reset();
  resolveSourceSet.reset();
  downsampleSet.reset();
  framebuffer.reset();
  resolvedFramebuffer.reset();
  dummyTexture.reset();
  downsampledTexture.reset();
  resolvedTextureView.reset();
  textureView.reset();
  resolvedTexture.reset();
  texture.reset();
}

// Grows the target and does not shrink it. A true result means the textures were replaced and
// their old contents are gone, so the caller has to fill them again.
bool RenderTarget::resize(GpuWorker& worker, uint32_t newWidth, uint32_t newHeight) {
  if (width >= newWidth && height >= newHeight) {
    return false;
  }
  // Each axis keeps its larger value: a 640x480 target asked for 320x960 becomes 640x960.
  const uint32_t w = std::max(width, newWidth), h = std::max(height, newHeight);
  if (kind == kDepth) {
    setupDepth(worker, w, h);
  } else {
    setupColor(worker, w, h);
  }
  return true;
}

// Replaces all GPU objects of the target with new textures of the given size. Everything is
// released first, since cached framebuffers and descriptor sets would otherwise still refer to the
// old textures.
void RenderTarget::createTextures(GpuWorker& worker, uint32_t w, uint32_t h, RenderPixelFormat textureFormat,
                                  RenderFlags usage, const RenderClearValue& clearValue, const char* name) {
  releaseGpuObjects();
  width = w;
  height = h;
  // The downsampled texture was just released, so the factor it was built for no longer applies.
  downsampledFactor = 0;
  format = textureFormat;
  RenderTextureSpec textureSpec;
  textureSpec.dimension = RenderTextureDimension::TEXTURE_2D;
  textureSpec.width = w;
  textureSpec.height = h;
  textureSpec.multisampling = multisampling;
  textureSpec.format = textureFormat;
  textureSpec.optimizedClearValue = &clearValue;
  textureSpec.usage = usage;
  textureSpec.committed = true;
  texture = worker.device->createTexture(textureSpec);
  RenderTextureViewSpec view;
  view.format = textureFormat;
  view.dimension = RenderTextureDimension::TEXTURE_2D;
  textureView = texture->createTextureView(view);
  texture->setName(name + std::to_string(address));
  // Lets anyone who remembered the earlier value notice that the textures have been replaced.
  generation++;
  // Only a multisampled colour target gets a separate single-sample texture, built from the same
  // spec with the sample settings reset. For other targets resolvedTexture stays null, and resolve
  // then does nothing.
  if (kind == kColor && multisampling.sampleCount > 1) {
    textureSpec.multisampling = RenderMultisampling{};
    resolvedTexture = worker.device->createTexture(textureSpec);
    resolvedTextureView = resolvedTexture->createTextureView(view);
    resolvedTexture->setName("Render Target Color Resolved #" + std::to_string(address));
  }
}

void RenderTarget::setupColor(GpuWorker& worker, uint32_t w, uint32_t h) {
  const RenderPixelFormat colorFormat = colorTargetFormat(highPrecision);
  RenderClearValue clear;
  clear.format = colorFormat;
  // Opaque black, the same colour clearColorTarget uses. An optimized clear value helps only when
  // the actual clear matches it, so change both together.
  clear.color[0] = clear.color[1] = clear.color[2] = 0.0f;
  clear.color[3] = 1.0f;
  createTextures(worker, w, h, colorFormat, RenderTextureUsage::RENDER_TARGET, clear, "Render Target Color #");
}

void RenderTarget::setupDepth(GpuWorker& worker, uint32_t w, uint32_t h) {
  RenderClearValue clear;
  clear.format = depthTargetFormat();
  // Matches the 1.0 that clearDepthTarget clears to, for the same reason as the colour value.
  clear.depthStencil = {1.0f, 0};
  createTextures(worker, w, h, depthTargetFormat(), RenderTextureUsage::DEPTH_TARGET, clear, "Render Target Depth #");
}

// Built once and reused until releaseGpuObjects drops it. The texture must already exist. Depth
// targets use the same framebuffer member, filled by setupDepthFramebuffer instead.
void RenderTarget::setupColorFramebuffer(GpuWorker& worker) {
  if (framebuffer != nullptr) {
    return;
  }
  const RenderTexture* attachments[] = {texture.get()};
  RenderFramebufferSpec framebufferSpec;
  framebufferSpec.colorAttachments = attachments;
  framebufferSpec.colorAttachmentsCount = 1;
  framebuffer = worker.device->createFramebuffer(framebufferSpec);
}

// Provides the colour attachment that accompanies the depth texture in its framebuffer. It takes
// the size and sample count of the depth texture because attachments of one framebuffer have to
// agree.
void RenderTarget::setupDummy(GpuWorker& worker) {
  if (dummyTexture != nullptr) {
    return;
  }
  RenderTextureSpec textureSpec;
  textureSpec.dimension = RenderTextureDimension::TEXTURE_2D;
  textureSpec.width = width;
  textureSpec.height = height;
  textureSpec.multisampling = multisampling;
  textureSpec.format = colorTargetFormat(highPrecision);
  textureSpec.usage = RenderTextureUsage::RENDER_TARGET;
  textureSpec.committed = true;
  dummyTexture = worker.device->createTexture(textureSpec);
  dummyTexture->setName("Render Target Dummy");
}

void RenderTarget::setupDepthFramebuffer(GpuWorker& worker) {
  setupDummy(worker);
  if (framebuffer != nullptr) {
    return;
  }
  const RenderTexture* attachments[] = {dummyTexture.get()};
  RenderFramebufferSpec framebufferSpec;
  framebufferSpec.colorAttachments = attachments;
  framebufferSpec.colorAttachmentsCount = 1;
  framebufferSpec.depthAttachment = texture.get();
  // Clears and draws through this framebuffer write depth, so the attachment cannot be read-only.
  framebufferSpec.depthAttachmentReadOnly = false;
  framebuffer = worker.device->createFramebuffer(framebufferSpec);
}

void RenderTarget::clearColorTarget(GpuWorker& worker) {
  setupColorFramebuffer(worker);
  RenderCommandList& list = *worker.commandList;
  auto& transitions = barrierScratch();
  transitions.push_back({texture.get(), RenderTextureState::COLOR_WRITE});
  issue(list, RenderStageMask::GRAPHICS, transitions);
  list.setFramebuffer(framebuffer.get());
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  list.clearColor(0, black);
  // The clear touched only the main texture, so a separate resolved texture is now out of date.
  needsResolve = true;
}

void RenderTarget::clearDepthTarget(GpuWorker& worker) {
  setupDepthFramebuffer(worker);
  RenderCommandList& list = *worker.commandList;
  auto& transitions = barrierScratch();
  transitions.push_back({texture.get(), RenderTextureState::DEPTH_WRITE});
  // The dummy is bound along with the depth texture, so it needs its own barrier although only
  // depth is cleared.
  transitions.push_back({dummyTexture.get(), RenderTextureState::COLOR_WRITE});
  issue(list, RenderStageMask::GRAPHICS, transitions);
  list.setFramebuffer(framebuffer.get());
  list.clearDepth(true, 1.0f);
  needsResolve = true;
}

namespace {

// The viewport and scissor of a native image of nativeWidth by nativeRows pixels from
// native row firstRow in a target of `resolutionScale`: drawn at the smaller of the two
// scales and centred along the axis the target is extended in.
void setNativeRegion(RenderCommandList& list, const std::array<float, 2>& resolutionScale, uint32_t nativeWidth,
                     uint32_t nativeRows, uint32_t firstRow) {
  const float sx = resolutionScale[0], sy = resolutionScale[1];
  const float g = static_cast<float>(nativeWidth), a = static_cast<float>(nativeRows), b = static_cast<float>(firstRow);
  RenderViewport viewport;
  if (sx > sy) {
    // With scales 3 and 2 and a 320x240 image, the target is 960 wide but the image is drawn 640
    // wide, starting at x = 480 - 320 = 160.
    viewport.x = (sx * g) / 2.0f - (sy * g) / 2.0f;
    viewport.y = sy * b;
    viewport.width = sy * g;
    viewport.height = sy * a;
  } else {
    viewport.x = 0.0f;
    // Centres the image vertically within its scaled band. With scales 2 and 3, 240 rows and first
    // row 10, the band starts at 30 and is 720 high, the image is 480 high, and y = 30 + 360 - 240
    // = 150. Equal scales also come here and reduce to sy * b.
    viewport.y = sy * b + (sy * a) / 2.0f - (sx * a) / 2.0f;
    viewport.width = sx * g;
    viewport.height = sx * a;
  }
  viewport.minDepth = 0.0f;
  viewport.maxDepth = 1.0f;
  // Rounding outwards keeps partly covered edge pixels inside the scissor when the viewport falls
  // on fractions.
  const RenderRect scissor = {static_cast<int32_t>(std::floor(viewport.x)),
                              static_cast<int32_t>(std::floor(viewport.y)),
                              static_cast<int32_t>(std::ceil(viewport.x + viewport.width)),
                              static_cast<int32_t>(std::ceil(viewport.y + viewport.height))};
  list.setViewports(&viewport, 1);
  list.setScissors(&scissor, 1);
}

}  // namespace

// Draws a recorded change over the existing contents, without clearing. The target's format
// selects the depth or colour pipeline and the matching framebuffer. The change must already have
// its drawSet, which is used without a check.
void RenderTarget::drawChanges(GpuWorker& worker, const FramebufferChange& change, uint32_t nativeWidth,
                               uint32_t nativeRows, uint32_t firstRow, const BuiltinShaderSet& shaderLibrary) {
  const bool depth = format == depthTargetFormat();
  const BuiltinPipeline& draw = depth ? shaderLibrary.fbChangesDrawDepth : shaderLibrary.fbChangesDrawColor;
  if (depth) {
    setupDepthFramebuffer(worker);
  } else {
    setupColorFramebuffer(worker);
  }
  RenderCommandList& list = *worker.commandList;
  auto& transitions = barrierScratch();
  transitions.push_back({texture.get(), depth ? RenderTextureState::DEPTH_WRITE : RenderTextureState::COLOR_WRITE});
  // Either texture may be absent, and a barrier is recorded only for those present.
  if (change.valueTexture != nullptr) {
    transitions.push_back({change.valueTexture.get(), RenderTextureState::SHADER_READ});
  }
  if (change.booleanTexture != nullptr) {
    transitions.push_back({change.booleanTexture.get(), RenderTextureState::SHADER_READ});
  }
  if (depth) {
    transitions.push_back({dummyTexture.get(), RenderTextureState::COLOR_WRITE});
  }
  issue(list, RenderStageMask::GRAPHICS, transitions);
  list.setFramebuffer(framebuffer.get());

  setNativeRegion(list, resolutionScale, nativeWidth, nativeRows, firstRow);
  list.setPipeline(draw.pipeline.get());
  list.setGraphicsPipelineLayout(draw.layout.get());
  const uint32_t constants[2] = {nativeWidth, nativeRows};
  list.setGraphicsPushConstants(0, constants);
  list.setGraphicsDescriptorSet(change.drawSet->descriptorSet(), 0);
  // No vertex buffer is bound, so the vertex shader has to produce the three vertices of the draw
  // by itself.
  list.setVertexBuffers(0, nullptr, 0, nullptr);
  list.drawInstanced(3, 1, 0, 0);
  needsResolve = true;
}

// For colour targets only, as it goes through clearColorTarget. That call also leaves the texture
// writable and its framebuffer bound, so neither is repeated here. No barrier is recorded for the
// input, so the caller must have made its resources readable beforehand. Parts of the target
// outside the image region stay black.
void RenderTarget::clearAndDrawDecoded(GpuWorker& worker, RenderDescriptorSet* input, uint8_t fmt, uint8_t siz,
                                       uint32_t nativeWidth, uint32_t nativeRows,
                                       const BuiltinShaderSet& shaderLibrary) {
  clearColorTarget(worker);
  RenderCommandList& list = *worker.commandList;
  setNativeRegion(list, resolutionScale, nativeWidth, nativeRows, 0);
  const BuiltinPipeline& draw = shaderLibrary.fbDecodeDrawColor;
  list.setPipeline(draw.pipeline.get());
  list.setGraphicsPipelineLayout(draw.layout.get());
  const uint32_t constants[4] = {nativeWidth, nativeRows, fmt, siz};
  list.setGraphicsPushConstants(0, constants);
  list.setGraphicsDescriptorSet(input, 0);
  list.setVertexBuffers(0, nullptr, 0, nullptr);
  list.drawInstanced(3, 1, 0, 0);
  needsResolve = true;
}

// Copies between kinds: a depth target reads source as colour, and a colour target reads it as
// depth. The rectangle is in this target's pixels. The source has to be a different target, since
// one texture cannot be written and sampled in the same draw.
void RenderTarget::copyFromTarget(GpuWorker& worker, RenderTarget& source, uint32_t x, uint32_t y, uint32_t w,
                                  uint32_t h, const BuiltinShaderSet& shaderLibrary) {
  const bool depth = format == depthTargetFormat();
  // The source's sample count, not this target's, picks the shader variant, because multisampled
  // textures are read differently in shaders.
  const bool multisampled = source.multisampling.sampleCount >= 2;
  const BuiltinPipeline& copy =
      depth ? (multisampled ? shaderLibrary.rtCopyColorToDepthMS : shaderLibrary.rtCopyColorToDepth)
            : (multisampled ? shaderLibrary.rtCopyDepthToColorMS : shaderLibrary.rtCopyDepthToColor);
  if (depth) {
    setupDepthFramebuffer(worker);
  } else {
    setupColorFramebuffer(worker);
  }
  // The set is cached on the source, so repeated copies from it reuse one set, and it disappears
  // together with the source's textures.
  if (source.copySourceSet == nullptr) {
    source.copySourceSet = std::make_unique<RenderTargetCopyLayoutSpec>(worker.device);
    source.copySourceSet->descriptorSet()->setTexture(source.copySourceSet->gInput, source.texture.get(),
                                                      RenderTextureState::SHADER_READ, source.textureView.get());
  }
  RenderCommandList& list = *worker.commandList;
  auto& transitions = barrierScratch();
  transitions.push_back({texture.get(), depth ? RenderTextureState::DEPTH_WRITE : RenderTextureState::COLOR_WRITE});
  transitions.push_back({source.texture.get(), RenderTextureState::SHADER_READ});
  if (depth) {
    transitions.push_back({dummyTexture.get(), RenderTextureState::COLOR_WRITE});
  }
  issue(list, RenderStageMask::GRAPHICS, transitions);
  list.setFramebuffer(framebuffer.get());
  setRegion(list, x, y, w, h);
  list.setPipeline(copy.pipeline.get());
  list.setGraphicsPipelineLayout(copy.layout.get());
  list.setGraphicsDescriptorSet(source.copySourceSet->descriptorSet(), 0);
  const uint32_t usesHDR = highPrecision ? 1 : 0;
  list.setGraphicsPushConstants(0, &usesHDR);
  list.setVertexBuffers(0, nullptr, 0, nullptr);
  list.drawInstanced(3, 1, 0, 0);
  needsResolve = true;
}

// Brings resolvedTexture up to date with the main texture, either by the hardware resolve command
// or by a shader draw. Repeated calls cost nothing until something is written again.
void RenderTarget::resolve(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary) {
  if (!needsResolve || resolvedTexture == nullptr) {
    return;
  }
  RenderCommandList& list = *worker.commandList;
  auto& transitions = barrierScratch();
  if (shaderLibrary.hardwareResolve) {
    transitions.push_back({texture.get(), RenderTextureState::RESOLVE_SOURCE});
    transitions.push_back({resolvedTexture.get(), RenderTextureState::RESOLVE_DEST});
    issue(list, RenderStageMask::COPY, transitions);
    list.resolveTexture(resolvedTexture.get(), texture.get());
  } else {
    transitions.push_back({texture.get(), RenderTextureState::SHADER_READ});
    transitions.push_back({resolvedTexture.get(), RenderTextureState::COLOR_WRITE});
    issue(list, RenderStageMask::GRAPHICS, transitions);
    if (resolveSourceSet == nullptr) {
      resolveSourceSet = std::make_unique<TextureCopyLayoutSpec>(worker.device);
      resolveSourceSet->descriptorSet()->setTexture(resolveSourceSet->gInput, texture.get(),
                                                    RenderTextureState::SHADER_READ, textureView.get());
    }
    resolveDraw(worker, resolveSourceSet->descriptorSet(), 0, 0, width, height, shaderLibrary);
  }
  needsResolve = false;
}

// Resolves the source's samples straight into this target's main texture, bypassing the source's
// own resolvedTexture. This target should be single-sampled: resolveDraw writes to the main
// texture only when there is no resolvedTexture, and the barrier here covers the main texture.
void RenderTarget::resolveFromTarget(GpuWorker& worker, RenderTarget& source, const BuiltinShaderSet& shaderLibrary) {
  // Only the overlap is resolved, so neither texture is exceeded: 640x480 into 800x400 covers
  // 640x400.
  const uint32_t w = std::min(source.width, width), h = std::min(source.height, height);
  RenderCommandList& list = *worker.commandList;
  auto& transitions = barrierScratch();
  if (shaderLibrary.hardwareResolve) {
    transitions.push_back({source.texture.get(), RenderTextureState::RESOLVE_SOURCE});
    transitions.push_back({texture.get(), RenderTextureState::RESOLVE_DEST});
    issue(list, RenderStageMask::COPY, transitions);
    const RenderRect rect{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    list.resolveTextureRegion(texture.get(), 0, 0, source.texture.get(), &rect);
  } else {
    transitions.push_back({source.texture.get(), RenderTextureState::SHADER_READ});
    transitions.push_back({texture.get(), RenderTextureState::COLOR_WRITE});
    issue(list, RenderStageMask::GRAPHICS, transitions);
    if (source.resolveSourceSet == nullptr) {
      source.resolveSourceSet = std::make_unique<TextureCopyLayoutSpec>(worker.device);
      source.resolveSourceSet->descriptorSet()->setTexture(source.resolveSourceSet->gInput, source.texture.get(),
                                                           RenderTextureState::SHADER_READ, source.textureView.get());
    }
    resolveDraw(worker, source.resolveSourceSet->descriptorSet(), 0, 0, w, h, shaderLibrary);
  }
  needsResolve = true;
  // The pixels now follow the source's scaling, so later native draws and downsampling on this
  // target must use the same values.
  resolutionScale = source.resolutionScale;
  downsampleFactor = source.downsampleFactor;
  horizontalMisalignment = source.horizontalMisalignment;
  downsampleMisalignment = source.downsampleMisalignment;
}

// Records the shader resolve shared by resolve and resolveFromTarget. It issues no barriers, so
// the caller must first make the source readable and the destination writable. The destination is
// resolvedTexture if there is one, otherwise the main texture.
void RenderTarget::resolveDraw(GpuWorker& worker, RenderDescriptorSet* sourceSet, uint32_t x, uint32_t y, uint32_t w,
                               uint32_t h, const BuiltinShaderSet& shaderLibrary) {
  const RenderFramebuffer* target = nullptr;
  if (resolvedTexture != nullptr) {
    if (resolvedFramebuffer == nullptr) {
      const RenderTexture* attachments[] = {resolvedTexture.get()};
      RenderFramebufferSpec framebufferSpec;
      framebufferSpec.colorAttachments = attachments;
      framebufferSpec.colorAttachmentsCount = 1;
      resolvedFramebuffer = worker.device->createFramebuffer(framebufferSpec);
    }
    target = resolvedFramebuffer.get();
  } else {
    setupColorFramebuffer(worker);
    target = framebuffer.get();
  }
  RenderCommandList& list = *worker.commandList;
  list.setFramebuffer(target);
  list.setPipeline(shaderLibrary.textureCopyMS.pipeline.get());
  list.setGraphicsPipelineLayout(shaderLibrary.textureCopyMS.layout.get());
  list.setVertexBuffers(0, nullptr, 0, nullptr);
  setRegion(list, x, y, w, h);
  list.setGraphicsDescriptorSet(sourceSet, 0);
  const float constants[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h)};
  list.setGraphicsPushConstants(0, constants);
  list.drawInstanced(3, 1, 0, 0);
}

// Shrinks the resolved image with a compute box filter into a texture that is kept between calls
// and rebuilt when the factor or the target's size changes.
void RenderTarget::downsample(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary) {
  // Must come before barrierScratch is called below, because resolve uses the same list for its
  // own barriers.
  resolve(worker, shaderLibrary);
  if (downsampledFactor != downsampleFactor) {
    downsampledTexture.reset();
    downsampledFactor = 0;
  }
  // Guards the divisions against a factor of 0. Division truncates, so a width of 1281 at factor 2
  // gives 640, and the texture is kept at least one pixel in each direction.
  const uint32_t factor = std::max(downsampleFactor, 1u);
  const uint32_t dw = std::max(1u, width / factor), dh = std::max(1u, height / factor);
  if (downsampledTexture == nullptr) {
    RenderTextureSpec textureSpec =
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, dw, dh, 1, 1, colorTargetFormat(highPrecision),
                          RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS);
    textureSpec.committed = false;
    downsampledTexture = worker.device->createTexture(textureSpec);
    downsampledTexture->setName("Render Target Downsampled");
    // Stores the unclamped factor, since that is what the comparison at the next call uses.
    downsampledFactor = downsampleFactor;
  }
  if (downsampleSet == nullptr) {
    downsampleSet = std::make_unique<BoxFilterLayoutSpec>(worker.device);
  }
  // Both bindings are written on each call, because the set outlives a downsampled texture that
  // was replaced after a change of factor.
  RenderDescriptorSet* set = downsampleSet->descriptorSet();
  set->setTexture(downsampleSet->gInput, getResolvedTexture(), RenderTextureState::SHADER_READ);
  set->setTexture(downsampleSet->gOutput, downsampledTexture.get(), RenderTextureState::GENERAL);
  RenderCommandList& list = *worker.commandList;
  auto& transitions = barrierScratch();
  transitions.push_back({getResolvedTexture(), RenderTextureState::SHADER_READ});
  transitions.push_back({downsampledTexture.get(), RenderTextureState::GENERAL});
  issue(list, RenderStageMask::COMPUTE, transitions);
  list.setPipeline(shaderLibrary.boxFilter.pipeline.get());
  list.setComputePipelineLayout(shaderLibrary.boxFilter.layout.get());
  const uint32_t constants[6] = {width, height, downsampleFactor, downsampleFactor, downsampleMisalignment, 0};
  list.setComputePushConstants(0, constants);
  list.setComputeDescriptorSet(set, 0);
  // For a 640x480 result this dispatches 80 by 60 groups.
  list.dispatch(groupsFor(width / factor), groupsFor(height / factor), 1);
}

}  // namespace Vyre
