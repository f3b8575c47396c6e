#pragma once

// Every front-end file lives under the user folder, "user" beside the program file.

#include <filesystem>

namespace frontend {

// The folder of the program file; the current folder when the program file's path
// cannot be had.
std::filesystem::path program_folder();
// program_folder()/"user", created with its parents on every call. Throws
// std::filesystem::filesystem_error ("create_directories") when it cannot be made.
std::filesystem::path get_user_folder();

// Tests put the program folder under their own temporary folder; empty restores it.
void override_program_folder(const std::filesystem::path& folder);

}  // namespace frontend
