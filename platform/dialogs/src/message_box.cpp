#include "platform/dialogs.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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

// The threads that show a box (SDL's waitpid reaps the box's process on them), one a
// slot, which the end at once reads without a lock; and whether the boxes are being
// ended: no box is put up from then on.
constexpr size_t kMostBoxThreads = 16;
std::array<std::atomic<pid_t>, kMostBoxThreads> box_threads{};
std::mutex box_threads_mutex;  // over the slots' changes and boxes_ending
// Lives for the process: a box's thread ends while an exit runs the statics' destructors.
std::condition_variable& box_thread_done = *new std::condition_variable;
bool boxes_ending = false;
// Set by the end at once: a box's fork from then on waits for the process's end.
std::atomic<bool> boxes_ending_at_once{false};
// The box threads between the start of their fork and its return in this process.
std::atomic<int> box_forks_under_way{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the end at once, a signal handler's, touches only lock-free atomics");

// Registers the calling thread as one that shows a box while it lives; a thread that may
// show none (the boxes are being ended, or as many threads show one as there are slots)
// is not registered.
class BoxThread {
 public:
  BoxThread() {
    std::lock_guard lock(box_threads_mutex);
    if (boxes_ending)
      return;
    for (std::atomic<pid_t>& slot : box_threads) {
      if (slot.load() == 0) {
        slot.store(static_cast<pid_t>(gettid()));
        slot_ = &slot;
        return;
      }
    }
  }
  ~BoxThread() {
    if (slot_ == nullptr)
      return;
    std::lock_guard lock(box_threads_mutex);
    slot_->store(0);
    box_thread_done.notify_all();
  }
  BoxThread(const BoxThread&) = delete;
  BoxThread& operator=(const BoxThread&) = delete;
  bool registered() const { return slot_ != nullptr; }

 private:
  std::atomic<pid_t>* slot_ = nullptr;
};

bool any_box_thread() {
  return std::any_of(box_threads.begin(), box_threads.end(),
                     [](const std::atomic<pid_t>& slot) { return slot.load() != 0; });
}

// Appends `number` in decimal to the text of `length` characters in `text`.
size_t append_decimal(char* text, size_t length, uint64_t number) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0)
    text[length++] = digits[--count];
  return length;
}

// Kills the processes thread `thread` has forked (a box's, on a thread that shows one)
// and, when `reap`, waits for each to end and takes its end (or finds that the thread
// took it). No allocation, no locks and no stdio: the end at once runs in a signal handler.
void end_children_of(pid_t thread, bool reap) {
  constexpr char kTasks[] = "/proc/self/task/";
  constexpr char kChildren[] = "/children";
  char path[sizeof kTasks + 20 + sizeof kChildren] = {};
  size_t length = sizeof kTasks - 1;
  std::memcpy(path, kTasks, length);
  length = append_decimal(path, length, static_cast<uint64_t>(thread));
  std::memcpy(path + length, kChildren, sizeof kChildren);
  const int list = open(path, O_RDONLY | O_CLOEXEC);
  if (list < 0)
    return;
  char text[512];
  size_t read_bytes = 0;
  while (read_bytes < sizeof text) {
    const ssize_t got = read(list, text + read_bytes, sizeof text - read_bytes);
    if (got > 0)
      read_bytes += static_cast<size_t>(got);
    else if (got == 0 || errno != EINTR)
      break;
  }
  close(list);
  uint64_t child = 0;
  bool in_number = false;
  for (size_t at = 0; at <= read_bytes; ++at) {
    if (at < read_bytes && text[at] >= '0' && text[at] <= '9') {
      child = child * 10 + static_cast<uint64_t>(text[at] - '0');
      in_number = true;
      continue;
    }
    if (in_number) {
      const auto process = static_cast<pid_t>(child);
      kill(process, SIGKILL);
      while (reap && waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    child = 0;
    in_number = false;
  }
}

// A box's fork, on the thread that shows it: counted while under way, so that the end at
// once finds the box's process among the thread's children; once the end at once has
// begun it never forks, and the thread waits for the process's end.
void before_box_fork() {
  if (box_owner == 0)
    return;
  box_forks_under_way.fetch_add(1);
  if (!boxes_ending_at_once.load())
    return;
  box_forks_under_way.fetch_sub(1);
  for (;;)
    pause();
}

void after_box_fork_in_parent() {
  if (box_owner != 0)
    box_forks_under_way.fetch_sub(1);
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
  std::call_once(once,
                 [] { pthread_atfork(before_box_fork, after_box_fork_in_parent, end_box_process_with_its_thread); });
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
  while (any_box_thread() && std::chrono::steady_clock::now() < deadline) {
    for (const std::atomic<pid_t>& slot : box_threads) {
      if (const pid_t thread = slot.load(); thread != 0)
        end_children_of(thread, false);
    }
    box_thread_done.wait_for(lock, std::chrono::milliseconds(5));
  }
}

void end_message_boxes_at_once() {
  const int saved_errno = errno;
  boxes_ending_at_once.store(true);
  // A fork under way shows its process among the thread's children once it returns.
  constexpr long kForkLookNanoseconds = 1'000'000;
  const long most_looks = std::chrono::nanoseconds(kMostBoxEndWait).count() / kForkLookNanoseconds;
  for (long look = 0; box_forks_under_way.load() != 0 && look < most_looks; ++look) {
    const timespec pause_time{0, kForkLookNanoseconds};
    nanosleep(&pause_time, nullptr);
  }
  for (const std::atomic<pid_t>& slot : box_threads) {
    if (const pid_t thread = slot.load(); thread != 0)
      end_children_of(thread, true);
  }
  errno = saved_errno;
}

}  // namespace platform
