/*
 * Scales the guest's 16-bit stereo blocks by the volume, resamples them to the device's rate and
 * queues them with SDL. set_audio_rate or reopen_audio_output opens the device; while it is
 * closed, pushed blocks are dropped and nothing is pending. The end of one block is put before the
 * next, so the resampler works across the seam. Functions ending in _locked need output_mutex
 * held. settings_mutex is taken inside it, so calling in with the settings lock held risks a
 * deadlock.
 */
#include "frontend/audio_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/message_boxes.h"
#include "platform/fatal_exit.h"

namespace frontend {
namespace {

constexpr uint8_t kChannels = 2;
constexpr size_t kFrameBytes = sizeof(float) * kChannels;
constexpr uint32_t kDefaultRate = 48000;

// The device and the converter are shared by the guest thread that pushes blocks
// and the main thread that reopens the device: this lock keeps them apart. The
// conversion buffer is made once and never destroyed: the guest thread pushes blocks
// while the process exits.
std::mutex output_mutex;
// Zero means closed; SDL never returns it for a device it opened.
SDL_AudioDeviceID device = 0;
uint32_t guest_rate = kDefaultRate;
uint32_t output_rate = kDefaultRate;
SDL_AudioCVT converter{};
uint32_t history_length = 0;
// The last four stereo frames pushed, left first and already scaled by the gain.
float history[8] = {};
std::vector<float>& conversion = *new std::vector<float>;

// The player sees why there is no sound before the program ends.
[[noreturn]] void fail_with_audio_error(const char* what) {
  show_error_box(std::string(what) + SDL_GetError());
  platform::fatal_exit(1);
}

// Must follow every change of guest_rate or output_rate, as the converter and history_length
// depend on both. SDL returns 0 when no conversion is needed, so only a negative result is an
// error.
void rebuild_converter_locked() {
  if (SDL_BuildAudioCVT(&converter, AUDIO_F32, kChannels, static_cast<int>(guest_rate), AUDIO_F32, kChannels,
                        static_cast<int>(output_rate)) < 0) {
    fail_with_audio_error("Error creating SDL audio converter: ");
  }
  history_length = history_output_frames(guest_rate, output_rate);
}

void reopen_locked(uint32_t rate) {
  // Closing the old device also discards whatever was still queued on it.
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    device = 0;
  }
  uint16_t buffer_samples;
  {
    std::lock_guard lock(settings_mutex());
    buffer_samples = audio_settings().buffer_samples;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate);
  wanted.format = AUDIO_F32;
  wanted.channels = kChannels;
  wanted.samples = std::clamp(buffer_samples, kMinBufferSamples, kMaxBufferSamples);
  wanted.callback = nullptr;
  // No changes are allowed to the wanted format, so SDL converts for the hardware itself and
  // output_rate can simply be the rate asked for.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    fail_with_audio_error("SDL error opening audio device: ");
  }
  SDL_PauseAudioDevice(device, 0);
  output_rate = rate;
  rebuild_converter_locked();
}

}  // namespace

float audio_gain(const AudioSettings& settings) {
  if (settings.muted)
    return 0.0f;
  // Dividing by 32768 brings 16-bit samples into the range -1 to 1: at 50 percent, 16384 becomes
  // 0.25.
  return static_cast<float>(std::clamp(settings.volume_percent, 0, kMaxVolumePercent)) / 100.0f / 32768.0f;
}

// How many output frames the four history frames turn into: from 32000 to 48000 it is 48000 * 4 /
// 32000 = 6.
uint32_t history_output_frames(uint32_t guest, uint32_t output) {
  return guest == 0 ? 0 : static_cast<uint32_t>(uint64_t{output} * 4 / guest);
}

size_t thin_frames(float* frames, size_t frame_count, uint64_t queued_bytes, uint32_t rate) {
  if (rate == 0 || frame_count == 0)
    return frame_count;
  const uint64_t tenths = (queued_bytes / kFrameBytes) * 1000000 / rate / 100000;
  if (tenths < 1)
    return frame_count;
  // The longer the queue, the more is dropped. At 48000, 9600 queued frames are two tenths of a
  // second, so one frame in 4 stays; from four tenths on it is one in 16.
  const size_t step = size_t{1} << std::min<uint64_t>(tenths, 4);
  const size_t kept = frame_count / step;
  for (size_t i = 0; i < kept; ++i) {
    frames[2 * i] = frames[2 * i * step];
    frames[2 * i + 1] = frames[2 * i * step + 1];
  }
  return kept;
}

