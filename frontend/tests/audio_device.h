#pragma once

// The program's audio output on SDL's dummy driver with the device paused, so that the
// queue holds exactly what was pushed, and blocks of samples as the guest pushes them.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/audio_output.h"

namespace frontend::testing {

inline void open_paused_device(uint32_t guest_rate) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  set_audio_rate(guest_rate);
  ASSERT_NE(audio_device(), 0u);
  SDL_PauseAudioDevice(audio_device(), 1);
  SDL_ClearQueuedAudio(audio_device());
}

// `frames` stereo frames of `left` and `right`, each one 32-bit word in host order.
inline std::vector<int16_t> block(size_t frames, int16_t left, int16_t right) {
  std::vector<int16_t> samples(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const uint32_t word = (static_cast<uint32_t>(static_cast<uint16_t>(left)) << 16) | static_cast<uint16_t>(right);
    std::memcpy(&samples[2 * i], &word, sizeof word);
  }
  return samples;
}

}  // namespace frontend::testing
