#include "platform/spawn.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/thread.h"

extern char** environ;

namespace platform {
namespace {

std::vector<char*> argument_pointers(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& argument : argv)
    pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Marks every descriptor above standard error close-on-exec. Libraries open files
// without it (the Vulkan driver's shader cache does, and locks them while a thread of
// its own writes): such a descriptor, caught with its lock held as the exec comes,
// would stay open in the new image, the lock held for good against the new image's own
// use of the file.
void close_descriptors_on_exec() {
  if (close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
    return;
  // A kernel without that flag: each open descriptor, as /proc lists them.
  DIR* listing = opendir("/proc/self/fd");
  if (listing == nullptr)
    return;
  const int own = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const int descriptor = std::atoi(entry->d_name);
    if (descriptor > STDERR_FILENO && descriptor != own)
      fcntl(descriptor, F_SETFD, fcntl(descriptor, F_GETFD) | FD_CLOEXEC);
  }
  closedir(listing);
}

}  // namespace

bool spawn_detached(const std::vector<std::string>& argv, const std::filesystem::path& working_folder) {
  if (argv.empty())
    return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0)
    return false;
  if (!working_folder.empty() && posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  std::vector<char*> pointers = argument_pointers(argv);
  pid_t child = 0;
  const int result = posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0)
    return false;
  // Not watched: a background thread reaps it so that it leaves no zombie.
  start_thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

bool exec_replace(const std::vector<std::string>& argv, const std::filesystem::path& working_folder) {
  if (argv.empty())
    return false;
  if (!working_folder.empty() && chdir(working_folder.c_str()) != 0)
    return false;
  std::vector<char*> pointers = argument_pointers(argv);
  close_descriptors_on_exec();
  execv(pointers[0], pointers.data());
  return false;
}

}  // namespace platform
