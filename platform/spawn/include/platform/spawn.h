#pragma once

// Starting programs from an argument vector; no shell ever reads a command line.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Starts `argv[0]` with `argv` in `working_folder` (the current folder when empty)
// and does not wait for it. False when the program could not be started.
bool spawn_detached(const std::vector<std::string>& argv, const std::filesystem::path& working_folder);

// Replaces this process with `argv[0]` run with `argv` in `working_folder`; the new
// image gets standard input, output and error alone of the descriptors. Returns only on
// failure, with this process unchanged apart from its working folder and its other
// descriptors now closed on a later exec.
bool exec_replace(const std::vector<std::string>& argv, const std::filesystem::path& working_folder);

}  // namespace platform
