#pragma once

// The records the game keeps on its flash save: the 128-byte global settings record,
// stored twice, and the game save, kept for four slots in six rotating sectors. Both
// carry the game's magic string and a word-sum checksum with its complement.
//
// The working copy of a game save is where the save code builds and applies it. The
// game's persistent flag and byte arrays live inside it for good: the script engine's
// save variables read and write them in place.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// The per-slot summary the file-select menu shows, at 0x800779C4 + 24 * slot.
struct SaveSummary : guest::Record<SaveSummary, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint32_t, play_time, 0x0);
  GUEST_FIELD(uint8_t, story_stage, 0x4);  // story_progress_stage()
  GUEST_FIELD(uint8_t, level, 0x6);        // the player's level
  GUEST_ARRAY(uint8_t, name, 0x7, 8);      // message character codes, 247 a blank
};

// The checksum is the wrapping sum of all the record's words while +0x30 holds 0 and
// +0x34 holds all ones; the complement stored at +0x34 keeps that sum unchanged.
inline constexpr uint32_t kChecksumOffset = 0x30;
inline constexpr uint32_t kChecksumNotOffset = 0x34;

struct GlobalSettingsRecord : guest::Record<GlobalSettingsRecord, 0x80> {
  using Record::Record;
  guest::addr_t magic() const { return address(); }  // the magic string, ends before +0x30
  GUEST_FIELD(uint32_t, checksum, kChecksumOffset);
  GUEST_FIELD(uint32_t, checksum_not, kChecksumNotOffset);
  // From +0x38: the game's 72 bytes of settings, read and written in place by other
  // systems.
  GUEST_FIELD(uint32_t, mono_output, 0x38);    // non-zero: mono sound (the start-up reads it)
  GUEST_FIELD(int32_t, last_file_slot, 0x3C);  // the file menu opens on it (its low byte)
};

struct GameSaveRecord : guest::Record<GameSaveRecord, 0x1380> {
  using Record::Record;
  static constexpr uint32_t kPlayerDataSize = 0x428;
  static constexpr uint32_t kEncounterBytes = 0xB40;
  static constexpr uint32_t kSaveFlagWords = 64;  // 2,048 flags
  static constexpr uint32_t kSaveBytes = 512;
  static constexpr uint32_t kSaveFlagBWords = 8;  // 256 flags
  static constexpr uint32_t kSaveBytesB = 16;
  guest::addr_t magic() const { return address(); }  // the magic string, ends before +0x30
  GUEST_FIELD(uint32_t, checksum, kChecksumOffset);
  GUEST_FIELD(uint32_t, checksum_not, kChecksumNotOffset);
  GUEST_FIELD(int32_t, slot, 0x38);  // 0..3
  GUEST_FIELD(uint32_t, save_count, 0x3C);
  guest::addr_t player_data() const { return address() + 0x40; }  // the whole player data record
  GUEST_FIELD(int16_t, area, 0x468);
  GUEST_FIELD(int16_t, room, 0x46A);
  GUEST_FIELD(int16_t, entry, 0x46C);
  guest::addr_t encounter_bytes() const { return address() + 0x470; }  // from the encounter status's +0xB0
  GUEST_ARRAY(uint32_t, save_flags, 0xFB0, kSaveFlagWords);
  GUEST_ARRAY(int8_t, save_bytes, 0x10B0, kSaveBytes);
  GUEST_ARRAY(uint32_t, save_flags_b, 0x12B0, kSaveFlagBWords);
  GUEST_ARRAY(int8_t, save_bytes_b, 0x12D0, kSaveBytesB);
  GUEST_FIELD(uint8_t, saved_flag_74, 0x12E0);  // the game status bytes of the same names
  GUEST_FIELD(uint8_t, saved_flag_76, 0x12E1);
  GUEST_FIELD(uint8_t, saved_flag_77, 0x12E2);
  GUEST_FIELD(uint8_t, music_enabled, 0x12E3);
  GUEST_ARRAY(uint16_t, saved_halfword, 0x12E6, 3);
  GUEST_SUBRECORD(SaveSummary, summary, 0x12EC);
};

inline constexpr guest::GlobalRecord<GameSaveRecord> game_save{0x800DACC0};
inline constexpr guest::GlobalRecord<GlobalSettingsRecord> global_settings{0x800D95E8};
inline constexpr guest::GlobalRecordArray<SaveSummary, 4> save_summaries{0x800779C4};
// The game's magic string, game data.
GUEST_DATA(guest::kMainSection, 0x800745D0, kSaveMagic, guest::addr_t)

}  // namespace game
