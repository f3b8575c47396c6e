#pragma once

// Zip archives read in place: the archive file read with pread (never mapped, so a file
// that shrinks while open is a read error, never a signal) or bytes the caller keeps
// alive, the central directory read by this layer with its zip64 fields, and entries
// extracted into buffers of exactly their stated size. Stored, deflated and
// zstd-compressed (method 93) entries are read; every size and count from the archive
// is checked against the archive's own bounds and the caller's limit before anything
// is allocated, and a buffer of the archive's own grows only as an entry's bytes
// arrive. Mod packages and texture packs both read through it.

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
  Changed,      // the archive file is shorter than when it was opened (or can no longer be read)
};

class Sink;  // where an extracted entry's bytes go

// Text for a read failure, for the callers' own messages.
const char* describe(ReadError error);

class Archive {
 public:
  // Opens the file for reading; the archive keeps it open until it is destroyed.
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
  // failure. A stated size above `max_size` fails before allocation, and `out` grows
  // only as the entry's bytes arrive.
  ReadError read(const Entry& entry, std::vector<uint8_t>& out, uint64_t max_size) const;
  // Extracts `entry` into the first uncompressed-size bytes of `destination` (TooLarge
  // when it is smaller); on failure those bytes may hold part of the entry, and the
  // bytes after them are never written.
  ReadError read_into(const Entry& entry, std::span<uint8_t> destination) const;

 private:
  Archive() = default;
  bool read_directory();
  // Copies the archive's bytes at `offset`: Corrupt past the archive's size when it was
  // opened, Changed when the file ends before them now.
  ReadError read_bytes(uint64_t offset, std::span<uint8_t> out) const;
  // Where the entry's stored bytes start, when its local header and data lie before
  // the central directory and its method is one this layer reads.
  ReadError locate(const Entry& entry, uint64_t& data) const;
  ReadError extract(const Entry& entry, Sink& out) const;

  std::span<const uint8_t> bytes_;  // a memory archive's bytes
  int fd_ = -1;                     // a file archive's open file
  uint64_t size_ = 0;               // the archive's size when it was opened
  uint64_t directory_start_ = 0;  // entries' data lies before the central directory
  std::vector<Entry> entries_;
  std::unordered_map<std::string_view, size_t> by_name_;
};

}  // namespace platform::zip
