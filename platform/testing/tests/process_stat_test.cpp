#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/process_group.h"
#include "platform/testing/process_stat.h"

namespace {

// A forked child that waits until the test lets it end, in a process group of its own.
class WaitingChild {
 public:
  WaitingChild() {
    int ends[2];
    if (pipe(ends) != 0)
      return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[1]);
      char byte;
      while (read(ends[0], &byte, 1) < 0) {
      }
      _exit(0);
    }
    close(ends[0]);
    release_ = ends[1];
    if (pid_ > 0)
      setpgid(pid_, pid_);
  }
  ~WaitingChild() {
    end();
    reap();
  }
  WaitingChild(const WaitingChild&) = delete;
  WaitingChild& operator=(const WaitingChild&) = delete;

  pid_t pid() const { return pid_; }
  // Lets it end; it waits to be reaped.
  void end() {
    if (release_ >= 0)
      close(release_);
    release_ = -1;
  }
  // Reaps it once it has ended: the kernel then lists it no more.
  void reap() {
    if (pid_ > 0)
      waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

// A child that has ended (it waits to be reaped) by the time this returns.
[[gnu::noinline]] pid_t ended_child() {
  const pid_t child = vfork();
  if (child == 0)
    _exit(0);
  return child;
}

// A child's stat line as the kernel lists it while it lives, once it ended and waits to
// be reaped, and once it is reaped (none); its group lists it as live only while it runs.
TEST(ProcessStat, ReadsAProcessAsItLivesEndsAndIsReaped) {
  WaitingChild child;
  ASSERT_GT(child.pid(), 0);
  const pid_t pid = child.pid();
  std::optional<platform::testing::ProcessStat> stat = platform::testing::process_stat(pid);
  ASSERT_TRUE(stat.has_value());
  EXPECT_NE(stat->field(1), "Z");
  EXPECT_EQ(stat->field(2), std::to_string(getpid()));
  EXPECT_EQ(stat->field(3), std::to_string(pid));
  EXPECT_EQ(platform::testing::live_processes_in_group(pid), std::vector<pid_t>{pid});

  child.end();
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
  stat = platform::testing::process_stat(pid);
  ASSERT_TRUE(stat.has_value()) << "an ended process is listed until it is reaped";
  EXPECT_EQ(stat->field(1), "Z");
  EXPECT_TRUE(platform::testing::live_processes_in_group(pid).empty());

  child.reap();
  EXPECT_FALSE(platform::testing::process_stat(pid).has_value());
  EXPECT_TRUE(platform::testing::live_processes_in_group(pid).empty());
}

// A process that is reaped while its line is read (the kernel then fails the read of a
// file it opened) reads as gone: the stat, which the group's list reads of every
// process, never throws. A reader reads the line of the last of many children over and
// over while the test reaps them one after another. Once the read threw
// "basic_filebuf::underflow error reading the file: No such process" from a test's body.
TEST(ProcessStat, AProcessReapedWhileItIsReadReadsAsGone) {
  constexpr int kChildren = 1000;
  std::atomic<pid_t> current{0};
  std::atomic<bool> done{false}, threw{false};
  std::string thrown;
  std::thread reader([&] {
    try {
      while (!done.load()) {
        if (const pid_t pid = current.load(); pid > 0)
          platform::testing::process_stat(pid);
      }
    } catch (const std::exception& error) {
      thrown = error.what();
      threw.store(true);
    }
  });
  for (int i = 0; i < kChildren && !threw.load(); ++i) {
    const pid_t child = ended_child();
    EXPECT_GT(child, 0);
    if (child <= 0)
      break;
    current.store(child);
    waitpid(child, nullptr, 0);
  }
  done.store(true);
  reader.join();
  EXPECT_FALSE(threw.load()) << thrown;
}

}  // namespace
