/*
 * Tests mods from manifest text to loaded state: parsing, scanning a folder, applying the saved
 * list and configuration, and loading with dependency checks. The parser tests work on strings
 * alone, while the ModFolder tests write packages into a temporary folder and drive a manager over
 * them. The usual order there is to register the game id, scan, read the mod list, load, and then
 * ask about the result. Mods are addressed by index, which in these tests follows the order of the
 * folder names. Failures come back as records holding an error and a parameter, and the tests
 * check their order as well.
 */
#include "recomp/mods/mod_manager.h"

#include <fstream>

#include <gtest/gtest.h>

#include "recomp/mods/mod_calls.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;
using namespace recomp::mods;
using recomp::testing::TempFolder;
namespace fs = std::filesystem;

// The required fields without the enclosing braces, so that a case can append its own fields or
// faults before closing the object.
const std::string kBase = R"("game_id": "g", "id": "m", "display_name": "M", "version": "1.0.0",
                             "authors": ["a"], "minimum_recomp_version": "0.1.0")";

struct ManifestCase {
  const char* name;
  std::string text;
  ModOpenFailure expected;
  // What the parser must name: a field for a missing or mistyped one, the offending text for a bad
  // version or dependency, and nothing for success or a document that is no valid object.
  const char* parameter;
};

// The parser stops at the first fault in its own order: the "bad version" case also lacks authors,
// yet the version is what gets reported.
TEST(ModManifest, EachFaultIsNamed) {
  // Some outcomes are easy to break: JSON is strict, so comments and trailing commas fail; type
  // names are case-sensitive; 2.0 is no integer precision; and an option that is no object is
  // reported as missing its id.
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
    // Both outputs are new for each case, so a parameter left by an earlier failure cannot pass
    // for this one's.
    ModDescription description;
    std::string parameter;
    EXPECT_EQ(parse_mod_manifest(c.text, description, parameter), c.expected) << c.name;
    EXPECT_EQ(parameter, c.parameter) << c.name;
  }
}

TEST(ModManifest, ReadsDependenciesLibrariesAndSchema) {
  // Several keys and ids are repeated on purpose. The second "version" replaces the one from
  // kBase, which is why the suffix below is "-rc1".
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
  EXPECT_EQ(d.version.suffix, "-rc1");
  EXPECT_TRUE(d.enabled_by_default);
  EXPECT_TRUE(d.description.empty());
  // Three required dependencies and one optional share the list, the optional one last. The
  // duplicate base_mod is kept as an entry of its own.
  ASSERT_EQ(d.dependencies.size(), 4u);
  EXPECT_EQ(d.dependencies[0].version.minor, 2u);
  // A dependency without a version gets zeros, which sets no minimum.
  EXPECT_EQ(d.dependencies[1].version.major, 0u);
  EXPECT_TRUE(d.dependencies[3].optional);
  // With a repeated id, the lookup points to the first entry, the one asking for 1.2.0.
  EXPECT_EQ(d.dependencies_by_id.at("base_mod"), 0u);
  ASSERT_EQ(d.native_libraries.size(), 2u);
  // Libraries come out ordered by name, although "b" is written first.
  EXPECT_EQ(d.native_libraries[0].name, "a");
  EXPECT_EQ(d.native_libraries[1].exports, std::vector<std::string>{"f"});
  ASSERT_EQ(d.config_schema.options.size(), 4u);
  // An enum default is written as text but kept as an index into the options: "High" is 1.
  EXPECT_EQ(std::get<ModConfigOptionEnum>(d.config_schema.options[0].type_data).default_value, 1u);
  const auto& number = std::get<ModConfigOptionNumber>(d.config_schema.options[1].type_data);
  EXPECT_EQ(number.min, -1);
  EXPECT_EQ(number.precision, 2);
  EXPECT_TRUE(number.percent);
  // Both options with id "q" stay in the list, and the lookup keeps the first.
  EXPECT_EQ(d.config_schema.options_by_id.at("q"), 0u);
}

