#pragma once

// The display-list side's requests to the texture cache: each texture hash is asked
// for once while it stays cached (evicted hashes are forgotten and asked for again),
// and while dumping is on every new texture is written once into the dump folder.
// Everything here runs on the thread that builds workloads; nothing is locked.

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "vyre/hle/rdp_types.h"
#include "vyre/hle/texture_resolver.h"

namespace Vyre {

class GuestTextureCache;

class TextureRequestTracker {
 public:
  // A texture decoded from TMEM; answers its (current-version) hash.
  uint64_t requestTmemTexture(const uint8_t* tmem, const TileDescriptor& tile, GuestTextureCache& cache, uint64_t stamp,
                              uint16_t width, uint16_t height, uint32_t tlut);
  // A range of TMEM that the renderer samples as raw bytes; the whole image is uploaded.
  uint64_t requestRawTmemTexture(const uint8_t* tmem, const TileDescriptor& tile, GuestTextureCache& cache,
                                 uint64_t stamp, uint16_t rawOffset, uint16_t rawSize, uint16_t width, uint16_t height,
                                 uint32_t tlut);
  // A hash known from before (no bytes), so that its replacement is found again.
  void requestKnownTexture(GuestTextureCache& cache, uint64_t stamp, uint16_t width, uint16_t height, uint64_t hash);
  void forgetEvicted(const std::vector<uint64_t>& evictedHashes);

  // Dumping is on while the dump folder is not empty. Starting reads the names of the
  // dumps already in the folder, so that none is written twice.
  void startDumping(const std::filesystem::path& folder);
  void stopDumping() { dumpFolder.clear(); }
  void dumpTexture(uint64_t hash, const uint8_t* tmem, const TileDescriptor& tile, uint16_t width, uint16_t height,
                   uint32_t tlut);

  std::set<uint64_t> requestedHashes;
  std::set<uint64_t> dumpedHashes;
  uint32_t dumpCounter = 0;
  uint32_t dumpsWritten = 0;
  std::filesystem::path dumpFolder;
};

// The State's texture side once a texture cache exists: tiles resolved through the
// request tracker, the wait for uploads and the eviction with its forgetting.
class CachedTextureResolver final : public TextureResolver {
 public:
  explicit CachedTextureResolver(GuestTextureCache& cache) : cache_(cache) {}
  bool hasReplacement(uint64_t hash) override;
  uint64_t resolveTile(const uint8_t* tmem, const DrawCallTile& tile, uint64_t stamp) override;
  uint64_t resolvePalette(const uint8_t* tmem, const DrawCallTile& tile, uint64_t stamp) override;
  void waitForUploads() override;
  void evictStaleTextures(uint64_t current) override;

  TextureRequestTracker& tracker() { return tracker_; }

 private:
  GuestTextureCache& cache_;
  TextureRequestTracker tracker_;
  std::vector<uint64_t> evictedHashes_;
};

// The tile descriptor of a draw-call tile, as the hash and the decode read it.
TileDescriptor tileDescriptorOf(const DrawCallTile& tile);
// The TLUT type bits of the other mode (0, 0x4000, 0x8000 or 0xC000) of a tile.
inline uint32_t tlutBitsOf(const DrawCallTile& tile) { return uint32_t{tile.tlutType & 3u} << 14; }

}  // namespace Vyre
