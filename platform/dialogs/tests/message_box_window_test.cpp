// A message box on a display of its own: SDL shows it in a process it forks for the
// box, and that process ends with the program that asked for it, however the program
// ends with the box unanswered, so that no box outlives the program; a program that
// ends at once from a signal handler ends the box's process and reaps it first. The
// frames' views show the box put up before its window is mapped.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "platform/dialogs.h"
#include "platform/gui.h"
#include "platform/testing/command_output.h"
#include "platform/testing/eventually.h"
#include "platform/testing/frame_views.h"
#include "platform/testing/process_group.h"
#include "platform/testing/temp_folder.h"
#include "platform/testing/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "Unanswered box";

// Where the box waits for its answer, and how the program ends meanwhile.
enum class BoxThread { Main, Other };
enum class End { Exit, Kill, AtOnceBySignal };
struct EndRow {
  const char* name;
  BoxThread box_thread;
  End end;
};
void PrintTo(const EndRow& row, std::ostream* os) { *os << row.name; }

// The end at once of a program that a signal ends: its status 0 when it has no child
// left after the boxes' end, running or ended and unreaped, else 1.
void end_at_once(int) {
  platform::end_message_boxes_at_once();
  _exit(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD ? 0 : 1);
}

// The program the box belongs to, in a forked process that leads a process group of its
// own (what it forks stays in the group): it puts up the box and ends, the box still
// unanswered, once a byte comes through `end_pipe` (by _exit on another thread than the
// box's), when the test sends it SIGTERM (by end_at_once, on whichever thread takes the
// signal), or when the test kills it (SIGKILL, which no code of the program sees).
[[noreturn]] void run_program(const EndRow& row, int end_pipe, const fs::path& views) {
  setpgid(0, 0);
  if (row.end == End::AtOnceBySignal)
    signal(SIGTERM, end_at_once);
  platform::gui::keep_frame_views_in(views);
  const auto show = [] { platform::show_message_box(platform::BoxKind::Information, kTitle, "Answer me.", nullptr); };
  const auto end_on_request = [end_pipe] {
    char byte = 0;
    while (read(end_pipe, &byte, 1) < 0) {
    }
    _exit(0);
  };
  if (row.box_thread == BoxThread::Main) {
    std::thread(end_on_request).detach();
    show();
  } else {
    std::thread(show).detach();
    end_on_request();
  }
  _exit(1);  // answered after all: not what the test does
}

// The box's window once the server shows it; empty until then.
std::string shown_box() {
  const std::string tree = platform::testing::command_output("xwininfo -root -tree");
  const size_t at = tree.find(std::string(" \"") + kTitle + "\": ");
  if (at == std::string::npos)
    return {};
  const size_t line = tree.rfind('\n', at) + 1;
  const size_t start = tree.find("0x", line);
  const std::string id = tree.substr(start, tree.find(' ', start) - start);
  const std::string info = platform::testing::command_output("xwininfo -id " + id);
  return info.find("Map State: IsViewable") != std::string::npos ? id : std::string();
}

// Ends what is left of the program's process group when the test does.
struct GroupEnd {
  pid_t group;
  ~GroupEnd() {
    kill(-group, SIGKILL);
    waitpid(group, nullptr, WNOHANG);
  }
};

class BoxProcessTest : public ::testing::TestWithParam<EndRow> {};

TEST_P(BoxProcessTest, TheBoxsProcessEndsWithTheProgramThatShowsIt) {
  const EndRow& row = GetParam();
  platform::testing::XvfbServer display(800, 600);
  ASSERT_TRUE(display.running()) << "Xvfb could not be started";
  platform::testing::TempFolder folder;
  const fs::path views = folder.path() / "frame_views.txt";
  int end_pipe[2];
  ASSERT_EQ(pipe(end_pipe), 0);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t program = fork();
  if (program == 0) {
    close(end_pipe[1]);
    run_program(row, end_pipe[0], views);
  }
  ASSERT_GT(program, 0);
  setpgid(program, program);  // also here, so that the group exists before either goes on
  const GroupEnd group_end{program};
  close(end_pipe[0]);

  platform::gui::FrameView seen;
  const bool put_up = platform::testing::wait_for_frame_view(
      views, "message box", [](const platform::gui::FrameView& view) { return view.value("shown") == "1"; },
      std::chrono::steady_clock::now() + platform::testing::kHangDeadline, seen);
  EXPECT_TRUE(put_up) << "the frames never showed the box; last seen " << platform::testing::describe(seen);
  EXPECT_EQ(seen.value("title"), kTitle);
  EXPECT_EQ(seen.value("answered"), "0");
  // The box's window on the screen, and its process beside the program's.
  const bool shown = put_up && platform::testing::eventually([&] {
                       return !shown_box().empty() && platform::testing::live_processes_in_group(program).size() == 2;
                     });
  EXPECT_TRUE(shown) << "no box on the screen in a process of its own";

  if (row.end == End::Kill) {
    kill(program, SIGKILL);
  } else if (row.end == End::AtOnceBySignal) {
    kill(program, SIGTERM);
  } else {
    const char byte = 1;
    EXPECT_EQ(write(end_pipe[1], &byte, 1), 1);
  }
  int status = 0;
  const bool ended = platform::testing::eventually([&] { return waitpid(program, &status, WNOHANG) == program; });
  close(end_pipe[1]);
  ASSERT_TRUE(ended) << "the program did not end";
  if (row.end == End::Kill)
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  else
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const bool box_ended = platform::testing::eventually(
      [&] { return platform::testing::live_processes_in_group(program).empty(); }, std::chrono::milliseconds(5));
  EXPECT_TRUE(box_ended) << "the box's process outlived the program";
  EXPECT_TRUE(platform::testing::eventually([] { return shown_box().empty(); }, std::chrono::milliseconds(50)))
      << "the box stayed on the screen";
}

INSTANTIATE_TEST_SUITE_P(
    MessageBoxWindow, BoxProcessTest,
    ::testing::Values(EndRow{"OtherThreadsBoxAndAKill", BoxThread::Other, End::Kill},
                      EndRow{"OtherThreadsBoxAndAnExit", BoxThread::Other, End::Exit},
                      EndRow{"MainThreadsBoxAndAnExitElsewhere", BoxThread::Main, End::Exit},
                      EndRow{"OtherThreadsBoxAndAnEndAtOnce", BoxThread::Other, End::AtOnceBySignal},
                      EndRow{"MainThreadsBoxAndAnEndAtOnce", BoxThread::Main, End::AtOnceBySignal}),
    [](const ::testing::TestParamInfo<EndRow>& param) { return std::string(param.param.name); });

}  // namespace
