#pragma once

// Where the running program file lives.

#include <filesystem>

namespace platform {

// The full path the running program file was started from; empty when it cannot be had.
// It is kept as the process starts: a file put at that path later (an update renames a
// new program over the old one) leaves the path as it was, and it names what stands
// there now.
std::filesystem::path program_file_path();

}  // namespace platform
