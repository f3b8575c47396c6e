#pragma once

// The mod manager: the packages found in the mods folder, which of them are enabled
// and in which order they load, and their configuration values. The runtime reaches
// it only through the wrappers of mod_calls.h, which hold the mod mutex.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "recomp/mods/manifest.h"

namespace recomp::mods {

// none, u32 (an Enum's index), double (a Number), string.
using ModConfigValue = std::variant<std::monostate, uint32_t, double, std::string>;

struct OpenedMod {
  ModDescription description;
  std::map<std::string, ModConfigValue> config_storage;
  std::vector<size_t> mod_game_indices;
};

enum class DependencyStatus : int { Met = 0, NotDeclared = 1, NotLoaded = 2, WrongVersion = 3 };

class ModManager {
 public:
  void set_mod_list_path(const std::filesystem::path& path) { mod_list_path_ = path; }
  void set_mod_config_folder(const std::filesystem::path& path) { mod_config_folder_ = path; }
  void add_mod_game_id(const std::string& mod_game_id);

  // Forgets every opened mod, then opens every folder in `folder`.
  std::vector<ModOpenFailureRecord> scan_mod_folder(const std::filesystem::path& folder);
  // Reads the mod list file and applies its enabled set and load order.
  void load_mod_list();
  // Checks the enabled mods of one mod game; a mod that brings code cannot be loaded
  // by this build and is reported. `bytes_used` is the guest memory the mods took.
  std::vector<LoadFailureRecord> load_mods(const std::string& mod_game_id, uint8_t* rdram, uint32_t first_address,
                                           uint32_t& bytes_used);

  // A mod is named by its index among the opened mods (the context mods receive).
  size_t opened_mod_count() const { return opened_.size(); }
  const OpenedMod& opened_mod(size_t mod) const { return opened_.at(mod); }
  bool is_mod_enabled(const std::string& mod_id) const { return enabled_.count(mod_id) != 0; }
  const std::vector<size_t>& mod_order() const { return order_; }

  ModConfigValue get_mod_config_value(size_t mod, const std::string& option_id) const;
  std::string get_mod_id(size_t mod) const { return opened_mod(mod).description.mod_id; }
  std::filesystem::path get_mod_path(size_t mod) const { return opened_mod(mod).description.mod_root_path; }
  Version get_mod_version(size_t mod) const { return opened_mod(mod).description.version; }
  DependencyStatus is_dependency_met(size_t mod, const std::string& dependency_id) const;

 private:
  ModOpenFailure open_mod_folder(const std::filesystem::path& path, std::string& parameter);
  void read_mod_config_file(OpenedMod& mod) const;
  const OpenedMod* find_mod(const std::string& mod_id) const;

  std::filesystem::path mod_list_path_;
  std::filesystem::path mod_config_folder_;
  std::vector<std::string> mod_game_ids_;
  std::vector<OpenedMod> opened_;
  std::map<std::string, size_t> index_by_id_;
  std::set<std::string> opened_ids_;
  std::set<std::string> enabled_;
  std::set<std::string> loaded_;
  std::vector<size_t> order_;
};

}  // namespace recomp::mods
