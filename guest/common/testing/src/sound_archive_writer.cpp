/*
 * Lays out a complete sound archive in memory: a header, an index, then the start-up file, banks,
 * songs, effects and tables. sound_archive_index numbers the files first, because the start-up
 * file refers to the others by number before they are built. Each builder fills a File, which
 * grows as fields are written and is padded to 16 bytes when taken. Input that breaks a limit of
 * the format ends in refuse, which throws, so no partial archive is returned.
 */
#include "guest/testing/sound_archive_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace guest::testing {

namespace {

constexpr uint32_t kArchiveHeaderSize = 0x40;
constexpr uint32_t kIndexEntrySize = 8;
constexpr uint32_t kStartupHeaderSize = 0x20;
constexpr uint32_t kBankHeaderSize = 0x40;
constexpr uint32_t kInstrumentSize = 0x30;
constexpr uint32_t kSongHeaderSize = 0x40;
constexpr uint32_t kSectionWords = 16;
constexpr uint32_t kSongLimit = 0x5000;  // song buffer 0
constexpr uint32_t kEffectsHeaderSize = 0x40;
constexpr uint32_t kEffectTableEntries = 192;
constexpr uint32_t kEffectsLimit = 0x5200;
constexpr uint32_t kTableHeaderSize = 16;
constexpr size_t kResidentLimit = 79;  // 80 entries read, the terminator among them
constexpr uint16_t kEndOfList = 0xFFFF;

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("sound archive: " + what); }

// Rounds up to a multiple of 16: 17 becomes 32, while 16 stays 16.
uint32_t align16(size_t n) { return static_cast<uint32_t>((n + 15) & ~size_t{15}); }

// A file being laid out: big-endian fields at offsets, growing as written.
class File {
 public:
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
  // Only ever grows the file, and the new bytes are zero. Fields that are skipped, and gaps left
  // by alignment, therefore read as zero.
  void pad_to(uint32_t n) {
    if (bytes_.size() < n)
      bytes_.resize(n, 0);
  }
  void u8(uint32_t at, uint8_t value) {
    pad_to(at + 1);
    bytes_[at] = value;
  }
  void u16(uint32_t at, uint16_t value) {
    u8(at, static_cast<uint8_t>(value >> 8));
    u8(at + 1, static_cast<uint8_t>(value));
  }
  void u32(uint32_t at, uint32_t value) {
    u16(at, static_cast<uint16_t>(value >> 16));
    u16(at + 2, static_cast<uint16_t>(value));
  }
  // A read past the end gives 0 and doesn't grow the file, so it looks the same as a field that
  // was never written.
  uint16_t u16_at(uint32_t at) const {
    return at + 2 <= bytes_.size() ? static_cast<uint16_t>(bytes_[at] << 8 | bytes_[at + 1]) : 0;
  }
  // Overwrites what already lies in the range and grows the file when the range passes its end.
  void put(uint32_t at, std::span<const uint8_t> data) {
    pad_to(at + static_cast<uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), bytes_.begin() + at);
  }
  // `data` at the next 16-byte boundary; its offset.
  uint32_t append(std::span<const uint8_t> data) {
    const uint32_t at = align16(bytes_.size());
    put(at, data);
    return at;
  }
  // The padding makes the file's size a multiple of 16. The bytes are moved out, so this must be
  // the last use of the File.
  Bytes take() {
    pad_to(align16(bytes_.size()));
    return std::move(bytes_);
  }

 private:
  Bytes bytes_;
};

// Guards the narrowing to a halfword: without the check an offset of 0x10004 would be stored as 4
// and point into the wrong data.
uint16_t offset16(uint32_t offset, const char* what) {
  if (offset > 0xFFFF)
    refuse(std::string(what) + " lies past a 16-bit offset");
  return static_cast<uint16_t>(offset);
}

