#pragma once

// The processes of a process group as the kernel lists them, for a test that starts a
// program as the leader of a group of its own: what the program forks (SDL's message
// box, say) stays in the group, so the group shows whether anything the program started
// outlives it.

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/process_stat.h"

namespace platform::testing {

// The processes of group `group` that still run: every one but those that ended and
// wait to be reaped.
inline std::vector<pid_t> live_processes_in_group(pid_t group) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const auto pid = static_cast<pid_t>(std::atoll(name.c_str()));
    const std::optional<ProcessStat> stat = process_stat(pid);
    if (!stat)
      continue;
    const std::string state = stat->field(1);
    if (std::atol(stat->field(3).c_str()) == group && state != "Z" && state != "X")
      found.push_back(pid);
  }
  return found;
}

}  // namespace platform::testing
