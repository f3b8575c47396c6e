#include "platform/fatal_exit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The environment of a program image started only to end the process (see
// fatal_exit): the status it ends with.
constexpr const char* kEndStatusVariable = "VELT_END_WITH_STATUS";
// The entries of the process's environment the ending image keeps at the most (kept in
// place, since an ending process may not be able to allocate).
constexpr size_t kMostEnvironmentEntries = 4096;

// Such an image ends here, while the program's statics are still being made, before
// its main and anything else it would do.
const bool image_ends_at_once = [] {
  if (const char* status = std::getenv(kEndStatusVariable))
    _exit(std::atoi(status));
  return false;
}();

// Whether the process has threads besides the calling one (the kernel's count; true
// when it cannot be read).
bool other_threads_run() {
  const int file = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return true;
  char text[1024];
  const ssize_t size = read(file, text, sizeof text - 1);
  close(file);
  if (size <= 0)
    return true;
  text[size] = '\0';
  // The fields after the command's closing parenthesis: the state is the first of
  // them (the stat's third), the thread count the eighteenth (its twentieth).
  const char* field = std::strrchr(text, ')');
  for (int skipped = 0; field != nullptr && skipped < 18; ++skipped)
    field = std::strchr(field + 1, ' ');
  return field == nullptr || std::atoi(field + 1) != 1;
}

}  // namespace

void fatal_exit(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  // A process ends once each of its threads has ended, and the thread that ends last
  // frees its memory. With _exit that is whichever thread the scheduler runs last: often
  // one of low priority (the graphics driver's cache writer runs at the lowest), which
  // on a busy machine may wait seconds for time to run in, and kept an ending process
  // for as long. Replacing the image instead makes the kernel end every other thread
  // first and free the old memory on this thread; the new image (the program file
  // itself) ends with `status` as it starts, before its main.
  // The new image starts in the process's own environment (a program that needs, say,
  // its library path set must find it again to start at all), with the status added.
  if (other_threads_run()) {
    static char variable[48];
    std::snprintf(variable, sizeof variable, "%s=%d", kEndStatusVariable, status);
    static char* environment[kMostEnvironmentEntries + 2];
    const size_t name_length = std::strlen(kEndStatusVariable);
    size_t count = 0;
    for (char** entry = environ; entry != nullptr && *entry != nullptr && count < kMostEnvironmentEntries; ++entry) {
      if (std::strncmp(*entry, kEndStatusVariable, name_length) != 0 || (*entry)[name_length] != '=')
        environment[count++] = *entry;
    }
    environment[count++] = variable;
    environment[count] = nullptr;
    char name[] = "ending";
    char* const arguments[] = {name, nullptr};
    execve("/proc/self/exe", arguments, environment);
  }
  _exit(status);
}

}  // namespace platform
