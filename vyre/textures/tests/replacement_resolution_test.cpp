/*
 * Checks how file names in a pack become a map from texture hash to replacement image, first
 * through the string helpers for wildcards, keys and extensions, then through whole resolutions.
 * Each resolution test writes a pack into a temporary folder or zip, parses a database from inline
 * JSON and calls resolveReplacements, which fills the resolved map and, when given a set, the
 * paths that came out as Preload. The temporary folder is declared before the file system that
 * reads it, so it is destroyed after it.
 */
#include "vyre/textures/replacement_resolution.h"

#include <gtest/gtest.h>

#include "pack_fixture.h"
#include "platform/testing/temp_folder.h"
#include "vyre/textures/file_system.h"
#include "vyre/textures/file_system_zip.h"
#include "vyre/textures/texture_database.h"

namespace {

using namespace Vyre;
using platform::testing::TempFolder;

// Passes the bytes with their length, without copying them first; the string has to live only
// until the call returns its database.
TextureDatabase read(const std::string& text) {
  return parseDatabase({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(ReplacementText, WildcardsAndKeys) {
  struct Match {
    const char* pattern;
    const char* text;
    bool matches;
  } matches[] = {{"*.png", "a/b.png", true}, {"*.png", "a/b.dds", false},
                 {"?", "a", true},           {"?", "ab", false},
                 {"?", "", false},           {"*", "", true},
                 {"**", "", true},           {"", "", true},
                 {"", "a", false},           {"a*b*c", "aXXbYYc", true},
                 {"a*b*c", "aXXbYY", false}, {"a/*", "a/b/c.png", true},
                 {"*a", "banana", true},     {"A*", "a", false},
                 {"*x*y", "xxyxy", true}};
  for (const Match& m : matches)
    EXPECT_EQ(wildcardMatch(m.pattern, m.text), m.matches) << m.pattern << " " << m.text;

  // The run "000123" has only 6 digits, so the search goes on to the next run. The key comes back
  // in lower case whatever the case of the name.
  EXPECT_EQ(findVyreAutoKey("000123_0123456789ABCDEF.v5.png"), "0123456789abcdef");
  EXPECT_EQ(findVyreAutoKey("0123456789ABCDEF0123"), "0123456789abcdef");  // the first 16 of a run
  EXPECT_EQ(findVyreAutoKey("x_0123456789ABCDEF.png"), "0123456789abcdef");
  EXPECT_EQ(findVyreAutoKey("x_0123456789ABCDEF7.png"), "0123456789abcdef");
  // 15 digits are one too few; a longer run is cut to its first 16 instead of being refused.
  EXPECT_EQ(findVyreAutoKey("x_0123456789ABCDE.png"), std::nullopt);
  EXPECT_EQ(findRiceAutoKey("GAME#1A2B3C4D#0#2_all.png"), "1a2b3c4d#0#2");
  // Here the last "_" stands before the first "#", so nothing lies between them and there is no
  // key.
  EXPECT_EQ(findRiceAutoKey("GAME_x#1A2B"), std::nullopt);
  EXPECT_EQ(findRiceAutoKey("GAME"), std::nullopt);
  // The extension is recognised in either case, while the rest of the path keeps its own.
  EXPECT_EQ(removeKnownExtension("A/B.PNG"), "A/B");
  EXPECT_EQ(removeKnownExtension("a/b.dds"), "a/b");
  EXPECT_EQ(removeKnownExtension("a/b.jpg"), "a/b.jpg");
  EXPECT_EQ(lowerCaseExtension("a.b/c.DDS"), ".dds");
  // A dot that opens the file name starts no extension, and neither does a dot in a folder name,
  // as in the next case.
  EXPECT_EQ(lowerCaseExtension("a.b/.png"), "");
  EXPECT_EQ(lowerCaseExtension("a.b/c"), "");
}

// Automatic path keys: a pack without entries takes every image whose name carries 16
// hexadecimal digits, under their value.
TEST(ReplacementResolution, AutomaticPathKeys) {
  TempFolder temp;
  // Two of the four images and texts qualify: the second name has 17 digits and is keyed by the
  // first 16, the third has 15, and the fourth has 16 but no image extension.
  pack_testing::writeFolder(temp.path(), {{"vyre.json", "{}"},
                                          {"sub/000001_0123456789ABCDEF.png", "p"},
                                          {"000002_fedcba98765432101.DDS", "d"},
                                          {"000003_0123456789abcde.png", "short"},
                                          {"000004_1111111111111111.txt", "not an image"}});
  FileSystemDirectory pack(temp.path());
  TextureDatabase database = read(R"({"configuration": {"configurationVersion": 3, "defaultOperation": "preload"},
                                      "shiftFilters": [{"wildcard": "sub/*", "shift": "none"}]})");
  ReplacementResolvedMap resolved;
  ReplacementPathSet requested;
  database.resolveReplacements(pack, 7, resolved, &requested);
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(
      resolved.at(0x0123456789abcdef),
      (ReplacementMapEntry{7, 0x0123456789abcdef, "sub/000001_0123456789ABCDEF.png", ReplacementOperation::Preload,
                           ReplacementOperation::Auto, ReplacementShift::None, ReplacementShift::Auto}));
  EXPECT_EQ(resolved.at(0xfedcba9876543210).relativePath, "000002_fedcba98765432101.DDS");
  // No filter matches this path, so it keeps the default shift, which is Half when a version 3
  // configuration names none.
  EXPECT_EQ(resolved.at(0xfedcba9876543210).resolvedShift, ReplacementShift::Half);
  EXPECT_EQ(requested, (ReplacementPathSet{"sub/000001_0123456789ABCDEF.png", "000002_fedcba98765432101.DDS"}));
}

// Entries with paths: ".dds" before ".png" on the same base, backslashes found as
// slashes, the first entry of a hash winning, and filters in order with the last match.
TEST(ReplacementResolution, EntriesFiltersAndPrecedence) {
  TempFolder temp;
  pack_testing::writeFolder(temp.path(), {{"both.dds", "d"},
                                          {"both.png", "p"},
                                          {"only.png", "p"},
                                          {"tex/sub/x.png", "p"},
                                          {"tex/y.png", "p"},
                                          {"GAME#1A2B3C4D#0#2_all.png", "rice"}});
  FileSystemDirectory pack(temp.path());
  const TextureDatabase database = read(R"({
    "configuration": {"configurationVersion": 3},
    "textures": [
      {"path": "both.PNG", "hashes": {"vyre": "1"}},
      {"path": "only", "hashes": {"vyre": "2"}, "operation": "stream"},
      {"path": "tex\\sub\\x.png", "hashes": {"vyre": "3"}},
      {"path": "tex/y", "hashes": {"vyre": "4"}},
      {"path": "only.png", "hashes": {"vyre": "1"}},
      {"path": "missing.png", "hashes": {"vyre": "5"}},
      {"path": "../escape.png", "hashes": {"vyre": "6"}}
    ],
    "operationFilters": [{"wildcard": "tex/*", "operation": "preload"},
                         {"wildcard": "tex/sub/*", "operation": "stall"},
                         {"wildcard": "*.png", "operation": "auto"},
                         {"wildcard": "tex/*", "operation": "preload"}]
  })");
  // The file outside the pack really exists, so entry 6 can be absent only because its path was
  // refused, not because nothing was found there.
  pack_testing::writeFile(temp.path().parent_path() / "escape.png", "outside");
  ReplacementResolvedMap resolved;
  ReplacementPathSet requested;
  database.resolveReplacements(pack, 0, resolved, &requested);
  // Removed before the assertions, since a failed ASSERT leaves the test at once and the file lies
  // outside the folder that TempFolder owns.
  std::filesystem::remove(temp.path().parent_path() / "escape.png");
  // Seven entries give four results: the second use of hash 1 loses to the first, 5 has no file
  // and 6 leaves the pack.
  ASSERT_EQ(resolved.size(), 4u);
  EXPECT_EQ(resolved.at(1).relativePath, "both.dds");
  EXPECT_EQ(resolved.at(1).resolvedOperation, ReplacementOperation::Stream);
  EXPECT_EQ(resolved.at(2).relativePath, "only.png");
  EXPECT_EQ(resolved.at(2).resolvedOperation, ReplacementOperation::Stream);
  EXPECT_EQ(resolved.at(3).relativePath, "tex/sub/x.png");
  // The filters take "tex/sub/x.png" through Preload, Stall, Auto and Preload again. Stopping at
  // the first match would give the same answer, but stopping at the second would give Stall.
  EXPECT_EQ(resolved.at(3).resolvedOperation, ReplacementOperation::Preload);  // the last filter that matches
  EXPECT_EQ(resolved.at(4).resolvedOperation, ReplacementOperation::Preload);
  // The two Stream entries are resolved but not requested.
  EXPECT_EQ(requested, (ReplacementPathSet{"tex/sub/x.png", "tex/y.png"}));

  // The rice scheme: a key between the first "#" and the last "_", compared exactly.
  const TextureDatabase rice = read(R"({
    "configuration": {"autoPath": "rice", "configurationVersion": 3, "defaultOperation": "stall"},
    "textures": [{"hashes": {"vyre": "00000000000000aa", "rice": "1a2b3c4d#0#2"}},
                 {"hashes": {"vyre": "00000000000000bb", "rice": "1A2B3C4D#0#2"}}]
  })");
  ReplacementResolvedMap riceResolved;
  rice.resolveReplacements(pack, 1, riceResolved, nullptr);
  // The key taken from the file name is lowered to "1a2b3c4d#0#2", but the database's rice text is
  // not, so the upper-case entry for 0xbb finds no file.
  ASSERT_EQ(riceResolved.size(), 1u);
  EXPECT_EQ(riceResolved.at(0xaa).relativePath, "GAME#1A2B3C4D#0#2_all.png");
  EXPECT_EQ(riceResolved.at(0xaa).packIndex, 1u);
}

// A zip pack resolves its entries by exact names: a path that differs in case is not found.
TEST(ReplacementResolution, ZipPacksMatchNamesExactly) {
  TempFolder temp;
  ASSERT_TRUE(pack_testing::writePythonZip(temp / "p.vyz", {{"Tex/A.png", "a"}, {"b.dds", "b"}}));
  auto zip = FileSystemZip::create(temp / "p.vyz", "");
  ASSERT_NE(zip, nullptr);
  const TextureDatabase database = read(R"({"textures": [{"path": "Tex\\A", "hashes": {"vyre": "1"}},
                                                        {"path": "B", "hashes": {"vyre": "2"}},
                                                        {"path": "b.png", "hashes": {"vyre": "3"}}]})");
  ReplacementResolvedMap resolved;
  database.resolveReplacements(*zip, 0, resolved, nullptr);
  // "B" fails because the zip holds "b.dds". Hash 3 shows that the extension an entry states does
  // not bind it: "b.png" is reduced to its base and finds the DDS.
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(resolved.at(1).relativePath, "Tex/A.png");
  EXPECT_EQ(resolved.at(3).relativePath, "b.dds");
}

}  // namespace
