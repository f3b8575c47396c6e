/*
 * Puts folder packs and zip packs through the same FileSystem calls: listing, loading, sizes,
 * existence and canonical paths. The path rules come first, then the folder, then the zip, whose
 * answers are compared with the same kFiles the folder is written from. The helpers listed and
 * loaded turn a pack into plain sets and strings, so that a comparison shows names, bytes and
 * untouched buffer space at once. The closing tests feed hand-made archives with unusual or
 * damaged entries.
 */
#include "vyre/textures/file_system.h"

#include <gtest/gtest.h>

#include <set>

#include "pack_fixture.h"
#include "platform/testing/temp_folder.h"
#include "vyre/textures/file_system_zip.h"

namespace {

using namespace Vyre;
using pack_testing::Files;
using platform::testing::TempFolder;

// Paths are normalized so that the separator a pack reports does not matter. The set also drops
// the order of iteration and would merge a path that is listed twice.
std::set<std::string> listed(FileSystem& fileSystem) {
  std::set<std::string> paths;
  const auto end = fileSystem.end();
  for (auto it = fileSystem.begin(); !it->isEqual(*end); it->increment())
    paths.insert(normalizedPath(it->getPath()));
  return paths;
}

// Returns the whole buffer and not just the file's part, so a test sees which bytes the load left
// as `fill`. A failed load gives "<failed>" whatever the buffer holds.
std::string loaded(const FileSystem& fileSystem, const std::string& path, size_t size, char fill = '#') {
  std::string out(size, fill);
  if (!fileSystem.load(path, reinterpret_cast<uint8_t*>(out.data()), out.size()))
    return "<failed>";
  return out;
}

// Covers nested folders, 3000 equal bytes that compress well, and a file without bytes, which must
// still count as present.
const Files kFiles = {{"vyre.json", "{}"},
                      {"a/b/0001_0123456789abcdef.png", std::string(3000, 'p')},
                      {"a/c.dds", "DDS data"},
                      {"empty.png", ""}};

TEST(PackPaths, NormalizeAndConfine) {
  EXPECT_EQ(normalizedPath("a\\b"), "a/b");
  // Only the separators change: a doubled one stays doubled, and "." segments and letter case are
  // kept.
  EXPECT_EQ(normalizedPath("a\\\\b\\"), "a//b/");
  EXPECT_EQ(normalizedPath("A/./b"), "A/./b");
  // A path is refused for a segment that is exactly "..", so "..a" and "a..b" pass. "a/.." is
  // refused although it would end at the pack's root. Backslashes count as separators, and a
  // leading separator or a drive letter makes a path absolute.
  struct Case {
    const char* path;
    bool confined;
  } cases[] = {{"a/b.png", true},  {"", true},           {"..a/b", true},     {"a..b", true},
               {"../x", false},    {"a/../../x", false}, {"a\\..\\x", false}, {"/etc/passwd", false},
               {"\\share", false}, {"C:\\x", false},     {"..", false},       {"a/..", false}};
  for (const Case& c : cases)
    EXPECT_EQ(isConfinedPackPath(c.path), c.confined) << c.path;
  // 0xC3 opens a two-byte sequence, and 0x28 is no continuation byte.
  EXPECT_THROW(utf8ToPath("\xC3\x28"), std::range_error);
  EXPECT_THROW(utf8ToPath("\xED\xA0\x80"), std::range_error);  // a surrogate
  EXPECT_EQ(utf8ToPath("caf\xC3\xA9").string(), "caf\xC3\xA9");
}

TEST(FolderPack, ListsLoadsAndSizesFiles) {
  TempFolder temp;
  pack_testing::writeFolder(temp / "pack", kFiles);
  // Folders that hold no files must not show up in the listing below.
  std::filesystem::create_directories(temp / "pack" / "only" / "folders");
  FileSystemDirectory pack(temp / "pack");

  EXPECT_EQ(listed(pack),
            (std::set<std::string>{"vyre.json", "a/b/0001_0123456789abcdef.png", "a/c.dds", "empty.png"}));
  EXPECT_EQ(pack.getSize("a/c.dds"), 8u);
  EXPECT_EQ(pack.getSize("a\\c.dds"), 8u);
  // Size 0 stands for a missing file and for a folder, and it is also the true size of empty.png;
  // only exists() tells these apart.
  EXPECT_EQ(pack.getSize("missing.dds"), 0u);
  EXPECT_EQ(pack.getSize("a"), 0u);
  // A shorter file fills the start of the buffer; the rest keeps its bytes.
  EXPECT_EQ(loaded(pack, "a/c.dds", 10), "DDS data##");
  EXPECT_EQ(loaded(pack, "missing.dds", 4), "<failed>");
  EXPECT_TRUE(pack.exists("a"));
  EXPECT_TRUE(pack.exists("a/c.dds"));
  EXPECT_FALSE(pack.exists(""));
  EXPECT_FALSE(pack.exists("nope"));
  EXPECT_EQ(pack.makeCanonical("a/./b/../c.dds"), "");  // a ".." segment is refused
  EXPECT_EQ(pack.makeCanonical("a/./c.dds"), "a/c.dds");
  EXPECT_EQ(pack.makeCanonical("missing.png"), "");

  TempFolder empty;
  std::filesystem::create_directories(empty / "x" / "y");
  FileSystemDirectory nothing(empty.path());
  // With folders but no files, begin() has to search the whole tree and arrive at the end at once.
  EXPECT_TRUE(nothing.begin()->isEqual(*nothing.end()));
}

// A pack names files inside itself only: a database path that leaves the folder reads
// nothing, however it is spelled, and a link that leads out resolves to nothing.
TEST(FolderPack, PathsOutsideThePackAreRefused) {
  TempFolder temp;
  pack_testing::writeFolder(temp / "pack", {{"inside.png", "in"}});
  // The target really exists next to the pack, so the refusal of "../secret.png" cannot come from
  // a missing file.
  pack_testing::writeFile(temp / "secret.png", "secret");
  std::filesystem::create_symlink(temp / "secret.png", temp / "pack" / "link.png");
  FileSystemDirectory pack(temp / "pack");
  const std::string absolute = (temp / "secret.png").string();
  for (const std::string& path :
       {std::string("../secret.png"), std::string("..\\secret.png"), absolute, std::string("sub/../../secret.png")}) {
    // Six bytes is the length of "secret", so a load that got through would show the content
    // itself.
    EXPECT_EQ(loaded(pack, path, 6), "<failed>") << path;
    EXPECT_EQ(pack.getSize(path), 0u) << path;
    EXPECT_FALSE(pack.exists(path)) << path;
    EXPECT_EQ(pack.makeCanonical(path), "") << path;
  }
  // As text this path stays inside the pack; only resolving the link shows that it leads out.
  EXPECT_EQ(pack.makeCanonical("link.png"), "");
  EXPECT_EQ(pack.makeCanonical("inside.png"), "inside.png");
}

// The same files served from a folder, from Python's stored and deflated zips, and from
// a zip of zstd entries with zip64 fields.
TEST(ZipPack, ServesWhatTheFolderServes) {
  TempFolder temp;
  pack_testing::writeFolder(temp / "folder", kFiles);
  ASSERT_TRUE(pack_testing::writePythonZip(temp / "deflate.vyz", kFiles, true));
  ASSERT_TRUE(pack_testing::writePythonZip(temp / "stored.vyz", kFiles, false));
  pack_testing::writeFile(temp / "zstd.vyz", pack_testing::zstdZip64Archive(kFiles));

  std::vector<std::unique_ptr<FileSystem>> packs;
  packs.push_back(std::make_unique<FileSystemDirectory>(temp / "folder"));
  for (const char* name : {"deflate.vyz", "stored.vyz", "zstd.vyz"}) {
    auto zip = FileSystemZip::create(temp / name, "");
    ASSERT_NE(zip, nullptr) << name;
    packs.push_back(std::move(zip));
  }
  for (auto& pack : packs) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : kFiles) {
      names.insert(name);
      EXPECT_EQ(pack->getSize(name), bytes.size()) << name;
      // Two spare bytes must survive behind the content. For empty.png the result is just "##",
      // which shows that loading an empty file succeeds.
      EXPECT_EQ(loaded(*pack, name, bytes.size() + 2), bytes + "##") << name;
    }
    EXPECT_EQ(listed(*pack), names);
  }
}

