#include "platform/zip.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

namespace platform::zip {

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kEncryptedFlag = 0x0001;

// Little-endian fields at an offset the caller has bounded.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return u16(p) | (static_cast<uint32_t>(u16(p + 2)) << 16); }
uint64_t u64(const uint8_t* p) { return u32(p) | (static_cast<uint64_t>(u32(p + 4)) << 32); }

// [offset, offset + size) lies inside a range of `limit` bytes.
bool fits(uint64_t offset, uint64_t size, uint64_t limit) { return offset <= limit && size <= limit - offset; }

// Where the central directory is and how many entries it states.
struct DirectoryRange {
  uint64_t offset = 0;
  uint64_t size = 0;
  uint64_t count = 0;
};

// The end record closest to the end of the archive whose comment runs exactly to it
// (or, failing that, the last one whose comment fits).
bool find_end_record(std::span<const uint8_t> bytes, size_t& position) {
  if (bytes.size() < kEndSize)
    return false;
  const size_t lowest = bytes.size() > kEndSize + 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
  bool found_fitting = false;
  for (size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
    if (u32(&bytes[at]) != kEndSignature)
      continue;
    const size_t comment = u16(&bytes[at + 20]);
    if (at + kEndSize + comment == bytes.size()) {
      position = at;
      return true;
    }
    if (!found_fitting && at + kEndSize + comment <= bytes.size()) {
      position = at;
      found_fitting = true;
    }
  }
  return found_fitting;
}

bool read_directory_range(std::span<const uint8_t> bytes, DirectoryRange& range) {
  size_t end = 0;
  if (!find_end_record(bytes, end))
    return false;
  const uint8_t* record = &bytes[end];
  const uint16_t disk = u16(record + 4), directory_disk = u16(record + 6);
  const uint16_t disk_count = u16(record + 8), total_count = u16(record + 10);
  range.size = u32(record + 12);
  range.offset = u32(record + 16);
  range.count = total_count;
  uint64_t directory_end = end;  // the central directory ends where the end records begin
  const bool zip64 =
      disk_count == 0xFFFF || total_count == 0xFFFF || range.size == 0xFFFFFFFFu || range.offset == 0xFFFFFFFFu;
  if (zip64 && end >= kZip64LocatorSize && u32(&bytes[end - kZip64LocatorSize]) == kZip64LocatorSignature) {
    const uint8_t* locator = &bytes[end - kZip64LocatorSize];
    const uint64_t at = u64(locator + 8);
    if (u32(locator + 16) > 1 || !fits(at, kZip64EndSize, end - kZip64LocatorSize))
      return false;
    const uint8_t* record64 = &bytes[at];
    if (u32(record64) != kZip64EndSignature || u32(record64 + 16) != 0 || u32(record64 + 20) != 0)
      return false;
    if (u64(record64 + 24) != u64(record64 + 32))
      return false;  // entries on other disks
    range.count = u64(record64 + 32);
    range.size = u64(record64 + 40);
    range.offset = u64(record64 + 48);
    directory_end = at;
  } else {
    if ((disk != 0 && disk != 0xFFFF) || (directory_disk != 0 && directory_disk != 0xFFFF) || disk_count != total_count)
      return false;  // a split archive
  }
  // Every stated entry needs a fixed header inside the stated directory, which lies
  // before the end records: the count is bounded before anything is reserved.
  return fits(range.offset, range.size, directory_end) && range.count <= range.size / kCentralSize;
}

// The zip64 fields of one central header replace those of its 32-bit fields that are
// all ones, in the order the format gives them.
bool apply_zip64_extra(const uint8_t* extra, size_t size, Entry& entry, bool wide_uncompressed, bool wide_compressed,
                       bool wide_offset) {
  for (size_t at = 0; at + 4 <= size;) {
    const uint16_t id = u16(extra + at), length = u16(extra + at + 2);
    if (at + 4 + length > size)
      return false;
    if (id == kZip64ExtraId) {
      const uint8_t* field = extra + at + 4;
      size_t used = 0;
      for (auto [wide, target] :
           {std::pair{wide_uncompressed, &entry.uncompressed_size}, std::pair{wide_compressed, &entry.compressed_size},
            std::pair{wide_offset, &entry.local_header_offset}}) {
        if (!wide)
          continue;
        if (used + 8 > length)
          return false;
        *target = u64(field + used);
        used += 8;
      }
      return true;
    }
    at += 4 + length;
  }
  // All-ones fields without a zip64 field keep their 32-bit values.
  return true;
}

class Inflater {
 public:
  Inflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ok_)
      inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Inflates exactly out.size() bytes from `in`; more or fewer is a corrupt entry.
  bool run(std::span<const uint8_t> in, std::span<uint8_t> out) {
    if (!ok_)
      return false;
    // zlib counts in 32-bit units; feed and drain in pieces that fit.
    constexpr size_t kPiece = 1u << 30;
    size_t in_at = 0, out_at = 0;
    for (;;) {
      const size_t in_piece = std::min(kPiece, in.size() - in_at);
      const size_t out_piece = std::min(kPiece, out.size() - out_at);
      stream_.next_in = const_cast<Bytef*>(in.data() + in_at);
      stream_.avail_in = static_cast<uInt>(in_piece);
      uint8_t spare;  // a full output still lets zlib say whether the stream ends there
      stream_.next_out = out_piece != 0 ? out.data() + out_at : &spare;
      stream_.avail_out = out_piece != 0 ? static_cast<uInt>(out_piece) : 1;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      in_at += in_piece - stream_.avail_in;
      if (out_piece == 0 && stream_.avail_out == 0)
        return false;  // data past the stated size
      out_at += out_piece != 0 ? out_piece - stream_.avail_out : 0;
      if (result == Z_STREAM_END)
        return out_at == out.size();
      if (result != Z_OK && result != Z_BUF_ERROR)
        return false;
      if (result == Z_BUF_ERROR && in_at == in.size())
        return false;  // the input ended before the stream did
    }
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

bool unzstd(std::span<const uint8_t> in, std::span<uint8_t> out) {
  ZSTD_DCtx* context = ZSTD_createDCtx();
  if (context == nullptr)
    return false;
  // The window is bounded by the library's default limit; the output by its size.
  const size_t written = ZSTD_decompressDCtx(context, out.data(), out.size(), in.data(), in.size());
  ZSTD_freeDCtx(context);
  return !ZSTD_isError(written) && written == out.size();
}

uint32_t checksum(std::span<const uint8_t> bytes) {
  uLong crc = crc32(0, nullptr, 0);
  constexpr size_t kPiece = 1u << 30;
  for (size_t at = 0; at < bytes.size(); at += kPiece)
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(std::min(kPiece, bytes.size() - at)));
  return static_cast<uint32_t>(crc);
}

}  // namespace