// An instrument's envelope table: a count, pairs of script offsets from the table's
// start, then the scripts.
Bytes envelope_table(const std::vector<SoundEnvelope>& envelopes) {
  if (envelopes.size() > 0xFF)
    refuse("more than 255 envelopes on an instrument");
  File table;
  table.u8(0, static_cast<uint8_t>(envelopes.size()));
  // The count takes one byte of a 4-byte head, and each envelope adds a 4-byte pair. With two
  // envelopes the first script starts at 12.
  uint32_t at = 4 + 4 * static_cast<uint32_t>(envelopes.size());
  for (size_t e = 0; e < envelopes.size(); ++e) {
    const uint32_t pair = 4 + 4 * static_cast<uint32_t>(e);
    // Attack goes into the pair's first halfword and release into its second. The scripts follow
    // one another without padding, so each offset is the sum of the sizes before it.
    for (const auto& [field, script] : {std::pair{pair, &envelopes[e].attack}, {pair + 2, &envelopes[e].release}}) {
      table.u16(field, offset16(at, "an envelope script"));
      table.put(at, *script);
      at += static_cast<uint32_t>(script->size());
    }
  }
  return table.take();
}

Bytes bank_file(const SoundBank& bank) {
  // The numbers of the slots that hold an instrument. Records are packed without gaps, so with
  // slots 0 and 3 filled the records are 0 and 1, and the header's offsets tell which slot each
  // belongs to.
  std::vector<size_t> numbers;
  for (size_t i = 0; i < bank.instruments.size(); ++i) {
    if (bank.instruments[i])
      numbers.push_back(i);
  }
  File file;
  file.u16(0x00, 0x424B);  // "BK"
  file.u16(0x0C, bank.kind);
  // The bank file's first region holds the instruments, its second their envelope tables
  // and codebooks.
  const uint32_t part0 = kInstrumentSize * static_cast<uint32_t>(numbers.size());
  File data;
  std::vector<uint32_t> envelopes, codebooks;
  for (const size_t n : numbers) {
    const SoundInstrument& ins = *bank.instruments[n];
    envelopes.push_back(data.append(envelope_table(ins.envelopes)));
    // An offset of 0 can stand for "no codebook" because an envelope table is appended before any
    // codebook. Even an empty table takes 16 bytes, so a real codebook never starts at 0.
    codebooks.push_back(ins.codebook.empty() ? 0 : data.append(ins.codebook));
  }
  const Bytes part1 = data.take();
  // Offsets kept in the envelopes and codebooks lists count from the second region. This base is
  // added to them when the records are written, which makes them offsets from the file's start.
  const uint32_t part1_at = kBankHeaderSize + align16(part0);
  file.u16(0x32, offset16(part0, "the instruments"));
  file.u16(0x36, offset16(static_cast<uint32_t>(part1.size()), "the envelope tables"));
  file.put(part1_at, part1);
  file.pad_to(part1_at + static_cast<uint32_t>(part1.size()));
  // The samples, after the part the engine loads.
  for (size_t k = 0; k < numbers.size(); ++k) {
    const SoundInstrument& ins = *bank.instruments[numbers[k]];
    const uint32_t record = kBankHeaderSize + kInstrumentSize * static_cast<uint32_t>(k);
    // append places the samples at the current end of the file, past both regions, so their size
    // doesn't count towards bank_loaded_size.
    const uint32_t samples = file.append(ins.samples);
    // The slot number picks the header field, while the packed position picks the record. Slot 3
    // as the second instrument writes 0x70 (0x40 + 0x30) at 0x18. Empty slots keep 0.
    file.u16(0x12 + 2 * static_cast<uint32_t>(numbers[k]), offset16(record, "an instrument"));
    file.u32(record + 0x00, samples);
    file.u32(record + 0x04, static_cast<uint32_t>(ins.samples.size()));
    file.u32(record + 0x0C, ins.loop_start);
    file.u32(record + 0x10, ins.loop_end);
    file.u32(record + 0x14, static_cast<uint32_t>(ins.loop_count));
    file.u32(record + 0x18, codebooks[k] == 0 ? 0 : part1_at + codebooks[k]);
    file.u16(record + 0x1C, static_cast<uint16_t>(ins.codebook.size()));
    file.u16(record + 0x1E, ins.key_base);
    file.u32(record + 0x20, static_cast<uint32_t>(ins.sample_rate));
    file.u8(record + 0x24, ins.wave_type);
    file.u32(record + 0x2C, part1_at + envelopes[k]);
  }
  Bytes out = file.take();
  // The size is known only once take has padded the file, so this word is written straight into
  // the finished bytes.
  const uint32_t size = static_cast<uint32_t>(out.size());
  for (int b = 0; b < 4; ++b)
    out[4 + static_cast<size_t>(b)] = static_cast<uint8_t>(size >> (24 - 8 * b));
  return out;
}

