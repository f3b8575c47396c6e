#include "platform/program_file.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "open_file.h"
#include "program_image.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// What the system runs: a program image, or a script whose first line names the
// interpreter that runs it. The system reads no more than this much of a file to tell.
constexpr std::string_view kScriptMark{"#!"};
constexpr size_t kFileHeadBytes = 256;
// A script's interpreter may be a script in turn: this deep, the system is left to judge.
constexpr int kMostInterpreterDepth = 4;

// A relative interpreter is found from the folder the new process runs in.
fs::path from_folder(const fs::path& path, const fs::path& working_folder) {
  return path.is_relative() && !working_folder.empty() ? working_folder / path : path;
}

// Why `path` is no file this process may run.
std::string file_obstacle(const fs::path& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0)
    return system_reason(path, errno);
  if (!S_ISREG(file.st_mode))
    return path.string() + ": not a file";
  if (::access(path.c_str(), X_OK) != 0)
    return system_reason(path, errno);
  return {};
}

// The interpreter a script's first line names; empty when it names none.
std::string script_interpreter(std::string_view head) {
  head.remove_prefix(kScriptMark.size());
  head = head.substr(0, head.find('\n'));
  const size_t start = head.find_first_not_of(" \t");
  if (start == std::string_view::npos)
    return {};
  head.remove_prefix(start);
  return std::string(head.substr(0, head.find_first_of(" \t")));
}

// Why the system would not start the program image in `file` (`size` bytes, named
// `program`), or the interpreter it names.
std::string program_image_obstacle(const OpenFile& file, uint64_t size, const fs::path& program,
                                   const fs::path& working_folder) {
  const ImageLook look = look_at_image(file, size, program, ImageRole::kProgram);
  if (!look.obstacle.empty() || look.interpreter.empty())
    return look.obstacle;
  const fs::path loader = from_folder(look.interpreter, working_folder);
  std::string obstacle = file_obstacle(loader);
  if (obstacle.empty()) {
    const OpenFile loader_file(loader);
    uint64_t loader_size = 0;
    if (loader_file.regular_file(loader_size))
      obstacle = look_at_image(loader_file, loader_size, loader, ImageRole::kInterpreter).obstacle;
  }
  return obstacle.empty() ? std::string() : program.string() + ": its interpreter " + obstacle;
}

// A file that took the place of the one looked at meanwhile may be a FIFO: its open does
// not wait for a writer, and what is not a regular file once open is left to the system.
std::string obstacle_at_depth(const fs::path& program, const fs::path& working_folder, int depth) {
  if (std::string obstacle = file_obstacle(program); !obstacle.empty())
    return obstacle;
  if (depth == kMostInterpreterDepth)
    return {};
  const OpenFile file(program);
  uint64_t size = 0;
  if (!file.regular_file(size))
    return {};
  char bytes[kFileHeadBytes];
  const ssize_t read_bytes = file.read_at(bytes, sizeof bytes, 0);
  if (read_bytes < 0)
    return {};
  const std::string_view head(bytes, static_cast<size_t>(read_bytes));
  if (head.starts_with(ELFMAG))
    return program_image_obstacle(file, size, program, working_folder);
  if (!head.starts_with(kScriptMark))
    return system_reason(program, ENOEXEC);
  const std::string interpreter = script_interpreter(head);
  if (interpreter.empty())
    return system_reason(program, ENOEXEC);
  const std::string obstacle = obstacle_at_depth(from_folder(interpreter, working_folder), working_folder, depth + 1);
  return obstacle.empty() ? std::string() : program.string() + ": its interpreter " + obstacle;
}

}  // namespace

std::string system_reason(const fs::path& path, int error) {
  return path.string() + ": " + std::generic_category().message(error);
}

std::string run_obstacle(const fs::path& program, const fs::path& working_folder) {
  return obstacle_at_depth(program, working_folder, 0);
}

}  // namespace platform
