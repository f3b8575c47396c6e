#include "recomp/mods/mod_manager.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "recomp/rom.h"
#include "recomp/safe_file.h"

namespace recomp::mods {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Files whose presence means the mod brings code this build cannot load.
constexpr const char* kCodeFiles[] = {"mod_binary.bin", "mod_syms.bin"};

json parse_json_file(const fs::path& path) {
  for (const fs::path& candidate : {path, backup_path(path)}) {
    std::ifstream stream(candidate, std::ios::in);
    if (!stream.is_open())
      continue;
    json value = json::parse(stream, nullptr, false);
    if (!value.is_discarded())
      return value;
  }
  return json(json::value_t::discarded);
}

std::vector<std::string> string_array(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_array())
    return {};
  std::vector<std::string> items;
  for (const json& item : *it) {
    if (!item.is_string())
      return {};
    items.push_back(item.get<std::string>());
  }
  return items;
}

std::string version_text(const Version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch) + v.suffix;
}

}  // namespace

void ModManager::add_mod_game_id(const std::string& mod_game_id) {
  if (std::find(mod_game_ids_.begin(), mod_game_ids_.end(), mod_game_id) == mod_game_ids_.end()) {
    mod_game_ids_.push_back(mod_game_id);
  }
}

std::vector<ModOpenFailureRecord> ModManager::scan_mod_folder(const fs::path& folder) {
  opened_.clear();
  index_by_id_.clear();
  opened_ids_.clear();
  enabled_.clear();
  loaded_.clear();
  order_.clear();

  std::vector<fs::path> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());

  std::vector<ModOpenFailureRecord> failures;
  for (const fs::path& path : entries) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      // Zip packages are not read by this build: only folders are mod candidates.
      std::printf("Skipping non-mod %s%s\n", path.stem().c_str(), path.extension().c_str());
      continue;
    }
    std::printf("Opening mod %s\n", path.stem().c_str());
    std::string parameter;
    const ModOpenFailure result = open_mod_folder(path, parameter);
    if (result != ModOpenFailure::Good)
      failures.push_back({path, result, parameter});
  }
  return failures;
}

ModOpenFailure ModManager::open_mod_folder(const fs::path& path, std::string& parameter) {
  parameter.clear();
  std::error_code error;
  if (!fs::exists(path, error))
    return ModOpenFailure::PathMissing;
  OpenedMod mod;
  mod.description.mod_root_path = path;
  const fs::path manifest_path = path / "mod.json";
  if (!fs::is_regular_file(manifest_path, error))
    return ModOpenFailure::NoManifest;
  const std::vector<uint8_t> bytes = read_whole_file(manifest_path);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (ModOpenFailure f = parse_mod_manifest(text, mod.description, parameter); f != ModOpenFailure::Good)
    return f;

  const std::string& id = mod.description.mod_id;
  if (!opened_ids_.insert(id).second) {
    parameter = id;
    return ModOpenFailure::DuplicateId;
  }
  for (const std::string& game_id : mod.description.game_ids) {
    auto it = std::find(mod_game_ids_.begin(), mod_game_ids_.end(), game_id);
    if (it == mod_game_ids_.end()) {
      parameter = game_id;
      return ModOpenFailure::OtherGame;
    }
    mod.mod_game_indices.push_back(static_cast<size_t>(it - mod_game_ids_.begin()));
  }
  read_mod_config_file(mod);
  index_by_id_.try_emplace(id, opened_.size());
  order_.push_back(opened_.size());
  opened_.push_back(std::move(mod));
  return ModOpenFailure::Good;
}

void ModManager::read_mod_config_file(OpenedMod& mod) const {
  const json file = parse_json_file(mod_config_folder_ / (mod.description.mod_id + ".json"));
  if (!file.is_object())
    return;
  auto id = file.find("mod_id");
  if (id == file.end() || !id->is_string() || id->get<std::string>() != mod.description.mod_id)
    return;
  auto storage = file.find("storage");
  if (storage == file.end() || !storage->is_object())
    return;
  for (const ModConfigOption& option : mod.description.config_schema.options) {
    auto value = storage->find(option.id);
    if (value == storage->end())
      continue;
    if (const auto* choices = std::get_if<ModConfigOptionEnum>(&option.type_data)) {
      if (!value->is_string())
        continue;
      auto choice = std::find(choices->options.begin(), choices->options.end(), value->get<std::string>());
      if (choice != choices->options.end()) {
        mod.config_storage.try_emplace(option.id, static_cast<uint32_t>(choice - choices->options.begin()));
      }
    } else if (std::holds_alternative<ModConfigOptionNumber>(option.type_data)) {
      if (value->is_number())
        mod.config_storage.try_emplace(option.id, value->get<double>());
    } else if (value->is_string()) {
      mod.config_storage.try_emplace(option.id, value->get<std::string>());
    }
  }
}

