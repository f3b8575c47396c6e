#include "vyre/presets/preset_library.h"

#include <cstdio>
#include <fstream>

namespace Vyre {

using nlohmann::json;

bool PresetBase::readJson(const json& object) {
  enabled = object.value("enabled", false);
  return true;
}

bool PresetBase::writeJson(json& object) const {
  object["enabled"] = enabled;
  return true;
}

void readFloats(const json& object, const char* key, float* values, size_t count, const float* absent) {
  const auto it = object.find(key);
  if (it == object.end()) {
    std::copy(absent, absent + count, values);
    return;
  }
  if (count == 1) {
    values[0] = it->get<float>();
    return;
  }
  for (size_t i = 0; i < count; ++i)
    values[i] = it->at(i).get<float>();
}

json floatArray(const float* values, size_t count) { return json(std::vector<float>(values, values + count)); }

bool readPresetDocument(const std::filesystem::path& path, json& document) {
  std::ifstream stream(path);
  if (!stream.is_open()) {
    fprintf(stderr, "Unable to open file at %s.\n", path.c_str());
    return false;
  }
  // One value from the start of the stream; what follows it is not examined.
  try {
    stream >> document;
  } catch (const json::exception& error) {
    reportPresetFileError(path, error);
    return false;
  }
  return true;
}

void reportPresetFileError(const std::filesystem::path& path, const json::exception& error) {
  fprintf(stderr, "Unable to read presets from %s: %s\n", path.c_str(), error.what());
}

bool writePresetDocument(const std::filesystem::path& path, const json& document) {
  std::ofstream stream(path, std::ios::trunc);
  if (!stream.is_open()) {
    fprintf(stderr, "Unable to save file to %s.\n", path.c_str());
    return false;
  }
  stream << document.dump(4) << '\n';
  stream.close();
  if (stream.bad() || stream.fail()) {
    fprintf(stderr, "Error when saving file to %s.\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace Vyre
