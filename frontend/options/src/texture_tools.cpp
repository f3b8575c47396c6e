#include "frontend/options/texture_tools.h"

#include <cctype>
#include <system_error>

namespace frontend::options {
namespace {

bool is_png(const fs::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_regular_file(error) || error)
    return false;
  std::string extension = entry.path().extension().string();
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

// A path that can name neither an option nor a program looked up on the search path.
fs::path absolute_path(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute;
}

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

fs::path textures_folder(const fs::path& user_folder) { return user_folder / "textures"; }
fs::path texture_replacements_folder(const fs::path& user_folder) {
  return textures_folder(user_folder) / "replacements";
}
fs::path texture_dumps_folder(const fs::path& user_folder) { return textures_folder(user_folder) / "dumps"; }

bool folder_has_png(const fs::path& folder) {
  if (!is_folder(folder))
    return false;
  std::error_code error;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    if (is_png(*it))
      return true;
  }
  return false;
}

uint64_t count_png_files(const fs::path& folder) {
  if (!is_folder(folder))
    return 0;
  uint64_t count = 0;
  // Folders still to walk; one that cannot be opened or read on is left where it fails.
  std::vector<fs::path> pending = {folder};
  while (!pending.empty()) {
    const fs::path current = std::move(pending.back());
    pending.pop_back();
    std::error_code error;
    for (fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      std::error_code kind_error;
      if (it->is_symlink(kind_error)) {
        if (is_png(*it))
          ++count;
      } else if (it->is_directory(kind_error)) {
        pending.push_back(it->path());
      } else if (is_png(*it)) {
        ++count;
      }
    }
  }
  return count;
}

PelagoFolders check_pelago_folders(const fs::path& user_folder) {
  const fs::path dumps = texture_dumps_folder(user_folder);
  const bool dumps_missing = !is_folder(dumps);
  return {dumps_missing, !dumps_missing && !folder_has_png(dumps),
          !is_folder(texture_replacements_folder(user_folder))};
}

bool any_missing(const PelagoFolders& folders) {
  return folders.dumps_missing || folders.no_png_dumps || folders.replacements_missing;
}

std::string pelago_notice_text(const PelagoFolders& folders, const fs::path& user_folder) {
  std::string text = "Pelago could not find everything it normally uses:\n\n";
  if (folders.dumps_missing) {
    text += "- Dump folder was not detected:\n  " + texture_dumps_folder(user_folder).string() + "\n";
  } else if (folders.no_png_dumps) {
    text += "- Dump folder has no PNG dumps yet:\n  " + texture_dumps_folder(user_folder).string() + "\n";
  }
  if (folders.replacements_missing) {
    text += "- Replacement folder was not detected:\n  " + texture_replacements_folder(user_folder).string() + "\n";
  }
  text +=
      "\nTo create/fill these folders, open Graphics > Texture Replacement, then press Dump Textures while the scene "
      "you want is visible. Pelago will edit dumped PNGs and write finished pieces to the replacements folder.";
  return text;
}

bool pelago_tool_present(const fs::path& program_folder) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(program_folder / kPelagoToolName, error));
}

std::vector<std::string> pelago_arguments(const fs::path& program_folder, const fs::path& user_folder) {
  const fs::path user = absolute_path(user_folder);
  return {absolute_path(program_folder / kPelagoToolName).string(),
          "--user",
          user.string(),
          "--source",
          texture_dumps_folder(user).string(),
          "--replacements",
          texture_replacements_folder(user).string()};
}

std::vector<std::string> open_folder_arguments(const fs::path& user_folder) {
  return {"xdg-open", textures_folder(absolute_path(user_folder)).string()};
}

}  // namespace frontend::options
