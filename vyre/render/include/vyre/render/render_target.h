#pragma once

// The GPU image that stands for one guest colour image or depth buffer at the
// renderer's resolution scale. It owns its textures, views, framebuffers and the
// descriptor sets that read it, and records its own clears, decoded-content draws,
// resolves and downsampling into the command list of the worker it is handed. Targets
// only grow; each growth makes every GPU object anew and counts a new generation.
// One thread uses a target at a time; its pool's owner serialises that.

#include <array>
#include <cstdint>
#include <memory>

#include "vyre/gpu/render_interface.h"
#include "vyre/render/gpu_worker.h"
#include "vyre/shaders/builtin_shader_set.h"

namespace Vyre {

struct FramebufferChange;

// The horizontal scale that makes a target of `width` native pixels an even number of
// pixels wide (at most kMaxSize); the vertical scale is kept.
std::array<float, 4> evenScaleX(uint32_t width, std::array<float, 4> scale);
struct ScaledTargetSize {
  uint32_t width = 1, height = 1;
  uint32_t horizontalMisalignment = 0;  // where the native pixel grid starts, in target pixels
};
ScaledTargetSize scaledTargetSize(uint32_t nativeWidth, uint32_t nativeHeight, const std::array<float, 4>& scale);

class RenderTarget {
 public:
  static constexpr uint32_t kColor = 1;
  static constexpr uint32_t kDepth = 2;
  static constexpr uint32_t kMaxSize = 16384;

  RenderTarget(uint32_t address, uint32_t kind, const RenderMultisampling& multisampling, bool highPrecision);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  RenderTexture* getResolvedTexture() const { return resolvedTexture ? resolvedTexture.get() : texture.get(); }
  RenderTextureView* getResolvedTextureView() const {
    return resolvedTexture ? resolvedTextureView.get() : textureView.get();
  }
  bool isEmpty() const { return texture == nullptr; }
  void markForResolve() { needsResolve = true; }

  // Grows to at least (newWidth, newHeight); true when the textures were made anew.
  bool resize(GpuWorker& worker, uint32_t newWidth, uint32_t newHeight);
  void setupColor(GpuWorker& worker, uint32_t w, uint32_t h);
  void setupDepth(GpuWorker& worker, uint32_t w, uint32_t h);
  void setupColorFramebuffer(GpuWorker& worker);
  void setupDummy(GpuWorker& worker);
  void setupDepthFramebuffer(GpuWorker& worker);

  void clearColorTarget(GpuWorker& worker);
  void clearDepthTarget(GpuWorker& worker);
  // Draws the changed pixels of a decoded guest image of nativeWidth by nativeRows
  // pixels, starting at native row firstRow, scaled into the target.
  void drawChanges(GpuWorker& worker, const FramebufferChange& change, uint32_t nativeWidth, uint32_t nativeRows,
                   uint32_t firstRow, const BuiltinShaderSet& shaderLibrary);
  // clearColorTarget, then as drawChanges for a colour target and a change of every
  // pixel, decoded where it is drawn from the elements of `input`
  // (FramebufferRecord::uploadForDraw) of format `fmt` and size `siz`: the same pixels,
  // in one render pass and without the decoded change images.
  void clearAndDrawDecoded(GpuWorker& worker, RenderDescriptorSet* input, uint8_t fmt, uint8_t siz,
                           uint32_t nativeWidth, uint32_t nativeRows, const BuiltinShaderSet& shaderLibrary);
  // Takes (x, y, w, h) of a target of the other kind: a colour target from a depth
  // target, or a depth target from a colour target, through the guest's 16-bit formats.
  void copyFromTarget(GpuWorker& worker, RenderTarget& source, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                      const BuiltinShaderSet& shaderLibrary);
  void resolve(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary);
  // Resolves a multisampled target of another entry into this single-sampled one (as
  // much as both hold) and takes its scale and misalignments.
  void resolveFromTarget(GpuWorker& worker, RenderTarget& source, const BuiltinShaderSet& shaderLibrary);
  // Draws sourceSet's multisampled image resolved into (x, y, w, h).
  void resolveDraw(GpuWorker& worker, RenderDescriptorSet* sourceSet, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                   const BuiltinShaderSet& shaderLibrary);
  // The image divided by downsampleFactor into downsampledTexture, left in GENERAL
  // state (the caller moves it to SHADER_READ before sampling it).
  void downsample(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary);

  std::unique_ptr<RenderTexture> texture;
  std::unique_ptr<RenderTexture> resolvedTexture;
  std::unique_ptr<RenderTextureView> textureView;
  std::unique_ptr<RenderTextureView> resolvedTextureView;
  std::unique_ptr<RenderTexture> downsampledTexture;
  uint32_t downsampledFactor = 0;
  std::unique_ptr<RenderTexture> dummyTexture;
  std::unique_ptr<RenderFramebuffer> framebuffer;
  std::unique_ptr<RenderFramebuffer> resolvedFramebuffer;
  RenderMultisampling multisampling;
  RenderPixelFormat format;
  std::unique_ptr<RenderTargetCopyLayoutSpec> copySourceSet;
  std::unique_ptr<TextureCopyLayoutSpec> samplingSet;
  std::unique_ptr<TextureCopyLayoutSpec> resolveSourceSet;
  std::unique_ptr<BoxFilterLayoutSpec> downsampleSet;
  std::unique_ptr<FbWriteInputLayoutSpec> readbackSet;  // the readback programs' input
  uint32_t address;
  uint32_t width = 0;
  uint32_t height = 0;
  uint64_t generation = 0;
  uint32_t kind;
  std::array<float, 2> resolutionScale = {1.0f, 1.0f};
  uint32_t downsampleFactor = 1;
  uint32_t horizontalMisalignment = 0;
  uint32_t downsampleMisalignment = 0;
  bool needsResolve = false;
  bool highPrecision;

 private:
  void releaseGpuObjects();
  void createTextures(GpuWorker& worker, uint32_t w, uint32_t h, RenderPixelFormat textureFormat, RenderFlags usage,
                      const RenderClearValue& clearValue, const char* name);
};

}  // namespace Vyre
