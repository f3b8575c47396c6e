#pragma once

// The runtime's gate to the mod manager: each call holds the process-wide mod mutex
// for its duration and passes the result through. No wrapper calls another.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "recomp/mods/mod_manager.h"

namespace recomp::mods {

void add_mod_game_id(const std::string& mod_game_id);
// Sets the mod list file and configuration folder under `config_folder`, scans
// <config_folder>/mods, prints each failure and applies the mod list.
void scan_mods_at_startup(const std::filesystem::path& config_folder);
std::vector<LoadFailureRecord> load_mods(const std::string& mod_game_id, uint8_t* rdram, uint32_t first_address,
                                         uint32_t& bytes_used);
// The boot's text for the failures: "Error loading mods:\n\n" and one line each.
std::string mod_load_error_text(const std::vector<LoadFailureRecord>& failures);

ModConfigValue get_mod_config_value(size_t mod, const std::string& option_id);
std::string get_mod_id(size_t mod);
std::filesystem::path get_mod_path(size_t mod);
Version get_mod_version(size_t mod);
DependencyStatus is_dependency_met(size_t mod, const std::string& dependency_id);

}  // namespace recomp::mods
