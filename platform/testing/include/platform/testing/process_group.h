#pragma once

// The processes of a process group as the kernel lists them, for a test that starts a
// program as the leader of a group of its own: what the program forks (SDL's message
// box, say) stays in the group, so the group shows whether anything the program started
// outlives it.

#include <sys/types.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    std::ifstream stream(entry.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses.
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size())
      continue;
    const char state = stat[name_end + 2];
    char* field = nullptr;
    std::strtol(stat.c_str() + name_end + 3, &field, 10);  // the parent
    const long process_group = std::strtol(field, nullptr, 10);
    if (process_group == group && state != 'Z' && state != 'X')
      found.push_back(static_cast<pid_t>(std::atoll(name.c_str())));
  }
  return found;
}

}  // namespace platform::testing
