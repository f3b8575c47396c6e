// The mods and mod_config folders as players leave them: a file in place of either
// one is reported with its path and the start goes on with no mods.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "recomp/mods/mod_calls.h"
#include "recomp/mods/mod_config.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;
using namespace recomp::testing;
namespace fs = std::filesystem;

TEST(ModFolders, FilesInPlaceOfTheFoldersAreReportedAndTheScanListsNothing) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    TempFolder folder;
    std::ofstream(folder / "mods") << "not a folder";
    std::ofstream(folder / "mod_config") << "not a folder";
    std::fprintf(stderr, "config %s\n", folder.path().c_str());
    mods::prepare_mod_folders(folder.path());
    mods::scan_mods_at_startup(folder.path());
    EXPECT_TRUE(fs::is_regular_file(folder / "mods"));
  });
  ASSERT_EQ(child.exit_code, 0) << child.err;
  const size_t at = child.err.find("config ") + 7;
  const std::string config = child.err.substr(at, child.err.find('\n', at) - at);
  for (const char* name : {"mods", "mod_config"}) {
    EXPECT_NE(child.err.find("[WARN] Could not create the folder " + config + "/" + name + ": "), std::string::npos)
        << child.err;
  }
  EXPECT_EQ(child.out.find("Error opening mod"), std::string::npos) << child.out;
}

// Each JSON file the mod manager reads at the start with a folder in its place: the
// start goes on, says which file it did not read, and reads the backup where there is
// one (a mod list that enables "m" where m is off by default; a stored speed of 7).
TEST(ModFolders, FoldersInPlaceOfTheJsonFilesAreReportedAndTheBackupsRead) {
  struct Row {
    const char* folder;       // made a folder, relative to the configuration folder
    const char* backup;       // written with the backup's content (empty: none)
    const char* backup_text;  // what that file holds
    bool enabled;             // m enabled afterwards
    double speed;             // its option afterwards
    bool read;                // the folder is where a file is read (not a backup left unread)
  };
  const std::string list = R"({"enabled_mods": ["m"], "mod_order": ["m"]})";
  const std::string config = R"({"mod_id": "m", "storage": {"speed": 7}})";
  const Row rows[] = {
      {"mods.json", "mods.json.bak", list.c_str(), true, 2, true},
      {"mods.json.bak", "mods.json", list.c_str(), true, 2, false},
      {"mods.json.bak", "", "", false, 2, true},
      {"mod_config/m.json", "mod_config/m.json.bak", config.c_str(), false, 7, true},
      {"mod_config/m.json.bak", "mod_config/m.json", config.c_str(), false, 7, false},
      {"mod_config/m.json", "", "", false, 2, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.folder) + " with " + row.backup);
    const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
      TempFolder folder;
      fs::create_directories(folder / "mods" / "m");
      std::ofstream(folder / "mods" / "m" / "mod.json")
          << R"({"game_id": "g", "id": "m", "display_name": "M", "version": "1.0.0", "authors": [],
                "minimum_recomp_version": "0.1.0", "enabled_by_default": false, "config_schema": {"options": [
                {"id": "speed", "name": "S", "type": "Number", "min": 0, "max": 10, "default": 2}]}})";
      fs::create_directories(folder / row.folder);
      if (row.backup[0] != '\0')
        std::ofstream(folder / row.backup) << row.backup_text;
      std::fprintf(stderr, "config %s\n", folder.path().c_str());
      mods::add_mod_game("g");
      mods::prepare_mod_folders(folder.path());
      mods::scan_mods_at_startup(folder.path());
      EXPECT_EQ(mods::mod_is_enabled("m"), row.enabled);
      EXPECT_EQ(mods::read_config_value("m", "speed"), mods::ModConfigValue(row.speed));
    });
    ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
    const size_t at = child.err.find("config ") + 7;
    const std::string config_folder = child.err.substr(at, child.err.find('\n', at) - at);
    EXPECT_EQ(child.err.find("[WARN] " + config_folder + "/" + row.folder + " is not a file; it is not read.") !=
                  std::string::npos,
              row.read)
        << child.err;
    EXPECT_EQ(child.out.find("Error opening mod"), std::string::npos) << child.out;
  }
}

}  // namespace
