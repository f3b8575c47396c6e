#pragma once

// Per-mod configuration values and their files, <mod_config>/<mod id>.json, and the
// mod list file, mods.json: which mods the user enabled and the load order.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "recomp/mods/manifest.h"
#include "recomp/version.h"

namespace recomp::mods {

// none, an Enum's choice index, a Number, a String. None is what a query answers for
// an unknown option and is never stored.
using ModConfigValue = std::variant<std::monostate, uint32_t, double, std::string>;
using ModConfigValues = std::map<std::string, ModConfigValue>;

// "1.2.3" and the suffix as stored ("1.2.3-beta").
std::string version_to_string(const Version& version);

// Whether a text from a mod can name a file directly inside a folder: not empty, not
// "." or "..", no path separator and no control character.
bool is_plain_file_name(const std::string& text);
// The mod's configuration file name, "<mod id>.json", or nothing when the id is no
// plain file name. Such a mod keeps its defaults and is never saved.
std::optional<std::filesystem::path> mod_config_file_name(const std::string& mod_id);

// Whether `value` may be stored for `option`: an Enum index below the number of its
// choices, a double for a Number, a string for a String.
bool config_value_fits(const ModConfigOption& option, const ModConfigValue& value);

// Reads the values the file (or its ".bak" copy) holds for the schema's options into
// `values`; false when neither is a configuration file of `mod_id`.
bool read_mod_config_file(const std::filesystem::path& path, const std::string& mod_id, ModConfigValues& values,
                          const ModConfigSchema& schema);
bool write_mod_config_file(const std::filesystem::path& path, const std::string& mod_id, const Version& mod_version,
                           const ModConfigValues& values, const ModConfigSchema& schema);

struct ModList {
  std::set<std::string> enabled;
  std::vector<std::string> order;
};
// The file, else its ".bak" copy; false (and an empty list) when neither parses.
bool read_mod_list_file(const std::filesystem::path& path, ModList& list);
bool write_mod_list_file(const std::filesystem::path& path, const std::set<std::string>& enabled,
                         const std::vector<std::string>& order);

}  // namespace recomp::mods
