#pragma once

// The mod manager: the content and container types the runtime accepts, the mod games
// it serves, the packages opened from the mods folder (and from memory), their load
// order and enabled state, their configuration values with the thread that saves them,
// and what exists only while mods are loaded for a game. The runtime reaches the one
// process-wide instance only through the operations of mod_calls.h, which hold the
// runtime's mod mutex; the manager's own two mutexes guard what the saver thread reads.
// Lock order: the runtime's mod mutex, then mods_mutex, then config_mutex.

#include <concurrentqueue/blockingconcurrentqueue.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "OrvRecomp/context.h"
#include "OrvRecomp/live_generator.h"
#include "recomp/context.h"
#include "recomp/mods/code_handles.h"
#include "recomp/mods/code_patch.h"
#include "recomp/mods/manifest.h"
#include "recomp/mods/mod_config.h"
#include "recomp/mods/native_library.h"
#include "recomp/overlays.h"

namespace recomp::mods {

class ModManager;
struct OpenedMod;

inline constexpr size_t kNoPosition = ~size_t{0};
inline constexpr uint64_t kNoModGame = ~uint64_t{0};

// One kind of mod content: a mod has it when its package holds `file_name`.
struct ModContentType {
  std::string file_name;
  bool runtime_toggle_allowed = false;  // may be toggled while mods are loaded
  void (*on_enabled)(ModManager& manager, OpenedMod& mod) = nullptr;
  void (*on_disabled)(ModManager& manager, OpenedMod& mod) = nullptr;
  void (*on_reordered)(ModManager& manager) = nullptr;
};

struct ModContainerType {
  std::vector<size_t> content_types;  // empty: every registered one
  bool manifest_required = true;
};

struct OpenedMod {
  ModDescription mod_description;
  ModConfigValues config_storage;  // guarded by config_mutex
  std::unique_ptr<ModCodeHandle> code_handle;
  std::unique_ptr<OrvRecomp::RecompilerContext> recompiler_context;
  std::vector<uint32_t> section_load_addresses;
  std::vector<size_t> mod_content_types;
  std::vector<uint8_t> thumbnail;
  std::map<std::string, size_t> export_index;
  std::map<std::string, recomp_func_t*> native_exports;
  std::map<std::string, size_t> event_index;
  std::vector<std::unique_ptr<NativeLibrary>> native_libraries_loaded;
  std::vector<uint64_t> mod_game_indices;
  bool runtime_toggleable = true;
};

struct ModOpenFailureRecord {
  std::filesystem::path mod_path;
  ModOpenFailure error;
  std::string parameter;
};

struct ModSummary {
  std::string mod_id;
  std::string display_name;
  std::string description;
  std::string short_description;
  Version version;
  std::vector<std::string> authors;
  std::vector<ModDependency> dependencies;
  bool runtime_toggleable = false;
  bool enabled_by_default = false;
};

enum class DependencyState : int32_t { Met = 0, NotDeclared = 1, NotLoaded = 2, TooOld = 3 };

// The saver thread's work, in the variant's order.
struct ModConfigQueueSaveMod {
  std::string mod_id;
};
struct ModConfigQueueSave {};
struct ModConfigQueueEnd {};
using ModConfigQueueItem = std::variant<ModConfigQueueSaveMod, ModConfigQueueSave, ModConfigQueueEnd>;

// The first bytes of a host function saved before a jump was written over them.
struct PatchedFunction {
  uint8_t saved[kPatchWindow];
  std::string mod_id;
};

// A hooked function and whether the hook runs at its entry or at its return.
struct HookDefinition {
  uint32_t section_rom = 0;
  uint32_t function_vram = 0;
  bool at_return = false;
  friend auto operator<=>(const HookDefinition&, const HookDefinition&) = default;
};

// What loading reads of the game's registration.
struct ModGameInfo {
  std::string mod_game_id;
  bool code_compressed = false;
  // Makes the uncompressed cartridge image from the one the runtime holds; may be null.
  std::vector<uint8_t> (*decompress)(std::span<const uint8_t> rom) = nullptr;
};

class ModManager {
 public:
  ModManager();
  ~ModManager();
  ModManager(const ModManager&) = delete;
  ModManager& operator=(const ModManager&) = delete;

