#include <algorithm>

#include "audio_engine/sound_archive.h"

#include "audio_engine/seq2_player.h"
#include "calls/system_library.h"
#include "data/audio_engine.h"

namespace game {

namespace {

constexpr uint32_t kArchiveHeaderBytes = 0x40;
constexpr uint32_t kStartupHeaderBytes = 0x20;
constexpr uint32_t kResidentBankLimit = 80;
constexpr uint32_t kReadPiece = 0x2000;
constexpr uint32_t kSongBuffer0Bytes = 0x5000;
constexpr uint32_t kSongBuffer1Bytes = 0x2000;
constexpr uint32_t kSingleSequenceBytes = 0x1000;
constexpr uint32_t kSequenceSetBytes = 0x2000;
constexpr uint32_t kSequenceSetGap = 64;

uint32_t round16(uint32_t value) { return (value + 15) & ~15u; }

// Where each bank set's 16-slot banks start in AuGlobals; set 0 is none.
constexpr uint32_t kBankSetOffsets[7] = {0, 0x4EC, 0x5EC, 0xEC, 0x9EC, 0xDEC, 0x11EC};

// The bytes [at, at + size) of the cartridge, in a scratch block below the stack.
struct RomHeader {
  guest::Frame frame;
  uint32_t address;
  RomHeader(guest::Rdram rdram, uint32_t rom, uint32_t size) : frame(rdram), address(frame.bytes(size)) {
    au_read_rom(rdram, rom, address, size);
  }
};

// How many 16-slot banks each bank set holds; set 0 is none.
constexpr int32_t kBankSetBanks[7] = {0, 4, 16, 16, 16, 16, 4};

// The header's checks shared by both bank loads: a "BK" file of kind "CR" with a size.
bool loadable_bank(const BankHeader& header) {
  return header.magic() == kBankMagic && header.size() != 0 && header.kind() == kBankKindCr;
}

// Steps 4 and 5 of a bank load on the `loaded` bytes at `destination`: the bank's slots
// point at its instruments, which are then relocated. A bank that lists no instrument, an
// instrument whose record runs past the loaded bytes, or a bank outside its set's slots is
// not loaded: the slots keep what they held.
void fill_bank_slots(guest::Rdram rdram, uint32_t destination, uint32_t loaded, int32_t bank, int32_t bank_set,
                     uint32_t sample_base, uint8_t medium) {
  if (bank_set < 1 || bank_set > 6 || bank < 0 || bank >= kBankSetBanks[bank_set])
    return;
  const BankHeader header(rdram, destination);
  bool any = false;
  for (int32_t i = 0; i < 16; ++i) {
    const uint16_t offset = header.instruments(i);
    if (offset != 0 && offset + Instrument::kSize > loaded)
      return;
    any = any || offset != 0;
  }
  if (!any)
    return;
  const uint32_t slots = au_get_BK_instruments(rdram, bank_set, bank);
  for (int32_t i = 0; i < 16; ++i) {
    const uint16_t offset = header.instruments(i);
    guest::store<uint32_t>(rdram, slots + 4 * static_cast<uint32_t>(i), offset == 0 ? 0 : destination + offset);
  }
  au_relocate_instruments(rdram, sample_base, destination, slots, 16, medium);
}

// Step 5 of a song load: the song's three banks as banks 0 to 2 of bank set 1.
int32_t load_listed_banks(guest::Rdram rdram, uint32_t entry) {
  int32_t status = kAuOk;
  for (int32_t i = 0; i < 3; ++i) {
    const uint16_t bank = guest::load<uint16_t>(rdram, entry + 2 + 2 * static_cast<uint32_t>(i));
    if (bank == 0)
      continue;
    ArchiveEntry found{};
    const int32_t result = au_fetch_archive_entry(rdram, bank, kArchiveBank, found);
    if (result == kAuOk)
      au_load_song_bank(rdram, found.address, i);
    else if (result == kAuArchiveWrongKind)
      status = kAuArchiveWrongKind;
  }
  return status;
}

// A slot the second sequence player is not playing: its data may be replaced.
bool seq2_slot_idle(Seq2Player player, int32_t slot) { return player.slot(slot).playing() == 0; }

// The bytes a bank load reads: the header and its four parts, each rounded up to 16.
uint32_t bank_total(const BankHeader& header) {
  uint32_t total = BankHeader::kSize;
  for (int32_t part = 0; part < 4; ++part)
    total += round16(header.part_sizes(part));
  return total;
}

// A song file is read only into a buffer that holds it: 0x5000 bytes for song buffer 0
// (and any other destination), 0x2000 for song buffer 1.
bool fits_song_buffer(AuGlobals globals, uint32_t destination, uint32_t size_word) {
  const uint32_t capacity = destination == globals.song_buffer_1() ? kSongBuffer1Bytes : kSongBuffer0Bytes;
  return (size_word & 0xFFFFFF) <= capacity;
}

}  // namespace

void au_read_rom(guest::Rdram rdram, uint32_t rom, uint32_t ram, uint32_t size) {
  while (size > kReadPiece) {
    call::rom_read(rdram, rom, ram, kReadPiece);
    rom += kReadPiece;
    ram += kReadPiece;
    size -= kReadPiece;
  }
  if (size != 0)
    call::rom_read(rdram, rom, ram, size);
}

void au_load_archive_index(guest::Rdram rdram, AuGlobals globals, uint32_t archive, AuHeap heap) {
  const RomHeader header(rdram, archive, kArchiveHeaderBytes);
  const auto word = [&](uint32_t offset) { return guest::load<uint32_t>(rdram, header.address + offset); };
  globals.archive_address() = archive;
  // An index larger than the heap is not read: the archive then has no entries.
  const uint32_t count = word(0x14);
  const uint32_t index = count <= heap.length() / 8 ? au_heap_alloc(rdram, heap, 1, count * 8) : 0;
  globals.archive_count() = index == 0 ? 0 : count;
  globals.archive_index() = index;
  if (index == 0)
    return;
  au_read_rom(rdram, archive + word(0x10), index, count * 8);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = globals.archive_index() + 8 * i;
    if ((guest::load<uint32_t>(rdram, entry) & 0xFFFFFF) == 0)
      break;
    guest::store<uint32_t>(rdram, entry + 4, round16(guest::load<uint32_t>(rdram, entry + 4)));
  }
  const uint32_t startup_offset = word(0x24);
  if (startup_offset == 0)
    return;
  const uint32_t startup = archive + startup_offset;
  const RomHeader file(rdram, startup, kStartupHeaderBytes);
  const auto half = [&](uint32_t offset) { return guest::load<uint16_t>(rdram, file.address + offset); };
  const auto load_table = [&](uint32_t offset_field) {
    const uint32_t size = round16(half(offset_field + 2));
    const uint32_t table = au_heap_alloc(rdram, heap, 1, size);
    if (table != 0)  // a table the heap cannot hold is left out
      au_read_rom(rdram, startup + half(offset_field), table, size);
    return table;
  };
  globals.song_table() = load_table(0x0C);
  globals.extra_files() = load_table(0x10);
  globals.resident_banks() = startup + half(0x08);
  globals.resident_banks_size() = round16(half(0x0A));
  // The last entry is the terminator; a table shorter than one entry holds no song.
  const uint32_t entries = static_cast<uint32_t>(static_cast<uint16_t>(half(0x0E)) >> 3);
  globals.song_count() = entries == 0 || globals.song_table() == 0 ? 0 : entries - 1;
}

