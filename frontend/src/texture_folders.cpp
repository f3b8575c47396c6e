/*
 * Prepares the texture folders below the user folder: it moves an old textures folder over from
 * the program folder, makes the replacements and dumps folders, lifts texture files out of their
 * old category subfolders and writes a default database for the replacements.
 * prepare_texture_folders runs these steps in that order and reports failure only for making
 * folders or the database. Moves and removals are best effort, and a name found in use is left
 * alone.
 */
#include <cctype>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/texture_pack.h"
#include "frontend/user_folder.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLegacyCategories[] = {"sprites", "models", "masks", "misc"};

// A folder that is not a link.
bool is_real_folder(const fs::path& path) {
  std::error_code error;
  // Does not follow links, so a link to a folder reports its own type and is refused.
  const fs::file_status status = fs::symlink_status(path, error);
  return !error && fs::is_directory(status);
}

// Whether anything (a dangling link included) has this name; true when unknown.
bool name_taken(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  // A missing path may set the error too, so only other errors, such as denied access, count as
  // taken.
  if (error && status.type() != fs::file_type::not_found)
    return true;
  return fs::exists(status);
}

}  // namespace

bool is_texture_file(const fs::path& path) {
  // A name such as .png is all stem and has no extension, so it is refused, while a.PNG passes.
  std::string extension = path.filename().extension().string();
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png" || extension == ".dds";
}

void migrate_legacy_textures_folder(const fs::path& program_folder, const fs::path& user_folder) {
  const fs::path legacy = program_folder / "textures";
  const fs::path target = user_folder / "textures";
  if (!is_real_folder(legacy) || name_taken(target))
    return;
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error || name_taken(target))
    return;
  // A failed rename, as between two file systems, is ignored and the old folder stays.
  fs::rename(legacy, target, error);
}

void merge_legacy_subfolder(const fs::path& folder, const char* name) {
  const fs::path subfolder = folder / name;
  if (!is_real_folder(subfolder))
    return;
  std::vector<fs::path> folders;
  std::error_code error;
  for (fs::directory_iterator it(subfolder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    const fs::file_status status = it->symlink_status(kind_error);
    if (kind_error)
      continue;
    if (fs::is_regular_file(status) && is_texture_file(it->path())) {
      // sprites/a.png becomes a.png in the folder above; if that name is taken, the file stays and
      // keeps its subfolder from being removed.
      const fs::path target = folder / it->path().filename();
      std::error_code move_error;
      if (!name_taken(target))
        fs::rename(it->path(), target, move_error);
    } else if (fs::is_directory(status)) {
      folders.push_back(it->path());
    }
  }
  // Only empty folders go; anything else stays where it was.
  for (const fs::path& inner : folders)
    fs::remove(inner, error);
  fs::remove(subfolder, error);
}

bool ensure_pack_database(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return false;
  const fs::path database = folder / "vyre.json";
  if (name_taken(database))
    return true;
  std::ofstream stream(database, std::ios::binary);
  if (!stream.is_open())
    return false;
  stream.write(kPackDatabaseText.data(), static_cast<std::streamsize>(kPackDatabaseText.size()));
  return true;
}

bool prepare_texture_folders(const fs::path& program, const fs::path& user) {
  // Must come before the folders are made, since an existing target stops the move.
  migrate_legacy_textures_folder(program, user);
  const fs::path textures = user / "textures";
  const fs::path replacements = textures / "replacements";
  const fs::path dumps = textures / "dumps";
  for (const fs::path& folder : {textures, replacements, dumps}) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
      return false;
  }
  for (const fs::path& folder : {replacements, dumps}) {
    for (const char* category : kLegacyCategories)
      merge_legacy_subfolder(folder, category);
  }
  std::error_code error;
  fs::remove(dumps / "vyre.json", error);
  return ensure_pack_database(replacements);
}

// Finding the two folders can throw, as from current_path, and that becomes a plain false.
bool prepare_texture_folders() {
  try {
    return prepare_texture_folders(program_folder(), get_user_folder());
  } catch (const fs::filesystem_error&) {
    return false;
  }
}

}  // namespace frontend
