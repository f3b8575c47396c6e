// The game's audio path on a synthetic cartridge with a sound archive: the game's own
// code from its entry on the real runtime, OS services and scheduler starts the audio
// engine and its thread; the thread's audio tasks run on the RSP task path (the
// audio-list interpreter: the cartridge holds no microcode) and its buffers reach the
// program's audio output. A game mode of the test's own starts the title screen's song
// and a sound effect as the game's states do, each when the test asks for it, and the
// samples the output received are checked on both channels: silence before the song,
// then the song's square wave at its own period, the effect mixed over the song with the
// song's level kept, the effect cancelled with the song going on, silence after the song
// stops, then the effect alone at its period.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio_engine/audio_engine.h"
#include "audio_engine/sound_manager.h"
#include "audio_engine_testing/engine_game_data.h"
#include "audio_engine_testing/square_wave_archive.h"
#include "boot_core/boot.h"
#include "boot_core/graphics.h"
#include "calls/audio_engine.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "frontend/audio_output.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_status.h"
#include "game_data/hud_elements.h"
#include "guest/section.h"
#include "guest/testing/cartridge_writer.h"
#include "guest/testing/sound_archive_writer.h"
#include "heard_audio.h"
#include "null_renderer.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "recomp/runtime.h"
#include "runtime_fixture.h"
#include "system_library_testing/si_device_data.h"