int32_t au_fetch_archive_entry(guest::Rdram rdram, uint32_t index, uint8_t kind, ArchiveEntry& out) {
  const AuGlobals globals = au_globals(rdram);
  if (index >= globals.archive_count())
    return kAuArchiveIndexOutOfRange;
  const uint32_t entry = globals.archive_index() + 8 * index;
  const uint32_t size = guest::load<uint32_t>(rdram, entry + 4);
  if ((size >> 24) != kind)
    return kAuArchiveWrongKind;
  out = {globals.archive_address() + (guest::load<uint32_t>(rdram, entry) & 0xFFFFFF), size};
  return kAuOk;
}

int32_t au_fetch_extra_file(guest::Rdram rdram, AuGlobals globals, int32_t slot, uint8_t kind, ArchiveEntry& out) {
  // An archive without a start-up file has no extra-file table: no such entry.
  if (globals.extra_files() == 0)
    return kAuArchiveIndexOutOfRange;
  const uint16_t index = guest::load<uint16_t>(rdram, globals.extra_files() + 2 * static_cast<uint32_t>(slot));
  return au_fetch_archive_entry(rdram, index, kind, out);
}

uint32_t au_get_BK_instruments(guest::Rdram rdram, int32_t bank_set, int32_t bank) {
  if (bank_set < 1 || bank_set > 6)
    return 0;
  return au_globals(rdram).address() + kBankSetOffsets[bank_set] + 64 * static_cast<uint32_t>(bank);
}

