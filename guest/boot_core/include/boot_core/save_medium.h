#pragma once

// The game's whole use of the cartridge's flash memory (pages of 128 bytes, sectors of
// 128 pages): sectors 0 to 5 hold game saves for four slots in rotation, so that a new
// save never overwrites the newest copy of any slot, and sectors 6 and 7 hold the two
// copies of the global settings record. Reading picks, per slot, the valid copy with
// the highest save count; a copy that fails its check is never used.

#include "data/boot_core.h"
#include "game_data/game_save.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr uint32_t kFlashPageSize = 128;
inline constexpr uint32_t kFlashSectorPages = 128;
inline constexpr int32_t kSaveSlots = 4;
inline constexpr int32_t kSaveSectors = 6;
inline constexpr int32_t kSettingsSectors[2] = {6, 7};

// The newest valid copy of a slot; {-1, -1} when it has none.
struct SaveSlotEntry : guest::Record<SaveSlotEntry, 0x8> {
  using Record::Record;
  GUEST_FIELD(int32_t, sector, 0x0);
  GUEST_FIELD(int32_t, save_count, 0x4);
};
// What a sector held when it last validated (zero after start-up).
struct SaveSectorEntry : guest::Record<SaveSectorEntry, 0x8> {
  using Record::Record;
  GUEST_FIELD(int32_t, slot, 0x0);
  GUEST_FIELD(int32_t, save_count, 0x4);
};

inline constexpr guest::GlobalRecord<GameSaveRecord> save_scan_buffer{0x8009A6B0};
inline constexpr guest::GlobalRecordArray<SaveSlotEntry, kSaveSlots> save_slot_table{0x8009BA30};
inline constexpr guest::GlobalRecordArray<SaveSectorEntry, kSaveSectors> save_sector_table{0x8009BA50};
GUEST_DATA(guest::kNoSection, 0x8009BA80, next_save_sector, guest::Global<int32_t>)

// The flash. Reads and writes move whole pages; the results report whether the flash
// took every page (1) or refused one (0).
void flash_init(guest::Rdram rdram);
int32_t flash_read(guest::Rdram rdram, int32_t sector, guest::addr_t destination, uint32_t length);
int32_t flash_write(guest::Rdram rdram, int32_t sector, guest::addr_t source, uint32_t length);
int32_t flash_erase_sector(guest::Rdram rdram, int32_t sector);

// The global settings record.
uint32_t settings_checksum(guest::Rdram rdram);
int32_t settings_valid(guest::Rdram rdram);
int32_t load_global_settings(guest::Rdram rdram);  // 1 loaded, 0 cleared
int32_t save_global_settings(guest::Rdram rdram);  // 1 saved, 0 a write failed

// Game saves.
uint32_t save_record_checksum(guest::Rdram rdram, GameSaveRecord record);
int32_t save_record_valid(guest::Rdram rdram, GameSaveRecord record);
int32_t scan_save_sectors(guest::Rdram rdram);
int32_t load_game_save(guest::Rdram rdram, int32_t slot);   // 1 loaded, 0 not
int32_t write_game_save(guest::Rdram rdram, int32_t slot);  // 1 saved, 0 a write failed
void delete_game_save(guest::Rdram rdram, int32_t slot);
void apply_game_save(guest::Rdram rdram);
void build_game_save_alt(guest::Rdram rdram);
void build_game_save(guest::Rdram rdram);

}  // namespace game
