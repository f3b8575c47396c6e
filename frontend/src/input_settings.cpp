/*
 * Defines the pad's inputs with their default key and controller binding, and converts bindings to
 * and from JSON. A fresh InputSettings takes its defaults from kPadInputs, and map_pad walks the
 * same table by index, so row order ties the settings arrays to the inputs.
 */
#include "frontend/input_settings.h"

#include <nlohmann/json.hpp>

#include "frontend/settings_values.h"

namespace frontend {

namespace {
constexpr BindingKind kButton = BindingKind::Button;
constexpr BindingKind kPositive = BindingKind::AxisPositive;
constexpr BindingKind kNegative = BindingKind::AxisNegative;

// Indexed by the numeric value of BindingKind in both directions, so the order must follow the
// enum.
constexpr const char* kKindTexts[] = {"Button", "AxisPositive", "AxisNegative"};
}  // namespace

// Rows have either a button mask or a stick direction. The key is an index into SDL's keyboard
// state, and the binding's code an SDL button or axis number.
const std::array<PadInput, kPadInputCount> kPadInputs = {{
    {"A Button", 0x8000, 0, 0, 29, {kButton, 0}},
    {"B Button", 0x4000, 0, 0, 27, {kButton, 2}},
    {"Start", 0x1000, 0, 0, 40, {kButton, 6}},
    {"Z Trigger", 0x2000, 0, 0, 225, {kPositive, 4}},
    {"L Trigger", 0x0020, 0, 0, 20, {kButton, 9}},
    {"R Trigger", 0x0010, 0, 0, 8, {kButton, 10}},
    {"C Up", 0x0008, 0, 0, 12, {kNegative, 3}},
    {"C Down", 0x0004, 0, 0, 14, {kPositive, 3}},
    {"C Left", 0x0002, 0, 0, 13, {kNegative, 2}},
    {"C Right", 0x0001, 0, 0, 15, {kPositive, 2}},
    {"D-Pad Up", 0x0800, 0, 0, 26, {kButton, 11}},
    {"D-Pad Down", 0x0400, 0, 0, 22, {kButton, 12}},
    {"D-Pad Left", 0x0200, 0, 0, 4, {kButton, 13}},
    {"D-Pad Right", 0x0100, 0, 0, 7, {kButton, 14}},
    {"Stick Up", 0, 0, 1, 82, {kNegative, 1}},
    {"Stick Down", 0, 0, -1, 81, {kPositive, 1}},
    {"Stick Left", 0, -1, 0, 80, {kNegative, 0}},
    {"Stick Right", 0, 1, 0, 79, {kPositive, 0}},
}};

InputSettings::InputSettings() {
  for (int i = 0; i < kPadInputCount; ++i) {
    keyboard[i] = kPadInputs[i].default_key;
    gamepad[i] = kPadInputs[i].default_binding;
  }
}

// Kind and code fall back separately: an object with an unknown kind but a code keeps the
// fallback's kind and takes the code.
GamepadBinding read_gamepad_binding(const nlohmann::json& value, const GamepadBinding& fallback) {
  GamepadBinding binding = fallback;
  if (!value.is_object())
    return binding;
  if (const auto kind = value.find("kind"); kind != value.end() && kind->is_string()) {
    for (int i = 0; i < 3; ++i) {
      if (kind->get_ref<const std::string&>() == kKindTexts[i])
        binding.kind = static_cast<BindingKind>(i);
    }
  }
  if (const auto code = value.find("code"); code != value.end())
    binding.code = read_int32(*code);
  return binding;
}

nlohmann::json write_gamepad_binding(const GamepadBinding& binding) {
  const int kind = static_cast<int>(binding.kind);
  // Values other than 0 and 1 are written as AxisNegative, which keeps the index inside the table.
  return {{"kind", kKindTexts[kind == 0 || kind == 1 ? kind : 2]}, {"code", binding.code}};
}

}  // namespace frontend