const char* describe(ReadError error) {
  switch (error) {
    case ReadError::None:
      return "no error";
    case ReadError::TooLarge:
      return "entry too large";
    case ReadError::Unsupported:
      return "unsupported compression or encryption";
    case ReadError::Corrupt:
      return "corrupt entry";
  }
  return "unknown error";
}

std::unique_ptr<Archive> Archive::open_file(const std::filesystem::path& path, OpenError& error) {
  error = OpenError::CannotOpen;
  // Non-blocking, so that a FIFO never waits for a writer; fstat then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return nullptr;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<Archive> archive(new Archive());
  if (status.st_size > 0) {
    const size_t size = static_cast<size_t>(status.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
      return nullptr;
    archive->map_ = map;
    archive->map_size_ = size;
    archive->bytes_ = {static_cast<const uint8_t*>(map), size};
  } else {
    ::close(fd);
  }
  error = OpenError::NotZip;
  if (!archive->read_directory())
    return nullptr;
  error = OpenError::None;
  return archive;
}

std::unique_ptr<Archive> Archive::open_memory(std::span<const uint8_t> bytes, OpenError& error) {
  std::unique_ptr<Archive> archive(new Archive());
  archive->bytes_ = bytes;
  error = OpenError::NotZip;
  if (!archive->read_directory())
    return nullptr;
  error = OpenError::None;
  return archive;
}

Archive::~Archive() {
  if (map_ != nullptr)
    munmap(map_, map_size_);
}

bool Archive::read_directory() {
  DirectoryRange range;
  if (!read_directory_range(bytes_, range))
    return false;
  directory_start_ = range.offset;
  entries_.reserve(range.count);
  const uint64_t directory_end = range.offset + range.size;
  uint64_t at = range.offset;
  for (uint64_t i = 0; i < range.count; ++i) {
    if (!fits(at, kCentralSize, directory_end))
      return false;
    const uint8_t* header = &bytes_[at];
    if (u32(header) != kCentralSignature)
      return false;
    const size_t name_size = u16(header + 28), extra_size = u16(header + 30), comment_size = u16(header + 32);
    if (!fits(at + kCentralSize, name_size + extra_size + comment_size, directory_end))
      return false;
    Entry entry;
    entry.flags = u16(header + 8);
    entry.method = u16(header + 10);
    entry.crc32 = u32(header + 16);
    entry.compressed_size = u32(header + 20);
    entry.uncompressed_size = u32(header + 24);
    entry.local_header_offset = u32(header + 42);
    const uint8_t* name = header + kCentralSize;
    entry.name.assign(reinterpret_cast<const char*>(name), name_size);
    if (!apply_zip64_extra(name + name_size, extra_size, entry, entry.uncompressed_size == 0xFFFFFFFFu,
                           entry.compressed_size == 0xFFFFFFFFu, entry.local_header_offset == 0xFFFFFFFFu))
      return false;
    entries_.push_back(std::move(entry));
    at += kCentralSize + name_size + extra_size + comment_size;
  }
  by_name_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i)
    by_name_.try_emplace(entries_[i].name, i);
  return true;
}

