#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "mod_fixture.h"
#include "platform/testing/child_process.h"
#include "recomp/mods/mod_config.h"

namespace {

using namespace recomp::mods;
using namespace mod_testing;
using namespace std::chrono_literals;

const std::string kSchema = R"(, "config_schema": {"options": [
    {"id": "quality", "name": "Q", "type": "Enum", "options": ["Low", "High", "Ultra"], "default": "Ultra"},
    {"id": "speed", "name": "S", "type": "Number", "min": 0, "max": 10, "default": 2.5},
    {"id": "title", "name": "T", "type": "String", "default": "hello"},
    {"id": "quality", "name": "Q again", "type": "Number"}]})";

ModConfigSchema schema_of(const std::string& extra) {
  ModDescription description;
  std::string parameter;
  EXPECT_EQ(parse_mod_manifest(manifest("m", extra), description, parameter), ModOpenFailure::Good) << parameter;
  return description.config_schema;
}

TEST(ModConfigFile, ValuesAreReadOnlyWhereTheyFitTheirOption) {
  platform::testing::TempFolder folder;
  const ModConfigSchema schema = schema_of(kSchema);
  struct Case {
    const char* what;
    std::string file;
    bool read;
    ModConfigValues expected;
  };
  const Case cases[] = {
      {"every kind",
       R"({"mod_id": "m", "storage": {"quality": "High", "speed": 25, "title": "x", "extra": 1}})",
       true,
       {{"quality", uint32_t{1}}, {"speed", 25.0}, {"title", std::string("x")}}},
      {"exact choice text",
       R"({"mod_id": "m", "storage": {"quality": "high", "speed": "fast", "title": 3}})",
       true,
       {}},
      // The second "quality" is a Number: a number under that id does not fit the first.
      {"repeated id", R"({"mod_id": "m", "storage": {"quality": 7}})", true, {}},
      {"unsigned and negative numbers", R"({"mod_id": "m", "storage": {"speed": -3}})", true, {{"speed", -3.0}}},
      {"storage null", R"({"mod_id": "m", "storage": null})", false, {}},
      {"another mod's file", R"({"mod_id": "n", "storage": {"title": "x"}})", false, {}},
      {"no id", R"({"storage": {"title": "x"}})", false, {}},
      {"not json", R"({"mod_id": "m", )", false, {}},
  };
  for (const Case& c : cases) {
    write_file(folder / "m.json", c.file);
    ModConfigValues values;
    EXPECT_EQ(read_mod_config_file(folder / "m.json", "m", values, schema), c.read) << c.what;
    EXPECT_EQ(values, c.expected) << c.what;
  }
  // A file that cannot be read falls back to its backup.
  std::filesystem::remove(folder / "m.json");
  write_file(folder / "m.json.bak", R"({"mod_id": "m", "storage": {"title": "from backup"}})");
  ModConfigValues values;
  EXPECT_TRUE(read_mod_config_file(folder / "m.json", "m", values, schema));
  EXPECT_EQ(values, (ModConfigValues{{"title", std::string("from backup")}}));
}

// The written form: four spaces, keys in byte order, integral doubles with ".0", no
// line end after the last brace; values that no longer fit are left out.
TEST(ModConfigFile, WrittenForm) {
  platform::testing::TempFolder folder;
  recomp::set_project_version(recomp::Version{0, 1, 1, ""});
  const ModConfigSchema schema = schema_of(kSchema);
  const ModConfigValues values = {{"speed", 3.0},
                                  {"quality", uint32_t{0}},
                                  {"title", std::string("caf\xc3\xa9")},
                                  {"gone", std::string("old option")},
                                  {"quality_bad", uint32_t{9}}};
  ASSERT_TRUE(write_mod_config_file(folder / "m.json", "m", recomp::Version{2, 0, 10, ""}, values, schema));
  EXPECT_EQ(read_text(folder / "m.json"),
            "{\n"
            "    \"mod_id\": \"m\",\n"
            "    \"mod_version\": \"2.0.10\",\n"
            "    \"recomp_version\": \"0.1.1\",\n"
            "    \"storage\": {\n"
            "        \"quality\": \"Low\",\n"
            "        \"speed\": 3.0,\n"
            "        \"title\": \"caf\xc3\xa9\"\n"
            "    }\n"
            "}");
  ASSERT_TRUE(write_mod_config_file(folder / "m.json", "m", recomp::Version{1, 2, 3, "-beta"}, {}, schema));
  EXPECT_NE(read_text(folder / "m.json").find("\"storage\": null"), std::string::npos);
  EXPECT_NE(read_text(folder / "m.json").find("\"mod_version\": \"1.2.3-beta\""), std::string::npos);
  EXPECT_NE(read_text(folder / "m.json.bak").find("\"speed\": 3.0"), std::string::npos);
  ModConfigValues back;
  EXPECT_FALSE(read_mod_config_file(folder / "m.json", "m", back, schema));

  ASSERT_TRUE(write_mod_list_file(folder / "mods.json", {"b", "a"}, {"a", "b", "c"}));
  EXPECT_EQ(read_text(folder / "mods.json"),
            "{\n    \"enabled_mods\": [\n        \"a\",\n        \"b\"\n    ],\n    \"mod_order\": [\n        \"a\",\n"
            "        \"b\",\n        \"c\"\n    ]\n}");
  ASSERT_TRUE(write_mod_list_file(folder / "mods.json", {}, {}));
  EXPECT_EQ(read_text(folder / "mods.json"), "{\n    \"enabled_mods\": [],\n    \"mod_order\": []\n}");
}

