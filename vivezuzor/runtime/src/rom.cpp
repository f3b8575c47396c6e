#include "recomp/rom.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <xxhash.h>

#include "platform/folder_beneath.h"
#include "platform/safe_file.h"
#include "recomp/config_folder.h"

namespace recomp {

namespace fs = std::filesystem;

namespace {

// The registry and the cartridge are made once and never destroyed: the Game Start
// Thread finds its game in the one, and the guest's threads read the other (every
// cartridge transfer) while the process exits.
std::mutex registry_mutex;
std::map<std::string, RegisteredGame>& registry = *new std::map<std::string, RegisteredGame>;
std::set<std::string> matched_games;
std::vector<uint8_t>& cartridge = *new std::vector<uint8_t>;

constexpr uint32_t kNameOffset = 0x20;

struct ByteOrderRow {
  uint8_t first[4];
  RomByteOrder order;
  uint32_t pattern;  // byte j of a word moves to j ^ pattern
};
constexpr ByteOrderRow kByteOrders[] = {
    {{0x80, 0x37, 0x12, 0x40}, RomByteOrder::BigEndian, 0},
    {{0x40, 0x12, 0x37, 0x80}, RomByteOrder::LittleEndianWords, 3},
    {{0x37, 0x80, 0x40, 0x12}, RomByteOrder::ByteSwapped, 1},
};

bool has_internal_name(std::span<const uint8_t> image, const std::string& name) {
  if (image.size() < kNameOffset || image.size() - kNameOffset < name.size())
    return false;
  return std::equal(name.begin(), name.end(), image.begin() + kNameOffset,
                    [](char c, uint8_t byte) { return static_cast<uint8_t>(c) == byte; });
}

// Reads the installed copy and compares it; a copy that does not match is deleted.
// Whatever stands under the name (a folder the player made, a file that cannot be
// removed) is reported with the system's reason and read as no copy.
std::vector<uint8_t> read_matching_copy(const RegisteredGame& game) {
  const fs::path path = installed_rom_path(game.game_id);
  std::vector<uint8_t> image = read_whole_file(path, kMaxCartridgeSize);
  if (!digest_matches(image, game.rom_digest)) {
    std::error_code error;
    if (fs::symlink_status(path, error).type() != fs::file_type::not_found && !fs::remove(path, error) && error) {
      const std::string text =
          "[WARN] Could not remove the installed ROM copy " + path.string() + ": " + error.message();
      std::fprintf(stderr, "%s\n", text.c_str());
    }
    return {};
  }
  return image;
}

// The first four bytes of a regular file, or none when it is no regular file or
// cannot be read; `size` receives its size.
std::optional<std::array<uint8_t, 4>> read_first_word(const fs::path& path, uint64_t& size) {
  std::error_code error;
  if (!fs::is_regular_file(fs::status(path, error)))
    return std::nullopt;
  size = fs::file_size(path, error);
  if (error)
    return std::nullopt;
  std::array<uint8_t, 4> word{};
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open())
    return std::nullopt;
  file.read(reinterpret_cast<char*>(word.data()), static_cast<std::streamsize>(std::min<uint64_t>(size, 4)));
  if (file.bad())
    return std::nullopt;
  return word;
}

}  // namespace

bool register_game(const RegisteredGame& game) {
  {
    std::lock_guard lock(registry_mutex);
    registry.try_emplace(game.game_id, game);
  }
  return true;
}

std::optional<RegisteredGame> find_game(const std::string& game_id) {
  std::lock_guard lock(registry_mutex);
  auto it = registry.find(game_id);
  if (it == registry.end())
    return std::nullopt;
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
    uint8_t bytes[4];
    for (uint32_t j = 0; j < 4; ++j)
      bytes[j ^ pattern] = image[word + j];
    std::copy(bytes, bytes + 4, image.begin() + static_cast<std::ptrdiff_t>(word));
  }
}

