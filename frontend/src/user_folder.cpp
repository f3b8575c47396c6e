/*
 * Finds the program's folder, from an override, the program file's path or the current directory
 * in that order, and makes the user folder inside it.
 */
#include "frontend/user_folder.h"

#include "platform/paths.h"

namespace frontend {
namespace {
std::filesystem::path& program_folder_override() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void override_program_folder(const std::filesystem::path& folder) { program_folder_override() = folder; }

std::filesystem::path program_folder() {
  if (!program_folder_override().empty())
    return program_folder_override();
  const std::filesystem::path file = platform::program_file_path();
  if (file.empty())
    return std::filesystem::current_path();
  return file.parent_path();
}

// Throws filesystem_error when the folder cannot be made.
std::filesystem::path get_user_folder() {
  std::filesystem::path folder = program_folder() / "user";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace frontend