// The bytes of a bank the engine loads into memory: the header and the four parts.
uint32_t bank_loaded_size(const Bytes& file) {
  uint32_t total = kBankHeaderSize;
  // The four size halfwords lie at 0x32, 0x36, 0x3A and 0x3E. bank_file fills the first two, so
  // the other parts add nothing. Each size is rounded up to 16 separately, as the regions are when
  // laid out.
  for (uint32_t part = 0; part < 4; ++part)
    total += align16(static_cast<uint32_t>(file[0x32 + 4 * part]) << 8 | file[0x33 + 4 * part]);
  return total;
}

Bytes song_file(const Song& song) {
  if (song.sections.empty())
    refuse("a song without sections");
  File file;
  file.u32(8, song.name);
  file.u8(16, song.ticks_per_beat);
  const uint32_t segments = kSongHeaderSize;
  // Stored in words, not bytes: 0x40 becomes 16.
  file.u16(20, static_cast<uint16_t>(segments / 4));  // variation 0
  // The segment list: [label 0], the sections, [a jump to label 0 for ever], the end.
  std::vector<uint32_t> words;
  if (song.loops)
    words.push_back(0x30000000);
  // With a loop label in front the sections' words start at 1, otherwise at 0. The loop below uses
  // this to fill in the right words.
  const size_t first_section = words.size();
  for (size_t s = 0; s < song.sections.size(); ++s)
    words.push_back(0x10000000);  // offsets below
  if (song.loops)
    words.push_back(0x50000000);
  words.push_back(0);
  // The first section follows the list directly. A looping song with one section has four words,
  // so its section lies at 16 and its word becomes 0x10000004.
  uint32_t at = static_cast<uint32_t>(words.size()) * 4;  // from the segment list's start
  for (size_t s = 0; s < song.sections.size(); ++s) {
    const SongSection& section = song.sections[s];
    if (section.tracks.size() > kSectionWords)
      refuse("a section of more than 16 tracks");
    words[first_section + s] |= offset16(at / 4, "a section");
    const uint32_t section_at = segments + at;
    // A section opens with 16 track words, so its first stream lies 64 bytes from the section's
    // start. Stream offsets count from there, not from the file's start.
    uint32_t stream_at = kSectionWords * 4;
    for (size_t t = 0; t < section.tracks.size(); ++t) {
      const SongTrack& track = section.tracks[t];
      // A track without a stream keeps a zero word, and the tracks after it keep their own
      // positions.
      if (track.stream.empty())
        continue;
      if (track.voice_class > 7)
        refuse("a voice class above 7");
      // The stream offset fills the upper half, the voice class bits 13 to 15, and the drum flag
      // is bit 7. Offset 64 with class 2 and a drum gives 0x00404080. A class above 7 would run
      // into the offset, hence the check above.
      file.u32(section_at + 4 * static_cast<uint32_t>(t), uint32_t{offset16(stream_at, "a track stream")} << 16 |
                                                              uint32_t{track.voice_class} << 13 |
                                                              (track.drum ? 0x80u : 0u));
      file.put(section_at + stream_at, track.stream);
      stream_at += static_cast<uint32_t>(track.stream.size());
    }
    // Makes sure that the 16 track words exist even when all the section's tracks are empty.
    file.pad_to(section_at + stream_at);
    at = align16(at + stream_at);
  }
  // The list goes in last, because a section's offset is known only after the sections before it
  // are laid out.
  for (size_t w = 0; w < words.size(); ++w)
    file.u32(segments + 4 * static_cast<uint32_t>(w), words[w]);
  Bytes out = file.take();
  if (out.size() > kSongLimit)
    refuse("a song file larger than its song buffer");
  return out;
}

