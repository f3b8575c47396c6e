/*
 * Drives the zip reader from open to read and checks the bytes or the exact error that comes back.
 * Archives come from Python's zipfile for ordinary input, or from a RawArchive whose entries a
 * test alters before build turns them into bytes, which is how wrong sizes, checksums, offsets and
 * counts get in. The helpers pass those bytes to open_memory, look entries up by name and read
 * them under a size limit. Opening and reading fail separately: a damaged directory yields no
 * archive, while a damaged entry is found only when it is read. Random content is seeded, so every
 * run sees the same data.
 */
#include "platform/zip.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/testing/child_process.h"
#include "platform/testing/python_zip.h"
#include "platform/testing/raw_zip_writer.h"
#include "platform/testing/temp_folder.h"

namespace {

using platform::testing::PythonZipEntry;
using platform::testing::TempFolder;
using platform::testing::write_python_zip;
using namespace platform::zip;
namespace fs = std::filesystem;
using zip_testing::crc_of;
using zip_testing::entry_of;
using zip_testing::raw_deflate;
using zip_testing::RawArchive;
using zip_testing::RawEntry;
using zip_testing::zstd_compress;

// 64 MiB, or 67108864 bytes, far above any content used here, so TooLarge can come only from a
// falsified size.
constexpr uint64_t kLimit = 64u << 20;

std::string text_of(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
// The span borrows the string's storage, so the string has to outlive it.
std::span<const uint8_t> span_of(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The alphabet sets how well the result compresses: 256 gives noise that deflate cannot shrink,
// while 4 gives byte values 0 to 3, about two bits of information in each byte. It must not be
// zero, as it is the divisor below.
std::string random_bytes(size_t size, uint32_t seed, int alphabet = 256) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out)
    c = static_cast<char>(random() % static_cast<uint32_t>(alphabet));
  return out;
}

std::unique_ptr<Archive> open_bytes(const std::string& bytes, OpenError& error) {
  return Archive::open_memory(span_of(bytes), error);
}

// A missing name is recorded as a test failure as well as returned as Corrupt, so a test that
// expects Corrupt cannot pass because of a mistyped name.
ReadError read_named(const Archive& archive, const char* name, std::vector<uint8_t>& out, uint64_t limit = kLimit) {
  const Entry* entry = archive.find(name);
  if (entry == nullptr) {
    ADD_FAILURE() << "no entry " << name;
    return ReadError::Corrupt;
  }
  return archive.read(*entry, out, limit);
}

// Archives from Python's zipfile: names are matched exactly, the folder part included,
// and both methods come back byte for byte, from a mapped file and from memory alike.
TEST(ZipArchive, ReadsWhatPythonWrites) {
  TempFolder folder;
  // With four byte values, 100000 bytes of text deflate to roughly a quarter, which the
  // compressed_size check at the end relies on.
  const std::string text = random_bytes(100000, 1, 4), noise = random_bytes(5000, 2);
  const std::vector<PythonZipEntry> entries = {{"mod.json", "{\"id\": 1}", true},
                                               {"sub/mod.json", "nested", true},
                                               {"Thumb.PNG", noise, false},
                                               {"big.bin", text, true},
                                               {"empty", "", true},
                                               {"sub/", "", false}};
  // An archive comment follows the end record, so the record is not at the very end of the file
  // and the reader has to search backwards for it.
  ASSERT_TRUE(write_python_zip(folder / "a.zip", entries, "a comment that is not a record"));
  std::ifstream stream(folder / "a.zip", std::ios::binary);
  const std::string file_bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};

  OpenError error;
  std::unique_ptr<Archive> mapped = Archive::open_file(folder / "a.zip", error);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(error, OpenError::None);
  std::unique_ptr<Archive> memory = open_bytes(file_bytes, error);
  ASSERT_NE(memory, nullptr);

