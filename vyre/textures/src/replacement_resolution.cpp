/*
 * Finds which file replaces each texture hash and how it is to be loaded. resolveReplacements
 * first indexes the files whose names carry a key, then walks the database's textures in order,
 * taking a stated path if there is one and the index otherwise. What it finds goes into the
 * caller's map, where a hash already present stays, so with several packs the order of the calls
 * decides which wins. Operations and shifts left at Auto are settled by the defaults and wildcard
 * filters on the way in.
 */
#include "vyre/textures/replacement_resolution.h"

#include <cctype>
#include <cstdlib>

#include "vyre/textures/file_system.h"
#include "vyre/textures/texture_database.h"

namespace Vyre {

namespace {

constexpr const char* kKnownExtensions[] = {".dds", ".png"};

std::string_view fileName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Matches greedily and, on a mismatch, goes back to the last star and lets it take one more
// character. An earlier star need not be tried again, as the later one can take up the difference.
// For "*.dds" and "a.b.dds" the first dot matches, 'd' fails against 'b', and the star grows until
// it holds "a.b". Case counts, and a star also spans slashes.
bool wildcardMatch(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0;
  size_t star = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starText = t;
    } else if (star != std::string_view::npos) {
      t = ++starText;
      p = star + 1;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

std::string toLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Takes the first 16 hex digits in a row: in "tex_0123456789ABCDEF.dds" the run is complete at i =
// 19, so the key starts at 4. Hex letters right before the hash join the run and shift the key.
std::optional<std::string> findVyreAutoKey(std::string_view name) {
  size_t run = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    run = isxdigit(static_cast<unsigned char>(name[i])) ? run + 1 : 0;
    if (run == 16)
      return toLowerCase(name.substr(i + 1 - 16, 16));
  }
  return std::nullopt;
}

// The key lies between the first '#' and the last '_': "GAME#1A2B3C4D#0#2_all.png" gives
// "1a2b3c4d#0#2".
std::optional<std::string> findRiceAutoKey(std::string_view name) {
  const size_t hash = name.find('#');
  const size_t underscore = name.rfind('_');
  if (hash == std::string_view::npos || underscore == std::string_view::npos || underscore < hash)
    return std::nullopt;
  return toLowerCase(name.substr(hash + 1, underscore - hash - 1));
}

std::string removeKnownExtension(std::string_view path) {
  const std::string lower = toLowerCase(path);
  for (const char* extension : kKnownExtensions) {
    // The cut of 4 below relies on each known extension being four characters long. Only the
    // comparison ignores case; the path returned keeps its own.
    if (endsWith(lower, extension))
      return std::string(path.substr(0, path.size() - 4));
  }
  return std::string(path);
}

std::string lowerCaseExtension(std::string_view path) {
  const std::string_view name = fileName(path);
  const size_t dot = name.rfind('.');
  // A name whose only dot comes first has no extension. The ".." test is needed because its last
  // dot is at 1.
  if (dot == std::string_view::npos || dot == 0 || name == "..")
    return {};
  return toLowerCase(name.substr(dot));
}

namespace {

// The value itself unless it defers (Auto); then the default, overridden by every
// filter whose wildcard matches the path, the last one winning.
template <typename Value, typename Filters>
Value resolveByFilters(std::string_view path, Value value, Value defaultValue, const Filters& filters,
                       Value Filters::value_type::*member) {
  if (value != Value::Auto)
    return value;
  Value result = defaultValue;
  for (const auto& filter : filters) {
    if (wildcardMatch(filter.wildcard, path))
      result = filter.*member;
  }
  return result;
}

}  // namespace

ReplacementOperation TextureDatabase::resolveOperation(std::string_view path, ReplacementOperation operation) const {
  return resolveByFilters(path, operation, configuration.defaultOperation, operationFilters,
                          &ReplacementOperationFilter::operation);
}

ReplacementShift TextureDatabase::resolveShift(std::string_view path, ReplacementShift shift) const {
  return resolveByFilters(path, shift, configuration.defaultShift, shiftFilters, &ReplacementShiftFilter::shift);
}

void TextureDatabase::resolveReplacements(FileSystem& fileSystem, uint32_t packIndex, ReplacementResolvedMap& resolved,
                                          ReplacementPathSet* requestedPaths) const {
  auto add = [&](uint64_t hash, const std::string& path, ReplacementOperation operation, ReplacementShift shift) {
    if (resolved.count(hash) != 0)
      return;  // the first source of a hash wins
    ReplacementMapEntry entry{
        packIndex, hash, path, resolveOperation(path, operation), operation, resolveShift(path, shift), shift};
    if (entry.resolvedOperation == ReplacementOperation::Preload && requestedPaths != nullptr)
      requestedPaths->insert(path);
    resolved.emplace(hash, std::move(entry));
  };

  // File names that carry a hash, by the key they carry.
  std::unordered_map<std::string, std::string> autoPaths;
  const auto end = fileSystem.end();
  for (auto it = fileSystem.begin(); !it->isEqual(*end); it->increment()) {
    const std::string& path = it->getPath();
    if (!isKnownExtension(lowerCaseExtension(path)))
      continue;
    const std::string_view name = fileName(path);
    std::optional<std::string> key =
        configuration.autoPath == ReplacementAutoPath::Rice ? findRiceAutoKey(name) : findVyreAutoKey(name);
    // When two files carry the same key, the one met later replaces the earlier, unlike in add.
    if (key)
      autoPaths[std::move(*key)] = normalizedPath(path);
  }

  // Without listed textures a 16-digit key serves as the hash itself. Distinct keys give distinct
  // hashes, so the map's unspecified order does not affect the result.
  if (textures.empty() && configuration.autoPath == ReplacementAutoPath::Vyre) {
    for (const auto& [key, path] : autoPaths)
      add(parseHexHash(key), path, ReplacementOperation::Auto, ReplacementShift::Auto);
    return;
  }

  for (const ReplacementTexture& texture : textures) {
    const uint64_t hash = parseHexHash(texture.hashes.vyre);
    if (!texture.path.empty()) {
      const std::string base = removeKnownExtension(normalizedPath(texture.path));
      // The stated extension is dropped and the known ones tried in order, so "a.png" resolves to
      // "a.dds" if that exists. A texture with a path never falls back to the index, even if no
      // file is found.
      for (const char* extension : kKnownExtensions) {
        const std::string canonical = fileSystem.makeCanonical(base + extension);
        if (!canonical.empty() && fileSystem.exists(canonical)) {
          add(hash, normalizedPath(canonical), texture.operation, texture.shift);
          break;
        }
      }
      continue;
    }
    const std::string& key =
        configuration.autoPath == ReplacementAutoPath::Rice ? texture.hashes.rice : texture.hashes.vyre;
    // The keys in the index are lower case and the comparison is exact, so a hash written in
    // capitals in the database finds nothing here.
    const auto found = autoPaths.find(key);
    if (found != autoPaths.end())
      add(hash, found->second, texture.operation, texture.shift);
  }
}

}  // namespace Vyre
