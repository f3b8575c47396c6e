#include "platform/fatal_exit.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <sys/resource.h>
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
#include "platform/testing/process_stat.h"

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
  platform::testing::ChildResult child;
  std::string name;  // the ending thread's name
  int nice = 99;
};

std::string describe(const Ended& ended) {
  std::ostringstream text;
  text << "status " << ended.child.exit_code << ", signal " << ended.child.signal << ", ended by \"" << ended.name
       << "\" at nice " << ended.nice << "\nstdout:\n"
       << ended.child.out << "\nstderr:\n"
       << ended.child.err;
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
  Ended ended;
  ended.child = platform::testing::run_in_child(
      [&] {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
      },
      platform::testing::kHangDeadline, nullptr,
      [&](pid_t pid) {
        if (const std::optional<platform::testing::ProcessStat> stat = platform::testing::process_stat(pid)) {
          ended.name = stat->name;
          ended.nice = std::atoi(stat->field(17).c_str());
        }
      });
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
    ASSERT_FALSE(ended.child.timed_out) << describe(ended);
    EXPECT_EQ(ended.child.exit_code, c.status) << describe(ended);
    EXPECT_EQ(ended.child.out, "started\n") << describe(ended);
    EXPECT_EQ(ended.child.err, "") << describe(ended);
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
  ASSERT_FALSE(ended.child.timed_out) << describe(ended);
  EXPECT_EQ(ended.child.exit_code, 0) << describe(ended);
  EXPECT_EQ(ended.child.out, "started\n") << describe(ended);
}

}  // namespace