// Converts queued output bytes to frames at the guest's rate: 38400 bytes at 48000 are 4800
// frames, or 3200 for a guest at 32000.
uint64_t pending_guest_frames(uint64_t queued_bytes, uint32_t guest, uint32_t output) {
  if (output == 0)
    return 0;
  return queued_bytes * guest * 2 / output / kChannels / 8;
}

void set_audio_rate(uint32_t rate) {
  std::lock_guard lock(output_mutex);
  guest_rate = rate == 0 ? kDefaultRate : rate;
  // An open device keeps its rate and its queue; only the conversion changes.
  if (device != 0) {
    rebuild_converter_locked();
    return;
  }
  uint32_t wanted_rate;
  {
    // Released before reopen_locked, which takes the same lock itself.
    std::lock_guard settings_lock(settings_mutex());
    wanted_rate = audio_settings().output_rate;
  }
  reopen_locked(wanted_rate);
}

void reopen_audio_output(uint32_t rate) {
  std::lock_guard lock(output_mutex);
  reopen_locked(rate);
}

void rebuild_audio_converter() {
  std::lock_guard lock(output_mutex);
  rebuild_converter_locked();
}

void close_audio_output() {
  std::lock_guard lock(output_mutex);
  if (device != 0)
    SDL_CloseAudioDevice(device);
  device = 0;
}

SDL_AudioDeviceID audio_device() {
  std::lock_guard lock(output_mutex);
  return device;
}

uint64_t audio_frames_pending() {
  std::lock_guard lock(output_mutex);
  if (device == 0)
    return 0;
  return pending_guest_frames(SDL_GetQueuedAudioSize(device), guest_rate, output_rate);
}

void push_audio_samples(const int16_t* samples, size_t count) {
  std::lock_guard lock(output_mutex);
  if (device == 0 || count == 0)
    return;
  // SDL converts in place, so the buffer needs room for the input, with its 8 history samples,
  // times len_mult.
  const size_t needed = (count + 8) * static_cast<size_t>(std::max(converter.len_mult, 1));
  if (conversion.size() < needed)
    conversion.resize(needed);
  float* buffer = conversion.data();
  std::memcpy(buffer, history, sizeof history);
  float gain;
  {
    std::lock_guard settings_lock(settings_mutex());
    gain = audio_gain(audio_settings());
  }
  // Each frame is one 32-bit word in host order: left in the upper half.
  const size_t frames = count / 2;
  for (size_t i = 0; i < frames; ++i) {
    uint32_t word;
    std::memcpy(&word, samples + 2 * i, sizeof word);
    buffer[8 + 2 * i] = static_cast<float>(static_cast<int16_t>(word >> 16)) * gain;
    buffer[8 + 2 * i + 1] = static_cast<float>(static_cast<int16_t>(word & 0xFFFF)) * gain;
  }
  // Saved before the conversion overwrites the buffer. A block of fewer than 8 samples leaves the
  // old history in place.
  if (count >= 8)
    std::memcpy(history, buffer + 8 + frames * 2 - 8, sizeof history);
  const size_t input_bytes = (frames * 2 + 8) * sizeof(float);
  // SDL holds the lengths as int, so the grown size must fit one.
  if (input_bytes > static_cast<size_t>(std::numeric_limits<int>::max() / std::max(converter.len_mult, 1)))
    return;
  converter.buf = reinterpret_cast<uint8_t*>(buffer);
  converter.len = static_cast<int>(input_bytes);
  if (SDL_ConvertAudio(&converter) != 0) {
    std::fprintf(stderr, "Error converting audio: %s\n", SDL_GetError());
    return;
  }
  const size_t output_bytes = static_cast<size_t>(converter.len_cvt);
  const size_t overlap = size_t{history_length} * kFrameBytes;
  if (output_bytes <= overlap)
    return;
  // Half of the overlap is cut from the front and the rest from the end, which the next block
  // makes again from its history. With 512 frames from 32000 to 48000, 516 go in, nominally 774
  // come out, 3 are skipped and 768 are kept.
  float* start = buffer + size_t{history_length / 2} * kChannels;
  size_t out_frames = (output_bytes - overlap) / kFrameBytes;
  out_frames = thin_frames(start, out_frames, SDL_GetQueuedAudioSize(device), output_rate);
  if (out_frames > 0)
    SDL_QueueAudio(device, start, static_cast<uint32_t>(out_frames * kFrameBytes));
}

}  // namespace frontend
