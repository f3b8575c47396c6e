#pragma once

// Where the running program file lives.

#include <filesystem>

namespace platform {

// The full path of the running program file; empty when it cannot be had.
std::filesystem::path program_file_path();

}  // namespace platform
