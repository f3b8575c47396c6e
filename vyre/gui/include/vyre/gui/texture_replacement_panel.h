#pragma once

// The panel the debugger shows wherever it shows a texture: the texture's hash, a button
// that copies it, one that assigns a replacement image from the loaded pack's folder,
// and the replacement's shift and operation when the hash has one. Replacements are
// added and changed only while a single folder pack is loaded, since they go into that
// pack's database; the database file itself is saved elsewhere.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "vyre/gui/file_dialogs.h"
#include "vyre/textures/replacement_entry.h"

namespace Vyre {

class GuestTextureCache;

// What the panel reads of the texture cache for one hash.
struct ReplacementPanelFacts {
  bool singleDirectoryPack = false;
  uint32_t hashVersion = 0;             // of the single folder pack's database
  std::filesystem::path packDirectory;  // of the first loaded pack
  std::optional<ReplacementMapEntry> replacement;  // the last loaded pack's that names the hash
};
ReplacementPanelFacts replacementPanelFacts(GuestTextureCache& cache, uint64_t hash);

// `chosen` relative to `directory` after both were made canonical as far as they exist
// (".." steps allowed); empty when no relative path exists or either cannot be resolved.
std::filesystem::path replacementPathInPack(const std::filesystem::path& chosen, const std::filesystem::path& directory);

// The sixteen lower-case hexadecimal digits of a hash.
std::string hashDigits(uint64_t hash);

class TextureReplacementPanel {
 public:
  // The cache may be null: the panel then shows the hash and its copy button alone.
  TextureReplacementPanel(GuestTextureCache* cache, const FileDialogs& dialogs) : cache_(cache), dialogs_(dialogs) {}

  // At the current position, inside the caller's id scope. A replacement made here gets
  // `defaultShift` (a ReplacementShift value).
  void draw(uint64_t hash, uint32_t defaultShift);

  static constexpr const char* kReplaceErrorPopup = "Replace error";
  static constexpr const char* kReplaceOutdatedPopup = "Replace outdated";
  static constexpr const char* kReplaceDirectoryOnlyPopup = "Replace directory only";

 private:
  void replace(uint64_t hash, uint32_t defaultShift, const ReplacementPanelFacts& facts);

  GuestTextureCache* cache_;
  const FileDialogs& dialogs_;
};

}  // namespace Vyre