// Works in two passes: the first creates the tables that some effect uses, the second appends the
// data and fills in entries. All tables thus lie before all data.
Bytes effects_file(const std::vector<SoundEffect>& effects) {
  File file;
  file.pad_to(kEffectsHeaderSize);
  // 0 means that a table isn't there yet. The header takes up the first 0x40 bytes, so a real
  // table never has that offset.
  std::array<uint32_t, 4> tables{};
  for (const SoundEffect& e : effects) {
    if (e.table >= tables.size() || e.index >= kEffectTableEntries)
      refuse("a sound effect outside tables 0 to 3 or their 192 entries");
    if (tables[e.table] == 0) {
      // A table takes 768 bytes. Even four of them after the header end at 0xC40, so the cast to a
      // halfword below loses nothing.
      tables[e.table] = file.append(Bytes(kEffectTableEntries * 4, 0));
      file.u16(16 + 2 * uint32_t{e.table}, static_cast<uint16_t>(tables[e.table]));
    }
  }
  for (const SoundEffect& e : effects) {
    if (e.data.empty())
      refuse("a sound effect without data");
    const uint32_t entry = tables[e.table] + 4 * uint32_t{e.index};
    // Effect data lies behind the header and tables, so a filled entry has an offset other than 0
    // and a second effect for it is caught here.
    if (file.u16_at(entry) != 0)
      refuse("two sound effects in one table entry");
    file.u16(entry, offset16(file.append(e.data), "a sound effect's data"));
    file.u16(entry + 2, e.parameters);
  }
  Bytes out = file.take();
  if (out.size() > kEffectsLimit)
    refuse("sound-effect data larger than its buffer");
  return out;
}

// A drum or preset table file: a 16-byte header whose word +4 is the file's size.
Bytes table_file(const Bytes& entries) {
  File file;
  // Counts the header and the entries, but not the padding that take may add.
  file.u32(4, kTableHeaderSize + static_cast<uint32_t>(entries.size()));
  file.put(kTableHeaderSize, entries);
  return file.take();
}

// The start-up file: the resident-bank list, the song table and the extra-file table.
Bytes startup_file(const SoundArchive& archive, const SoundArchiveIndex& index) {
  if (archive.resident.size() > kResidentLimit)
    refuse("more resident banks than the list holds");
  File resident;
  for (const ResidentBank& r : archive.resident) {
    if (r.bank >= index.banks.size())
      refuse("a resident bank past the archive's banks");
    const uint32_t at = resident.size();
    // Archive input names banks by their position in the list; the index turns that into the
    // number of the bank's file.
    resident.u16(at, index.banks[r.bank]);
    resident.u8(at + 2, r.bank_index);
    resident.u8(at + 3, r.bank_set);
  }
  resident.u16(resident.size(), kEndOfList);
  resident.u16(resident.size(), 0);

  // The song table is addressed by id, so it needs a row up to the highest one: ids 0 and 5 give
  // six rows. The rows of unused ids stay zero.
  uint32_t count = 0;
  for (const SongEntry& s : archive.songs) {
    if (s.id >= kEndOfList)
      refuse("a song id of 0xFFFF, the song table's end");
    count = std::max<uint32_t>(count, uint32_t{s.id} + 1);
  }
  std::vector<bool> taken(count);
  for (const SongEntry& s : archive.songs) {
    if (taken[s.id])
      refuse("two songs with one song id");
    taken[s.id] = true;
  }
  File songs;
  songs.pad_to(8 * count);
  for (size_t i = 0; i < archive.songs.size(); ++i) {
    const SongEntry& s = archive.songs[i];
    const uint32_t at = 8 * uint32_t{s.id};
    songs.u16(at, index.songs[i]);
    for (uint32_t b = 0; b < 3; ++b) {
      // A missing bank leaves 0 in its halfword. That number belongs to the start-up file, so it
      // can't be mistaken for a bank.
      if (!s.banks[b])
        continue;
      if (*s.banks[b] >= index.banks.size())
        refuse("a song bank past the archive's banks");
      songs.u16(at + 2 + 2 * b, index.banks[*s.banks[b]]);
    }
  }
  // The end marker gets a row of its own after the last id, filled up to 8 bytes with zeros.
  songs.u16(8 * count, kEndOfList);
  songs.pad_to(8 * count + 8);

  File extras;
  // An absent file is written as 0xFFFF, since 0 is a valid file number.
  for (const auto& [slot, file] : {std::pair{0u, index.effects}, {1u, index.drums}, {2u, index.presets}})
    extras.u16(2 * slot, file.value_or(kEndOfList));

  File startup;
  uint32_t at = kStartupHeaderSize;
  // Each part gets an offset and a size halfword in the header. take has already padded the parts,
  // so the sizes include that padding.
  for (const auto& [field, part] : {std::pair{0x08u, resident.take()}, {0x0Cu, songs.take()}, {0x10u, extras.take()}}) {
    startup.u16(field, offset16(at, "the start-up file's tables"));
    startup.u16(field + 2, offset16(static_cast<uint32_t>(part.size()), "the start-up file's tables"));
    startup.put(at, part);
    at = align16(at + part.size());
  }
  return startup.take();
}

}  // namespace

