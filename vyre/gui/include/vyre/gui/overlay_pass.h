#pragma once

// Drawing over the presented frame: lists of textured, coloured 2D triangles in window
// pixels (the front end's menu bar, as its interface library produces them) recorded
// into the frame's command list after the VI picture, so that one presenter shows both.
// The overlay's one texture is its font image.

#include <cstdint>
#include <memory>
#include <vector>

#include "vyre/gpu/render_interface.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {

struct OverlayVertex {
  float position[2];
  float uv[2];
  uint32_t colour;  // red in the lowest byte
};
static_assert(sizeof(OverlayVertex) == 20);

// One draw: indices [indexOffset, indexOffset + indexCount) added to vertexOffset, cut
// to the clip rectangle (left, top, right, bottom in display coordinates).
struct OverlayCommand {
  float clip[4] = {};
  uint32_t indexOffset = 0;
  uint32_t indexCount = 0;
  uint32_t vertexOffset = 0;
};

struct OverlayFrame {
  float displayPos[2] = {0, 0};
  float displaySize[2] = {0, 0};
  std::vector<OverlayVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<OverlayCommand> commands;
};

struct OverlayImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
};

class OverlayPass {
 public:
  OverlayPass(RenderDevice* device, RenderShaderEncoding format);
  ~OverlayPass();
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  // The texture the frames sample; uploaded by the next draw.
  void setImage(const OverlayImage& image);
  // Records the frame into `list`, whose framebuffer is set; frames of another display
  // size are scaled to the framebuffer.
  void draw(RenderCommandList& list, const RenderFramebuffer& framebuffer, const OverlayFrame& frame);

 private:
  void uploadImage(RenderCommandList& list);
  void ensureCapacity(std::unique_ptr<RenderBuffer>& buffer, uint64_t& capacity, uint64_t bytes, RenderFlags usage);

  RenderDevice* device_;
  std::unique_ptr<RenderSampler> sampler_;
  std::unique_ptr<VideoInterfaceLayoutSpec> set_;
  std::unique_ptr<RenderPipelineLayout> layout_;
  std::unique_ptr<RenderPipeline> pipeline_;
  std::unique_ptr<RenderTexture> texture_;
  std::unique_ptr<RenderBuffer> imageStaging_;
  OverlayImage pendingImage_;
  bool imagePending_ = false;
  std::unique_ptr<RenderBuffer> vertices_;
  std::unique_ptr<RenderBuffer> indices_;
  uint64_t vertexCapacity_ = 0;
  uint64_t indexCapacity_ = 0;
};

}  // namespace Vyre
