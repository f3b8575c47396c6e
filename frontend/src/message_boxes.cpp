#include "frontend/message_boxes.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "frontend/game_window.h"
#include "frontend/modal_wait.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_link.h"
#include "platform/dialogs.h"
#include "platform/thread.h"

namespace frontend {
namespace {

// A box shown for another thread: the box has a thread of its own, and the asking
// thread waits for the player or for the quit, so that a quit while a runtime error
// is on screen does not wait for the box (the runtime joins the threads that ask).
struct BoxWait {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  int result = -1;
};

int show_box_for_other_thread(platform::BoxKind kind, const char* text) {
  auto wait = std::make_shared<BoxWait>();
  platform::start_thread([wait, kind, text = std::string(text)] {
    const int result = platform::show_message_box(kind, kBoxTitle, text.c_str(), game_sdl_window());
    std::lock_guard lock(wait->mutex);
    wait->result = result;
    wait->done = true;
    wait->answered.notify_all();
  }).detach();
  std::unique_lock lock(wait->mutex);
  while (!wait->done && !quit_was_requested())
    wait->answered.wait_for(lock, std::chrono::milliseconds(50));
  return wait->done ? wait->result : -1;
}

// A box on the main thread while the window's events are pumped: the main thread takes
// a quit meanwhile, which ends the wait (the box goes with the process).
int show_box_on_main_thread(platform::BoxKind kind, const char* text) {
  const auto result = std::make_shared<int>(-1);
  const bool answered = wait_modally([result, kind, text = std::string(text)] {
    *result = platform::show_message_box(kind, kBoxTitle, text.c_str(), game_sdl_window());
  });
  return answered ? *result : -1;
}

int show_box(platform::BoxKind kind, const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  // A program that is quitting puts up no more boxes.
  if (quit_was_requested() || quit_signal_pending())
    return -1;
  if (game_sdl_window() == nullptr)
    return platform::show_message_box(kind, kBoxTitle, text, nullptr);
  if (on_main_thread())
    return show_box_on_main_thread(kind, text);
  return show_box_for_other_thread(kind, text);
}

}  // namespace

int show_error_box(const char* text) { return show_box(platform::BoxKind::Error, text); }

void show_info_box(const char* text) { show_box(platform::BoxKind::Information, text); }

}  // namespace frontend
