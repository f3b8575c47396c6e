/*
 * Opens a list of packs, zip files or folders, and reads from each its database and low mip cache,
 * without touching the texture cache or the GPU. A pack that cannot be opened fails the whole
 * list, while an unusable database costs just that pack's replacements. The remaining functions
 * work a database's resolved entries out again after an edit and drop entries without a use.
 */
#include "vyre/textures/pack_loading.h"

#include <cstdio>
#include <set>
#include <stdexcept>

#include "vyre/textures/database_file.h"
#include "vyre/textures/file_system_zip.h"

namespace Vyre {

namespace fs = std::filesystem;

// An empty file counts as missing. The size is checked before memory is taken for it. After a
// false return bytes may hold stale or partial data and must not be used.
bool loadPackFile(const FileSystem& fileSystem, const std::string& path, uint64_t maxSize,
                  std::vector<uint8_t>& bytes) {
  const uint64_t size = fileSystem.getSize(path);
  if (size == 0 || size > maxSize)
    return false;
  bytes.resize(size);
  return fileSystem.load(path, bytes.data(), bytes.size());
}

namespace {

std::shared_ptr<FileSystem> openPack(const PackEntry& entry, bool& isFolder) {
  std::error_code error;
  const fs::file_status status = fs::status(entry.path, error);
  // A path that does not exist is let through here and ends at the last message, as neither file
  // nor folder.
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
    fprintf(stderr, "Failed to identify what type of filesystem the path is: %s.\n", error.message().c_str());
    return nullptr;
  }
  if (fs::is_regular_file(status)) {
    std::shared_ptr<FileSystem> zip = FileSystemZip::create(entry.path, entry.basePath);
    if (zip == nullptr)
      fprintf(stderr, "Failed to load file system as a pack for replacements.\n");
    return zip;
  }
  if (fs::is_directory(status)) {
    if (!fs::exists(entry.path, error)) {
      fprintf(stderr, "Failed to load file system as a directory for replacements.\n");
      return nullptr;
    }
    isFolder = true;
    return std::make_shared<FileSystemDirectory>(entry.path);
  }
  fprintf(stderr, "Failed to identify what type of filesystem the path is.\n");
  return nullptr;
}

}  // namespace

std::optional<OpenedPacks> openPacks(const std::vector<PackEntry>& packs) {
  OpenedPacks opened;
  opened.packs.resize(packs.size());
  for (size_t i = 0; i < packs.size(); ++i) {
    bool isFolder = false;
    opened.packs[i].fileSystem = openPack(packs[i], isFolder);
    if (opened.packs[i].fileSystem == nullptr)
      return std::nullopt;
    if (isFolder) {
      // One folder alone is editable; a folder beside a second pack is not.
      opened.editable = packs.size() == 1;
      // Done before the second loop reads the database from this folder.
      removeInterruptedDatabaseSave(packs[i].path);
    }
  }

  // Gives the versions in use sorted and without repeats: packs with 3, 2 and 3 yield 2, 3.
  std::set<uint32_t> versions;
  std::vector<uint8_t> buffer;
  for (size_t i = packs.size(); i-- > 0;) {
    OpenedPack& pack = opened.packs[i];
    if (loadPackFile(*pack.fileSystem, kDatabaseFileName, kMaxDatabaseSize, buffer)) {
      try {
        TextureDatabase database = parseDatabase(buffer);
        // A pack with a newer hash version stays in the list with no replacements, so the indices
        // of the others hold.
        if (database.configuration.hashVersion <= kMaxPackHashVersion) {
          database.resolveReplacements(*pack.fileSystem, static_cast<uint32_t>(i), pack.resolved, &pack.requestedPaths);
          pack.hashVersion = database.configuration.hashVersion;
          versions.insert(pack.hashVersion);
          if (opened.editable)
            opened.database = std::move(database);
        }
      } catch (const std::exception& error) {
        // A database that does not parse, or a pack whose files cannot be listed.
        fprintf(stderr, "JSON parsing error: %s\n", error.what());
        // The exception can come after some entries were resolved; a half-filled pack is emptied.
        pack.resolved.clear();
        pack.requestedPaths.clear();
      }
    }
    if (!loadPackFile(*pack.fileSystem, kLowMipCacheFileName, kMaxLowMipCacheSize, pack.lowMipCache))
      pack.lowMipCache.clear();
  }
  opened.hashVersions.assign(versions.begin(), versions.end());
  return opened;
}

// Reads the entry's own operation and writes the resolved one, so repeated default changes do not
// build on each other.
void resolveOperationsAgain(const TextureDatabase& database, ReplacementResolvedMap& resolved) {
  for (auto& [hash, entry] : resolved)
    entry.resolvedOperation = database.resolveOperation(entry.relativePath, entry.operation);
}

void resolveShiftsAgain(const TextureDatabase& database, ReplacementResolvedMap& resolved) {
  for (auto& [hash, entry] : resolved)
    entry.resolvedShift = database.resolveShift(entry.relativePath, entry.shift);
}

// Keeps an entry that names a path, or whose hash was resolved to a file. The kept entries move to
// new positions, so the hash index is rebuilt.
void removeUnusedEntries(TextureDatabase& database, const ReplacementResolvedMap& resolved) {
  std::vector<ReplacementTexture> kept;
  for (ReplacementTexture& texture : database.textures) {
    const auto found = resolved.find(parseHexHash(texture.hashes.vyre));
    if (!texture.path.empty() || (found != resolved.end() && !found->second.relativePath.empty()))
      kept.push_back(std::move(texture));
  }
  database.textures = std::move(kept);
  database.rebuildHashIndex();
}

}  // namespace Vyre
