#include "frontend/message_boxes.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "frontend/game_window.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_link.h"
#include "platform/dialogs.h"
#include "platform/thread.h"

namespace frontend {
namespace {

// The thread that runs the program's entry and pumps the window.
const std::thread::id main_thread = std::this_thread::get_id();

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

int show_box(platform::BoxKind kind, const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  if (std::this_thread::get_id() != main_thread && game_sdl_window() != nullptr)
    return show_box_for_other_thread(kind, text);
  // The main thread's box stops the event pump: a quit signal meanwhile ends the process.
  const bool pumped = quit_signals_pumped();
  set_quit_signals_pumped(false);
  const int result = platform::show_message_box(kind, kBoxTitle, text, game_sdl_window());
  set_quit_signals_pumped(pumped);
  return result;
}

}  // namespace

int show_error_box(const char* text) { return show_box(platform::BoxKind::Error, text); }

void show_info_box(const char* text) { show_box(platform::BoxKind::Information, text); }

}  // namespace frontend
