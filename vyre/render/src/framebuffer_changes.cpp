/*
 * Keeps a pool of texture pairs, one for changed values and one for a per-pixel flag, with the
 * descriptor sets that write them and draw from them. create hands out a free entry of the same
 * kind and rounded size or builds a new one, and the entry's id is the handle for find and
 * release. Releasing only marks an entry as free, so its textures and sets live on for the next
 * user.
 */
#include "vyre/render/framebuffer_changes.h"

#include "vyre/shaders/target_formats.h"

namespace Vyre {

namespace {

// 1 and 32 give 32, 33 gives 64; 0 wraps around and stays 0. Rounding lets framebuffers of nearly
// the same size share entries.
uint32_t roundUpTo32(uint32_t value) { return ((value - 1) & ~31u) + 32; }

}  // namespace

FramebufferChange& FramebufferChangePool::create(GpuWorker& worker, bool depth, uint32_t width, uint32_t height,
                                                 bool usesHDR) {
  const uint32_t kind = depth ? FramebufferChange::kDepth : FramebufferChange::kColor;
  const uint32_t w = roundUpTo32(width), h = roundUpTo32(height);
  for (auto& [id, change] : changes_) {
    if (!change.inUse && change.kind == kind && change.width == w && change.height == h) {
      // A reused entry keeps its id and whatever its textures last held.
      change.inUse = true;
      return change;
    }
  }
  const uint64_t id = nextId_++;
  FramebufferChange& change = changes_[id];
  change.id = id;
  change.kind = kind;
  change.width = w;
  change.height = h;
  change.inUse = true;
  const RenderFlags usage = RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS;
  const RenderPixelFormat valueFormat = depth ? RenderPixelFormat::R32_FLOAT : colorTargetFormat(usesHDR);
  change.valueTexture = worker.device->createTexture(
      RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, w, h, 1, 1, valueFormat, usage));
  change.booleanTexture = worker.device->createTexture(
      RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, w, h, 1, 1, RenderPixelFormat::R8_UINT, usage));
  change.drawSet = std::make_unique<FbChangesDrawLayoutSpec>(worker.device);
  change.writeSet = std::make_unique<FbReadOutputLayoutSpec>(worker.device);
  RenderDescriptorSet* draw = change.drawSet->descriptorSet();
  // The one value texture is bound to both the colour and the depth slot, here and in the write
  // set; the entry's kind tells which of them carries meaning.
  draw->setTexture(change.drawSet->gColor, change.valueTexture.get(), RenderTextureState::SHADER_READ);
  draw->setTexture(change.drawSet->gDepth, change.valueTexture.get(), RenderTextureState::SHADER_READ);
  draw->setTexture(change.drawSet->gBoolean, change.booleanTexture.get(), RenderTextureState::SHADER_READ);
  RenderDescriptorSet* write = change.writeSet->descriptorSet();
  // The write set expects the same textures in another state than the draw set, so they need a
  // transition between writing and drawing.
  write->setTexture(change.writeSet->gOutputChangeColor, change.valueTexture.get(), RenderTextureState::GENERAL);
  write->setTexture(change.writeSet->gOutputChangeDepth, change.valueTexture.get(), RenderTextureState::GENERAL);
  write->setTexture(change.writeSet->gOutputChangeBoolean, change.booleanTexture.get(), RenderTextureState::GENERAL);
  return change;
}

FramebufferChange* FramebufferChangePool::find(uint64_t id) {
  const auto it = changes_.find(id);
  return it == changes_.end() ? nullptr : &it->second;
}

// An unknown id is ignored.
void FramebufferChangePool::release(uint64_t id) {
  if (FramebufferChange* change = find(id)) {
    change->inUse = false;
  }
}

// Frees the entries for reuse without dropping them, so find still returns them by their old ids.
void FramebufferChangePool::reset() {
  for (auto& [id, change] : changes_) {
    change.inUse = false;
  }
}

}  // namespace Vyre
