/*
 * Shows one texture's hash and lets the user replace that texture or edit its existing
 * replacement. Each draw copies what it needs out of the cache in one locked read, works from that
 * copy, and sends edits back through the cache by hash. A replacement is accepted only for a pack
 * loaded as a single directory with a recent enough hash version; otherwise a popup gives the
 * reason.
 */
#include "vyre/gui/texture_replacement_panel.h"

#include <imgui.h>

#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "vyre/textures/guest_texture_cache.h"

namespace Vyre {
namespace {

// The database version whose hashes a replacement made here is keyed by.
constexpr uint32_t kEditableHashVersion = 5;

void modalMessage(const char* popup, const char* text, const char* closeLabel) {
  if (ImGui::BeginPopupModal(popup, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::Text("%s", text);
    if (ImGui::Button(closeLabel)) {
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
}

}  // namespace

ReplacementPanelFacts replacementPanelFacts(GuestTextureCache& cache, uint64_t hash) {
  return cache.readReplacements([hash](const ReplacementMap& map) {
    ReplacementPanelFacts facts;
    facts.singleDirectoryPack = map.editable;
    facts.hashVersion = map.database.configuration.hashVersion;
    if (!map.packs.empty()) {
      facts.packDirectory = map.packs.front().path;
    }
    // Searches from the last pack to the first, so a later pack wins over an earlier one. The test
    // comes before the decrement: two packs visit 1 then 0, and no packs end the loop without
    // wrapping the unsigned index. An entry whose own hash is 0 counts as not found.
    for (size_t pack = map.packResolved.size(); pack-- > 0;) {
      const auto found = map.packResolved[pack].find(hash);
      if (found != map.packResolved[pack].end() && found->second.hash != 0) {
        facts.replacement = found->second;
        break;
      }
    }
    return facts;
  });
}

// Both paths are made canonical first, so links and dot segments do not affect the comparison:
// /packs/a/tex/b.png under /packs/a gives tex/b.png. The result is empty when either path cannot
// be resolved or no relative form exists, as between two Windows drives.
std::filesystem::path replacementPathInPack(const std::filesystem::path& chosen, const std::filesystem::path& directory) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::weakly_canonical(chosen, error);
  if (error) {
    return {};
  }
  const std::filesystem::path root = std::filesystem::weakly_canonical(directory, error);
  if (error) {
    return {};
  }
  return file.lexically_relative(root);
}

std::string hashDigits(uint64_t hash) {
  // Sixteen zero-padded digits and the terminator: 0xab becomes 00000000000000ab.
  char text[17];
  std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
  return text;
}

// The popups opened here are displayed by the modalMessage calls that draw makes afterwards, so
// both must run in the same window and at the same ID level.
void TextureReplacementPanel::replace(uint64_t hash, uint32_t defaultShift, const ReplacementPanelFacts& facts) {
  if (!facts.singleDirectoryPack) {
    ImGui::OpenPopup(kReplaceDirectoryOnlyPopup);
    return;
  }
  if (facts.hashVersion < kEditableHashVersion) {
    ImGui::OpenPopup(kReplaceOutdatedPopup);
    return;
  }
  const std::filesystem::path chosen = dialogs_.open({{"Image Files", "dds,png"}});
  if (chosen.empty()) {
    return;
  }
  const std::filesystem::path relative = replacementPathInPack(chosen, facts.packDirectory);
  if (relative.empty()) {
    ImGui::OpenPopup(kReplaceErrorPopup);
    return;
  }
  // A file that cannot be read or decoded changes nothing; the cache says so itself.
  cache_->addReplacement(hash, relative.generic_string(), static_cast<ReplacementShift>(defaultShift));
}

void TextureReplacementPanel::draw(uint64_t hash, uint32_t defaultShift) {
  const std::string digits = hashDigits(hash);
  ImGui::Text("Hash: 0x%s", digits.c_str());
  ImGui::SameLine();
  const bool replacePressed = ImGui::Button("Replace");
  ImGui::SameLine();
  if (ImGui::Button("Copy hash")) {
    ImGui::SetClipboardText(digits.c_str());
  }
  ReplacementPanelFacts facts;
  if (cache_ != nullptr) {
    facts = replacementPanelFacts(*cache_, hash);
  }
  if (replacePressed && cache_ != nullptr) {
    replace(hash, defaultShift, facts);
    // Read again so that a replacement just added is shown in this same frame.
    facts = replacementPanelFacts(*cache_, hash);
  }
  // The modals are submitted on every draw, since an open popup lasts only while it is, and before
  // the return below, which would otherwise hide them for a texture with no replacement.
  modalMessage(kReplaceErrorPopup, "The texture must be relative to the current texture pack's directory.",
               "Close##replaceError");
  modalMessage(kReplaceOutdatedPopup,
               "The texture database must be upgraded before being able to do manual replacements (use the texture "
               "hasher tool).",
               "Close##replaceOutdated");
  modalMessage(kReplaceDirectoryOnlyPopup,
               "Textures can only be replaced when loading a texture pack as a single directory.",
               "Close##replaceDirectoryOnly");
  // This also covers a null cache, which leaves the facts at their defaults, so the setters below
  // can use cache_ unchecked.
  if (!facts.replacement) {
    return;
  }
  const ReplacementMapEntry& record = *facts.replacement;
  ImGui::BeginDisabled(!facts.singleDirectoryPack);
  ImGui::Text("Replacement: %s", record.relativePath.c_str());
  static constexpr const char* kShiftNames[] = {"None", "Half", "Auto"};
  static constexpr const char* kOperationNames[] = {"Preload", "Stream", "Stall", "Auto"};
  // The enum value doubles as the index into the names, so their order must match the enumerators;
  // the same holds for the operation.
  int shift = static_cast<int>(record.shift);
  if (ImGui::Combo("Shift", &shift, kShiftNames, IM_ARRAYSIZE(kShiftNames))) {
    cache_->setReplacementShift(hash, static_cast<ReplacementShift>(shift));
  }
  int operation = static_cast<int>(record.operation);
  if (ImGui::Combo("Operation", &operation, kOperationNames, IM_ARRAYSIZE(kOperationNames))) {
    cache_->setReplacementOperation(hash, static_cast<ReplacementOperation>(operation));
  }
  ImGui::EndDisabled();
  if (!facts.singleDirectoryPack) {
    ImGui::Text("Properties can only be edited when loading a texture pack as a single directory.");
  }
}

}  // namespace Vyre
