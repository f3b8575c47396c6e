#pragma once

// The road's sound archive: the tests' square-wave archive, with the title screen's song;
// the room's song, which the room's main script starts; and the battle's song, at the
// song id a battle the encounter starts plays when the encounter names no song of its
// own. The room's and the battle's are square waves of periods of their own, each of its
// own bank, so that what is heard tells the three songs apart.

#include <cstdint>
#include <vector>

#include "guest/testing/room_writer.h"
#include "guest/testing/sound_archive_writer.h"

namespace guest::testing::road {

inline constexpr uint16_t kRoomSongId = 0x1A;
inline constexpr uint32_t kRoomSongWavePeriod = 80;  // samples: 400 Hz at 32000 Hz
inline constexpr uint16_t kBattleSongId = 2;
inline constexpr uint32_t kBattleSongWavePeriod = 96;  // samples: 333 Hz at 32000 Hz

SoundArchive road_sound_archive();

// The room's main script's start of the room's song, on music player 0 at full volume,
// as a room's script starts its song.
std::vector<ScriptCommand> room_song_script();

}  // namespace guest::testing::road
