/*
 * Decides which keys and gamepad inputs can be bound and gives them display names. The gamepad
 * inputs form one fixed list, built on first use, and a binding's position in it serves as its
 * entry number in a drop-down list. Names come from SDL, with substitutes for gamepad inputs SDL
 * cannot name.
 */
#include "frontend/options/binding_names.h"

#include <SDL.h>

namespace frontend::options {
namespace {

struct ScancodeRange {
  int first, last;
};
// Letters to backslash, semicolon to F12, Insert to Up, the keypad, Application and
// the eight modifiers.
constexpr ScancodeRange kBindable[] = {{4, 49}, {51, 69}, {73, 82}, {84, 99}, {101, 101}, {224, 231}};

// SDL's scancode table has 512 slots, so 511 is the last index that may be looked up.
constexpr int kMaxScancode = 511;

std::array<GamepadBinding, kBindableInputCount> make_bindable_inputs() {
  std::array<GamepadBinding, kBindableInputCount> inputs{};
  size_t next = 0;
  // Fifteen button codes less Guide give 14 entries, and six axes in two directions give 12. The
  // array must hold all 26, since the writes through `next` are not checked.
  for (int32_t button = 0; button <= 14; ++button) {
    if (button != SDL_CONTROLLER_BUTTON_GUIDE)
      inputs[next++] = {BindingKind::Button, button};
  }
  for (int32_t axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
    inputs[next++] = {BindingKind::AxisPositive, axis};
    inputs[next++] = {BindingKind::AxisNegative, axis};
  }
  return inputs;
}

}  // namespace

// Both ends of a range count: 49 and 51 are accepted, while 50 falls in the gap between them and
// is refused.
bool is_bindable_scancode(int scancode) {
  for (const ScancodeRange& range : kBindable) {
    if (scancode >= range.first && scancode <= range.last)
      return true;
  }
  return false;
}

std::string scancode_display_name(int32_t scancode) {
  if (scancode < 1 || scancode > kMaxScancode)
    return {};
  const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  return name == nullptr ? std::string() : std::string(name);
}

const std::array<GamepadBinding, kBindableInputCount>& bindable_inputs() {
  static const std::array<GamepadBinding, kBindableInputCount> inputs = make_bindable_inputs();
  return inputs;
}

std::string describe_gamepad_binding(const GamepadBinding& binding) {
  if (binding.kind == BindingKind::Button) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(binding.code));
    return name == nullptr ? "Unknown Button" : std::string("Button ") + name;
  }
  // Every kind other than Button is read as an axis, and every axis kind other than AxisPositive
  // gets the minus sign.
  const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(binding.code));
  return std::string(name == nullptr ? "Unknown Axis" : name) +
         (binding.kind == BindingKind::AxisPositive ? " +" : " -");
}

int bindable_input_entry(const GamepadBinding& binding) {
  const auto& inputs = bindable_inputs();
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i] == binding)
      return static_cast<int>(i);
  }
  // A binding outside the list, such as the Guide button, shows as entry 0.
  return 0;
}

}  // namespace frontend::options
