/*
 * Checks the replacement database as a file format and as an editable store. Text goes through
 * parseDatabase into a TextureDatabase, whose texture list keeps the file's order while hashIndex
 * maps each parsed hash to a position in that list; writeDatabaseJson turns it back into text. Bad
 * input surfaces as a JSON exception on reading but as a false result and a message on writing.
 * The last test edits a database in memory, where the list and the index must change together.
 */
#include "vyre/textures/texture_database.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace Vyre;
using nlohmann::json;

// Parse errors are not caught here: they reach the caller as nlohmann exceptions, which the
// refusal test relies on.
TextureDatabase read(const std::string& text) {
  return parseDatabase({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// A failed write is recorded as a test failure, yet whatever reached the stream is still returned
// for comparison.
std::string written(const TextureDatabase& database) {
  std::ostringstream stream;
  EXPECT_TRUE(writeDatabaseJson(database, stream));
  return stream.str();
}

// The field table: every member read with its default, by the file's configuration
// version where the table says so.
TEST(TextureDatabase, ReadsTheFieldTable) {
  // A missing configuration and an empty one differ: "{}" gives shift Half and hash version 5,
  // while an empty configuration object gives None and 1, as a file that states no version. Naming
  // version 3 brings Half back but leaves the hash version at 1. An operation that is absent
  // becomes Stream, but one that is misspelt, wrongly cased or a number becomes Preload. Numbers
  // are converted, so 4.9 is read as 4 and true as 1, and the configuration version always comes
  // out as 3 here.
  struct Case {
    const char* text;
    ReplacementConfiguration expected;
  } cases[] = {
      {"{}", {ReplacementAutoPath::Vyre, ReplacementOperation::Stream, ReplacementShift::Half, 3, 5}},
      {"\xEF\xBB\xBF{\"configuration\": {}}",
       {ReplacementAutoPath::Vyre, ReplacementOperation::Stream, ReplacementShift::None, 3, 1}},
      {R"({"configuration": {"configurationVersion": 3}})",
       {ReplacementAutoPath::Vyre, ReplacementOperation::Stream, ReplacementShift::Half, 3, 1}},
      {R"({"configuration": {"configurationVersion": 7, "autoPath": "rice", "defaultOperation": "stall",
           "defaultShift": "none", "hashVersion": 4.9}})",
       {ReplacementAutoPath::Rice, ReplacementOperation::Stall, ReplacementShift::None, 3, 4}},
      {R"({"configuration": {"autoPath": "RICE", "defaultOperation": "Stream", "defaultShift": "quarter",
           "hashVersion": true}})",
       {ReplacementAutoPath::Vyre, ReplacementOperation::Preload, ReplacementShift::None, 3, 1}},
      {R"({"configuration": {"defaultOperation": 1, "defaultShift": 2}})",
       {ReplacementAutoPath::Vyre, ReplacementOperation::Preload, ReplacementShift::None, 3, 1}},
  };
  for (const Case& c : cases) {
    const TextureDatabase database = read(c.text);
    EXPECT_EQ(database.configuration, c.expected) << c.text;
    EXPECT_TRUE(database.textures.empty());
  }

  const TextureDatabase database = read(R"({
    "textures": [
      {"path": "a/b", "hashes": {"vyre": "00000000000000AA"}},
      {"hashes": {"vyrev1": "00000000000000bb", "rice": "1A2B#0"}, "operation": "stream", "shift": "none"},
      {"hashes": {"vyrev1": "1", "vyre": "00000000000000aa"}, "operation": "nonsense"},
      {"path": "x"}
    ],
    "operationFilters": [{"wildcard": "a\\b*"}, {"operation": "stall"}],
    "shiftFilters": [{"wildcard": "c\\*", "shift": "none"}, {}],
    "extraFiles": ["readme.txt", "x\\y"],
    "unknown": [1, 2, 3]
  })");
  ASSERT_EQ(database.textures.size(), 4u);
  // The hash keeps the text and case of the file; only the index holds its value.
  EXPECT_EQ(database.textures[0], (ReplacementTexture{"a/b", {"00000000000000AA", ""}}));
  EXPECT_EQ(
      database.textures[1],
      (ReplacementTexture{"", {"00000000000000bb", "1A2B#0"}, ReplacementOperation::Stream, ReplacementShift::None}));
  // "vyrev1" stands in for "vyre" only when the latter is absent, as in entry 1. This entry has
  // both, so the "1" is dropped.
  EXPECT_EQ(database.textures[2].hashes.vyre, "00000000000000aa");
  EXPECT_EQ(database.textures[2].operation, ReplacementOperation::Preload);
  EXPECT_EQ(database.textures[3], (ReplacementTexture{"x"}));
  // Backslashes in wildcards become slashes, whereas extraFiles below keeps them. A filter that
  // omits its operation gets Stream, not Auto, and one that omits its shift gets Half.
  EXPECT_EQ(database.operationFilters, (std::vector<ReplacementOperationFilter>{{"a/b*", ReplacementOperation::Stream},
                                                                                {"", ReplacementOperation::Stall}}));
  EXPECT_EQ(database.shiftFilters,
            (std::vector<ReplacementShiftFilter>{{"c/*", ReplacementShift::None}, {"", ReplacementShift::Half}}));
  EXPECT_EQ(database.extraFiles, (std::vector<std::string>{"readme.txt", "x\\y"}));
  // The last entry of a hash is the indexed one; entries without a hash are not indexed.
  EXPECT_EQ(database.hashIndex, (std::unordered_map<uint64_t, uint32_t>{{0xaa, 2}, {0xbb, 1}}));
  EXPECT_EQ(database.getTexture(0xaa).operation, ReplacementOperation::Preload);
  // The text form is compared by value, so "bb" finds the entry written with 16 digits.
  EXPECT_EQ(database.getTexture("bb").hashes.rice, "1A2B#0");
  // An unknown hash yields a default entry, so a caller cannot tell it from a stored entry that is
  // all defaults.
  EXPECT_EQ(database.getTexture(0xcc), ReplacementTexture());
}

