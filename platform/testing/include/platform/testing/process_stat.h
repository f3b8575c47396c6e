#pragma once

// A process's line in /proc/<pid>/stat as the kernel writes it, for a test that looks at
// a process it started: "pid (name) state ppid pgrp ...", where the name may hold spaces
// and parentheses of its own.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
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

// The whole of a file the kernel writes as it is read (/proc/<pid>/stat); nothing when it
// cannot be read. A process may be reaped between the open and the read, which then
// fails (ESRCH): such a process reads as gone. (A stream throws on that failure.)
inline std::optional<std::string> kernel_file_text(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(file, buffer, sizeof buffer);
    if (count > 0) {
      text.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      close(file);
      return count == 0 ? std::optional<std::string>(std::move(text)) : std::nullopt;
    }
  }
}

// The stat line of process `pid`; nothing when the kernel lists no such process (or no
// longer does as it is read).
inline std::optional<ProcessStat> process_stat(pid_t pid) {
  const std::optional<std::string> line = kernel_file_text("/proc/" + std::to_string(pid) + "/stat");
  if (!line)
    return std::nullopt;
  const std::string& stat = *line;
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
