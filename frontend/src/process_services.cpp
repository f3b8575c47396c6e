#include "frontend/process_services.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "frontend/message_boxes.h"
#include "frontend/runtime_link.h"
#include "frontend/user_folder.h"
#include "platform/paths.h"
#include "platform/program_file.h"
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
// The look before the quit reads what the system checks in the file, not what it weighs
// when it starts the new process: what passes it can still fail to start.
constexpr const char* kPassedTheLook =
    "The program file looked runnable before the session ended, but the system would not start it.";

// Why the program file cannot be run again in `folder` now; empty when nothing shows it.
std::string restart_obstacle(const std::filesystem::path& program, const std::filesystem::path& folder) {
  if (std::string obstacle = platform::run_obstacle(program, folder); !obstacle.empty())
    return obstacle;
  if (access(folder.c_str(), X_OK) != 0)
    return platform::system_reason(folder, errno);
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
      why = platform::system_reason(program, error) + "\n" + kPassedTheLook;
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
