/*
 * Turns mod settings and the list of enabled mods into JSON files and back. Reading goes through a
 * parser that can fall back on a backup, then checks the shape of the document and keeps the
 * values that match the mod's schema. Writing applies the same schema, so a value of the wrong
 * kind is left out instead of being stored. Enum settings are held in memory as an index but
 * written as the option's text, which keeps a file meaningful when a mod reorders its choices. The
 * file name helpers decide whether a mod's id can become a name on disk.
 */
#include "recomp/mods/mod_config.h"

#include <algorithm>

#include "json_files.h"

namespace recomp::mods {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The strings of a JSON array, or nothing when it is not an array of strings only.
std::optional<std::vector<std::string>> string_array(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_array())
    return std::nullopt;
  std::vector<std::string> items;
  for (const json& item : *it) {
    // One element of another type discards the whole array, so callers get either the full list or
    // nothing.
    if (!item.is_string())
      return std::nullopt;
    items.push_back(item.get<std::string>());
  }
  return items;
}

// The option an id names: the first of the schema's options with that id.
const ModConfigOption* option_named(const ModConfigSchema& schema, const std::string& id) {
  auto it = schema.options_by_id.find(id);
  return it == schema.options_by_id.end() ? nullptr : &schema.options[it->second];
}

}  // namespace

// The suffix is appended as it stands, with no separator added: 1, 2, 3 and "-beta" give
// "1.2.3-beta".
std::string version_to_string(const Version& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch) +
         version.suffix;
}

bool is_plain_file_name(const std::string& text) {
  if (text.empty() || text == "." || text == "..")
    return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would fall below 0x20, so UTF-8
    // names would be refused without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

std::optional<fs::path> mod_config_file_name(const std::string& mod_id) {
  if (!is_plain_file_name(mod_id))
    return std::nullopt;
  return fs::path(mod_id + ".json");
}

// An enum option takes a uint32_t below its number of choices: with three choices, 2 fits and 3
// does not. Number options take a double, and the remaining kind takes a string.
bool config_value_fits(const ModConfigOption& option, const ModConfigValue& value) {
  if (const auto* choices = std::get_if<ModConfigOptionEnum>(&option.type_data)) {
    const auto* index = std::get_if<uint32_t>(&value);
    return index != nullptr && *index < choices->options.size();
  }
  if (std::holds_alternative<ModConfigOptionNumber>(option.type_data))
    return std::holds_alternative<double>(value);
  return std::holds_alternative<std::string>(value);
}

// Merges into `values` and does not clear it, so an option that is missing or has the wrong type
// keeps the value the caller put there. False means the file as a whole was unusable, and `values`
// is then untouched.
bool read_mod_config_file(const fs::path& path, const std::string& mod_id, ModConfigValues& values,
                          const ModConfigSchema& schema) {
  json file;
  if (!parse_json_with_backup(path, file) || !file.is_object())
    return false;
  auto id = file.find("mod_id");
  if (id == file.end() || !id->is_string() || id->get<std::string>() != mod_id)
    return false;
  auto storage = file.find("storage");
  if (storage == file.end() || !storage->is_object())
    return false;
  for (const ModConfigOption& option : schema.options) {
    // A later option that repeats an id is not the option that id names: its kind
    // may differ, and a value of its kind would break the stored values' kinds.
    if (option_named(schema, option.id) != &option)
      continue;
    auto member = storage->find(option.id);
    if (member == storage->end())
      continue;
    if (const auto* choices = std::get_if<ModConfigOptionEnum>(&option.type_data)) {
      if (!member->is_string())
        continue;
      // The stored text is turned back into its position: with choices "Low", "High", the text
      // "High" gives 1. Text that is no longer among the choices is ignored.
      auto choice = std::find(choices->options.begin(), choices->options.end(), member->get<std::string>());
      if (choice != choices->options.end())
        values[option.id] = static_cast<uint32_t>(choice - choices->options.begin());
    } else if (std::holds_alternative<ModConfigOptionNumber>(option.type_data)) {
      if (member->is_number())
        values[option.id] = member->get<double>();
    } else if (member->is_string()) {
      values[option.id] = member->get<std::string>();
    }
  }
  return true;
}

bool write_mod_config_file(const fs::path& path, const std::string& mod_id, const Version& mod_version,
                           const ModConfigValues& values, const ModConfigSchema& schema) {
  json file = {{"mod_id", mod_id},
               {"mod_version", version_to_string(mod_version)},
               {"recomp_version", version_to_string(project_version())},
               {"storage", nullptr}};
  json& storage = file["storage"];
  for (const auto& [id, value] : values) {
    const ModConfigOption* option = option_named(schema, id);
    // This check has to come before the lookup below, which uses the value as an index into the
    // choices without testing it again.
    if (option == nullptr || !config_value_fits(*option, value))
      continue;
    if (const auto* choices = std::get_if<ModConfigOptionEnum>(&option->type_data))
      storage[id] = choices->options[std::get<uint32_t>(value)];
    else if (const auto* number = std::get_if<double>(&value))
      storage[id] = *number;
    else
      storage[id] = std::get<std::string>(value);
  }
  return write_json_file(path, file);
}

bool read_mod_list_file(const fs::path& path, ModList& list) {
  // Cleared before parsing, so a failed read leaves an empty list and not the caller's earlier
  // one.
  list = {};
  json file;
  if (!parse_json_with_backup(path, file))
    return false;
  // Each key is optional by itself: a missing or malformed "mod_order" leaves the order empty
  // while "enabled_mods" is still taken. A document that parses but is no object counts as a
  // successful read of an empty list.
  if (file.is_object()) {
    if (auto enabled = string_array(file, "enabled_mods"))
      list.enabled.insert(enabled->begin(), enabled->end());
    if (auto order = string_array(file, "mod_order"))
      list.order = std::move(*order);
  }
  return true;
}

bool write_mod_list_file(const fs::path& path, const std::set<std::string>& enabled,
                         const std::vector<std::string>& order) {
  const json file = {{"enabled_mods", enabled}, {"mod_order", order}};
  return write_json_file(path, file);
}

}  // namespace recomp::mods
