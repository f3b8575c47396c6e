// Per-mod configuration files and mod list files with any bytes: reading ends with
// values or none, the same each time, and every value read is one its option can hold
// (an Enum index below its choice count, a Number, a String), judged by the option an
// id names: the first of two options that share an id.

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/testing/temp_folder.h"
#include "recomp/mods/manifest.h"
#include "recomp/mods/mod_config.h"

namespace {

using namespace recomp::mods;

ModConfigSchema make_schema() {
  const std::string text = R"({"game_id": "g", "id": "m", "display_name": "M", "version": "1.0.0", "authors": [],
      "minimum_recomp_version": "0.1.0", "config_schema": {"options": [
    {"id": "quality", "name": "Q", "type": "Enum", "options": ["Low", "High", "Ultra"], "default": "Ultra"},
    {"id": "speed", "name": "S", "type": "Number", "min": 0, "max": 10, "default": 2.5},
    {"id": "title", "name": "T", "type": "String", "default": "hello"},
    {"id": "quality", "name": "Q again", "type": "Number"}]}})";
  ModDescription description;
  std::string parameter;
  if (parse_mod_manifest(text, description, parameter) != ModOpenFailure::Good)
    std::abort();
  return description.config_schema;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const platform::testing::TempFolder folder;
  static const ModConfigSchema schema = make_schema();
  const std::filesystem::path path = folder / "m.json";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  ModConfigValues values, again;
  const bool read = read_mod_config_file(path, "m", values, schema);
  if (read_mod_config_file(path, "m", again, schema) != read || again != values || (!read && !values.empty()))
    std::abort();
  for (const auto& [id, value] : values) {
    const auto option = schema.options_by_id.find(id);
    if (option == schema.options_by_id.end() || !config_value_fits(schema.options[option->second], value))
      std::abort();
  }

  ModList list, list_again;
  if (read_mod_list_file(path, list) != read_mod_list_file(path, list_again) || list.enabled != list_again.enabled ||
      list.order != list_again.order) {
    std::abort();
  }
  return 0;
}
