/*
 * Builds a zip archive in memory as one string of bytes. entry_of fills an entry whose size,
 * checksum and data agree; a test may then change its fields, and build writes them as they stand,
 * checking nothing. build makes one pass over the entries, appending local headers and data to the
 * output while it gathers the directory in a second string, then adds the directory and the end
 * records. The put helpers only append, so the order of their calls is the archive's layout.
 */
#pragma once

// Archives laid out field by field, for what Python's zipfile does not write: zip64
// fields on small entries, zstd entries, and broken sizes, checksums and offsets.

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zip_testing {

struct RawEntry {
  std::string name;
  std::string data;  // as stored in the archive (already compressed)
  uint64_t uncompressed_size = 0;
  uint32_t crc32 = 0;
  uint16_t method = 0;
  uint16_t flags = 0;
  bool zip64 = false;        // sizes and offset in a zip64 field
  int64_t offset_shift = 0;  // added to the local header offset written in the directory
};

// Low byte first, and bits above the sixteenth are dropped: put32 of 0x04034B50 comes out as 50 4B
// 03 04.
inline void put16(std::string& out, uint64_t v) {
  out.push_back(static_cast<char>(v));
  out.push_back(static_cast<char>(v >> 8));
}
inline void put32(std::string& out, uint64_t v) {
  put16(out, v);
  put16(out, v >> 16);
}
inline void put64(std::string& out, uint64_t v) {
  put32(out, v);
  put32(out, v >> 32);
}

inline uint32_t crc_of(const std::string& s) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

inline std::string raw_deflate(const std::string& s) {
  z_stream stream{};
  // Negative window bits give bare deflate data without zlib's header and trailer, as zip entries
  // hold it.
  deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The bound leaves room for the whole result, so a single deflate call with Z_FINISH is enough.
  std::string out(deflateBound(&stream, s.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
  stream.avail_in = static_cast<uInt>(s.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline std::string zstd_compress(const std::string& s) {
  std::string out(ZSTD_compressBound(s.size()), '\0');
  out.resize(ZSTD_compress(out.data(), out.size(), s.data(), s.size(), 3));
  return out;
}

// An entry of `content` stored (0), deflated (8) or zstd-compressed (93).
inline RawEntry entry_of(const std::string& name, const std::string& content, uint16_t method) {
  // Size and checksum come from the content before compression; a method other than 8 or 93 keeps
  // the content as its data.
  RawEntry e{name, content, content.size(), crc_of(content), method};
  if (method == 8)
    e.data = raw_deflate(content);
  if (method == 93)
    e.data = zstd_compress(content);
  return e;
}

struct RawArchive {
  std::vector<RawEntry> entries;
  bool zip64_end = false;   // the end records in their zip64 form
  int64_t count_shift = 0;  // added to the stated entry count
};

inline std::string build(const RawArchive& archive) {
  std::string out, directory;
  for (const RawEntry& e : archive.entries) {
    // Taken before the header is appended, so it is where this entry's local header starts.
    const uint64_t offset = out.size();
    std::string extra;
    if (e.zip64) {
      put16(extra, 0x0001);
      // Three values of 8 bytes follow, the uncompressed size first, unlike the 32-bit fields
      // below.
      put16(extra, 24);
      put64(extra, e.uncompressed_size);
      put64(extra, e.data.size());
      put64(extra, static_cast<uint64_t>(static_cast<int64_t>(offset) + e.offset_shift));
    }
    const uint64_t wide = 0xFFFFFFFFu;
    put32(out, 0x04034B50);
    put16(out, 45);
    put16(out, e.flags);
    put16(out, e.method);
    put32(out, 0);
    put32(out, e.crc32);
    put32(out, e.zip64 ? wide : e.data.size());
    put32(out, e.zip64 ? wide : e.uncompressed_size);
    put16(out, e.name.size());
    put16(out, 0);
    out += e.name;
    out += e.data;

    put32(directory, 0x02014B50);
    put16(directory, 45);
    put16(directory, 45);
    put16(directory, e.flags);
    put16(directory, e.method);
    put32(directory, 0);
    put32(directory, e.crc32);
    put32(directory, e.zip64 ? wide : e.data.size());
    put32(directory, e.zip64 ? wide : e.uncompressed_size);
    put16(directory, e.name.size());
    put16(directory, extra.size());
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0);
    // The shift moves only the stated offset: 100 with a shift of -10 is written as 90, while the
    // header stays at 100.
    put32(directory, e.zip64 ? wide : static_cast<uint64_t>(static_cast<int64_t>(offset) + e.offset_shift));
    directory += e.name;
    directory += extra;
  }
  const uint64_t directory_offset = out.size();
  const uint64_t count = static_cast<uint64_t>(static_cast<int64_t>(archive.entries.size()) + archive.count_shift);
  out += directory;
  if (archive.zip64_end) {
    const uint64_t record = out.size();
    put32(out, 0x06064B50);
    // The bytes after this field: 2 + 2 + 4 + 4 + 4 * 8 = 44.
    put64(out, 44);
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, count);
    put64(out, count);
    put64(out, directory.size());
    put64(out, directory_offset);
    put32(out, 0x07064B50);
    put32(out, 0);
    // The locator points back to the start of the zip64 end record.
    put64(out, record);
    put32(out, 1);
  }
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  // All ones send a reader to the zip64 record for the real value.
  put16(out, archive.zip64_end ? 0xFFFF : count);
  put16(out, archive.zip64_end ? 0xFFFF : count);
  put32(out, archive.zip64_end ? 0xFFFFFFFFu : directory.size());
  put32(out, archive.zip64_end ? 0xFFFFFFFFu : directory_offset);
  put16(out, 0);
  return out;
}

}  // namespace zip_testing
