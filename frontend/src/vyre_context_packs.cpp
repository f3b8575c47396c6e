// The renderer context's texture packs: the start-up pack with the player's pack over
// it, the watch of the player's pack folder, and clearing back to the start-up pack.

#include <system_error>

#include "frontend/vyre_context.h"
#include "vyre/render/texture_pack_watch.h"
#include "vyre/render/thread_services.h"

namespace Vyre {

namespace fs = std::filesystem;

namespace {

// A failed status query (a missing path, no permission) counts as no folder.
bool isDirectory(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

void appendPackIfDirectory(std::vector<PackEntry>& packs, const fs::path& path) {
  if (isDirectory(path))
    packs.push_back({path, ""});
}

}  // namespace

// The start-up pack, with the player's pack over it unless the player's pack is the
// start-up pack itself.
std::vector<PackEntry> VyreContext::packsOver(const fs::path& path, bool isBase) const {
  std::vector<PackEntry> packs;
  appendPackIfDirectory(packs, basePackPath);
  if (!isBase)
    appendPackIfDirectory(packs, path);
  return packs;
}

bool VyreContext::load_texture_pack(const fs::path& path) {
  if (application == nullptr || application->textures() == nullptr || !isDirectory(path))
    return false;
  std::error_code error;
  const bool isBase = !basePackPath.empty() && fs::equivalent(path, basePackPath, error) && !error;
  const std::vector<PackEntry> packs = packsOver(path, isBase);
  if (packs.empty() || !application->textures()->loadPacks(packs))
    return false;
  if (isBase) {
    stopWatchingPack();
  } else {
    watchedPackPath = path;
    watchedPackStamp = newestPackFileTime(path);
    nextPackCheck = deadlineAfter(kPackWatchIntervalNanoseconds);
  }
  return true;
}

void VyreContext::clear_texture_packs() {
  if (application == nullptr || application->textures() == nullptr)
    return;
  if (isDirectory(basePackPath))
    application->textures()->loadPackFolder({basePackPath, ""});
  else
    application->textures()->dropPacks();
  stopWatchingPack();
}

void VyreContext::stopWatchingPack() {
  watchedPackPath.clear();
  watchedPackStamp = 0;
  nextPackCheck = 0;
}

void VyreContext::pollWatchedPack() {
  if (application->textures() == nullptr || watchedPackPath.empty() || steadyNow() < nextPackCheck)
    return;
  nextPackCheck = deadlineAfter(kPackWatchIntervalNanoseconds);
  const int64_t stamp = newestPackFileTime(watchedPackPath);
  if (stamp == watchedPackStamp)
    return;
  watchedPackStamp = stamp;
  // Reloaded as it was loaded: the start-up pack stays under the player's pack.
  application->textures()->loadPacks(packsOver(watchedPackPath, false));
}

}  // namespace Vyre