TEST(ModFailures, Texts) {
  EXPECT_EQ(describe_mod_open_failure(ModOpenFailure::Good), "Good");
  EXPECT_EQ(describe_mod_open_failure(ModOpenFailure::OtherGame), "Mod is for a different game");
  // Values without a text fall back to their number, printed signed. The two functions word this
  // differently: the opening one has a colon before the number, the loading one does not.
  EXPECT_EQ(describe_mod_open_failure(static_cast<ModOpenFailure>(18)), "Unknown mod opening error: 18");
  EXPECT_EQ(describe_mod_open_failure(static_cast<ModOpenFailure>(-1)), "Unknown mod opening error: -1");
  EXPECT_EQ(describe_mod_load_failure(ModLoadFailure::CodeLoadFailed), "Failed to load mod code");
  EXPECT_EQ(describe_mod_load_failure(static_cast<ModLoadFailure>(6)), "Unknown mod loading error 6");
}

// A mods folder under a fresh configuration folder.
struct ModFolder : ::testing::Test {
  TempFolder folder;
  ModManager manager;
  // Initialised from folder, so folder must stay declared above it; members are initialised in
  // declaration order.
  fs::path mods = folder / "mods";

  // The project version 0.1.1 lies between the minimum that add_mod writes, 0.1.0, and the 0.2.0
  // used for a mod that is too new.
  ModFolder() {
    set_project_version(Version{0, 1, 1, ""});
    fs::create_directories(mods);
    fs::create_directories(folder / "mod_config");
    manager.set_mod_list_path(folder / "mods.json");
    manager.set_mod_config_folder(folder / "mod_config");
  }

  // The extra text is pasted in behind the last field, so it must begin with a comma. A field
  // repeated there overrides the one written before it. The temporary stream closes at the end of
  // the statement, so the file is complete before a scan reads it.
  void add_mod(const std::string& folder_name, const std::string& id, const std::string& extra = "",
               const std::string& version = "1.0.0") {
    fs::create_directories(mods / folder_name);
    std::ofstream(mods / folder_name / "mod.json")
        << R"({"game_id": "g", "id": ")" << id << R"(", "display_name": "D", "version": ")" << version
        << R"(", "authors": [], "minimum_recomp_version": "0.1.0")" << extra << "}";
  }

  void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(ModFolder, ScanReportsEachPackageThatCannotOpen) {
  add_mod("a_first", "dup");
  add_mod("b_second", "dup");
  fs::create_directories(mods / "c_empty");
  fs::create_directories(mods / "d_other");
  write(mods / "d_other" / "mod.json", "{" + kBase + "}");
  // With "h" registered and not "g", the packages that do have a manifest are refused for their
  // game.
  manager.add_mod_game_id("h");
  write(mods / "e.zip", "x");
  const std::vector<ModOpenFailureRecord> failures = manager.scan_mod_folder(mods);
  // One failure for each of the four folders. The loose e.zip adds none.
  ASSERT_EQ(failures.size(), 4u);
  // The first package of an id fails for its game; the id still counts as taken.
  EXPECT_EQ(failures[0].error, ModOpenFailure::OtherGame);
  EXPECT_EQ(failures[0].parameter, "g");
  EXPECT_EQ(failures[1].error, ModOpenFailure::DuplicateId);
  EXPECT_EQ(failures[1].parameter, "dup");
  EXPECT_EQ(failures[2].error, ModOpenFailure::NoManifest);
  EXPECT_EQ(failures[2].mod_path, mods / "c_empty");
  EXPECT_EQ(failures[3].error, ModOpenFailure::OtherGame);
  EXPECT_EQ(manager.opened_mod_count(), 0u);
  // A new scan starts from nothing: if ids from the previous one still counted as taken, a_first
  // would now be a duplicate. It opens along with d_other, leaving the duplicate and the empty
  // folder as the two failures.
  manager.add_mod_game_id("g");
  EXPECT_EQ(manager.scan_mod_folder(mods).size(), 2u);
  EXPECT_EQ(manager.opened_mod_count(), 2u);
}

