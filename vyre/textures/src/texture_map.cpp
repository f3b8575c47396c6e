/*
 * Keeps cached textures in numbered slots found by hash, and lets a slot show a replacement
 * texture in place of its own. The slot vectors run in parallel and grow together in add; evicted
 * slots go to freeSlots and are filled again. The recency list holds the filled slots from latest
 * to oldest use, and recencyPositions points into it. ReplacementMap owns the loaded replacements
 * and counts the slots using them: applyReplacement raises and lowers that count,
 * evictStaleTextures lowers it, and evictOverBudget removes idle ones. Evicted textures move to a
 * deletion queue instead of being destroyed on the spot.
 */
#define XXH_STATIC_LINKING_ONLY
#include "vyre/textures/texture_map.h"

#include <xxhash.h>

#include <algorithm>

namespace Vyre {

uint64_t replacementKey(uint32_t packIndex, const std::string& path) {
  XXH3_state_t stream;
  XXH3_INITSTATE(&stream);
  XXH3_64bits_reset(&stream);
  // Four bytes, lowest first, give the same key on any byte order, and their fixed length keeps
  // index and path from running into each other.
  const uint8_t index[4] = {uint8_t(packIndex), uint8_t(packIndex >> 8), uint8_t(packIndex >> 16),
                            uint8_t(packIndex >> 24)};
  XXH3_64bits_update(&stream, index, sizeof index);
  XXH3_64bits_update(&stream, path.data(), path.size());
  return XXH3_64bits_digest(&stream);
}

void ReplacementMap::markUsed(Texture* replacement) {
  const auto found = replacementByTexture.find(replacement);
  if (found == replacementByTexture.end()) {
    return;
  }
  LoadedReplacement& entry = loadedReplacements.at(found->second);
  // The first use takes the texture off the idle list, which shields it from evictOverBudget. Its
  // bytes are added once, however many slots share it.
  if (entry.useCount == 0) {
    idleReplacements.erase(entry.idlePosition);
    entry.idlePosition = idleReplacements.end();
    usedBytes += replacement->memorySize;
  }
  entry.useCount += 1;
}

void ReplacementMap::releaseReplacement(Texture* replacement) {
  const auto found = replacementByTexture.find(replacement);
  if (found == replacementByTexture.end()) {
    return;
  }
  LoadedReplacement& entry = loadedReplacements.at(found->second);
  if (entry.useCount == 0) {
    return;
  }
  entry.useCount -= 1;
  if (entry.useCount == 0) {
    // Goes in at the front, so the back of the list is the texture that has been idle longest.
    entry.idlePosition = idleReplacements.insert(idleReplacements.begin(), replacement);
    usedBytes -= replacement->memorySize;
  }
}

void ReplacementMap::registerReplacement(std::unique_ptr<Texture> replacement, uint32_t packIndex,
                                         const std::string& path, bool evictable) {
  const uint64_t key = replacementKey(packIndex, path);
  LoadedReplacement& entry = loadedReplacements[key];
  entry.packIndex = packIndex;
  entry.path = path;
  entry.texture = std::move(replacement);
  entry.idlePosition = idleReplacements.end();
  // Only evictable textures enter replacementByTexture, so markUsed and releaseReplacement return
  // early for the others, which reach neither the idle list nor cachedBytes.
  if (evictable) {
    Texture* texture = entry.texture.get();
    entry.idlePosition = idleReplacements.insert(idleReplacements.begin(), texture);
    replacementByTexture[texture] = key;
    cachedBytes += texture->memorySize;
  }
}

Texture* ReplacementMap::findLoaded(uint32_t packIndex, const std::string& path) const {
  const auto found = loadedReplacements.find(replacementKey(packIndex, path));
  return found == loadedReplacements.end() ? nullptr : found->second.texture.get();
}

void ReplacementMap::evictOverBudget(std::vector<std::unique_ptr<Texture>>& deletionQueue) {
  // Textures in use are not on the list, so the cache may stay above its budget. With a budget of
  // 100, 130 cached and idle sizes of 20 and 15 from the back, both go and 95 remain.
  while (cachedBytes > budgetBytes && !idleReplacements.empty()) {
    Texture* texture = idleReplacements.back();
    idleReplacements.pop_back();
    const auto byTexture = replacementByTexture.find(texture);
    const uint64_t key = byTexture->second;
    replacementByTexture.erase(byTexture);
    LoadedReplacement& entry = loadedReplacements.at(key);
    if (entry.packIndex < packRequestedPaths.size()) {
      // Forgetting the path lets the pack request this file again. It must happen before the entry
      // is erased, because the path is read from it.
      packRequestedPaths[entry.packIndex].erase(entry.path);
    }
    cachedBytes -= texture->memorySize;
    deletionQueue.push_back(std::move(entry.texture));
    loadedReplacements.erase(key);
  }
}

bool TextureMap::lookup(uint64_t hash, uint64_t stamp, TextureLookup& result) {
  result.scale[0] = result.scale[1] = 1.0f;
  result.hasMipmaps = result.halfShift = false;
  const auto found = hashToIndex.find(hash);
  if (found == hashToIndex.end()) {
    // On a miss, size and hasReplacement keep what the caller had in them, so the return value has
    // to be checked first.
    result.index = 0;
    return false;
  }
  const uint32_t slot = found->second;
  result.index = slot;
  const Texture* replacement = slotReplacements[slot];
  if (replacementsEnabled && replacement != nullptr) {
    result.hasReplacement = true;
    result.scale[0] = slotReplacementScales[slot][0];
    result.scale[1] = slotReplacementScales[slot][1];
    std::copy(slotReplacementSizes[slot].begin(), slotReplacementSizes[slot].end(), result.size);
    result.hasMipmaps = replacement->mipmaps > 1;
    result.halfShift = slotReplacementHalfShift[slot];
  } else {
    result.hasReplacement = false;
    std::copy(slotSizes[slot].begin(), slotSizes[slot].end(), result.size);
  }
  touch(slot, stamp);
  return true;
}

void TextureMap::touch(uint32_t slot, uint64_t stamp) {
  const auto position = recencyPositions[slot];
  if (position != recency.end()) {
    // A texture used again moves to the front with its entry: nothing is allocated.
    recency.splice(recency.begin(), recency, position);
    position->stamp = stamp;
    return;
  }
  recencyPositions[slot] = recency.insert(recency.begin(), RecencyEntry{slot, stamp});
}

void TextureMap::add(uint64_t hash, uint64_t stamp, std::unique_ptr<Texture> texture) {
  uint32_t slot = 0;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = slotCount();
    slotTextures.emplace_back();
    slotSizes.push_back({});
    slotReplacements.push_back(nullptr);
    slotReplacementSizes.push_back({});
    slotReplacementHalfShift.push_back(false);
    slotReplacementCounted.push_back(false);
    slotReplacementScales.push_back({1.0f, 1.0f});
    slotHashes.push_back(0);
    slotVersions.push_back(0);
    slotStamps.push_back(0);
    recencyPositions.push_back(recency.end());
  }
  hashToIndex[hash] = slot;
  // The size is read before the next line moves the texture away.
  slotSizes[slot] = {texture->width, texture->height, 1};
  slotTextures[slot] = std::move(texture);
  slotReplacements[slot] = nullptr;
  slotReplacementHalfShift[slot] = false;
  slotReplacementCounted[slot] = false;
  slotReplacementScales[slot] = {1.0f, 1.0f};
  slotHashes[slot] = hash;
  // Counts on when a slot is reused, so a new texture in an old slot does not show the version of
  // the one before it.
  slotVersions[slot] += 1;
  slotStamps[slot] = stamp;
  generation += 1;
  touch(slot, stamp);
}