  // Packages: where the list and the configuration live, the content, container and
  // game registrations, scanning the mods folder and opening packages.
  void set_mod_list_path(const std::filesystem::path& path) { mod_list_path = path; }
  void set_mod_config_folder(const std::filesystem::path& path) { mod_config_folder = path; }
  size_t add_content_type(const ModContentType& type);
  bool add_container_type(const std::string& extension, const std::vector<size_t>& content_types,
                          bool manifest_required);
  void add_mod_game(const std::string& mod_game_id);
  void add_memory_mod(const std::string& name, std::span<const uint8_t> bytes);
  std::vector<ModOpenFailureRecord> scan_mod_folder(const std::filesystem::path& folder);
  ModOpenFailure open_mod_from_path(const std::filesystem::path& path, std::string& parameter,
                                    const std::vector<size_t>& content_types, bool manifest_required);
  ModOpenFailure open_mod_from_memory(std::span<const uint8_t> bytes, std::string& parameter,
                                      const std::vector<size_t>& content_types, bool manifest_required);
  void forget_opened_mods();

  // Configuration: the mod list (enabled mods and their order) and each mod's values.
  void apply_mod_list();
  void set_mod_enabled(const std::string& mod_id, bool enabled, bool save_requested);
  void move_mod_in_order(const std::string& mod_game_id, const std::string& mod_id, size_t index);
  bool mod_is_enabled(const std::string& mod_id) const;
  bool mod_is_auto_enabled(const std::string& mod_id) const;
  size_t load_position_of_mod(const std::string& mod_id) const;
  const ModConfigSchema& config_schema_of(const std::string& mod_id) const;
  ModConfigValue read_config_value(const std::string& mod_id, const std::string& option_id) const;
  ModConfigValue read_config_value_at(size_t mod_index, const std::string& option_id) const;
  void store_config_value(const std::string& mod_id, const std::string& option_id, const ModConfigValue& value);
  void store_config_value_at(size_t mod_index, const std::string& option_id, const ModConfigValue& value);

  // For the runtime: loading the enabled mods' code for a game (with its hooks, patches
  // and events), the order hooks and event callbacks run in, and what a loaded mod's
  // code asks of its dependencies.
  std::vector<LoadFailureRecord> load_mods_for_game(const ModGameInfo& game, uint8_t* rdram, int32_t load_address,
                                                    uint32_t& ram_used);
  size_t load_position_at(size_t mod_index) const { return mod_order_position.at(mod_index); }
  DependencyState dependency_state_of(size_t mod_index, const std::string& dependency_id) const;
  // {dependency mod id, function name} of one import of a mod.
  std::pair<std::string, std::string> describe_import(size_t mod_index, size_t import_index) const;
  // A hook that no mod's replacement carries: its function is recompiled with it.
  struct UnhandledHook {
    uint32_t section_rom;
    uint32_t function_vram;
    bool at_return;
    size_t slot;
  };

  // The UI's view of the opened mods.
  std::vector<ModSummary> list_mod_summaries(const std::string& mod_game_id) const;
  std::optional<ModSummary> find_mod_summary(const std::string& mod_id) const;
  const std::vector<uint8_t>& thumbnail_of(const std::string& mod_id) const;
  size_t opened_mod_count() const { return opened_mods.size(); }
  std::string mod_id_at(size_t mod_index) const { return opened_mods[mod_index].mod_description.mod_id; }
  std::string display_name_at(size_t mod_index) const { return opened_mods[mod_index].mod_description.display_name; }
  Version mod_version_at(size_t mod_index) const { return opened_mods[mod_index].mod_description.version; }
  std::filesystem::path package_path_of(const std::string& mod_id) const;
  std::filesystem::path package_path_at(size_t mod_index) const {
    return opened_mods[mod_index].mod_description.mod_root_path;
  }
  std::string mod_id_for_path(const std::filesystem::path& file_name) const;