uint32_t au_load_bank(guest::Rdram rdram, uint32_t rom, uint32_t destination, int32_t bank, int32_t bank_set) {
  const RomHeader scratch(rdram, rom, BankHeader::kSize);
  const BankHeader header(rdram, scratch.address);
  if (!loadable_bank(header))
    return destination;
  const uint32_t total = bank_total(header);
  if (destination == 0)
    destination = au_heap_alloc(rdram, au_heap(rdram), 1, total);
  // A heap that cannot hold the bank loads nothing.
  if (destination == 0)
    return 0;
  au_read_rom(rdram, rom, destination, total);
  fill_bank_slots(rdram, destination, total, bank, bank_set, rom, 1);
  return destination;
}

uint32_t au_load_bank_whole(guest::Rdram rdram, uint32_t rom_word, uint32_t destination, int32_t bank,
                            int32_t bank_set) {
  const uint32_t rom = guest::load<uint32_t>(rdram, rom_word);
  const RomHeader scratch(rdram, rom, BankHeader::kSize);
  const BankHeader header(rdram, scratch.address);
  if (!loadable_bank(header))
    return destination;
  // The whole file, samples included: no bank of this engine is shorter than its header
  // or larger than the audio heap.
  const uint32_t size = header.size();
  if (size < BankHeader::kSize || size > au_heap(rdram).length())
    return destination;
  if (destination == 0)
    destination = au_heap_alloc(rdram, au_heap(rdram), 1, size);
  if (destination == 0)
    return 0;
  au_read_rom(rdram, rom, destination, size);
  fill_bank_slots(rdram, destination, size, bank, bank_set, destination, 0);
  return destination;
}

void au_relocate_instruments(guest::Rdram rdram, uint32_t sample_base, uint32_t bank, uint32_t slots, int32_t count,
                             uint8_t medium) {
  const BankHeader header(rdram, bank);
  if (header.relocated() != 0)
    return;
  const AuGlobals globals = au_globals(rdram);
  for (int32_t i = 0; i < count; ++i) {
    const guest::Field<uint32_t> slot(rdram, slots + 4 * static_cast<uint32_t>(i));
    if (slot == 0) {
      slot = globals.default_instrument().get();
      continue;
    }
    const Instrument instrument(rdram, slot);
    const auto move = [](guest::Field<uint32_t> field, uint32_t base) {
      if (field != 0)
        field += base;
    };
    move(instrument.sample(), sample_base);
    move(instrument.loop_state(), bank);
    move(instrument.codebook(), bank);
    move(instrument.envelopes(), bank);
    instrument.tuning() = static_cast<float>(instrument.sample_rate().get()) / globals.output_rate();
    instrument.medium() = medium;
  }
  header.relocated() = 1;
}