TEST_F(ModFolder, WithoutModGameIdsEveryModIsForAnotherGame) {
  add_mod("a", "m");
  add_mod("b", "m");
  const std::vector<ModOpenFailureRecord> failures = manager.scan_mod_folder(mods);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].error, ModOpenFailure::OtherGame);
  EXPECT_EQ(failures[0].parameter, "g");
  // The duplicate id is reported even though the mod that took it was refused.
  EXPECT_EQ(failures[1].error, ModOpenFailure::DuplicateId);
  EXPECT_EQ(manager.opened_mod_count(), 0u);
}

TEST_F(ModFolder, TheModListEnablesAndOrders) {
  add_mod("a", "first", R"(, "enabled_by_default": false)");
  add_mod("b", "second");
  add_mod("c", "third", R"(, "enabled_by_default": false)");
  manager.add_mod_game_id("g");
  manager.scan_mod_folder(mods);
  // An unreadable list makes the manager fall back to the .bak file beside it. The names "gone"
  // and "x" match no mod and are skipped.
  write(folder / "mods.json", "not json");
  write(folder / "mods.json.bak", R"({"enabled_mods": ["first", "gone"], "mod_order": ["third", "first", "x"]})");
  manager.load_mod_list();
  EXPECT_TRUE(manager.is_mod_enabled("first"));
  EXPECT_TRUE(manager.is_mod_enabled("second"));  // not named: enabled by default
  EXPECT_FALSE(manager.is_mod_enabled("third"));  // named in the order, not enabled
  // The mods named in the order come first, third (2) and first (0); the unnamed second (1)
  // follows.
  EXPECT_EQ(manager.mod_order(), (std::vector<size_t>{2, 0, 1}));

  write(folder / "mods.json", R"({"enabled_mods": ["first", 3], "mod_order": ["second"]})");
  manager.load_mod_list();
  EXPECT_FALSE(manager.is_mod_enabled("first"));  // an array with a number counts for nothing
  // Being named in the order makes it a known mod, so its default no longer applies, and the
  // discarded array enables nothing.
  EXPECT_FALSE(manager.is_mod_enabled("second"));
  // Only second (1) is named, and the others follow in their scan order.
  EXPECT_EQ(manager.mod_order(), (std::vector<size_t>{1, 0, 2}));
}

TEST_F(ModFolder, ConfigurationValuesComeFromTheFileOrTheSchema) {
  add_mod("a", "cfg", R"(, "config_schema": {"options": [
        {"id": "q", "name": "Q", "type": "Enum", "options": ["Low", "High"]},
        {"id": "n", "name": "N", "type": "Number", "default": 2.5},
        {"id": "s", "name": "S", "type": "String", "default": "hi"},
        {"id": "t", "name": "T", "type": "String", "default": "x"}]})");
  // The file carries the mod's id as its name. It leaves out "s", gives "t" the wrong type and
  // adds "zz", which the schema does not have.
  write(folder / "mod_config" / "cfg.json",
        R"({"mod_id": "cfg", "storage": {"q": "High", "n": 7, "t": 5, "zz": "ignored"}})");
  manager.add_mod_game_id("g");
  ASSERT_TRUE(manager.scan_mod_folder(mods).empty());
  // The stored text "High" becomes its option index, 1.
  EXPECT_EQ(manager.get_mod_config_value(0, "q"), ModConfigValue(uint32_t{1}));
  // An integer in the file is read as a double, the type of Number options.
  EXPECT_EQ(manager.get_mod_config_value(0, "n"), ModConfigValue(7.0));
  EXPECT_EQ(manager.get_mod_config_value(0, "s"), ModConfigValue(std::string("hi")));
  EXPECT_EQ(manager.get_mod_config_value(0, "t"), ModConfigValue(std::string("x")));  // a number is no string
  // An id outside the schema gives an empty value, even though the file holds one.
  EXPECT_EQ(manager.get_mod_config_value(0, "zz"), ModConfigValue());
}

