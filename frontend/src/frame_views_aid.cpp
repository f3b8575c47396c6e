/*
 * Reports pad reads and game steps as named text values to the platform's frame observer. Nothing
 * is reported unless frames are observed, which keep_frame_views_from_environment can ask for at
 * start. The two counters are atomic, so reports need no lock here.
 */
#include "frontend/frame_views_aid.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/frame_view_file.h"
#include "recomp/save_state.h"

namespace frontend {

namespace {

// The buttons last shown, or -1 before the first read.
std::atomic<int32_t> shown_buttons{-1};
std::atomic<uint64_t> steps_done{0};

// Keeps three decimals: 16,683,000 ns becomes "16.683".
std::string milliseconds(std::chrono::nanoseconds time) {
  char text[24];
  std::snprintf(text, sizeof text, "%.3f", std::chrono::duration<double, std::milli>(time).count());
  return text;
}

}  // namespace

void keep_frame_views_from_environment() {
  const char* file = std::getenv(kFrameViewsVariable);
  if (file != nullptr && *file != '\0')
    platform::gui::keep_frame_views_in(file);
}

void show_pad_read(uint16_t buttons) {
  // The exchange stores and compares in one step, so a run of equal reads gives one report. It is
  // skipped while nobody observes. The initial -1 equals no 16-bit value, so even a first read of
  // 0 is shown.
  if (!platform::gui::frames_observed() || shown_buttons.exchange(buttons) == buttons)
    return;
  char text[8];
  std::snprintf(text, sizeof text, "%04X", buttons);
  platform::gui::report_view({.window = kGamePadView, .shown = {{"buttons", text}}});
}

void show_game_step() {
  if (!platform::gui::frames_observed())
    return;
  // fetch_add returns the count before this step, hence the + 1; the first observed step reports
  // 1.
  const uint64_t steps = steps_done.fetch_add(1) + 1;
  const recomp::StateWait wait = recomp::last_state_wait();
  platform::gui::report_view({.window = kGameStepsView,
                              .shown = {{"steps", std::to_string(steps)},
                                        {"loaded states", std::to_string(recomp::loaded_state_count())},
                                        {"saved states", std::to_string(recomp::saved_state_count())},
                                        {"state frames", std::to_string(wait.frames)},
                                        {"state ms", milliseconds(wait.time)},
                                        {"state stand ms", milliseconds(wait.stand)},
                                        {"state pace ms", milliseconds(wait.pace)},
                                        {"state step ms", milliseconds(wait.longest_step)},
                                        {"state gap ms", wait.gaps_whole ? milliseconds(wait.longest_gap) : ""}}});
}

}  // namespace frontend
