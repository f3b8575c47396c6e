#include "frontend/process_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "frontend/message_boxes.h"
#include "frontend/runtime_link.h"
#include "frontend/user_folder.h"
#include "platform/paths.h"
#include "platform/spawn.h"

namespace frontend {
namespace {
std::atomic<bool> restart_flag{false};

// The id word of a guest thread record; guest memory holds words in host order.
constexpr size_t kThreadIdOffset = 0x14;

int32_t thread_id(const uint8_t* record) {
  int32_t id;
  std::memcpy(&id, record + kThreadIdOffset, sizeof id);
  return id;
}

constexpr const char* kRestartFailed = "Tarvolo Velt could not restart itself.";

std::string system_reason(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::generic_category().message(error);
}

// What the system runs: a program image, or a script whose first line names the
// interpreter that runs it. The system reads no more than this much of a file to tell.
constexpr std::string_view kProgramImageMark{"\177ELF"};
constexpr std::string_view kScriptMark{"#!"};
constexpr size_t kFileHeadBytes = 256;
// A script's interpreter may be a script in turn: this deep, the system is left to judge.
constexpr int kMostInterpreterDepth = 4;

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

// Why the system would not run `program` now; empty when nothing shows it. A file this
// process may not read is left to the system to judge. (A file that took the place of
// the one looked at meanwhile may be a FIFO: its open does not wait for a writer.)
std::string run_obstacle(const std::filesystem::path& program, int depth = 0) {
  struct stat file {};
  if (stat(program.c_str(), &file) != 0)
    return system_reason(program, errno);
  if (!S_ISREG(file.st_mode))
    return program.string() + ": not a file";
  if (access(program.c_str(), X_OK) != 0)
    return system_reason(program, errno);
  if (depth == kMostInterpreterDepth)
    return {};
  const int descriptor = open(program.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0)
    return {};
  char bytes[kFileHeadBytes];
  const ssize_t read_bytes = read(descriptor, bytes, sizeof bytes);
  close(descriptor);
  if (read_bytes < 0)
    return {};
  const std::string_view head(bytes, static_cast<size_t>(read_bytes));
  if (head.starts_with(kProgramImageMark))
    return {};
  if (!head.starts_with(kScriptMark))
    return system_reason(program, ENOEXEC);
  const std::string interpreter = script_interpreter(head);
  if (interpreter.empty())
    return system_reason(program, ENOEXEC);
  const std::string obstacle = run_obstacle(interpreter, depth + 1);
  return obstacle.empty() ? std::string() : program.string() + ": its interpreter " + obstacle;
}

// Why the program file cannot be run again in `folder` now; empty when nothing shows it.
std::string restart_obstacle(const std::filesystem::path& program, const std::filesystem::path& folder) {
  if (std::string obstacle = run_obstacle(program); !obstacle.empty())
    return obstacle;
  if (access(folder.c_str(), X_OK) != 0)
    return system_reason(folder, errno);
  return {};
}
}  // namespace

void restart_program() {
  const std::filesystem::path program = platform::program_file_path();
  if (program.empty()) {
    show_error_box("Tarvolo Velt could not find its executable path to restart.");
    return;
  }
  if (const std::string obstacle = restart_obstacle(program, program_folder()); !obstacle.empty()) {
    show_error_box(std::string(kRestartFailed) + "\n" + obstacle);
    return;
  }
  restart_flag = true;
  quit_program();
}

bool restart_requested() { return restart_flag.load(); }

bool finish_restart() {
  const std::filesystem::path program = platform::program_file_path();
  const std::filesystem::path folder = program_folder();
  std::string why = "its path is not known";
  if (!program.empty()) {
    platform::exec_replace({program.string()}, folder);
    const int error = errno;
    why = restart_obstacle(program, folder);
    if (why.empty())
      why = system_reason(program, error);
  }
  // The session ends because its restart failed, however the box is ended.
  show_error_box_after_quit(std::string(kRestartFailed) + "\n" + why);
  return true;
}

std::string guest_thread_name(const uint8_t* record) {
  return "QV " + std::to_string(record != nullptr ? thread_id(record) : 0);
}

void name_guest_thread(std::string& out, const uint8_t* record) { out = guest_thread_name(record); }

}  // namespace frontend
