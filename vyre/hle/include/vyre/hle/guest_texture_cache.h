#pragma once

// The part of the texture cache the display-list side asks: which texture hashes are
// known. The cache's textures, uploads and replacement packs live elsewhere.

#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace Vyre {

// The texture cache's lookup of known texture hashes (cached textures and loaded
// replacements), shared between the display-list thread and the cache's own threads.
class GuestTextureCache {
 public:
  bool contains(uint64_t hash) const {
    std::lock_guard lock(mutex_);
    return hashes_.count(hash) != 0;
  }
  void addKnownHash(uint64_t hash) {
    std::lock_guard lock(mutex_);
    hashes_.insert(hash);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_set<uint64_t> hashes_;
};

}  // namespace Vyre
