/*
 * Makes sure a valid ROM is stored before the game may start. ensure_rom_installed accepts an
 * image already in place, then tries the first program argument, then asks the player for files
 * until one settles the matter. Each candidate goes through validate_and_install_rom, whose result
 * steers the gate: Refused allows another try, while Installed and NotSaved end it. Boxes and the
 * file dialog are reached through RomGateUi, so a caller can supply its own.
 */
#include "frontend/rom_gate.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "frontend/message_boxes.h"
#include "recomp/rom.h"

namespace frontend {
namespace {

// The codes are the integer values of recomp::RomCheckResult and must follow that enum. A code
// without a row, such as 4, gets kGenericMessage.
struct CodeMessage {
  int code;
  const char* text;
};
constexpr CodeMessage kCodeMessages[] = {
    {1, "Could not open the selected file. Please choose your legally dumped Tarvolo (U) ROM."},
    {2, "That file does not look like an Orv ROM. Please choose your legally dumped Tarvolo (U) ROM."},
    {3, "That is not the supported Tarvolo (U) ROM. Please choose your legally dumped US Tarvolo ROM."},
    {5, "That is a Tarvolo ROM, but not the supported US version. Please choose Tarvolo (U)."},
};
// What a build that registers no digest (no image can match it) says of it, and how to
// give one: after the version code's words, and after the prompt.
constexpr const char* kNoDigestAdvice =
    "this build of Tarvolo Velt registers no ROM digest, so it accepts no ROM. "
    "Build it with the XXH3-64 digest of your legally dumped Tarvolo (U) ROM, in hexadecimal, as "
    "VELT_ROM_DIGEST: VELT_ROM_DIGEST=<digest> bash tools/run.sh (xxhsum -H3 prints the digest of a .z64 "
    "image).";
// This and the prompt's lead-in break off after "But" because kNoDigestAdvice starts in
// mid-sentence with "this build".
constexpr const char* kNoDigestRefusal = "That is a Tarvolo ROM, but ";
constexpr const char* kNoDigestPrompt = "\n\nBut ";
constexpr const char* kGenericMessage =
    "Tarvolo Velt could not validate that ROM. Please choose your legally dumped Tarvolo (U) ROM.";
constexpr const char* kNotSavedMessage =
    "The ROM validated, but Tarvolo Velt could not save it into this installation's user folder.";
constexpr const char* kNotSavedAdvice =
    "Make room on that disk or make the folder writable, then start Tarvolo Velt again.";
constexpr const char* kPrompt =
    "Tarvolo Velt needs your legally dumped Tarvolo (U) ROM to finish local setup.\n\n"
    "Choose the ROM in the next window. It will be validated and installed into this copy of Tarvolo Velt.";
constexpr const char* kCancelMessage = "Tarvolo Velt cannot start until a legally dumped Tarvolo (U) ROM is installed.";
constexpr const char* kNoDisplayAdvice =
    " Start it once with the path of your legally dumped Tarvolo (U) ROM as its first argument, or from a desktop "
    "session.";
constexpr const char* kDialogTitle = "Select your legally dumped Tarvolo (U) ROM";

// A digest of 0 marks a game registered without one. An unknown game id gives false, so its
// refusals keep the ordinary wording.
bool registers_no_digest(const std::string& game_id) {
  const std::optional<recomp::RegisteredGame> game = recomp::find_game(game_id);
  return game && game->rom_digest == 0;
}

// The player's words for a validation code of the registered game `game_id`.
std::string refusal_message(int code, const std::string& game_id) {
  // Without a digest, the wrong-version code says nothing about the player's file, so the text
  // explains how to build with one rather than asking for another ROM.
  if (code == static_cast<int>(recomp::RomCheckResult::WrongVersion) && registers_no_digest(game_id))
    return std::string(kNoDigestRefusal) + kNoDigestAdvice;
  return rom_check_message(code);
}

bool installed_image_valid(const std::string& game_id) {
  std::error_code error;
  // The error_code overload keeps exists from throwing: a path that cannot be examined counts as
  // not installed, and the load is then skipped.
  return std::filesystem::exists(recomp::installed_rom_path(game_id), error) && recomp::load_stored_rom(game_id);
}

}  // namespace

const char* rom_check_message(int code) {
  for (const CodeMessage& entry : kCodeMessages) {
    if (entry.code == code)
      return entry.text;
  }
  return kGenericMessage;
}

RomGateUi default_rom_gate_ui() {
  return {
      [](const std::string& text) { show_info_box(text); },
      [](const std::string& text) { show_error_box(text); },
      [] {
        return platform::open_file(
            kDialogTitle, {{"Orv ROMs (*.z64;*.orv;*.v64)", {".z64", ".orv", ".v64"}}, {"All Files (*.*)", {}}});
      },
  };
}

// Tells a bad file from a bad destination. Refused means the check turned the file down, so
// another may do; NotSaved means it passed but could not be read back from the store. Both
// failures have shown their box by the time this returns.
RomInstall validate_and_install_rom(const std::filesystem::path& path, const std::string& game_id,
                                    const RomGateUi& ui) {
  std::string why;
  const int code = static_cast<int>(recomp::check_and_install_rom(path, game_id, &why));
  if (code != 0) {
    std::fprintf(stderr, "ROM validation failed for %s with error %d\n", path.c_str(), code);
    ui.error_box(refusal_message(code, game_id));
    return RomInstall::Refused;
  }
  // A zero code is not taken as proof of a usable copy: the stored image is loaded again before
  // the install counts.
  if (recomp::load_stored_rom(game_id))
    return RomInstall::Installed;
  const std::string folder = recomp::installed_rom_path(game_id).parent_path().string();
  ui.error_box(std::string(kNotSavedMessage) + "\n\n" + folder + ": " +
               (why.empty() ? "the copy does not read back" : why) + "\n\n" + kNotSavedAdvice);
  return RomInstall::NotSaved;
}

// Returns true once a stored image is usable, and false when the player has been told why the gate
// ended without one.
bool ensure_rom_installed(int argc, char** argv, const std::string& game_id, const RomGateUi& ui) {
  if (installed_image_valid(game_id))
    return true;
  if (argc > 1) {
    const RomInstall installed = validate_and_install_rom(argv[1], game_id, ui);
    // A refused argument falls through to the prompt, so a mistyped path still leaves the player
    // the file dialog.
    if (installed != RomInstall::Refused)
      return installed == RomInstall::Installed;
  }
  ui.info_box(registers_no_digest(game_id) ? std::string(kPrompt) + kNoDigestPrompt + kNoDigestAdvice : kPrompt);
  for (;;) {
    const platform::OpenFileResult chosen = ui.choose_file();
    if (chosen.status == platform::OpenFileStatus::NoDisplay) {
      ui.error_box(no_display_message("its ROM selection window") + kNoDisplayAdvice);
      return false;
    }
    // Whatever status is left besides Chosen, a cancelled dialog included, ends the gate instead
    // of asking again.
    if (chosen.status != platform::OpenFileStatus::Chosen) {
      ui.error_box(kCancelMessage);
      return false;
    }
    // A folder that cannot take the image ends the gate: another pick cannot help.
    const RomInstall installed = validate_and_install_rom(chosen.path, game_id, ui);
    // Only a refusal goes round the loop again, reopening the dialog without repeating the opening
    // prompt.
    if (installed != RomInstall::Refused)
      return installed == RomInstall::Installed;
  }
}

}  // namespace frontend
