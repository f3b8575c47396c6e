#pragma once

// One replacement of a pack for one texture hash: which image of which pack stands in
// for it, and how it is loaded and sampled.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Vyre {

// Which hash a pack's file names carry: the system's own, or the "rice" scheme's text.
enum class ReplacementAutoPath : uint32_t { Vyre = 0, Rice = 1 };
enum class ReplacementOperation : uint32_t { Preload = 0, Stream = 1, Stall = 2, Auto = 3 };
enum class ReplacementShift : uint32_t { None = 0, Half = 1, Auto = 2 };

struct ReplacementMapEntry {
  uint32_t packIndex = 0;
  uint64_t hash = 0;
  std::string relativePath;  // from the pack's root, "/" between components
  ReplacementOperation resolvedOperation = ReplacementOperation::Stream;
  ReplacementOperation operation = ReplacementOperation::Auto;  // as the database names it
  ReplacementShift resolvedShift = ReplacementShift::Half;
  ReplacementShift shift = ReplacementShift::Auto;

  bool operator==(const ReplacementMapEntry&) const = default;
};

// What the upload thread is asked to apply or load for a cached texture.
using ReplacementCheck = ReplacementMapEntry;

// One pack's replacements by texture hash, and a set of its image paths.
using ReplacementResolvedMap = std::unordered_map<uint64_t, ReplacementMapEntry>;
using ReplacementPathSet = std::unordered_set<std::string>;

}  // namespace Vyre
