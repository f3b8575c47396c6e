#pragma once

// The runtime's gate to the one process-wide mod manager: each operation holds the
// runtime's mod mutex (plain, not recursive) for its duration and passes the result
// through. No operation calls another.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "recomp/mods/mod_manager.h"

namespace recomp::mods {

// Start-up, on the main thread: creates <config>/mods and <config>/mod_config and
// points the manager at them and at <config>/mods.json.
void prepare_mod_folders(const std::filesystem::path& config_folder);
// Scans <config>/mods under the mutex, prints each failure, then applies the mod list.
void scan_mods_at_startup(const std::filesystem::path& config_folder);
// The boot's text for loading failures: "Error loading mods:\n\n" and one line each.
std::string mod_load_error_text(const std::vector<LoadFailureRecord>& failures);

// Registrations.
void add_mod_game(const std::string& mod_game_id);
void register_embedded_mod(const std::string& name, std::span<const uint8_t> bytes);
bool register_container_type(const std::string& extension, const std::vector<size_t>& content_types,
                             bool manifest_required);
size_t register_content_type(const ModContentType& type);

// Enablement and order.
void set_mod_enabled(const std::string& mod_id, bool enabled, bool save_requested);
void move_mod_in_order(const std::string& mod_game_id, const std::string& mod_id, size_t index);
bool mod_is_enabled(const std::string& mod_id);
bool mod_is_auto_enabled(const std::string& mod_id);
size_t load_position_of_mod(const std::string& mod_id);
void forget_opened_mods();

// Queries and configuration values.
std::vector<ModSummary> list_mod_summaries(const std::string& mod_game_id);
std::optional<ModSummary> find_mod_summary(const std::string& mod_id);
ModConfigSchema config_schema_of(const std::string& mod_id);
std::vector<uint8_t> thumbnail_of(const std::string& mod_id);
ModConfigValue read_config_value(const std::string& mod_id, const std::string& option_id);
ModConfigValue read_config_value_at(size_t mod_index, const std::string& option_id);
void store_config_value(const std::string& mod_id, const std::string& option_id, const ModConfigValue& value);
void store_config_value_at(size_t mod_index, const std::string& option_id, const ModConfigValue& value);
std::string mod_id_at(size_t mod_index);
std::string display_name_at(size_t mod_index);
std::filesystem::path package_path_of(const std::string& mod_id);
std::filesystem::path package_path_at(size_t mod_index);
std::string mod_id_for_path(const std::filesystem::path& file_name);
Version mod_version_at(size_t mod_index);
size_t opened_mod_count();
DependencyState dependency_state_of(size_t mod_index, const std::string& dependency_id);
std::pair<std::string, std::string> describe_import(size_t mod_index, size_t import_index);

// The boot's step, on the Game Start Thread, for a game that names a mod game id.
std::vector<LoadFailureRecord> load_mods_for_game(const ModGameInfo& game, uint8_t* rdram, int32_t load_address,
                                                  uint32_t& ram_used);

}  // namespace recomp::mods
