#pragma once

// What a shell command printed on standard output, for window tests that drive and read
// their display with the X tools. The command is the test's own, of fixed words and
// numbers only.

#include <cstdio>
#include <string>

namespace platform::testing {

inline std::string command_output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

}  // namespace platform::testing
