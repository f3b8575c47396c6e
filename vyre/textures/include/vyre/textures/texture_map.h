#pragma once

// The texture cache's tables: the cached textures by slot, with their recency and the
// replacement images applied to them, and the replacement images loaded from packs with
// their use counts and the memory they take. Every operation here runs with the cache
// mutex held.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vyre/textures/file_system.h"
#include "vyre/textures/pack_loading.h"
#include "vyre/textures/replacement_entry.h"
#include "vyre/textures/texture.h"
#include "vyre/textures/texture_database.h"

namespace Vyre {

// XXH3-64 of the pack index (4 little-endian bytes) followed by the path.
uint64_t replacementKey(uint32_t packIndex, const std::string& path);

class ReplacementMap {
 public:
  struct LoadedReplacement {
    uint32_t packIndex = 0;
    std::string path;
    std::unique_ptr<Texture> texture;
    uint32_t useCount = 0;
    std::list<Texture*>::iterator idlePosition;
  };

  // Counts one more texture-map slot that shows an evictable replacement.
  void markUsed(Texture* replacement);
  void releaseReplacement(Texture* replacement);
  // Enters a loaded image; an evictable one starts idle and counts as cached.
  void registerReplacement(std::unique_ptr<Texture> replacement, uint32_t packIndex, const std::string& path,
                           bool evictable);
  Texture* findLoaded(uint32_t packIndex, const std::string& path) const;
  // Drops idle evictable images, the oldest released first, while more is cached than
  // the budget allows; their records go to `deletionQueue`.
  void evictOverBudget(std::vector<std::unique_ptr<Texture>>& deletionQueue);

  std::unordered_map<uint64_t, LoadedReplacement> loadedReplacements;
  std::unordered_map<const Texture*, uint64_t> replacementByTexture;  // evictable ones only
  std::list<Texture*> idleReplacements;                               // most recently released first
  std::vector<uint32_t> hashVersions;                                 // of the loaded packs, ascending
  std::vector<uint32_t> packHashVersions;
  std::vector<ReplacementResolvedMap> packResolved;
  std::vector<ReplacementPathSet> packRequestedPaths;

  // Of the loaded packs (pack loading): their list and file systems, the low-mip
  // stand-ins by image path (each with whether it has been moved to the shader-read
  // layout), the cached textures waiting for a streamed path, and which load this is.
  struct LowMipTexture {
    std::unique_ptr<Texture> texture;
    bool transitioned = false;
  };
  std::vector<PackEntry> packs;
  std::vector<std::shared_ptr<FileSystem>> packFileSystems;
  std::unordered_map<std::string, LowMipTexture> lowMipTextures;
  std::vector<std::unordered_multimap<std::string, ReplacementCheck>> packPendingTextures;
  uint64_t packGeneration = 0;  // grows with every load and drop: results of another are stale
  // The database of the single folder pack, for editing; only its defaults otherwise.
  TextureDatabase database;
  bool editable = false;
  uint64_t usedBytes = 0;
  uint64_t cachedBytes = 0;
  uint64_t budgetBytes = 0;
};

// What a lookup reports about a cached texture.
struct TextureLookup {
  uint32_t index = 0;
  float scale[2] = {1.0f, 1.0f};
  uint32_t size[3] = {};  // width, height, depth (or the replacement's mip count)
  bool hasReplacement = false;
  bool hasMipmaps = false;
  bool halfShift = false;
};

class TextureMap {
 public:
  struct RecencyEntry {
    uint32_t slot = 0;
    uint64_t stamp = 0;  // the workload of the last use
  };
  using SlotSize = std::array<uint32_t, 3>;

  bool lookup(uint64_t hash, uint64_t stamp, TextureLookup& result);
  void add(uint64_t hash, uint64_t stamp, std::unique_ptr<Texture> texture);
  // Evicts the slots that went unused for longer than their grace period: 8 workloads,
  // or as many as they had been in use, up to 128.
  bool evictStaleTextures(uint64_t current, std::vector<uint64_t>& evictedHashes);
  void applyReplacement(uint64_t hash, Texture* replacement, bool halfShift, bool counted);
  uint32_t slotCount() const { return static_cast<uint32_t>(slotTextures.size()); }

  std::unordered_map<uint64_t, uint32_t> hashToIndex;
  std::vector<std::unique_ptr<Texture>> slotTextures;
  std::vector<SlotSize> slotSizes;
  std::vector<Texture*> slotReplacements;
  std::vector<SlotSize> slotReplacementSizes;
  std::vector<bool> slotReplacementHalfShift;
  std::vector<bool> slotReplacementCounted;
  std::vector<std::array<float, 2>> slotReplacementScales;
  std::vector<uint64_t> slotHashes;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> slotVersions;
  std::vector<uint64_t> slotStamps;
  uint32_t generation = 0;
  std::list<RecencyEntry> recency;  // most recently used first
  std::vector<std::list<RecencyEntry>::iterator> recencyPositions;
  std::vector<std::unique_ptr<Texture>> deletionQueue;
  ReplacementMap replacementMap;
  bool replacementsEnabled = true;

 private:
  void touch(uint32_t slot, uint64_t stamp);
  void clearReplacement(uint32_t slot);
};

}  // namespace Vyre
