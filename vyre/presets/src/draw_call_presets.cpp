/*
 * Finds the materials that presets give a draw call, and reads and writes those presets as JSON. A
 * call's filter is hashed, and the first time a hash is seen each enabled preset is tested against
 * it. The materials found are copied into the library's own list, and their indices are kept under
 * the hash for later calls. Preset edits therefore reach a known filter only once the cache is
 * cleared, while a material's values can be replaced in place.
 */
#include "vyre/presets/draw_call_presets.h"

#include <xxhash.h>

#include <algorithm>
#include <bit>

namespace Vyre {

using nlohmann::json;

uint64_t DrawCallFilter::hash() const {
  static_assert(std::endian::native == std::endian::little);
  // Reads the object's raw memory, so the members must fill it without padding: eight 64-bit and
  // six 32-bit ones make 88 bytes. Padding could give equal filters different hashes.
  return XXH3_64bits(this, sizeof(*this));
}

namespace {

bool hasBit(uint64_t attributes, uint32_t bit) { return ((attributes >> bit) & 1) != 0; }

// Every non-zero hash of `from` is among the slots of `in` before its first empty one.
bool hashesFound(const uint64_t (&from)[8], const uint64_t (&in)[8]) {
  for (uint64_t hash : from) {
    if (hash == 0)
      continue;
    bool found = false;
    for (uint64_t slot : in) {
      // Hashes have to be packed at the front: in {A, 0, B} the search ends before B.
      if (slot == 0)
        break;
      if (slot == hash) {
        found = true;
        break;
      }
    }
    if (!found)
      return false;
  }
  return true;
}

DrawCallFilter readFilter(const json& object) {
  DrawCallFilter filter;
  if (object.contains("textureHashes")) {
    // The listed values are not used; a texture test then passes only for a call whose non-empty
    // slots all hold ~0.
    std::fill(std::begin(filter.tmemHashes), std::end(filter.tmemHashes), ~0ull);
  } else {
    const std::vector<uint64_t> hashes = object.value("tmemHashes", std::vector<uint64_t>());
    // Hashes past the eighth are dropped, and missing ones leave their slots at 0.
    std::copy_n(hashes.begin(), std::min<size_t>(hashes.size(), 8), filter.tmemHashes);
  }
  if (object.contains("combine")) {
    // The single value wins over the two halves: 0x0000000200000001 gives combineL 1 and combineH
    // 2.
    const uint64_t combine = object.value("combine", uint64_t(0));
    filter.combineL = static_cast<uint32_t>(combine);
    filter.combineH = static_cast<uint32_t>(combine >> 32);
  } else {
    filter.combineL = object.value("combineL", uint32_t(0));
    filter.combineH = object.value("combineH", uint32_t(0));
  }
  filter.otherModeL = object.value("otherModeL", uint32_t(0));
  filter.otherModeH = object.value("otherModeH", uint32_t(0));
  filter.geometryMode = object.value("geometryMode", uint32_t(0));
  return filter;
}

}  // namespace

// Only the tests whose attribute bit is set are made, so a mask without any of them matches every
// call.
bool PresetDrawCall::matches(const DrawCallFilter& call) const {
  const uint64_t attributes = mask.attribute;
  // Looking both ways compares the hashes as sets: {A, B} matches {B, A}, but {A} does not match
  // {A, B}.
  if (hasBit(attributes, kFilterTextureBit) &&
      (!hashesFound(filter.tmemHashes, call.tmemHashes) || !hashesFound(call.tmemHashes, filter.tmemHashes)))
    return false;
  if (hasBit(attributes, kFilterCombineBit) && (call.combineL != filter.combineL || call.combineH != filter.combineH))
    return false;
  // Only masked bits count: under 0xF0, 0x12 and 0x1F are equal.
  if (hasBit(attributes, kFilterOtherModeBit) &&
      ((call.otherModeL & mask.otherModeL) != (filter.otherModeL & mask.otherModeL) ||
       (call.otherModeH & mask.otherModeH) != (filter.otherModeH & mask.otherModeH)))
    return false;
  if (hasBit(attributes, kFilterGeometryModeBit) &&
      (call.geometryMode & mask.geometryMode) != (filter.geometryMode & mask.geometryMode))
    return false;
  return true;
}

bool PresetDrawCall::readJson(const json& object) {
  if (!PresetBase::readJson(object))
    return false;
  if (const auto legacy = object.find("filter"); legacy != object.end()) {
    filter = readFilter(*legacy);
    mask = DrawCallMask{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0};
    // The sign is extended, so -1 sets all 64 attribute bits.
    mask.attribute = static_cast<uint64_t>(static_cast<int64_t>(legacy->value("enabledAttributes", int32_t(0))));
  } else {
    filter = readFilter(object.value("key", json::object()));
    const json maskObject = object.value("mask", json::object());
    mask.otherModeL = maskObject.value("otherModeL", uint32_t(0));
    mask.otherModeH = maskObject.value("otherModeH", uint32_t(0));
    mask.geometryMode = maskObject.value("geometryMode", uint32_t(0));
    mask.attribute = maskObject.value("attribute", uint64_t(0));
  }
  materialPresetName = object.value("materialPresetName", std::string());
  return true;
}

bool PresetDrawCall::writeJson(json& object) const {
  PresetBase::writeJson(object);
  // Presets read from a "filter" object are also saved in the key and mask form.
  object["key"] = {{"tmemHashes", std::vector<uint64_t>(std::begin(filter.tmemHashes), std::end(filter.tmemHashes))},
                   {"combineL", filter.combineL},
                   {"combineH", filter.combineH},
                   {"otherModeL", filter.otherModeL},
                   {"otherModeH", filter.otherModeH},
                   {"geometryMode", filter.geometryMode}};
  object["mask"] = {{"otherModeL", mask.otherModeL},
                    {"otherModeH", mask.otherModeH},
                    {"geometryMode", mask.geometryMode},
                    {"attribute", mask.attribute}};
  object["materialPresetName"] = materialPresetName;
  return true;
}

std::span<const uint32_t> DrawCallLibrary::match(const DrawCallFilter& call, const MaterialLibrary& materialLibrary) {
  const uint64_t h = call.hash();
  auto seen = seenFilters.find(h);
  if (seen == seenFilters.end()) {
    // Clearing comes before the insertion, which it would otherwise wipe out, and it ends the
    // validity of all indices handed out so far.
    if (seenFilters.size() >= kMatchCacheLimit)
      clearMatchCache();
    seen = seenFilters.emplace(h, false).first;
  }
  if (!seen->second) {
    seen->second = true;
    // Creates the entry even if nothing matches, so an empty result is remembered too.
    std::vector<uint32_t>& found = matches[h];
    for (const auto& [name, preset] : presetLibrary.presets) {
      if (!preset.enabled || !preset.matches(call))
        continue;
      const auto material = materialLibrary.presets.find(preset.materialPresetName);
      if (material == materialLibrary.presets.end())
        continue;
      // Presets naming the same material share one copy. The size is taken before the push, so it
      // is the new element's index.
      auto [index, added] = materialIndices.try_emplace(material->first, static_cast<uint32_t>(materials.size()));
      if (added)
        materials.push_back(material->second);
      found.push_back(index->second);
    }
  }
  const auto found = matches.find(h);
  return found == matches.end() ? std::span<const uint32_t>() : std::span<const uint32_t>(found->second);
}

// The lists go together, because the cached indices point into the materials.
void DrawCallLibrary::clearMatchCache() {
  materials.clear();
  materialIndices.clear();
  matches.clear();
  seenFilters.clear();
}

void DrawCallLibrary::updateMaterial(const std::string& name, const PresetMaterial& material) {
  const auto it = materialIndices.find(name);
  if (it != materialIndices.end())
    materials[it->second] = material;
}

}  // namespace Vyre