TEST(TextureDatabase, RefusesBadFilesWhole) {
  // One wrong type anywhere throws, even beside good members. The list also covers trailing data,
  // comments, empty text and invalid UTF-8: 0xC3 opens a two-byte sequence that 0x28 cannot
  // continue.
  const char* bad[] = {
      "[]",
      R"({"textures": {}})",
      R"({"textures": ["a"]})",
      R"({"textures": [{"path": 5}]})",
      R"({"textures": [{"hashes": []}]})",
      R"({"configuration": 3})",
      R"({"configuration": {"hashVersion": "5"}})",
      R"({"extraFiles": [1]})",
      R"({"operationFilters": [{"wildcard": null}]})",
      "{} {}",
      "{} // comment",
      "{\"textures\": [{\"path\": \"\xC3\x28\"}]}",
      "",
  };
  for (const char* text : bad)
    EXPECT_THROW(read(text), json::exception) << text;
  // A member the reader does not know, nested past the parser's bound: refused before
  // it is built (a few bytes of "[" each cost the parser a value of its own).
  const std::string deep = R"({"unknown": )" + std::string(65, '[') + std::string(65, ']') + "}";
  EXPECT_THROW(read(deep.c_str()), json::exception);
  // With the outer object, 63 arrays make 64 levels, which must still parse; the 65 arrays above
  // make 66.
  const std::string shallow = R"({"unknown": )" + std::string(63, '[') + std::string(63, ']') + "}";
  EXPECT_NO_THROW(read(shallow.c_str()));
}

