#pragma once

// What the Graphics Options lists show of a graphics configuration and what they
// store back into it.

#include <span>
#include <string>
#include <vector>

#include "frontend/options/choice_list.h"
#include "zuvududezi/renderer_context.h"

namespace frontend::options {

using zuvududezi::renderer::GraphicsConfig;
using zuvududezi::renderer::Resolution;

struct ResolutionChoice {
  std::string label;
  Resolution mode;
  double multiplier;
};

struct DisplaySize {
  int width, height;
};

// The three fixed entries, then each distinct display size of at least 320 x 240,
// ascending by width, then height.
std::vector<ResolutionChoice> build_resolution_choices(std::span<const DisplaySize> modes);
// The first entry of the stored mode (for Manual, also within 0.05 of the stored
// multiplier); entry 0 when none.
int shown_resolution(std::span<const ResolutionChoice> choices, const GraphicsConfig& config);
// The chosen entry's mode and multiplier; an invalid choice leaves both.
void store_resolution(std::span<const ResolutionChoice> choices, int selected, GraphicsConfig& config);

// One of the lists that edits a single field.
struct GraphicsList {
  const char* label;
  int y;  // the list's top; its label sits 4 lower
  std::span<const Choice> choices;
  enum class Shown { Exact, AtMost } shown;
  int fallback_entry;         // Exact: the entry when no value matches
  bool clamp_to_choices;      // the stored value is clamped to the entries' range first
  bool keep_when_unselected;  // no valid selection keeps the field; else entry 0's value
  int32_t (*read)(const GraphicsConfig&);
  void (*write)(GraphicsConfig&, int32_t);
};

// Aspect ratio to hardware resolve, top to bottom (the resolution and game-timing
// lists are not among them).
std::span<const GraphicsList> graphics_lists();
int shown_entry(const GraphicsList& list, const GraphicsConfig& config);
void store_entry(const GraphicsList& list, int selected, GraphicsConfig& config);

// The configuration Apply stores: `current` with the lists' choices, windowed, at the
// original refresh rate with a target of 60.
GraphicsConfig applied_graphics_config(const GraphicsConfig& current, std::span<const ResolutionChoice> resolutions,
                                       int resolution_selected, std::span<const int> list_selected,
                                       bool three_point_filtering);

}  // namespace frontend::options
