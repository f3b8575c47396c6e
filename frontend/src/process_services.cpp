#include "frontend/process_services.h"

#include <atomic>
#include <cstring>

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
}  // namespace

void restart_program() {
  if (platform::program_file_path().empty()) {
    show_error_box("Tarvolo Velt could not find its executable path to restart.");
    return;
  }
  restart_flag = true;
  quit_program();
}

bool restart_requested() { return restart_flag.load(); }

void finish_restart() {
  const std::string path = platform::program_file_path().string();
  if (!path.empty())
    platform::exec_replace({path}, program_folder());
  show_error_box("Tarvolo Velt could not restart itself.");
}

std::string guest_thread_name(const uint8_t* record) {
  return "QV " + std::to_string(record != nullptr ? thread_id(record) : 0);
}

void name_guest_thread(std::string& out, const uint8_t* record) { out = guest_thread_name(record); }

}  // namespace frontend