  // Read-only views for tests and diagnostics.
  const std::vector<OpenedMod>& mods() const { return opened_mods; }
  const std::vector<size_t>& load_order() const { return mod_order; }
  const std::vector<ModContentType>& registered_content_types() const { return content_types; }
  const std::map<std::string, ModContainerType>& registered_container_types() const { return container_types; }
  uint64_t loaded_game() const { return loaded_mod_game; }

 private:
  friend void run_config_saver(ModManager& manager);
  friend ModLoadFailure admit_mod_for_load(ModManager& manager, OpenedMod& mod, std::string& parameter);

  // The content type of mod code, and its enable callback.
  static void code_content_enabled(ModManager& manager, OpenedMod& mod);

  // Steps of loading.
  void release_loaded_mods();
  void verify_dependencies(OpenedMod& mod, std::vector<std::pair<ModLoadFailure, std::string>>& failures);
  bool find_mod_export(const OpenedMod& mod, const std::string& name, recomp_func_t*& function) const;
  bool find_mod_event(const OpenedMod& mod, const std::string& name, uint64_t& index) const;
  size_t mod_export_count(const OpenedMod& mod) const;
  size_t mod_event_count(const OpenedMod& mod) const;
  ModCodeFailure place_mod_code(uint8_t* rdram, const std::unordered_map<uint32_t, uint16_t>& section_index_map,
                                OpenedMod& mod, uint32_t load_address, bool hooks_available, uint32_t& span);
  ModCodeFailure create_mod_code_handle(OpenedMod& mod, uint32_t base_event_index, std::string& parameter);
  ModCodeFailure load_mod_native_library(OpenedMod& mod, const ModNativeLibrary& library, std::string& parameter);
  ModCodeFailure link_mod_code(OpenedMod& mod, size_t mod_index,
                               const std::unordered_map<recomp_func_t*, overlays::PatchFunctionRef>& base_patched,
                               std::string& parameter);
  // Steps of linking one code mod: a dependency's mod by name ("." is the mod itself),
  // its imports, event callbacks, hooks and the game functions it replaces.
  OpenedMod* dependency_mod(OpenedMod& mod, const std::string& dependency);
  ModCodeFailure bind_mod_imports(OpenedMod& mod, size_t mod_index, std::string& parameter);
  ModCodeFailure attach_mod_callbacks(OpenedMod& mod, size_t mod_index, std::string& parameter);
  ModCodeFailure attach_mod_hooks(OpenedMod& mod, size_t mod_index, std::string& parameter);
  ModCodeFailure patch_replaced_functions(
      OpenedMod& mod, const std::unordered_map<recomp_func_t*, overlays::PatchFunctionRef>& base_patched,
      std::string& parameter);
  // Stages of a load, each adding the failures of every mod it concerns: the enabled
  // mods of the game admitted, their dependencies checked, the code mods placed in guest
  // memory (returning each one's first event index), given code handles and linked, and
  // the hooked game functions no mod replaces recompiled.
  std::vector<size_t> choose_mods_to_load(uint64_t game_index, std::vector<LoadFailureRecord>& failures);
  void check_dependencies_of(const std::vector<size_t>& active, std::vector<LoadFailureRecord>& failures);
  std::vector<uint32_t> place_code_mods(uint8_t* rdram, uint32_t load_address,
                                        const std::unordered_map<uint32_t, uint16_t>& section_index_map,
                                        bool hooks_available, uint32_t& ram_used,
                                        std::vector<LoadFailureRecord>& failures);
  void link_code_mods(const std::vector<uint32_t>& base_event_index,
                      const std::unordered_map<recomp_func_t*, overlays::PatchFunctionRef>& base_patched,
                      std::vector<LoadFailureRecord>& failures);
  std::vector<LoadFailureRecord> recompile_unhandled_hooks(
      const std::unordered_map<recomp_func_t*, overlays::PatchFunctionRef>& base_patched, std::span<const uint8_t> rom);
  std::vector<LoadFailureRecord> recompile_hooked_functions(
      std::vector<UnhandledHook> hooks,
      const std::unordered_map<recomp_func_t*, overlays::PatchFunctionRef>& base_patched, std::span<const uint8_t> rom);
  void order_hook_callbacks();
  recomp_func_t* make_trampoline(void (*target)(uint8_t*, recomp_context*, uint64_t), uint64_t value);

