#pragma once

// A mods folder under a fresh configuration folder, with a mod manager of the test's
// own (its saver thread included) pointed at it, and writers of mod packages: folders,
// zip archives written by Python's zipfile, manifests.

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/python_zip.h"
#include "platform/testing/temp_folder.h"
#include "recomp/mods/mod_manager.h"
#include "recomp/version.h"

namespace mod_testing {

namespace fs = std::filesystem;
using platform::testing::PythonZipEntry;

inline std::string manifest(const std::string& id, const std::string& extra = "", const std::string& version = "1.0.0",
                            const std::string& game = "g") {
  return R"({"game_id": ")" + game + R"(", "id": ")" + id + R"(", "display_name": "Mod )" + id + R"(", "version": ")" +
         version + R"(", "authors": ["a"], "minimum_recomp_version": "0.1.0")" + extra + "}";
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

struct ModFolder : ::testing::Test {
  platform::testing::TempFolder folder;
  fs::path mods = folder / "mods";
  fs::path config = folder / "mod_config";
  std::unique_ptr<recomp::mods::ModManager> manager;

  ModFolder() {
    recomp::set_project_version(recomp::Version{0, 1, 1, ""});
    fs::create_directories(mods);
    fs::create_directories(config);
    make_manager();
  }

  // A fresh manager, as at the next start of the program.
  void make_manager() {
    manager.reset();
    manager = std::make_unique<recomp::mods::ModManager>();
    manager->set_mod_list_path(folder / "mods.json");
    manager->set_mod_config_folder(config);
    manager->add_mod_game("g");
  }

  void add_folder(const std::string& name, const std::string& manifest_text,
                  const std::vector<std::pair<std::string, std::string>>& files = {}) {
    fs::create_directories(mods / name);
    if (!manifest_text.empty())
      write_file(mods / name / "mod.json", manifest_text);
    for (const auto& [file, bytes] : files)
      write_file(mods / name / file, bytes);
  }

  void add_zip(const std::string& name, const std::vector<PythonZipEntry>& entries) {
    ASSERT_TRUE(platform::testing::write_python_zip(mods / name, entries));
  }

  std::vector<recomp::mods::ModOpenFailureRecord> scan() {
    auto failures = manager->scan_mod_folder(mods);
    return failures;
  }

  // Scans and applies the mod list, as the start-up does.
  void start() {
    for (const auto& failure : scan())
      ADD_FAILURE() << failure.mod_path << ": " << recomp::mods::describe_mod_open_failure(failure.error) << " ("
                    << failure.parameter << ")";
    manager->apply_mod_list();
  }

  std::vector<std::string> order_ids() const {
    std::vector<std::string> ids;
    for (size_t index : manager->load_order())
      ids.push_back(manager->mod_id_at(index));
    return ids;
  }
};

}  // namespace mod_testing