void ModManager::load_mod_list() {
  const json file = parse_json_file(mod_list_path_);
  const json list = file.is_object() ? file : json::object();
  const std::vector<std::string> listed_enabled = string_array(list, "enabled_mods");
  const std::vector<std::string> listed_order = string_array(list, "mod_order");

  enabled_.clear();
  for (const OpenedMod& mod : opened_) {
    const std::string& id = mod.description.mod_id;
    const bool named = std::count(listed_order.begin(), listed_order.end(), id) != 0 ||
                       std::count(listed_enabled.begin(), listed_enabled.end(), id) != 0;
    const bool listed = std::count(listed_enabled.begin(), listed_enabled.end(), id) != 0;
    if (listed || (!named && mod.description.enabled_by_default))
      enabled_.insert(id);
  }
  // The listed order first, then every other opened mod in scan order.
  std::vector<size_t> order;
  for (const std::string& id : listed_order) {
    auto it = index_by_id_.find(id);
    if (it != index_by_id_.end() && std::find(order.begin(), order.end(), it->second) == order.end()) {
      order.push_back(it->second);
    }
  }
  for (size_t index = 0; index < opened_.size(); ++index) {
    if (std::find(order.begin(), order.end(), index) == order.end())
      order.push_back(index);
  }
  order_ = std::move(order);
}

std::vector<LoadFailureRecord> ModManager::load_mods(const std::string& mod_game_id, uint8_t* /*rdram*/,
                                                     uint32_t /*first_address*/, uint32_t& bytes_used) {
  bytes_used = 0;
  loaded_.clear();
  auto game = std::find(mod_game_ids_.begin(), mod_game_ids_.end(), mod_game_id);
  if (game == mod_game_ids_.end())
    return {{mod_game_id, ModLoadFailure::UnknownGame, {}}};
  const size_t game_index = static_cast<size_t>(game - mod_game_ids_.begin());

  std::vector<const OpenedMod*> candidates;
  for (size_t index : order_) {
    const OpenedMod& mod = opened_[index];
    const auto& games = mod.mod_game_indices;
    if (is_mod_enabled(mod.description.mod_id) && std::count(games.begin(), games.end(), game_index) != 0) {
      candidates.push_back(&mod);
    }
  }
  std::vector<LoadFailureRecord> failures;
  const Version runtime_version = project_version();
  for (const OpenedMod* mod : candidates) {
    const ModDescription& d = mod->description;
    if (runtime_version < d.minimum_recomp_version) {
      failures.push_back({d.mod_id, ModLoadFailure::RuntimeTooOld, version_text(d.minimum_recomp_version)});
      continue;
    }
    bool dependencies_met = true;
    for (const ModDependency& dependency : d.dependencies) {
      if (dependency.optional)
        continue;
      const OpenedMod* target = find_mod(dependency.mod_id);
      if (target == nullptr || !is_mod_enabled(dependency.mod_id)) {
        failures.push_back({d.mod_id, ModLoadFailure::DependencyMissing, dependency.mod_id});
        dependencies_met = false;
      } else if (target->description.version < dependency.version) {
        failures.push_back({d.mod_id, ModLoadFailure::DependencyVersionMismatch, dependency.mod_id});
        dependencies_met = false;
      }
    }
    if (!dependencies_met)
      continue;
    for (const char* code_file : kCodeFiles) {
      std::error_code error;
      if (fs::exists(d.mod_root_path / code_file, error)) {
        failures.push_back(
            {d.mod_id, ModLoadFailure::CodeLoadFailed, "loading mod code is not supported by this build"});
        dependencies_met = false;
        break;
      }
    }
    if (dependencies_met)
      loaded_.insert(d.mod_id);
  }
  if (!failures.empty())
    loaded_.clear();
  return failures;
}

const OpenedMod* ModManager::find_mod(const std::string& mod_id) const {
  auto it = index_by_id_.find(mod_id);
  return it == index_by_id_.end() ? nullptr : &opened_[it->second];
}

ModConfigValue ModManager::get_mod_config_value(size_t mod, const std::string& option_id) const {
  const OpenedMod& opened = opened_mod(mod);
  if (auto stored = opened.config_storage.find(option_id); stored != opened.config_storage.end())
    return stored->second;
  const ModConfigSchema& schema = opened.description.config_schema;
  auto option = schema.options_by_id.find(option_id);
  if (option == schema.options_by_id.end())
    return std::monostate{};
  return std::visit([](const auto& data) -> ModConfigValue { return data.default_value; },
                    schema.options[option->second].type_data);
}

DependencyStatus ModManager::is_dependency_met(size_t mod, const std::string& dependency_id) const {
  const ModDescription& d = opened_mod(mod).description;
  auto declared = d.dependencies_by_id.find(dependency_id);
  if (declared == d.dependencies_by_id.end())
    return DependencyStatus::NotDeclared;
  const OpenedMod* target = find_mod(dependency_id);
  if (target == nullptr || loaded_.count(dependency_id) == 0)
    return DependencyStatus::NotLoaded;
  if (target->description.version < d.dependencies[declared->second].version)
    return DependencyStatus::WrongVersion;
  return DependencyStatus::Met;
}

}  // namespace recomp::mods
