#pragma once

// What resolving a pack's database gives: for each texture hash one image of the pack
// with the operation and shift that apply to it, and the text rules the resolution
// uses (file-name hash keys, wildcards, image extensions).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Vyre {

enum class ReplacementAutoPath : uint32_t { Vyre = 0, Rice = 1 };
enum class ReplacementOperation : uint32_t { Preload = 0, Stream = 1, Stall = 2, Auto = 3 };
enum class ReplacementShift : uint32_t { None = 0, Half = 1, Auto = 2 };

struct ReplacementMapEntry {
  uint32_t packIndex = 0;
  uint64_t hash = 0;
  std::string relativePath;  // "/" between components, with its extension
  ReplacementOperation resolvedOperation = ReplacementOperation::Stream;
  ReplacementOperation operation = ReplacementOperation::Auto;
  ReplacementShift resolvedShift = ReplacementShift::Half;
  ReplacementShift shift = ReplacementShift::Auto;

  bool operator==(const ReplacementMapEntry&) const = default;
};

using ReplacementResolvedMap = std::unordered_map<uint64_t, ReplacementMapEntry>;
using ReplacementPathSet = std::unordered_set<std::string>;

// Byte-wise, case-sensitive match of the whole text; "?" is one byte, "*" any run.
bool wildcardMatch(std::string_view pattern, std::string_view text);
// The first run of 16 hexadecimal digits in a file name, lower-cased.
std::optional<std::string> findVyreAutoKey(std::string_view name);
// What lies strictly between the first "#" and the last "_" of a file name, lower-cased.
std::optional<std::string> findRiceAutoKey(std::string_view name);
std::string toLowerCase(std::string_view text);
// The path without a trailing ".dds" or ".png" (compared in lower case).
std::string removeKnownExtension(std::string_view path);
// The extension of a path's last component, lower-cased: from its last "." unless
// that is the component's first character; empty when there is none.
std::string lowerCaseExtension(std::string_view path);

}  // namespace Vyre
