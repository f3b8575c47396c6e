// The save medium: the flash page loops, the settings record's two copies, and the game
// saves in six rotating sectors.
//
// Two things here go beyond what the game itself did, so that no save is lost or
// reported as saved when it was not: a write reports the flash's refusal of any page
// (the game looked at no result), and a loaded save is checked whole, slot included,
// in the scan buffer before it replaces the working copy (the game tested its magic
// only, in place). A valid record that names a slot outside 0..3 is not counted.

#include "boot_core/save_medium.h"

#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/memory.h"
#include "system_library/sdk.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

constexpr uint32_t kRequestSize = 0x18;  // the flash I/O request, not read by the runtime
constexpr int32_t kNoCopy = -1;
// What a save carries of the encounter system's status record (at 0x800B0F10): its
// bytes from +0xB0 on.
constexpr guest::addr_t kEncounterSavedBytes = 0x800B0F10 + 0xB0;

uint32_t first_page(int32_t sector) { return static_cast<uint32_t>(sector) * kFlashSectorPages; }

// The wrapping sum of `words` words from `address`.
uint32_t word_sum(guest::Rdram rdram, guest::addr_t address, uint32_t words) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < words; ++i)
    sum += guest::load<uint32_t>(rdram, address + 4 * i);
  return sum;
}

// The validity rule of both record kinds, in the game's order: magic, complement, sum.
bool record_valid(guest::Rdram rdram, guest::addr_t record, uint32_t checksum) {
  const uint32_t stored = guest::load<uint32_t>(rdram, record + kChecksumOffset);
  return call::compare_strings(rdram, record, data::kSaveMagic) == 0 &&
         stored == ~guest::load<uint32_t>(rdram, record + kChecksumNotOffset) && stored == checksum;
}

// Stores the checksum pair: the sum is taken while the pair holds 0 and all ones.
template <class Record, class Checksum>
void seal(Record record, Checksum checksum) {
  record.checksum() = 0;
  record.checksum_not() = 0xFFFFFFFF;
  const uint32_t sum = checksum();
  record.checksum() = sum;
  record.checksum_not() = ~sum;
}

int32_t slot_of(GameSaveRecord record) { return record.slot(); }
bool slot_in_range(int32_t slot) { return slot >= 0 && slot < kSaveSlots; }

}  // namespace

