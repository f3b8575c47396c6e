#include "vyre/presets/preset_library.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>

#include "platform/bounded_json.h"
#include "platform/safe_file.h"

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

namespace {

// Far more than any library of presets holds; what reads on past it (a device, say) is
// no library file.
constexpr size_t kMaxLibraryFileBytes = size_t{64} << 20;

// Prints the line on standard error and hands it to the caller.
void report(std::string* why, std::string line) {
  fprintf(stderr, "%s\n", line.c_str());
  if (why != nullptr)
    *why = std::move(line);
}

}  // namespace

bool readPresetDocument(const std::filesystem::path& path, json& document, std::string* why) {
  errno = 0;
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open()) {
    report(why, "Unable to open file at " + path.string() + ".");
    return false;
  }
  // The whole file first: a folder opens as a stream whose reads fail, and a failing
  // read must end here rather than inside the parser.
  std::string text;
  char buffer[4096];
  while (stream.read(buffer, sizeof(buffer)) || stream.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(stream.gcount()));
    if (text.size() > kMaxLibraryFileBytes) {
      report(why, "Unable to read file at " + path.string() + ": it is larger than 64 MiB.");
      return false;
    }
  }
  if (stream.bad()) {
    const int error = errno != 0 ? errno : EIO;
    report(why, "Unable to read file at " + path.string() + ": " + std::strerror(error) + ".");
    return false;
  }
  // One value from the start of the file; what follows it is not examined.
  std::istringstream value(text);
  try {
    document = platform::json::read_first_bounded(value);
  } catch (const json::exception& error) {
    reportPresetFileError(path, error, why);
    return false;
  }
  return true;
}

void reportPresetFileError(const std::filesystem::path& path, const json::exception& error, std::string* why) {
  report(why, "Unable to read presets from " + path.string() + ": " + error.what());
}

bool writePresetDocument(const std::filesystem::path& path, const json& document, std::string* why) {
  std::string text;
  try {
    text = document.dump(4) + "\n";
  } catch (const json::exception& error) {
    report(why, "Error when saving file to " + path.string() + ": " + error.what() + ".");
    return false;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::string reason;
  if (!platform::files::replace_file(path, {std::span<const uint8_t>(bytes, text.size())}, &reason)) {
    report(why, "Unable to save file to " + path.string() + ": " + reason + ".");
    return false;
  }
  return true;
}

}  // namespace Vyre
