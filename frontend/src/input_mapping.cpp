/*
 * Turns keyboard, controller and mouse state into the buttons and stick of one emulated pad.
 * read_pad gathers a snapshot from SDL and a copy of the settings, then map_pad, which touches no
 * global input state, combines them. Keyboard and controller add up; the mouse, when in use, can
 * replace the stick.
 */
#include "frontend/input_mapping.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "frontend/frame_views_aid.h"
#include "frontend/game_window.h"
#include "frontend/settings.h"

namespace frontend {

// While this is set, read_pad reports a connected pad with nothing pressed and the stick at rest.
std::atomic<bool> input_paused{false};

namespace {

// The controller's value for one binding, 0 .. 1.
float binding_value(const GamepadBinding& binding, const InputSnapshot& snapshot) {
  if (binding.kind == BindingKind::Button) {
    // Codes come from the settings and may be out of range; such a binding reads as not pressed.
    if (binding.code < 0 || binding.code >= kControllerButtons)
      return 0.0f;
    return snapshot.buttons[binding.code] ? 1.0f : 0.0f;
  }
  if (binding.code < 0 || binding.code >= kControllerAxes)
    return 0.0f;
  const int raw = snapshot.axes[binding.code];
  // Values strictly inside the dead zone become 0. The clamp is for -32768, which would otherwise
  // land just below -1.
  const float t = (raw > -kAxisDeadZone && raw < kAxisDeadZone) ? 0.0f : std::clamp(raw / 32767.0f, -1.0f, 1.0f);
  // Each binding covers one half of an axis: a raw -16384, outside the dead zone, gives about 0.5
  // for AxisNegative and 0 for AxisPositive.
  return std::max(0.0f, binding.kind == BindingKind::AxisPositive ? t : -t);
}

float centred(int position, int extent) {
  const int half = extent / 2;
  // In a 640 wide window, position 480 gives (480 - 320) / 320 = 0.5. The lower bound of 1 avoids
  // dividing by zero for an extent of 0 or 1.
  return std::clamp(static_cast<float>(position - half) / static_cast<float>(std::max(1, half)), -1.0f, 1.0f);
}

}  // namespace

PadState map_pad(const InputSettings& settings, const InputSnapshot& snapshot) {
  PadState pad;
  for (int i = 0; i < kPadInputCount; ++i) {
    const PadInput& input = kPadInputs[i];
    const int32_t key = settings.keyboard[i];
    if (key >= 1 && key <= 511 && static_cast<size_t>(key) < snapshot.keys.size() && snapshot.keys[key]) {
      pad.buttons |= input.mask;
      pad.x += static_cast<float>(input.stick_x);
      pad.y += static_cast<float>(input.stick_y);
    }
    if (!snapshot.has_controller)
      continue;
    const float h = binding_value(settings.gamepad[i], snapshot);
    if (h > 0.0f) {
      // A button needs at least half travel, so a trigger at 0.4 does not press it, while the
      // stick follows any value above 0 in proportion.
      if (input.mask != 0 && h >= 0.5f)
        pad.buttons |= input.mask;
      pad.x += h * static_cast<float>(input.stick_x);
      pad.y += h * static_cast<float>(input.stick_y);
    }
  }
  if (settings.mouse_click_to_move && snapshot.mouse_in_use) {
    if (snapshot.mouse_left) {
      // Assigned, not added: a held left button overrides the stick from keys and controller.
      pad.x = centred(snapshot.mouse_x, snapshot.window_width);
      // Window y grows downwards but the pad's stick is positive upwards, hence the sign.
      pad.y = -centred(snapshot.mouse_y, snapshot.window_height);
    }
    if (snapshot.mouse_right)
      pad.buttons |= 0x8000;
    if (snapshot.mouse_middle)
      pad.buttons |= 0x4000;
  }
  // A key and a controller pushing the same way can sum to 2.
  pad.x = std::clamp(pad.x, -1.0f, 1.0f);
  pad.y = std::clamp(pad.y, -1.0f, 1.0f);
  return pad;
}

bool read_pad(int pad, uint16_t& buttons, float& x, float& y) {
  // Only pad 0 exists; for others the outputs are left untouched.
  if (pad != 0)
    return false;
  if (input_paused.load()) {
    buttons = 0;
    x = 0.0f;
    y = 0.0f;
    show_pad_read(buttons);
    return true;
  }
  InputSettings settings;
  {
    // The settings are copied so that the lock is not held during the SDL calls and the mapping.
    std::lock_guard lock(settings_mutex());
    settings = input_settings();
  }
  InputSnapshot snapshot;
  int key_count = 0;
  const uint8_t* keys = SDL_GetKeyboardState(&key_count);
  snapshot.keys = std::span<const uint8_t>(keys, keys != nullptr ? static_cast<size_t>(key_count) : 0);
  read_controller(snapshot);
  SDL_Window* window = game_sdl_window();
  if (settings.mouse_click_to_move && window != nullptr && game_window_in_front()) {
    snapshot.mouse_in_use = true;
    const uint32_t state = SDL_GetMouseState(&snapshot.mouse_x, &snapshot.mouse_y);
    SDL_GetWindowSize(window, &snapshot.window_width, &snapshot.window_height);
    snapshot.mouse_left = (state & SDL_BUTTON_LMASK) != 0;
    snapshot.mouse_right = (state & SDL_BUTTON_RMASK) != 0;
    snapshot.mouse_middle = (state & SDL_BUTTON_MMASK) != 0;
  }
  const PadState state = map_pad(settings, snapshot);
  buttons = state.buttons;
  x = state.x;
  y = state.y;
  show_pad_read(buttons);
  return true;
}

void poll_pads() {}

void set_pad_rumble(uint32_t, bool) {}

uint64_t describe_pad(int pad) {
  // Pad 0: a standard controller (low word) with an accessory plugged in (high word).
  return pad == 0 ? (uint64_t{1} << 32) | 1u : 0;
}

}  // namespace frontend
