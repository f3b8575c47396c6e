#pragma once

// The audio interface's timing model: at most two buffers pending, played out at the
// set rate as the console's time passes (console_time of video_interface.h). Accepted
// buffers go to the front end at once.

#include <chrono>
#include <cstdint>

#include "zuvududezi/clock.h"

namespace zuvududezi {

inline constexpr uint32_t kDefaultAudioRate = 48000;

class AudioInterfaceModel {
 public:
  explicit AudioInterfaceModel(SteadyTime start) : last_update_(start) {}

  void advance(SteadyTime now);
  uint32_t length_bytes(SteadyTime now);
  uint32_t status(SteadyTime now);
  void set_rate(uint32_t rate, SteadyTime now);  // 0 plays at 48000
  // False (the buffer is not taken) when two are pending.
  bool queue_buffer(uint32_t bytes, SteadyTime now);

  uint64_t count() const { return count_; }

 private:
  double remaining_[2] = {0.0, 0.0};  // sample frames of the playing and the queued buffer
  uint64_t count_ = 0;
  uint32_t rate_ = kDefaultAudioRate;
  SteadyTime last_update_;
};

// The guest's audio-interface services, on the process-wide model.
uint32_t ai_get_length();
uint32_t ai_get_status();
uint32_t ai_set_frequency(uint32_t rate);
int32_t ai_set_next_buffer(uint8_t* rdram, uint32_t address, uint32_t bytes);
void preset_audio_rate();
uint32_t audio_bytes_beyond_target();

}  // namespace zuvududezi
