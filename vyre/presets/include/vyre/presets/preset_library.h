#pragma once

// Presets: named bundles of renderer settings kept in library files. Every kind derives
// from PresetBase and reads and writes its own JSON members; a PresetLibrary holds the
// presets of one kind by name, in ascending byte order of the names, and reads and
// writes library files {"presets": [...]}.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Vyre {

struct PresetBase {
  bool enabled = true;

  virtual ~PresetBase() = default;
  // "enabled", false when absent.
  virtual bool readJson(const nlohmann::json& object);
  virtual bool writeJson(nlohmann::json& object) const;
};

// A member of `count` floats (a number for one, an array otherwise), or the absent
// values; array elements past `count` are ignored.
void readFloats(const nlohmann::json& object, const char* key, float* values, size_t count, const float* absent);
nlohmann::json floatArray(const float* values, size_t count);

// The library file helpers every kind shares: the document of a file (false when it
// cannot be opened: "Unable to open file at %s.\n"), and a document written with an
// indentation of 4 and a newline ("Unable to save file to %s.\n", "Error when saving file
// to %s.\n").
bool readPresetDocument(const std::filesystem::path& path, nlohmann::json& document);
bool writePresetDocument(const std::filesystem::path& path, const nlohmann::json& document);
// "Unable to read presets from %s: %s\n".
void reportPresetFileError(const std::filesystem::path& path, const nlohmann::json::exception& error);

template <typename Preset>
struct PresetLibrary {
  std::map<std::string, Preset> presets;

  // Adds the document's presets; entries the document does not name stay.
  void readJson(const nlohmann::json& document) {
    if (document.is_null())
      return;  // the file of an empty library
    const nlohmann::json list = document.value("presets", nlohmann::json());
    if (list.is_null())
      return;
    for (const nlohmann::json& entry : list) {
      const std::string name = entry.value("name", std::string());
      if (name.empty())
        continue;
      Preset preset;
      if (!preset.readJson(entry))
        continue;
      presets[name] = preset;
    }
  }

  void writeJson(nlohmann::json& document) const {
    for (const auto& [name, preset] : presets) {
      nlohmann::json object = nlohmann::json::object();
      object["name"] = name;
      preset.writeJson(object);
      document["presets"].push_back(std::move(object));
    }
  }

  // Adds the presets of a library file. A file that cannot be opened, is not JSON or
  // holds members of the wrong kind changes nothing and is reported on standard error.
  bool load(const std::filesystem::path& path) {
    nlohmann::json document;
    if (!readPresetDocument(path, document))
      return false;
    PresetLibrary read = *this;
    try {
      read.readJson(document);
    } catch (const nlohmann::json::exception& error) {
      reportPresetFileError(path, error);
      return false;
    }
    *this = std::move(read);
    return true;
  }

  bool save(const std::filesystem::path& path) const {
    nlohmann::json document;
    writeJson(document);
    return writePresetDocument(path, document);
  }
};

}  // namespace Vyre
