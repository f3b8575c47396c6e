#pragma once

// The guest's stereo blocks, scaled by the volume and resampled, queued on SDL's
// default playback device.

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "frontend/settings.h"

namespace frontend {

// The audio callbacks of the runtime.
void push_audio_samples(const int16_t* samples, size_t count);
uint64_t audio_frames_pending();
void set_audio_rate(uint32_t rate);

// (Re)opens the device at this output rate; the process ends when it cannot.
void reopen_audio_output(uint32_t output_rate);
void rebuild_audio_converter();
void close_audio_output();
// The open device, 0 when closed.
SDL_AudioDeviceID audio_device();

// The arithmetic of one block, exposed for tests.
// The float factor for a 16-bit sample: 0 when muted, else volume% / 100 / 32768.
float audio_gain(const AudioSettings& settings);
// Output frames that the 4 history frames become.
uint32_t history_output_frames(uint32_t guest_rate, uint32_t output_rate);
// Keeps every 2^k-th stereo frame of `frames` when a tenth of a second or more is
// queued (k = tenths, at most 4). Returns the number of frames left at the front.
size_t thin_frames(float* frames, size_t frame_count, uint64_t queued_bytes, uint32_t output_rate);
// Queued device bytes as guest-rate frames.
uint64_t pending_guest_frames(uint64_t queued_bytes, uint32_t guest_rate, uint32_t output_rate);

}  // namespace frontend