TEST(ZipPack, EntriesAsTheArchiveNamesThem) {
  TempFolder temp;
  zip_testing::RawArchive archive;
  // The last argument is the zip compression method: 0 is stored, 8 deflate, 93 zstd. Method 12,
  // bzip2, is not served, and its entry is treated as absent.
  archive.entries = {zip_testing::entry_of("Folder/", "", 0),
                     zip_testing::entry_of("Folder\\Tex.png", "backslashed", 8),
                     zip_testing::entry_of("dup.png", "first", 0),
                     zip_testing::entry_of("dup.png", "second", 93),
                     zip_testing::entry_of("odd.png", "bzip2", 12),
                     zip_testing::entry_of("base/in.png", "in base", 0),
                     zip_testing::entry_of("basement/out.png", "outside", 0)};
  pack_testing::writeFile(temp / "p.vyz", zip_testing::build(archive));

  auto zip = FileSystemZip::create(temp / "p.vyz", "");
  ASSERT_NE(zip, nullptr);
  // Folder entries do not exist as paths here, whereas a folder pack answers true for a folder.
  EXPECT_FALSE(zip->exists("Folder"));
  EXPECT_FALSE(zip->exists("Folder/"));
  // Backslashes are converted in the archive's names but not in the query, so callers must pass
  // forward slashes. A folder pack's getSize accepts both.
  EXPECT_TRUE(zip->exists("Folder/Tex.png"));
  EXPECT_FALSE(zip->exists("Folder\\Tex.png"));
  EXPECT_FALSE(zip->exists("folder/tex.png"));  // case-sensitive
  // The later of two entries with one name wins; the first would have given "first#".
  EXPECT_EQ(loaded(*zip, "dup.png", 6), "second");
  EXPECT_FALSE(zip->exists("odd.png"));
  EXPECT_EQ(zip->getSize("odd.png"), 0u);
  EXPECT_EQ(zip->makeCanonical("Folder/Tex.png"), "Folder/Tex.png");
  // One byte short fails and writes nothing; a larger buffer keeps its tail.
  EXPECT_EQ(loaded(*zip, "Folder/Tex.png", 10), "<failed>");
  // loaded() hides the buffer on failure, so this load is made directly to see that its bytes are
  // unchanged.
  std::string buffer(10, '#');
  EXPECT_FALSE(zip->load("Folder/Tex.png", reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()));
  EXPECT_EQ(buffer, std::string(10, '#'));
  EXPECT_EQ(loaded(*zip, "Folder/Tex.png", 13), "backslashed##");

  // The base matches a whole segment: "basement/out.png" stays out, and "base/" is cut from the
  // names that remain.
  auto based = FileSystemZip::create(temp / "p.vyz", "base");
  ASSERT_NE(based, nullptr);
  EXPECT_EQ(listed(*based), std::set<std::string>{"in.png"});
  EXPECT_EQ(loaded(*based, "in.png", 7), "in base");
}

