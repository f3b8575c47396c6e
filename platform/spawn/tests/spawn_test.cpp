#include "platform/spawn.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

// The restart's exec, caught while a library of the old image holds a lock on a file it
// opened without close-on-exec (as the Vulkan driver's shader cache does): the new image
// must find the file free, or its own first use of it waits for good. The shell run in
// its place tries the lock without waiting and lists what it inherited beyond its
// standard descriptors.
TEST(ExecReplace, TheNewImageInheritsNoDescriptorOrLockOfTheOldOne) {
  platform::testing::TempFolder folder;
  const std::string lock_file = (folder.path() / "cache.lock").string();
  const platform::testing::ChildResult run = platform::testing::run_in_child(
      [&] {
        const int descriptor = open(lock_file.c_str(), O_RDWR | O_CREAT, 0644);
        if (descriptor < 0 || flock(descriptor, LOCK_EX) != 0)
          _exit(20);
        platform::exec_replace({"/bin/sh", "-c",
                                "if flock -n \"$0\" true; then echo free; else echo held; fi; "
                                "for f in /proc/$$/fd/*; do n=${f##*/}; [ \"$n\" -gt 2 ] && "
                                "[ \"$(readlink \"$f\")\" = \"$0\" ] && echo \"inherited $n\"; done; exit 0",
                                lock_file},
                               {});
        _exit(21);
      },
      std::chrono::seconds(60));
  ASSERT_FALSE(run.timed_out) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "free\n") << run.err;
}

}  // namespace
