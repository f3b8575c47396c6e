/*
 * Holds the tables behind the graphics lists and converts between a graphics configuration and the
 * selected entries. Each table row carries its label, position, choices and a pair of functions
 * that read and write one configuration field, so shown_entry and store_entry work for every list
 * without knowing the field. Resolutions are handled apart, because their entries are built at run
 * time from the display's sizes. applied_graphics_config joins both paths when the user applies.
 */
#include "frontend/options/graphics_choices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frontend::options {
namespace {

using namespace zuvududezi::renderer;

constexpr Choice kAspect[] = {{"Original 4:3", 0}, {"Expand to Window", 1}};
// Listed in display order rather than by value, so this table needs an exact match; the "at most"
// search relies on ascending values.
constexpr Choice kFiltering[] = {{"Anti-aliased Pixel Scaling", 2}, {"Linear", 1}, {"Nearest", 0}};
constexpr Choice kAnisotropy[] = {{"Off", 1}, {"2x", 2}, {"4x", 4}, {"8x", 8}, {"16x", 16}};
// The values are setting codes, not sample counts: "8x MSAA" is stored as 3.
constexpr Choice kAntialiasing[] = {{"Off", 0}, {"2x MSAA", 1}, {"4x MSAA", 2}, {"8x MSAA", 3}};
constexpr Choice kDownsample[] = {{"Off", 1}, {"2x", 2}, {"4x", 4}};
constexpr Choice kFramebuffer[] = {{"Automatic", 0}, {"High Precision", 1}, {"Standard", 2}};
constexpr Choice kUpscale[] = {{"Scaled 2D Only", 1}, {"All 2D", 2}, {"Original 2D", 0}};
constexpr Choice kResolve[] = {{"Automatic", 0}, {"Enabled", 1}, {"Disabled", 2}};

// Gives every field, whatever its type, the same int32_t signature, so one table can hold the
// function pointers.
template <auto Member>
int32_t read_member(const GraphicsConfig& config) {
  return static_cast<int32_t>(config.*Member);
}

template <auto Member>
void write_member(GraphicsConfig& config, int32_t value) {
  using T = std::remove_reference_t<decltype(config.*Member)>;
  // The field's own type is recovered for the cast, so enum fields are written as their enum.
  config.*Member = static_cast<T>(value);
}

template <auto Member>
constexpr GraphicsList exact(const char* label, int y, std::span<const Choice> choices) {
  return {label, y, choices, GraphicsList::Shown::Exact, 0, false, false, read_member<Member>, write_member<Member>};
}

// For lists that show the highest entry not above the stored value: a downsample of 3 shows as
// "2x".
template <auto Member>
constexpr GraphicsList at_most(const char* label, int y, std::span<const Choice> choices) {
  return {label, y, choices, GraphicsList::Shown::AtMost, 0, false, false, read_member<Member>, write_member<Member>};
}

// The order matters, since callers pair selections with rows by index. The jump from 230 to 302
// leaves room for the window's timing list at 266. Anisotropic filtering clamps first, so 32 shows
// as "16x"; 3 matches nothing and falls back to entry 4, also "16x".
const GraphicsList kLists[] = {
    exact<&GraphicsConfig::aspect_ratio>("Aspect ratio", 50, kAspect),
    exact<&GraphicsConfig::texture_filtering>("Texture filtering", 86, kFiltering),
    {"Anisotropic filtering", 122, kAnisotropy, GraphicsList::Shown::Exact, 4, true, true,
     read_member<&GraphicsConfig::anisotropic_filtering>, write_member<&GraphicsConfig::anisotropic_filtering>},
    at_most<&GraphicsConfig::antialiasing>("Anti-aliasing", 158, kAntialiasing),
    at_most<&GraphicsConfig::downsample_multiplier>("Downsample", 194, kDownsample),
    at_most<&GraphicsConfig::framebuffer>("Framebuffer", 230, kFramebuffer),
    exact<&GraphicsConfig::upscale_2d>("2D upscaling", 302, kUpscale),
    exact<&GraphicsConfig::hardware_resolve>("Hardware resolve", 338, kResolve),
};

constexpr int kMinWidth = 320;
constexpr int kMinHeight = 240;
constexpr double kMaxMultiplier = 32.0;
constexpr double kMultiplierTolerance = 0.05;

}  // namespace

