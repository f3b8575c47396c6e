#include "platform/fatal_exit.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

void fatal_exit(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

}  // namespace platform
