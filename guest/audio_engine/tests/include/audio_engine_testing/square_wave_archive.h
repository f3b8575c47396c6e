#pragma once

// A small sound archive for tests that hear the engine: one looping song at the title
// screen's song id, playing a square wave on one track, and one sound effect playing a
// faster square wave, each instrument at its own rate at its key, so that the output's
// period is the wave's; and the checks of what is heard.

#include <cstddef>
#include <vector>

#include "guest/testing/sound_archive_writer.h"

namespace game::testing {

inline constexpr uint16_t kSquareSongId = 0x6A;  // the title screen's song
inline constexpr uint32_t kSquareSongName = 0x53515231;
inline constexpr uint32_t kSongWavePeriod = 64;    // samples: 500 Hz at 32000 Hz
inline constexpr uint32_t kEffectWavePeriod = 16;  // 2000 Hz
inline constexpr int16_t kWaveAmplitude = 0x4000;
inline constexpr uint8_t kSongNote = 60;          // plays at the song instrument's key
inline constexpr uint16_t kSongKeyBase = 6000;    // cents: note 60
inline constexpr uint8_t kEffectSelector = 0x30;  // instrument group 3: bank set 3, bank 0
inline constexpr uint8_t kEffectInstrument = 3;
inline constexpr uint8_t kEffectNote = 48;  // plays at the effect instrument's key
inline constexpr uint32_t kEffectId = guest::testing::sound_effect_id(0, 4);
// The drum table's first group of 12 entries and a preset table of 4 entries.
inline constexpr size_t kDrumEntries = 12, kPresetEntries = 4;

// `cycles` periods of a square wave of `period` samples, high first.
inline std::vector<int16_t> square_wave(uint32_t period, uint32_t cycles) {
  std::vector<int16_t> out;
  for (uint32_t i = 0; i < period * cycles; ++i)
    out.push_back(i % period < period / 2 ? kWaveAmplitude : static_cast<int16_t>(-kWaveAmplitude));
  return out;
}

// Where the first sample that is not 0 lies at or after `from`; the size when none.
inline size_t first_sound(const std::vector<int16_t>& s, size_t from) {
  while (from < s.size() && s[from] == 0)
    ++from;
  return from;
}

// The distances between the rising zero crossings of `count` samples from `from`: a
// square wave's period, however its edges are filtered.
inline std::vector<size_t> rising_crossing_gaps(const std::vector<int16_t>& s, size_t from, size_t count) {
  std::vector<size_t> out;
  size_t last = 0;
  for (size_t i = from + 1; i < from + count && i < s.size(); ++i) {
    if (s[i - 1] <= 0 && s[i] > 0) {
      if (last != 0)
        out.push_back(i - last);
      last = i;
    }
  }
  return out;
}

inline guest::testing::SoundArchive square_wave_archive() {
  using namespace guest::testing;
  SoundArchive archive;
  // Bank 0, the song's: instrument 0, four periods looped for ever.
  SoundInstrument song_wave;
  const std::vector<int16_t> song_samples = square_wave(kSongWavePeriod, 4);
  song_wave.samples = raw16_samples(song_samples);
  song_wave.loop_end = static_cast<uint32_t>(song_samples.size());
  song_wave.loop_count = -1;
  song_wave.key_base = kSongKeyBase;
  archive.banks.emplace_back().instruments[0] = song_wave;
  // Bank 1, resident: the effect's instrument 3, a quarter of a second, not looped, with a
  // second envelope that fades.
  SoundInstrument effect_wave;
  effect_wave.samples = raw16_samples(square_wave(kEffectWavePeriod, 500));
  effect_wave.key_base = kEffectNote * 100;
  effect_wave.envelopes.push_back({{10, 100, 20, 60, 0xFF}, {5, 0, 0xFF}});
  archive.banks.emplace_back().instruments[kEffectInstrument] = effect_wave;
  archive.resident.push_back({1, 0, 3});

  // The song: its instrument, then a note of 96 ticks and a delay of as many, over again.
  Song song;
  song.name = kSquareSongName;
  song.loops = true;
  SongSection section;
  section.tracks.push_back({{0xE8, 0x00, 0x00, static_cast<uint8_t>(0x80 | kSongNote), 127, 0x60, 0x60, 0x00}, 1});
  song.sections.push_back(section);
  SongEntry entry{kSquareSongId, song, {}};
  entry.banks[0] = 0;
  archive.songs.push_back(entry);

  // The effect: a simple sound (flags 0) searching for a channel at priority 1.
  archive.effects.push_back(
      {0,
       4,
       0x0180,
       {0x00, kEffectSelector, kEffectInstrument, 100, 64, 0, static_cast<uint8_t>(0x80 | kEffectNote), 0}});
  Bytes drums, presets;
  for (size_t i = 0; i < kDrumEntries * 12; ++i)
    drums.push_back(static_cast<uint8_t>(i * 3 + 1));
  for (size_t i = 0; i < kPresetEntries * 8; ++i)
    presets.push_back(static_cast<uint8_t>(i * 5 + 2));
  archive.drum_table = drums;
  archive.preset_table = presets;
  return archive;
}

}  // namespace game::testing
