#pragma once

// What the program's audio output received in a test that runs the game's audio path:
// every block's left channel, in order, and checks of a wave heard in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
  size_t blocks = 0;

  // Keeps a block, then hands it to the program's audio output.
  void push(const int16_t* samples, size_t count) {
    {
      std::lock_guard lock(mutex);
      // Guest memory holds each stereo frame as one word, left in its high half: the
      // host's halfwords come right first.
      for (size_t i = 0; i + 1 < count; i += 2)
        left.push_back(samples[i + 1]);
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
    size_t run = 0, longest = 0;
    for (const size_t p : game::testing::rising_crossing_gaps(left, start + kSettle, kWindow)) {
      run = p + 1 >= period && p <= period + 1 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_GE(longest, kRun) << what << ": the longest run of crossings " << period << " samples apart";
    int16_t peak = 0;
    for (size_t i = start + kSettle; i < start + kSettle + kWindow; ++i)
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(left[i])));
    EXPECT_GT(peak, 0x400) << what;
  }
};

inline uint32_t audio_frames_pending() { return static_cast<uint32_t>(frontend::audio_frames_pending()); }

}  // namespace frontend::testing
