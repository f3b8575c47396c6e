// The built-in open-file dialog's state on folders of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/file_browser.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::BrowserEntry;
using platform::FileBrowserState;

const std::vector<platform::FileFilter> kRomFilters = {{"Orv ROMs", {".z64", ".orv", ".v64"}}, {"All Files", {}}};

void touch(const fs::path& path) { std::ofstream(path) << "x"; }

std::vector<std::string> names(const std::vector<BrowserEntry>& entries) {
  std::vector<std::string> out;
  for (const BrowserEntry& entry : entries)
    out.push_back(entry.folder ? "[" + entry.name + "]" : entry.name);
  return out;
}

// roms/ with two images, a text file, a dot folder and a dot image; saves/.
fs::path make_tree(const fs::path& root) {
  fs::create_directories(root / "roms" / ".cache");
  fs::create_directories(root / "saves");
  touch(root / "roms" / "b.V64");
  touch(root / "roms" / "a.z64");
  touch(root / "roms" / "notes.txt");
  touch(root / "roms" / ".hidden.z64");
  touch(root / "top.z64");
  return root;
}

TEST(FileBrowser, ListsFoldersFirstThroughTheFilterWithoutDotEntries) {
  platform::testing::TempFolder folder;
  const fs::path root = make_tree(folder.path());
  EXPECT_EQ(names(platform::browser_entries(root / "roms", kRomFilters[0])),
            (std::vector<std::string>{"a.z64", "b.V64"}));
  EXPECT_EQ(names(platform::browser_entries(root / "roms", kRomFilters[1])),
            (std::vector<std::string>{"a.z64", "b.V64", "notes.txt"}));
  EXPECT_EQ(names(platform::browser_entries(root, kRomFilters[0])),
            (std::vector<std::string>{"[roms]", "[saves]", "top.z64"}));
  EXPECT_TRUE(platform::browser_entries(root / "missing", kRomFilters[0]).empty());
}