// This numbering must follow the order in which sound_archive adds its files: banks, songs,
// effects, drum table, preset table. Two banks and one song get 1, 2 and 3. Files that are absent
// use up no number.
SoundArchiveIndex sound_archive_index(const SoundArchive& archive) {
  SoundArchiveIndex index;
  uint16_t next = 1;  // entry 0 is the start-up file: no song names it as a bank
  for (size_t i = 0; i < archive.banks.size(); ++i)
    index.banks.push_back(next++);
  for (size_t i = 0; i < archive.songs.size(); ++i)
    index.songs.push_back(next++);
  if (!archive.effects.empty())
    index.effects = next++;
  if (archive.drum_table)
    index.drums = next++;
  if (archive.preset_table)
    index.presets = next++;
  return index;
}

Bytes sound_archive(const SoundArchive& archive) {
  const SoundArchiveIndex index = sound_archive_index(archive);
  std::vector<std::pair<uint8_t, Bytes>> files;
  files.emplace_back(kSoundFileTable, startup_file(archive, index));
  for (const SoundBank& bank : archive.banks)
    files.emplace_back(kSoundFileBank, bank_file(bank));
  for (const SongEntry& s : archive.songs) {
    for (const auto& bank : s.banks) {
      // Banks follow the start-up file in the list, so bank 0 is files[1]. The limit is checked
      // for banks named by a song; a bank that no song names may be larger.
      if (bank && *bank < archive.banks.size() && bank_loaded_size(files[1 + *bank].second) > kSongBankLimit)
        refuse("a song bank whose loaded part passes its buffer");
    }
    files.emplace_back(kSoundFileSong, song_file(s.song));
  }
  if (!archive.effects.empty())
    files.emplace_back(kSoundFileEffects, effects_file(archive.effects));
  for (const auto& table : {archive.drum_table, archive.preset_table}) {
    if (table)
      files.emplace_back(kSoundFileTable, table_file(*table));
  }

  File out;
  const uint32_t count = static_cast<uint32_t>(files.size());
  out.u32(0x10, kArchiveHeaderSize);
  out.u32(0x14, count);
  // Reserves the index before a file is appended, or the first file would be placed over it. With
  // five files the index ends at 0x68 and the first file starts at 0x70.
  out.pad_to(kArchiveHeaderSize + kIndexEntrySize * count);
  for (uint32_t i = 0; i < count; ++i) {
    const auto& [kind, bytes] = files[i];
    const uint32_t at = out.append(bytes);
    if (at > 0xFFFFFF || bytes.size() > 0xFFFFFF)
      refuse("a file past the index's 24-bit offsets and sizes");
    // The start-up file's offset stands in the header as well as in its index entry.
    if (i == 0)
      out.u32(0x24, at);
    out.u32(kArchiveHeaderSize + kIndexEntrySize * i, at);
    // The kind fills the top byte and the size the lower 24 bits, so a larger size would change
    // the kind; hence the limit above.
    out.u32(kArchiveHeaderSize + kIndexEntrySize * i + 4, uint32_t{kind} << 24 | static_cast<uint32_t>(bytes.size()));
  }
  return out.take();
}

void put_sound_archive(CartridgeWriter& writer, const SoundArchive& archive) {
  writer.put(kSoundArchiveRom, sound_archive(archive));
}

Bytes raw16_samples(std::span<const int16_t> samples) {
  Bytes out;
  for (const int16_t s : samples) {
    // High byte first. Going through uint16_t keeps the bit pattern of negative samples: -2
    // becomes 0xFF 0xFE.
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    out.push_back(static_cast<uint8_t>(s));
  }
  return out;
}

}  // namespace guest::testing
