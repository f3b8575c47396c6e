/*
 * Drives DumpProgress from a background thread. Callers and the thread share the progress, the
 * next deadline and the file count under mutex_. Starting a dump or changing mode sets a new
 * deadline and wakes the thread, which ticks at each deadline and sleeps while no dump runs. PNG
 * files are counted in a separate task, so a slow folder walk does not hold the mutex.
 */
#include "frontend/options/dump_timer.h"

#include "frontend/options/texture_tools.h"
#include "platform/thread.h"

namespace frontend::options {

DumpTimer::DumpTimer(DumpRequests& requests, StatusSource status, std::filesystem::path dumps_folder)
    : status_(std::move(status)), dumps_folder_(std::move(dumps_folder)), progress_(requests) {
  thread_ = platform::start_thread([this] { run(); });
}

DumpTimer::~DumpTimer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // The thread has been joined, so walk_ can be used without the lock.
  if (walk_.valid())
    walk_.wait();
}

bool DumpTimer::start_one_shot() {
  std::unique_lock lock(mutex_);
  if (!progress_.start_one_shot(DumpClock::now()))
    return false;
  png_files_ = 0;
  // Called to start a walk early if none is under way; the returned count is not needed yet.
  latest_png_count();
  restart_timer(lock);
  return true;
}

void DumpTimer::set_continuous(bool on) {
  std::unique_lock lock(mutex_);
  progress_.set_continuous(on);
  restart_timer(lock);
}

DumpView DumpTimer::view() {
  std::lock_guard lock(mutex_);
  return progress_.view();
}

// Returns with the lock released, so callers must not touch shared state afterwards.
void DumpTimer::restart_timer(std::unique_lock<std::mutex>& lock) {
  if (const auto period = progress_.timer_period())
    next_tick_ = DumpClock::now() + *period;
  lock.unlock();
  wake_.notify_all();
}

// The last finished walk's count; a new walk starts whenever none is under way.
uint64_t DumpTimer::latest_png_count() {
  // get() leaves the future invalid, which lets the next test start a new walk.
  if (walk_.valid() && walk_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    png_files_ = walk_.get();
  if (!walk_.valid())
    walk_ = std::async(std::launch::async, [folder = dumps_folder_] {
      platform::ensure_alternate_signal_stack();
      return count_png_files(folder);
    });
  return png_files_;
}

void DumpTimer::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const std::optional<DumpClock::duration> period = progress_.timer_period();
    if (!period) {
      wake_.wait(lock);
      continue;
    }
    if (wake_.wait_until(lock, next_tick_) != std::cv_status::timeout)
      continue;
    const DumpClock::time_point now = DumpClock::now();
    // The deadline may have moved while the wait was taking the lock back.
    if (now < next_tick_)
      continue;
    // Stepping from the old deadline avoids drift. If that is already past, missed ticks are
    // dropped: with a 100 ms period, a deadline of 1000 and a time of 1250, the next is 1350.
    next_tick_ += *period;
    if (next_tick_ < now)
      next_tick_ = now + *period;
    const uint64_t png_files = progress_.view().one_shot ? latest_png_count() : 0;
    progress_.tick(now, png_files, status_());
  }
}

}  // namespace frontend::options
