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

// The library file helpers every kind shares. Each failure is printed on standard error
// as one line and, when `why` is given, also left there for the editor to show.
// The document of a file: false when it cannot be opened ("Unable to open file at %s."),
// cannot be read (a folder, a failing read, more than 64 MiB: "Unable to read file at
// %s: <reason>.") or is not one JSON value ("Unable to read presets from %s: <reason>").
bool readPresetDocument(const std::filesystem::path& path, nlohmann::json& document, std::string* why = nullptr);
// The document written with an indentation of 4 and a newline under a temporary name and
// renamed over the file, so that a failed save leaves the old file whole: false when the
// file cannot be created ("Unable to save file to %s: <reason>.") or the document
// cannot be written ("Error when saving file to %s: <reason>.").
bool writePresetDocument(const std::filesystem::path& path, const nlohmann::json& document, std::string* why = nullptr);
// "Unable to read presets from %s: %s".
void reportPresetFileError(const std::filesystem::path& path, const nlohmann::json::exception& error, std::string* why);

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

  // Adds the presets of a library file. A file that cannot be opened or read, is not JSON
  // or holds members of the wrong kind changes nothing and is reported (see
  // readPresetDocument).
  bool load(const std::filesystem::path& path, std::string* why = nullptr) {
    nlohmann::json document;
    if (!readPresetDocument(path, document, why))
      return false;
    PresetLibrary read = *this;
    try {
      read.readJson(document);
    } catch (const nlohmann::json::exception& error) {
      reportPresetFileError(path, error, why);
      return false;
    }
    *this = std::move(read);
    return true;
  }

  bool save(const std::filesystem::path& path, std::string* why = nullptr) const {
    nlohmann::json document;
    writeJson(document);
    return writePresetDocument(path, document, why);
  }
};

}  // namespace Vyre
