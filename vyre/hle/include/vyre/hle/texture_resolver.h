#pragma once

// What the State asks of the texture side: whether a pack replaces a texture hashed
// from guest memory, and, at every full sync, each texture tile resolved to its
// texture key (new textures requested from the texture cache), a wait for those
// uploads, and the eviction of textures that went unused. The texture cache implements
// it; without one the State keeps the keys it has and knows the hashes it was told.

#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "vyre/hle/draw_call.h"

namespace Vyre {

class TextureResolver {
 public:
  virtual ~TextureResolver() = default;
  virtual bool hasReplacement(uint64_t hash) = 0;
  // The key of one tile that samples TMEM, with the loads before it replayed into
  // `tmem` (4096 bytes); `stamp` is the identifier of the workload being closed.
  virtual uint64_t resolveTile(const uint8_t* tmem, const DrawCallTile& tile, uint64_t stamp) = 0;
  // The hash of the palette a colour-indexed tile that reads a framebuffer copy takes
  // from `tmem` (its 256 bytes at 2048 + palette x 128 for 4-bit tiles, the 2048 at 2048
  // otherwise), its TMEM bytes requested raw so the reinterpretation can read them; 0
  // when no cache can hold them.
  virtual uint64_t resolvePalette(const uint8_t* tmem, const DrawCallTile& tile, uint64_t stamp) = 0;
  // The textures requested since the last wait are in the cache.
  virtual void waitForUploads() = 0;
  // Once per full sync with the workload counter: textures unused for too long leave
  // the cache and are requested afresh when drawn again.
  virtual void evictStaleTextures(uint64_t current) = 0;
};

// The State's own resolver, serving until a texture cache is set up: it knows the
// hashes it is told and resolves every tile to the key it already has.
class KnownTextureHashes final : public TextureResolver {
 public:
  bool hasReplacement(uint64_t hash) override {
    std::lock_guard lock(mutex_);
    return hashes_.count(hash) != 0;
  }
  uint64_t resolveTile(const uint8_t*, const DrawCallTile& tile, uint64_t) override { return tile.key; }
  uint64_t resolvePalette(const uint8_t*, const DrawCallTile&, uint64_t) override { return 0; }
  void waitForUploads() override {}
  void evictStaleTextures(uint64_t) override {}
  void addKnownHash(uint64_t hash) {
    std::lock_guard lock(mutex_);
    hashes_.insert(hash);
  }

 private:
  std::mutex mutex_;
  std::unordered_set<uint64_t> hashes_;
};

}  // namespace Vyre
