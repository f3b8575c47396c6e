#include "json_files.h"

#include <fstream>

#include "recomp/safe_file.h"

namespace recomp::mods {

namespace fs = std::filesystem;
using json = nlohmann::json;

bool parse_json_stream(const fs::path& path, json& value) {
  std::ifstream stream(path, std::ios::in);
  if (!stream.is_open())
    return false;
  try {
    // The stream operator reads one value and leaves what follows it unread.
    stream >> value;
  } catch (const json::exception&) {
    return false;
  }
  return true;
}

bool parse_json_with_backup(const fs::path& path, json& value) {
  return parse_json_stream(path, value) || parse_json_stream(backup_path(path), value);
}

bool write_json_file(const fs::path& path, const json& value) {
  // Strings came from parsed JSON, so they are valid UTF-8; replacing anything that
  // is not keeps the saver thread from ever throwing.
  const std::string text = value.dump(4, ' ', false, json::error_handler_t::replace);
  return write_file_with_backup(path, {{reinterpret_cast<const uint8_t*>(text.data()), text.size()}});
}

}  // namespace recomp::mods
