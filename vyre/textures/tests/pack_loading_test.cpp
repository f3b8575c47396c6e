/*
 * Tests opening lists of replacement packs, editing a pack's database in memory and saving it
 * back, against real folders, zips, links and FIFOs in a temporary folder. The tests write their
 * input with the fixture's helpers, call the loader or the saver, then judge the result by the
 * returned structures and by the bytes read back from disk. Messages are checked by capturing
 * stderr, which has to start before the call and be collected after it. The last test joins both
 * halves: a writer is killed while saving, and openPacks then has to load what is left.
 */
#include "vyre/textures/pack_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "pack_fixture.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "vyre/textures/database_file.h"

namespace {

using namespace Vyre;
using pack_testing::Files;
using platform::testing::TempFolder;

// Pastes `textures` unchanged between the array brackets, so it has to be a comma-separated run of
// JSON objects. The configuration version stays at 3, so that the hash version is the only thing
// that varies between packs.
std::string databaseWith(uint32_t hashVersion, const std::string& textures) {
  return R"({"configuration": {"configurationVersion": 3, "hashVersion": )" + std::to_string(hashVersion) +
         R"(}, "textures": [)" + textures + "]}";
}

// Two packs that resolve one hash: both keep their replacement, and the later pack is
// the one searched first; hash versions are those of the packs with a usable database.
TEST(PackLoading, OpensListsInOrder) {
  TempFolder temp;
  pack_testing::writeFolder(temp / "base", {{"vyre.json", databaseWith(2, R"({"path": "a", "hashes": {"vyre": "1"}})")},
                                            {"a.png", "base image"}});
  // Database paths carry no extension, so resolving has to find the file: "b" is answered by b.dds
  // and "c" by c.png.
  const Files zipFiles = {{"vyre.json", databaseWith(5, R"({"path": "b", "hashes": {"vyre": "1"}},
                                                            {"path": "c", "hashes": {"vyre": "2"}})")},
                          {"b.dds", "zip image"},
                          {"c.png", "zip image"},
                          {"vyre-low-mip-cache.bin", "LOMC bytes"}};
  ASSERT_TRUE(pack_testing::writePythonZip(temp / "user.vyz", zipFiles));
  // The image for this entry exists, so an empty resolved map can only come from the hash version
  // and not from a missing file.
  pack_testing::writeFolder(
      temp / "future", {{"vyre.json", databaseWith(6, R"({"path": "a", "hashes": {"vyre": "3"}})")}, {"a.png", "x"}});

  const auto opened = openPacks({{temp / "base", ""}, {temp / "user.vyz", ""}, {temp / "future", ""}});
  ASSERT_TRUE(opened.has_value());
  ASSERT_EQ(opened->packs.size(), 3u);
  EXPECT_FALSE(opened->editable);
  EXPECT_TRUE(opened->database.textures.empty());
  // Two versions for three packs: this list skips the unused database, so a pack's index must not
  // be used to index it.
  EXPECT_EQ(opened->hashVersions, (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ(opened->packs[0].hashVersion, 2u);
  EXPECT_EQ(opened->packs[0].resolved.at(1).relativePath, "a.png");
  EXPECT_EQ(opened->packs[1].resolved.at(1).relativePath, "b.dds");
  // The index is the pack's position in the list given to openPacks, here the second.
  EXPECT_EQ(opened->packs[1].resolved.at(1).packIndex, 1u);
  EXPECT_EQ(opened->packs[1].resolved.size(), 2u);
  // "LOMC bytes" is 10 characters. They are handed over unparsed: a record header alone takes
  // seven 32-bit values, or 28 bytes, yet the pack opens.
  EXPECT_EQ(opened->packs[1].lowMipCache.size(), 10u);
  EXPECT_TRUE(opened->packs[2].resolved.empty());  // hash version 6 is not used
  EXPECT_EQ(opened->packs[2].hashVersion, 0u);
  EXPECT_TRUE(opened->packs[0].lowMipCache.empty());
}

// Editing needs exactly one pack, a folder. The cases go from a good database to two packs, no
// database, a broken one and an empty list, and all of them open.
TEST(PackLoading, OneFolderIsEditable) {
  TempFolder temp;
  pack_testing::writeFolder(temp / "pack", {{"vyre.json", databaseWith(5, R"({"path": "a", "hashes": {"vyre": "1"},
                                                                             "operation": "preload"})")},
                                            {"a.png", "image"}});
  const auto one = openPacks({{temp / "pack", ""}});
  ASSERT_TRUE(one.has_value());
  EXPECT_TRUE(one->editable);
  ASSERT_EQ(one->database.textures.size(), 1u);
  // The set holds the path with the extension found on disk, not the "a" written in the database.
  EXPECT_EQ(one->packs[0].requestedPaths, ReplacementPathSet{"a.png"});
  // The same folder twice, so that the number of packs is the only difference from the case above.
  const auto two = openPacks({{temp / "pack", ""}, {temp / "pack", ""}});
  ASSERT_TRUE(two.has_value());
  EXPECT_FALSE(two->editable);
  EXPECT_TRUE(two->database.textures.empty());

  // Without a database, or with one that does not parse, the pack loads with nothing resolved.
  pack_testing::writeFolder(temp / "bare", {{"0123456789abcdef.png", "image"}});
  // The image is named like a hash, but no database entry asks for that hash, so the name alone
  // resolves nothing.
  const auto bare = openPacks({{temp / "bare", ""}});
  ASSERT_TRUE(bare.has_value());
  EXPECT_TRUE(bare->packs[0].resolved.empty());
  EXPECT_TRUE(bare->hashVersions.empty());
  // Well-formed JSON of the wrong shape: "textures" is an object where an array is expected, and
  // this is reported as a parsing error too.
  pack_testing::writeFolder(temp / "broken", {{"vyre.json", "{\"textures\": {}}"}, {"0123456789abcdef.png", "i"}});
  testing::internal::CaptureStderr();
  const auto broken = openPacks({{temp / "broken", ""}});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("JSON parsing error: "), std::string::npos);
  ASSERT_TRUE(broken.has_value());
  EXPECT_TRUE(broken->packs[0].resolved.empty());
  EXPECT_TRUE(broken->editable);
  EXPECT_TRUE(broken->database.textures.empty());

  // An empty list is a success without packs, not a refusal.
  EXPECT_TRUE(openPacks({})->packs.empty());
}

// One pack that cannot be opened refuses the whole list, even after a good one. Two stages fail
// with different messages: a path that is neither a folder nor a regular file is not identified,
// while bad.vyz is identified by its path and fails when its content is read.
TEST(PackLoading, RefusesPacksThatCannotBeOpened) {
  TempFolder temp;
  pack_testing::writeFolder(temp / "good", {{"vyre.json", "{}"}});
  pack_testing::writeFile(temp / "bad.vyz", "not a zip");
  struct Case {
    std::filesystem::path path;
    const char* message;
  } cases[] = {{temp / "missing", "Failed to identify what type of filesystem the path is.\n"},
               {temp / "bad.vyz", "Failed to load file system as a pack for replacements.\n"},
               {"/dev/null", "Failed to identify what type of filesystem the path is.\n"}};
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(openPacks({{temp / "good", ""}, {c.path, ""}}).has_value()) << c.path;
    // Compared whole, so the good pack in front must not print anything either.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.path;
  }
}

// Resolved operations and shifts are stored in the map, so a changed default shows only after the
// matching function has run over it again.
TEST(PackLoading, EditsThroughTheResolvedMap) {
  TempFolder temp;
  pack_testing::writeFolder(temp / "pack", {{"a.png", "a"}, {"sub/0000000000000003.png", "auto"}});
  // The four entries are a path with a file, a path without one, no path but a file named after
  // the hash, and no path with no such file.
  const std::string text = R"({
    "configuration": {"configurationVersion": 3},
    "textures": [{"path": "a", "hashes": {"vyre": "1"}},
                 {"path": "missing", "hashes": {"vyre": "2"}},
                 {"hashes": {"vyre": "0000000000000003"}},
                 {"hashes": {"vyre": "0000000000000004"}}],
    "operationFilters": [{"wildcard": "sub/*", "operation": "stall"}]})";
  TextureDatabase database = parseDatabase({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  FileSystemDirectory pack(temp / "pack");
  ReplacementResolvedMap resolved;
  database.resolveReplacements(pack, 0, resolved, nullptr);
  // Hash 1 resolves by its path and hash 3 by the file name; 2 and 4 have no file.
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(resolved.at(3).resolvedOperation, ReplacementOperation::Stall);
  EXPECT_EQ(resolved.at(1).resolvedOperation, ReplacementOperation::Stream);

  database.configuration.defaultOperation = ReplacementOperation::Preload;
  database.configuration.defaultShift = ReplacementShift::None;
  resolveOperationsAgain(database, resolved);
  resolveShiftsAgain(database, resolved);
  EXPECT_EQ(resolved.at(1).resolvedOperation, ReplacementOperation::Preload);
  // The filter still outranks the default, which is now Preload.
  EXPECT_EQ(resolved.at(3).resolvedOperation, ReplacementOperation::Stall);
  EXPECT_EQ(resolved.at(1).resolvedShift, ReplacementShift::None);

  // An entry with its own path stays even when its file is missing; one without a path
  // whose hash no file answers goes.
  removeUnusedEntries(database, resolved);
  ASSERT_EQ(database.textures.size(), 3u);
  EXPECT_EQ(database.textures[1].path, "missing");
  EXPECT_EQ(database.textures[2].hashes.vyre, "0000000000000003");
  // The index gives a texture's position in the list. An entry left for hash 4 would name position
  // 3, past the end of the three that remain.
  EXPECT_EQ(database.hashIndex.count(4), 0u);
  EXPECT_EQ(database.hashIndex.at(3), 2u);
}

// Saving goes through ".new" and keeps the previous database as ".old".
TEST(DatabaseFile, SavesThroughNewAndOld) {
  TempFolder temp;
  TextureDatabase database;
  database.storeTexture(ReplacementTexture{"a", {"0000000000000001", ""}});
  std::filesystem::create_directories(temp / "pack");
  ASSERT_TRUE(saveDatabaseFile(database, temp / "pack"));
  EXPECT_FALSE(std::filesystem::exists(temp / "pack" / "vyre.json.old"));
  EXPECT_FALSE(std::filesystem::exists(temp / "pack" / "vyre.json.new"));
  const std::string first = pack_testing::readFile(temp / "pack" / "vyre.json");
  EXPECT_EQ(parseDatabase({reinterpret_cast<const uint8_t*>(first.data()), first.size()}).textures, database.textures);

  // A backup already in place must not stop the save; it gives way to the database saved just
  // before.
  pack_testing::writeFile(temp / "pack" / "vyre.json.old", "an older backup");
  database.storeTexture(ReplacementTexture{"b", {"0000000000000002", ""}});
  ASSERT_TRUE(saveDatabaseFile(database, temp / "pack"));
  EXPECT_EQ(pack_testing::readFile(temp / "pack" / "vyre.json.old"), first);
  const std::string second = pack_testing::readFile(temp / "pack" / "vyre.json");
  EXPECT_EQ(parseDatabase({reinterpret_cast<const uint8_t*>(second.data()), second.size()}).textures.size(), 2u);

  // A temporary file that cannot be made leaves the database as it was.
  std::filesystem::create_directories(temp / "pack" / "vyre.json.new");
  // A folder now holds the temporary file's name, so it cannot be opened for writing. The save is
  // given an empty database, so that one which went through would show as a change in vyre.json.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(saveDatabaseFile(TextureDatabase(), temp / "pack"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("vyre.json.new"), std::string::npos);
  EXPECT_EQ(pack_testing::readFile(temp / "pack" / "vyre.json"), second);
  // A database that cannot be written as text writes nothing.
  std::filesystem::remove(temp / "pack" / "vyre.json.new");
  TextureDatabase bad;
  // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it, so this path has no valid
  // JSON text.
  bad.storeTexture(ReplacementTexture{"\xC3\x28", {"1", ""}});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(saveDatabaseFile(bad, temp / "pack"));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(temp / "pack" / "vyre.json.new"));
  EXPECT_EQ(pack_testing::readFile(temp / "pack" / "vyre.json"), second);
}

// A "vyre.json" that is a link is written through, its ".new" and ".old" beside the
// file it names; one that is a FIFO or a folder is refused and left as it is.
TEST(DatabaseFile, WritesThroughALinkAndRefusesSpecialFiles) {
  namespace fs = std::filesystem;
  TempFolder temp;
  TextureDatabase database;
  database.storeTexture(ReplacementTexture{"a", {"0000000000000001", ""}});
  fs::create_directories(temp / "pack");
  fs::create_directories(temp / "shared");
  pack_testing::writeFile(temp / "shared" / "database.json", "the first database");
  // A relative target counts from the folder that holds the link, so this names
  // shared/database.json whatever the working directory is.
  fs::create_symlink("../shared/database.json", temp / "pack" / "vyre.json");
  ASSERT_TRUE(saveDatabaseFile(database, temp / "pack"));
  // Renaming the new file onto the link itself would replace the link and leave the shared file
  // with its old content.
  EXPECT_TRUE(fs::is_symlink(temp / "pack" / "vyre.json"));
  const std::string saved = pack_testing::readFile(temp / "shared" / "database.json");
  EXPECT_EQ(parseDatabase({reinterpret_cast<const uint8_t*>(saved.data()), saved.size()}).textures, database.textures);
  EXPECT_EQ(pack_testing::readFile(temp / "shared" / "database.json.old"), "the first database");
  for (const char* left : {"pack/vyre.json.new", "pack/vyre.json.old", "shared/database.json.new"})
    EXPECT_FALSE(fs::exists(temp / left)) << left;
  // The leftover lies beside the link's target, so the cleanup has to follow the link from the
  // pack folder as the save does.
  pack_testing::writeFile(temp / "shared" / "database.json.new", "interrupted");
  EXPECT_TRUE(removeInterruptedDatabaseSave(temp / "pack"));
  EXPECT_FALSE(fs::exists(temp / "shared" / "database.json.new"));

  const std::pair<const char*, fs::file_type> refused[] = {{"fifo", fs::file_type::fifo},
                                                           {"folder", fs::file_type::directory}};
  for (const auto& [name, type] : refused) {
    const fs::path pack = temp / name;
    fs::create_directories(pack);
    // A plain open of a FIFO blocks until the other end is opened, so the type has to be checked
    // first or the save would hang here.
    if (type == fs::file_type::fifo)
      ASSERT_EQ(::mkfifo((pack / "vyre.json").c_str(), 0600), 0);
    else
      fs::create_directories(pack / "vyre.json");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveDatabaseFile(database, pack)) << name;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos) << name;
    EXPECT_EQ(fs::symlink_status(pack / "vyre.json").type(), type) << name;
    // One entry, vyre.json itself, means that neither a ".new" nor a ".old" was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(pack), fs::directory_iterator()), 1) << name;
  }
}

