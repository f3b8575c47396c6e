#pragma once

// A mod package's manifest, "mod.json", and the configuration schema it declares.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "recomp/mods/file_handles.h"
#include "recomp/mods/mod_failures.h"
#include "recomp/version.h"

namespace recomp::mods {

enum class ModConfigOptionType : int32_t { Enum = 1, Number = 2, String = 3 };

struct ModConfigOptionEnum {
  std::vector<std::string> options;
  uint32_t default_value = 0;
};

struct ModConfigOptionNumber {
  double min = 0, max = 0, step = 0;
  int32_t precision = 0;
  bool percent = false;
  double default_value = 0;
};

struct ModConfigOptionString {
  std::string default_value;
};

struct ModConfigOption {
  std::string id;
  std::string name;
  std::string description;
  ModConfigOptionType type;
  std::variant<ModConfigOptionEnum, ModConfigOptionNumber, ModConfigOptionString> type_data;
};

struct ModConfigSchema {
  std::vector<ModConfigOption> options;
  std::map<std::string, size_t> options_by_id;  // the first option of an id
};

struct ModDependency {
  std::string mod_id;
  Version version;
  bool optional = false;
};

struct ModNativeLibrary {
  std::string name;
  std::vector<std::string> exports;
};

struct ModDescription {
  std::filesystem::path mod_root_path;  // empty for a package held in memory
  std::vector<std::string> game_ids;
  std::string mod_id;
  std::string display_name;
  std::string description;
  std::string short_description;
  std::vector<std::string> authors;
  std::vector<ModDependency> dependencies;  // required ones first, then optional ones
  std::map<std::string, size_t> dependencies_by_id;
  ModConfigSchema config_schema;
  Version minimum_recomp_version;
  Version version;
  bool enabled_by_default = true;
  std::vector<ModNativeLibrary> native_libraries;  // in the order of their names
  std::unique_ptr<ModFileHandle> file_handle;
};

// Reads a manifest into `description`; the first failure ends the reading and names
// what was wrong in `parameter`.
ModOpenFailure parse_mod_manifest(std::string_view bytes, ModDescription& description, std::string& parameter);

// The description of a package that has no manifest (only for container types that
// do not require one): named after its file name without the last extension, for
// every mod game in `game_ids`, by "Unknown", version 0.0.0. The root path and the
// file handle are kept.
void describe_package_without_manifest(ModDescription& description, std::vector<std::string> game_ids);

}  // namespace recomp::mods
