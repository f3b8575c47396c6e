#pragma once

// The registered games and the cartridge image. The front end registers the game it
// supports, validates and installs the player's ROM image as
// <configuration folder>/<game id>.z64; the boot loads that copy as the image every
// cartridge read uses.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "recomp/context.h"

namespace recomp {

enum class SaveType : uint32_t {
  None = 0,
  Eep4k = 1,   // EEPROM, 512 bytes
  Eep16k = 2,  // EEPROM, 2048 bytes
  Sram = 3,    // 0x8000 bytes
  Flash = 4,   // 0x20000 bytes
  AllowAll = 5,
};

struct RegisteredGame {
  uint64_t rom_digest;        // XXH3-64 (seed 0) of the whole big-endian image
  std::string internal_name;  // compared with the image's header bytes from 0x20
  std::string game_id;        // registry key and stem of the installed file name
  std::string mod_game_id;    // empty: no mod code is loaded for the game
  SaveType save_type;
  bool is_enabled;  // identification flag; no result depends on it
  uint64_t entry_address;
  recomp_func_t* entry;
  recomp_func_t* thread_init;  // run before every guest thread's code, or null
  recomp_func_t* on_init;      // run once during boot, or null
  // Whether the game's code is compressed in the cartridge image, and the routine that
  // makes the uncompressed image (may be null); hooked functions are recompiled from it.
  bool code_compressed = false;
  std::vector<uint8_t> (*decompress)(std::span<const uint8_t> rom) = nullptr;
};

// The digest configured for the supported release at build time (VELT_ROM_DIGEST).
uint64_t configured_rom_digest();

// An existing game id keeps its first record. Always true.
bool register_game(const RegisteredGame& game);
std::optional<RegisteredGame> find_game(const std::string& game_id);
std::vector<RegisteredGame> registered_games();

enum class RomCheckResult : int {
  Valid = 0,           // the converted image was written to <configuration folder>/<game id>.z64
  FileUnreadable = 1,  // the file could not be read or is empty
  NotARom = 2,         // shorter than 4 bytes, or the first bytes match no known byte order
  WrongGame = 3,       // a cartridge image, but not of the registered game
  WrongVersion = 5,    // the registered game's internal name, but another digest
  UnknownGameId = 6,   // nothing is registered under that id
};

// A Valid image whose copy could not be written (a read-only or full folder) leaves
// the system's reason in `install_error` when it is given.
RomCheckResult check_and_install_rom(const std::filesystem::path& path, const std::string& game_id,
                                     std::string* install_error = nullptr);

// Reads the installed copy; when its digest matches it becomes the cartridge image.
// A copy that does not match is deleted. False also for an unregistered id.
bool load_stored_rom(const std::string& game_id);
// The same check without keeping the image; a mismatching copy is deleted.
bool check_installed_rom(const RegisteredGame& game);
// The installed copy's path, <configuration folder>/<game id>.z64.
std::filesystem::path installed_rom_path(const std::string& game_id);
// Whether the game's installed copy matched when the runtime started.
bool installed_rom_matched(const std::string& game_id);
void note_installed_rom_matched(const std::string& game_id);

// The cartridge image, byte i at ROM offset i (big-endian); empty before the boot.
std::span<const uint8_t> rom_image();
bool is_rom_loaded();

// Byte orders of an image, from its first four bytes.
enum class RomByteOrder : int { BigEndian = 0, LittleEndianWords = 1, ByteSwapped = 2, Unknown = 3 };
RomByteOrder detect_byte_order(std::span<const uint8_t> image);
// Moves byte j of every 32-bit word to position j ^ pattern (3: reverse the words,
// 1: swap the halfwords). A trailing partial word is left as it is.
void convert_byte_order(std::span<uint8_t> image, uint32_t pattern);
bool digest_matches(std::span<const uint8_t> image, uint64_t digest);

// The largest image a cartridge can be: the console's cartridge window, 0x10000000 to
// 0x1FBFFFFF. A larger file is no cartridge image and is never read.
inline constexpr uint64_t kMaxCartridgeSize = 0x0FC00000;

// The whole file, or an empty array when it is no regular file, is larger than
// `max_size`, or cannot be read whole.
std::vector<uint8_t> read_whole_file(const std::filesystem::path& path, uint64_t max_size = UINT64_MAX);
// One part through replace_file: the name holds the old or the new bytes, never a part.
bool write_whole_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace recomp
