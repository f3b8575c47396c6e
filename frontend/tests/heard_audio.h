#pragma once

// What the program's audio output received in a test that runs the game's audio path:
// every block's two channels, in order, and checks of a wave heard in them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "audio_engine_testing/square_wave_archive.h"
#include "frontend/audio_output.h"

namespace frontend::testing {

struct HeardAudio {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<int16_t> left;  // the left channel of every block, in order
  std::vector<int16_t> right;
  size_t blocks = 0;

  // Keeps a block, then hands it to the program's audio output.
  void push(const int16_t* samples, size_t count) {
    {
      std::lock_guard lock(mutex);
      // Guest memory holds each stereo frame as one word, left in its high half: the
      // host's halfwords come right first.
      for (size_t i = 0; i + 1 < count; i += 2) {
        left.push_back(samples[i + 1]);
        right.push_back(samples[i]);
      }
      blocks++;
    }
    arrived.notify_all();
    frontend::push_audio_samples(samples, count);
  }

  size_t size() {
    std::lock_guard lock(mutex);
    return left.size();
  }

  // Waits until `ready` holds of what was heard; false after a deadline only a hang
  // reaches.
  template <typename Ready>
  bool wait_until(Ready ready) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(120), [&] { return ready(left); });
  }

  // Checks that the wave heard from the first sound at or after `from` holds `period`
  // for a run of whole periods, at a level well above silence. A sound frame that the
  // game drops while both of its buffers are full (on a busy machine) splices the wave,
  // so the run may lie anywhere in a window several times its length.
  void expect_wave(const char* what, size_t from, uint32_t period) {
    constexpr size_t kSettle = 256, kWindow = 8192, kRun = 16;
    size_t start = 0;
    ASSERT_TRUE(wait_until([&](const std::vector<int16_t>& s) {
      start = game::testing::first_sound(s, from);
      return start + kSettle + kWindow <= s.size();
    })) << "no "
        << what << " was heard";
    std::lock_guard lock(mutex);
    for (const std::vector<int16_t>* channel : {&left, &right}) {
      const char* side = channel == &left ? " (left)" : " (right)";
      size_t run = 0, longest = 0;
      for (const size_t p : game::testing::rising_crossing_gaps(*channel, start + kSettle, kWindow)) {
        run = p + 1 >= period && p <= period + 1 ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_GE(longest, kRun) << what << side << ": the longest run of crossings " << period << " samples apart";
      int16_t peak = 0;
      for (size_t i = start + kSettle; i < start + kSettle + kWindow; ++i)
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs((*channel)[i])));
      EXPECT_GT(peak, 0x400) << what << side;
    }
  }
};

// The amplitude of the tone of `period` samples in `count` samples from `from` (a whole
// number of periods): the size of its term in the samples' Fourier series.
inline double tone_level(const std::vector<int16_t>& s, size_t from, size_t count, uint32_t period) {
  double re = 0.0, im = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double angle = 2.0 * 3.14159265358979323846 * static_cast<double>(i % period) / period;
    re += s[from + i] * std::cos(angle);
    im += s[from + i] * std::sin(angle);
  }
  return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

inline uint32_t audio_frames_pending() { return static_cast<uint32_t>(frontend::audio_frames_pending()); }

}  // namespace frontend::testing