TEST_F(ModFolder, LoadingChecksVersionsDependenciesAndCode) {
  add_mod("a", "base", "", "1.1.0");
  // Base is 1.1.0, below the 1.2.0 asked for here, so this mod fails; "fine" asks for 1.0.0 and
  // passes. The absent optional "extra" adds no failure.
  add_mod("b", "user", R"(, "dependencies": ["base:1.2.0"], "optional_dependencies": ["extra"])");
  add_mod("c", "fine", R"(, "dependencies": ["base:1.0.0"])");
  add_mod("d", "newer", R"(, "minimum_recomp_version": "0.2.0")");
  add_mod("e", "coded");
  // A single byte is no loadable code, so the mod opens normally and fails at loading.
  write(mods / "e" / "mod_binary.bin", "x");
  manager.add_mod_game_id("g");
  manager.scan_mod_folder(mods);
  manager.load_mod_list();
  // Starts at a value that cannot be the right answer, to show that load_mods sets it even when
  // mods fail.
  uint32_t used = 99;
  std::vector<LoadFailureRecord> failures = manager.load_mods("g", nullptr, 0x81000000, used);
  EXPECT_EQ(used, 0u);
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_EQ(failures[0].mod_id, "user");
  EXPECT_EQ(failures[0].error, ModLoadFailure::DependencyVersionMismatch);
  EXPECT_EQ(failures[1].error, ModLoadFailure::RuntimeTooOld);
  EXPECT_EQ(failures[1].parameter, "0.2.0");
  EXPECT_EQ(failures[2].error, ModLoadFailure::CodeLoadFailed);
  // Each line gives the mod's id, the reason and, where there is one, the parameter in brackets.
  EXPECT_EQ(mod_load_error_text({failures[1]}),
            "Error loading mods:\n\nnewer: Mod requires a newer version of this project (0.2.0)\n");

  // An unregistered game gives a single failure whose mod_id holds the game's id, and no mod is
  // checked.
  failures = manager.load_mods("h", nullptr, 0x81000000, used);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].mod_id, "h");
  EXPECT_EQ(mod_load_error_text(failures), "Error loading mods:\n\nh: Invalid game\n");
}

TEST_F(ModFolder, DependencyStatusOfLoadedMods) {
  add_mod("a", "base", "", "1.1.0");
  // Base2 is present at 1.0.0 but wanted at 2.0.0. As the dependency is optional, this does not
  // fail the load, and only the status shows it.
  add_mod("b", "user", R"(, "dependencies": ["base:1.0.0"], "optional_dependencies": ["extra", "base2:2.0.0"])");
  add_mod("c", "base2", "", "1.0.0");
  manager.add_mod_game_id("g");
  manager.scan_mod_folder(mods);
  manager.load_mod_list();
  uint32_t used;
  // The load must succeed first, because the status compares against loaded mods. Index 1 below is
  // "user".
  ASSERT_TRUE(manager.load_mods("g", nullptr, 0x81000000, used).empty());
  EXPECT_EQ(manager.is_dependency_met(1, "base"), DependencyStatus::Met);
  // A name that the mod does not declare is told apart from one that is declared but absent.
  EXPECT_EQ(manager.is_dependency_met(1, "nothing"), DependencyStatus::NotDeclared);
  EXPECT_EQ(manager.is_dependency_met(1, "extra"), DependencyStatus::NotLoaded);
  EXPECT_EQ(manager.is_dependency_met(1, "base2"), DependencyStatus::WrongVersion);
}

}  // namespace
