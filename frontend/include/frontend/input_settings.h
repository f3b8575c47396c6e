#pragma once

// The pad inputs of the guest controller and the player's bindings for them.

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace frontend {

inline constexpr int kPadInputCount = 18;

enum class BindingKind : int32_t { Button = 0, AxisPositive = 1, AxisNegative = 2 };

struct GamepadBinding {
  BindingKind kind;
  int32_t code;  // SDL game-controller button or axis number
  bool operator==(const GamepadBinding&) const = default;
};

struct PadInput {
  const char* name;
  uint16_t mask;  // the guest button bit, 0 for stick directions
  int stick_x, stick_y;
  int32_t default_key;  // SDL scancode
  GamepadBinding default_binding;
};

extern const std::array<PadInput, kPadInputCount> kPadInputs;

struct InputSettings {
  int32_t preferred_controller_index = 0;
  bool mouse_click_to_move = false;
  std::array<int32_t, kPadInputCount> keyboard;
  std::array<GamepadBinding, kPadInputCount> gamepad;
  InputSettings();
  bool operator==(const InputSettings&) const = default;
};

// {"kind": text, "code": number}. Reading starts from `fallback`: a value that is not
// an object keeps it, an unknown kind text keeps its kind, a present code replaces
// its code (a code that is not a number throws, as every integer setting does).
GamepadBinding read_gamepad_binding(const nlohmann::json& value, const GamepadBinding& fallback);
nlohmann::json write_gamepad_binding(const GamepadBinding& binding);

}  // namespace frontend
