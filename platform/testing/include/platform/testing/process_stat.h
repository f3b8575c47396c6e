#pragma once

// A process's line in /proc/<pid>/stat as the kernel writes it, for a test that looks at
// a process it started: "pid (name) state ppid pgrp ...", where the name may hold spaces
// and parentheses of its own.

#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace platform::testing {

struct ProcessStat {
  std::string name;
  std::vector<std::string> fields;  // the fields after the name, the state first

  // The field `index` after the name (1 for the state, 3 for the process group, 17 for
  // the nice value); empty past the line's end.
  std::string field(size_t index) const { return index >= 1 && index <= fields.size() ? fields[index - 1] : ""; }
};

// The stat line of process `pid`; nothing when the kernel lists no such process.
inline std::optional<ProcessStat> process_stat(pid_t pid) {
  std::ifstream stream("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  const size_t name_start = stat.find('('), name_end = stat.rfind(')');
  if (name_start == std::string::npos || name_end == std::string::npos || name_end < name_start)
    return std::nullopt;
  ProcessStat process{stat.substr(name_start + 1, name_end - name_start - 1), {}};
  std::istringstream fields(stat.substr(name_end + 1));
  for (std::string field; fields >> field;)
    process.fields.push_back(field);
  return process;
}

}  // namespace platform::testing