  ModOpenFailure open_mod_package(ModDescription& description, std::string& parameter,
                                  const std::vector<size_t>& content_types, bool manifest_required);
  void add_opened_mod(ModDescription&& description, ModConfigValues&& values, std::vector<uint64_t>&& game_indices,
                      std::vector<size_t>&& content_types, std::vector<uint8_t>&& thumbnail);
  void clear_opened_mods();
  void rebuild_mod_order_positions();
  size_t find_mod_index(const std::string& mod_id) const;
  // Walks the required dependencies of `root` into `into` (ids, also of unopened mods).
  void collect_auto_enabled(const std::string& root, std::set<std::string>& into) const;
  void queue(ModConfigQueueItem item);

  std::vector<ModContentType> content_types;
  std::map<std::string, ModContainerType> container_types;  // keyed by "." + extension
  std::map<std::string, uint64_t> mod_game_ids;
  std::map<std::string, std::span<const uint8_t>> embedded_mods;
  std::vector<OpenedMod> opened_mods;
  std::map<std::string, size_t> mod_index_by_id;
  std::map<std::filesystem::path, size_t> mod_index_by_path;
  std::vector<size_t> mod_order;
  std::vector<size_t> mod_order_position;
  mutable std::mutex mods_mutex;
  std::set<std::string> opened_mod_ids;
  std::set<std::string> enabled_mods;
  std::set<std::string> auto_enabled_mods;
  std::map<uintptr_t, PatchedFunction> patched_functions;
  // The copies of shared bodies that a mod replaced (section's cartridge start, guest
  // address) and the mod: their section entries, not their host code, were changed.
  std::map<std::pair<uint32_t, uint32_t>, std::string> replaced_copies;
  std::map<std::string, size_t> loaded_mods;
  // The guest addresses of the loaded mods' own functions, which their code handles run.
  std::vector<uint32_t> mod_function_addresses;
  std::unique_ptr<std::thread> config_saver_thread;
  moodycamel::BlockingConcurrentQueue<ModConfigQueueItem> config_queue;
  std::filesystem::path mod_list_path;
  std::filesystem::path mod_config_folder;
  mutable std::mutex config_mutex;
  std::vector<size_t> code_mods;
  std::unique_ptr<ModCodeHandle> regenerated_game_code;
  std::unique_ptr<ModCodeHandle> regenerated_patch_code;
  std::map<HookDefinition, size_t> hook_slots;
  std::vector<bool> hook_slot_in_mod_code;
  std::vector<OrvRecomp::Trampoline> trampolines;
  // Entries of hooked functions redirected to their recompiled copies, with the bytes
  // they held, so that an unload never leaves a jump into code whose slots are gone.
  std::map<uintptr_t, PatchedFunction> hook_redirects;
  ModConfigSchema empty_config_schema;
  std::vector<uint8_t> empty_thumbnail;
  uint64_t num_events = 0;
  size_t code_content_type = 0;
  uint64_t loaded_mod_game = kNoModGame;
};

ModLoadFailure admit_mod_for_load(ModManager& manager, OpenedMod& mod, std::string& parameter);
void run_config_saver(ModManager& manager);

// A call into a function of an optional dependency that is not loaded: reports the
// mod, the function and the dependency, and ends the process with status 1. The bound
// value holds the mod index in its low 32 bits and the import index in its high ones.
[[noreturn]] void unmet_dependency_handler(uint8_t* rdram, recomp_context* ctx, uint64_t bound);

}  // namespace recomp::mods