// Malformed archives: no file system, or entries that fail to load, never a read past
// the archive or an entry of another size than stated.
TEST(ZipPack, MalformedArchives) {
  TempFolder temp;
  pack_testing::writeFile(temp / "not.vyz", "this is not a zip archive at all");
  EXPECT_EQ(FileSystemZip::create(temp / "not.vyz", ""), nullptr);
  EXPECT_EQ(FileSystemZip::create(temp / "missing.vyz", ""), nullptr);
  EXPECT_EQ(FileSystemZip::create(temp.path(), ""), nullptr);

  const std::string content(1000, 'x');
  struct Case {
    const char* what;
    zip_testing::RawEntry entry;
  };
  std::vector<Case> cases;
  // Every case starts from the same good deflated entry, and `change` then damages it, so a load
  // that succeeds points at one kind of damage.
  auto add = [&](const char* what, auto change) {
    zip_testing::RawEntry entry = zip_testing::entry_of("t.png", content, 8);
    change(entry);
    cases.push_back({what, entry});
  };
  add("stated size larger than the stream", [](auto& e) { e.uncompressed_size += 1; });
  add("stated size smaller than the stream", [](auto& e) { e.uncompressed_size -= 1; });
  add("local header past the end", [](auto& e) { e.offset_shift = 1 << 20; });
  add("local header moved", [](auto& e) { e.offset_shift = 3; });
  add("truncated stream", [](auto& e) { e.data.resize(e.data.size() / 2); });
  add("wrong checksum", [](auto& e) { e.crc32 ^= 1; });
  // The entry is rebuilt as zstd, with 1005 bytes stated and 1000 in the frame.
  add("zstd frame short", [&](auto& e) {
    e = zip_testing::entry_of("t.png", content, 93);
    e.uncompressed_size += 5;
  });
  for (Case& c : cases) {
    zip_testing::RawArchive archive;
    archive.entries = {c.entry};
    const std::string bytes = zip_testing::build(archive);
    // `bytes` is declared before `zip` and so outlives it, which keeps the memory valid for as
    // long as the file system could read it.
    auto zip = FileSystemZip::createFromMemory({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, "");
    // Refusing the whole archive is as good an outcome as refusing the entry.
    if (zip == nullptr)
      continue;
    const uint64_t size = zip->getSize("t.png");
    // The buffer is larger than the stated size, so a failed load cannot be blamed on a short
    // buffer.
    std::string out(size + 16, '#');
    EXPECT_FALSE(zip->load("t.png", reinterpret_cast<uint8_t*>(out.data()), out.size())) << c.what;
  }
}

}  // namespace
