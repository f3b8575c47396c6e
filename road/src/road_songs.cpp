#include "road/road_songs.h"

#include "audio_engine_testing/square_wave_archive.h"
#include "calls/script_api.h"
#include "script_interpreter/opcodes.h"

namespace guest::testing::road {

namespace road_songs {
constexpr uint32_t kRoomSongName = 0x524F4D31;
constexpr uint32_t kBattleSongName = 0x42544C31;
constexpr uint32_t kWaveCycles = 4;
constexpr int32_t kMusicPlayer = 0, kFullVolume = 8;

// A looping song of a bank of its own: instrument 0, `period` samples of square wave
// looped for ever at the note's key as the title's is, and a note of 96 ticks and a
// delay of as many, over again.
void add_square_wave_song(SoundArchive& archive, uint16_t id, uint32_t name, uint32_t period) {
  using game::testing::kSongKeyBase;
  using game::testing::kSongNote;
  SoundInstrument wave;
  const std::vector<int16_t> samples = game::testing::square_wave(period, kWaveCycles);
  wave.samples = raw16_samples(samples);
  wave.loop_end = static_cast<uint32_t>(samples.size());
  wave.loop_count = -1;
  wave.key_base = kSongKeyBase;
  const size_t bank = archive.banks.size();
  archive.banks.emplace_back().instruments[0] = wave;
  Song song;
  song.name = name;
  song.loops = true;
  SongSection section;
  section.tracks.push_back({{0xE8, 0x00, 0x00, static_cast<uint8_t>(0x80 | kSongNote), 127, 0x60, 0x60, 0x00}, 1});
  song.sections.push_back(section);
  SongEntry entry{id, song, {}};
  entry.banks[0] = bank;
  archive.songs.push_back(entry);
}
}  // namespace road_songs

SoundArchive road_sound_archive() {
  SoundArchive archive = game::testing::square_wave_archive();
  road_songs::add_square_wave_song(archive, kRoomSongId, road_songs::kRoomSongName, kRoomSongWavePeriod);
  road_songs::add_square_wave_song(archive, kBattleSongId, road_songs::kBattleSongName, kBattleSongWavePeriod);
  return archive;
}

std::vector<ScriptCommand> room_song_script() {
  return {{game::op::CALL_NATIVE,
           {static_cast<int32_t>(call::StartMusicSong.address), road_songs::kMusicPlayer, kRoomSongId, 0,
            road_songs::kFullVolume}}};
}

}  // namespace guest::testing::road
