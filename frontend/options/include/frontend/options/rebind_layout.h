#pragma once

// Where the Gamepad Rebind window's controls stand: one list per pad input with its
// label above it, in four columns over the painted controller, each column over the
// part it binds (the left trigger and the d-pad, the stick, Start, B, A and Z, the
// right trigger and the C buttons), the header above them and Apply and Close below.

#include <array>

#include "frontend/input_settings.h"

namespace frontend::options {

inline constexpr float kRebindWidth = 780;
inline constexpr float kRebindHeight = 560;
// Wide enough for the longest entry ("Button rightshoulder") beside the list's arrow.
inline constexpr float kRebindListWidth = 170;
// A label's top stands this far above its list.
inline constexpr float kRebindLabelRise = 18;

struct RebindPlace {
  float x, y;  // the list's top-left corner
};
// Indexed by pad input.
extern const std::array<RebindPlace, kPadInputCount> kRebindLists;

inline constexpr RebindPlace kRebindHeader = {18, 14};
inline constexpr RebindPlace kRebindApply = {548, 478};
inline constexpr RebindPlace kRebindClose = {646, 478};
inline constexpr float kRebindButtonWidth = 88;
inline constexpr float kRebindButtonHeight = 30;

}  // namespace frontend::options
