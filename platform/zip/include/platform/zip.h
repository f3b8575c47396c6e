#pragma once

// Zip archives read in place: a read-only memory map of the archive file (or bytes the
// caller keeps alive), the central directory read by this layer with its zip64 fields,
// and entries extracted into buffers of exactly their stated size. Stored, deflated and
// zstd-compressed (method 93) entries are read; every size and count from the archive
// is checked against the archive's own bounds and the caller's limit before anything
// is allocated. Mod packages and texture packs both read through it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::zip {

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;
inline constexpr uint16_t kMethodZstd = 93;

// One entry of the central directory.
struct Entry {
  std::string name;  // as stored, folders with their trailing "/"
  uint64_t compressed_size = 0;
  uint64_t uncompressed_size = 0;
  uint64_t local_header_offset = 0;
  uint32_t crc32 = 0;
  uint16_t method = 0;
  uint16_t flags = 0;  // bit 0: encrypted
};

enum class OpenError {
  None,
  CannotOpen,  // the file is missing, unreadable, not a regular file, or cannot be mapped
  NotZip,      // no valid central directory
};

enum class ReadError {
  None,
  TooLarge,     // the stated size is above the caller's limit
  Unsupported,  // an encrypted entry or a method other than 0, 8 and 93
  Corrupt,      // a bad local header, data outside the archive, a size or checksum that does not match
};

// Text for a read failure, for the callers' own messages.
const char* describe(ReadError error);

class Archive {
 public:
  // Maps the file read-only; the archive keeps the map until it is destroyed.
  static std::unique_ptr<Archive> open_file(const std::filesystem::path& path, OpenError& error);
  // Reads bytes held by the caller, who keeps them alive as long as the archive.
  static std::unique_ptr<Archive> open_memory(std::span<const uint8_t> bytes, OpenError& error);

  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  // The entry of exactly this name (case-sensitive, folder part included); the first
  // of several entries of one name.
  const Entry* find(std::string_view name) const;
  // Extracts `entry` into `out`, sized to its uncompressed size; `out` is empty on
  // failure. A stated size above `max_size` fails before allocation.
  ReadError read(const Entry& entry, std::vector<uint8_t>& out, uint64_t max_size) const;
  // Extracts `entry` into the first uncompressed-size bytes of `destination` (TooLarge
  // when it is smaller); on failure those bytes may hold part of the entry, and the
  // bytes after them are never written.
  ReadError read_into(const Entry& entry, std::span<uint8_t> destination) const;

 private:
  Archive() = default;
  bool read_directory();
  ReadError check(const Entry& entry) const;
  // The entry's stored bytes inside the archive, when its local header and data lie
  // before the central directory.
  std::optional<std::span<const uint8_t>> data_of(const Entry& entry) const;

  std::span<const uint8_t> bytes_;
  void* map_ = nullptr;  // the file's mapping, when the archive owns one
  size_t map_size_ = 0;
  uint64_t directory_start_ = 0;  // entries' data lies before the central directory
  std::vector<Entry> entries_;
  std::unordered_map<std::string_view, size_t> by_name_;
};

}  // namespace platform::zip
