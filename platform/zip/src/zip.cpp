#include "platform/zip.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// The end records are found in the archive's last bytes (`tail`, which starts at
// `tail_start`); a zip64 end record elsewhere is read through `read`.
template <class Read>
bool read_directory_range(std::span<const uint8_t> tail, uint64_t tail_start, const Read& read,
                          DirectoryRange& range) {
  size_t end_in_tail = 0;
  if (!find_end_record(tail, end_in_tail))
    return false;
  const uint8_t* record = &tail[end_in_tail];
  const uint64_t end = tail_start + end_in_tail;
  const uint16_t disk = u16(record + 4), directory_disk = u16(record + 6);
  const uint16_t disk_count = u16(record + 8), total_count = u16(record + 10);
  range.size = u32(record + 12);
  range.offset = u32(record + 16);
  range.count = total_count;
  uint64_t directory_end = end;  // the central directory ends where the end records begin
  const bool zip64 =
      disk_count == 0xFFFF || total_count == 0xFFFF || range.size == 0xFFFFFFFFu || range.offset == 0xFFFFFFFFu;
  if (zip64 && end_in_tail >= kZip64LocatorSize &&
      u32(&tail[end_in_tail - kZip64LocatorSize]) == kZip64LocatorSignature) {
    const uint8_t* locator = &tail[end_in_tail - kZip64LocatorSize];
    const uint64_t at = u64(locator + 8);
    if (u32(locator + 16) > 1 || !fits(at, kZip64EndSize, end - kZip64LocatorSize))
      return false;
    uint8_t record64[kZip64EndSize];
    if (!read(at, std::span<uint8_t>(record64)))
      return false;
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

// Input is read from the archive in pieces of this size.
constexpr size_t kInputPiece = size_t{1} << 16;
// A grown output starts at this size and doubles as bytes arrive.
constexpr uint64_t kFirstOutput = uint64_t{1} << 16;
// Deflate turns at most about 1,032 bytes into one (a run of 258 bytes costs at least
// two bits); a stated size above this many times the stored size is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;

}  // namespace

// Where an entry's bytes go: the caller's buffer, or a vector grown only as bytes
// arrive, so that a stated size costs nothing until the data bears it out.
class Sink {
 public:
  explicit Sink(std::span<uint8_t> fixed) : fixed_(fixed), limit_(fixed.size()) {}
  Sink(std::vector<uint8_t>& grown, uint64_t limit) : grown_(&grown), limit_(limit) { grown.clear(); }

  // Room for the next bytes; empty once the stated size is written.
  std::span<uint8_t> room() {
    if (written_ == limit_)
      return {};
    if (grown_ == nullptr)
      return fixed_.subspan(written_);
    if (grown_->size() == written_)
      grown_->resize(static_cast<size_t>(std::min(limit_, std::max(kFirstOutput, 2 * written_))));
    return std::span<uint8_t>(*grown_).subspan(written_);
  }
  void advance(size_t count) { written_ += count; }
  bool complete() const { return written_ == limit_; }
  std::span<const uint8_t> bytes() const {
    return grown_ != nullptr ? std::span<const uint8_t>(grown_->data(), written_) : fixed_.first(written_);
  }

 private:
  std::span<uint8_t> fixed_;
  std::vector<uint8_t>* grown_ = nullptr;
  uint64_t limit_ = 0;
  uint64_t written_ = 0;
};

namespace {

// The stored bytes of one entry, read piece by piece from the archive.
template <class Read>
class Input {
 public:
  Input(const Read& read, uint64_t offset, uint64_t size) : read_(read), offset_(offset), left_(size) {}
  // The next piece (empty at the end), or an error of the read.
  ReadError next(std::span<const uint8_t>& piece) {
    const size_t size = static_cast<size_t>(std::min<uint64_t>(left_, kInputPiece));
    buffer_.resize(size);
    if (const ReadError error = read_(offset_, std::span<uint8_t>(buffer_)); error != ReadError::None)
      return error;
    offset_ += size;
    left_ -= size;
    piece = buffer_;
    return ReadError::None;
  }
  bool done() const { return left_ == 0; }

 private:
  const Read& read_;
  uint64_t offset_, left_;
  std::vector<uint8_t> buffer_;
};

template <class Read>
ReadError copy_stored(Input<Read>& in, Sink& out) {
  while (!in.done()) {
    std::span<const uint8_t> piece;
    if (const ReadError error = in.next(piece); error != ReadError::None)
      return error;
    while (!piece.empty()) {
      const std::span<uint8_t> room = out.room();
      const size_t count = std::min(room.size(), piece.size());
      std::memcpy(room.data(), piece.data(), count);
      out.advance(count);
      piece = piece.subspan(count);
    }
  }
  return out.complete() ? ReadError::None : ReadError::Corrupt;
}

// Exactly the stated size; more or fewer bytes is a corrupt entry.
template <class Read>
ReadError inflate_entry(Input<Read>& in, Sink& out) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    return ReadError::Corrupt;
  struct End {
    z_stream& stream;
    ~End() { inflateEnd(&stream); }
  } end{stream};
  std::span<const uint8_t> piece;
  for (;;) {
    if (piece.empty() && !in.done()) {
      if (const ReadError error = in.next(piece); error != ReadError::None)
        return error;
    }
    // zlib counts in 32-bit units: the room is offered in pieces that fit.
    std::span<uint8_t> room = out.room();
    room = room.first(std::min<size_t>(room.size(), size_t{1} << 30));
    uint8_t spare;  // a full output still lets zlib say whether the stream ends there
    stream.next_in = const_cast<Bytef*>(piece.data());
    stream.avail_in = static_cast<uInt>(piece.size());
    stream.next_out = room.empty() ? &spare : room.data();
    stream.avail_out = room.empty() ? 1 : static_cast<uInt>(room.size());
    const uInt offered = stream.avail_out;
    const int result = inflate(&stream, Z_NO_FLUSH);
    const size_t consumed = piece.size() - stream.avail_in, produced = offered - stream.avail_out;
    piece = piece.subspan(consumed);
    if (room.empty() && produced != 0)
      return ReadError::Corrupt;  // data past the stated size
    out.advance(room.empty() ? 0 : produced);
    if (result == Z_STREAM_END)
      return out.complete() ? ReadError::None : ReadError::Corrupt;
    if (result != Z_OK && result != Z_BUF_ERROR)
      return ReadError::Corrupt;
    if (consumed == 0 && produced == 0 && (!piece.empty() || in.done()))
      return ReadError::Corrupt;  // the input ended before the stream did, or no progress
  }
}

template <class Read>
ReadError unzstd_entry(Input<Read>& in, Sink& out) {
  ZSTD_DCtx* context = ZSTD_createDCtx();
  if (context == nullptr)
    return ReadError::Corrupt;
  struct Free {
    ZSTD_DCtx* context;
    ~Free() { ZSTD_freeDCtx(context); }
  } free_context{context};
  // The window is bounded by the library's default limit; the output by its size.
  std::span<const uint8_t> piece;
  for (;;) {
    if (piece.empty() && !in.done()) {
      if (const ReadError error = in.next(piece); error != ReadError::None)
        return error;
    }
    const std::span<uint8_t> room = out.room();
    uint8_t spare;  // a full output still lets the library show more data
    ZSTD_inBuffer input{piece.data(), piece.size(), 0};
    ZSTD_outBuffer output{room.empty() ? &spare : room.data(), room.empty() ? 1 : room.size(), 0};
    const size_t left = ZSTD_decompressStream(context, &output, &input);
    if (ZSTD_isError(left) || (room.empty() && output.pos != 0))
      return ReadError::Corrupt;  // bad data, or data past the stated size
    out.advance(output.pos);
    piece = piece.subspan(input.pos);
    if (piece.empty() && in.done() && left == 0)
      return out.complete() ? ReadError::None : ReadError::Corrupt;
    if (input.pos == 0 && output.pos == 0)
      return ReadError::Corrupt;  // the input ended inside a frame
  }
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
    case ReadError::Changed:
      return "the archive file changed since it was opened";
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
  // Read with pread, never mapped: a file that shrinks while it is open gives short
  // reads (an error of the read), never a signal.
  std::unique_ptr<Archive> archive(new Archive());
  archive->fd_ = fd;
  archive->size_ = static_cast<uint64_t>(status.st_size);
  error = OpenError::NotZip;
  if (!archive->read_directory())
    return nullptr;
  error = OpenError::None;
  return archive;
}

std::unique_ptr<Archive> Archive::open_memory(std::span<const uint8_t> bytes, OpenError& error) {
  std::unique_ptr<Archive> archive(new Archive());
  archive->bytes_ = bytes;
  archive->size_ = bytes.size();
  error = OpenError::NotZip;
  if (!archive->read_directory())
    return nullptr;
  error = OpenError::None;
  return archive;
}

Archive::~Archive() {
  if (fd_ >= 0)
    ::close(fd_);
}

ReadError Archive::read_bytes(uint64_t offset, std::span<uint8_t> out) const {
  if (!fits(offset, out.size(), size_))
    return ReadError::Corrupt;
  if (fd_ < 0) {
    if (!out.empty())
      std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return ReadError::None;
  }
  for (size_t done = 0; done < out.size();) {
    const ssize_t count = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return ReadError::Changed;  // the file ends before the size it had when opened
    done += static_cast<size_t>(count);
  }
  return ReadError::None;
}

bool Archive::read_directory() {
  const auto read = [this](uint64_t offset, std::span<uint8_t> out) {
    return read_bytes(offset, out) == ReadError::None;
  };
  // The end record and its comment lie in the last 64 KiB and 22 bytes, the zip64
  // locator just before them.
  const uint64_t tail_size = std::min<uint64_t>(size_, kEndSize + 0xFFFF + kZip64LocatorSize);
  std::vector<uint8_t> tail(static_cast<size_t>(tail_size));
  DirectoryRange range;
  if (!read(size_ - tail_size, tail) || !read_directory_range(tail, size_ - tail_size, read, range))
    return false;
  directory_start_ = range.offset;
  // The directory lies inside the archive (checked above), so its size is bounded.
  std::vector<uint8_t> directory(static_cast<size_t>(range.size));
  if (!read(range.offset, directory))
    return false;
  entries_.reserve(range.count);
  uint64_t at = 0;
  for (uint64_t i = 0; i < range.count; ++i) {
    if (!fits(at, kCentralSize, range.size))
      return false;
    const uint8_t* header = &directory[at];
    if (u32(header) != kCentralSignature)
      return false;
    const size_t name_size = u16(header + 28), extra_size = u16(header + 30), comment_size = u16(header + 32);
    if (!fits(at + kCentralSize, name_size + extra_size + comment_size, range.size))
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
  // A deflated entry cannot hold more than its stored size allows; nothing else is
  // taken on trust either: the buffer grows only as the entry's bytes arrive.
  if (entry.method == kMethodDeflated && entry.uncompressed_size / kMaxDeflateRatio > entry.compressed_size)
    return ReadError::Corrupt;
  std::vector<uint8_t> result;
  Sink sink(result, entry.uncompressed_size);
  if (const ReadError error = extract(entry, sink); error != ReadError::None)
    return error;
  out = std::move(result);
  return ReadError::None;
}

ReadError Archive::read_into(const Entry& entry, std::span<uint8_t> destination) const {
  if (destination.size() < entry.uncompressed_size)
    return ReadError::TooLarge;
  Sink sink(destination.first(static_cast<size_t>(entry.uncompressed_size)));
  return extract(entry, sink);
}

ReadError Archive::locate(const Entry& entry, uint64_t& data) const {
  if ((entry.flags & kEncryptedFlag) != 0 ||
      (entry.method != kMethodStored && entry.method != kMethodDeflated && entry.method != kMethodZstd))
    return ReadError::Unsupported;
  // The entry's data lies between its local header and the central directory.
  if (!fits(entry.local_header_offset, kLocalSize, directory_start_))
    return ReadError::Corrupt;
  uint8_t local[kLocalSize];
  if (const ReadError error = read_bytes(entry.local_header_offset, local); error != ReadError::None)
    return error;
  if (u32(local) != kLocalSignature)
    return ReadError::Corrupt;
  data = entry.local_header_offset + kLocalSize + u16(local + 26) + u16(local + 28);
  if (!fits(data, entry.compressed_size, directory_start_))
    return ReadError::Corrupt;
  if (entry.method == kMethodStored && entry.compressed_size != entry.uncompressed_size)
    return ReadError::Corrupt;
  return ReadError::None;
}

ReadError Archive::extract(const Entry& entry, Sink& out) const {
  uint64_t data = 0;
  if (const ReadError error = locate(entry, data); error != ReadError::None)
    return error;
  const auto read = [this](uint64_t offset, std::span<uint8_t> bytes) { return read_bytes(offset, bytes); };
  Input<decltype(read)> in(read, data, entry.compressed_size);
  const ReadError error = entry.method == kMethodStored     ? copy_stored(in, out)
                          : entry.method == kMethodDeflated ? inflate_entry(in, out)
                                                            : unzstd_entry(in, out);
  if (error != ReadError::None)
    return error;
  return checksum(out.bytes()) == entry.crc32 ? ReadError::None : ReadError::Corrupt;
}

}  // namespace platform::zip
