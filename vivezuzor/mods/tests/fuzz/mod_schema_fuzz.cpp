// Configuration schemas with any bytes, as the "config_schema" of an otherwise sound
// manifest: reading ends with Good or a failure, the same each time, and a schema that
// reads holds what its users rely on: every id names the first option that has it,
// every option's data is of its type, and an Enum's default is one of its choices.

#include <cstdlib>
#include <string>
#include <variant>

#include "recomp/mods/manifest.h"

namespace {

using namespace recomp::mods;

bool schema_holds(const ModConfigSchema& schema) {
  for (size_t i = 0; i < schema.options.size(); ++i) {
    const ModConfigOption& option = schema.options[i];
    const auto named = schema.options_by_id.find(option.id);
    if (named == schema.options_by_id.end() || named->second > i || schema.options[named->second].id != option.id)
      return false;
    if (static_cast<size_t>(option.type) != option.type_data.index() + 1)
      return false;
    if (const auto* choices = std::get_if<ModConfigOptionEnum>(&option.type_data)) {
      if (choices->default_value != 0 && choices->default_value >= choices->options.size())
        return false;
    }
  }
  return schema.options_by_id.size() <= schema.options.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = R"({"game_id": "g", "id": "m", "display_name": "M", "version": "1.0.0", "authors": [],
      "minimum_recomp_version": "0.1.0", "config_schema": )" +
                           std::string(reinterpret_cast<const char*>(data), size) + "}";
  ModDescription description, again;
  std::string parameter, again_parameter;
  const ModOpenFailure result = parse_mod_manifest(text, description, parameter);
  if (parse_mod_manifest(text, again, again_parameter) != result || again_parameter != parameter)
    std::abort();
  if (result == ModOpenFailure::Good && !schema_holds(description.config_schema))
    std::abort();
  return 0;
}