// The three fixed entries come first, so entry 0 is Auto whatever sizes are passed in.
std::vector<ResolutionChoice> build_resolution_choices(std::span<const DisplaySize> modes) {
  std::vector<ResolutionChoice> choices = {
      {"Auto (window integer scale)", Resolution::Auto, 2.0},
      {"Original (320 x 240)", Resolution::Original, 1.0},
      {"2x (640 x 480)", Resolution::Original2x, 2.0},
  };
  std::vector<std::pair<int, int>> sizes;
  for (const DisplaySize& mode : modes) {
    if (mode.width >= kMinWidth && mode.height >= kMinHeight)
      sizes.emplace_back(mode.width, mode.height);
  }
  // A display can offer one size at several refresh rates. Sorting puts equal sizes side by side,
  // which unique needs to remove the repeats.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  for (const auto& [width, height] : sizes) {
    // Only the height counts: 1920 x 1080 gives 1080 / 240 = 4.5 and the label "1920 x 1080 (4.50x
    // internal)". Heights above 7680 stay at 32.
    const double multiplier = std::clamp(height / static_cast<double>(kMinHeight), 1.0, kMaxMultiplier);
    char label[96];
    std::snprintf(label, sizeof label, "%lu x %lu (%.2fx internal)", static_cast<unsigned long>(width),
                  static_cast<unsigned long>(height), multiplier);
    choices.push_back({label, Resolution::Manual, multiplier});
  }
  return choices;
}

// Outside Manual the mode alone decides. In Manual the first entry within 0.05 of the stored
// multiplier is shown, so sizes of equal height resolve to the first of them. With no match, entry
// 0 is shown.
int shown_resolution(std::span<const ResolutionChoice> choices, const GraphicsConfig& config) {
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].mode != config.resolution)
      continue;
    if (config.resolution != Resolution::Manual ||
        std::fabs(choices[i].multiplier - config.resolution_multiplier) <= kMultiplierTolerance) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

// An index outside the list leaves the resolution unchanged.
void store_resolution(std::span<const ResolutionChoice> choices, int selected, GraphicsConfig& config) {
  if (selected < 0 || static_cast<size_t>(selected) >= choices.size())
    return;
  config.resolution = choices[static_cast<size_t>(selected)].mode;
  config.resolution_multiplier = choices[static_cast<size_t>(selected)].multiplier;
}

std::span<const GraphicsList> graphics_lists() { return kLists; }

int shown_entry(const GraphicsList& list, const GraphicsConfig& config) {
  int32_t value = list.read(config);
  // Clamping takes the first and last values as the bounds, so such a table must be non-empty and
  // ascending.
  if (list.clamp_to_choices)
    value = std::clamp(value, list.choices.front().value, list.choices.back().value);
  if (list.shown == GraphicsList::Shown::AtMost)
    return entry_at_most(list.choices, value);
  return entry_of_value(list.choices, value, list.fallback_entry);
}

void store_entry(const GraphicsList& list, int selected, GraphicsConfig& config) {
  if (const std::optional<int32_t> value = chosen_value(list.choices, selected)) {
    // When nothing valid is selected, a list either keeps the stored value or, as most rows do,
    // resets it to its first choice.
    list.write(config, *value);
  } else if (!list.keep_when_unselected) {
    list.write(config, list.choices.front().value);
  }
}

GraphicsConfig applied_graphics_config(const GraphicsConfig& current, std::span<const ResolutionChoice> resolutions,
                                       int resolution_selected, std::span<const int> list_selected,
                                       bool three_point_filtering) {
  GraphicsConfig config = current;
  store_resolution(resolutions, resolution_selected, config);
  const std::span<const GraphicsList> lists = graphics_lists();
  for (size_t i = 0; i < lists.size(); ++i) {
    // A missing selection is passed as -1, which store_entry treats as unselected.
    store_entry(lists[i], i < list_selected.size() ? list_selected[i] : -1, config);
  }
  config.three_point_filtering = three_point_filtering;
  // These three fields are set to fixed values on every apply, whatever the current configuration
  // holds.
  config.window_mode = WindowMode::Windowed;
  config.refresh_rate = RefreshRate::Original;
  config.refresh_rate_target = 60;
  return config;
}

}  // namespace frontend::options
