// The configuration-save thread: the only writer of the mod list file and of the
// per-mod configuration files. It collects save requests and writes once a full
// second has passed without a new one, from copies taken under the manager's
// mutexes, so callers never wait for the disk.

#include <chrono>

#include "recomp/mods/mod_manager.h"

namespace recomp::mods {

namespace {

constexpr auto kQuietPeriod = std::chrono::milliseconds(1000);

struct ModSnapshot {
  std::string id;
  ModConfigValues values;
  ModConfigSchema schema;
  Version version;
};

}  // namespace

void run_config_saver(ModManager& manager) {
  std::set<std::string> pending_mods;
  bool mod_list_pending = false;
  // False when the item ends the thread.
  auto take = [&](ModConfigQueueItem& item) {
    if (std::holds_alternative<ModConfigQueueEnd>(item))
      return false;
    if (auto* save_mod = std::get_if<ModConfigQueueSaveMod>(&item))
      pending_mods.insert(std::move(save_mod->mod_id));
    else
      mod_list_pending = true;
    return true;
  };
  auto flush = [&] {
    std::vector<ModSnapshot> snapshots;
    std::set<std::string> enabled;
    std::vector<std::string> order;
    {
      std::lock_guard mods_lock(manager.mods_mutex);
      for (const std::string& id : pending_mods) {
        const size_t index = manager.find_mod_index(id);
        if (index == kNoPosition)
          continue;
        const OpenedMod& mod = manager.opened_mods[index];
        std::lock_guard config_lock(manager.config_mutex);
        snapshots.push_back({id, mod.config_storage, mod.mod_description.config_schema, mod.mod_description.version});
      }
      if (mod_list_pending) {
        enabled = manager.enabled_mods;
        for (size_t index : manager.mod_order)
          order.push_back(manager.opened_mods[index].mod_description.mod_id);
      }
    }
    for (const ModSnapshot& snapshot : snapshots) {
      // A mod whose id is no safe file name is never written.
      if (const std::optional<std::filesystem::path> name = mod_config_file_name(snapshot.id)) {
        write_mod_config_file(manager.mod_config_folder / *name, snapshot.id, snapshot.version, snapshot.values,
                              snapshot.schema);
      }
    }
    if (mod_list_pending)
      write_mod_list_file(manager.mod_list_path, enabled, order);
    pending_mods.clear();
    mod_list_pending = false;
  };
  for (;;) {
    ModConfigQueueItem item;
    manager.config_queue.wait_dequeue(item);
    if (!take(item))
      return;
    bool ending = false;
    while (!ending && manager.config_queue.wait_dequeue_timed(item, kQuietPeriod))
      ending = !take(item);
    // Requests still waiting for their quiet second when the program ends are written
    // too: a change made just before quitting is not lost.
    flush();
    if (ending)
      return;
  }
}

}  // namespace recomp::mods
