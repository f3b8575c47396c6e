#pragma once

// The mod manager's JSON files (the mod list and the per-mod configuration files):
// read with a fall-back to the ".bak" copy, written through the safe-write protocol in
// one written form (four spaces of indentation, keys in byte order, no line end after
// the last brace).

#include <filesystem>
#include <nlohmann/json.hpp>

namespace recomp::mods {

// Parses the first JSON value of the file (text after it is not looked at); false
// when the file cannot be opened or holds no valid value.
bool parse_json_stream(const std::filesystem::path& path, nlohmann::json& value);
// The file, else its ".bak" copy.
bool parse_json_with_backup(const std::filesystem::path& path, nlohmann::json& value);
// Writes `value` to the ".temp" name, then commits it over the file; false when the
// new content is not in place (the old file and its backup then stay).
bool write_json_file(const std::filesystem::path& path, const nlohmann::json& value);

}  // namespace recomp::mods
