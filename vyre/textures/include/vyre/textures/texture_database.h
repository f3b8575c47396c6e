#pragma once

// The replacement database of a texture pack, "vyre.json" at the pack's root: which
// image replaces the texture of a given hash, how it is loaded (its operation) and
// placed (its shift), the pack-wide defaults, wildcard filters by path, and extra files
// carried along. Read and written through nlohmann-json, whose objects keep their
// members sorted by key.

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "vyre/textures/replacement_resolution.h"

namespace Vyre {

class FileSystem;

NLOHMANN_JSON_SERIALIZE_ENUM(ReplacementAutoPath,
                             {{ReplacementAutoPath::Vyre, "vyre"}, {ReplacementAutoPath::Rice, "rice"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ReplacementOperation, {{ReplacementOperation::Preload, "preload"},
                                                    {ReplacementOperation::Stream, "stream"},
                                                    {ReplacementOperation::Stall, "stall"},
                                                    {ReplacementOperation::Auto, "auto"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ReplacementShift, {{ReplacementShift::None, "none"},
                                                {ReplacementShift::Half, "half"},
                                                {ReplacementShift::Auto, "auto"}})

struct ReplacementConfiguration {
  ReplacementAutoPath autoPath = ReplacementAutoPath::Vyre;
  ReplacementOperation defaultOperation = ReplacementOperation::Stream;
  ReplacementShift defaultShift = ReplacementShift::Half;
  uint32_t configurationVersion = 3;
  uint32_t hashVersion = 5;

  bool operator==(const ReplacementConfiguration&) const = default;
};

struct ReplacementHashes {
  std::string vyre;
  std::string rice;

  bool operator==(const ReplacementHashes&) const = default;
};

struct ReplacementTexture {
  std::string path;
  ReplacementHashes hashes;
  ReplacementOperation operation = ReplacementOperation::Auto;
  ReplacementShift shift = ReplacementShift::Auto;

  bool operator==(const ReplacementTexture&) const = default;
};

struct ReplacementOperationFilter {
  std::string wildcard;
  ReplacementOperation operation = ReplacementOperation::Stream;

  bool operator==(const ReplacementOperationFilter&) const = default;
};

struct ReplacementShiftFilter {
  std::string wildcard;
  ReplacementShift shift = ReplacementShift::Half;

  bool operator==(const ReplacementShiftFilter&) const = default;
};

struct TextureDatabase {
  ReplacementConfiguration configuration;
  std::vector<ReplacementTexture> textures;
  std::vector<ReplacementOperationFilter> operationFilters;
  std::vector<ReplacementShiftFilter> shiftFilters;
  std::vector<std::string> extraFiles;
  std::unordered_map<uint64_t, uint32_t> hashIndex;

  // The entry indexed for the hash, or an empty entry (Auto, Auto).
  ReplacementTexture getTexture(uint64_t hash) const;
  ReplacementTexture getTexture(const std::string& hash) const;
  // Overwrites the entry indexed for the texture's vyre hash, or appends it; its index.
  uint32_t storeTexture(const ReplacementTexture& texture);
  void replaceTextureHash(uint64_t oldHash, const ReplacementTexture& texture);
  void rebuildHashIndex();

  ReplacementOperation resolveOperation(std::string_view path, ReplacementOperation operation) const;
  ReplacementShift resolveShift(std::string_view path, ReplacementShift shift) const;
  // Fills `resolved` (and, when given, `requestedPaths` with the paths to preload) from
  // this database and the pack's files. File-system errors propagate.
  void resolveReplacements(FileSystem& fileSystem, uint32_t packIndex, ReplacementResolvedMap& resolved,
                           ReplacementPathSet* requestedPaths) const;
};

// nlohmann-json conversions; reading raises the library's exceptions.
void from_json(const nlohmann::json& json, TextureDatabase& database);
void to_json(nlohmann::json& json, const TextureDatabase& database);

// Parses the bytes of a "vyre.json" strictly (an optional byte-order mark, one value
// nested at most platform::json::kMaxJsonDepth deep, no comments) into a database;
// raises nlohmann-json's exceptions.
TextureDatabase parseDatabase(std::span<const uint8_t> bytes);
// Pretty-printed with 4 spaces, a line end and a flush; false when the text cannot be
// made ("JSON writing error: ..." on standard error) or the stream went bad.
bool writeDatabaseJson(const TextureDatabase& database, std::ostream& stream);

std::string formatHash64(uint64_t hash);
std::string formatHash32(uint32_t hash);
// strtoull in base 16: white space, a sign and "0x" are taken; no digits give 0.
uint64_t parseHexHash(const std::string& text);
bool isKnownExtension(std::string_view extension);
bool endsWith(std::string_view text, std::string_view suffix);

}  // namespace Vyre
