/*
 * Finds mod packages on disk and in memory, decides which are enabled and in what order they load,
 * and checks them when a game is loaded. Games, content types and container types are registered
 * first; a scan then turns packages into entries of opened_mods, and the saved mod list is applied
 * on top. An entry's position in opened_mods is its identity elsewhere: the id and path lookups,
 * mod_order and loaded_mods hold such positions. Changes to enablement, order or option values are
 * made in memory, and a save request is queued for a background thread. mods_mutex covers changes
 * to the mod list and config_mutex covers stored option values.
 */
#include "recomp/mods/mod_manager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <numeric>

#include "platform/thread.h"

namespace recomp::mods {

namespace fs = std::filesystem;

namespace {

// The extension a container type is registered under: the last "." of the file
// name and what follows, none when the name has no "." or only a leading one.
std::string extension_of(const fs::path& path) {
  const std::string name = path.filename().string();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// Cuts off exactly what extension_of returns, so stem and extension joined give the file name
// back: "pack.v1.ovx" splits into "pack.v1" and ".ovx", while ".hidden" is all stem.
std::string stem_of(const fs::path& path) {
  const std::string name = path.filename().string();
  return name.substr(0, name.size() - extension_of(path).size());
}

std::string version_numbers(const Version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

ModManager::ModManager() {
  // The index is kept because content types are referred to by their position in content_types.
  // The two null callbacks are tested for before use, so disabling or reordering does nothing for
  // this type.
  code_content_type = add_content_type({"mod_syms.bin", false, &ModManager::code_content_enabled, nullptr, nullptr});
  // An empty type list means no restriction: open_mod_package then tests a package for each
  // registered content type.
  add_container_type("ovx", {}, true);
  // Started last, because the thread gets a reference to this manager and may use it at once.
  config_saver_thread = std::make_unique<std::thread>(platform::start_thread(run_config_saver, std::ref(*this)));
}

ModManager::~ModManager() {
  // The end item has to be queued before the join, since the join blocks until run_config_saver
  // returns. The thread works on a reference to this object, so it must be finished before the
  // members are destroyed.
  queue(ModConfigQueueEnd{});
  config_saver_thread->join();
  config_saver_thread.reset();
}

// Only hands the item over, so callers can use it while they hold mods_mutex or config_mutex
// without doing file work under the lock.
void ModManager::queue(ModConfigQueueItem item) { config_queue.enqueue(std::move(item)); }

// ---------------------------------------------------------------- opening and scanning

void ModManager::clear_opened_mods() {
  std::lock_guard lock(mods_mutex);
  // These containers go together because they hold positions in opened_mods or ids taken from it;
  // one left filled would point at entries that no longer exist. Registered games, content types,
  // container types and embedded mods are kept for the next scan.
  mod_index_by_id.clear();
  mod_index_by_path.clear();
  opened_mods.clear();
  mod_order.clear();
  mod_order_position.clear();
  opened_mod_ids.clear();
  enabled_mods.clear();
  auto_enabled_mods.clear();
}

void ModManager::forget_opened_mods() { clear_opened_mods(); }

// Rebuilds the list of opened mods from the folder and then from the embedded packages. A package
// that fails adds a record and the scan goes on, so the result can hold failures beside mods that
// opened well. Enabled mods and saved order are not restored here; that is the work of
// apply_mod_list, which needs the finished list.
std::vector<ModOpenFailureRecord> ModManager::scan_mod_folder(const fs::path& folder) {
  clear_opened_mods();
  std::vector<ModOpenFailureRecord> failures;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  // The error_code forms keep a listing failure from throwing. On an error the loop ends, and the
  // code after it decides whether the error is worth a report.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    std::error_code status_error;
    const fs::file_status status = it->status(status_error);
    if (status_error) {
      // An entry whose kind cannot be learned is a mod the player may have meant.
      failures.push_back({path, ModOpenFailure::ReadError, status_error.message()});
      continue;
    }
    const ModContainerType* container = nullptr;
    // A plain folder is treated like a container with no content type restriction and a required
    // manifest.
    ModContainerType folder_type{{}, true};
    if (fs::is_regular_file(status)) {
      auto type = container_types.find(extension_of(path));
      if (type != container_types.end())
        container = &type->second;
    } else if (fs::is_directory(status)) {
      container = &folder_type;
    }
    if (container == nullptr) {
      std::printf("Skipping non-mod %s%s\n", stem_of(path).c_str(), extension_of(path).c_str());
      continue;
    }
    std::printf("Opening mod %s\n", stem_of(path).c_str());
    std::string parameter;
    // Preset to a failure so that an exception, which skips the assignment below, still leaves a
    // result that gets recorded.
    ModOpenFailure result = ModOpenFailure::ReadError;
    try {
      result = open_mod_from_path(path, parameter, container->content_types, container->manifest_required);
    } catch (const std::exception& exception) {
      // Whatever one package does (a file that fails as it is read, a value too large
      // for memory) is that package's failure, never the end of the scan.
      parameter = exception.what();
    }
    if (result != ModOpenFailure::Good)
      failures.push_back({path, result, parameter});
  }
  // A folder that cannot be listed is reported; a missing one, or a file in its place
  // (reported where the folders are made), holds no mods.
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
    failures.push_back({folder, ModOpenFailure::ReadError, error.message()});
  for (const auto& [name, bytes] : embedded_mods) {
    // The embedded name is compared with the ids of opened mods, so a mod from the folder takes
    // the place of the embedded one with the same id, without a failure being reported.
    if (mod_index_by_id.count(name) != 0)
      continue;
    std::string parameter;
    ModOpenFailure result = ModOpenFailure::ReadError;
    try {
      result = open_mod_from_memory(bytes, parameter, {}, true);
    } catch (const std::exception& exception) {
      parameter = exception.what();
    }
    if (result != ModOpenFailure::Good)
      failures.push_back({fs::path(name), result, parameter});
  }
  return failures;
}

ModOpenFailure ModManager::open_mod_from_path(const fs::path& path, std::string& parameter,
                                              const std::vector<size_t>& content_types_allowed,
                                              bool manifest_required) {
  parameter.clear();
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A missing path may show up as an error or as a status that says "not found", so both are
  // tested.
  if (error || !fs::exists(status))
    return ModOpenFailure::PathMissing;
  ModDescription description;
  description.mod_root_path = path;
  ModOpenFailure failure = ModOpenFailure::Good;
  if (fs::is_regular_file(status))
    description.file_handle = std::make_unique<ZipModFileHandle>(path, failure);
  else if (fs::is_directory(status))
    description.file_handle = std::make_unique<LooseModFileHandle>(path, failure);
  else
    return ModOpenFailure::NotFileOrFolder;
  if (failure != ModOpenFailure::Good)
    return failure;
  return open_mod_package(description, parameter, content_types_allowed, manifest_required);
}

ModOpenFailure ModManager::open_mod_from_memory(std::span<const uint8_t> bytes, std::string& parameter,
                                                const std::vector<size_t>& content_types_allowed,
                                                bool manifest_required) {
  parameter.clear();
  ModDescription description;
  ModOpenFailure failure = ModOpenFailure::Good;
  // There is no path to record for a package in memory, and whatever reason the handle gives for
  // refusing the bytes is passed on as BadZip.
  description.file_handle = std::make_unique<ZipModFileHandle>(bytes, failure);
  if (failure != ModOpenFailure::Good)
    return ModOpenFailure::BadZip;
  return open_mod_package(description, parameter, content_types_allowed, manifest_required);
}

// Shared last stage of opening from a path or from memory. The checks come first and
// add_opened_mod is the last step, so a refused package never becomes an entry in opened_mods. On
// several failures parameter names the cause, such as the duplicate id or the unknown game.
ModOpenFailure ModManager::open_mod_package(ModDescription& description, std::string& parameter,
                                            const std::vector<size_t>& content_types_allowed, bool manifest_required) {
  bool found = false;
  // The size limit makes found false for an oversized manifest too, which is why the next test
  // asks whether the file exists before treating it as absent.
  const std::vector<uint8_t> manifest = description.file_handle->read_file("mod.json", found, kMaxManifestSize);
  if (!found && description.file_handle->file_exists("mod.json")) {
    parameter = "mod.json";
    return ModOpenFailure::ReadError;  // larger than any manifest, or unreadable
  }
  if (found) {
    const std::string_view text(reinterpret_cast<const char*>(manifest.data()), manifest.size());
    if (ModOpenFailure failure = parse_mod_manifest(text, description, parameter); failure != ModOpenFailure::Good)
      return failure;
  } else if (manifest_required) {
    return ModOpenFailure::NoManifest;
  } else {
    // Without a manifest nothing says which game the mod is for, so it is offered for every game
    // registered so far.
    std::vector<std::string> games;
    for (const auto& [game, index] : mod_game_ids)
      games.push_back(game);
    describe_package_without_manifest(description, std::move(games));
  }

  // A reference into description, usable only until add_opened_mod below moves the description
  // away.
  const std::string& id = description.mod_id;
  if (!opened_mod_ids.insert(id).second) {
    parameter = id;
    return ModOpenFailure::DuplicateId;
  }
  std::vector<uint64_t> game_indices;
  for (const std::string& game : description.game_ids) {
    auto it = mod_game_ids.find(game);
    if (it == mod_game_ids.end()) {
      parameter = game;
      return ModOpenFailure::OtherGame;
    }
    game_indices.push_back(it->second);
  }

  // Works on a copy so that an empty list can be widened to every registered type: with three
  // types it becomes 0, 1, 2. A type registered after this point is not looked for in packages
  // already opened.
  std::vector<size_t> tested = content_types_allowed;
  if (tested.empty()) {
    tested.resize(content_types.size());
    std::iota(tested.begin(), tested.end(), size_t{0});
  }
  std::vector<size_t> found_types;
  for (size_t type : tested) {
    if (type < content_types.size() && description.file_handle->file_exists(content_types[type].file_name))
      found_types.push_back(type);
  }

  // Stays empty when the id gives no usable file name; reads then fall back to the defaults in the
  // schema.
  ModConfigValues values;
  if (const std::optional<fs::path> name = mod_config_file_name(id))
    read_mod_config_file(mod_config_folder / *name, id, values, description.config_schema);

  // The DDS image is preferred, and the PNG is read only when there is none. found is reused here,
  // so it no longer says anything about the manifest.
  std::vector<uint8_t> thumbnail = description.file_handle->read_file("thumb.dds", found);
  if (!found)
    thumbnail = description.file_handle->read_file("thumb.png", found);

  add_opened_mod(std::move(description), std::move(values), std::move(game_indices), std::move(found_types),
                 std::move(thumbnail));
  return ModOpenFailure::Good;
}

void ModManager::add_opened_mod(ModDescription&& description, ModConfigValues&& values,
                                std::vector<uint64_t>&& game_indices, std::vector<size_t>&& found_types,
                                std::vector<uint8_t>&& thumbnail) {
  std::lock_guard lock(mods_mutex);
  // The new entry's position, taken before the push. Both lookups must be filled before
  // description is moved into the entry, since they read its id and path.
  const size_t index = opened_mods.size();
  mod_index_by_id.try_emplace(description.mod_id, index);
  // Keyed by file name alone, without the folder; mod_id_for_path relies on this.
  mod_index_by_path.try_emplace(description.mod_root_path.filename(), index);
  OpenedMod mod;
  mod.mod_description = std::move(description);
  mod.config_storage = std::move(values);
  mod.mod_game_indices = std::move(game_indices);
  mod.mod_content_types = std::move(found_types);
  mod.thumbnail = std::move(thumbnail);
  // One content type that forbids toggling is enough to fix the mod in place while a game is
  // loaded. A mod with no content types counts as toggleable. verify_dependencies may later clear
  // the flag.
  mod.runtime_toggleable = std::all_of(mod.mod_content_types.begin(), mod.mod_content_types.end(),
                                       [&](size_t type) { return content_types[type].runtime_toggle_allowed; });
  opened_mods.push_back(std::move(mod));
  mod_order.push_back(index);
}

// ---------------------------------------------------------------- enablement and order

size_t ModManager::find_mod_index(const std::string& mod_id) const {
  auto it = mod_index_by_id.find(mod_id);
  return it == mod_index_by_id.end() ? kNoPosition : it->second;
}

// Inverts mod_order, turning "which mod is at this place" into "which place has this mod": order
// 2, 0, 1 gives positions 1, 2, 0. It has to run after each change to mod_order, with mods_mutex
// held, or load_position_of_mod answers from the old order.
void ModManager::rebuild_mod_order_positions() {
  mod_order_position.assign(opened_mods.size(), kNoPosition);
  for (size_t position = 0; position < mod_order.size(); ++position)
    mod_order_position[mod_order[position]] = position;
}

// Applies the saved order and enablement to freshly scanned mods. Ids in the list that match no
// opened mod are skipped.
void ModManager::apply_mod_list() {
  ModList list;
  read_mod_list_file(mod_list_path, list);
  const size_t count = opened_mods.size();
  std::vector<size_t> keys(count);
  std::iota(keys.begin(), keys.end(), size_t{0});
  std::vector<bool> listed(count, false);
  for (size_t position = 0; position < list.order.size(); ++position) {
    const size_t index = find_mod_index(list.order[position]);
    if (index == kNoPosition)
      continue;
    // Adding count places listed mods after unlisted ones, which keep their own index as key. With
    // A, B, C opened as 0, 1, 2 and a list of C, A, the keys are A 4, B 1, C 3, so the order is B,
    // C, A. No two keys are equal, so the unstable sort still gives a fixed result.
    keys[index] = count + position;
    listed[index] = true;
  }
  {
    // The lock is confined to this block because set_mod_enabled, called below, locks mods_mutex
    // itself.
    std::lock_guard lock(mods_mutex);
    mod_order.resize(count);
    std::iota(mod_order.begin(), mod_order.end(), size_t{0});
    std::sort(mod_order.begin(), mod_order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    rebuild_mod_order_positions();
  }
  for (size_t index = 0; index < count; ++index) {
    const ModDescription& description = opened_mods[index].mod_description;
    // The manifest's default counts only for a mod the saved order does not know, so a mod the
    // player turned off stays off. Saving is not requested, as this state was just read from the
    // list.
    if (list.enabled.count(description.mod_id) != 0 || (!listed[index] && description.enabled_by_default))
      set_mod_enabled(description.mod_id, true, false);
  }
}

// Adds the required dependencies of root, direct and indirect, to the set: if A needs B and B
// needs C, starting from A adds B and C. An id is followed only when newly inserted, which ends
// dependency cycles and avoids repeated walks. A dependency that is not opened is still added, but
// leads no further.
void ModManager::collect_auto_enabled(const std::string& root, std::set<std::string>& into) const {
  std::vector<std::string> stack = {root};
  while (!stack.empty()) {
    const std::string id = std::move(stack.back());
    stack.pop_back();
    const size_t index = find_mod_index(id);
    if (index == kNoPosition)
      continue;
    for (const ModDependency& dependency : opened_mods[index].mod_description.dependencies) {
      if (!dependency.optional && into.insert(dependency.mod_id).second)
        stack.push_back(dependency.mod_id);
    }
  }
}

void ModManager::set_mod_enabled(const std::string& mod_id, bool enabled, bool save_requested) {
  std::lock_guard lock(mods_mutex);
  const size_t index = find_mod_index(mod_id);
  if (index == kNoPosition)
    return;
  OpenedMod& mod = opened_mods[index];
  const bool loaded = loaded_mod_game != kNoModGame;
  // While a game is loaded, a change is accepted only for a toggleable mod that belongs to that
  // game; otherwise the call returns with nothing changed and no save queued.
  if (loaded) {
    const auto& games = mod.mod_game_indices;
    if (!mod.runtime_toggleable || std::find(games.begin(), games.end(), loaded_mod_game) == games.end())
      return;
  }
  // Runs the callbacks of the target's content types with mods_mutex held.
  auto tell = [&](OpenedMod& target, bool enabling) {
    for (size_t type : target.mod_content_types) {
      const ModContentType& content = content_types[type];
      if (enabling && content.on_enabled != nullptr)
        content.on_enabled(*this, target);
      if (!enabling && content.on_disabled != nullptr)
        content.on_disabled(*this, target);
    }
  };
  if (enabled) {
    // Acting only on a real insertion keeps a repeated enable from running the callbacks twice.
    if (enabled_mods.insert(mod_id).second) {
      if (loaded)
        tell(mod, true);
      collect_auto_enabled(mod_id, auto_enabled_mods);
    }
  } else if (enabled_mods.erase(mod_id) != 0) {
    if (loaded)
      tell(mod, false);
    // Rebuilt from the mods still enabled, because a dependency can be shared. If A and D both
    // need B, disabling A leaves B in the set; if only A needed it, B drops out. The old set must
    // survive until the loop below has compared the two.
    std::set<std::string> recomputed;
    for (const std::string& id : enabled_mods)
      collect_auto_enabled(id, recomputed);
    if (loaded) {
      for (const std::string& id : auto_enabled_mods) {
        const size_t gone = recomputed.count(id) == 0 ? find_mod_index(id) : kNoPosition;
        if (gone != kNoPosition)
          tell(opened_mods[gone], false);
      }
    }
    auto_enabled_mods = std::move(recomputed);
  }
  if (save_requested)
    queue(ModConfigQueueSave{});
}

// Moves a mod to a place counted only among the mods of the given game, or among all mods when the
// game id is empty. With order A, B, C, D and B belonging to another game, moving D to index 1
// gives A, B, D, C.
void ModManager::move_mod_in_order(const std::string& mod_game_id, const std::string& mod_id, size_t index) {
  std::lock_guard lock(mods_mutex);
  uint64_t game = kNoModGame;
  if (auto it = mod_game_ids.find(mod_game_id); it != mod_game_ids.end())
    game = it->second;
  const size_t moved = find_mod_index(mod_id);
  if (moved == kNoPosition)
    return;
  auto counted = [&](size_t mod) {
    if (mod_game_id.empty())
      return true;
    const auto& games = opened_mods[mod].mod_game_indices;
    return std::find(games.begin(), games.end(), game) != games.end();
  };
  // The mod is taken out first, so index refers to the list without it and the iterators below
  // stay valid. The search finds it because add_opened_mod puts each opened mod in mod_order.
  mod_order.erase(std::find(mod_order.begin(), mod_order.end(), moved));
  size_t seen = 0;
  // Stays at the end when index is not smaller than the number of counted mods, so a large index
  // means "last".
  auto place = mod_order.end();
  for (auto it = mod_order.begin(); it != mod_order.end(); ++it) {
    if (!counted(*it))
      continue;
    if (seen == index) {
      place = it;
      break;
    }
    ++seen;
  }
  mod_order.insert(place, moved);
  rebuild_mod_order_positions();
  for (size_t type : opened_mods[moved].mod_content_types) {
    if (content_types[type].on_reordered != nullptr)
      content_types[type].on_reordered(*this);
  }
  queue(ModConfigQueueSave{});
}

bool ModManager::mod_is_enabled(const std::string& mod_id) const { return enabled_mods.count(mod_id) != 0; }
bool ModManager::mod_is_auto_enabled(const std::string& mod_id) const { return auto_enabled_mods.count(mod_id) != 0; }

size_t ModManager::load_position_of_mod(const std::string& mod_id) const {
  const size_t index = find_mod_index(mod_id);
  // The size test covers the time after a scan and before the order is applied, when the position
  // table is still empty.
  return index == kNoPosition || index >= mod_order_position.size() ? kNoPosition : mod_order_position[index];
}

// The returned index is what mods and container types store, so entries must keep their positions
// once added.
size_t ModManager::add_content_type(const ModContentType& type) {
  content_types.push_back(type);
  return content_types.size() - 1;
}

bool ModManager::add_container_type(const std::string& extension, const std::vector<size_t>& types,
                                    bool manifest_required) {
  // Content types must be registered before a container that names them.
  for (size_t type : types) {
    if (type >= content_types.size())
      return false;
  }
  // The extension is given without its dot. One with an inner dot, such as "tar.gz", could never
  // match, since extension_of returns only the last part. A repeated extension returns false and
  // keeps the first registration.
  if (extension.find('.') != std::string::npos)
    return false;
  return container_types.try_emplace("." + extension, ModContainerType{types, manifest_required}).second;
}

void ModManager::add_mod_game(const std::string& mod_game_id) {
  // The index is the number of games before the insertion, so they are numbered 0, 1, 2 and so on;
  // adding a known game again keeps its number.
  mod_game_ids.try_emplace(mod_game_id, mod_game_ids.size());
}

void ModManager::add_memory_mod(const std::string& name, std::span<const uint8_t> bytes) {
  // Opened at the next scan, not here; a second package under the same name is ignored.
  embedded_mods.try_emplace(name, bytes);
}

void ModManager::code_content_enabled(ModManager& manager, OpenedMod& mod) {
  // A mod is added to code_mods only if it is already in loaded_mods, so it must be entered there
  // before admit_mod_for_load runs this callback.
  auto it = manager.loaded_mods.find(mod.mod_description.mod_id);
  if (it != manager.loaded_mods.end())
    manager.code_mods.push_back(it->second);
}

// ---------------------------------------------------------------- queries and values

namespace {

ModSummary summary_of(const OpenedMod& mod) {
  const ModDescription& d = mod.mod_description;
  return {d.mod_id,  d.display_name, d.description,          d.short_description, d.version,
          d.authors, d.dependencies, mod.runtime_toggleable, d.enabled_by_default};
}

}  // namespace

std::vector<ModSummary> ModManager::list_mod_summaries(const std::string& mod_game_id) const {
  uint64_t game = kNoModGame;
  if (!mod_game_id.empty()) {
    auto it = mod_game_ids.find(mod_game_id);
    // An unknown game gives an empty list, whereas an empty game id gives every mod. Results
    // follow mod_order, not the order of opening.
    if (it == mod_game_ids.end())
      return {};
    game = it->second;
  }
  std::vector<ModSummary> summaries;
  for (size_t index : mod_order) {
    const OpenedMod& mod = opened_mods[index];
    const auto& games = mod.mod_game_indices;
    if (mod_game_id.empty() || std::find(games.begin(), games.end(), game) != games.end())
      summaries.push_back(summary_of(mod));
  }
  return summaries;
}

std::optional<ModSummary> ModManager::find_mod_summary(const std::string& mod_id) const {
  const size_t index = find_mod_index(mod_id);
  if (index == kNoPosition)
    return std::nullopt;
  return summary_of(opened_mods[index]);
}

const ModConfigSchema& ModManager::config_schema_of(const std::string& mod_id) const {
  const size_t index = find_mod_index(mod_id);
  // The reference points into the opened mod, or to a shared empty schema for an unknown id. It
  // must not be kept across a rescan, which destroys the entry.
  return index == kNoPosition ? empty_config_schema : opened_mods[index].mod_description.config_schema;
}

ModConfigValue ModManager::read_config_value(const std::string& mod_id, const std::string& option_id) const {
  const size_t index = find_mod_index(mod_id);
  return index == kNoPosition ? ModConfigValue{} : read_config_value_at(index, option_id);
}

// Looks for a stored value first, then the default in the schema, and gives an empty value when
// the index or option is unknown. The lock keeps a concurrent store from changing the storage
// during the lookup.
ModConfigValue ModManager::read_config_value_at(size_t mod_index, const std::string& option_id) const {
  if (mod_index >= opened_mods.size())
    return {};
  std::lock_guard lock(config_mutex);
  const OpenedMod& mod = opened_mods[mod_index];
  if (auto stored = mod.config_storage.find(option_id); stored != mod.config_storage.end())
    return stored->second;
  const ModConfigSchema& schema = mod.mod_description.config_schema;
  auto option = schema.options_by_id.find(option_id);
  if (option == schema.options_by_id.end())
    return {};
  // The lambda is compiled for each kind of option, so a new kind needs a default_value that
  // converts to ModConfigValue.
  return std::visit([](const auto& data) -> ModConfigValue { return data.default_value; },
                    schema.options[option->second].type_data);
}

void ModManager::store_config_value(const std::string& mod_id, const std::string& option_id,
                                    const ModConfigValue& value) {
  const size_t index = find_mod_index(mod_id);
  if (index != kNoPosition)
    store_config_value_at(index, option_id, value);
}

void ModManager::store_config_value_at(size_t mod_index, const std::string& option_id, const ModConfigValue& value) {
  if (mod_index >= opened_mods.size())
    return;
  std::lock_guard lock(config_mutex);
  OpenedMod& mod = opened_mods[mod_index];
  const ModConfigSchema& schema = mod.mod_description.config_schema;
  auto option = schema.options_by_id.find(option_id);
  // A value is stored only if the schema declares the option and the value fits it; otherwise the
  // previous one stays.
  if (option != schema.options_by_id.end() && config_value_fits(schema.options[option->second], value))
    mod.config_storage[option_id] = value;
  queue(ModConfigQueueSaveMod{mod.mod_description.mod_id});
}

fs::path ModManager::package_path_of(const std::string& mod_id) const {
  const size_t index = find_mod_index(mod_id);
  return index == kNoPosition ? fs::path() : opened_mods[index].mod_description.mod_root_path;
}

std::string ModManager::mod_id_for_path(const fs::path& file_name) const {
  // Expects the bare file name, such as "a.ovx"; a path with a folder in front does not match the
  // stored key.
  auto it = mod_index_by_path.find(file_name);
  return it == mod_index_by_path.end() ? std::string() : opened_mods[it->second].mod_description.mod_id;
}

const std::vector<uint8_t>& ModManager::thumbnail_of(const std::string& mod_id) const {
  const size_t index = find_mod_index(mod_id);
  return index == kNoPosition ? empty_thumbnail : opened_mods[index].thumbnail;
}

// ---------------------------------------------------------------- load checks

ModLoadFailure admit_mod_for_load(ModManager& manager, OpenedMod& mod, std::string& parameter) {
  mod.section_load_addresses.clear();
  const Version& minimum = mod.mod_description.minimum_recomp_version;
  // Tested before any callback runs, so a refused mod has none of its content enabled. A minimum
  // equal to the running version is accepted.
  if (project_version() < minimum) {
    parameter = version_to_string(minimum);
    return ModLoadFailure::RuntimeTooOld;
  }
  for (size_t type : mod.mod_content_types) {
    if (manager.content_types[type].on_enabled != nullptr)
      manager.content_types[type].on_enabled(manager, mod);
  }
  return ModLoadFailure::Good;
}

// Gathers the unmet requirements instead of stopping at the first. loaded_mods must already hold
// the mods being loaded, or a dependency that is merely late would be reported missing.
void ModManager::verify_dependencies(OpenedMod& mod, std::vector<std::pair<ModLoadFailure, std::string>>& failures) {
  failures.clear();
  // Toggling one end of a dependency would break the other while the game runs, so both the mod
  // and its loaded targets are pinned. Even an optional dependency pins the mod that declares it.
  if (!mod.mod_description.dependencies.empty())
    mod.runtime_toggleable = false;
  for (const ModDependency& dependency : mod.mod_description.dependencies) {
    if (dependency.optional)
      continue;
    auto loaded = loaded_mods.find(dependency.mod_id);
    if (loaded == loaded_mods.end()) {
      failures.emplace_back(ModLoadFailure::DependencyMissing, dependency.mod_id);
      continue;
    }
    OpenedMod& target = opened_mods[loaded->second];
    const Version& have = target.mod_description.version;
    // Only an older version fails: needing 1.2.0 and finding 1.1.5 ends the message with "1.2.0,
    // got 1.1.5", while 1.3.0 passes.
    if (have < dependency.version) {
      failures.emplace_back(ModLoadFailure::DependencyVersionMismatch, "requires mod \"" + dependency.mod_id + "\" " +
                                                                           version_numbers(dependency.version) +
                                                                           ", got " + version_numbers(have));
    }
    target.runtime_toggleable = false;
  }
}

// Answers for optional dependencies just as for required ones. mod_index is not range checked, so
// the caller must pass a valid position.
DependencyState ModManager::dependency_state_of(size_t mod_index, const std::string& dependency_id) const {
  const ModDescription& description = opened_mods[mod_index].mod_description;
  auto declared = description.dependencies_by_id.find(dependency_id);
  if (declared == description.dependencies_by_id.end())
    return DependencyState::NotDeclared;
  auto loaded = loaded_mods.find(dependency_id);
  if (loaded == loaded_mods.end())
    return DependencyState::NotLoaded;
  if (opened_mods[loaded->second].mod_description.version < description.dependencies[declared->second].version)
    return DependencyState::TooOld;
  return DependencyState::Met;
}

}  // namespace recomp::mods
