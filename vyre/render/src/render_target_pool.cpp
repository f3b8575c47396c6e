/*
 * Keeps two keyed caches for drawing surfaces. The pool hands out one render target per key, built
 * on first request, unless an override registered for that key takes its place. The framebuffer
 * cache builds device framebuffers over colour and depth targets and rebuilds an entry when a
 * target pointer or its generation counter differs from what the entry recorded. Entries hold raw
 * target pointers, so forgetTarget has to be called for a target that goes away.
 */
#include "vyre/render/render_target_pool.h"

#include <xxhash.h>

namespace Vyre {

// The hash runs over the raw bytes of the key, padding included, so keys that compare equal must
// also be equal byte for byte.
uint64_t hashRenderTargetKey(const RenderTargetKey& key) { return XXH3_64bits(&key, sizeof key); }

uint64_t hashFramebufferKey(const FramebufferCacheKey& key) { return XXH3_64bits(&key, sizeof key); }

RenderTargetPool::RenderTargetPool() {
  targets_.max_load_factor(1.0f);
  targets_.reserve(8);
}

RenderTarget& RenderTargetPool::get(const RenderTargetKey& key, bool ignoreOverrides) {
  if (!ignoreOverrides) {
    if (const auto found = overrides_.find(key); found != overrides_.end()) {
      // An override is a borrowed pointer: it must outlive its registration, and no pooled target
      // is created for the key here.
      return *found->second;
    }
  }
  // Indexing inserts a null slot for a new key, and null is the signal to build. Targets already
  // in the map keep the sampling and precision they were built with.
  std::unique_ptr<RenderTarget>& target = targets_[key];
  if (target == nullptr) {
    target = std::make_unique<RenderTarget>(key.address, key.kind, multisampling_, highPrecision_);
  }
  return *target;
}

void RenderTargetPool::setOverride(const RenderTargetKey& key, RenderTarget* target) { overrides_[key] = target; }

void RenderTargetPool::removeOverride(const RenderTargetKey& key) { overrides_.erase(key); }

// Overrides stay registered; references that get returned to pooled targets end here.
void RenderTargetPool::destroyAll() { targets_.clear(); }

FramebufferCache::FramebufferCache(RenderDevice* device) : device_(device) {
  entries_.max_load_factor(1.0f);
  entries_.reserve(8);
}

FramebufferCacheEntry& FramebufferCache::get(const FramebufferCacheKey& key, RenderTarget* colourTarget,
                                             RenderTarget* depthTarget) {
  FramebufferCacheEntry& entry = entries_[key];
  // A missing target counts as generation 0. The pointer comparison below still tells it apart
  // from a real target at generation 0.
  const uint64_t colourGeneration = colourTarget != nullptr ? colourTarget->generation : 0;
  const uint64_t depthGeneration = depthTarget != nullptr ? depthTarget->generation : 0;
  const bool built = entry.framebuffer != nullptr;
  if (built && entry.colourTarget == colourTarget && entry.depthTarget == depthTarget &&
      entry.colourGeneration == colourGeneration && entry.depthGeneration == depthGeneration) {
    return entry;
  }
  entry.key = key;
  entry.colourTarget = colourTarget;
  entry.depthTarget = depthTarget;
  entry.colourGeneration = colourGeneration;
  entry.depthGeneration = depthGeneration;
  const RenderTexture* colour[] = {colourTarget != nullptr ? colourTarget->texture.get() : nullptr};
  RenderFramebufferSpec framebufferSpec;
  framebufferSpec.colorAttachments = colour;
  framebufferSpec.colorAttachmentsCount = colourTarget != nullptr ? 1 : 0;
  framebufferSpec.depthAttachment = depthTarget != nullptr ? depthTarget->texture.get() : nullptr;
  framebufferSpec.depthAttachmentReadOnly = false;
  entry.framebuffer = device_->createFramebuffer(framebufferSpec);
  // Cleared first because the new combination may have no depth target, and the old read-only
  // framebuffer would otherwise remain in the entry.
  entry.readOnlyDepthFramebuffer.reset();
  if (depthTarget != nullptr) {
    framebufferSpec.depthAttachmentReadOnly = true;
    entry.readOnlyDepthFramebuffer = device_->createFramebuffer(framebufferSpec);
  }
  return entry;
}

void FramebufferCache::forgetTarget(const RenderTarget* target) {
  std::erase_if(entries_, [target](const auto& item) {
    return item.second.colourTarget == target || item.second.depthTarget == target;
  });
}

}  // namespace Vyre