const Entry* Archive::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &entries_[it->second];
}

ReadError Archive::read(const Entry& entry, std::vector<uint8_t>& out, uint64_t max_size) const {
  out.clear();
  if (entry.uncompressed_size > max_size)
    return ReadError::TooLarge;
  if (const ReadError error = check(entry); error != ReadError::None)
    return error;
  std::vector<uint8_t> result(entry.uncompressed_size);
  if (const ReadError error = read_into(entry, result); error != ReadError::None)
    return error;
  out = std::move(result);
  return ReadError::None;
}

ReadError Archive::check(const Entry& entry) const {
  if ((entry.flags & kEncryptedFlag) != 0 ||
      (entry.method != kMethodStored && entry.method != kMethodDeflated && entry.method != kMethodZstd))
    return ReadError::Unsupported;
  return data_of(entry).has_value() ? ReadError::None : ReadError::Corrupt;
}

std::optional<std::span<const uint8_t>> Archive::data_of(const Entry& entry) const {
  // The entry's data lies between its local header and the central directory.
  if (!fits(entry.local_header_offset, kLocalSize, directory_start_))
    return std::nullopt;
  const uint8_t* local = &bytes_[entry.local_header_offset];
  if (u32(local) != kLocalSignature)
    return std::nullopt;
  const uint64_t data = entry.local_header_offset + kLocalSize + u16(local + 26) + u16(local + 28);
  if (!fits(data, entry.compressed_size, directory_start_))
    return std::nullopt;
  if (entry.method == kMethodStored && entry.compressed_size != entry.uncompressed_size)
    return std::nullopt;
  return bytes_.subspan(data, entry.compressed_size);
}

ReadError Archive::read_into(const Entry& entry, std::span<uint8_t> destination) const {
  if (destination.size() < entry.uncompressed_size)
    return ReadError::TooLarge;
  if (const ReadError error = check(entry); error != ReadError::None)
    return error;
  const std::span<const uint8_t> in = *data_of(entry);
  const std::span<uint8_t> out = destination.first(entry.uncompressed_size);
  bool good = true;
  if (entry.method == kMethodStored) {
    if (!in.empty())
      std::memcpy(out.data(), in.data(), in.size());
  } else if (entry.method == kMethodDeflated) {
    good = Inflater().run(in, out);
  } else {
    good = unzstd(in, out);
  }
  return good && checksum(out) == entry.crc32 ? ReadError::None : ReadError::Corrupt;
}

}  // namespace platform::zip
