#pragma once

// Draw-call presets: a filter over a draw call's state that gives every call passing it
// a material preset. The full sync matches every draw call of every frame against the
// library, through a cache of the results by the hash of the call's filter.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "vyre/presets/preset_material.h"

namespace Vyre {

// The key of a draw call and the filter of a preset.
struct DrawCallFilter {
  uint64_t tmemHashes[8] = {};  // in tile order; 0 is an empty slot
  uint32_t combineL = 0;
  uint32_t combineH = 0;
  uint32_t otherModeL = 0;
  uint32_t otherModeH = 0;
  uint32_t geometryMode = 0;
  uint32_t zero = 0;

  bool operator==(const DrawCallFilter&) const = default;
  // XXH3-64 of the 88 bytes, little-endian.
  uint64_t hash() const;
};
static_assert(sizeof(DrawCallFilter) == 88);

// The draw attributes a preset can test (their bit numbers).
inline constexpr uint32_t kFilterCombineBit = 7;
inline constexpr uint32_t kFilterTextureBit = 8;
inline constexpr uint32_t kFilterOtherModeBit = 9;
inline constexpr uint32_t kFilterGeometryModeBit = 11;

struct DrawCallMask {
  uint32_t otherModeL = 0xFFFFFFFF;
  uint32_t otherModeH = 0xFFFFFFFF;
  uint32_t geometryMode = 0xFFFFFFFF;
  uint64_t attribute = ~0ull;

  bool operator==(const DrawCallMask&) const = default;
};

struct PresetDrawCall : PresetBase {
  DrawCallFilter filter;
  DrawCallMask mask{0, 0, 0, 0};
  std::string materialPresetName;

  bool matches(const DrawCallFilter& call) const;
  bool readJson(const nlohmann::json& object) override;
  bool writeJson(nlohmann::json& object) const override;
};

class DrawCallLibrary {
 public:
  // Distinct filter hashes the cache remembers; past that it starts afresh, so a game
  // that draws ever new filters does not grow it without end.
  static constexpr size_t kMatchCacheLimit = 1 << 16;

  PresetLibrary<PresetDrawCall> presetLibrary;

  // The indices (for materialAt) of the materials that apply to a call, in the presets'
  // name order; valid until the next match or change. Every filter's hash is remembered,
  // also while the library has no presets: a preset added later reaches a filter already
  // seen only after clearMatchCache, which the editor runs after every change it makes.
  std::span<const uint32_t> match(const DrawCallFilter& call, const MaterialLibrary& materialLibrary);
  const PresetMaterial& materialAt(uint32_t index) const { return materials[index]; }
  void clearMatchCache();
  // Refreshes the copy of a material already matched; nothing otherwise.
  void updateMaterial(const std::string& name, const PresetMaterial& material);

  size_t seenFilterCount() const { return seenFilters.size(); }
  size_t materialCount() const { return materials.size(); }

 private:
  std::vector<PresetMaterial> materials;
  std::unordered_map<std::string, uint32_t> materialIndices;
  std::unordered_map<uint64_t, std::vector<uint32_t>> matches;  // in insertion order
  std::unordered_map<uint64_t, bool> seenFilters;
};

}  // namespace Vyre
