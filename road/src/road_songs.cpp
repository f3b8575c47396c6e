#include "road/road_songs.h"

#include "audio_engine_testing/square_wave_archive.h"

namespace guest::testing::road {

namespace road_songs {
constexpr uint32_t kBattleSongName = 0x42544C31;
constexpr uint32_t kBattleWaveCycles = 4;
}  // namespace road_songs

SoundArchive road_sound_archive() {
  using game::testing::kSongKeyBase;
  using game::testing::kSongNote;
  SoundArchive archive = game::testing::square_wave_archive();
  // The battle song's bank: instrument 0, its wave's periods looped for ever, at the
  // note's key as the title's is.
  SoundInstrument wave;
  const std::vector<int16_t> samples = game::testing::square_wave(kBattleSongWavePeriod, road_songs::kBattleWaveCycles);
  wave.samples = raw16_samples(samples);
  wave.loop_end = static_cast<uint32_t>(samples.size());
  wave.loop_count = -1;
  wave.key_base = kSongKeyBase;
  const size_t bank = archive.banks.size();
  archive.banks.emplace_back().instruments[0] = wave;
  // The song: its instrument, then a note of 96 ticks and a delay of as many, over again.
  Song song;
  song.name = road_songs::kBattleSongName;
  song.loops = true;
  SongSection section;
  section.tracks.push_back({{0xE8, 0x00, 0x00, static_cast<uint8_t>(0x80 | kSongNote), 127, 0x60, 0x60, 0x00}, 1});
  song.sections.push_back(section);
  SongEntry entry{kBattleSongId, song, {}};
  entry.banks[0] = bank;
  archive.songs.push_back(entry);
  return archive;
}

}  // namespace guest::testing::road