TEST(FileBrowser, TypedAndPastedPathsAreTakenAsThePlayerMeantThem) {
  const fs::path here = "/games/here";
  setenv("HOME", "/home/player", 1);
  const struct {
    std::string text;
    fs::path expected;
  } cases[] = {
      {"/roms/a.z64", "/roms/a.z64"},
      {"  roms/a.z64\n", "/games/here/roms/a.z64"},
      {"'/roms/with space.z64'", "/roms/with space.z64"},
      {"\"/roms/a.z64\"", "/roms/a.z64"},
      {"file:///roms/with%20space%2B.z64", "/roms/with space+.z64"},
      {"~/roms", "/home/player/roms"},
      {"~", "/home/player"},
      {"~other", "/games/here/~other"},
      {"   ", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::typed_path(c.text, here), c.expected) << c.text;
}

TEST(FileBrowser, KeysMoveTheSelectionAndEnterOpensFoldersAndPicksFiles) {
  platform::testing::TempFolder folder;
  const fs::path root = make_tree(folder.path());
  const auto result = platform::testing::run_in_child([&] {
    fs::current_path(root);
    FileBrowserState state(kRomFilters);
    EXPECT_EQ(state.folder(), fs::canonical(root));
    EXPECT_EQ(state.selected(), -1);
    EXPECT_EQ(state.activate(), std::nullopt) << "nothing selected";
    state.move_selection(1);  // from nothing: the first entry
    EXPECT_EQ(state.selected(), 0);
    state.move_selection(-5);
    EXPECT_EQ(state.selected(), 0);
    state.move_selection(1 << 20);
    EXPECT_EQ(state.selected(), 2);
    state.move_selection(-2);
    EXPECT_EQ(state.activate(), std::nullopt) << "[roms] opens";
    EXPECT_EQ(state.folder(), fs::canonical(root / "roms"));
    EXPECT_EQ(state.selected(), -1);
    state.move_selection(1);
    state.move_selection(1);
    EXPECT_EQ(state.activate(), fs::canonical(root / "roms" / "b.V64"));
    state.go_up();
    EXPECT_EQ(state.folder(), fs::canonical(root));

    // A typed folder opens, a typed file is the pick, anything else leaves a notice.
    EXPECT_EQ(state.enter_path("saves"), std::nullopt);
    EXPECT_EQ(state.folder(), fs::canonical(root / "saves"));
    EXPECT_EQ(state.enter_path("../top.z64"), fs::canonical(root / "top.z64"));
    EXPECT_EQ(state.enter_path((root / "nothing.z64").string()), std::nullopt);
    EXPECT_NE(state.notice().find("nothing.z64"), std::string::npos) << state.notice();
    EXPECT_EQ(state.folder(), fs::canonical(root / "saves"));

    // The next dialog starts where the last pick was, while that folder exists.
    EXPECT_EQ(FileBrowserState(kRomFilters).folder(), fs::canonical(root));
    ASSERT_TRUE(FileBrowserState(kRomFilters).enter_path("roms/a.z64"));
    EXPECT_EQ(FileBrowserState(kRomFilters).folder(), fs::canonical(root / "roms"));
    fs::remove_all(root / "roms");
    EXPECT_EQ(FileBrowserState(kRomFilters).folder(), fs::canonical(root)) << "gone: the current folder";
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

// A folder dialog lists folders alone; its button takes the selected folder or the open
// one, a typed folder is the pick, a file never is.
TEST(FileBrowser, AFolderDialogPicksFoldersOnly) {
  platform::testing::TempFolder folder;
  const fs::path root = make_tree(folder.path());
  const auto result = platform::testing::run_in_child([&] {
    fs::current_path(root);
    FileBrowserState state({}, platform::BrowseFor::Folder);
    EXPECT_EQ(names(state.entries()), (std::vector<std::string>{"[roms]", "[saves]"}));
    EXPECT_EQ(state.choose(), fs::canonical(root)) << "nothing selected: the open folder";
    state.select(1);
    EXPECT_EQ(state.choose(), fs::canonical(root / "saves"));
    state.select(0);
    EXPECT_EQ(state.activate(), std::nullopt) << "Enter opens [roms]";
    EXPECT_EQ(state.folder(), fs::canonical(root / "roms"));
    EXPECT_TRUE(state.entries().empty()) << "the dot folder is hidden, the images are files";
    EXPECT_EQ(state.enter_path("../saves"), fs::canonical(root / "saves"));
    EXPECT_EQ(state.enter_path("a.z64"), std::nullopt);
    EXPECT_NE(state.notice().find("There is no folder"), std::string::npos) << state.notice();
    // The next dialog starts in the folder picked last.
    EXPECT_EQ(FileBrowserState(kRomFilters).folder(), fs::canonical(root / "saves"));
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

// A save dialog takes a new name or an existing file in an existing folder; a typed
// folder opens, a name in a folder that does not exist leaves a notice.
TEST(FileBrowser, ASaveDialogNamesAFileInAnExistingFolder) {
  platform::testing::TempFolder folder;
  const fs::path root = make_tree(folder.path());
  const auto result = platform::testing::run_in_child([&] {
    fs::current_path(root);
    FileBrowserState state(kRomFilters, platform::BrowseFor::FileToSave);
    EXPECT_EQ(state.enter_path("saves/new.z64"), fs::canonical(root / "saves") / "new.z64");
    EXPECT_EQ(state.enter_path("roms"), std::nullopt);
    EXPECT_EQ(state.folder(), fs::canonical(root / "roms"));
    EXPECT_EQ(state.enter_path("missing/new.z64"), std::nullopt);
    EXPECT_NE(state.notice().find("There is no folder"), std::string::npos) << state.notice();
    state.select(0);
    EXPECT_EQ(state.choose(), fs::canonical(root / "roms" / "a.z64")) << "an existing file, to be replaced";
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

}  // namespace
