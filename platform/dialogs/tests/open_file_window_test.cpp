// The built-in file dialogs on a display of their own, driven with the keyboard
// (xdotool): a typed folder and arrow keys to a file, the next dialog in the folder
// of that pick, and a typed file path; a typed folder picked by the folder dialog and a
// new name typed into the save dialog that follows it. Screenshots are kept in
// $VELT_SCREENSHOT_DIR.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/dialogs.h"
#include "platform/testing/child_process.h"
#include "platform/testing/command_output.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::command_output;

constexpr const char* kTitle = "Select a test image";

void pause_a_moment() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

// Lines in `file` (the child's answers so far).
size_t line_count(const fs::path& file) {
  std::ifstream stream(file);
  size_t lines = 0;
  for (std::string line; std::getline(stream, line);)
    ++lines;
  return lines;
}

// Whether the window has drawn a frame: a mapped window shows black until the dialog's
// first frame, and keys typed before it reach no field (the first frame focuses the
// typed path), so the driver waits for a pixel of the frame's own.
bool window_drawn(const std::string& id) {
  const std::string pixel = command_output("import -window " + id + " -crop 1x1+4+4 txt:- 2>/dev/null");
  return pixel.find('#') != std::string::npos && pixel.find("#000000") == std::string::npos;
}

// Waits until the child has answered `answered` dialogs and the next one shows and has
// drawn itself, focuses it and sends it `steps`, each an xdotool command, with a
// screenshot before the last.
bool drive_dialog(const fs::path& answers, size_t answered, const std::vector<std::string>& steps,
                  const fs::path& shot) {
  std::string id;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (;;) {
    const std::string ids =
        command_output(std::string("xdotool search --onlyvisible --name '^") + kTitle + "$' 2>/dev/null");
    id = ids.substr(0, ids.find('\n'));
    if (!id.empty() && line_count(answers) == answered && window_drawn(id))
      break;
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  command_output("xdotool windowfocus --sync " + id);
  pause_a_moment();
  for (size_t i = 0; i < steps.size(); ++i) {
    command_output("xdotool " + steps[i]);
    pause_a_moment();
    if (i + 2 == steps.size() && !shot.empty()) {
      command_output("xwd -root -silent -out '" + shot.string() + ".xwd' && convert '" + shot.string() + ".xwd' '" +
                shot.string() + "'");
      if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR"))
        fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
    }
  }
  // The dialog closes with its answer.
  while (line_count(answers) == answered) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(OpenFileWindow, TheKeyboardTypesPathsAndMovesThroughTheListAndTheNextDialogStartsAtTheLastPick) {
  platform::testing::XvfbServer display(1024, 768);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  platform::testing::TempFolder folder;
  const fs::path root = fs::canonical(folder.path());
  fs::create_directories(root / "roms" / ".cache");
  fs::create_directories(root / "elsewhere");
  for (const char* name : {"roms/a.z64", "roms/b.v64", "roms/notes.txt", "roms/.secret.z64", "elsewhere/c.z64"})
    std::ofstream(root / name) << "x";

  const fs::path answers = root / "answers";
  bool driven = false;
  std::thread driver([&] {
    driven = drive_dialog(answers, 0, {"type roms", "key Return", "key Down", "key Down", "key Up", "key Return"},
                          root / "open_file_typed_folder.png") &&
             drive_dialog(answers, 1, {"key Down", "key Down", "key Return"}, root / "open_file_last_folder.png") &&
             drive_dialog(answers, 2, {"type '" + (root / "elsewhere" / "c.z64").string() + "'", "key Return"}, {});
  });
  const auto result = platform::testing::run_in_child(
      [&] {
        // No desktop portal: the built-in dialog.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        fs::current_path(root);
        const std::vector<platform::FileFilter> filters = {{"Test images (*.z64;*.v64)", {".z64", ".v64"}},
                                                           {"All Files", {}}};
        for (int i = 0; i < 3; ++i) {
          const platform::OpenFileResult chosen = platform::open_file(kTitle, filters);
          std::ofstream(answers, std::ios::app)
              << static_cast<int>(chosen.status) << " " << chosen.path.string() << "\n";
        }
      },
      std::chrono::seconds(90));
  driver.join();
  EXPECT_TRUE(driven) << "a dialog did not show or did not close";
  std::ifstream stream(answers);
  const std::string answered((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  EXPECT_EQ(answered, "0 " + (root / "roms/a.z64").string() + "\n0 " + (root / "roms/b.v64").string() + "\n0 " +
                          (root / "elsewhere/c.z64").string() + "\n")
      << result.out << result.err;
}

TEST(OpenFileWindow, TheFolderAndSaveDialogsTakeTypedFoldersAndNewNames) {
  platform::testing::XvfbServer display(1024, 768);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  platform::testing::TempFolder folder;
  const fs::path root = fs::canonical(folder.path());
  fs::create_directories(root / "packs" / "one");
  std::ofstream(root / "packs" / "a.vyz") << "x";

  const fs::path answers = root / "answers";
  bool driven = false;
  std::thread driver([&] {
    driven = drive_dialog(answers, 0, {"type packs", "key Return"}, root / "pick_folder_typed.png") &&
             drive_dialog(answers, 1, {"type dump.bin", "key Return"}, root / "save_file_typed.png");
  });
  const auto result = platform::testing::run_in_child(
      [&] {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        fs::current_path(root);
        const platform::OpenFileResult picked = platform::pick_folder(kTitle);
        std::ofstream(answers, std::ios::app) << static_cast<int>(picked.status) << " " << picked.path.string() << "\n";
        // The save dialog starts in the folder just picked.
        const platform::OpenFileResult saved = platform::save_file(kTitle, {{"BIN Files", {".bin"}}});
        std::ofstream(answers, std::ios::app) << static_cast<int>(saved.status) << " " << saved.path.string() << "\n";
      },
      std::chrono::seconds(90));
  driver.join();
  EXPECT_TRUE(driven) << "a dialog did not show or did not close";
  std::ifstream stream(answers);
  const std::string answered((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  EXPECT_EQ(answered, "0 " + (root / "packs").string() + "\n0 " + (root / "packs" / "dump.bin").string() + "\n")
      << result.out << result.err;
}

}  // namespace
