#pragma once

// The sound archive of a test cartridge, built from typed descriptions: the header and
// its index of files, the start-up file with the song table, the extra-file table and
// the resident-bank list, the "BK" bank files with their instruments, envelope tables
// and sample data, the song files with their segment lists and sections, the
// sound-effect data file with its sound tables, and the drum and preset tables. The
// layouts are written here as the game lays them out, apart from the audio engine
// that reads them, so that a test can read each back through the engine's own code.
//
// A description that does not fit its layout (a bank past the archive's banks, a song
// id or sound table entry out of range or taken twice, a section of more than 16
// tracks, a bank whose loaded part passes a song bank's buffer, a file larger than its
// buffer or past the index's 24-bit offsets) throws std::invalid_argument naming it;
// nothing is returned then.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing {

inline constexpr uint32_t kSoundArchiveRom = 0xF00000;

// File kinds of the index, in the top byte of an entry's size word.
inline constexpr uint8_t kSoundFileSong = 0x10;
inline constexpr uint8_t kSoundFileEffects = 0x20;
inline constexpr uint8_t kSoundFileBank = 0x30;
inline constexpr uint8_t kSoundFileTable = 0x40;

// An envelope: an attack script that holds its last level until the note is released,
// and a release script whose end frees the voice. Each script is segments of a time
// code and a level, then 0xFF.
struct SoundEnvelope {
  Bytes attack = {0x00, 127, 0xFF};
  Bytes release = {0x00, 0, 0xFF};
};

// One instrument of a bank: its sample data (raw big-endian 16-bit samples, or ADPCM
// frames of 9 bytes with their codebook), its loop, the key at which it plays at its
// own rate and that rate, and its envelopes.
inline constexpr uint8_t kWaveAdpcmFrames = 0;
inline constexpr uint8_t kWaveRaw16Samples = 1;
struct SoundInstrument {
  Bytes samples;
  uint8_t wave_type = kWaveRaw16Samples;
  uint32_t loop_start = 0, loop_end = 0;  // in samples; an end of 0: not looped
  int32_t loop_count = 0;                 // -1: for ever
  Bytes codebook;                         // ADPCM only
  uint16_t key_base = 4800;               // cents
  int32_t sample_rate = 32000;            // Hz
  std::vector<SoundEnvelope> envelopes = {SoundEnvelope{}};
};

// A bank file: up to 16 instruments by number. The instruments, their envelopes and
// codebooks are the part the engine loads into memory; the samples follow them in the
// file and are read from the cartridge.
inline constexpr uint16_t kBankKindCr = 0x4352;  // "CR": the one kind the engine loads
inline constexpr uint16_t kBankKindDr = 0x4452;  // "DR"
struct SoundBank {
  std::array<std::optional<SoundInstrument>, 16> instruments;
  uint16_t kind = kBankKindCr;
};
// A song bank's loaded part (header and parts) fits its buffer.
inline constexpr uint32_t kSongBankLimit = 2112;

// One track of a section: its command stream (notes, delays, commands, the end byte 0),
// its voice class, and whether it is a drum track.
struct SongTrack {
  Bytes stream;
  uint8_t voice_class = 0;
  bool drum = false;
};
struct SongSection {
  std::vector<SongTrack> tracks;  // tracks 0.. in order, at most 16
};
// A song file: its name word, the ticks-per-beat selector, and variation 0's segment
// list: the sections in order, then the end, or, looping, a jump back to the first
// section that is taken for ever.
struct Song {
  uint32_t name = 0;
  uint8_t ticks_per_beat = 0;  // an index into the engine's ticks-per-beat table
  std::vector<SongSection> sections;
  bool loops = false;
};

// The sound-effect data file: sounds in tables 0 to 3 (192 entries each), each with its
// allocation parameters and its data (a flags byte and its body). A sound's id is
// sound_effect_id(table, index).
struct SoundEffect {
  uint8_t table = 0;
  uint16_t index = 0;
  uint16_t parameters = 0;  // channel, parts, search, priority, group
  Bytes data;
};
inline constexpr uint32_t sound_effect_id(uint8_t table, uint16_t index) { return (uint32_t{table} << 8) + index + 1; }

// A song of the song table: the song at its id, with up to three banks of the archive
// (indices into `banks`) loaded as its song banks 0, 1 and 2.
struct SongEntry {
  uint16_t id = 0;
  Song song;
  std::array<std::optional<size_t>, 3> banks;
};
// A bank (an index into `banks`) loaded at start-up into a bank set's bank.
struct ResidentBank {
  size_t bank = 0;
  uint8_t bank_index = 0, bank_set = 0;
};

struct SoundArchive {
  std::vector<SoundBank> banks;
  std::vector<SongEntry> songs;  // the song table has an entry for every id up to the largest
  std::vector<ResidentBank> resident;
  std::vector<SoundEffect> effects;   // an empty list: no sound-effect data file
  std::optional<Bytes> drum_table;    // 12-byte entries
  std::optional<Bytes> preset_table;  // 8-byte entries
};

// The files of an archive in index order: the banks, the songs, then the sound-effect
// data, the drum table and the preset table where present.
struct SoundArchiveIndex {
  std::vector<uint16_t> banks, songs;
  std::optional<uint16_t> effects, drums, presets;
};
SoundArchiveIndex sound_archive_index(const SoundArchive& archive);

// The archive's bytes, from its start.
Bytes sound_archive(const SoundArchive& archive);
// The archive at its place in the cartridge.
void put_sound_archive(CartridgeWriter& writer, const SoundArchive& archive);

// Samples as a raw 16-bit wave holds them, big-endian.
Bytes raw16_samples(std::span<const int16_t> samples);

}  // namespace guest::testing