  for (const Archive* archive : {mapped.get(), memory.get()}) {
    // The empty entry and the folder entry "sub/" count too, and both must read successfully as
    // zero bytes.
    ASSERT_EQ(archive->entries().size(), entries.size());
    for (const PythonZipEntry& e : entries) {
      std::vector<uint8_t> out;
      ASSERT_EQ(read_named(*archive, e.name.c_str(), out), ReadError::None) << e.name;
      EXPECT_EQ(text_of(out), e.bytes) << e.name;
    }
    EXPECT_EQ(archive->find("MOD.JSON"), nullptr);
    EXPECT_EQ(archive->find("thumb.png"), nullptr);
    // A suffix of two stored names, and below it the folder without its slash: neither may match.
    EXPECT_EQ(archive->find("json"), nullptr);
    EXPECT_EQ(archive->find("sub"), nullptr);
    // The result of find is used unchecked because the loop above has already read this entry by
    // name.
    EXPECT_EQ(archive->find("big.bin")->method, kMethodDeflated);
    EXPECT_LT(archive->find("big.bin")->compressed_size, text.size());
  }
}

TEST(ZipArchive, OpenFailures) {
  TempFolder folder;
  OpenError error;
  EXPECT_EQ(Archive::open_file(folder / "missing.zip", error), nullptr);
  EXPECT_EQ(error, OpenError::CannotOpen);
  // A folder exists but is no readable archive file, so it counts as CannotOpen, not NotZip.
  EXPECT_EQ(Archive::open_file(folder.path(), error), nullptr);
  EXPECT_EQ(error, OpenError::CannotOpen);
  // No bytes at all, an end record's signature with nothing after it, and noise longer than an end
  // record.
  for (const std::string& bytes : {std::string(), std::string("PK\x05\x06"), random_bytes(4096, 3)}) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // open_file runs; each round truncates the previous content.
    std::ofstream(folder / "bad.ovx", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(Archive::open_file(folder / "bad.ovx", error), nullptr);
    EXPECT_EQ(error, OpenError::NotZip);
    EXPECT_EQ(open_bytes(bytes, error), nullptr);
    EXPECT_EQ(error, OpenError::NotZip);
  }
}

// Zip64 fields in the directory entries and the zip64 end records are read, and
// zstd entries (method 93) come back like the others.
TEST(ZipArchive, Zip64FieldsAndZstd) {
  const std::string a = random_bytes(70000, 4, 8), b = "zstd text zstd text zstd text";
  RawArchive raw;
  raw.entries = {entry_of("a.bin", a, kMethodZstd), entry_of("b.txt", b, kMethodDeflated),
                 entry_of("c", "stored", kMethodStored)};
  // The two flags vary separately, since zip64 entry fields can occur without zip64 end records
  // and the other way round.
  for (bool zip64_entries : {false, true}) {
    for (bool zip64_end : {false, true}) {
      for (RawEntry& e : raw.entries)
        e.zip64 = zip64_entries;
      raw.zip64_end = zip64_end;
      const std::string bytes = zip_testing::build(raw);
      OpenError error;
      std::unique_ptr<Archive> archive = open_bytes(bytes, error);
      ASSERT_NE(archive, nullptr) << zip64_entries << zip64_end;
      // The buffer is shared by the three reads, so each must replace the earlier content, not
      // append to it.
      std::vector<uint8_t> out;
      ASSERT_EQ(read_named(*archive, "a.bin", out), ReadError::None);
      EXPECT_EQ(text_of(out), a);
      ASSERT_EQ(read_named(*archive, "b.txt", out), ReadError::None);
      EXPECT_EQ(text_of(out), b);
      ASSERT_EQ(read_named(*archive, "c", out), ReadError::None);
      EXPECT_EQ(text_of(out), "stored");
    }
  }
}

