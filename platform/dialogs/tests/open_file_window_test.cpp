// The built-in file dialogs on a display of their own, driven with the keyboard
// (xdotool): a typed folder and arrow keys to a file, the next dialog in the folder
// of that pick, and a typed file path; a typed folder picked by the folder dialog and a
// new name typed into the save dialog that follows it. Each key goes in once the dialog
// shows that it took the one before (its frames' views, kept by the child as they
// change). Screenshots are kept in $VELT_SCREENSHOT_DIR.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "platform/testing/child_process.h"
#include "platform/testing/command_output.h"
#include "platform/testing/frame_views.h"
#include "platform/testing/keyboard_focus.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using platform::gui::FrameView;
using platform::testing::command_output;

// The child's dialogs are told apart by their titles: dialog `number` is titled so.
std::string dialog_title(size_t number) { return "Select a test image " + std::to_string(number); }

// Lines in `file` (the child's answers so far).
size_t line_count(const fs::path& file) {
  std::ifstream stream(file);
  size_t lines = 0;
  for (std::string line; std::getline(stream, line);)
    ++lines;
  return lines;
}

// A key the driver sends (an xdotool command) and what the dialog shows once it took it.
struct Step {
  std::string command;
  std::function<bool(const FrameView&)> taken;
};

Step opens(const fs::path& folder) {
  return {"key Return",
          [folder](const FrameView& v) { return v.value("folder") == folder.string() && v.value("typed").empty(); }};
}
Step selects(const char* key, const std::string& name) {
  return {std::string("key ") + key, [name](const FrameView& v) { return v.value("selected") == name; }};
}

// Waits until the child's dialog number `answered` shows with its field taking the
// keyboard (keys before that reach no field), focuses it and types `typed`, one
// character at a time, each once the field shows the one before, then sends `steps`,
// each once the dialog shows what the one before did: a key that came in the same frame
// as the one before it would be seen together with it, or not at all. A screenshot is
// taken before `last`, which closes the dialog with its answer. Returns what did not
// happen, or nothing.
std::string drive_dialog(const fs::path& views, const fs::path& answers, size_t answered, const std::string& typed,
                         const std::vector<Step>& steps, const std::string& last, const fs::path& shot) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  const std::string title = dialog_title(answered);
  FrameView seen;
  const auto shows = [&](const std::function<bool(const FrameView&)>& ready) {
    return platform::testing::wait_for_frame_view(views, title, ready, deadline, seen);
  };
  const auto describe = [&] { return platform::testing::describe(seen); };
  if (!shows([](const FrameView& v) { return v.value("typing") == "1"; }))
    return "dialog " + std::to_string(answered) + " never took the keyboard; last seen: " + describe();
  std::string unfocused;
  if (platform::testing::focus_window(
          [&] {
            const std::string ids = command_output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
            return ids.substr(0, ids.find('\n'));
          },
          &unfocused) == 0)
    return "dialog " + std::to_string(answered) + ": " + unfocused;
  for (size_t i = 0; i < typed.size(); ++i) {
    command_output(std::string("xdotool type -- '") + typed[i] + "'");
    const std::string shown = typed.substr(0, i + 1);
    if (!shows([&](const FrameView& v) { return v.value("typed") == shown; }))
      return "the field never showed '" + shown + "'; last seen: " + describe();
  }
  for (const Step& step : steps) {
    command_output("xdotool " + step.command);
    if (!shows(step.taken))
      return "'" + step.command + "' was not taken; last seen: " + describe();
  }
  if (!shot.empty()) {
    command_output("xwd -root -silent -out '" + shot.string() + ".xwd' && convert '" + shot.string() + ".xwd' '" +
                   shot.string() + "'");
    if (const char* keep = std::getenv("VELT_SCREENSHOT_DIR"))
      fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
  }
  command_output("xdotool " + last);
  while (line_count(answers) == answered) {
    if (std::chrono::steady_clock::now() > deadline)
      return "dialog " + std::to_string(answered) + " did not close on '" + last + "'; last seen: " + describe();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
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

  const fs::path answers = root / "answers", views = root / "views";
  std::string failure;
  std::thread driver([&] {
    failure =
        drive_dialog(views, answers, 0, "roms",
                     {opens(root / "roms"), selects("Down", "a.z64"), selects("Down", "b.v64"), selects("Up", "a.z64")},
                     "key Return", root / "open_file_typed_folder.png");
    if (failure.empty())
      failure = drive_dialog(views, answers, 1, "", {selects("Down", "a.z64"), selects("Down", "b.v64")}, "key Return",
                             root / "open_file_last_folder.png");
    if (failure.empty())
      failure = drive_dialog(views, answers, 2, (root / "elsewhere" / "c.z64").string(), {}, "key Return", {});
  });
  const auto result = platform::testing::run_in_child(
      [&] {
        // No desktop portal: the built-in dialog.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        fs::current_path(root);
        const std::vector<platform::FileFilter> filters = {{"Test images (*.z64;*.v64)", {".z64", ".v64"}},
                                                           {"All Files", {}}};
        platform::testing::keep_frame_views_in(views);
        for (size_t dialog = 0; dialog < 3; ++dialog) {
          const platform::OpenFileResult chosen = platform::open_file(dialog_title(dialog).c_str(), filters);
          std::ofstream(answers, std::ios::app)
              << static_cast<int>(chosen.status) << " " << chosen.path.string() << "\n";
        }
      },
      std::chrono::seconds(90));
  driver.join();
  EXPECT_EQ(failure, "");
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

  const fs::path answers = root / "answers", views = root / "views";
  std::string failure;
  std::thread driver([&] {
    failure = drive_dialog(views, answers, 0, "packs", {}, "key Return", root / "pick_folder_typed.png");
    if (failure.empty())
      failure = drive_dialog(views, answers, 1, "dump.bin", {}, "key Return", root / "save_file_typed.png");
  });
  const auto result = platform::testing::run_in_child(
      [&] {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        fs::current_path(root);
        platform::testing::keep_frame_views_in(views);
        const platform::OpenFileResult picked = platform::pick_folder(dialog_title(0).c_str());
        std::ofstream(answers, std::ios::app) << static_cast<int>(picked.status) << " " << picked.path.string() << "\n";
        // The save dialog starts in the folder just picked.
        const platform::OpenFileResult saved = platform::save_file(dialog_title(1).c_str(), {{"BIN Files", {".bin"}}});
        std::ofstream(answers, std::ios::app) << static_cast<int>(saved.status) << " " << saved.path.string() << "\n";
      },
      std::chrono::seconds(90));
  driver.join();
  EXPECT_EQ(failure, "");
  std::ifstream stream(answers);
  const std::string answered((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  EXPECT_EQ(answered, "0 " + (root / "packs").string() + "\n0 " + (root / "packs" / "dump.bin").string() + "\n")
      << result.out << result.err;
}

}  // namespace
