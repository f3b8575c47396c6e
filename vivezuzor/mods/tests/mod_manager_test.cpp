/*
 * Checks how manifest text becomes a ModDescription and how failures are worded.
 * parse_mod_manifest returns a failure code and fills a parameter string naming the field or value
 * at fault, so the tests compare both. A table covers the rejected manifests, and one larger
 * accepted manifest is examined field by field for defaults, duplicates and ordering. The
 * manifests are strings built in memory, so no mod folder or manager is needed.
 */
#include "recomp/mods/mod_manager.h"

#include <fstream>

#include <gtest/gtest.h>

#include "recomp/mods/mod_calls.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;
using namespace recomp::mods;

// Members without the enclosing braces, so that a case can append further members or break the
// syntax around them. On its own inside braces it is a complete manifest, as the "good" row shows.
const std::string kBase = R"("game_id": "g", "id": "m", "display_name": "M", "version": "1.0.0",
                             "authors": ["a"], "minimum_recomp_version": "0.1.0")";

// The parameter is the detail reported beside the code. It is a field name when a field is missing
// or has the wrong type, but the offending text itself for a bad version or dependency, such as
// "1.0" or "base-mod".
struct ManifestCase {
  const char* name;
  std::string text;
  ModOpenFailure expected;
  const char* parameter;
};

TEST(ModManifest, EachFaultIsNamed) {
  // Some rows lack several fields, which pins down the order of the checks: "bad version" also has
  // no authors, yet the version is reported. Syntax is strict JSON, so a trailing comma or a
  // comment fails. Types are strict too: 0 is no boolean, 2.0 is no integer precision, and "enum"
  // doesn't match "Enum". An option that isn't an object is reported as one with no "id".
  const ManifestCase cases[] = {
      {"good", "{" + kBase + "}", ModOpenFailure::Good, ""},
      {"array", "[1]", ModOpenFailure::ManifestNotObject, ""},
      {"trailing comma", "{" + kBase + ",}", ModOpenFailure::ManifestParseError, ""},
      {"comment", "{" + kBase + "} // x", ModOpenFailure::ManifestParseError, ""},
      {"no game", R"({"id": "m"})", ModOpenFailure::ManifestFieldMissing, "game_id"},
      {"bad version", R"({"game_id": "g", "id": "m", "display_name": "M", "version": "1.0"})",
       ModOpenFailure::BadVersion, "1.0"},
      {"version number", R"({"game_id": "g", "id": "m", "display_name": "M", "version": 1})",
       ModOpenFailure::ManifestFieldWrongType, "version"},
      {"authors string", R"({"game_id": "g", "id": "m", "display_name": "M", "version": "1.0.0", "authors": "a"})",
       ModOpenFailure::ManifestFieldWrongType, "authors"},
      {"no minimum", R"({"game_id": "g", "id": "m", "display_name": "M", "version": "1.0.0", "authors": []})",
       ModOpenFailure::ManifestFieldMissing, "minimum_recomp_version"},
      {"enabled number", "{" + kBase + R"(, "enabled_by_default": 0})", ModOpenFailure::ManifestFieldWrongType,
       "enabled_by_default"},
      {"dash dependency", "{" + kBase + R"(, "dependencies": ["base-mod"]})", ModOpenFailure::BadDependency,
       "base-mod"},
      {"empty dependency version", "{" + kBase + R"(, "dependencies": ["base_mod:"]})", ModOpenFailure::BadDependency,
       "base_mod:"},
      {"libraries", "{" + kBase + R"(, "native_libraries": {"a": [1]}})", ModOpenFailure::ManifestFieldWrongType,
       "native_libraries"},
      {"schema not object", "{" + kBase + R"(, "config_schema": []})", ModOpenFailure::ManifestFieldWrongType,
       "config_schema"},
      {"schema no options", "{" + kBase + R"(, "config_schema": {}})", ModOpenFailure::SchemaFieldMissing, "options"},
      {"schema options object", "{" + kBase + R"(, "config_schema": {"options": {}}})",
       ModOpenFailure::ManifestFieldWrongType, "options"},
      {"option no name", "{" + kBase + R"(, "config_schema": {"options": [{"id": "o"}]}})",
       ModOpenFailure::SchemaFieldMissing, "name"},
      {"option lower type",
       "{" + kBase + R"(, "config_schema": {"options": [{"id": "o", "name": "O", "type": "enum"}]}})",
       ModOpenFailure::SchemaFieldWrongType, "type"},
      {"enum default",
       "{" + kBase +
           R"(, "config_schema": {"options": [{"id": "o", "name": "O", "type": "Enum", "options": ["Low", "High"], "default": "Medium"}]}})",
       ModOpenFailure::SchemaDefaultInvalid, "default"},
      {"precision float",
       "{" + kBase +
           R"(, "config_schema": {"options": [{"id": "o", "name": "O", "type": "Number", "precision": 2.0}]}})",
       ModOpenFailure::SchemaFieldWrongType, "precision"},
      {"min string",
       "{" + kBase + R"(, "config_schema": {"options": [{"id": "o", "name": "O", "type": "Number", "min": "0"}]}})",
       ModOpenFailure::SchemaFieldWrongType, "min"},
      {"option not object", "{" + kBase + R"(, "config_schema": {"options": [3]}})", ModOpenFailure::SchemaFieldMissing,
       "id"},
  };
  for (const ManifestCase& c : cases) {
    // Fresh for each row, so a parameter left by one case can't satisfy the next. The row's name
    // is printed because a failed EXPECT lets the loop go on.
    ModDescription description;
    std::string parameter;
    EXPECT_EQ(parse_mod_manifest(c.text, description, parameter), c.expected) << c.name;
    EXPECT_EQ(parameter, c.parameter) << c.name;
  }
}