// A mod id becomes a file name only when it is one: no separators, no parent
// segments, no control characters.
TEST(ModConfigFile, OnlySafeIdsBecomeFileNames) {
  const std::pair<std::string, bool> cases[] = {
      {"plain_mod", true}, {"with.dots", true},
      {"..x", true},       {"caf\xc3\xa9", true},
      {"", false},         {".", false},
      {"..", false},       {"../up", false},
      {"a/b", false},      {"a\\b", false},
      {"/abs", false},     {"tab\tx", false},
      {"nl\n", false},     {std::string("nul\0x", 5), false},
  };
  for (const auto& [id, safe] : cases) {
    const auto name = mod_config_file_name(id);
    EXPECT_EQ(name.has_value(), safe) << id;
    if (name) {
      EXPECT_EQ(name->string(), id + ".json");
    }
  }
}

// Whether `path` exists before a deadline only a hang reaches.
bool appears(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST_F(ModFolder, UnsafeIdsAreNeverReadOrWritten) {
  add_folder("evil",
             manifest("../outside", R"(, "config_schema": {"options": [{"id": "t", "name": "T", "type": "String"}]})"));
  // A mod of a safe id beside it: its file, and the mod list the same flush writes
  // last, show that the saver has written what was stored before them.
  add_folder("safe", manifest("safe", kSchema));
  write_file(folder / "outside.json", R"({"mod_id": "../outside", "storage": {"t": "read from outside"}})");
  start();
  ASSERT_EQ(manager->mods().size(), 2u);
  EXPECT_EQ(manager->read_config_value("../outside", "t"), ModConfigValue(std::string()));
  manager->store_config_value("../outside", "t", std::string("new"));
  manager->store_config_value("safe", "title", std::string("written"));
  manager->set_mod_enabled("safe", true, true);
  ASSERT_TRUE(appears(config / "safe.json"));
  ASSERT_TRUE(appears(folder / "mods.json"));
  EXPECT_NE(read_text(folder / "outside.json").find("read from outside"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config), std::filesystem::directory_iterator()), 1)
      << "only the safe mod's file";
}

TEST_F(ModFolder, ConfigurationValuesFromTheFileTheSchemaAndTheCaller) {
  add_folder("m", manifest("m", kSchema));
  write_file(config / "m.json", R"({"mod_id": "m", "storage": {"speed": 4.5}})");
  start();
  EXPECT_EQ(manager->read_config_value("m", "quality"), ModConfigValue(uint32_t{2}));
  EXPECT_EQ(manager->read_config_value("m", "speed"), ModConfigValue(4.5));
  EXPECT_EQ(manager->read_config_value("m", "title"), ModConfigValue(std::string("hello")));
  EXPECT_EQ(manager->read_config_value("m", "nothing"), ModConfigValue());
  EXPECT_EQ(manager->read_config_value("nobody", "speed"), ModConfigValue());
  EXPECT_EQ(manager->read_config_value_at(7, "speed"), ModConfigValue());
  struct Store {
    const char* option;
    ModConfigValue value;
    ModConfigValue after;
  };
  const Store stores[] = {
      {"quality", uint32_t{3}, uint32_t{2}},         // only three choices
      {"quality", uint32_t{1}, uint32_t{1}},         //
      {"quality", 1.0, uint32_t{1}},                 // the first "quality" is an Enum
      {"speed", std::string("fast"), 4.5},           //
      {"speed", 25.0, 25.0},                         // no check against the limits
      {"title", uint32_t{1}, std::string("hello")},  //
      {"title", std::string("set"), std::string("set")},
  };
  for (const Store& store : stores) {
    manager->store_config_value("m", store.option, store.value);
    EXPECT_EQ(manager->read_config_value("m", store.option), store.after) << store.option;
  }
}

