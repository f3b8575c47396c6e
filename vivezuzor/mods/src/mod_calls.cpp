#include "recomp/mods/mod_calls.h"

#include <cstdio>
#include <mutex>

namespace recomp::mods {

namespace fs = std::filesystem;

namespace {

std::mutex mod_mutex;

// Made at the first operation, which the runtime's start-up is, and never destroyed:
// the Game Start Thread loads the mods, the guest's threads read their configuration and
// the saver thread writes it while the process exits, and an exit waits for none of them
// (a save still waiting for its quiet second when the process ends is not written). Not
// made before the program's main function: a thread running from static initialisation
// would be forked mid-step by every process that forks before it uses mods.
ModManager& mod_manager() {
  static ModManager& instance = *new ModManager;
  return instance;
}

template <class F>
auto locked(F&& f) {
  std::lock_guard lock(mod_mutex);
  return f(mod_manager());
}

}  // namespace

void prepare_mod_folders(const fs::path& config_folder) {
  // A file or an unwritable folder in their place (a player's mistake) is reported and
  // the start goes on: the scan of a mods folder that is no folder lists nothing, and a
  // configuration that cannot be saved keeps its values in memory.
  for (const char* name : {"mods", "mod_config"}) {
    const fs::path folder = config_folder / name;
    std::error_code error;
    if (!fs::create_directories(folder, error) && !fs::is_directory(folder)) {
      const std::string reason = error ? error.message() : "a file has that name";
      std::fprintf(stderr, "[WARN] Could not create the folder %s: %s\n", folder.c_str(), reason.c_str());
    }
  }
  mod_manager().set_mod_list_path(config_folder / "mods.json");
  mod_manager().set_mod_config_folder(config_folder / "mod_config");
}

void scan_mods_at_startup(const fs::path& config_folder) {
  const std::vector<ModOpenFailureRecord> failures =
      locked([&](ModManager& m) { return m.scan_mod_folder(config_folder / "mods"); });
  for (const ModOpenFailureRecord& failure : failures) {
    std::printf("Error opening mod %s: %s (%s)\n", failure.mod_path.c_str(),
                describe_mod_open_failure(failure.error).c_str(), failure.parameter.c_str());
  }
  mod_manager().apply_mod_list();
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

void add_mod_game(const std::string& id) {
  locked([&](ModManager& m) { m.add_mod_game(id); });
}
void register_embedded_mod(const std::string& name, std::span<const uint8_t> bytes) {
  locked([&](ModManager& m) { m.add_memory_mod(name, bytes); });
}
bool register_container_type(const std::string& extension, const std::vector<size_t>& types, bool required) {
  return locked([&](ModManager& m) { return m.add_container_type(extension, types, required); });
}
size_t register_content_type(const ModContentType& type) {
  return locked([&](ModManager& m) { return m.add_content_type(type); });
}

void set_mod_enabled(const std::string& id, bool enabled, bool save) {
  locked([&](ModManager& m) { m.set_mod_enabled(id, enabled, save); });
}
void move_mod_in_order(const std::string& game, const std::string& id, size_t index) {
  locked([&](ModManager& m) { m.move_mod_in_order(game, id, index); });
}
bool mod_is_enabled(const std::string& id) {
  return locked([&](ModManager& m) { return m.mod_is_enabled(id); });
}
bool mod_is_auto_enabled(const std::string& id) {
  return locked([&](ModManager& m) { return m.mod_is_auto_enabled(id); });
}
size_t load_position_of_mod(const std::string& id) {
  return locked([&](ModManager& m) { return m.load_position_of_mod(id); });
}
void forget_opened_mods() {
  locked([&](ModManager& m) { m.forget_opened_mods(); });
}

std::vector<ModSummary> list_mod_summaries(const std::string& game) {
  return locked([&](ModManager& m) { return m.list_mod_summaries(game); });
}
std::optional<ModSummary> find_mod_summary(const std::string& id) {
  return locked([&](ModManager& m) { return m.find_mod_summary(id); });
}
ModConfigSchema config_schema_of(const std::string& id) {
  return locked([&](ModManager& m) { return m.config_schema_of(id); });
}
std::vector<uint8_t> thumbnail_of(const std::string& id) {
  return locked([&](ModManager& m) { return m.thumbnail_of(id); });
}
ModConfigValue read_config_value(const std::string& id, const std::string& option) {
  return locked([&](ModManager& m) { return m.read_config_value(id, option); });
}
ModConfigValue read_config_value_at(size_t index, const std::string& option) {
  return locked([&](ModManager& m) { return m.read_config_value_at(index, option); });
}
void store_config_value(const std::string& id, const std::string& option, const ModConfigValue& value) {
  locked([&](ModManager& m) { m.store_config_value(id, option, value); });
}
void store_config_value_at(size_t index, const std::string& option, const ModConfigValue& value) {
  locked([&](ModManager& m) { m.store_config_value_at(index, option, value); });
}
std::string mod_id_at(size_t index) {
  return locked([&](ModManager& m) { return m.mod_id_at(index); });
}
std::string display_name_at(size_t index) {
  return locked([&](ModManager& m) { return m.display_name_at(index); });
}
fs::path package_path_of(const std::string& id) {
  return locked([&](ModManager& m) { return m.package_path_of(id); });
}
fs::path package_path_at(size_t index) {
  return locked([&](ModManager& m) { return m.package_path_at(index); });
}
std::string mod_id_for_path(const fs::path& name) {
  return locked([&](ModManager& m) { return m.mod_id_for_path(name); });
}
Version mod_version_at(size_t index) {
  return locked([&](ModManager& m) { return m.mod_version_at(index); });
}
size_t opened_mod_count() {
  return locked([](ModManager& m) { return m.opened_mod_count(); });
}
DependencyState dependency_state_of(size_t index, const std::string& id) {
  return locked([&](ModManager& m) { return m.dependency_state_of(index, id); });
}

std::pair<std::string, std::string> describe_import(size_t index, size_t import_index) {
  return locked([&](ModManager& m) { return m.describe_import(index, import_index); });
}

std::vector<LoadFailureRecord> load_mods_for_game(const ModGameInfo& game, uint8_t* rdram, int32_t load_address,
                                                  uint32_t& ram_used) {
  return locked([&](ModManager& m) { return m.load_mods_for_game(game, rdram, load_address, ram_used); });
}

}  // namespace recomp::mods