void au_clear_bank(guest::Rdram rdram, int32_t bank, int32_t bank_set) {
  const uint32_t slots = au_get_BK_instruments(rdram, bank_set, bank);
  for (uint32_t i = 0; i < 16; ++i)
    guest::store<uint32_t>(rdram, slots + 4 * i, au_globals(rdram).default_instrument());
}

int32_t au_load_song_bank(guest::Rdram rdram, uint32_t rom, int32_t bank) {
  // A bank larger than its buffer is not loaded rather than written past the buffer.
  {
    const RomHeader scratch(rdram, rom, BankHeader::kSize);
    if (bank_total(BankHeader(rdram, scratch.address)) > kSongBankBytes)
      return kAuOk;
  }
  au_load_bank(rdram, rom, au_globals(rdram).song_bank_buffers(bank), bank, 1);
  return kAuOk;
}

uint32_t au_get_instrument(guest::Rdram rdram, AuGlobals globals, uint8_t selector, int32_t index, EnvelopePair& out) {
  const uint32_t group = (selector >> 4) & 7;
  uint32_t instrument = guest::load<uint32_t>(
      rdram, globals.instrument_groups(static_cast<int32_t>(group)) + 4 * static_cast<uint32_t>(index));
  // A slot no bank has filled (group 2, or a bank not loaded) plays the default instrument
  // rather than a record at address 0.
  if (instrument == 0)
    instrument = globals.default_instrument();
  const uint32_t table = Instrument(rdram, instrument).envelopes();
  const uint32_t variant = selector & 3;
  // An instrument without an envelope table plays the default pair.
  if (table != 0 && variant < guest::load<uint8_t>(rdram, table)) {
    out.attack = table + guest::load<uint16_t>(rdram, table + 4 + 4 * variant);
    out.release = table + guest::load<uint16_t>(rdram, table + 6 + 4 * variant);
  } else {
    out = {data::kDefaultAttackScript, data::kDefaultReleaseScript};
  }
  return instrument;
}

uint32_t au_load_song_for_player(guest::Rdram rdram, int32_t song, uint32_t destination, SongPlayer player) {
  const AuGlobals globals = au_globals(rdram);
  if (static_cast<uint32_t>(song) >= globals.song_count())
    return kAuSongIndexOutOfRange;
  const uint32_t entry = globals.song_table() + 8 * static_cast<uint32_t>(song);
  const uint16_t file_index = guest::load<uint16_t>(rdram, entry);
  ArchiveEntry file{};
  const int32_t result = au_fetch_archive_entry(rdram, file_index, kArchiveSong, file);
  if (result != kAuOk)
    return static_cast<uint32_t>(result);
  if (au_bgm_player_busy(rdram, player) == 1)
    return kAuPlayerBusy;
  if (!fits_song_buffer(globals, destination, file.size))
    return kAuArchiveWrongKind;
  au_read_rom(rdram, file.address, destination, file.size & 0xFFFFFF);
  load_listed_banks(rdram, entry);
  player.file_info() = file_index;
  player.file_id() = static_cast<uint32_t>(song);
  player.song_file() = destination;
  return guest::load<uint32_t>(rdram, destination + 8);
}

int32_t au_load_song_files(guest::Rdram rdram, int32_t song, uint32_t destination) {
  const AuGlobals globals = au_globals(rdram);
  const uint32_t entry = globals.song_table() + 8 * static_cast<uint32_t>(song);
  ArchiveEntry file{};
  const int32_t result = au_fetch_archive_entry(rdram, guest::load<uint16_t>(rdram, entry), kArchiveSong, file);
  if (result != kAuOk)
    return result;
  if (!fits_song_buffer(globals, destination, file.size))
    return kAuArchiveWrongKind;
  au_read_rom(rdram, file.address, destination, file.size & 0xFFFFFF);
  return load_listed_banks(rdram, entry);
}

