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
// interpreter that runs it. The system reads this much of a file to tell, and a script's
// first line from it.
constexpr std::string_view kScriptMark{"#!"};
constexpr size_t kFileHeadBytes = 256;
// A script's interpreter may be a script in turn, and so on: the system runs a chain of
// five scripts, each the interpreter of the one before it, and no longer.
constexpr int kMostScriptsInTurn = 5;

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

// What a script's first line names to run it: the interpreter's name, or why the
// system takes none from it.
struct ScriptLine {
  std::string interpreter;
  std::string obstacle;
};

// The first line of `script`, read as the system reads it from `head`, the file's first
// kFileHeadBytes bytes (NULs past its end): after the mark, spaces and tabs, the name runs
// to a space, a tab, a NUL or the line's end. A line that does not end in what the system
// reads (nor before a NUL) must end the name before the last of those bytes.
ScriptLine script_line(std::string_view head, const fs::path& script) {
  constexpr std::string_view kBlank{" \t"}, kNameEnd{" \t\0", 3};
  const size_t last = head.size() - 1;
  size_t end = head.substr(0, head.find('\0')).find('\n');
  if (end == std::string_view::npos) {
    const size_t start = head.find_first_not_of(kBlank, kScriptMark.size());
    if (start == std::string_view::npos)
      return {{}, system_reason(script, ENOEXEC)};
    if (head.find_first_of(kNameEnd, start) == std::string_view::npos) {
      return {{},
              format_error(script, "its interpreter's name does not end within the first " +
                                       std::to_string(kFileHeadBytes) + " bytes, all the system reads of its line")};
    }
    end = last;
  }
  while (kBlank.find(head[end - 1]) != std::string_view::npos)
    --end;
  const size_t name = head.find_first_not_of(kBlank, kScriptMark.size());
  if (name >= end)
    return {{}, system_reason(script, ENOEXEC)};
  const size_t name_end = std::min(end, head.find_first_of(kNameEnd, name));
  return {std::string(head.substr(name, name_end - name)), {}};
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

// Why the system would not start `program`, run by `scripts` scripts before it in turn.
// A file that took the place of the one looked at meanwhile may be a FIFO: its open does
// not wait for a writer, and what is not a regular file once open is left to the system.
std::string obstacle_at_depth(const fs::path& program, const fs::path& working_folder, int scripts) {
  if (std::string obstacle = file_obstacle(program); !obstacle.empty())
    return obstacle;
  const OpenFile file(program);
  uint64_t size = 0;
  if (!file.regular_file(size))
    return {};
  char bytes[kFileHeadBytes] = {};
  if (file.read_at(bytes, sizeof bytes, 0) < 0)
    return {};
  const std::string_view head(bytes, sizeof bytes);
  if (head.starts_with(ELFMAG))
    return program_image_obstacle(file, size, program, working_folder);
  if (!head.starts_with(kScriptMark))
    return system_reason(program, ENOEXEC);
  const ScriptLine line = script_line(head, program);
  if (!line.obstacle.empty())
    return line.obstacle;
  const fs::path interpreter = from_folder(line.interpreter, working_folder);
  std::string obstacle;
  if (scripts < kMostScriptsInTurn) {
    obstacle = obstacle_at_depth(interpreter, working_folder, scripts + 1);
  } else if (obstacle = file_obstacle(interpreter); obstacle.empty()) {
    // The system opens the interpreter of a script one too many, and goes no further.
    return program.string() + ": a script again, one more than the " + std::to_string(kMostScriptsInTurn) +
           " the system runs in turn, each the interpreter of the one before it";
  }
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