void flash_init(guest::Rdram rdram) { call::osFlashInit_recomp(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x8002B84C, flash_init)

int32_t flash_read(guest::Rdram rdram, int32_t sector, guest::addr_t destination, uint32_t length) {
  call::osWritebackDataCache_recomp(rdram, destination, length);
  const sdk::CompletionQueue done(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t request = frame.bytes(kRequestSize);
  for (uint32_t page = first_page(sector); length != 0; ++page) {
    call::osFlashReadArray_recomp(rdram, request, 0, page, destination, 1, done.address());
    done.wait();
    const uint32_t piece = length < kFlashPageSize ? length : kFlashPageSize;
    destination += piece;
    length -= piece;
  }
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B868, flash_read)

int32_t flash_write(guest::Rdram rdram, int32_t sector, guest::addr_t source, uint32_t length) {
  call::os_noop_data_cache_range(rdram, source, length);
  const sdk::CompletionQueue done(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t request = frame.bytes(kRequestSize);
  bool written = true;
  for (uint32_t page = first_page(sector); length != 0; ++page) {
    written = call::osFlashWriteBuffer_recomp(rdram, request, 0, source, done.address()) == 0 && written;
    written = call::osFlashWriteArray_recomp(rdram, page) == 0 && written;
    done.wait();
    const uint32_t piece = length < kFlashPageSize ? length : kFlashPageSize;
    source += piece;
    length -= piece;
  }
  return written ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B948, flash_write)

int32_t flash_erase_sector(guest::Rdram rdram, int32_t sector) {
  return call::osFlashSectorErase_recomp(rdram, first_page(sector)) == 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BA1C, flash_erase_sector)

uint32_t settings_checksum(guest::Rdram rdram) {
  return word_sum(rdram, global_settings(rdram).address(), GlobalSettingsRecord::kSize / 4);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AF40, settings_checksum)

int32_t settings_valid(guest::Rdram rdram) {
  return record_valid(rdram, global_settings(rdram).address(), call::settings_checksum(rdram)) ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AF70, settings_valid)

// The first valid copy; when neither is, the settings are cleared to zeros.
int32_t load_global_settings(guest::Rdram rdram) {
  const GlobalSettingsRecord settings = global_settings(rdram);
  for (const int32_t sector : kSettingsSectors) {
    call::flash_read(rdram, sector, settings.address(), GlobalSettingsRecord::kSize);
    if (call::settings_valid(rdram) != 0)
      return 1;
  }
  call::zero_bytes(rdram, settings.address(), GlobalSettingsRecord::kSize);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AFD8, load_global_settings)

// One copy after the other, so that a cut power leaves at least one whole.
int32_t save_global_settings(guest::Rdram rdram) {
  const GlobalSettingsRecord settings = global_settings(rdram);
  call::copy_string(rdram, settings.magic(), data::kSaveMagic);
  seal(settings, [&] { return call::settings_checksum(rdram); });
  bool saved = true;
  for (const int32_t sector : kSettingsSectors) {
    saved = call::flash_erase_sector(rdram, sector) != 0 && saved;
    saved = call::flash_write(rdram, sector, settings.address(), GlobalSettingsRecord::kSize) != 0 && saved;
  }
  return saved ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B04C, save_global_settings)

uint32_t save_record_checksum(guest::Rdram rdram, GameSaveRecord record) {
  return word_sum(rdram, record.address(), GameSaveRecord::kSize / 4);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B0D0, save_record_checksum)

int32_t save_record_valid(guest::Rdram rdram, GameSaveRecord record) {
  return record_valid(rdram, record.address(), call::save_record_checksum(rdram, record)) ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B0F8, save_record_valid)

int32_t scan_save_sectors(guest::Rdram rdram) {
  for (int32_t slot = 0; slot < kSaveSlots; ++slot) {
    save_slot_table(rdram, slot).sector() = kNoCopy;
    save_slot_table(rdram, slot).save_count() = kNoCopy;
  }
  const GameSaveRecord scanned = save_scan_buffer(rdram);
  for (int32_t sector = 0; sector < kSaveSectors; ++sector) {
    call::flash_read(rdram, sector, scanned.address(), GameSaveRecord::kSize);
    // A sector that does not validate keeps what its entry last said.
    if (call::save_record_valid(rdram, scanned) == 0 || !slot_in_range(slot_of(scanned)))
      continue;
    const int32_t slot = slot_of(scanned);
    const auto count = static_cast<int32_t>(scanned.save_count());
    save_sector_table(rdram, sector).slot() = slot;
    save_sector_table(rdram, sector).save_count() = count;
    if (save_slot_table(rdram, slot).save_count() < count) {
      save_slot_table(rdram, slot).sector() = sector;
      save_slot_table(rdram, slot).save_count() = count;
    }
  }
  // The next save goes to the sector, among those that hold no slot's newest copy,
  // that last held the lowest save count (ties: the lower sector).
  int32_t lowest = 0x7FFFFFFF;
  for (int32_t sector = 0; sector < kSaveSectors; ++sector) {
    bool newest = false;
    for (int32_t slot = 0; slot < kSaveSlots; ++slot)
      newest = newest || save_slot_table(rdram, slot).sector() == sector;
    if (!newest && save_sector_table(rdram, sector).save_count() < lowest) {
      lowest = save_sector_table(rdram, sector).save_count();
      data::next_save_sector(rdram) = sector;
    }
  }
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B154, scan_save_sectors)

int32_t write_game_save(guest::Rdram rdram, int32_t slot) {
  const GameStatusRecord status = game_status(rdram);
  call::scan_save_sectors(rdram);
  status.save_slot() = static_cast<uint8_t>(slot);
  call::build_game_save(rdram);
  const GameSaveRecord record = game_save(rdram);
  call::copy_string(rdram, record.magic(), data::kSaveMagic);
  record.slot() = slot;
  status.save_count() += 1;
  record.save_count() = status.save_count();
  seal(record, [&] { return call::save_record_checksum(rdram, record); });
  const int32_t sector = data::next_save_sector(rdram);
  const bool erased = call::flash_erase_sector(rdram, sector) != 0;
  const bool written = call::flash_write(rdram, sector, record.address(), GameSaveRecord::kSize) != 0;
  return erased && written ? 1 : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B374, write_game_save)

int32_t load_game_save(guest::Rdram rdram, int32_t slot) {
  const GameStatusRecord status = game_status(rdram);
  status.save_slot() = static_cast<uint8_t>(slot);
  call::scan_save_sectors(rdram);
  const int32_t sector = save_slot_table(rdram, slot).sector();
  if (sector == kNoCopy)
    return 0;
  const GameSaveRecord loaded = save_scan_buffer(rdram);
  call::flash_read(rdram, sector, loaded.address(), GameSaveRecord::kSize);
  if (call::save_record_valid(rdram, loaded) == 0 || slot_of(loaded) != slot)
    return 0;
  const GameSaveRecord record = game_save(rdram);
  call::copy_bytes(rdram, record.address(), loaded.address(), GameSaveRecord::kSize);
  if (status.save_count() < record.save_count())
    status.save_count() = record.save_count();
  call::apply_game_save(rdram);
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B2D0, load_game_save)

// Every sector whose last validated record belonged to the slot, older copies included.
void delete_game_save(guest::Rdram rdram, int32_t slot) {
  call::scan_save_sectors(rdram);
  for (int32_t sector = 0; sector < kSaveSectors; ++sector) {
    if (save_sector_table(rdram, sector).slot() == slot)
      call::flash_erase_sector(rdram, sector);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B42C, delete_game_save)

// The working copy into the game state. The four status bytes the save carries are not
// restored: three are cleared and the music is switched on.
void apply_game_save(guest::Rdram rdram) {
  const GameSaveRecord record = game_save(rdram);
  const GameStatusRecord status = game_status(rdram);
  call::copy_bytes(rdram, player_stats(rdram).address(), record.player_data(), GameSaveRecord::kPlayerDataSize);
  status.area() = record.area();
  status.room() = record.room();
  status.entry() = record.entry();
  for (int32_t i = 0; i < 3; ++i)
    status.saved_halfword(i) = record.saved_halfword(i);
  call::copy_bytes(rdram, kEncounterSavedBytes, record.encounter_bytes(), GameSaveRecord::kEncounterBytes);
  call::copy_bytes(rdram, save_summaries(rdram, status.save_slot()).address(), record.summary().address(),
                   SaveSummary::kSize);
  status.saved_flag_74() = 0;
  status.saved_flag_76() = 0;
  status.saved_flag_77() = 0;
  status.music_enabled() = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B490, apply_game_save)

void build_game_save_alt(guest::Rdram rdram) {
  game_status(rdram).entry() = 10;
  call::build_game_save(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B608, build_game_save_alt)

// The game state into the working copy, with the current slot's summary refreshed.
void build_game_save(guest::Rdram rdram) {
  const GameSaveRecord record = game_save(rdram);
  const GameStatusRecord status = game_status(rdram);
  const PlayerStatsRecord player = player_stats(rdram);
  call::copy_bytes(rdram, record.player_data(), player.address(), GameSaveRecord::kPlayerDataSize);
  record.area() = status.area();
  record.room() = status.room();
  record.entry() = status.entry();
  for (int32_t i = 0; i < 3; ++i)
    record.saved_halfword(i) = status.saved_halfword(i);
  call::copy_bytes(rdram, record.encounter_bytes(), kEncounterSavedBytes, GameSaveRecord::kEncounterBytes);
  record.saved_flag_74() = status.saved_flag_74();
  record.saved_flag_76() = status.saved_flag_76();
  record.saved_flag_77() = status.saved_flag_77();
  record.music_enabled() = status.music_enabled();
  const SaveSummary summary = save_summaries(rdram, status.save_slot());
  summary.play_time() = static_cast<uint32_t>(player.play_time().get());
  summary.story_stage() = static_cast<uint8_t>(call::story_progress_stage(rdram));
  summary.level() = static_cast<uint8_t>(player.level().get());
  call::copy_bytes(rdram, record.summary().address(), summary.address(), SaveSummary::kSize);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002B630, build_game_save)

}  // namespace game