int32_t au_load_song_banks(guest::Rdram rdram, uint32_t file_index) {
  const AuGlobals globals = au_globals(rdram);
  if (globals.song_table() == 0)
    return kAuOk;
  // The scan stops at the terminator, and at the table's end when a table lacks one.
  const uint32_t entries = globals.song_count() + 1;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint32_t entry = globals.song_table() + 8 * i;
    const uint16_t file = guest::load<uint16_t>(rdram, entry);
    if (file == 0xFFFF)
      break;
    if (file == file_index)
      return load_listed_banks(rdram, entry);
  }
  return kAuOk;
}

void au_load_resident_banks(guest::Rdram rdram, AuGlobals globals, AuHeap) {
  // At most 80 entries are read, however long the list says it is.
  const uint32_t size = std::min(globals.resident_banks_size().get(), 4 * kResidentBankLimit);
  if (size == 0)
    return;
  const RomHeader list(rdram, globals.resident_banks(), size);
  for (uint32_t i = 0; i < kResidentBankLimit && 4 * i + 4 <= size; ++i) {
    const uint32_t entry = list.address + 4 * i;
    const uint16_t index = guest::load<uint16_t>(rdram, entry);
    if (index == 0xFFFF)
      break;
    ArchiveEntry found{};
    if (au_fetch_archive_entry(rdram, index, kArchiveBank, found) == kAuOk)
      au_load_bank(rdram, found.address, 0, guest::load<uint8_t>(rdram, entry + 2),
                   guest::load<uint8_t>(rdram, entry + 3));
  }
}

void au_load_drum_table(guest::Rdram rdram, AuGlobals globals, uint32_t rom) {
  const RomHeader header(rdram, rom, 16);
  // The table holds 864 bytes: longer data is cut there rather than written past it.
  const uint32_t n = std::min(guest::load<uint32_t>(rdram, header.address + 4) - 16, kDrumTableBytes);
  au_read_rom(rdram, rom + 16, globals.drum_table(), n);
  const uint32_t groups = n / 144;
  if (groups >= 6)
    return;
  const uint32_t first = globals.drum_table() + 12 * 12 * groups;
  au_copy_words(rdram, globals.address() + kDefaultDrumOffset, first, 12);
  au_copy_words(rdram, first, first + 12, kDrumTableBytes - 12 * 12 * groups - 12);
}

void au_load_preset_table(guest::Rdram rdram, AuGlobals globals, uint32_t rom) {
  const RomHeader header(rdram, rom, 16);
  const uint32_t n = std::min(guest::load<uint32_t>(rdram, header.address + 4) - 16, kPresetTableBytes);
  au_read_rom(rdram, rom + 16, globals.preset_table(), n);
  const uint32_t entries = n / 8;
  if (entries >= 64)
    return;
  const uint32_t first = globals.preset_table() + 8 * entries;
  au_copy_words(rdram, globals.address() + kDefaultPresetOffset, first, 8);
  au_copy_words(rdram, first, first + 8, kPresetTableBytes - 8 * entries - 8);
}