TEST(ModManifest, ReadsDependenciesLibrariesAndSchema) {
  // "version" appears twice, as 1.0.0 in kBase and as 1.0.0-rc1 here; the later one wins. The ids
  // "base_mod" and "q" are repeated on purpose as well.
  const std::string text = "{" + kBase + R"(, "dependencies": ["base_mod:1.2.0", "base_mod", "_x9"],
      "optional_dependencies": ["*"], "version": "1.0.0-rc1",
      "native_libraries": {"b": ["f"], "a": []},
      "config_schema": {"options": [
        {"id": "q", "name": "Q", "type": "Enum", "options": ["Low", "High"], "default": "High"},
        {"id": "n", "name": "N", "type": "Number", "min": -1, "max": 2.5, "precision": 2, "percent": true, "default": 1.5},
        {"id": "s", "name": "S", "type": "String", "default": "hi"},
        {"id": "q", "name": "Q2", "type": "String"}]}})";
  ModDescription d;
  std::string parameter;
  ASSERT_EQ(parse_mod_manifest(text, d, parameter), ModOpenFailure::Good) << parameter;
  // The suffix keeps its leading dash.
  EXPECT_EQ(d.version.suffix, "-rc1");
  // Neither field is in the text, so these are the defaults: enabled, with an empty description.
  EXPECT_TRUE(d.enabled_by_default);
  EXPECT_TRUE(d.description.empty());
  // Three required entries followed by the optional "*" at index 3, in one list. Duplicates are
  // kept.
  ASSERT_EQ(d.dependencies.size(), 4u);
  EXPECT_EQ(d.dependencies[0].version.minor, 2u);
  // "base_mod" without a version reads as major 0, unlike "base_mod:", which is rejected.
  EXPECT_EQ(d.dependencies[1].version.major, 0u);
  EXPECT_TRUE(d.dependencies[3].optional);
  // Entries 0 and 1 share this id, and the lookup keeps the first, the one asking for 1.2.0.
  EXPECT_EQ(d.dependencies_by_id.at("base_mod"), 0u);
  ASSERT_EQ(d.native_libraries.size(), 2u);
  // Libraries come out ordered by name: the text has "b" before "a".
  EXPECT_EQ(d.native_libraries[0].name, "a");
  EXPECT_EQ(d.native_libraries[1].exports, std::vector<std::string>{"f"});
  ASSERT_EQ(d.config_schema.options.size(), 4u);
  // An enum default is stored as an index into its options, so "High" in ["Low", "High"] becomes
  // 1.
  EXPECT_EQ(std::get<ModConfigOptionEnum>(d.config_schema.options[0].type_data).default_value, 1u);
  const auto& number = std::get<ModConfigOptionNumber>(d.config_schema.options[1].type_data);
  EXPECT_EQ(number.min, -1);
  EXPECT_EQ(number.precision, 2);
  EXPECT_TRUE(number.percent);
  // The second "q" stays in the list as option 3, but the lookup still leads to the first.
  EXPECT_EQ(d.config_schema.options_by_id.at("q"), 0u);
}

TEST(ModFailures, Texts) {
  EXPECT_EQ(describe_mod_open_failure(ModOpenFailure::Good), "Good");
  EXPECT_EQ(describe_mod_open_failure(ModOpenFailure::OtherGame), "Mod is for a different game");
  // Values without a text of their own fall back to a message with the signed number, hence the
  // casts to 18 and -1. The fallback for loading errors further down has no colon before the
  // number.
  EXPECT_EQ(describe_mod_open_failure(static_cast<ModOpenFailure>(18)), "Unknown mod opening error: 18");
  EXPECT_EQ(describe_mod_open_failure(static_cast<ModOpenFailure>(-1)), "Unknown mod opening error: -1");
  EXPECT_EQ(describe_mod_load_failure(ModLoadFailure::CodeLoadFailed), "Failed to load mod code");
  EXPECT_EQ(describe_mod_load_failure(static_cast<ModLoadFailure>(6)), "Unknown mod loading error 6");
  EXPECT_EQ(describe_mod_code_failure(ModCodeFailure::Good), "Good");
  EXPECT_EQ(describe_mod_code_failure(ModCodeFailure::PatchedByBase),
            "Attempted to replace a function that's been patched by the base recomp");
  EXPECT_EQ(describe_mod_code_failure(ModCodeFailure::ApiVersionUnsupported), "Mod DLL has an unsupported API version");
}

// Invalid UTF-8 in a manifest is a parse failure of that manifest.
TEST(ModManifest, InvalidUtf8IsReported) {
  ModDescription description;
  std::string parameter;
  std::string broken = "{" + kBase + R"(, "description": "bad X byte"})";
  // The offset 4 skips "bad " and lands on the X. The byte 0xFF can't occur in UTF-8, and the rest
  // of the text is a valid manifest, so this byte alone causes the failure.
  broken[broken.find("bad X") + 4] = static_cast<char>(0xFF);
  EXPECT_EQ(parse_mod_manifest(broken, description, parameter), ModOpenFailure::ManifestParseError);
}

}  // namespace
