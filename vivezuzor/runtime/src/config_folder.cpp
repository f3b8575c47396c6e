#include "recomp/config_folder.h"

#include <mutex>

namespace recomp {

namespace {
std::mutex folder_mutex;
std::filesystem::path folder;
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