int32_t au_seq2_load_files(guest::Rdram rdram, int32_t index) {
  const AuGlobals globals = au_globals(rdram);
  const Seq2Player player = au_seq2_player(rdram);
  ArchiveEntry file{};
  const auto fetch = [&](int32_t entry, uint8_t kind) {
    return au_fetch_extra_file(rdram, globals, data::au_seq2_file_table(rdram, entry), kind, file) == kAuOk;
  };
  if (index >= 0 && index < kSeq2SetIndex) {
    // A file larger than the buffer is not loaded rather than written past it.
    if (!seq2_slot_idle(player, 0) || !fetch(index, kArchiveTable) || (file.size & 0xFFFFFF) > kSingleSequenceBytes)
      return kAuOk;
    au_read_rom(rdram, file.address, globals.single_sequence_buffer(), file.size & 0xFFFFFF);
    player.files(0) = globals.single_sequence_buffer().get();
    for (int32_t k = 1; k < kSeq2Slots; ++k)
      player.files(k) = 0;
    player.slot_count() = 1;
    return kAuOk;
  }
  if (index != kSeq2SetIndex || !seq2_slot_idle(player, 0) || !seq2_slot_idle(player, 1) || !seq2_slot_idle(player, 2))
    return kAuOk;
  player.slot_count() = 0;
  for (int32_t k = 0; k < kSeq2Slots; ++k)
    player.files(k) = 0;
  uint32_t at = 0;
  for (int32_t k = 0; k < kSeq2Slots; ++k) {
    if (!fetch(kSeq2SetIndex + k, kArchiveTable) || at + (file.size & 0xFFFFFF) > kSequenceSetBytes)
      return kAuOk;
    au_read_rom(rdram, file.address, globals.sequence_set_buffer() + at, file.size & 0xFFFFFF);
    player.files(k) = globals.sequence_set_buffer() + at;
    at += (file.size + kSequenceSetGap) & 0xFFFFFF;
  }
  player.slot_count() = kSeq2Slots;
  if (fetch(kSeq2SetIndex + kSeq2Slots, kArchiveBank))
    au_load_song_bank(rdram, file.address, 2);
  return kAuOk;
}

void au_copy_words(guest::Rdram rdram, uint32_t source, uint32_t destination, uint32_t bytes) {
  if ((source & 3) != 0 || (destination & 3) != 0)
    return;
  // Forward, word by word: a copy onto the next entry repeats the first one.
  for (uint32_t i = 0; i < bytes / 4; ++i)
    guest::store<uint32_t>(rdram, destination + 4 * i, guest::load<uint32_t>(rdram, source + 4 * i));
}

void au_fill_bytes(guest::Rdram rdram, uint32_t destination, int32_t count, uint8_t value) {
  for (int32_t i = 0; i < count; ++i)
    guest::store<uint8_t>(rdram, destination + static_cast<uint32_t>(i), value);
}

void au_byte_copy(guest::Rdram rdram, uint32_t source, uint32_t destination, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    guest::store<uint8_t>(rdram, destination + static_cast<uint32_t>(i),
                          guest::load<uint8_t>(rdram, source + static_cast<uint32_t>(i)));
}

void au_init_default_instrument(guest::Rdram, Instrument instrument) {
  instrument.sample() = data::kDefaultSample;
  instrument.length() = 190;
  instrument.loop_state() = 0;
  instrument.loop_start() = 0;
  instrument.loop_end() = 0;
  instrument.loop_count() = 0;
  instrument.codebook() = data::kDefaultCodebook;
  instrument.codebook_size() = 64;
  instrument.key_base() = 4800;
  instrument.tuning() = 0.5f;
  instrument.wave_type() = kWaveAdpcm;
  instrument.medium() = 0;
  for (int32_t i = 0; i < 6; ++i)
    instrument.unread(i) = 0;
  instrument.envelopes() = data::kDefaultEnvelopes;
}

void au_init_default_drum(guest::Rdram rdram, uint32_t entry) {
  guest::store<uint16_t>(rdram, entry, 0x2010);
  guest::store<uint16_t>(rdram, entry + 2, 4800);
  guest::store<uint8_t>(rdram, entry + 4, 127);
  guest::store<uint8_t>(rdram, entry + 5, 64);
  au_fill_bytes(rdram, entry + 6, 5, 0);
}

void au_init_default_preset(guest::Rdram rdram, uint32_t entry) {
  guest::store<uint16_t>(rdram, entry, 0x2010);
  guest::store<uint8_t>(rdram, entry + 2, 127);
  guest::store<uint8_t>(rdram, entry + 3, 64);
  au_fill_bytes(rdram, entry + 4, 3, 0);
}

}  // namespace game