namespace game {
namespace {

using guest::addr_t;
using guest::testing::Bytes;

constexpr size_t kImageSize = 0x2000000;
constexpr addr_t kStatus = 0x80090000;
constexpr addr_t kModeRecord = 0x80091000;
// The test's game mode, at addresses no section holds.
constexpr addr_t kModeInit = 0x80400000, kModeStep = 0x80400100;

// What the test asks the game mode to do next.
enum Phase : int { kBoot, kStartSong, kStartEffectOverSong, kHaltEffect, kStopSong, kStartEffect, kDone };

// The effect's wave lasts this long here (8 s), so that only its cancel ends it within the
// test's window.
constexpr uint32_t kLongEffectCycles = 16000;

// What the output heard, and what the test asks the game mode to do next.
frontend::testing::HeardAudio heard;
std::atomic<int> phase{kBoot};
std::atomic<int> acted{kBoot};  // the last phase the game mode acted on
std::atomic<size_t> halted_at{0};  // the samples heard when the game mode halted the effect

void push_samples(const int16_t* samples, size_t count) { heard.push(samples, count); }

// The game mode: it does what the phase asks once, through the game's own entries.
void mode_init(uint8_t* rdram, recomp_context*) {
  call::music_volumes_init(rdram);
  call::snd_output_stereo(rdram);
}
void mode_step(uint8_t* rdram, recomp_context*) {
  const int asked = phase;
  if (asked == acted)
    return;
  switch (asked) {
    case kStartSong:
      call::music_set_song(rdram, 0, testing::kSquareSongId, 0, 500, 8);  // as the title screen does
      break;
    case kStopSong:
      call::music_set_song(rdram, 0, -1, 0, 0, 8);
      break;
    case kStartEffectOverSong:
    case kStartEffect:
      call::sound_start(rdram, static_cast<int32_t>(testing::kEffectId));
      break;
    case kHaltEffect:
      call::sound_halt(rdram, static_cast<int32_t>(testing::kEffectId));
      halted_at = heard.size();
      break;
    default:
      break;
  }
  acted = asked;
}

void on_init(uint8_t*, recomp_context*) {
  recomp::overlays::replace_function(kModeInit, mode_init);
  recomp::overlays::replace_function(kModeStep, mode_step);
}

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t*,
                     const zuvududezi::WindowHandle*, bool) {
  out = std::make_unique<recomp::testing::NullRenderer>();
}
int window_token;
zuvududezi::GraphicsHandle init_graphics() { return &window_token; }
zuvududezi::WindowHandle open_window(zuvududezi::GraphicsHandle) { return {&window_token, 1}; }
void pump(zuvududezi::GraphicsHandle) {}

// The cartridge: the boot's data, the test's game mode, the audio engine's game data
// in the main section and the sound archive.
Bytes audio_cartridge() {
  guest::testing::CartridgeWriter writer(kImageSize);
  const auto put = [&](addr_t address, uint32_t word) { writer.put_section_word(0, address, word); };
  put(game_status.address, kStatus);
  test_data::put_si_device_data(put);
  const addr_t frame_buffers[3] = {0x80300000, 0x80325800, 0x8034B000};
  for (int i = 0; i < 3; ++i)
    put(data::kFrameBufferTable + 4 * static_cast<addr_t>(i), frame_buffers[i]);
  put(data::kMicrocodeTable, 0x80001000);
  put(data::kMicrocodeTable + 4, 0x80002000);
  put(data::kGameModeTable, kModeRecord);
  put(kModeRecord + 4, kModeInit);
  put(kModeRecord + 8, kModeStep);
  writer.put_section_word(2, data::hud_graphics_buffer_size.address, 0x11000);
  testing::put_audio_engine_game_data(
      [&](addr_t address, std::span<const uint8_t> bytes) { writer.put_section_data(0, address, bytes); });
  guest::testing::SoundArchive archive = testing::square_wave_archive();
  archive.banks[1].instruments[testing::kEffectInstrument]->samples =
      guest::testing::raw16_samples(testing::square_wave(testing::kEffectWavePeriod, kLongEffectCycles));
  guest::testing::put_sound_archive(writer, archive);
  return writer.image();
}

// The test asks for `phase` and returns the number of samples heard before it.
size_t ask(int next) {
  std::lock_guard lock(heard.mutex);
  phase = next;
  return heard.left.size();
}

void drive() {
  // The audio thread's first blocks: silence, the song not yet asked for.
  constexpr size_t kSilentBlocks = 20;
  size_t before = 0;
  {
    std::unique_lock lock(heard.mutex);
    ASSERT_TRUE(heard.arrived.wait_for(lock, std::chrono::seconds(120), [] { return heard.blocks >= kSilentBlocks; }))
        << "the audio output received " << heard.blocks << " blocks";
    before = heard.left.size();
    EXPECT_EQ(testing::first_sound(heard.left, 0), before) << "sound before the song started";
  }
  const size_t song_from = ask(kStartSong);
  EXPECT_GE(song_from, before);
  heard.expect_wave("song", song_from, testing::kSongWavePeriod);
  {
    std::lock_guard lock(heard.mutex);
    EXPECT_GE(testing::first_sound(heard.left, 0), song_from) << "sound before the song was asked for";
  }
  // The song's level on both channels, and what of the effect's tone it holds (none but
  // what the output's filtering makes), over a whole number of both waves' periods.
  using frontend::testing::tone_level;
  constexpr size_t kWindow = 2048;
  double song_left = 0.0, song_right = 0.0, song_effect_tone = 0.0;
  {
    std::lock_guard lock(heard.mutex);
    const size_t at = heard.left.size() - kWindow;
    song_left = tone_level(heard.left, at, kWindow, testing::kSongWavePeriod);
    song_right = tone_level(heard.right, at, kWindow, testing::kSongWavePeriod);
    song_effect_tone = tone_level(heard.left, at, kWindow, testing::kEffectWavePeriod);
  }
  EXPECT_GT(song_left, 0x400);
  EXPECT_NEAR(song_right, song_left, song_left * 0.05) << "the song is in the middle";
  // The effect over the song: both tones are heard, the song's at its own level.
  const size_t mix_from = ask(kStartEffectOverSong);
  const double heard_effect = std::max(song_effect_tone * 5.0, song_left * 0.1);
  size_t mix_at = mix_from;  // each window is looked at once, as the samples come
  ASSERT_TRUE(heard.wait_until([&](const std::vector<int16_t>& s) {
    for (; mix_at + kWindow / 2 + kWindow <= s.size(); mix_at += 256) {
      if (tone_level(s, mix_at, kWindow, testing::kEffectWavePeriod) > heard_effect) {
        mix_at += kWindow / 2;
        return true;
      }
    }
    return false;
  })) << "the effect was not heard over the song";
  {
    std::lock_guard lock(heard.mutex);
    const double effect_left = tone_level(heard.left, mix_at, kWindow, testing::kEffectWavePeriod);
    const double effect_right = tone_level(heard.right, mix_at, kWindow, testing::kEffectWavePeriod);
    EXPECT_GT(effect_left, heard_effect);
    EXPECT_NEAR(effect_right, effect_left, effect_left * 0.05) << "the effect is in the middle";
    EXPECT_NEAR(tone_level(heard.left, mix_at, kWindow, testing::kSongWavePeriod), song_left, song_left * 0.1)
        << "the song under the effect";
    EXPECT_NEAR(tone_level(heard.right, mix_at, kWindow, testing::kSongWavePeriod), song_right, song_right * 0.1)
        << "the song under the effect (right)";
  }
  // Cancelled, the effect is gone within the output's latency (a few audio frames); the
  // song goes on at its level.
  ask(kHaltEffect);
  constexpr size_t kLatency = 8192;
  size_t quiet_at = 0;
  ASSERT_TRUE(heard.wait_until([&](const std::vector<int16_t>& s) {
    quiet_at = halted_at + kLatency;
    return acted == kHaltEffect && quiet_at + kWindow <= s.size();
  })) << "the effect's cancel was not acted on";
  {
    std::lock_guard lock(heard.mutex);
    EXPECT_LT(tone_level(heard.left, quiet_at, kWindow, testing::kEffectWavePeriod), heard_effect)
        << "the effect after its cancel";
    EXPECT_LT(tone_level(heard.right, quiet_at, kWindow, testing::kEffectWavePeriod), heard_effect)
        << "the effect after its cancel (right)";
    EXPECT_NEAR(tone_level(heard.left, quiet_at, kWindow, testing::kSongWavePeriod), song_left, song_left * 0.1)
        << "the song after the effect's cancel";
  }
  // Stopped, the output falls silent for good: a run longer than the song's own rest.
  const size_t stop_from = ask(kStopSong);
  constexpr size_t kQuiet = 32000 * 2;
  ASSERT_TRUE(heard.wait_until([&](const std::vector<int16_t>& s) {
    size_t run = 0;
    for (size_t i = stop_from; i < s.size(); ++i)
      run = s[i] == 0 ? run + 1 : 0;
    return run >= kQuiet;
  })) << "the song did not stop";
  const size_t effect_from = ask(kStartEffect);
  heard.expect_wave("sound effect", effect_from, testing::kEffectWavePeriod);
  ask(kDone);
}

void run(const platform::testing::TempFolder& folder) {
  recomp::set_config_folder(folder.path());
  const Bytes image = audio_cartridge();
  recomp::RegisteredGame game = recomp::testing::make_game("audio.test", image, "TARVOLO");
  game.entry = &guest::entry<&boot_entry>;
  game.on_init = on_init;
  recomp::register_game(game);
  recomp::write_whole_file(recomp::installed_rom_path("audio.test"), image);
  static guest::SectionTable table = guest::assemble_section_table();
  ASSERT_TRUE(table.errors.empty()) << table.errors.front();
  recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), guest::kSectionTotal, {});
  recomp::request_game_start("audio.test");
  std::thread driver([] {
    drive();
    recomp::request_quit();
  });
  zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
  recomp::runtime_start(recomp::Version{0, 1, 1, ""}, &window, recomp::RspCallbackSet{}, {create_renderer, nullptr},
                        {push_samples, frontend::testing::audio_frames_pending, frontend::set_audio_rate}, {},
                        {init_graphics, open_window, pump}, {}, {}, {});
  driver.join();
}

TEST(GameAudio, TheTitleSongAndASoundEffectReachTheAudioOutputAtTheirWavesPeriods) {
  const platform::testing::TempFolder folder;
  EXPECT_CHILD_OK([&folder] {
    setenv("TARVOLO_AUDIO_RSP", "hle", 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    run(folder);
    // Guest threads are never joined: the child ends here without destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  });
}

}  // namespace
}  // namespace game
