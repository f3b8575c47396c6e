#include "recomp/mods/mod_calls.h"

#include <cstdio>
#include <mutex>

namespace recomp::mods {

namespace {

std::mutex mod_mutex;

ModManager& manager() {
  static ModManager instance;
  return instance;
}

}  // namespace

void add_mod_game_id(const std::string& mod_game_id) {
  std::lock_guard lock(mod_mutex);
  manager().add_mod_game_id(mod_game_id);
}

void scan_mods_at_startup(const std::filesystem::path& config_folder) {
  std::lock_guard lock(mod_mutex);
  manager().set_mod_list_path(config_folder / "mods.json");
  manager().set_mod_config_folder(config_folder / "mod_config");
  for (const ModOpenFailureRecord& failure : manager().scan_mod_folder(config_folder / "mods")) {
    std::printf("Error opening mod %s: %s (%s)\n", failure.mod_path.c_str(),
                describe_mod_open_failure(failure.error).c_str(), failure.parameter.c_str());
  }
  manager().load_mod_list();
}

std::vector<LoadFailureRecord> load_mods(const std::string& mod_game_id, uint8_t* rdram, uint32_t first_address,
                                         uint32_t& bytes_used) {
  std::lock_guard lock(mod_mutex);
  return manager().load_mods(mod_game_id, rdram, first_address, bytes_used);
}

std::string mod_load_error_text(const std::vector<LoadFailureRecord>& failures) {
  std::string text = "Error loading mods:\n\n";
  for (const LoadFailureRecord& failure : failures) {
    text += failure.mod_id + ": " + describe_mod_load_failure(failure.error);
    if (!failure.parameter.empty())
      text += " (" + failure.parameter + ")";
    text += "\n";
  }
  return text;
}

ModConfigValue get_mod_config_value(size_t mod, const std::string& option_id) {
  std::lock_guard lock(mod_mutex);
  return manager().get_mod_config_value(mod, option_id);
}

std::string get_mod_id(size_t mod) {
  std::lock_guard lock(mod_mutex);
  return manager().get_mod_id(mod);
}

std::filesystem::path get_mod_path(size_t mod) {
  std::lock_guard lock(mod_mutex);
  return manager().get_mod_path(mod);
}

Version get_mod_version(size_t mod) {
  std::lock_guard lock(mod_mutex);
  return manager().get_mod_version(mod);
}

DependencyStatus is_dependency_met(size_t mod, const std::string& dependency_id) {
  std::lock_guard lock(mod_mutex);
  return manager().is_dependency_met(mod, dependency_id);
}

}  // namespace recomp::mods
