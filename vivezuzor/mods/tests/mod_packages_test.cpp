/*
 * Drives a ModManager against packages that each test writes to a folder on disk, from opening and
 * refusing them to enabling and ordering the mods they hold. The folder tests first put folders,
 * zips or a mods.json list in place, then call scan(), which opens packages, or start(), after
 * which the list and the manifests' defaults also apply, and finally query the manager. A test
 * that changes mods.json makes a new manager, so that the next start() takes its state from the
 * file. The file system decides the order in which packages open, so results are sorted, looked up
 * by name, or put in order by a list before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mod_fixture.h"
#include "recomp/mods/file_handles.h"

namespace {

using namespace recomp::mods;
using namespace mod_testing;

// Sorted because mods() follows the opening order, which varies between file systems; callers can
// then compare with a list written alphabetically.
std::vector<std::string> opened_ids(const ModManager& manager) {
  std::vector<std::string> ids;
  for (const OpenedMod& mod : manager.mods())
    ids.push_back(mod.mod_description.mod_id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(ModManagerObject, StartsWithTheCodeContentTypeAndTheOvxContainer) {
  ModManager manager;
  // An assertion that stops the test, since the next lines index element 0 and would read past an
  // empty list.
  ASSERT_EQ(manager.registered_content_types().size(), 1u);
  EXPECT_EQ(manager.registered_content_types()[0].file_name, "mod_syms.bin");
  EXPECT_FALSE(manager.registered_content_types()[0].runtime_toggle_allowed);
  ASSERT_EQ(manager.registered_container_types().size(), 1u);
  // The key carries the leading dot, while add_container_type below is given its extension without
  // one.
  EXPECT_TRUE(manager.registered_container_types().at(".ovx").manifest_required);
  EXPECT_EQ(manager.loaded_game(), kNoModGame);
  EXPECT_TRUE(manager.config_schema_of("nobody").options.empty());
  EXPECT_TRUE(manager.thumbnail_of("nobody").empty());
  // A file name's extension starts at its last dot, so "a.b" could never match a file and is
  // refused.
  EXPECT_FALSE(manager.add_container_type("a.b", {}, true));
  EXPECT_TRUE(manager.add_container_type("pak", {}, true));
  EXPECT_FALSE(manager.add_container_type("pak", {}, true));
  // Content types are named by index and only index 0 is registered here, so a container that
  // refers to index 7 is refused.
  EXPECT_FALSE(manager.add_container_type("zzz", {7}, true));
}

// Folders and files of a registered extension are candidates; everything else is
// skipped by name, the extension compared exactly.
TEST_F(ModFolder, ScanOpensFoldersAndZipsAndSkipsTheRest) {
  add_folder("my.mod", manifest("folder_mod"));
  add_zip("zipped.ovx", {{"mod.json", manifest("zip_mod")}});
  // This zip and the next hold valid manifests, so nothing but the extension can be the reason
  // they are skipped.
  add_zip("other.zip", {{"mod.json", manifest("zip_ignored")}});
  add_zip("upper.OVX", {{"mod.json", manifest("upper_ignored")}});
  write_file(mods / "noext", "x");
  // std::filesystem treats a leading dot as part of the stem, so this name has no extension at
  // all.
  write_file(mods / ".ovx", "x");
  ::testing::internal::CaptureStdout();
  const auto failures = scan();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(opened_ids(*manager), (std::vector<std::string>{"folder_mod", "zip_mod"}));
  // The newline in each expected text makes the name match to its end: "Opening mod my" must not
  // be satisfied by "my.mod".
  for (const char* line : {"Opening mod my\n", "Opening mod zipped\n", "Skipping non-mod other.zip\n",
                           "Skipping non-mod upper.OVX\n", "Skipping non-mod noext\n", "Skipping non-mod .ovx\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
}

TEST_F(ModFolder, EachPackageThatCannotOpenIsReported) {
  add_folder("a_no_manifest", "");
  write_file(mods / "b_not_zip.ovx", "this is not a zip archive at all");
  add_folder("c_bad_json", "{\"game_id\": ");
  add_folder("d_other_game", manifest("other_game_mod", "", "1.0.0", "another.game"));
  add_zip("e_bad_version.ovx", {{"mod.json", manifest("v", "", "1.0")}});
  add_folder("f_first", manifest("twice"));
  // Nested past the parser's bound, larger than any manifest (as a file and as an entry
  // that inflates to it), and an entry whose kind cannot be learned.
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  // The 65 balanced brackets sit inside the manifest's own object, 66 levels in all. The text is
  // well formed, so depth alone makes it fail.
  add_folder("i_too_deep", manifest("deep", ", \"extra\": " + deep));
  // Trailing spaces are valid JSON, so this manifest would parse if its size were not checked
  // before.
  add_folder("j_too_large", manifest("large") + std::string(kMaxManifestSize, ' '));
  add_zip("k_inflates_too_large.ovx", {{"mod.json", manifest("inflated") + std::string(kMaxManifestSize, ' ')}});
  // A link to itself exists as a name, but following it fails with ELOOP, so the scan can learn
  // neither file nor folder. The expected parameter is the system's text for that error.
  fs::create_symlink(mods / "l_loop", mods / "l_loop");
  std::map<std::string, std::pair<ModOpenFailure, std::string>> expected = {
      {"i_too_deep", {ModOpenFailure::ManifestParseError, ""}},
      {"j_too_large", {ModOpenFailure::ReadError, "mod.json"}},
      {"k_inflates_too_large.ovx", {ModOpenFailure::ReadError, "mod.json"}},
      {"l_loop", {ModOpenFailure::ReadError, std::error_code(ELOOP, std::generic_category()).message()}},
      {"a_no_manifest", {ModOpenFailure::NoManifest, ""}},
      {"b_not_zip.ovx", {ModOpenFailure::BadZip, ""}},
      {"c_bad_json", {ModOpenFailure::ManifestParseError, ""}},
      {"d_other_game", {ModOpenFailure::OtherGame, "another.game"}},
      {"e_bad_version.ovx", {ModOpenFailure::BadVersion, "1.0"}},
  };
  const auto failures = scan();
  ASSERT_EQ(failures.size(), expected.size());
  for (const ModOpenFailureRecord& failure : failures) {
    const std::string name = failure.mod_path.filename().string();
    // Stops before expected[name] below, which would insert an empty entry for an unknown name.
    // With the equal sizes checked above, it also shows that no expected failure is missing.
    ASSERT_EQ(expected.count(name), 1u) << name;
    EXPECT_EQ(failure.error, expected[name].first) << name;
    EXPECT_EQ(failure.parameter, expected[name].second) << name;
  }
  // The same id again, and the id of a package that failed after the duplicate check.
  add_folder("g_second", manifest("twice"));
  add_folder("h_again", manifest("other_game_mod"));
  const auto second = scan();
  std::map<std::string, ModOpenFailureRecord> by_name;
  for (const ModOpenFailureRecord& failure : second)
    by_name.emplace(failure.mod_path.filename().string(), failure);
  ASSERT_EQ(second.size(), expected.size() + 2);
  // Entries come in the file system's order: one of the two "twice" packages opens.
  const bool g_failed = by_name.count("g_second") != 0;
  const ModOpenFailureRecord& duplicate = by_name.at(g_failed ? "g_second" : "f_first");
  EXPECT_EQ(duplicate.error, ModOpenFailure::DuplicateId);
  EXPECT_EQ(duplicate.parameter, "twice");
  const bool other_first = by_name.at("d_other_game").error == ModOpenFailure::OtherGame;
  EXPECT_EQ(by_name.at(other_first ? "h_again" : "d_other_game").error, ModOpenFailure::DuplicateId);

  std::string parameter;
  EXPECT_EQ(manager->open_mod_from_path(mods / "missing", parameter, {}, true), ModOpenFailure::PathMissing);
  // A pipe exists but is neither a regular file nor a folder. Opening one for reading can block
  // until a writer appears, so its kind has to be found out first.
  ASSERT_EQ(mkfifo((mods / "pipe.ovx").c_str(), 0600), 0);
  EXPECT_EQ(manager->open_mod_from_path(mods / "pipe.ovx", parameter, {}, true), ModOpenFailure::NotFileOrFolder);
  // Left unset because the handle's constructor reports its result through this argument, Good on
  // success.
  ModOpenFailure failure;
  ZipModFileHandle missing(mods / "missing.ovx", failure);
  EXPECT_EQ(failure, ModOpenFailure::ReadError);
}

// Folder and zip handles agree on names: exact entry names in a zip, regular files
// only, empty files found.
TEST_F(ModFolder, FileHandlesOfBothKinds) {
  // "Mod.json" and "sub/mod.json" are near misses for "mod.json": a lookup that ignored case or
  // the folder part would wrongly find one. The name ending in a slash is how a zip stores a
  // folder.
  const std::vector<PythonZipEntry> entries = {
      {"Mod.json", "capital"}, {"sub/mod.json", "nested"}, {"empty.bin", ""}, {"folder/", ""}, {"data", "bytes"}};
  add_zip("z.ovx", entries);
  add_folder("loose", "", {{"Mod.json", "capital"}, {"sub/mod.json", "nested"}, {"empty.bin", ""}, {"data", "bytes"}});
  fs::create_directories(mods / "loose" / "folder");
  ModOpenFailure failure;
  ZipModFileHandle zip(mods / "z.ovx", failure);
  ASSERT_EQ(failure, ModOpenFailure::Good);
  LooseModFileHandle loose(mods / "loose", failure);
  // Both handles go through the base class, so one set of checks holds them to the same behaviour.
  for (const ModFileHandle* handle :
       {static_cast<const ModFileHandle*>(&zip), static_cast<const ModFileHandle*>(&loose)}) {
    // Starts as true, so the false expected below must have been written by read_file.
    bool found = true;
    EXPECT_TRUE(handle->read_file("mod.json", found).empty());
    EXPECT_FALSE(found);
    EXPECT_FALSE(handle->file_exists("mod.json"));
    // An empty file and a missing one both give zero bytes; only the flag tells them apart.
    EXPECT_EQ(handle->read_file("empty.bin", found).size(), 0u);
    EXPECT_TRUE(found);
    const std::vector<uint8_t> data = handle->read_file("data", found);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(data.begin(), data.end()), "bytes");
    EXPECT_TRUE(handle->file_exists("sub/mod.json"));
  }
  bool found = true;
  loose.read_file("folder", found);
  EXPECT_FALSE(found);
  EXPECT_FALSE(loose.file_exists("folder"));
}

TEST_F(ModFolder, ThumbnailsContentTypesAndMemoryPackages) {
  // With both thumbnails present the DDS one is used, whatever else the folder holds.
  add_folder("both", manifest("both"), {{"thumb.dds", "DDS"}, {"thumb.png", "PNG"}});
  add_zip("png.ovx", {{"mod.json", manifest("png")}, {"thumb.png", "PNG"}, {"mod_syms.bin", "s"}});
  std::vector<uint8_t> memory_zip;
  {
    // The zip is built on disk only to get its bytes, then removed, so the scan can find this mod
    // in memory alone.
    add_zip("memory.bin", {{"mod.json", manifest("in_memory")}});
    const std::string bytes = read_text(mods / "memory.bin");
    memory_zip.assign(bytes.begin(), bytes.end());
    fs::remove(mods / "memory.bin");
  }
  manager->add_memory_mod("in_memory", memory_zip);
  manager->add_memory_mod("both", memory_zip);  // an id opened from the folder: not opened again
  EXPECT_TRUE(scan().empty());
  EXPECT_EQ(opened_ids(*manager), (std::vector<std::string>{"both", "in_memory", "png"}));
  const std::vector<uint8_t>& dds = manager->thumbnail_of("both");
  EXPECT_EQ(std::string(dds.begin(), dds.end()), "DDS");
  const std::vector<uint8_t>& png = manager->thumbnail_of("png");
  EXPECT_EQ(std::string(png.begin(), png.end()), "PNG");
  for (const OpenedMod& mod : manager->mods()) {
    // Only this package holds mod_syms.bin, the file of content type 0. That type does not allow
    // toggling at runtime, so the mod loses the ability, while mods without content types keep it.
    const bool code = mod.mod_description.mod_id == "png";
    EXPECT_EQ(mod.mod_content_types, code ? std::vector<size_t>{0} : std::vector<size_t>{});
    EXPECT_EQ(mod.runtime_toggleable, !code);
  }
  EXPECT_TRUE(manager->package_path_of("in_memory").empty());
  // The lookup takes a file name and respects case; no match gives an empty id.
  EXPECT_EQ(manager->mod_id_for_path("png.ovx"), "png");
  EXPECT_EQ(manager->mod_id_for_path("PNG.ovx"), "");

  // A second scan starts from nothing.
  fs::remove_all(mods / "both");
  manager->set_mod_enabled("png", true, false);
  scan();
  // The package registered as "both" holds the id of the other one now.
  EXPECT_EQ(opened_ids(*manager), (std::vector<std::string>{"in_memory", "png"}));
  // The mod was enabled just before the scan, so the scan drops that state. Manifest defaults are
  // not applied by scan() either; they show only after start().
  EXPECT_FALSE(manager->mod_is_enabled("png"));
}

TEST_F(ModFolder, ContainersWithoutManifestsAreNamedAfterTheirFiles) {
  ASSERT_TRUE(manager->add_container_type("pak", {}, false));
  // Only the last extension is removed, so the earlier dot stays and the id becomes "base_mod.v2".
  add_zip("base_mod.v2.pak", {{"readme", "x"}});
  EXPECT_TRUE(scan().empty());
  ASSERT_EQ(manager->mods().size(), 1u);
  const ModDescription& d = manager->mods()[0].mod_description;
  EXPECT_EQ(d.mod_id, "base_mod.v2");
  EXPECT_EQ(d.display_name, "base_mod.v2");
  EXPECT_EQ(d.authors, std::vector<std::string>{"Unknown"});
  // With no manifest to name a game, the package is assigned "g", the game at index 0.
  EXPECT_EQ(d.game_ids, std::vector<std::string>{"g"});
  EXPECT_EQ(manager->mods()[0].mod_game_indices, std::vector<uint64_t>{0});
}

// ---------------------------------------------------------------- the mod list and order

TEST_F(ModFolder, TheModListOrdersAndEnables) {
  add_folder("p", manifest("P", R"(, "enabled_by_default": false)"));
  add_folder("q", manifest("Q"));
  add_folder("r", manifest("R"));
  start();
  // No list: opening order (the file system's), defaults decide.
  EXPECT_FALSE(manager->mod_is_enabled("P"));
  EXPECT_TRUE(manager->mod_is_enabled("Q"));
  EXPECT_FALSE(fs::exists(folder / "mods.json"));

  write_file(folder / "mods.json", R"({"enabled_mods": ["P", "gone"], "mod_order": ["R", "gone", "P", "R", "P"]})");
  make_manager();
  start();
  // Q is unlisted (first), then R and P by their last places.
  EXPECT_EQ(order_ids(), (std::vector<std::string>{"Q", "R", "P"}));
  EXPECT_TRUE(manager->mod_is_enabled("P"));
  EXPECT_TRUE(manager->mod_is_enabled("Q"));   // not named: its default
  EXPECT_FALSE(manager->mod_is_enabled("R"));  // named in the order, not enabled: stays off
  // Positions count opened mods only. "gone" takes no place, so Q, R and P stand at 0, 1 and 2,
  // although P's last index in the file is 4.
  EXPECT_EQ(manager->load_position_of_mod("P"), 2u);
  EXPECT_EQ(manager->load_position_of_mod("nobody"), kNoPosition);

  // A broken file falls back to its backup; a list with a non-string enables nothing.
  write_file(folder / "mods.json", "{broken");
  write_file(folder / "mods.json.bak", R"({"enabled_mods": ["Q", 3], "mod_order": ["Q", "P"]})");
  make_manager();
  start();
  // The number 3 spoils the enabled list but not the order: R is unlisted and goes first, then Q
  // and P as listed.
  EXPECT_EQ(order_ids().back(), "P");
  EXPECT_FALSE(manager->mod_is_enabled("Q"));  // listed, not enabled
  EXPECT_TRUE(manager->mod_is_enabled("R"));   // unlisted: its default
}

TEST_F(ModFolder, RequiredDependenciesAreAutoEnabled) {
  add_folder("p",
             manifest("P", R"(, "enabled_by_default": false, "dependencies": ["Q"], "optional_dependencies": ["O"])"));
  // The text after the colon is a version. The id before it is what ties S to Q when P is switched
  // off below.
  add_folder("s", manifest("S", R"(, "enabled_by_default": false, "dependencies": ["Q:2.0.0"])"));
  add_folder("q", manifest("Q", R"(, "enabled_by_default": false, "dependencies": ["R", "missing_mod"])"));
  add_folder("r", manifest("R", R"(, "enabled_by_default": false)"));
  add_folder("o", manifest("O", R"(, "enabled_by_default": false)"));
  start();
  // Dependencies are followed through: P brings in Q, and Q brings in R and missing_mod. An id is
  // marked even when no package has it.
  manager->set_mod_enabled("P", true, false);
  EXPECT_TRUE(manager->mod_is_enabled("P"));
  for (const char* id : {"Q", "R", "missing_mod"})
    EXPECT_TRUE(manager->mod_is_auto_enabled(id)) << id;
  EXPECT_FALSE(manager->mod_is_auto_enabled("O"));
  // A mod switched on by hand does not count as auto-enabled; the two states are kept apart.
  EXPECT_FALSE(manager->mod_is_auto_enabled("P"));
  // S is enabled before P is disabled, so Q has a dependent throughout; once S goes too, the whole
  // chain is released.
  manager->set_mod_enabled("S", true, false);
  manager->set_mod_enabled("P", false, false);
  EXPECT_TRUE(manager->mod_is_auto_enabled("Q"));  // S still needs it
  manager->set_mod_enabled("S", false, false);
  for (const char* id : {"Q", "R", "missing_mod"})
    EXPECT_FALSE(manager->mod_is_auto_enabled(id)) << id;
  manager->set_mod_enabled("unknown", true, true);
  EXPECT_FALSE(manager->mod_is_enabled("unknown"));
}

TEST_F(ModFolder, MovingAModInTheLoadOrder) {
  for (const char* id : {"P", "Q", "R", "S"})
    add_folder(id, manifest(id));
  start();
  struct Move {
    const char* id;
    size_t index;
    std::vector<std::string> expected;
  };
  // The index is the place after the mod has been taken out. Moving P to 2 leaves Q, R, S and
  // inserts before S, giving Q, R, P, S. Index 9 is past the end, so Q is appended.
  const Move moves[] = {{"S", 1, {"P", "S", "Q", "R"}}, {"P", 2, {"Q", "R", "P", "S"}}, {"Q", 9, {"P", "R", "S", "Q"}}};
  for (const Move& move : moves) {
    make_manager();  // the previous one writes its pending list as it ends
    // Written after the old manager has gone, since its last write would otherwise replace this
    // list.
    write_file(folder / "mods.json", R"({"enabled_mods": [], "mod_order": ["P", "Q", "R", "S"]})");
    start();
    ASSERT_EQ(order_ids(), (std::vector<std::string>{"P", "Q", "R", "S"}));
    manager->move_mod_in_order("", move.id, move.index);
    EXPECT_EQ(order_ids(), move.expected) << move.id;
    for (size_t position = 0; position < move.expected.size(); ++position)
      EXPECT_EQ(manager->load_position_of_mod(move.expected[position]), position);
  }
}

TEST_F(ModFolder, MovingCountsOnlyTheModsOfTheGame) {
  // Must come before the start: a package for a game that is not registered is refused as
  // OtherGame.
  manager->add_mod_game("h");
  add_folder("p", manifest("P", "", "1.0.0", "h"));
  add_folder("q", manifest("Q"));
  add_folder("r", manifest("R", "", "1.0.0", "h"));
  add_folder("s", manifest("S"));
  write_file(folder / "mods.json", R"({"enabled_mods": [], "mod_order": ["P", "Q", "R", "S"]})");
  start();
  // Q and S belong to "g", P and R to "h". With S taken out, index 0 among the mods of "g" is Q's
  // place, so S lands before Q and P stays in front.
  manager->move_mod_in_order("g", "S", 0);
  EXPECT_EQ(order_ids(), (std::vector<std::string>{"P", "S", "Q", "R"}));
  manager->move_mod_in_order("g", "P", 5);  // not counted for "g": still taken out, then appended
  EXPECT_EQ(order_ids(), (std::vector<std::string>{"S", "Q", "R", "P"}));
  // From S, Q, R the mods of "g" are S at 0 and Q at 1, so index 1 puts P before Q.
  manager->move_mod_in_order("g", "P", 1);
  EXPECT_EQ(order_ids(), (std::vector<std::string>{"S", "P", "Q", "R"}));
  // Only two mods of "g" are counted, so 9 is past them and P goes last, behind R. The summaries
  // of "h" below follow that load order.
  manager->move_mod_in_order("g", "P", 9);
  const std::vector<ModSummary> of_h = manager->list_mod_summaries("h");
  ASSERT_EQ(of_h.size(), 2u);
  EXPECT_EQ(of_h[0].mod_id, "R");
  EXPECT_EQ(of_h[1].mod_id, "P");
  EXPECT_EQ(manager->list_mod_summaries("").size(), 4u);
  EXPECT_TRUE(manager->list_mod_summaries("unregistered").empty());
  EXPECT_EQ(manager->find_mod_summary("Q")->display_name, "Mod Q");
  EXPECT_FALSE(manager->find_mod_summary("nobody").has_value());
}

}  // namespace
