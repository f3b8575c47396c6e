/*
 * Serves texture pack files out of a zip archive, opened from disk or from memory. On creation the
 * archive's entries are indexed once into a map from normalised name, relative to an optional base
 * folder, to the archive's own entry record. Lookups and iteration then work on that map alone,
 * and only loading reads the archive again. The map points into the archive, so both live and die
 * together in one object.
 */
#include "vyre/textures/file_system_zip.h"

#include <cstdio>

namespace Vyre {

namespace {

class FileSystemZipIterator final : public FileSystemIteratorImplementation {
 public:
  explicit FileSystemZipIterator(FileSystemZip::EntryMap::const_iterator position) : position(position) {}
  const std::string& getPath() override { return position->first; }
  void increment() override { ++position; }
  bool isEqual(const FileSystemIteratorImplementation& other) const override {
    const auto* zip = dynamic_cast<const FileSystemZipIterator*>(&other);
    return zip != nullptr && zip->position == position;
  }

 private:
  FileSystemZip::EntryMap::const_iterator position;
};

// Folders, unknown compression methods and encrypted entries (bit 0 of the zip flags) are left out
// of the index, so lookups treat them as absent.
bool isServed(const platform::zip::Entry& entry) {
  using namespace platform::zip;
  const bool folder = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
  const bool method = entry.method == kMethodStored || entry.method == kMethodDeflated || entry.method == kMethodZstd;
  return !folder && method && (entry.flags & 1) == 0;
}

}  // namespace

// The path is kept only for the warning in load; an archive opened from memory has none. Null
// means the archive could not be opened.
std::unique_ptr<FileSystemZip> FileSystemZip::create(const std::filesystem::path& path, const std::string& basePath) {
  platform::zip::OpenError error;
  std::unique_ptr<FileSystemZip> zip = fromArchive(platform::zip::Archive::open_file(path, error), basePath);
  if (zip != nullptr)
    zip->archivePath = path;
  return zip;
}

std::unique_ptr<FileSystemZip> FileSystemZip::createFromMemory(std::span<const uint8_t> bytes,
                                                               const std::string& basePath) {
  platform::zip::OpenError error;
  return fromArchive(platform::zip::Archive::open_memory(bytes, error), basePath);
}

std::unique_ptr<FileSystemZip> FileSystemZip::fromArchive(std::unique_ptr<platform::zip::Archive> archive,
                                                          const std::string& basePath) {
  if (archive == nullptr)
    return nullptr;
  std::unique_ptr<FileSystemZip> zip(new FileSystemZip());
  // The archive must be in place before indexing, since indexEntries reads its entries and stores
  // pointers to them.
  zip->archive = std::move(archive);
  zip->indexEntries(basePath);
  return zip;
}

void FileSystemZip::indexEntries(const std::string& basePath) {
  // The added slash keeps the match to whole folder names: base path "pack" takes
  // "pack/tex/a.png", indexed as "tex/a.png", but not "pack2/a.png". The base path is not
  // normalised here, so it has to use forward slashes and no trailing one.
  const std::string prefix = basePath.empty() ? std::string() : basePath + "/";
  entries.max_load_factor(1.0f);
  for (const platform::zip::Entry& entry : archive->entries()) {
    if (!isServed(entry))
      continue;
    std::string name = normalizedPath(entry.name);
    if (!prefix.empty()) {
      if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        continue;
      name.erase(0, prefix.size());
    }
    // A later entry of the same name replaces an earlier one.
    entries[std::move(name)] = &entry;
  }
  // Made only after the map is filled, because an insertion can rehash it and invalidate iterators
  // taken earlier.
  endIterator = std::make_shared<FileSystemZipIterator>(entries.cend());
}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemZip::begin() {
  return std::make_shared<FileSystemZipIterator>(entries.cbegin());
}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemZip::end() { return endIterator; }

// The path must equal an index key exactly; neither separators nor case are adjusted here. A
// destination smaller than the unpacked entry is refused before anything is read.
bool FileSystemZip::load(const std::string& path, uint8_t* destination, uint64_t destinationSize) const {
  const auto it = entries.find(path);
  if (it == entries.end() || destinationSize < it->second->uncompressed_size)
    return false;
  const platform::zip::ReadError error =
      archive->read_into(*it->second, {destination, static_cast<size_t>(destinationSize)});
  if (error == platform::zip::ReadError::Changed)
    std::fprintf(stderr, "[WARN] The texture pack %s changed since it was opened: %s cannot be read from it.\n",
                 archivePath.c_str(), path.c_str());
  return error == platform::zip::ReadError::None;
}

uint64_t FileSystemZip::getSize(const std::string& path) const {
  const auto it = entries.find(path);
  return it == entries.end() ? 0 : it->second->uncompressed_size;
}

bool FileSystemZip::exists(const std::string& path) const { return entries.count(path) != 0; }

// Index keys are already normalised and there are no links to resolve, so the path comes back
// unchanged, whether or not such an entry exists.
std::string FileSystemZip::makeCanonical(const std::string& path) const { return path; }

}  // namespace Vyre
