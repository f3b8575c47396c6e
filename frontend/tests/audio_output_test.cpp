/*
 * Checks the audio output's arithmetic on plain numbers, then its queue on a paused dummy device,
 * where nothing drains and the queued byte count shows what a push added. Expected sizes come from
 * SDL's own converter through converted_bytes, so the resampler's exact length need not be known
 * here. The device tests change shared SDL and settings state, and run in a child process.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "audio_device.h"
#include "frontend/audio_output.h"
#include "platform/testing/child_process.h"

namespace {

using frontend::AudioSettings;

TEST(AudioArithmetic, GainFollowsVolumeAndMute) {
  // Volume is a percentage, and 32768 brings 16-bit samples to about -1 to 1: 50 gives 0.5 /
  // 32768. Above 200 the factor stays at 2.0, and below 0 it is 0.
  EXPECT_EQ(frontend::audio_gain({50, false, 48000, 256}), 0.5f / 32768.0f);
  EXPECT_EQ(frontend::audio_gain({200, false, 48000, 256}), 2.0f / 32768.0f);
  EXPECT_EQ(frontend::audio_gain({350, false, 48000, 256}), 2.0f / 32768.0f);
  EXPECT_EQ(frontend::audio_gain({-4, false, 48000, 256}), 0.0f);
  EXPECT_EQ(frontend::audio_gain({100, true, 48000, 256}), 0.0f);
}

TEST(AudioArithmetic, HistoryLength) {
  // Four guest frames counted at the output rate and rounded down: 4 * 48000 / 32000 is 6, and 4 *
  // 44100 / 32000 is about 5.5, so 5.
  EXPECT_EQ(frontend::history_output_frames(32000, 48000), 6u);
  EXPECT_EQ(frontend::history_output_frames(32000, 44100), 5u);
  EXPECT_EQ(frontend::history_output_frames(48000, 48000), 4u);
  // 64-bit: a very high output rate does not wrap.
  EXPECT_EQ(frontend::history_output_frames(8000, 384000), 192u);
}

TEST(AudioArithmetic, ThinningKeepsEveryPowerOfTwoFrame) {
  struct Case {
    double backlog_seconds;
    size_t kept;
    size_t step;
  };
  // The step doubles as the backlog grows and stops at 16, so 0.45 and 3.0 seconds both keep 64 /
  // 16 = 4 frames.
  for (const Case c :
       {Case{0.05, 64, 1}, Case{0.1, 32, 2}, Case{0.25, 16, 4}, Case{0.3, 8, 8}, Case{0.45, 4, 16}, Case{3.0, 4, 16}}) {
    std::vector<float> frames(128);
    for (size_t i = 0; i < frames.size(); ++i)
      frames[i] = static_cast<float>(i);
    const uint64_t queued = static_cast<uint64_t>(c.backlog_seconds * 48000) * 8;
    ASSERT_EQ(frontend::thin_frames(frames.data(), 64, queued, 48000), c.kept) << c.backlog_seconds;
    for (size_t i = 0; i < c.kept; ++i) {
      // With step 4, output frame 1 must be input frame 4, whose two values are 8 and 9.
      EXPECT_EQ(frames[2 * i], static_cast<float>(2 * i * c.step));
      EXPECT_EQ(frames[2 * i + 1], static_cast<float>(2 * i * c.step + 1));
    }
  }
  // A huge backlog at a low rate stays in 64 bits.
  std::vector<float> frames(32);
  EXPECT_EQ(frontend::thin_frames(frames.data(), 16, uint64_t{1} << 40, 8000), 1u);
}

TEST(AudioArithmetic, PendingFramesInGuestRate) {
  // 8 bytes make one stereo float frame, so this is one second of output, or 32000 guest frames.
  EXPECT_EQ(frontend::pending_guest_frames(48000 * 8, 32000, 48000), 32000u);
  EXPECT_EQ(frontend::pending_guest_frames(0, 32000, 48000), 0u);
  EXPECT_EQ(frontend::pending_guest_frames(uint64_t{1} << 40, 48000, 48000), (uint64_t{1} << 40) / 8);
}

// The device scenarios run on SDL's dummy driver with the device paused (audio_device.h).
using frontend::testing::block;
using frontend::testing::open_paused_device;

// Output bytes SDL's converter makes of `frames` float stereo frames.
uint32_t converted_bytes(uint32_t guest_rate, uint32_t output_rate, size_t frames) {
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, AUDIO_F32, 2, static_cast<int>(guest_rate), AUDIO_F32, 2, static_cast<int>(output_rate));
  // SDL converts in place, so the buffer needs len_mult times the input's size.
  std::vector<float> buffer(frames * 2 * static_cast<size_t>(cvt.len_mult));
  cvt.buf = reinterpret_cast<uint8_t*>(buffer.data());
  cvt.len = static_cast<int>(frames * 8);
  SDL_ConvertAudio(&cvt);
  return static_cast<uint32_t>(cvt.len_cvt);
}

TEST(AudioDevice, QueuesTheBlockMinusTheHistoryOverlap) {
  EXPECT_CHILD_OK([] {
    open_paused_device(32000);
    const auto samples = block(480, 1000, -1000);
    frontend::push_audio_samples(samples.data(), samples.size());
    // Counts 4 history frames with the 480 new ones, then takes off their 6 output frames at 8
    // bytes each. If the converter makes 726 frames, 720 stay queued, 5760 bytes, and the pending
    // count below is 480.
    const uint32_t expected = converted_bytes(32000, 48000, 480 + 4) - 6 * 8;
    EXPECT_EQ(SDL_GetQueuedAudioSize(frontend::audio_device()), expected);
    EXPECT_EQ(frontend::audio_frames_pending(), uint64_t{expected} * 32000 * 2 / 48000 / 2 / 8);
  });
}

TEST(AudioDevice, MutedBlocksQueueSilenceOfTheNormalLength) {
  EXPECT_CHILD_OK([] {
    {
      std::lock_guard lock(frontend::settings_mutex());
      frontend::audio_settings().muted = true;
    }
    open_paused_device(48000);
    const auto samples = block(256, 32767, 32767);
    frontend::push_audio_samples(samples.data(), samples.size());
    // The same length as for sound: 260 - 4 frames, so 2048 bytes.
    EXPECT_EQ(SDL_GetQueuedAudioSize(frontend::audio_device()), converted_bytes(48000, 48000, 260) - 4 * 8);
  });
}

TEST(AudioDevice, BacklogThinsTheBlock) {
  EXPECT_CHILD_OK([] {
    open_paused_device(48000);
    const SDL_AudioDeviceID device = frontend::audio_device();
    std::vector<float> backlog(static_cast<size_t>(0.25 * 48000) * 2);
    SDL_QueueAudio(device, backlog.data(), static_cast<uint32_t>(backlog.size() * sizeof(float)));
    const uint32_t before = SDL_GetQueuedAudioSize(device);
    const auto samples = block(400, 100, 200);
    frontend::push_audio_samples(samples.data(), samples.size());
    const uint32_t frames = (converted_bytes(48000, 48000, 404) - 4 * 8) / 8;
    // 12000 queued frames are 0.25 seconds, which means step 4: of 400 new frames 100 are added,
    // 800 bytes.
    EXPECT_EQ(SDL_GetQueuedAudioSize(device) - before, frames / 4 * 8);
  });
}

TEST(AudioDevice, RateZeroIsTheDefaultAndShortBlocksAreQueued) {
  EXPECT_CHILD_OK([] {
    open_paused_device(0);
    const auto samples = block(3, 5, 5);
    frontend::push_audio_samples(samples.data(), samples.size());
    frontend::push_audio_samples(samples.data(), 0);
    // Rate 0 acts as 48000. Only the 3-frame push counts, (7 - 4) * 8 = 24 bytes; the empty one
    // adds nothing.
    EXPECT_EQ(SDL_GetQueuedAudioSize(frontend::audio_device()), converted_bytes(48000, 48000, 7) - 4 * 8);
    frontend::close_audio_output();
    frontend::push_audio_samples(samples.data(), samples.size());  // dropped, no device
    EXPECT_EQ(frontend::audio_frames_pending(), 0u);
  });
}

}  // namespace
