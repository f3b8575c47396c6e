/*
 * Translates between stored audio settings and entries in three drop-down lists. shown_audio turns
 * values into list indices for display, and applied_audio turns the indices back into values on
 * top of the current settings. audio_device_changed then compares the settings before and after.
 */
#include "frontend/options/audio_choices.h"

namespace frontend::options {
namespace {

constexpr Choice kVolume[] = {{"0%", 0}, {"25%", 25}, {"50%", 50}, {"100%", 100}, {"200%", 200}};
constexpr Choice kRate[] = {{"44,100 Hz", 44100}, {"48,000 Hz", 48000}, {"96,000 Hz", 96000}};
constexpr Choice kBuffer[] = {
    {"128 samples", 128}, {"256 samples", 256}, {"512 samples", 512}, {"1024 samples", 1024}, {"2048 samples", 2048}};
// The fallbacks are indices, not values: a stored volume of 30 matches nothing and shows as entry
// 2, "50%".
constexpr int kVolumeFallback = 2;
constexpr int kRateFallback = 1;
constexpr int kBufferFallback = 1;

}  // namespace

std::span<const Choice> volume_choices() { return kVolume; }
std::span<const Choice> output_rate_choices() { return kRate; }
std::span<const Choice> buffer_size_choices() { return kBuffer; }

AudioSelection shown_audio(const AudioSettings& settings) {
  // Rates above the largest int32 match no entry either way.
  const int32_t rate = settings.output_rate > INT32_MAX ? -1 : static_cast<int32_t>(settings.output_rate);
  return {entry_of_value(kVolume, settings.volume_percent, kVolumeFallback), entry_of_value(kRate, rate, kRateFallback),
          entry_of_value(kBuffer, settings.buffer_samples, kBufferFallback), settings.muted};
}

AudioSettings applied_audio(const AudioSettings& current, const AudioSelection& selection) {
  // Starting from a copy means an index outside its list leaves that setting as it was.
  AudioSettings settings = current;
  if (const auto volume = chosen_value(kVolume, selection.volume))
    settings.volume_percent = *volume;
  if (const auto rate = chosen_value(kRate, selection.rate))
    settings.output_rate = static_cast<uint32_t>(*rate);
  if (const auto buffer = chosen_value(kBuffer, selection.buffer)) {
    // The largest entry, 2048, fits in 16 bits, so the narrowing loses nothing.
    settings.buffer_samples = static_cast<uint16_t>(*buffer);
  }
  settings.muted = selection.muted;
  return settings;
}

// Volume and mute are left out, so changing only those returns false.
bool audio_device_changed(const AudioSettings& before, const AudioSettings& after) {
  return before.output_rate != after.output_rate || before.buffer_samples != after.buffer_samples;
}

}  // namespace frontend::options
