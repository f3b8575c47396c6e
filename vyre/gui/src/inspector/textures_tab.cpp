// The game editor's "Textures" tab: the loaded replacement packs and the single folder
// pack's defaults, the pack and folder loads, the database save and texture dumping.

#include <imgui.h>

#include <string>
#include <utility>
#include <vector>

#include "game_editor_tabs.h"
#include "vyre/textures/guest_texture_cache.h"
#include "vyre/textures/texture_request_tracker.h"

namespace Vyre {
namespace {

// Made once and never destroyed: the inspector opens its dialogs on the Gfx Thread while
// the process may exit.
const std::vector<FileDialogFilter>& kPackFilters = *new std::vector<FileDialogFilter>{{"VYZ Files", "vyz"}};

// What the tab shows of the loaded packs, read once under the cache's lock.
struct PackFacts {
  std::vector<std::string> paths;
  bool singleDirectoryPack = false;
  ReplacementConfiguration defaults;
};

PackFacts packFacts(GuestTextureCache* cache) {
  if (cache == nullptr) {
    return {};
  }
  return cache->readReplacements([](const ReplacementMap& map) {
    PackFacts facts;
    for (const PackEntry& pack : map.packs) {
      facts.paths.push_back(pack.path.string());
    }
    facts.singleDirectoryPack = map.editable;
    facts.defaults = map.database.configuration;
    return facts;
  });
}

void drawDefaults(GuestTextureCache& cache, const PackFacts& facts) {
  ImGui::BeginDisabled(!facts.singleDirectoryPack);
  int shift = static_cast<int>(facts.defaults.defaultShift);
  static constexpr const char* kShifts[] = {"None", "Half"};
  if (ImGui::Combo("Default Shift", &shift, kShifts, 2)) {
    cache.setDefaultShift(static_cast<ReplacementShift>(shift));
  }
  int operation = static_cast<int>(facts.defaults.defaultOperation);
  static constexpr const char* kOperations[] = {"Preload", "Stream", "Stall"};
  if (ImGui::Combo("Default Operation", &operation, kOperations, 3)) {
    cache.setDefaultOperation(static_cast<ReplacementOperation>(operation));
  }
  if (facts.defaults.defaultOperation != ReplacementOperation::Stream) {
    ImGui::Text("Operation modes other than 'Stream' are not good for performance.");
    ImGui::Text("Only set this if you know what you're doing!");
  }
  ImGui::EndDisabled();
  if (!facts.singleDirectoryPack) {
    ImGui::Text("Properties can only be edited when loading a texture pack as a single directory.");
  }
}

// Asks with `ask` until it is cancelled (or the list is as long as any sensible one);
// the chosen packs in order.
constexpr size_t kMaxPacksAsked = 256;
template <typename Ask>
std::vector<PackEntry> askRepeatedly(Ask&& ask) {
  std::vector<PackEntry> packs;
  while (packs.size() < kMaxPacksAsked) {
    std::filesystem::path path = ask();
    if (path.empty()) {
      break;
    }
    packs.push_back({std::move(path), {}});
  }
  return packs;
}

void toggleDumping(GameEditorInputs& inputs, bool dumping) {
  TextureRequestTracker* dumps = inputs.textureDumps;
  if (dumping) {
    dumps->stopDumping();
    return;
  }
  // A cancelled dialog leaves dumping off; the hashes dumped before are forgotten either
  // way, and the chosen folder's own dumps are read back.
  dumps->dumpedHashes.clear();
  dumps->stopDumping();
  const std::filesystem::path folder = inputs.dialogs.folder();
  if (!folder.empty()) {
    dumps->startDumping(folder);
  }
}

}  // namespace

void drawTexturesTab(GameEditorInputs& inputs) {
  GuestTextureCache* cache = inputs.textureCache;
  const PackFacts facts = packFacts(cache);
  for (const std::string& path : facts.paths) {
    ImGui::Text("Texture replacement path: %s", path.c_str());
  }
  const bool loaded = !facts.paths.empty();
  if (loaded) {
    drawDefaults(*cache, facts);
  }
  ImGui::BeginChild("##textureReplacements", ImVec2(0, -64));
  ImGui::EndChild();

  const bool dumping = inputs.textureDumps != nullptr && !inputs.textureDumps->dumpFolder.empty();
  const bool loadPack = ImGui::Button("Load pack");
  ImGui::SameLine();
  const bool loadDirectory = ImGui::Button("Load directory");
  ImGui::SameLine();
  const bool saveDirectory = ImGui::Button("Save directory");
  ImGui::SameLine();
  const bool dumpToggle = ImGui::Button(dumping ? "Stop dumping textures" : "Start dumping textures");
  if (loadPack) {
    const std::filesystem::path path = inputs.dialogs.open(kPackFilters);
    if (!path.empty() && cache != nullptr) {
      cache->loadPackFolder({path, {}});
    }
  } else if (loadDirectory) {
    const std::filesystem::path path = inputs.dialogs.folder();
    if (!path.empty() && cache != nullptr) {
      cache->loadPackFolder({path, {}});
    }
  } else if (saveDirectory) {
    if (cache != nullptr) {
      cache->saveDatabase();
    }
  } else if (dumpToggle && inputs.textureDumps != nullptr) {
    toggleDumping(inputs, dumping);
  }
  if (facts.singleDirectoryPack) {
    ImGui::SameLine();
    if (ImGui::Button("Remove unused entries")) {
      cache->removeUnusedEntries();
    }
  }
  if (loaded) {
    ImGui::SameLine();
    if (ImGui::Button("Unload textures")) {
      cache->dropPacks();
    }
  }
  const bool loadPacks = ImGui::Button("Load packs");
  ImGui::SameLine();
  const bool loadDirectories = ImGui::Button("Load directories");
  std::vector<PackEntry> packs;
  if (loadPacks) {
    packs = askRepeatedly([&] { return inputs.dialogs.open(kPackFilters); });
  } else if (loadDirectories) {
    packs = askRepeatedly([&] { return inputs.dialogs.folder(); });
  }
  if (!packs.empty() && cache != nullptr) {
    cache->loadPacks(packs);
  }
}

}  // namespace Vyre
