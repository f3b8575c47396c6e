#pragma once

// The road's sound archive: the tests' square-wave archive, with the title screen's song,
// and the battle's song, a slower square wave of its own bank, at the song id a battle
// the encounter starts plays when the encounter names no song of its own.

#include <cstdint>

#include "guest/testing/sound_archive_writer.h"

namespace guest::testing::road {

inline constexpr uint16_t kBattleSongId = 2;
inline constexpr uint32_t kBattleSongWavePeriod = 96;  // samples: 333 Hz at 32000 Hz

SoundArchive road_sound_archive();

}  // namespace guest::testing::road
