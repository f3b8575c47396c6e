/*
 * Keeps the registered games and the cartridge image in memory, and manages the copy of the ROM in
 * the config folder. A game must be registered first; check_and_install_rom then normalizes a
 * chosen file, compares its digest and stores it, and load_stored_rom reads that copy back,
 * verifies it again and makes it the image that rom_image returns. One mutex guards the registry
 * and the set of matched ids, but not the image.
 */
#include "recomp/rom.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <xxhash.h>

#include "recomp/config_folder.h"
#include "recomp/mods/mod_calls.h"
#include "recomp/safe_file.h"

namespace recomp {

namespace fs = std::filesystem;

namespace {

std::mutex registry_mutex;
std::map<std::string, RegisteredGame> registry;
std::set<std::string> matched_games;
// Spans from rom_image point into this vector, so they must not be kept across a load_stored_rom
// that replaces it.
std::vector<uint8_t> cartridge;

constexpr uint32_t kNameOffset = 0x20;

struct ByteOrderRow {
  uint8_t first[4];
  RomByteOrder order;
  uint32_t pattern;  // byte j of a word moves to j ^ pattern
};
// check_and_install_rom indexes this table with the enum value, so the rows must stay in the order
// of RomByteOrder. In the last row pattern 1 swaps neighbours: 37 80 40 12 becomes 80 37 12 40.
constexpr ByteOrderRow kByteOrders[] = {
    {{0x80, 0x37, 0x12, 0x40}, RomByteOrder::BigEndian, 0},
    {{0x40, 0x12, 0x37, 0x80}, RomByteOrder::LittleEndianWords, 3},
    {{0x37, 0x80, 0x40, 0x12}, RomByteOrder::ByteSwapped, 1},
};

// Expects an image already in big-endian order. The size is tested against the offset first, so
// the subtraction cannot wrap; only the name's own length is compared, not what follows it.
bool has_internal_name(std::span<const uint8_t> image, const std::string& name) {
  if (image.size() < kNameOffset || image.size() - kNameOffset < name.size())
    return false;
  return std::equal(name.begin(), name.end(), image.begin() + kNameOffset,
                    [](char c, uint8_t byte) { return static_cast<uint8_t>(c) == byte; });
}

// Reads the installed copy and compares it; a copy that does not match is deleted
// (throwing "remove" when that fails).
std::vector<uint8_t> read_matching_copy(const RegisteredGame& game) {
  const fs::path path = installed_rom_path(game.game_id);
  std::vector<uint8_t> image = read_whole_file(path);
  // A missing, empty or unreadable file gives an empty image, which never matches, so it takes
  // this branch too; hence the existence test before the removal.
  if (!digest_matches(image, game.rom_digest)) {
    std::error_code error;
    if (fs::exists(path, error))
      fs::remove(path);
    return {};
  }
  return image;
}

}  // namespace

bool register_game(const RegisteredGame& game) {
  {
    // The lock ends with this block, so mods::add_mod_game runs without it. A second registration
    // under the same id keeps the first entry, and the function still returns true.
    std::lock_guard lock(registry_mutex);
    registry.try_emplace(game.game_id, game);
  }
  if (!game.mod_game_id.empty())
    mods::add_mod_game(game.mod_game_id);
  return true;
}

std::optional<RegisteredGame> find_game(const std::string& game_id) {
  std::lock_guard lock(registry_mutex);
  auto it = registry.find(game_id);
  if (it == registry.end())
    return std::nullopt;
  // Returns a copy, which stays usable after the lock is released.
  return it->second;
}

std::vector<RegisteredGame> registered_games() {
  std::lock_guard lock(registry_mutex);
  std::vector<RegisteredGame> games;
  for (const auto& [id, game] : registry)
    games.push_back(game);
  return games;
}

RomByteOrder detect_byte_order(std::span<const uint8_t> image) {
  if (image.size() < 4)
    return RomByteOrder::Unknown;
  for (const ByteOrderRow& row : kByteOrders) {
    if (std::equal(row.first, row.first + 4, image.begin()))
      return row.order;
  }
  return RomByteOrder::Unknown;
}

void convert_byte_order(std::span<uint8_t> image, uint32_t pattern) {
  if (pattern == 0)
    return;
  for (size_t word = 0; word + 4 <= image.size(); word += 4) {
    // The word is gathered in a temporary because source and target overlap. With pattern 3, bytes
    // 0, 1, 2, 3 move to 3, 2, 1, 0; a tail shorter than a word is left alone.
    uint8_t bytes[4];
    for (uint32_t j = 0; j < 4; ++j)
      bytes[j ^ pattern] = image[word + j];
    std::copy(bytes, bytes + 4, image.begin() + static_cast<std::ptrdiff_t>(word));
  }
}

bool digest_matches(std::span<const uint8_t> image, uint64_t digest) {
  return !image.empty() && XXH3_64bits(image.data(), image.size()) == digest;
}

RomCheckResult check_and_install_rom(const fs::path& path, const std::string& game_id) {
  const std::optional<RegisteredGame> game = find_game(game_id);
  if (!game)
    return RomCheckResult::UnknownGameId;
  std::vector<uint8_t> image = read_whole_file(path);
  if (image.empty())
    return RomCheckResult::FileUnreadable;
  // Zero-pads to whole words so that the conversion reaches the last byte: 5 bytes become 8, while
  // 8 stay 8. The digest is taken over the padded, converted image.
  image.resize((image.size() + 3) & ~size_t{3}, 0);
  const RomByteOrder order = detect_byte_order(image);
  if (order == RomByteOrder::Unknown)
    return RomCheckResult::NotARom;
  convert_byte_order(image, kByteOrders[static_cast<int>(order)].pattern);
  if (digest_matches(image, game->rom_digest)) {
    // The front end confirms the copy with load_stored_rom; a failed write shows there.
    write_whole_file(installed_rom_path(game_id), image);
    return RomCheckResult::Valid;
  }
  // The name only sorts the failure: the right name with another digest means a different version
  // of the same game.
  return has_internal_name(image, game->internal_name) ? RomCheckResult::WrongVersion : RomCheckResult::WrongGame;
}

bool load_stored_rom(const std::string& game_id) {
  const std::optional<RegisteredGame> game = find_game(game_id);
  if (!game)
    return false;
  std::vector<uint8_t> image = read_matching_copy(*game);
  if (image.empty())
    return false;
  // Reached only with a verified image, so a failed load leaves the previous one in place.
  cartridge = std::move(image);
  return true;
}

// Reads and hashes the whole file on each call, and deletes a copy that does not match.
bool check_installed_rom(const RegisteredGame& game) { return !read_matching_copy(game).empty(); }

fs::path installed_rom_path(const std::string& game_id) { return config_folder() / (game_id + ".z64"); }

bool installed_rom_matched(const std::string& game_id) {
  std::lock_guard lock(registry_mutex);
  return matched_games.count(game_id) != 0;
}

// Only records the id; the file is not looked at, and nothing here removes an id again.
void note_installed_rom_matched(const std::string& game_id) {
  std::lock_guard lock(registry_mutex);
  matched_games.insert(game_id);
}

std::span<const uint8_t> rom_image() { return cartridge; }
bool is_rom_loaded() { return !cartridge.empty(); }

std::vector<uint8_t> read_whole_file(const fs::path& path) {
  // Opening at the end lets tellg give the size; the seek back to 0 must come before the read.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file.is_open())
    return {};
  const std::streamoff size = file.tellg();
  if (size <= 0)
    return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
    return {};
  return bytes;
}

bool write_whole_file(const fs::path& path, std::span<const uint8_t> bytes) { return replace_file(path, {bytes}); }

}  // namespace recomp