// Saves killed at any moment: the next start always loads one of the two databases the
// writer saved in turn, whole, from "vyre.json", and removes the "vyre.json.new" of a
// save killed before its rename.
TEST(DatabaseFile, ASaveKilledAtAnyMomentLeavesAWholeDatabase) {
  TempFolder temp;
  const std::filesystem::path pack = temp / "pack";
  std::filesystem::create_directories(pack);
  TextureDatabase one, two;
  one.storeTexture(ReplacementTexture{"a", {"0000000000000001", ""}});
  two = one;
  two.storeTexture(ReplacementTexture{"b", {"0000000000000002", ""}});
  // A complete save before the first kill, so that vyre.json exists even when the writer dies
  // before finishing one of its own.
  ASSERT_TRUE(saveDatabaseFile(one, pack));
  platform::testing::kill_at_random_moments(
      300, 1, std::chrono::milliseconds(0), std::chrono::milliseconds(20),
      [&] {
        // Runs until it is killed. Alternating the databases makes each save change the content,
        // and their one or two textures tell which of them was loaded.
        for (;;) {
          saveDatabaseFile(two, pack);
          saveDatabaseFile(one, pack);
        }
      },
      [&](int round) {
        // Checked before openPacks, so the file has to be there from the save alone and not
        // through a repair on opening.
        ASSERT_TRUE(std::filesystem::exists(pack / "vyre.json")) << "round " << round;
        const auto opened = openPacks({{pack, ""}});
        ASSERT_TRUE(opened.has_value()) << "round " << round;
        const size_t count = opened->database.textures.size();
        // A database that does not parse still opens, with no textures, so a partly written file
        // would show here as a count of 0.
        EXPECT_TRUE(count == 1 || count == 2) << "round " << round << ": " << count << " textures";
        // Has to follow openPacks, which is the start that clears the leftover.
        EXPECT_FALSE(std::filesystem::exists(pack / "vyre.json.new")) << "round " << round;
      });
}

}  // namespace
