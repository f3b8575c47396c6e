// A program the path's tests start from a copy of their own:
// `program_file_path_probe <replacement>` renames the file `replacement` over its own
// program file (removes its program file when `replacement` is "-"), then writes the
// program file's path and what the process's link to its program file reads, one line
// each.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/paths.h"

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  std::error_code error;
  const std::string replacement = argv[1];
  if (replacement == "-")
    std::filesystem::remove(argv[0], error);
  else
    std::filesystem::rename(replacement, argv[0], error);
  if (error)
    return 3;
  const std::filesystem::path link = std::filesystem::read_symlink("/proc/self/exe", error);
  std::printf("%s\n%s\n", platform::program_file_path().c_str(), link.c_str());
  return 0;
}
