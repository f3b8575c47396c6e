#pragma once

// Render targets found by what they stand for (a guest image's address, row length,
// pixel size and kind), created on first request and never evicted one by one; and
// the framebuffers that bind a colour and a depth target together for drawing. Both
// maps compare whole keys (their hash only picks the bucket). Neither has a lock: one
// thread uses each at a time.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "vyre/render/render_target.h"

namespace Vyre {

struct RenderTargetKey {
  uint32_t address = 0;
  uint32_t width = 0;
  uint32_t siz = 0;
  uint32_t kind = 0;
  bool operator==(const RenderTargetKey&) const = default;
};
static_assert(sizeof(RenderTargetKey) == 16);

// XXH3-64, seed 0, over the key's bytes.
uint64_t hashRenderTargetKey(const RenderTargetKey& key);

struct RenderTargetKeyHash {
  size_t operator()(const RenderTargetKey& key) const { return hashRenderTargetKey(key); }
};

class RenderTargetPool {
 public:
  RenderTargetPool();
  // The override of the key unless ignored; otherwise the pool's own target, created
  // (empty) on first request. Never null.
  RenderTarget& get(const RenderTargetKey& key, bool ignoreOverrides);
  void setOverride(const RenderTargetKey& key, RenderTarget* target);
  void removeOverride(const RenderTargetKey& key);
  void setMultisampling(const RenderMultisampling& value) { multisampling_ = value; }
  void setHighPrecision(bool value) { highPrecision_ = value; }
  const RenderMultisampling& multisampling() const { return multisampling_; }
  bool highPrecision() const { return highPrecision_; }
  // Destroys every owned target; overrides stay.
  void destroyAll();
  size_t size() const { return targets_.size(); }

 private:
  std::unordered_map<RenderTargetKey, std::unique_ptr<RenderTarget>, RenderTargetKeyHash> targets_;
  std::unordered_map<RenderTargetKey, RenderTarget*, RenderTargetKeyHash> overrides_;
  RenderMultisampling multisampling_;
  bool highPrecision_ = false;
};

struct FramebufferCacheKey {
  RenderTargetKey colourKey;  // all zero without a colour target
  RenderTargetKey depthKey;   // all zero without a depth target
  uint32_t discriminator = 0;
  bool operator==(const FramebufferCacheKey&) const = default;
};
static_assert(sizeof(FramebufferCacheKey) == 36);

uint64_t hashFramebufferKey(const FramebufferCacheKey& key);

struct FramebufferCacheKeyHash {
  size_t operator()(const FramebufferCacheKey& key) const { return hashFramebufferKey(key); }
};

struct FramebufferCacheEntry {
  FramebufferCacheKey key;
  RenderTarget* colourTarget = nullptr;
  RenderTarget* depthTarget = nullptr;
  std::unique_ptr<RenderFramebuffer> framebuffer;
  std::unique_ptr<RenderFramebuffer> readOnlyDepthFramebuffer;  // only with a depth target
  uint64_t colourGeneration = 0;
  uint64_t depthGeneration = 0;
};

class FramebufferCache {
 public:
  explicit FramebufferCache(RenderDevice* device);
  // The entry of the key, with framebuffers built on these targets. An entry built
  // on other targets, or on textures these targets have since made anew, is rebuilt.
  FramebufferCacheEntry& get(const FramebufferCacheKey& key, RenderTarget* colourTarget, RenderTarget* depthTarget);
  void forgetTarget(const RenderTarget* target);
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  RenderDevice* device_;
  std::unordered_map<FramebufferCacheKey, FramebufferCacheEntry, FramebufferCacheKeyHash> entries_;
};

}  // namespace Vyre
