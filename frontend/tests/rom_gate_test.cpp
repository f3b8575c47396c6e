/*
 * Runs frontend::ensure_rom_installed against a scripted user and compares the messages and
 * dialogs it produces, in order, with what is expected. ScriptedUi supplies the gate's three
 * callbacks, logs each call and answers each dialog from a queue. Scenarios that touch the disk
 * run in a child process with a fresh config folder, since the folder and the registered game are
 * process-wide settings that must be in place before the gate is called. What the gate returns,
 * what it showed and what it left at the installed path are then checked together.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "frontend/rom_gate.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "recomp/config_folder.h"
#include "recomp/rom.h"
#include "registered_game.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenFileResult;
using platform::OpenFileStatus;

using frontend::testing::kGame;
using frontend::testing::make_image;

// What the gate showed, in order: "info: ...", "error: ...", "dialog".
struct ScriptedUi {
  std::vector<std::string> shown;
  // Answers for the dialog, taken from the front, one per call. Fill it before the gate runs.
  std::deque<OpenFileResult> picks;
  // The callbacks capture this, so the ScriptedUi must outlive the gate call that uses them. They
  // are matched to RomGateUi by position: info, error, dialog.
  frontend::RomGateUi ui() {
    return {[this](const std::string& text) { shown.push_back("info: " + text); },
            [this](const std::string& text) { shown.push_back("error: " + text); },
            [this] {
              shown.push_back("dialog");
              // An exhausted queue answers as a cancel, so a gate that keeps asking after bad
              // picks still comes to an end.
              if (picks.empty())
                return OpenFileResult{OpenFileStatus::Cancelled, {}};
              // Copied before pop_front, which destroys the element that front() refers to.
              OpenFileResult pick = picks.front();
              picks.pop_front();
              return pick;
            }};
  }
};

OpenFileResult pick(const fs::path& path) { return {OpenFileStatus::Chosen, path}; }

// Each scenario runs in a child with the game registered under a fresh user folder.
template <typename Body>
void with_registered_game(Body body) {
  EXPECT_CHILD_OK([&] {
    // Declared first so that it is destroyed last, after the body has finished with the folder.
    platform::testing::TempFolder folder;
    recomp::set_config_folder(folder.path());
    const std::vector<uint8_t> image = make_image();
    frontend::testing::register_game_of(image);
    body(folder.path(), image);
  });
}

// Takes the image by value, so the caller's copy keeps its order and can still be compared with
// the installed file.
std::vector<uint8_t> reordered(std::vector<uint8_t> image, uint32_t pattern) {
  recomp::convert_byte_order(image, pattern);
  return image;
}

// Compared as a whole string, so any change to the gate's wording, even a line break, must be made
// here too.
const std::string kPrompt =
    "info: Tarvolo Velt needs your legally dumped Tarvolo (U) ROM to finish local setup.\n\n"
    "Choose the ROM in the next window. It will be validated and installed into this copy "
    "of Tarvolo Velt.";
const std::string kCancel = "error: Tarvolo Velt cannot start until a legally dumped Tarvolo (U) ROM is installed.";

TEST(RomGate, ValidInstalledImageNeedsNothing) {
  with_registered_game([](const fs::path& folder, const std::vector<uint8_t>& image) {
    ASSERT_TRUE(recomp::write_whole_file(folder / "qv.orv.us.z64", image));
    ScriptedUi script;
    // Writable arrays, because argv holds char* and a string literal is const. The path does not
    // exist: had the gate tried it, an error would have been logged, so an empty log shows that
    // the installed image was enough.
    char program[] = "TarvoloVelt", argument[] = "/missing.z64";
    char* argv[] = {program, argument};
    EXPECT_TRUE(frontend::ensure_rom_installed(2, argv, kGame, script.ui()));
    EXPECT_TRUE(script.shown.empty());
  });
}

TEST(RomGate, AlteredInstalledImageIsReplacedByTheArgument) {
  with_registered_game([](const fs::path& folder, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> altered = image;
    // One changed byte is enough for the installed copy to be refused, which makes the gate turn
    // to the argument.
    altered[0x100] ^= 0xFF;
    ASSERT_TRUE(recomp::write_whole_file(folder / "qv.orv.us.z64", altered));
    const fs::path swapped = folder / "dump.v64";
    ASSERT_TRUE(recomp::write_whole_file(swapped, reordered(image, 1)));
    // A named string, since argv points into its buffer until the gate returns.
    std::string path = swapped.string();
    char program[] = "TarvoloVelt";
    char* argv[] = {program, path.data()};
    ScriptedUi script;
    EXPECT_TRUE(frontend::ensure_rom_installed(2, argv, kGame, script.ui()));
    EXPECT_TRUE(script.shown.empty());
    // Equality with the original image shows both that the altered copy was replaced and that the
    // reordered dump was put back in order before it was stored.
    EXPECT_EQ(recomp::read_whole_file(folder / "qv.orv.us.z64"), image);
  });
}

TEST(RomGate, MissingArgumentThenCancel) {
  with_registered_game([](const fs::path&, const std::vector<uint8_t>&) {
    char program[] = "TarvoloVelt", argument[] = "/no/such/file.z64";
    char* argv[] = {program, argument};
    ScriptedUi script;
    EXPECT_FALSE(frontend::ensure_rom_installed(2, argv, kGame, script.ui()));
    const std::vector<std::string> expected = {
        "error: Could not open the selected file. Please choose your legally dumped Tarvolo (U) ROM.", kPrompt,
        "dialog", kCancel};
    EXPECT_EQ(script.shown, expected);
    EXPECT_FALSE(fs::exists(recomp::installed_rom_path(kGame)));
  });
}

TEST(RomGate, EachBadPickIsReportedAndTheDialogReturns) {
  with_registered_game([](const fs::path& folder, const std::vector<uint8_t>& image) {
    recomp::write_whole_file(folder / "notes.txt", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
    std::vector<uint8_t> other_game = image;
    // This change gets the "not the supported" refusal, while the one at 0x1000 below gets the
    // "not the supported US version" one, so the two files exercise different checks.
    other_game[0x21] = 'X';
    recomp::write_whole_file(folder / "other_game.z64", other_game);
    std::vector<uint8_t> other_version = image;
    other_version[0x1000] ^= 1;
    recomp::write_whole_file(folder / "other_version.z64", other_version);
    recomp::write_whole_file(folder / "good.orv", reordered(image, 3));
    // Two bytes, too short to be an image, are refused in the same words as the text file.
    recomp::write_whole_file(folder / "short.z64", std::vector<uint8_t>{0x80, 0x37});
    ScriptedUi script;
    script.picks = {pick(folder / "notes.txt"), pick(folder / "other_game.z64"), pick(folder / "other_version.z64"),
                    pick(folder / "short.z64"), pick(folder / "good.orv")};
    char program[] = "TarvoloVelt";
    char* argv[] = {program};
    EXPECT_TRUE(frontend::ensure_rom_installed(1, argv, kGame, script.ui()));
    const std::string not_a_rom =
        "error: That file does not look like an Orv ROM. Please choose your legally dumped Tarvolo (U) ROM.";
    // Five picks give ten entries: the prompt once, five dialogs and four errors. The prompt is
    // not repeated after a bad pick.
    const std::vector<std::string> expected = {
        kPrompt,
        "dialog",
        not_a_rom,
        "dialog",
        "error: That is not the supported Tarvolo (U) ROM. Please choose your legally dumped US Tarvolo ROM.",
        "dialog",
        "error: That is a Tarvolo ROM, but not the supported US version. Please choose Tarvolo (U).",
        "dialog",
        not_a_rom,
        "dialog",
    };
    EXPECT_EQ(script.shown, expected);
    EXPECT_EQ(recomp::read_whole_file(folder / "qv.orv.us.z64"), image);
  });
}

// A valid image that the user folder cannot take (a folder in the copy's place stands
// for a read-only or full disk, which root cannot be given): the player is told where
// and why, and the gate ends instead of asking for the image again.
TEST(RomGate, AFolderThatCannotTakeTheImageEndsTheGateWithTheReason) {
  with_registered_game([](const fs::path& folder, const std::vector<uint8_t>& image) {
    // A file cannot be renamed over a folder, and the child inside keeps a plain remove from
    // clearing it.
    fs::create_directories(folder / "qv.orv.us.z64" / "in the way");
    recomp::write_whole_file(folder / "good.z64", image);
    for (const bool as_argument : {true, false}) {
      SCOPED_TRACE(as_argument ? "argument" : "dialog");
      ScriptedUi script;
      // The second pick is a spare: if the gate asked again it would be used and the log would
      // grow past the expected size.
      script.picks = {pick(folder / "good.z64"), pick(folder / "good.z64")};
      std::string path = (folder / "good.z64").string();
      char program[] = "TarvoloVelt";
      char* argv[] = {program, path.data()};
      EXPECT_FALSE(frontend::ensure_rom_installed(as_argument ? 2 : 1, argv, kGame, script.ui()));
      // By argument only the error is shown; by dialog it is prompt, dialog, error. Asserted first
      // because back() on an empty log is undefined.
      ASSERT_EQ(script.shown.size(), as_argument ? 1u : 3u);
      const std::string& error = script.shown.back();
      // Position 0 means the message starts with this text. What follows the folder is the reason
      // for the failure, which is left out of the comparison.
      EXPECT_EQ(error.find("error: The ROM validated, but Tarvolo Velt could not save it into this installation's "
                           "user folder.\n\n" +
                           folder.string() + ": "),
                0u)
          << error;
      EXPECT_NE(error.find("then start Tarvolo Velt again."), std::string::npos) << error;
    }
  });
}

TEST(RomGate, NoDisplayEndsTheGate) {
  with_registered_game([](const fs::path&, const std::vector<uint8_t>&) {
    ScriptedUi script;
    script.picks = {OpenFileResult{OpenFileStatus::NoDisplay, {}}};
    char program[] = "TarvoloVelt";
    char* argv[] = {program};
    EXPECT_FALSE(frontend::ensure_rom_installed(1, argv, kGame, script.ui()));
    // Prompt, dialog, error. The assertion also guards the index used next.
    ASSERT_EQ(script.shown.size(), 3u);
    EXPECT_NE(script.shown[2].find("no display is available"), std::string::npos);
  });
}

// A build that registers no digest (the build setting's default) says so and how to
// give the digest in its prompt, and refuses the game's image as no image could match
// with the same words; the refusals that do not hang on the digest keep theirs.
TEST(RomGate, ABuildThatRegistersNoDigestSaysSoAndHowToGiveOne) {
  // Does its own setup because with_registered_game registers the game from the image.
  EXPECT_CHILD_OK([] {
    platform::testing::TempFolder folder;
    recomp::set_config_folder(folder.path());
    const std::vector<uint8_t> image = make_image();
    // Value-initialised, so whatever is not assigned below, the digest included, stays at its
    // default.
    recomp::RegisteredGame game{};
    game.internal_name = "TARVOLO";
    game.game_id = kGame;
    game.save_type = recomp::SaveType::Flash;
    recomp::register_game(game);
    std::vector<uint8_t> other_game = image;
    other_game[0x21] = 'X';
    recomp::write_whole_file(folder.path() / "other_game.z64", other_game);
    recomp::write_whole_file(folder.path() / "game.z64", image);
    ScriptedUi script;
    // One pick only: the second dialog finds the queue empty and cancels, which yields the closing
    // kCancel.
    script.picks = {pick(folder.path() / "other_game.z64")};
    std::string path = (folder.path() / "game.z64").string();
    char program[] = "TarvoloVelt";
    char* argv[] = {program, path.data()};
    EXPECT_FALSE(frontend::ensure_rom_installed(2, argv, kGame, script.ui()));
    // Shared by the refusal of the argument and the addition to the prompt, so both must carry the
    // same words.
    const std::string advice =
        "this build of Tarvolo Velt registers no ROM digest, so it accepts no ROM. "
        "Build it with the XXH3-64 digest of your legally dumped Tarvolo (U) ROM, in hexadecimal, as "
        "VELT_ROM_DIGEST: VELT_ROM_DIGEST=<digest> bash tools/run.sh (xxhsum -H3 prints the digest of a .z64 "
        "image).";
    const std::vector<std::string> expected = {
        "error: That is a Tarvolo ROM, but " + advice,
        kPrompt + "\n\nBut " + advice,
        "dialog",
        "error: That is not the supported Tarvolo (U) ROM. Please choose your legally dumped US Tarvolo ROM.",
        "dialog",
        kCancel};
    EXPECT_EQ(script.shown, expected);
    EXPECT_FALSE(fs::exists(recomp::installed_rom_path(kGame)));
  });
}

TEST(RomGate, MessagesForEveryCode) {
  const std::string generic =
      "Tarvolo Velt could not validate that ROM. Please choose your legally dumped Tarvolo (U) ROM.";
  const std::pair<int, std::string> cases[] = {
      {1, "Could not open the selected file. Please choose your legally dumped Tarvolo (U) ROM."},
      {2, "That file does not look like an Orv ROM. Please choose your legally dumped Tarvolo (U) ROM."},
      {3, "That is not the supported Tarvolo (U) ROM. Please choose your legally dumped US Tarvolo ROM."},
      {5, "That is a Tarvolo ROM, but not the supported US version. Please choose Tarvolo (U)."},
      {4, generic},
      {6, generic},
      {7, generic},
      {-1, generic},
  };
  // Wrapped in std::string so that the text is compared, and the code is printed to tell which row
  // failed.
  for (const auto& [code, text] : cases)
    EXPECT_EQ(std::string(frontend::rom_check_message(code)), text) << code;
}

}  // namespace