void TextureMap::clearReplacement(uint32_t slot) {
  slotReplacements[slot] = nullptr;
  slotReplacementHalfShift[slot] = false;
  slotReplacementCounted[slot] = false;
}

bool TextureMap::evictStaleTextures(uint64_t current, std::vector<uint64_t>& evictedHashes) {
  evictedHashes.clear();
  auto element = recency.end();
  // Walks from the oldest use forward. The current stamp must not lie behind a stored one, or the
  // unsigned age below wraps to a huge number.
  while (element != recency.begin()) {
    --element;
    const uint32_t slot = element->slot;
    const uint64_t lastUse = element->stamp;
    // A texture is kept as long as it has already been in use, within 8 to 128: added at 100 and
    // last used at 130, it goes at 160; used only when added, it goes at 108.
    const uint64_t keep = std::clamp<uint64_t>(lastUse - slotStamps[slot], 8, 128);
    if (current - lastUse >= keep) {
      evictedHashes.push_back(slotHashes[slot]);
      deletionQueue.push_back(std::move(slotTextures[slot]));
      slotReplacementScales[slot] = {1.0f, 1.0f};
      hashToIndex.erase(slotHashes[slot]);
      slotHashes[slot] = 0;
      slotStamps[slot] = 0;
      freeSlots.push_back(slot);
      recencyPositions[slot] = recency.end();
      element = recency.erase(element);
      // The use has to be given back before clearReplacement wipes the pointer and the counted
      // flag.
      if (slotReplacementCounted[slot] && slotReplacements[slot] != nullptr) {
        replacementMap.releaseReplacement(slotReplacements[slot]);
      }
      clearReplacement(slot);
    } else if (lastUse == current) {
      // Nearer the front, entries were used at least as recently, so none can be stale. A texture
      // that is merely not old enough does not end the walk, because each has its own limit.
      break;
    }
  }
  return !evictedHashes.empty();
}

void TextureMap::applyReplacement(uint64_t hash, Texture* replacement, bool halfShift, bool counted) {
  const auto found = hashToIndex.find(hash);
  if (found == hashToIndex.end()) {
    return;
  }
  const uint32_t slot = found->second;
  // Returning here keeps a slot from counting the same replacement twice.
  if (slotReplacements[slot] == replacement) {
    slotReplacementHalfShift[slot] = halfShift;
    return;
  }
  if (slotReplacements[slot] != nullptr && slotReplacementCounted[slot]) {
    replacementMap.releaseReplacement(slotReplacements[slot]);
  }
  slotReplacements[slot] = replacement;
  slotReplacementHalfShift[slot] = halfShift;
  slotReplacementCounted[slot] = counted;
  const Texture& cached = *slotTextures[slot];
  const auto scale = [](uint32_t size, uint32_t native) {
    return native == 0 ? 1.0f : static_cast<float>(size) / static_cast<float>(native);
  };
  // A 128 wide replacement for a 32 wide texture gives a scale of 4; a texture without width or
  // height gives 1 instead of a division by zero.
  slotReplacementScales[slot] = {scale(replacement->width, cached.width), scale(replacement->height, cached.height)};
  slotReplacementSizes[slot] = {replacement->width, replacement->height, replacement->mipmaps};
  slotVersions[slot] += 1;
  generation += 1;
  if (counted) {
    replacementMap.markUsed(replacement);
  }
}

}  // namespace Vyre