TEST(TextureDatabase, WritesSortedKeysAndOmitsAuto) {
  // The input differs from what is written on purpose: version 7 comes out as 3, "vyrev1" moves to
  // "vyre", and the missing default operation is spelt out.
  TextureDatabase database = read(R"({
    "configuration": {"configurationVersion": 7, "hashVersion": 2, "defaultShift": "none"},
    "textures": [{"path": "p", "hashes": {"vyrev1": "00000000000000bb"}},
                 {"path": "q", "hashes": {"vyre": "1"}, "operation": "stream", "shift": "half"}],
    "operationFilters": [{"wildcard": "*", "operation": "preload"}],
    "extraFiles": ["e"]
  })");
  // Objects list their keys alphabetically, arrays keep their order. An entry's Auto operation and
  // shift are left out, but an empty rice hash and an empty filter list are written, and the hash
  // "1" is not padded.
  const std::string expected = R"({
    "configuration": {
        "autoPath": "vyre",
        "configurationVersion": 3,
        "defaultOperation": "stream",
        "defaultShift": "none",
        "hashVersion": 2
    },
    "extraFiles": [
        "e"
    ],
    "operationFilters": [
        {
            "operation": "preload",
            "wildcard": "*"
        }
    ],
    "shiftFilters": [],
    "textures": [
        {
            "hashes": {
                "rice": "",
                "vyre": "00000000000000bb"
            },
            "path": "p"
        },
        {
            "hashes": {
                "rice": "",
                "vyre": "1"
            },
            "operation": "stream",
            "path": "q",
            "shift": "half"
        }
    ]
}
)";
  EXPECT_EQ(written(database), expected);
  // A round trip keeps everything, in order.
  const TextureDatabase again = read(written(database));
  EXPECT_EQ(again.textures, database.textures);
  EXPECT_EQ(again.operationFilters, database.operationFilters);
  EXPECT_EQ(again.configuration, database.configuration);
  // Comparing the text again also covers the extra files and shift filters, which are not compared
  // above.
  EXPECT_EQ(written(again), expected);

  // The invalid UTF-8 that the parser refuses can still enter through memory. The JSON library
  // throws on it when writing, and the writer has to turn that into false.
  database.textures[0].path = "\xC3\x28";
  testing::internal::CaptureStderr();
  std::ostringstream stream;
  EXPECT_FALSE(writeDatabaseJson(database, stream));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("JSON writing error: "), std::string::npos);
}

TEST(TextureDatabase, StoresAndRehashesEntries) {
  TextureDatabase database;
  ReplacementTexture a{"a", {"00000000000000aa", ""}};
  ReplacementTexture b{"b", {"00000000000000bb", ""}};
  EXPECT_EQ(database.storeTexture(a), 0u);
  EXPECT_EQ(database.storeTexture(b), 1u);
  a.path = "a2";
  // Storing a known hash overwrites its entry in place and returns the old position, so the list
  // does not grow.
  EXPECT_EQ(database.storeTexture(a), 0u);
  EXPECT_EQ(database.textures.size(), 2u);
  EXPECT_EQ(database.getTexture(0xaa).path, "a2");
  EXPECT_EQ(database.storeTexture(ReplacementTexture{"nohash"}), 2u);
  // An entry stored without a hash is found under 0, unlike one read from a file, which stays out
  // of the index.
  EXPECT_EQ(database.getTexture(0).path, "nohash");

  ReplacementTexture c{"c", {"00000000000000cc", ""}};
  // The entry keeps position 1 while its key moves from 0xbb to 0xcc; a stale old key would still
  // lead to the new entry.
  database.replaceTextureHash(0xbb, c);
  EXPECT_EQ(database.textures[1], c);
  EXPECT_EQ(database.hashIndex.count(0xbb), 0u);
  EXPECT_EQ(database.hashIndex.at(0xcc), 1u);
  c.path = "c2";
  // Old and new hash are the same here, so an index that added the new key first and then erased
  // the old one would lose the entry.
  database.replaceTextureHash(0xcc, c);
  EXPECT_EQ(database.hashIndex.at(0xcc), 1u);
  database.replaceTextureHash(0xdd, b);  // not indexed: nothing changes
  EXPECT_EQ(database.textures.size(), 3u);

  EXPECT_EQ(formatHash64(0xABCDEF), "0000000000abcdef");
  EXPECT_EQ(formatHash32(0xAB), "000000ab");
  // Leading spaces and "0x" are accepted. Text without digits gives 0, the same as a real zero,
  // and 17 digits overflow to the largest value instead of wrapping.
  EXPECT_EQ(parseHexHash("  0x1F"), 0x1Fu);
  EXPECT_EQ(parseHexHash("zz"), 0u);
  EXPECT_EQ(parseHexHash("1234567890abcdef1"), UINT64_MAX);
}

}  // namespace
