#include "json_files.h"

#include <cstdio>
#include <fstream>

#include "platform/bounded_json.h"
#include "platform/safe_file.h"

namespace recomp::mods {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Far above any mod list or configuration file (a few kilobytes), far below what a
// value that size costs in memory.
constexpr uintmax_t kMaxJsonFileSize = uintmax_t{16} << 20;

}  // namespace

bool parse_json_stream(const fs::path& path, json& value) {
  // A folder (or anything but a file) in the file's place holds no value.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status))
    return false;
  if (!fs::is_regular_file(status)) {
    std::fprintf(stderr, "[WARN] %s is not a file; it is not read.\n", path.c_str());
    return false;
  }
  if (const uintmax_t size = fs::file_size(path, error); !error && size > kMaxJsonFileSize) {
    std::fprintf(stderr, "[WARN] %s is larger than %ju bytes; it is not read.\n", path.c_str(), kMaxJsonFileSize);
    return false;
  }
  std::ifstream stream(path, std::ios::in);
  if (!stream.is_open())
    return false;
  // One value is read and what follows it is left unread; a read that fails partway
  // (an unreadable file) is no value either.
  return platform::json::parse_first_bounded(stream, value);
}

bool parse_json_with_backup(const fs::path& path, json& value) {
  return parse_json_stream(path, value) || parse_json_stream(platform::files::backup_path(path), value);
}

bool write_json_file(const fs::path& path, const json& value) {
  // Strings came from parsed JSON, so they are valid UTF-8; replacing anything that
  // is not keeps the saver thread from ever throwing.
  const std::string text = value.dump(4, ' ', false, json::error_handler_t::replace);
  std::string why;
  if (platform::files::write_file_with_backup(path, {{reinterpret_cast<const uint8_t*>(text.data()), text.size()}},
                                              &why))
    return true;
  std::fprintf(stderr, "Could not save the mod configuration: %s\n", why.c_str());
  return false;
}

}  // namespace recomp::mods
