#include "platform/fatal_exit.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"

extern char** environ;

namespace {

// What the process wrote is flushed and it ends with the status, whether it runs alone
// or with threads that never end (then the program's image is replaced by one that
// ends as it starts): nothing of the program runs again, so its output is only what it
// wrote before (a test program's main would write its banner first).
TEST(FatalExit, FlushesAndEndsWithTheStatusAloneOrBesideThreadsThatRunOn) {
  for (const bool beside_threads : {false, true}) {
    const platform::testing::ChildResult child = platform::testing::run_in_child(
        [beside_threads] {
          if (beside_threads) {
            for (int i = 0; i < 3; ++i)
              std::thread([] { std::promise<void>().get_future().wait(); }).detach();
          }
          std::fputs("written, not flushed", stdout);
          std::fputs("an error line\n", stderr);
          platform::fatal_exit(beside_threads ? 7 : 3);
        },
        platform::testing::kHangDeadline);
    ASSERT_FALSE(child.timed_out) << "the process did not end:\n" << child.out;
    EXPECT_EQ(child.exit_code, beside_threads ? 7 : 3) << "signal " << child.signal << "\n" << child.err;
    EXPECT_EQ(child.out, "written, not flushed");
    EXPECT_EQ(child.err, "an error line\n");
  }
}

// How a started program ended, and what its ended process (read before it is reaped)
// says of the thread that ended it: its name and its nice value.
struct Ended {
  bool timed_out = false;
  int exit_code = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out, err;
  std::string name;  // the ending thread's name
  int nice = 99;
};

std::string describe(const Ended& ended) {
  std::ostringstream text;
  text << "status " << ended.exit_code << ", signal " << ended.signal << ", ended by \"" << ended.name << "\" at nice "
       << ended.nice << "\nstdout:\n"
       << ended.out << "\nstderr:\n"
       << ended.err;
  return text.str();
}

// Starts `arguments` with the test's environment and `more_environment`, and waits for
// its end (a deadline only a hang reaches kills it).
Ended run(const std::vector<std::string>& arguments, const std::vector<std::string>& more_environment = {}) {
  std::vector<char*> argv, envp;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  for (char** entry = environ; *entry != nullptr; ++entry)
    envp.push_back(*entry);
  for (const std::string& entry : more_environment)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Ended ended;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  const auto deadline = std::chrono::steady_clock::now() + platform::testing::kHangDeadline;
  for (int open = 2; open > 0;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready = poll(fds, 2, static_cast<int>(std::max<int64_t>(0, left.count())));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0) {
      ended.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0)
        continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? ended.out : ended.err).append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0)
      close(fd.fd);
  }
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(stat_file)), {});
  const size_t open_name = stat.find('('), close_name = stat.rfind(')');
  if (open_name != std::string::npos && close_name != std::string::npos) {
    ended.name = stat.substr(open_name + 1, close_name - open_name - 1);
    std::istringstream fields(stat.substr(close_name + 2));
    std::string field;
    for (int index = 1; index <= 17 && fields >> field; ++index) {
      if (index == 17)
        ended.nice = std::atoi(field.c_str());
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status))
    ended.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status))
    ended.signal = WTERMSIG(status);
  return ended;
}

// The dynamic loader the probe names in its program header.
std::string loader_of(const std::string& program) {
  std::ifstream file(program, std::ios::binary);
  Elf64_Ehdr header{};
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  for (int i = 0; file && i < header.e_phnum; ++i) {
    Elf64_Phdr entry{};
    file.seekg(static_cast<std::streamoff>(header.e_phoff + static_cast<uint64_t>(i) * header.e_phentsize));
    file.read(reinterpret_cast<char*>(&entry), sizeof entry);
    if (entry.p_type != PT_INTERP)
      continue;
    std::string path(entry.p_filesz, '\0');
    file.seekg(static_cast<std::streamoff>(entry.p_offset));
    file.read(path.data(), static_cast<std::streamsize>(path.size()));
    return path.c_str();
  }
  return {};
}

// The probe ends with its status and nothing but its own output, from whichever thread
// and however it was started. Where the kernel runs the program file itself, the image
// is replaced (the ending thread's name is no longer one the probe gave) and the ending
// runs at the process's normal priority, even when the fatal exit came from a thread at
// nice 15 that may not lower its nice value again. Started through the dynamic loader,
// the file the kernel runs is the loader: the process ends without replacing its image
// (starting the loader again would print the loader's own usage and end with 1).
TEST(FatalExit, EndsWithItsStatusAtNormalPriorityAndReplacesTheImageOnlyWhenItIsTheProgram) {
  const int normal = getpriority(PRIO_PROCESS, 0);
  if (normal >= 15)
    GTEST_SKIP() << "this process runs at nice " << normal << ", no lower than the probe's idle thread";
  const std::string probe = FATAL_EXIT_PROBE;
  const std::string loader = loader_of(probe);
  ASSERT_FALSE(loader.empty());
  struct Case {
    const char* scenario;
    bool through_loader;
    bool replaced;  // whether the ending replaces the image
    int status;
  };
  const Case cases[] = {
      {"alone", false, false, 3},
      {"beside-threads", false, true, 7},
      {"from-idle-thread", false, true, 9},
      {"from-idle-thread-held-there", false, true, 11},
      {"alone", true, false, 4},
      {"beside-threads", true, false, 8},
      {"from-idle-thread", true, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + (c.through_loader ? " through the loader" : ""));
    std::vector<std::string> arguments = {probe, std::to_string(c.status), c.scenario};
    if (c.through_loader)
      arguments.insert(arguments.begin(), loader);
    const Ended ended = run(arguments);
    ASSERT_FALSE(ended.timed_out) << describe(ended);
    EXPECT_EQ(ended.exit_code, c.status) << describe(ended);
    EXPECT_EQ(ended.out, "started\n") << describe(ended);
    EXPECT_EQ(ended.err, "") << describe(ended);
    EXPECT_EQ(ended.name.starts_with("probe-"), !c.replaced) << describe(ended);
    if (c.replaced) {
      EXPECT_EQ(ended.nice, normal) << describe(ended);
    }
  }
}

// The ending image is told by a mark its process makes, not by anything a user's
// environment holds: a program started with the variable that once told it runs as
// ever.
TEST(FatalExit, AUsersEnvironmentNeverEndsAProgramAsItStarts) {
  const Ended ended = run({FATAL_EXIT_PROBE, "5", "returns"}, {"VELT_END_WITH_STATUS=5"});
  ASSERT_FALSE(ended.timed_out) << describe(ended);
  EXPECT_EQ(ended.exit_code, 0) << describe(ended);
  EXPECT_EQ(ended.out, "started\n") << describe(ended);
}

}  // namespace