// Every broken entry fails with its reason and an empty buffer; the stated size is
// compared with the limit before anything is allocated.
TEST(ZipArchive, BrokenEntries) {
  const std::string content = random_bytes(3000, 5, 16);
  struct Case {
    const char* what;
    std::function<void(RawEntry&)> spoil;
    ReadError expected;
  };
  const Case cases[] = {
      {"bad checksum", [](RawEntry& e) { e.crc32 ^= 1; }, ReadError::Corrupt},
      {"stated size too small", [](RawEntry& e) { e.uncompressed_size -= 1; }, ReadError::Corrupt},
      {"stated size too large", [](RawEntry& e) { e.uncompressed_size += 1; }, ReadError::Corrupt},
      {"truncated stream", [](RawEntry& e) { e.data.resize(e.data.size() / 2); }, ReadError::Corrupt},
      {"unknown method", [](RawEntry& e) { e.method = 12; }, ReadError::Unsupported},
      {"encrypted", [](RawEntry& e) { e.flags = 1; }, ReadError::Unsupported},
      {"over the limit", [](RawEntry& e) { e.uncompressed_size = kLimit + 1; }, ReadError::TooLarge},
      {"huge stated size",
       [](RawEntry& e) {
         // The largest 64-bit value does not fit the directory's 32-bit size field, so the entry
         // needs its zip64 field to carry it.
         e.uncompressed_size = ~uint64_t{0};
         e.zip64 = true;
       },
       ReadError::TooLarge},
      {"offset outside", [](RawEntry& e) { e.offset_shift = 1 << 20; }, ReadError::Corrupt},
      {"offset off the header", [](RawEntry& e) { e.offset_shift = 1; }, ReadError::Corrupt},
  };
  for (uint16_t method : {kMethodStored, kMethodDeflated, kMethodZstd}) {
    for (const Case& c : cases) {
      RawArchive raw;
      raw.entries = {entry_of("x", content, method)};
      // The change is made before build, so the damage is written into the archive itself.
      c.spoil(raw.entries[0]);
      // Cut from 3000 to 1500 bytes, a stored entry would already fail on its stated size; stating
      // 1500 makes the sizes agree and leaves the checksum of the full content to catch it.
      if (method == kMethodStored && c.expected == ReadError::Corrupt && std::string(c.what) == "truncated stream")
        raw.entries[0].uncompressed_size = raw.entries[0].data.size();  // stored: only the checksum tells
      const std::string bytes = zip_testing::build(raw);
      OpenError error;
      std::unique_ptr<Archive> archive = open_bytes(bytes, error);
      // Opening succeeds for every case, even an offset far outside the archive; the fault is
      // reported by the read.
      ASSERT_NE(archive, nullptr) << c.what;
      // Filled beforehand, so that the emptiness check proves a failed read clears old content.
      std::vector<uint8_t> out = {1, 2, 3};
      EXPECT_EQ(read_named(*archive, "x", out), c.expected) << c.what << " method " << method;
      EXPECT_TRUE(out.empty()) << c.what;
    }
  }
}

// An archive file that shrinks after it was opened (a pack or mod replaced while the
// program runs) fails the reads it no longer holds with Changed, never with a signal;
// entries that lie before the cut still read.
TEST(ZipArchive, AFileTruncatedBetweenOpenAndReadIsReportedAsChanged) {
  TempFolder folder;
  // The noise does not compress, so "deflated" starts a little after byte 20000 and runs past
  // 300000, while the two entries after it start beyond that.
  const std::string first = random_bytes(20000, 7, 16), last = random_bytes(300000, 8);
  RawArchive raw;
  raw.entries = {entry_of("first", first, kMethodStored), entry_of("deflated", last, kMethodDeflated),
                 entry_of("zstd", last, kMethodZstd), entry_of("stored", last, kMethodStored)};
  const std::string bytes = zip_testing::build(raw);
  const fs::path path = folder / "pack.zip";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  OpenError error;
  const std::unique_ptr<Archive> archive = Archive::open_file(path, error);
  ASSERT_NE(archive, nullptr);
  // The cut at 40000 leaves "first" whole, splits "deflated" and removes the rest along with the
  // directory. Lookups still work from the entries taken at opening, but touching a mapped page
  // past the new end would raise SIGBUS.
  fs::resize_file(path, 40000);
  std::vector<uint8_t> out;
  EXPECT_EQ(read_named(*archive, "first", out), ReadError::None);
  EXPECT_EQ(text_of(out), first);
  for (const char* entry : {"deflated", "zstd", "stored"}) {
    EXPECT_EQ(read_named(*archive, entry, out), ReadError::Changed) << entry;
    EXPECT_TRUE(out.empty()) << entry;
    // read_into fills a buffer the caller has already sized to the entry's uncompressed size.
    std::vector<uint8_t> destination(last.size());
    EXPECT_EQ(archive->read_into(*archive->find(entry), destination), ReadError::Changed) << entry;
  }
  // With nothing left, even the entry that was read a moment ago must fail.
  fs::resize_file(path, 0);
  EXPECT_EQ(read_named(*archive, "first", out), ReadError::Changed);
  EXPECT_STREQ(describe(ReadError::Changed), "the archive file changed since it was opened");
}

