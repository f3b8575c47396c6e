/*
 * Tracks a texture dump, either a timed one-shot or a continuous one, and keeps the view a window
 * can show. Starting and stopping send requests through requests_, while tick only refreshes the
 * text and percentage until a one-shot's time is up. At most one of the two modes is set: a
 * one-shot is refused while either runs, and switching continuous on clears the one-shot. Time and
 * counts arrive as arguments, and nothing here locks.
 */
#include "frontend/options/dump_progress.h"

#include <algorithm>

namespace frontend::options {

int one_shot_percent(DumpClock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // The bar fills by 12.5 percent a second: 2 seconds give 25, and 8 seconds or more give 100.
  const double percent = seconds * 0.125 * 100.0;
  if (!(percent > 0.0))
    return 0;
  return percent >= 100.0 ? 100 : static_cast<int>(percent);
}

std::string one_shot_text(int percent, uint64_t dumped) {
  return std::to_string(percent) + "% - " + std::to_string(dumped) + " textures dumped";
}

int continuous_percent(uint32_t known, uint32_t dumped) {
  // Taking the larger count keeps the result within 100: 12 dumped of 10 known gives 100, and 10
  // of 40 gives 25.
  const uint64_t total = std::max(known, dumped);
  if (total == 0)
    return 0;
  // Multiplying in 64 bits avoids overflow, which 32 bits would reach at about 43 million
  // textures.
  return static_cast<int>(std::min<uint64_t>(uint64_t{dumped} * 100 / total, 100));
}

std::string continuous_text(uint32_t known, uint32_t dumped) {
  return "Continuous: " + std::to_string(continuous_percent(known, dumped)) + "% - " + std::to_string(dumped) + "/" +
         std::to_string(std::max(known, dumped)) + " known textures dumped";
}

bool DumpProgress::start_one_shot(DumpClock::time_point now) {
  if (view_.one_shot || view_.continuous)
    return false;
  view_.one_shot = true;
  requests_.pause_input(true);
  start_ = now;
  requests_.start_dump();
  view_.progress = 0;
  view_.progress_visible = true;
  view_.status = one_shot_text(0, 0);
  update_button();
  return true;
}

void DumpProgress::set_continuous(bool on) {
  if (on == view_.continuous)
    return;
  view_.continuous = on;
  view_.one_shot = false;
  // Ends the input pause that a one-shot cut short by this switch would otherwise leave behind.
  requests_.pause_input(false);
  if (on) {
    requests_.start_dump();
    view_.progress = 0;
    view_.progress_visible = true;
    view_.status = continuous_text(0, 0);
  } else {
    requests_.stop_dump();
    view_.progress_visible = false;
    view_.status = "Continuous dump off.";
  }
  update_button();
}

// An empty result means no dump is running and no tick is due.
std::optional<DumpClock::duration> DumpProgress::timer_period() const {
  if (view_.continuous)
    return kContinuousTick;
  if (view_.one_shot)
    return kOneShotTick;
  return std::nullopt;
}

void DumpProgress::tick(DumpClock::time_point now, uint64_t png_files,
                        const zuvududezi::renderer::TextureDumpStatus& status) {
  const uint32_t known = status.known_textures;
  const uint32_t dumped = status.dumped_textures;
  if (view_.one_shot && !view_.continuous) {
    const DumpClock::duration elapsed = now - start_;
    const int percent = one_shot_percent(elapsed);
    // The files found on disk and the renderer's own count can differ, so the larger is shown.
    view_.status = one_shot_text(percent, std::max<uint64_t>(png_files, dumped));
    // Elapsed time alone ends a one-shot, however many textures were dumped.
    if (elapsed >= kOneShotDumpLength) {
      view_.one_shot = false;
      requests_.pause_input(false);
      requests_.stop_dump();
      view_.progress = 100;
      view_.progress_visible = false;
      update_button();
    } else {
      view_.progress = percent;
    }
  } else if (view_.continuous) {
    view_.status = continuous_text(known, dumped);
    view_.progress = continuous_percent(known, dumped);
  }
}

void DumpProgress::update_button() {
  view_.dump_button_enabled = !view_.one_shot && !view_.continuous;
  if (view_.continuous) {
    view_.dump_button_text = "Continuous...";
  } else if (view_.one_shot) {
    view_.dump_button_text = "Dumping...";
  } else {
    view_.dump_button_text = "Dump Textures";
  }
}

}  // namespace frontend::options
