#pragma once

// The one-shot texture dump (eight seconds, game input paused) and the continuous
// dump, as the Texture Replacement window shows them. Time comes from the caller.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "zuvududezi/renderer_context.h"

namespace frontend::options {

using DumpClock = std::chrono::steady_clock;

inline constexpr std::chrono::seconds kOneShotDumpLength{8};
inline constexpr std::chrono::milliseconds kOneShotTick{100};
inline constexpr std::chrono::milliseconds kContinuousTick{250};

// 0 .. 100 after `elapsed` of a one-shot dump.
int one_shot_percent(DumpClock::duration elapsed);
// "50% - 120 textures dumped"
std::string one_shot_text(int percent, uint64_t dumped);
// From the renderer's counters (known, dumped): "Continuous: 25% - 10/40 known textures dumped".
int continuous_percent(uint32_t known, uint32_t dumped);
std::string continuous_text(uint32_t known, uint32_t dumped);

// What the dump asks of the renderer and the pad.
class DumpRequests {
 public:
  virtual ~DumpRequests() = default;
  virtual void start_dump() = 0;
  virtual void stop_dump() = 0;
  virtual void pause_input(bool paused) = 0;
};

// What the window shows of the dumps.
struct DumpView {
  bool one_shot = false;
  bool continuous = false;
  bool progress_visible = false;
  int progress = 0;
  std::string status;
  bool dump_button_enabled = true;
  const char* dump_button_text = "Dump Textures";
};

class DumpProgress {
 public:
  explicit DumpProgress(DumpRequests& requests) : requests_(requests) {}

  // "Dump Textures": false (nothing done) while either dump is on.
  bool start_one_shot(DumpClock::time_point now);
  // "Continuous Dump" switched to `on`; nothing when it already is.
  void set_continuous(bool on);
  // The window timer's period; none while it is stopped.
  std::optional<DumpClock::duration> timer_period() const;
  // One timer tick. `png_files` is the latest count of PNG files in the dumps folder.
  void tick(DumpClock::time_point now, uint64_t png_files, const zuvududezi::renderer::TextureDumpStatus& status);

  const DumpView& view() const { return view_; }

 private:
  void update_button();

  DumpRequests& requests_;
  DumpView view_;
  DumpClock::time_point start_{};
};

}  // namespace frontend::options