// A stated size is never allocated on trust: a deflated entry that states more than
// deflate can make of its stored bytes fails at once, and one that states less than
// that but holds less fails once its data ends, having grown its buffer no further.
TEST(ZipArchive, StatedSizesAreAllocatedOnlyAsTheDataArrives) {
  // Peak memory is measured for a whole process and never falls, so a child process keeps other
  // tests' memory out of the figure.
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    const std::string content = random_bytes(600000, 9);  // incompressible: stored blocks
    RawArchive raw;
    raw.entries = {entry_of("small", "tiny", kMethodDeflated), entry_of("short", content, kMethodDeflated),
                   entry_of("zstd", content, kMethodZstd), entry_of("stored", content, kMethodStored)};
    // Deflate expands at most about 1032 to 1. A few bytes of "small" can never make 512 MiB, but
    // 600000 bytes could make about 619 million, so "short" passes that bound and fails only when
    // its data runs out.
    for (RawEntry& e : raw.entries)
      e.uncompressed_size = uint64_t{512} << 20;
    raw.entries[3].uncompressed_size = content.size() + 1;  // stored: the sizes must agree
    const std::string bytes = zip_testing::build(raw);
    OpenError error;
    const std::unique_ptr<Archive> archive = open_bytes(bytes, error);
    ASSERT_NE(archive, nullptr);
    std::vector<uint8_t> out;
    for (const char* name : {"small", "short", "zstd", "stored"}) {
      // The limit of 1 GiB lies above the stated 512 MiB; under the default limit these reads
      // would end as TooLarge and never reach the decoders.
      EXPECT_EQ(read_named(*archive, name, out, uint64_t{1} << 30), ReadError::Corrupt) << name;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so the bound is 128 MiB, a quarter of what the entries
    // state.
    EXPECT_LT(usage.ru_maxrss, 128 * 1024) << "kilobytes at the peak";
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
}

TEST(ZipArchive, DirectoryCountsAreBounded) {
  RawArchive raw;
  raw.entries = {entry_of("x", "abc", kMethodStored)};
  // The directory holds one entry, so the recorded count becomes 2, 1001 or 0.
  for (int64_t shift : {int64_t{1}, int64_t{1000}, int64_t{-1}}) {
    for (bool zip64_end : {false, true}) {
      raw.count_shift = shift;
      raw.zip64_end = zip64_end;
      OpenError error;
      const std::unique_ptr<Archive> archive = open_bytes(zip_testing::build(raw), error);
      if (shift == -1) {
        // One entry fewer than written: the archive opens with none.
        ASSERT_NE(archive, nullptr);
        EXPECT_TRUE(archive->entries().empty());
      } else {
        // A count larger than the directory can supply rejects the whole archive; the entry that
        // is there is not offered.
        EXPECT_EQ(archive, nullptr) << shift;
        EXPECT_EQ(error, OpenError::NotZip);
      }
    }
  }
}

}  // namespace