bool digest_matches(std::span<const uint8_t> image, uint64_t digest) {
  return !image.empty() && XXH3_64bits(image.data(), image.size()) == digest;
}

RomCheckResult check_and_install_rom(const fs::path& path, const std::string& game_id, std::string* install_error) {
  const std::optional<RegisteredGame> game = find_game(game_id);
  if (!game)
    return RomCheckResult::UnknownGameId;
  // The byte order and the size are checked before the image is read, so that a
  // folder, a device or a file of many gigabytes costs one look at its first word.
  uint64_t size = 0;
  const std::optional<std::array<uint8_t, 4>> first = read_first_word(path, size);
  if (!first || size == 0)
    return RomCheckResult::FileUnreadable;
  const RomByteOrder order = size < 4 ? RomByteOrder::Unknown : detect_byte_order(*first);
  if (order == RomByteOrder::Unknown || size > kMaxCartridgeSize)
    return RomCheckResult::NotARom;
  std::vector<uint8_t> image = read_whole_file(path, kMaxCartridgeSize);
  if (image.empty())
    return RomCheckResult::FileUnreadable;
  image.resize((image.size() + 3) & ~size_t{3}, 0);
  if (detect_byte_order(image) != order)
    return RomCheckResult::NotARom;  // the file changed while it was read
  convert_byte_order(image, kByteOrders[static_cast<int>(order)].pattern);
  if (digest_matches(image, game->rom_digest)) {
    // The front end confirms the copy with load_stored_rom and tells the player when
    // it is missing; the reason goes to standard error here. The copy stays beneath the
    // user folder as every file written there does: a link at its name that leads out of
    // the folder (or nowhere, or to a folder) is replaced by the copy itself.
    std::string why, replaced_link;
    if (!platform::files::replace_file_beneath(config_folder(), installed_rom_path(game_id).filename(), {image}, &why,
                                               &replaced_link)) {
      std::fprintf(stderr, "[WARN] Could not install the ROM: %s\n", why.c_str());
      if (install_error != nullptr)
        *install_error = why;
    } else if (!replaced_link.empty()) {
      std::fprintf(stderr, "[WARN] %s\n", replaced_link.c_str());
    }
    return RomCheckResult::Valid;
  }
  return has_internal_name(image, game->internal_name) ? RomCheckResult::WrongVersion : RomCheckResult::WrongGame;
}

bool load_stored_rom(const std::string& game_id) {
  const std::optional<RegisteredGame> game = find_game(game_id);
  if (!game)
    return false;
  std::vector<uint8_t> image = read_matching_copy(*game);
  if (image.empty())
    return false;
  cartridge = std::move(image);
  return true;
}

bool check_installed_rom(const RegisteredGame& game) { return !read_matching_copy(game).empty(); }

fs::path installed_rom_path(const std::string& game_id) { return config_folder() / (game_id + ".z64"); }

bool installed_rom_matched(const std::string& game_id) {
  std::lock_guard lock(registry_mutex);
  return matched_games.count(game_id) != 0;
}

void note_installed_rom_matched(const std::string& game_id) {
  std::lock_guard lock(registry_mutex);
  matched_games.insert(game_id);
}

std::span<const uint8_t> rom_image() { return cartridge; }
bool is_rom_loaded() { return !cartridge.empty(); }

std::vector<uint8_t> read_whole_file(const fs::path& path, uint64_t max_size) {
  // A folder opens as a stream on some systems and reports an end position of 2^63.
  std::error_code error;
  if (!fs::is_regular_file(fs::status(path, error)))
    return {};
  const uint64_t size = fs::file_size(path, error);
  if (error || size == 0 || size > max_size || size > PTRDIFF_MAX)
    return {};
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open())
    return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
      file.peek() != std::ifstream::traits_type::eof()) {
    return {};
  }
  return bytes;
}

bool write_whole_file(const fs::path& path, std::span<const uint8_t> bytes) {
  return platform::files::replace_file(path, {bytes});
}

}  // namespace recomp
