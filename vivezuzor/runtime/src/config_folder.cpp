#include "recomp/config_folder.h"

#include <mutex>

namespace recomp {

namespace {
std::mutex folder_mutex;
// Made once and never destroyed: the guest's threads read it (a mod's change of save
// file) while the process exits.
std::filesystem::path& folder = *new std::filesystem::path;
}  // namespace

void set_config_folder(const std::filesystem::path& path) {
  std::lock_guard lock(folder_mutex);
  folder = path;
}

std::filesystem::path config_folder() {
  std::lock_guard lock(folder_mutex);
  return folder;
}

std::filesystem::path mods_folder() { return config_folder() / "mods"; }

}  // namespace recomp
