#include "platform/dialogs.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui.h"

namespace platform {
namespace {

std::atomic<uint64_t> boxes_shown{0};
std::atomic<uint64_t> boxes_answered{0};

// SDL shows a box on X11 in a process it forks for the box, while the thread that asked
// waits for that process's answer. Were this process to end first (a quit, a signal, a
// fatal error), the box's process would stay, its box on screen, until someone answered
// it. So the process forked for a box asks the kernel to end it with the thread that
// waits for it, which ends at the latest with this process.
thread_local pid_t box_owner = 0;  // this process, while the thread shows a box

// The threads that show a box (SDL's waitpid reaps the box's process on them), and
// whether the boxes are being ended: no box is put up from then on.
std::mutex box_threads_mutex;
std::condition_variable box_thread_done;
std::vector<pid_t> box_threads;
bool boxes_ending = false;

// Registers the calling thread as one that shows a box while it lives; a thread that may
// show none (the boxes are being ended) is not registered.
class BoxThread {
 public:
  BoxThread() : thread_(static_cast<pid_t>(gettid())) {
    std::lock_guard lock(box_threads_mutex);
    registered_ = !boxes_ending;
    if (registered_)
      box_threads.push_back(thread_);
  }
  ~BoxThread() {
    if (!registered_)
      return;
    std::lock_guard lock(box_threads_mutex);
    box_threads.erase(std::find(box_threads.begin(), box_threads.end(), thread_));
    box_thread_done.notify_all();
  }
  BoxThread(const BoxThread&) = delete;
  BoxThread& operator=(const BoxThread&) = delete;
  bool registered() const { return registered_; }

 private:
  pid_t thread_;
  bool registered_ = false;
};

// Kills the processes thread `thread` has forked (a box's, on a thread that shows one).
void kill_children_of(pid_t thread) {
  std::ifstream list("/proc/self/task/" + std::to_string(thread) + "/children");
  for (pid_t child = 0; list >> child;)
    kill(child, SIGKILL);
}

void end_box_process_with_its_thread() {
  if (box_owner == 0)
    return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The waiting thread ended before the request took: the box has no one to answer.
  if (getppid() != box_owner)
    _exit(1);
}

void end_box_processes_with_their_threads() {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(nullptr, nullptr, end_box_process_with_its_thread); });
}

// What the frame observer sees of the boxes: how many were put up and answered, and
// the last answer's result once there is one.
void report_boxes(const char* title, std::optional<int> result) {
  if (!gui::frames_observed())
    return;
  gui::FrameView view;
  view.window = "message box";
  view.shown = {{"title", title},
                {"shown", std::to_string(boxes_shown.load())},
                {"answered", std::to_string(boxes_answered.load())}};
  if (result)
    view.shown.emplace_back("result", std::to_string(*result));
  gui::report_view(view);
}

// Appends one line of `text`, wrapped.
void wrap_line(std::string_view line, size_t columns, std::string& out) {
  const size_t indent = std::min(line.find_first_not_of(' '), line.size());
  const std::string_view lead = line.substr(0, indent);
  bool first = true;
  while (true) {
    const size_t room = first ? columns : std::max<size_t>(columns - std::min(indent, columns / 2), 1);
    if (line.size() <= room) {
      if (!first)
        out += lead;
      out += line;
      return;
    }
    size_t cut = line.rfind(' ', room);
    size_t next = cut + 1;
    if (cut == std::string_view::npos || line.find_first_not_of(' ') >= cut) {
      // No space to break at: a path breaks after a folder, anything else at the column.
      const size_t slash = line.rfind('/', room - 1);
      cut = slash != std::string_view::npos && slash > 0 ? slash + 1 : room;
      next = cut;
    }
    if (!first)
      out += lead;
    out += line.substr(0, cut);
    out += '\n';
    line = line.substr(next);
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    first = false;
  }
}

}  // namespace

std::string wrap_box_text(const std::string& text, size_t columns) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    wrap_line(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start), columns,
              out);
    if (end == std::string::npos)
      return out;
    out += '\n';
    start = end + 1;
  }
}

int show_message_box(BoxKind kind, const char* title, const char* text, SDL_Window* parent) {
  const uint32_t flags = kind == BoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // SDL shows its own boxes only with its video subsystem up: bring it up for the
  // box when nothing else has yet.
  const bool video_was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!video_was_up && !init_video_subsystem())
    return -1;
  end_box_processes_with_their_threads();
  int result = -1;
  if (display_available()) {
    const BoxThread box_thread;
    if (box_thread.registered()) {
      boxes_shown.fetch_add(1);
      report_boxes(title, std::nullopt);
      box_owner = getpid();
      result = SDL_ShowSimpleMessageBox(flags, title, wrap_box_text(text, kBoxColumns).c_str(), parent);
      box_owner = 0;
    }
  }
  if (!video_was_up)
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  boxes_answered.fetch_add(1);
  report_boxes(title, result);
  return result;
}

void end_message_boxes() {
  std::unique_lock lock(box_threads_mutex);
  boxes_ending = true;
  // A box's thread may not have forked its process yet: its children are looked at again
  // until it has taken its process's end.
  const auto deadline = std::chrono::steady_clock::now() + kMostBoxEndWait;
  while (!box_threads.empty() && std::chrono::steady_clock::now() < deadline) {
    for (const pid_t thread : box_threads)
      kill_children_of(thread);
    box_thread_done.wait_for(lock, std::chrono::milliseconds(5));
  }
}

}  // namespace platform
