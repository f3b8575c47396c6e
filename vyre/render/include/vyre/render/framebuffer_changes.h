#pragma once

// Decoded guest framebuffer contents on their way into render targets: a change holds
// one image of colours (or depths) and one of per-pixel changed flags, with the
// descriptor sets through which the decode programs write them and the change draw
// reads them. A pool reuses its changes by kind and size and frees none before it dies.

#include <cstdint>
#include <map>
#include <memory>

#include "vyre/render/gpu_worker.h"
#include "vyre/shaders/layout_specs.h"

namespace Vyre {

struct FramebufferChange {
  static constexpr uint32_t kColor = 0;
  static constexpr uint32_t kDepth = 1;

  uint64_t id = 0;
  uint32_t kind = kColor;
  uint32_t width = 0;   // a multiple of 32
  uint32_t height = 0;  // a multiple of 32
  std::unique_ptr<RenderTexture> valueTexture;
  std::unique_ptr<RenderTexture> booleanTexture;
  std::unique_ptr<FbChangesDrawLayoutSpec> drawSet;
  std::unique_ptr<FbReadOutputLayoutSpec> writeSet;
  bool inUse = false;
};

class FramebufferChangePool {
 public:
  // The first free change of this kind and rounded size, or a new one; marked in use.
  FramebufferChange& create(GpuWorker& worker, bool depth, uint32_t width, uint32_t height, bool usesHDR);
  FramebufferChange* find(uint64_t id);
  void release(uint64_t id);
  void reset();
  size_t size() const { return changes_.size(); }

 private:
  uint64_t nextId_ = 1;
  std::map<uint64_t, FramebufferChange> changes_;
};

}  // namespace Vyre
