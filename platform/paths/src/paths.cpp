#include "platform/paths.h"

#include <system_error>

namespace platform {
namespace {

// The process's link to its program file names the file's path until another file takes
// that path (or the file is removed), and from then on "<path> (deleted)".
std::filesystem::path read_program_link() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return {};
  return path;
}

const std::filesystem::path& path_as_started() {
  static const std::filesystem::path path = read_program_link();
  return path;
}

// Read before main runs, when nothing the program does can have replaced the file yet.
[[maybe_unused]] const bool kPathKept = !path_as_started().empty();

}  // namespace

std::filesystem::path program_file_path() { return path_as_started(); }

}  // namespace platform
