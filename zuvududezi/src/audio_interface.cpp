/*
 * Models how up to two queued sound buffers drain, to answer the guest's length and status reads,
 * while the samples themselves go to the host's audio callback. Each query or change first
 * advances the model to the console's time, and so takes in what has played since the previous
 * one. ai_mutex guards the model and the rate kept for the backlog estimate; the callbacks are
 * called outside it.
 */
#include "zuvududezi/audio_interface.h"

#include <mutex>

#include "recomp/memory.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {

// Plays rate times elapsed frames off the first buffer and carries the surplus into the second:
// with 100 and 300 frames queued, 150 played leave one buffer of 250. Time that passes with
// nothing queued is dropped, not owed by the next buffer.
void AudioInterfaceModel::advance(SteadyTime now) {
  const double elapsed = std::chrono::duration<double>(now - last_update_).count();
  last_update_ = now;
  double played = rate_ * elapsed;
  if (played <= 0)
    return;
  while (count_ > 0) {
    if (played < remaining_[0]) {
      remaining_[0] -= played;
      return;
    }
    played -= remaining_[0];
    remaining_[0] = remaining_[1];
    remaining_[1] = 0;
    --count_;
    if (played <= 0)
      return;
  }
}

uint32_t AudioInterfaceModel::length_bytes(SteadyTime now) {
  advance(now);
  return count_ > 0 ? static_cast<uint32_t>(static_cast<int64_t>(remaining_[0] * 4)) : 0;
}

uint32_t AudioInterfaceModel::status(SteadyTime now) {
  advance(now);
  return (count_ > 1 ? 0x80000000u : 0) | (count_ > 0 ? 0x40000000u : 0);
}

void AudioInterfaceModel::set_rate(uint32_t rate, SteadyTime now) {
  // Advancing first charges the time already past at the old rate.
  advance(now);
  rate_ = rate != 0 ? rate : kDefaultAudioRate;
}

bool AudioInterfaceModel::queue_buffer(uint32_t bytes, SteadyTime now) {
  advance(now);
  if (count_ > 1)
    return false;
  // Four bytes make one frame, so 1600 bytes count as 400.
  remaining_[count_] = bytes * 0.25;
  ++count_;
  return true;
}

namespace {

std::mutex ai_mutex;
AudioInterfaceModel model(std::chrono::steady_clock::now());
uint32_t audio_rate = kDefaultAudioRate;

// The model plays on the console's time (faster than the host's when a test raises the
// retrace rate).
SteadyTime now() { return console_time(std::chrono::steady_clock::now()); }

void apply_audio_rate(uint32_t rate) {
  if (auto* set_rate = service_callbacks().audio.set_rate)
    set_rate(rate);
  std::lock_guard lock(ai_mutex);
  audio_rate = rate;
}

}  // namespace

uint32_t ai_get_length() {
  std::lock_guard lock(ai_mutex);
  return model.length_bytes(now());
}

uint32_t ai_get_status() {
  std::lock_guard lock(ai_mutex);
  return model.status(now());
}

uint32_t ai_set_frequency(uint32_t rate) {
  {
    std::lock_guard lock(ai_mutex);
    model.set_rate(rate, now());
  }
  apply_audio_rate(rate);
  return rate;
}

int32_t ai_set_next_buffer(uint8_t* rdram, uint32_t address, uint32_t bytes) {
  {
    std::lock_guard lock(ai_mutex);
    if (!model.queue_buffer(bytes, now()))
      return -1;
  }
  auto* push = service_callbacks().audio.push_samples;
  if (bytes / 2 != 0 && push != nullptr) {
    push(reinterpret_cast<const int16_t*>(guest_address_to_host(rdram, recomp::sign_extend32(address))), bytes / 2);
  }
  return 0;
}

void preset_audio_rate() { apply_audio_rate(kDefaultAudioRate); }

uint32_t audio_bytes_beyond_target() {
  auto* frames_pending = service_callbacks().audio.frames_pending;
  const uint32_t pending = frames_pending ? 4 * frames_pending() : 100;
  uint32_t rate;
  {
    std::lock_guard lock(ai_mutex);
    rate = audio_rate;
  }
  // One and a half sixtieths of a second in bytes, the division being whole: at 32000, 533 frames
  // give 3198, so 1000 pending frames (4000 bytes) are 802 beyond it.
  const auto target = static_cast<uint32_t>(static_cast<float>(rate / 60) * 1.5f * 4.0f);
  return pending > target ? pending - target : 0;
}

}  // namespace zuvududezi
