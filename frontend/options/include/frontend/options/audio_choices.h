#pragma once

// What the Audio Options lists show of the audio settings and what they store.

#include <span>

#include "frontend/options/choice_list.h"
#include "frontend/settings.h"

namespace frontend::options {

std::span<const Choice> volume_choices();
std::span<const Choice> output_rate_choices();
std::span<const Choice> buffer_size_choices();

// The entries that show `settings`: the matching value, else 50%, 48,000 Hz and
// 256 samples.
struct AudioSelection {
  int volume, rate, buffer;
  bool muted;
};
AudioSelection shown_audio(const AudioSettings& settings);
// `current` with the chosen entries; an invalid selection keeps the field.
AudioSettings applied_audio(const AudioSettings& current, const AudioSelection& selection);
// Whether going from `before` to `after` needs the device opened again.
bool audio_device_changed(const AudioSettings& before, const AudioSettings& after);

}  // namespace frontend::options
