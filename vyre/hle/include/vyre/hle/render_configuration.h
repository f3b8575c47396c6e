#pragma once

// The renderer's three configuration records: the user's persistent choices (with
// their limits and their JSON form), and the emulation and enhancement switches that
// the inspector edits and nothing persists. The application owns one of each; the
// State and the render threads read copies.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <iosfwd>

namespace Vyre {

enum class GraphicsAPI : uint32_t { D3D12, Vulkan, Metal, Automatic };
enum class ResolutionMode : uint32_t { Original, WindowIntegerScale, Manual };
enum class DisplayBuffering : uint32_t { Double, Triple };
enum class Antialiasing : uint32_t { None, MSAA2X, MSAA4X, MSAA8X };
enum class FilteringMode : uint32_t { Nearest, Linear, AntiAliasedPixelScaling };
enum class AspectRatioMode : uint32_t { Original, Expand, Manual };
// Which texture rectangles are drawn at the raised resolution: none (the console's
// scale), those whose texture steps are not one texel per pixel, or all.
enum class Upscale2DMode : uint32_t { Original, ScaledOnly, All };
enum class RefreshRateMode : uint32_t { Original, Display, Manual };
enum class InternalColorFormat : uint32_t { Standard, High, Automatic };
enum class HardwareResolveMode : uint32_t { Disabled, Enabled, Automatic };

// 1, 2, 4 or 8 for None to MSAA8X, 1 for anything else. The count is also its own bit
// in the sample-count masks a device reports.
uint32_t antialiasingSampleCount(Antialiasing antialiasing);

// The aspect targets default to 16/9 in single precision, and their lower limit is
// 0.1 in single precision, both widened to double.
inline constexpr double kDefaultAspectTarget = static_cast<double>(16.0f / 9.0f);
inline constexpr double kMinimumAspectTarget = static_cast<double>(0.1f);

struct UserConfiguration {
  GraphicsAPI graphicsAPI = GraphicsAPI::Automatic;
  ResolutionMode resolution = ResolutionMode::WindowIntegerScale;
  DisplayBuffering displayBuffering = DisplayBuffering::Double;
  Antialiasing antialiasing = Antialiasing::None;
  double resolutionMultiplier = 2.0;
  int32_t downsampleMultiplier = 1;
  FilteringMode filtering = FilteringMode::AntiAliasedPixelScaling;
  AspectRatioMode aspectRatio = AspectRatioMode::Original;
  double aspectTarget = kDefaultAspectTarget;
  AspectRatioMode extAspectRatio = AspectRatioMode::Original;
  double extAspectTarget = kDefaultAspectTarget;
  Upscale2DMode upscale2D = Upscale2DMode::ScaledOnly;
  bool threePointFiltering = true;
  RefreshRateMode refreshRate = RefreshRateMode::Original;
  int32_t refreshRateTarget = 60;
  InternalColorFormat internalColorFormat = InternalColorFormat::Automatic;
  HardwareResolveMode hardwareResolve = HardwareResolveMode::Automatic;
  bool idleWorkActive = true;
  bool developerMode = false;

  bool operator==(const UserConfiguration&) const = default;

  // Brings every field into its range. The resolution multiplier is kept at 1 or
  // more: the scissor arithmetic divides by it.
  void validate();
  uint32_t msaaSampleCount() const { return antialiasingSampleCount(antialiasing); }
  // The whole record from a JSON document {"configuration": {...}}; on any error it
  // prints the parser's text, holds the defaults and answers false.
  bool read(std::istream& stream);
  bool write(std::ostream& stream) const;
};

// The JSON library's conversions of the record; enumerations travel as the strings of
// their tables, the display buffering as an integer.
void to_json(nlohmann::json& j, const UserConfiguration& c);
void from_json(const nlohmann::json& j, UserConfiguration& c);

// Automatic resolves to Vulkan, the one back end on this platform; every other value
// is returned as it is.
GraphicsAPI resolveGraphicsAPI(GraphicsAPI api);
bool isGraphicsAPISupported(GraphicsAPI api);

struct EmulatorConfiguration {
  bool postBlendNoise = true;
  bool postBlendNoiseNegative = false;
  bool renderToRAM = true;
  bool copyWithGPU = true;
};

// When a frame the display lists drew is presented; PresentEarly presents at the full
// sync that finishes the framebuffer the VI showed recently.
enum class PresentationMode : uint32_t { Console, SkipBuffering, PresentEarly };

struct EnhancementConfiguration {
  bool reinterpretationFixULS = true;
  PresentationMode presentationMode = PresentationMode::SkipBuffering;
  bool fixRectLR = true;
  bool forceBranch = false;
  bool fixBilerpMismatch = true;
  bool framebufferFastPath = true;
  bool scaleLOD = false;
};

}  // namespace Vyre
