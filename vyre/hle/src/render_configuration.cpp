/*
 * Stores the user's graphics settings as JSON and brings them into range. One list of members and
 * keys drives both directions, so what is written can be read back. Reading checks only that the
 * document parses and its types fit; numeric limits are applied by validate, which has to be
 * called separately before the values are relied on. The remaining functions derive a sample count
 * and a concrete graphics API from the settings.
 */
#include "vyre/hle/render_configuration.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

namespace Vyre {

// Each enumeration is written as the string of its value and read back by exact string
// match; a value outside the table writes the first string, and anything that matches
// no entry (another spelling, a number, null) reads as the first value.
NLOHMANN_JSON_SERIALIZE_ENUM(GraphicsAPI, {{GraphicsAPI::D3D12, "D3D12"},
                                           {GraphicsAPI::Vulkan, "Vulkan"},
                                           {GraphicsAPI::Metal, "Metal"},
                                           {GraphicsAPI::Automatic, "Automatic"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ResolutionMode, {{ResolutionMode::Original, "Original"},
                                              {ResolutionMode::WindowIntegerScale, "WindowIntegerScale"},
                                              {ResolutionMode::Manual, "Manual"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Antialiasing, {{Antialiasing::None, "None"},
                                            {Antialiasing::MSAA2X, "MSAA2X"},
                                            {Antialiasing::MSAA4X, "MSAA4X"},
                                            {Antialiasing::MSAA8X, "MSAA8X"}})
NLOHMANN_JSON_SERIALIZE_ENUM(FilteringMode, {{FilteringMode::Nearest, "Nearest"},
                                             {FilteringMode::Linear, "Linear"},
                                             {FilteringMode::AntiAliasedPixelScaling, "AntiAliasedPixelScaling"}})
NLOHMANN_JSON_SERIALIZE_ENUM(AspectRatioMode, {{AspectRatioMode::Original, "Original"},
                                               {AspectRatioMode::Expand, "Expand"},
                                               {AspectRatioMode::Manual, "Manual"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Upscale2DMode, {{Upscale2DMode::Original, "Original"},
                                             {Upscale2DMode::ScaledOnly, "ScaledOnly"},
                                             {Upscale2DMode::All, "All"}})
NLOHMANN_JSON_SERIALIZE_ENUM(RefreshRateMode, {{RefreshRateMode::Original, "Original"},
                                               {RefreshRateMode::Display, "Display"},
                                               {RefreshRateMode::Manual, "Manual"}})
NLOHMANN_JSON_SERIALIZE_ENUM(InternalColorFormat, {{InternalColorFormat::Standard, "Standard"},
                                                   {InternalColorFormat::High, "High"},
                                                   {InternalColorFormat::Automatic, "Automatic"}})
NLOHMANN_JSON_SERIALIZE_ENUM(HardwareResolveMode, {{HardwareResolveMode::Disabled, "Disabled"},
                                                   {HardwareResolveMode::Enabled, "Enabled"},
                                                   {HardwareResolveMode::Automatic, "Automatic"}})

// The display buffering is a number in the document: integers as they are, floating
// point truncated, anything else a type error.
void to_json(nlohmann::json& j, const DisplayBuffering& value) { j = static_cast<uint32_t>(value); }
// A type error thrown here passes through the record's from_json up to read, which then falls back
// to the defaults.
void from_json(const nlohmann::json& j, DisplayBuffering& value) {
  value = static_cast<DisplayBuffering>(j.get<uint32_t>());
}

namespace {

// Clamps an enumeration held in 32 bits, read as a signed value, to 0 .. count - 1.
template <typename Enum>
void clampEnum(Enum& value, int32_t count) {
  // Reading the value as signed sends negative numbers to the first entry instead of the last: a
  // stored -1 is 0xFFFFFFFF in 32 bits, becomes -1 again here and is clamped to 0, while 7 with a
  // count of 3 becomes 2.
  const int32_t raw = static_cast<int32_t>(static_cast<uint32_t>(value));
  value = static_cast<Enum>(static_cast<uint32_t>(std::clamp(raw, 0, count - 1)));
}

// The record's members in their order, with the key each is stored under.
template <typename Record, typename Visit>
void forEachMember(Record& c, Visit&& visit) {
  // The record is const when writing and mutable when reading, so one list serves both. A member
  // left out here is neither saved nor loaded, and a renamed key makes older documents fall back
  // to that member's default without an error.
  visit("graphicsAPI", c.graphicsAPI);
  visit("resolution", c.resolution);
  visit("displayBuffering", c.displayBuffering);
  visit("antialiasing", c.antialiasing);
  visit("resolutionMultiplier", c.resolutionMultiplier);
  visit("downsampleMultiplier", c.downsampleMultiplier);
  visit("filtering", c.filtering);
  visit("aspectRatio", c.aspectRatio);
  visit("aspectTarget", c.aspectTarget);
  visit("extAspectRatio", c.extAspectRatio);
  visit("extAspectTarget", c.extAspectTarget);
  visit("upscale2D", c.upscale2D);
  visit("threePointFiltering", c.threePointFiltering);
  visit("refreshRate", c.refreshRate);
  visit("refreshRateTarget", c.refreshRateTarget);
  visit("internalColorFormat", c.internalColorFormat);
  visit("hardwareResolve", c.hardwareResolve);
  visit("idleWorkActive", c.idleWorkActive);
  visit("developerMode", c.developerMode);
}

}  // namespace

// Anything but the three MSAA modes, including a value outside the enumeration, counts as a single
// sample.
uint32_t antialiasingSampleCount(Antialiasing antialiasing) {
  switch (antialiasing) {
    case Antialiasing::MSAA2X:
      return 2;
    case Antialiasing::MSAA4X:
      return 4;
    case Antialiasing::MSAA8X:
      return 8;
    default:
      return 1;
  }
}

void to_json(nlohmann::json& j, const UserConfiguration& c) {
  j = nlohmann::json::object();
  // Assigning to j[key] picks the conversion for the member's own type, so enumerations become
  // strings. The json object sorts its keys, so the text is in alphabetical order rather than in
  // that of the list.
  forEachMember(c, [&j](const char* key, const auto& value) { j[key] = value; });
}

// Every member missing from the object keeps its default; nothing is clamped here.
void from_json(const nlohmann::json& j, UserConfiguration& c) {
  // Reading into a fresh record makes missing keys take the defaults rather than whatever c held,
  // and leaves c as it was if a conversion throws halfway.
  UserConfiguration read;
  forEachMember(read, [&j](const char* key, auto& value) { value = j.value(key, value); });
  c = read;
}

// Brings each number and enumeration into its permitted range.
void UserConfiguration::validate() {
  // Each count is the number of values in that enumeration and has to grow when one is added, or
  // the new value is clamped back to an older one.
  clampEnum(graphicsAPI, 4);
  clampEnum(resolution, 3);
  clampEnum(displayBuffering, 2);
  clampEnum(antialiasing, 4);
  clampEnum(filtering, 3);
  clampEnum(aspectRatio, 3);
  clampEnum(extAspectRatio, 3);
  clampEnum(upscale2D, 3);
  clampEnum(refreshRate, 3);
  clampEnum(internalColorFormat, 3);
  clampEnum(hardwareResolve, 3);
  // A NaN fails the comparison and becomes 1 as well.
  resolutionMultiplier = resolutionMultiplier >= 1.0 ? std::min(resolutionMultiplier, 32.0) : 1.0;
  downsampleMultiplier = std::clamp(downsampleMultiplier, 1, 32);
  aspectTarget = std::clamp(aspectTarget, kMinimumAspectTarget, 100.0);
  extAspectTarget = std::clamp(extAspectTarget, kMinimumAspectTarget, 100.0);
  refreshRateTarget = std::clamp(refreshRateTarget, 10, 1000);
  // This comes after the clamp, so an oversized value that was clamped into the enumeration is
  // tested as well.
  if (graphicsAPI == GraphicsAPI::Metal) {
    graphicsAPI = GraphicsAPI::Automatic;
  }
}

// Replaces the whole configuration. A document without the "configuration" key gives plain
// defaults and still succeeds; one wrong type anywhere in it discards all the other settings too
// and returns false.
bool UserConfiguration::read(std::istream& stream) {
  try {
    nlohmann::json document;
    stream >> document;
    *this = document.value("configuration", UserConfiguration{});
    // Only a real I/O error counts; having reached the end of the stream does not.
    return !stream.bad();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "JSON parsing error: %s\n", error.what());
    *this = UserConfiguration{};
    return false;
  }
}

bool UserConfiguration::write(std::ostream& stream) const {
  nlohmann::json document;
  document["configuration"] = *this;
  // std::endl flushes, so an error in writing out the buffered text can show in the test that
  // follows.
  stream << document.dump(4) << std::endl;
  return !stream.bad();
}

// Only Automatic is replaced; other choices pass through, whether supported or not.
GraphicsAPI resolveGraphicsAPI(GraphicsAPI api) { return api == GraphicsAPI::Automatic ? GraphicsAPI::Vulkan : api; }

// Automatic is accepted because it resolves to Vulkan.
bool isGraphicsAPISupported(GraphicsAPI api) { return api == GraphicsAPI::Vulkan || api == GraphicsAPI::Automatic; }

}  // namespace Vyre
