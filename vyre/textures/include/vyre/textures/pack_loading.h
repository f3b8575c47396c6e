#pragma once

// Opening an ordered list of texture packs: each a folder or a zip archive, read from
// the last to the first; each pack's database resolved into its replacements, and its
// low-mip cache read whole. Later packs in the list win: the texture cache searches
// them from the last to the first. Nothing of the cache is touched here; the cache
// takes what this opens.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vyre/textures/file_system.h"
#include "vyre/textures/texture_database.h"

namespace Vyre {

struct PackEntry {
  std::filesystem::path path;  // a folder, or a zip archive
  std::string basePath;        // the folder inside a zip that holds the pack; empty for its root

  bool operator==(const PackEntry&) const = default;
};

// The highest hash version a pack's database may name; a higher one is not used.
inline constexpr uint32_t kMaxPackHashVersion = 5;
// The largest database and low-mip cache a pack may carry. A database entry takes
// about 200 bytes as written, so 32 MiB holds some 150,000 textures, more than the
// largest packs; its parsed tree stays below about a gigabyte whatever it holds.
inline constexpr uint64_t kMaxDatabaseSize = 32ull << 20;
inline constexpr uint64_t kMaxLowMipCacheSize = 512ull << 20;

struct OpenedPack {
  std::shared_ptr<FileSystem> fileSystem;
  ReplacementResolvedMap resolved;
  ReplacementPathSet requestedPaths;  // the paths to preload
  uint32_t hashVersion = 0;           // 0 without a usable database
  std::vector<uint8_t> lowMipCache;   // the whole file, empty when there is none
};

struct OpenedPacks {
  std::vector<OpenedPack> packs;       // in list order
  std::vector<uint32_t> hashVersions;  // of the packs with a usable database, ascending
  bool editable = false;               // exactly one pack, a folder
  TextureDatabase database;            // the editable pack's database, or only the defaults
};

// Null, with the reason on standard error, when a pack of the list cannot be opened.
// A database that cannot be read leaves that pack without replacements ("JSON parsing
// error: ..."); the load goes on.
std::optional<OpenedPacks> openPacks(const std::vector<PackEntry>& packs);

// Reads a whole pack file into `bytes`; false when it is missing, empty, larger than
// `maxSize` or cannot be read.
bool loadPackFile(const FileSystem& fileSystem, const std::string& path, uint64_t maxSize, std::vector<uint8_t>& bytes);

// The edits of the single folder pack that go through its resolved map: a changed
// default re-resolves every entry from its own value, and unused entries are those
// without a path of their own whose hash no file of the pack answers.
void resolveOperationsAgain(const TextureDatabase& database, ReplacementResolvedMap& resolved);
void resolveShiftsAgain(const TextureDatabase& database, ReplacementResolvedMap& resolved);
void removeUnusedEntries(TextureDatabase& database, const ReplacementResolvedMap& resolved);

}  // namespace Vyre
