/*
 * Turns the JSON text of a mod's manifest into a ModDescription, or fills in a stand-by
 * description for a package that has none. parse_mod_manifest parses the bytes once, then reads
 * the fields in a fixed order through KeyReader, handing dependencies and the configuration schema
 * to their own parsers. The first failure ends the whole parse: the READ macro passes it up, and
 * the shared `parameter` string tells which key or text caused it. Fields read before a failure
 * stay in the description, so a caller must not take a failed one as complete.
 */
#include "recomp/mods/manifest.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/bounded_json.h"

namespace recomp::mods {

namespace {

using json = nlohmann::json;
using Failure = ModOpenFailure;

// Typed reads of one object's keys. A missing required key gives `missing`, a key of
// the wrong JSON type gives `wrong_type`; both name the key.
class KeyReader {
 public:
  // The object and the parameter string are held by reference and must outlive the reader.
  KeyReader(const json& object, std::string& parameter, Failure missing, Failure wrong_type)
      : object_(object), parameter_(parameter), missing_(missing), wrong_type_(wrong_type) {}

  // A value that is not an object has no keys, so its first required key is reported as missing: a
  // schema option written as 5 fails on "id".
  const json* find(const char* key) const {
    if (!object_.is_object())
      return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  // Checks presence and type; a missing optional key reads as null with success.
  Failure check(const char* key, bool required, bool (json::*is_type)() const noexcept, const json*& out) const {
    // A key that is present with a JSON null is not absent: it fails the type test, even when the
    // key is optional.
    out = find(key);
    if (out == nullptr)
      return required ? fail(missing_, key) : Failure::Good;
    return ((*out).*is_type)() ? Failure::Good : fail(wrong_type_, key);
  }

  Failure string(const char* key, bool required, std::string& out) const {
    const json* value;
    // The early return covers both a failure and an absent optional key. In the second case `out`
    // is left untouched, so the default it already holds stands; the other readers do the same.
    if (Failure f = check(key, required, &json::is_string, value); f != Failure::Good || value == nullptr)
      return f;
    out = value->get<std::string>();
    return Failure::Good;
  }

  Failure string_list(const char* key, bool required, std::vector<std::string>& out) const {
    const json* value;
    if (Failure f = check(key, required, &json::is_array, value); f != Failure::Good || value == nullptr)
      return f;
    // The items are gathered aside so that a wrong one halfway through leaves `out` as it was.
    std::vector<std::string> items;
    for (const json& item : *value) {
      if (!item.is_string())
        return fail(wrong_type_, key);
      items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return Failure::Good;
  }

  Failure boolean(const char* key, bool& out) const {
    const json* value;
    if (Failure f = check(key, false, &json::is_boolean, value); f != Failure::Good || value == nullptr)
      return f;
    out = value->get<bool>();
    return Failure::Good;
  }

  Failure number(const char* key, double& out) const {
    const json* value;
    if (Failure f = check(key, false, &json::is_number, value); f != Failure::Good || value == nullptr)
      return f;
    out = value->get<double>();
    return Failure::Good;
  }

  // The type test accepts whole numbers only, so 2.0 is a wrong type.
  Failure integer(const char* key, int32_t& out) const {
    const json* value;
    if (Failure f = check(key, false, &json::is_number_integer, value); f != Failure::Good || value == nullptr)
      return f;
    // Keeps the low 32 bits of the number: 4294967295 is stored as -1. Non-negative numbers are
    // held as unsigned by the JSON library, hence the two reads.
    out = static_cast<int32_t>(value->is_number_unsigned() ? static_cast<uint32_t>(value->get<uint64_t>())
                                                           : static_cast<uint32_t>(value->get<int64_t>()));
    return Failure::Good;
  }

  Failure version(const char* key, Failure bad, Version& out) const {
    std::string text;
    if (Failure f = string(key, true, text); f != Failure::Good)
      return f;
    // A malformed version is reported by its text, whereas a missing or mistyped one is reported
    // by its key.
    if (!parse_version_string(text, out))
      return fail(bad, text.c_str());
    return Failure::Good;
  }

  // The text is copied into the shared string, so callers may pass the characters of a local
  // string.
  Failure fail(Failure failure, const char* parameter) const {
    parameter_ = parameter;
    return failure;
  }

 private:
  const json& object_;
  std::string& parameter_;
  Failure missing_, wrong_type_;
};

// Evaluates the expression once and returns from the enclosing function on failure. The do-while
// makes it a single statement, which lets it be the body of an unbraced loop or if.
#define READ(expression)                                                  \
  do {                                                                    \
    if (const Failure failure_ = (expression); failure_ != Failure::Good) \
      return failure_;                                                    \
  } while (0)

// Accepts "." and "*" as they are; anything else must be ASCII letters, digits and underscores,
// not starting with a digit.
bool valid_dependency_id(const std::string& id) {
  if (id == "." || id == "*")
    return true;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (id.empty() || !letter(id[0]))
    return false;
  for (char c : id) {
    if (!letter(c) && !(c >= '0' && c <= '9'))
      return false;
  }
  return true;
}

// Splits at the first colon: "base:1.2.0" gives the id "base" and hands "1.2.0" to the version
// parser. Without a colon the whole text is the id and the version stays at its initial value.
std::optional<ModDependency> parse_dependency(const std::string& text, bool optional) {
  ModDependency dependency{text, Version{}, optional};
  if (const size_t colon = text.find(':'); colon != std::string::npos) {
    dependency.mod_id = text.substr(0, colon);
    if (!parse_version_string(std::string_view(text).substr(colon + 1), dependency.version))
      return std::nullopt;
  }
  // Checked after the split, so that the colon does not count against the id and ":1.2.0" fails
  // for its empty one.
  if (!valid_dependency_id(dependency.mod_id))
    return std::nullopt;
  return dependency;
}

struct TypeName {
  const char* name;
  ModConfigOptionType type;
};
constexpr TypeName kOptionTypes[] = {{"Enum", ModConfigOptionType::Enum},
                                     {"Number", ModConfigOptionType::Number},
                                     {"String", ModConfigOptionType::String}};

Failure parse_config_option(const json& element, ModConfigSchema& schema, std::string& parameter) {
  const KeyReader keys(element, parameter, Failure::SchemaFieldMissing, Failure::SchemaFieldWrongType);
  ModConfigOption option;
  std::string type_name;
  READ(keys.string("id", true, option.id));
  READ(keys.string("name", true, option.name));
  READ(keys.string("description", false, option.description));
  READ(keys.string("type", true, type_name));
  const TypeName* type = nullptr;
  for (const TypeName& row : kOptionTypes) {
    if (type_name == row.name)
      type = &row;
  }
  // The names match exactly, case included, so "enum" is refused here although it is a string.
  if (type == nullptr)
    return keys.fail(Failure::SchemaFieldWrongType, "type");
  option.type = type->type;
  switch (option.type) {
    case ModConfigOptionType::Enum: {
      ModConfigOptionEnum data;
      READ(keys.string_list("options", false, data.options));
      std::string chosen;
      // Looked up separately because an empty `chosen` cannot tell an absent default from one
      // written as "".
      const json* has_default = keys.find("default");
      READ(keys.string("default", false, chosen));
      if (has_default != nullptr) {
        // The manifest names the default by its text and the option stores its position: "High" in
        // ["Low", "High"] is stored as 1. With repeated texts the first one counts.
        size_t index = 0;
        while (index < data.options.size() && data.options[index] != chosen)
          ++index;
        if (index == data.options.size())
          return keys.fail(Failure::SchemaDefaultInvalid, "default");
        data.default_value = static_cast<uint32_t>(index);
      }
      option.type_data = std::move(data);
      break;
    }
    case ModConfigOptionType::Number: {
      ModConfigOptionNumber data;
      READ(keys.number("min", data.min));
      READ(keys.number("max", data.max));
      READ(keys.number("step", data.step));
      READ(keys.integer("precision", data.precision));
      READ(keys.boolean("percent", data.percent));
      READ(keys.number("default", data.default_value));
      option.type_data = data;
      break;
    }
    case ModConfigOptionType::String: {
      ModConfigOptionString data;
      READ(keys.string("default", false, data.default_value));
      option.type_data = std::move(data);
      break;
    }
  }
  // The size before the append is the position the option is about to take. It has to come before
  // the move below, which empties option.id. A repeated id keeps pointing to its first option,
  // though both stay in the list.
  schema.options_by_id.try_emplace(option.id, schema.options.size());
  schema.options.push_back(std::move(option));
  return Failure::Good;
}

// A missing "options" key is reported as a schema failure, but one of the wrong type as a manifest
// failure.
Failure parse_config_schema(const json& value, ModConfigSchema& schema, std::string& parameter) {
  const KeyReader keys(value, parameter, Failure::SchemaFieldMissing, Failure::ManifestFieldWrongType);
  const json* options;
  READ(keys.check("options", true, &json::is_array, options));
  for (const json& element : *options)
    READ(parse_config_option(element, schema, parameter));
  return Failure::Good;
}

}  // namespace

ModOpenFailure parse_mod_manifest(std::string_view bytes, ModDescription& description, std::string& parameter) {
  const json root = platform::json::parse_bounded(bytes);
  // The parser signals malformed text with a discarded value, which must be ruled out before the
  // type is looked at.
  if (root.is_discarded())
    return Failure::ManifestParseError;
  // Text such as [] is valid JSON but has no keys to read, so it gets its own failure.
  if (!root.is_object())
    return Failure::ManifestNotObject;
  const KeyReader keys(root, parameter, Failure::ManifestFieldMissing, Failure::ManifestFieldWrongType);

  std::string game_id;
  READ(keys.string("game_id", true, game_id));
  description.game_ids = {game_id};
  READ(keys.string("id", true, description.mod_id));
  READ(keys.string("display_name", true, description.display_name));
  READ(keys.string("description", false, description.description));
  READ(keys.string("short_description", false, description.short_description));
  READ(keys.version("version", Failure::BadVersion, description.version));
  READ(keys.string_list("authors", true, description.authors));
  READ(keys.version("minimum_recomp_version", Failure::BadMinimumVersion, description.minimum_recomp_version));
  READ(keys.boolean("enabled_by_default", description.enabled_by_default));

  // Required dependencies are read first. As try_emplace keeps the first entry, an id named in
  // both lists is looked up as the required one.
  for (const auto& [key, optional] : {std::pair{"dependencies", false}, std::pair{"optional_dependencies", true}}) {
    std::vector<std::string> texts;
    READ(keys.string_list(key, false, texts));
    for (const std::string& text : texts) {
      std::optional<ModDependency> dependency = parse_dependency(text, optional);
      if (!dependency)
        return keys.fail(Failure::BadDependency, text.c_str());
      // Stores the index the next line fills, and reads the id before that line moves it away.
      description.dependencies_by_id.try_emplace(dependency->mod_id, description.dependencies.size());
      description.dependencies.push_back(std::move(*dependency));
    }
  }

  const json* libraries;
  READ(keys.check("native_libraries", false, &json::is_object, libraries));
  if (libraries != nullptr) {
    for (const auto& [name, exports] : libraries->items()) {
      ModNativeLibrary library{name, {}};
      // The key check covers only the outer object, so each library's export list is checked here.
      // Failures name "native_libraries", not the library concerned.
      if (!exports.is_array())
        return keys.fail(Failure::ManifestFieldWrongType, "native_libraries");
      for (const json& item : exports) {
        if (!item.is_string())
          return keys.fail(Failure::ManifestFieldWrongType, "native_libraries");
        library.exports.push_back(item.get<std::string>());
      }
      description.native_libraries.push_back(std::move(library));
    }
  }

  const json* schema;
  READ(keys.check("config_schema", false, &json::is_object, schema));
  if (schema != nullptr)
    READ(parse_config_schema(*schema, description.config_schema, parameter));
  return Failure::Good;
}

// Keeps only the path and the open file handle from the description passed in; everything else is
// reset, so nothing from an earlier parse remains.
void describe_package_without_manifest(ModDescription& description, std::vector<std::string> game_ids) {
  ModDescription fresh;
  fresh.mod_root_path = std::move(description.mod_root_path);
  fresh.file_handle = std::move(description.file_handle);
  fresh.game_ids = std::move(game_ids);
  // Read from `fresh`, since the path has been moved out of `description`. The id is the file name
  // without its last extension: "a.b.zip" gives "a.b".
  fresh.mod_id = fresh.mod_root_path.stem().string();
  fresh.display_name = fresh.mod_id;
  fresh.authors = {"Unknown"};
  description = std::move(fresh);
}

}  // namespace recomp::mods
