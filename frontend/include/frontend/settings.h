#pragma once

// The settings file, user/velt_settings.json: graphics configuration, audio output
// and input bindings.

#include <cstdint>
#include <filesystem>
#include <mutex>

#include "frontend/input_settings.h"

namespace frontend {

struct AudioSettings {
  int32_t volume_percent = 50;
  bool muted = false;
  uint32_t output_rate = 48000;
  uint16_t buffer_samples = 256;
  bool operator==(const AudioSettings&) const = default;
};

inline constexpr int32_t kMaxVolumePercent = 200;
inline constexpr uint16_t kMinBufferSamples = 128;
inline constexpr uint16_t kMaxBufferSamples = 2048;
inline constexpr uint32_t kMinOutputRate = 8000;
inline constexpr uint32_t kMaxOutputRate = 384000;

// Guards both records; held only while they are copied or changed.
std::mutex& settings_mutex();
AudioSettings& audio_settings();
InputSettings& input_settings();

// Far past any settings file the program writes (some 2 KiB): a larger file is refused
// as one that does not parse, before more of it than this is read.
inline constexpr uintmax_t kMaxSettingsFileBytes = uintmax_t{1} << 20;

std::filesystem::path settings_file_path();
// Applies what the file holds; never fails outward (errors go to standard error).
void load_settings();
void load_settings_file(const std::filesystem::path& path);
// Writes the current values through a temporary file and a backup of the old one.
void save_settings();
bool save_settings_file(const std::filesystem::path& path);

}  // namespace frontend
