#pragma once

// Runs the texture window's timer on a thread of its own, so that the one-shot dump
// ends after its eight seconds even while a message box holds the main thread.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "frontend/options/dump_progress.h"

namespace frontend::options {

class DumpTimer {
 public:
  using StatusSource = std::function<zuvududezi::renderer::TextureDumpStatus()>;
  // `dumps_folder` is counted for PNG files away from the timer, one walk at a time.
  DumpTimer(DumpRequests& requests, StatusSource status, std::filesystem::path dumps_folder);
  ~DumpTimer();
  DumpTimer(const DumpTimer&) = delete;
  DumpTimer& operator=(const DumpTimer&) = delete;

  bool start_one_shot();
  void set_continuous(bool on);
  DumpView view();

 private:
  void run();
  void restart_timer(std::unique_lock<std::mutex>& lock);
  uint64_t latest_png_count();

  StatusSource status_;
  std::filesystem::path dumps_folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  DumpProgress progress_;
  DumpClock::time_point next_tick_{};
  std::future<uint64_t> walk_;
  uint64_t png_files_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace frontend::options
