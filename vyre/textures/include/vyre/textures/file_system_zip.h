#pragma once

// A texture pack that is one zip archive (".vyz"): the archive is open for the file
// system's whole life, its central directory read once, and each load decompresses one
// entry straight into the caller's buffer, which must then hold exactly the entry's
// stated size. An archive that shrank since it was opened is reported by its path.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/zip.h"
#include "vyre/textures/file_system.h"

namespace Vyre {

class FileSystemZip final : public FileSystem {
 public:
  // Null when the archive cannot be mapped or its directory cannot be read.
  // `basePath`, when not empty, names the folder inside the archive that holds the pack.
  static std::unique_ptr<FileSystemZip> create(const std::filesystem::path& path, const std::string& basePath);
  // The same over bytes the caller keeps alive as long as the file system.
  static std::unique_ptr<FileSystemZip> createFromMemory(std::span<const uint8_t> bytes, const std::string& basePath);

  std::shared_ptr<FileSystemIteratorImplementation> begin() override;
  std::shared_ptr<FileSystemIteratorImplementation> end() override;
  bool load(const std::string& path, uint8_t* destination, uint64_t destinationSize) const override;
  uint64_t getSize(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  std::string makeCanonical(const std::string& path) const override;

  using EntryMap = std::unordered_map<std::string, const platform::zip::Entry*>;

 private:
  FileSystemZip() = default;
  static std::unique_ptr<FileSystemZip> fromArchive(std::unique_ptr<platform::zip::Archive> archive,
                                                    const std::string& basePath);
  void indexEntries(const std::string& basePath);

  std::unique_ptr<platform::zip::Archive> archive;
  std::filesystem::path archivePath;  // empty for an archive in memory
  EntryMap entries;
  std::shared_ptr<FileSystemIteratorImplementation> endIterator;
};

}  // namespace Vyre
