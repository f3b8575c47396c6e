/*
 * Reads and writes the JSON database of texture replacements and keeps its look-up by hash.
 * parseDatabase turns bytes into a JSON value and from_json turns that into a database, filling in
 * defaults and accepting older forms; to_json and writeDatabaseJson go the other way and write the
 * current form only. The hash index holds positions in the textures list, so code that changes the
 * list directly has to call rebuildHashIndex, while storeTexture and replaceTextureHash update the
 * index themselves. Errors in reading leave as the JSON library's exceptions, those in writing as
 * false.
 */
#include "vyre/textures/texture_database.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/bounded_json.h"
#include "vyre/textures/file_system.h"

namespace Vyre {

using nlohmann::json;

namespace {

// An array member read with its default; any other present type is the library's
// type error.
std::vector<json> arrayMember(const json& object, const char* key) {
  return object.value(key, json::array()).get<std::vector<json>>();
}

ReplacementConfiguration readConfiguration(const json& object) {
  ReplacementConfiguration configuration;
  configuration.configurationVersion = object.value("configurationVersion", uint32_t(1));
  configuration.autoPath = object.value("autoPath", ReplacementAutoPath::Vyre);
  configuration.defaultOperation = object.value("defaultOperation", ReplacementOperation::Stream);
  // The version has to be read first, as it decides this default: a file that states no version
  // counts as 1 and gets None, one that states 3 gets Half.
  configuration.defaultShift = object.value(
      "defaultShift", configuration.configurationVersion >= 3 ? ReplacementShift::Half : ReplacementShift::None);
  configuration.hashVersion = object.value("hashVersion", uint32_t(1));
  return configuration;
}

ReplacementTexture readTexture(const json& object) {
  ReplacementTexture texture;
  texture.path = object.value("path", std::string());
  const json hashes = object.value("hashes", json::object());
  // The older key "vyrev1" serves only as the default, so a "vyre" member wins when both are
  // present.
  const std::string legacy = hashes.value("vyrev1", std::string());
  texture.hashes.vyre = hashes.value("vyre", legacy);
  texture.hashes.rice = hashes.value("rice", std::string());
  texture.operation = object.value("operation", ReplacementOperation::Auto);
  texture.shift = object.value("shift", ReplacementShift::Auto);
  return texture;
}

// Brings wildcards to the same form as the paths that resolveReplacements matches against them.
std::string readWildcard(const json& object) { return normalizedPath(object.value("wildcard", std::string())); }

}  // namespace

void from_json(const json& root, TextureDatabase& database) {
  // Filled apart and moved over at the end, so an exception midway leaves the caller's database as
  // it was.
  TextureDatabase read;
  // The array reads below raise the library's type error when the root is not an object.
  if (const auto configuration = root.find("configuration"); configuration != root.end())
    read.configuration = readConfiguration(*configuration);
  for (const json& texture : arrayMember(root, "textures"))
    read.textures.push_back(readTexture(texture));
  for (const json& filter : arrayMember(root, "operationFilters")) {
    std::string wildcard = readWildcard(filter);
    read.operationFilters.push_back({std::move(wildcard), filter.value("operation", ReplacementOperation::Stream)});
  }
  for (const json& filter : arrayMember(root, "shiftFilters")) {
    std::string wildcard = readWildcard(filter);
    read.shiftFilters.push_back({std::move(wildcard), filter.value("shift", ReplacementShift::Half)});
  }
  read.extraFiles = root.value("extraFiles", json::array()).get<std::vector<std::string>>();
  read.rebuildHashIndex();
  // Set only after readConfiguration has used the file's own version. The defaults that depended
  // on it are explicit values by now, so the database can be written as version 3 without a change
  // of meaning.
  read.configuration.configurationVersion = 3;
  database = std::move(read);
}

void to_json(json& root, const TextureDatabase& database) {
  root = json::object();
  const ReplacementConfiguration& c = database.configuration;
  root["configuration"] = {{"autoPath", c.autoPath},
                           {"configurationVersion", 3u},
                           {"defaultOperation", c.defaultOperation},
                           {"defaultShift", c.defaultShift},
                           {"hashVersion", c.hashVersion}};
  root["extraFiles"] = database.extraFiles;
  // Assigned an array at once so that an empty list is written as [] and not as null.
  json& operationFilters = root["operationFilters"] = json::array();
  for (const ReplacementOperationFilter& filter : database.operationFilters)
    operationFilters.push_back({{"operation", filter.operation}, {"wildcard", filter.wildcard}});
  json& shiftFilters = root["shiftFilters"] = json::array();
  for (const ReplacementShiftFilter& filter : database.shiftFilters)
    shiftFilters.push_back({{"shift", filter.shift}, {"wildcard", filter.wildcard}});
  json& textures = root["textures"] = json::array();
  for (const ReplacementTexture& texture : database.textures) {
    json entry = {{"hashes", {{"rice", texture.hashes.rice}, {"vyre", texture.hashes.vyre}}}, {"path", texture.path}};
    // Auto is left out because readTexture gives it back for a missing member.
    if (texture.operation != ReplacementOperation::Auto)
      entry["operation"] = texture.operation;
    if (texture.shift != ReplacementShift::Auto)
      entry["shift"] = texture.shift;
    textures.push_back(std::move(entry));
  }
}

// Throws the library's exceptions for malformed text, for nesting that is too deep and for members
// of the wrong type, so one handler for json::exception covers them.
TextureDatabase parseDatabase(std::span<const uint8_t> bytes) {
  const json root =
      platform::json::parse_bounded({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (root.is_discarded()) {
    throw json::parse_error::create(
        101, 0, "not one JSON value nested at most " + std::to_string(platform::json::kMaxJsonDepth) + " deep",
        nullptr);
  }
  return root.get<TextureDatabase>();
}

bool writeDatabaseJson(const TextureDatabase& database, std::ostream& stream) {
  std::string text;
  // The whole text is made before the stream is touched, so a failure here writes nothing. The
  // strict handler throws on strings that are not valid UTF-8, which a file path can be.
  try {
    text = json(database).dump(4, ' ', false, json::error_handler_t::strict);
  } catch (const json::exception& error) {
    fprintf(stderr, "JSON writing error: %s\n", error.what());
    return false;
  }
  stream << text << '\n';
  stream.flush();
  return !stream.bad();
}

// Returns a copy, and a default-made texture for an unknown hash.
ReplacementTexture TextureDatabase::getTexture(uint64_t hash) const {
  const auto it = hashIndex.find(hash);
  return it == hashIndex.end() ? ReplacementTexture() : textures[it->second];
}

ReplacementTexture TextureDatabase::getTexture(const std::string& hash) const { return getTexture(parseHexHash(hash)); }

// Replaces the texture with the same hash in place or appends a new one, so positions returned
// earlier stay valid.
uint32_t TextureDatabase::storeTexture(const ReplacementTexture& texture) {
  const uint64_t hash = parseHexHash(texture.hashes.vyre);
  const auto it = hashIndex.find(hash);
  if (it != hashIndex.end()) {
    textures[it->second] = texture;
    return it->second;
  }
  const auto index = static_cast<uint32_t>(textures.size());
  textures.push_back(texture);
  hashIndex[hash] = index;
  return index;
}

void TextureDatabase::replaceTextureHash(uint64_t oldHash, const ReplacementTexture& texture) {
  const auto it = hashIndex.find(oldHash);
  if (it == hashIndex.end())
    return;
  const uint32_t index = it->second;
  textures[index] = texture;
  const uint64_t newHash = parseHexHash(texture.hashes.vyre);
  hashIndex[newHash] = index;
  // When the hash has not changed, the entry just written is the old one, and erasing it would
  // lose the texture from the index.
  if (newHash != oldHash)
    hashIndex.erase(oldHash);
}

void TextureDatabase::rebuildHashIndex() {
  hashIndex.clear();
  for (size_t i = 0; i < textures.size(); ++i) {
    // Textures without this hash, such as those with only a rice hash, stay out of the index. Of
    // two with the same hash the later is indexed, whereas resolveReplacements keeps the first it
    // can resolve.
    if (!textures[i].hashes.vyre.empty())
      hashIndex[parseHexHash(textures[i].hashes.vyre)] = static_cast<uint32_t>(i);
  }
}

// Pads to 16 lower-case digits, the form of the keys from findVyreAutoKey: 0x1A gives
// "000000000000001a". The 17th byte is for the terminator.
std::string formatHash64(uint64_t hash) {
  char text[17];
  snprintf(text, sizeof(text), "%016" PRIx64, hash);
  return text;
}

std::string formatHash32(uint32_t hash) {
  char text[9];
  snprintf(text, sizeof(text), "%08" PRIx32, hash);
  return text;
}

// Reads up to the first character that is not a hex digit, after an optional 0x. Text with no
// leading digits gives 0, and a value beyond 64 bits gives the largest uint64_t.
uint64_t parseHexHash(const std::string& text) { return strtoull(text.c_str(), nullptr, 16); }

// Expects a lower-case extension with its dot, as lowerCaseExtension returns it. The list must
// agree with kKnownExtensions, which resolveReplacements tries for stated paths.
bool isKnownExtension(std::string_view extension) { return extension == ".dds" || extension == ".png"; }

bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

}  // namespace Vyre