// Ten changes half a second apart make one write about a second after the last, with
// the last values; files of one flush are written before the mod list.
TEST_F(ModFolder, TheSaverWritesOnceAQuietSecondHasPassed) {
  add_folder("a", manifest("a", kSchema));
  add_folder("b", manifest("b", R"(, "enabled_by_default": false)"));
  start();
  // A file seen before a quiet second has passed since the last change is a write too
  // early; a busy machine may let more time pass, and then nothing is asserted.
  auto last_change = std::chrono::steady_clock::now();
  // The times are taken before the change is made and before the file is looked for, so
  // that the saver's own quiet second can only end later than the one measured here.
  const auto expect_unwritten = [&](const std::filesystem::path& path, int step) {
    const auto looked = std::chrono::steady_clock::now();
    const bool written = std::filesystem::exists(path);
    if (looked - last_change < 1s) {
      EXPECT_FALSE(written) << step;
    }
  };
  for (int i = 0; i < 4; ++i) {
    last_change = std::chrono::steady_clock::now();
    manager->store_config_value("a", "speed", static_cast<double>(i));
    std::this_thread::sleep_for(500ms);
    expect_unwritten(config / "a.json", i);
  }
  last_change = std::chrono::steady_clock::now();
  manager->set_mod_enabled("b", true, true);
  std::this_thread::sleep_for(700ms);
  expect_unwritten(folder / "mods.json", 4);
  ASSERT_TRUE(appears(config / "a.json"));
  ASSERT_TRUE(appears(folder / "mods.json"));
  EXPECT_NE(read_text(config / "a.json").find("\"speed\": 3.0"), std::string::npos);
  EXPECT_LE(std::filesystem::last_write_time(config / "a.json"),
            std::filesystem::last_write_time(folder / "mods.json"));
  const auto list = nlohmann::json::parse(read_text(folder / "mods.json"));
  EXPECT_EQ(list["enabled_mods"], nlohmann::json({"a", "b"}));
  EXPECT_EQ(list["mod_order"].size(), 2u);

  // A save request without a change still rewrites the list, through its backup.
  std::filesystem::remove(folder / "mods.json.bak");
  manager->set_mod_enabled("b", true, true);
  ASSERT_TRUE(appears(folder / "mods.json.bak"));
  // The backup is a copy of the list; it is whole once the copy has ended.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (read_text(folder / "mods.json") != read_text(folder / "mods.json.bak") &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(read_text(folder / "mods.json"), read_text(folder / "mods.json.bak"));
}

// A process killed while it writes the mod list leaves the old or the new file,
// never a part of one.
TEST(ModListFile, AKillDuringAWriteLeavesOneWholeFile) {
  platform::testing::TempFolder folder;
  std::vector<std::string> many_a, many_b;
  for (int i = 0; i < 20000; ++i) {
    many_a.push_back("mod_a_" + std::to_string(i));
    many_b.push_back("mod_b_" + std::to_string(i));
  }
  const std::filesystem::path path = folder / "mods.json";
  ASSERT_TRUE(write_mod_list_file(path, {}, many_a));
  platform::testing::kill_at_random_moments(
      3, 0x3A, std::chrono::milliseconds(150), std::chrono::milliseconds(300),
      [&] {
        for (int i = 0;; ++i)
          write_mod_list_file(path, {}, i % 2 ? many_a : many_b);
      },
      [&](int round) {
        const nlohmann::json file = nlohmann::json::parse(read_text(path), nullptr, false);
        ASSERT_FALSE(file.is_discarded()) << "round " << round;
        const auto order = file["mod_order"].get<std::vector<std::string>>();
        EXPECT_TRUE(order == many_a || order == many_b) << "round " << round;
      });
}

}  // namespace

namespace {

// A change made less than a second before the manager ends is written as it ends.
TEST_F(ModFolder, PendingChangesAreWrittenWhenTheManagerEnds) {
  add_folder("a", manifest("a", kSchema));
  start();
  manager->store_config_value("a", "title", std::string("last words"));
  manager->set_mod_enabled("a", false, true);
  manager.reset();
  EXPECT_NE(read_text(config / "a.json").find("last words"), std::string::npos);
  EXPECT_NE(read_text(folder / "mods.json").find("\"enabled_mods\": []"), std::string::npos);
}

}  // namespace
