#pragma once

// The game's sound manager: special sound ids resolved through the game's tables,
// looping sounds kept in a world and a battle bank of ten slots, and positional sounds
// whose volume and pan come from where their world position lands on the screen.

#include "data/audio_engine.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

struct SoundLoopSlot : guest::Record<SoundLoopSlot, 0x1C> {
  using Record::Record;
  static constexpr uint32_t kActive = 0x1;
  static constexpr uint32_t kPositional = 0x2;
  GUEST_FIELD(uint32_t, state, 0x00);
  GUEST_FIELD(uint32_t, sound_id, 0x04);
  GUEST_FIELD(uint32_t, position_flags, 0x08);
  GUEST_FIELD(uint8_t, volume, 0x0C);
  GUEST_FIELD(uint8_t, pan, 0x0D);
  GUEST_FIELD(int16_t, pitch_shift, 0x0E);
  GUEST_SUBRECORD(Vec3f, position, 0x10);
};

inline constexpr int32_t kSoundLoopSlots = 10;
GUEST_DATA(guest::kNoSection, 0x801598A0, kSoundLoopsWorld, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x801599B8, kSoundLoopsBattle, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80159AD0, sound_loop_bank, guest::Global<uint32_t>)
// Game data: the looping ids, the sound pairs and the cycling sequences.
GUEST_DATA(guest::kSection2, 0x8014F2D0, sound_looping_ids, guest::GlobalArray<uint32_t, 256>)
GUEST_DATA(guest::kSection2, 0x8014F6B4, kSoundPairs, guest::addr_t)      // 8-byte rows of two ids
GUEST_DATA(guest::kSection2, 0x8014F5A4, kSoundSequences, guest::addr_t)  // {list, s16 count, s16 position}
GUEST_DATA(guest::kNoSection, 0x80151340, sound_pair_selector_1, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x80151308, sound_pair_selector_2, guest::Global<int16_t>)
// Game data: the positional models' constants K0 to K7.
GUEST_DATA(guest::kSection2, 0x80151250, sound_position_constants,
           guest::GlobalArray<double, 8>)  // K4 K5 K6 K7 K0 K1 K2 K3

// Position flags.
inline constexpr uint32_t kSoundModelMask = 0xFFFF;
inline constexpr uint32_t kSoundVolumeZero = 0x10000;

void sound_start_ex(guest::Rdram rdram, int32_t id, int32_t volume, int32_t pan, int32_t pitch);
void sound_adjust(guest::Rdram rdram, int32_t id, int32_t volume, int32_t pan, int32_t pitch);
void sound_play_near_player(guest::Rdram rdram, int32_t id, uint32_t flags);
// Plays the sound at the position of the NPC with that id (nothing when there is none).
void sound_start_at_npc(guest::Rdram rdram, int32_t id, uint32_t flags, int32_t npc);
int32_t sound_loop_set_position(guest::Rdram rdram, uint32_t id, uint32_t flags, float x, float y, float z);
void sound_loop_stop(guest::Rdram rdram, uint32_t id, int32_t keep_playing);
SoundLoopSlot sound_loop_find(guest::Rdram rdram, uint32_t id);
void sound_loop_start(guest::Rdram rdram, uint32_t id, int32_t volume, int32_t pan, int32_t pitch);
void sound_loop_start_at(guest::Rdram rdram, uint32_t id, uint32_t flags, float x, float y, float z);

// Volume and pan of a world position; volume -1: not to be played.
struct SoundPlacement {
  int16_t volume;
  int16_t pan;
};
// Writes the volume and the pan (s16 each) of a world position through the two
// addresses; the flags' low halfword picks the model.
void sound_spatialize(guest::Rdram rdram, float x, float y, float z, guest::addr_t volume, guest::addr_t pan,
                      uint32_t flags);
// The same, read back.
SoundPlacement sound_placement(guest::Rdram rdram, float x, float y, float z, uint32_t flags);
void sound_spatialize_screen(guest::Rdram rdram, float x, float y, float z, SoundPlacement& out);
void sound_spatialize_viewport(guest::Rdram rdram, float x, float y, float z, SoundPlacement& out);
void sound_spatialize_falloff(guest::Rdram rdram, float x, float y, float z, SoundPlacement& out, uint32_t high_flags);

}  // namespace game
