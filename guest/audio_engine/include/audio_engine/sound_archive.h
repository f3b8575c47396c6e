#pragma once

// The sound archive in the cartridge: its index, the start-up file's song table,
// extra-file table and resident-bank list, the bank files whose instruments fill the
// instrument slots, and the drum and preset tables.

#include "audio_engine/bgm_player.h"
#include "audio_engine/engine.h"
#include "audio_engine/instrument.h"
#include "audio_engine/synth.h"
#include "data/audio_engine.h"
#include "guest/data.h"
#include "recomp/main_section.h"

namespace game {

inline constexpr uint32_t kSoundArchiveRom = 0xF00000;

// Results of the file operations.
inline constexpr int32_t kAuOk = 0;
inline constexpr int32_t kAuArchiveIndexOutOfRange = 101;
inline constexpr int32_t kAuArchiveWrongKind = 102;
inline constexpr int32_t kAuSongIndexOutOfRange = 151;
inline constexpr int32_t kAuPlayerBusy = 201;

// File kinds in the top byte of an index entry's size word.
inline constexpr uint8_t kArchiveSong = 0x10;
inline constexpr uint8_t kArchiveSfxData = 0x20;
inline constexpr uint8_t kArchiveBank = 0x30;
inline constexpr uint8_t kArchiveTable = 0x40;

inline constexpr uint32_t kDrumTableBytes = 864;    // 72 entries of 12 bytes
inline constexpr uint32_t kPresetTableBytes = 512;  // 64 entries of 8 bytes
inline constexpr uint32_t kSongBankBytes = 2112;
inline constexpr uint32_t kSfxDataBytes = 0x5200;
inline constexpr uint32_t kDefaultDrumOffset = 0x08;  // in AuGlobals
inline constexpr uint32_t kDefaultPresetOffset = 0x14;
inline constexpr uint32_t kInstrumentGroup2Offset = 0xAC;

// Game data the defaults point at.
GUEST_DATA(guest::kMainSection, 0x800781D0, kDefaultSample, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80078190, kDefaultCodebook, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80078544, kDefaultEnvelopes, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x8007854C, kDefaultAttackScript, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80078550, kDefaultReleaseScript, guest::addr_t)

struct ArchiveEntry {
  uint32_t address;  // in the cartridge
  uint32_t size;     // the size word: kind in the top byte
};

// A bank file's header.
struct BankHeader : guest::Record<BankHeader, 0x40> {
  using Record::Record;
  GUEST_FIELD(uint16_t, magic, 0x00);
  GUEST_FIELD(uint32_t, size, 0x04);
  GUEST_FIELD(uint16_t, kind, 0x0C);
  GUEST_FIELD(uint8_t, relocated, 0x0E);
  GUEST_ARRAY(uint16_t, instruments, 0x12, 16);
  GUEST_STRIDED_ARRAY(uint16_t, part_sizes, 0x32, 4, 4);
};

inline constexpr uint16_t kBankMagic = 0x424B;   // "BK"
inline constexpr uint16_t kBankKindCr = 0x4352;  // "CR": the only kind loaded

// The two envelope scripts an instrument plays with.
struct EnvelopePair {
  uint32_t attack;
  uint32_t release;
};

void au_read_rom(guest::Rdram rdram, uint32_t rom, uint32_t ram, uint32_t size);
void au_load_archive_index(guest::Rdram rdram, AuGlobals globals, uint32_t archive, AuHeap heap);
int32_t au_fetch_archive_entry(guest::Rdram rdram, uint32_t index, uint8_t kind, ArchiveEntry& out);
// The archive entry an extra-file table slot names.
int32_t au_fetch_extra_file(guest::Rdram rdram, AuGlobals globals, int32_t slot, uint8_t kind, ArchiveEntry& out);
uint32_t au_get_BK_instruments(guest::Rdram rdram, int32_t bank_set, int32_t bank);
uint32_t au_load_bank(guest::Rdram rdram, uint32_t rom, uint32_t destination, int32_t bank, int32_t bank_set);
// The whole bank file, samples included, from the cartridge address held at `rom_word`.
uint32_t au_load_bank_whole(guest::Rdram rdram, uint32_t rom_word, uint32_t destination, int32_t bank,
                            int32_t bank_set);
void au_relocate_instruments(guest::Rdram rdram, uint32_t sample_base, uint32_t bank, uint32_t slots, int32_t count,
                             uint8_t medium);
void au_clear_bank(guest::Rdram rdram, int32_t bank, int32_t bank_set);
int32_t au_load_song_bank(guest::Rdram rdram, uint32_t rom, int32_t bank);
uint32_t au_get_instrument(guest::Rdram rdram, AuGlobals globals, uint8_t selector, int32_t index, EnvelopePair& out);
// The song's name word, or a result code of the load.
uint32_t au_load_song_for_player(guest::Rdram rdram, int32_t song, uint32_t destination, SongPlayer player);
int32_t au_load_song_files(guest::Rdram rdram, int32_t song, uint32_t destination);
// The banks the first song of that song file lists; 0 when no song uses the file.
int32_t au_load_song_banks(guest::Rdram rdram, uint32_t file_index);
void au_load_resident_banks(guest::Rdram rdram, AuGlobals globals, AuHeap heap);
void au_load_drum_table(guest::Rdram rdram, AuGlobals globals, uint32_t rom);
void au_load_preset_table(guest::Rdram rdram, AuGlobals globals, uint32_t rom);
void au_copy_words(guest::Rdram rdram, uint32_t source, uint32_t destination, uint32_t bytes);
void au_fill_bytes(guest::Rdram rdram, uint32_t destination, int32_t count, uint8_t value);
void au_byte_copy(guest::Rdram rdram, uint32_t source, uint32_t destination, int32_t count);
void au_init_default_instrument(guest::Rdram rdram, Instrument instrument);
void au_init_default_drum(guest::Rdram rdram, uint32_t entry);
void au_init_default_preset(guest::Rdram rdram, uint32_t entry);

}  // namespace game
