#pragma once

// Guest pad 0 from the keyboard, one game controller and the mouse.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "frontend/input_settings.h"

namespace frontend {

inline constexpr int kControllerButtons = 21;  // SDL game-controller buttons 0 .. 20
inline constexpr int kControllerAxes = 6;      // SDL game-controller axes 0 .. 5
inline constexpr int kAxisDeadZone = 8000;

// What the devices report at one moment.
struct InputSnapshot {
  std::span<const uint8_t> keys;  // SDL keyboard state, indexed by scancode
  bool has_controller = false;
  std::array<bool, kControllerButtons> buttons{};
  std::array<int16_t, kControllerAxes> axes{};
  bool mouse_in_use = false;  // click-to-move on, window present and in front
  int mouse_x = 0, mouse_y = 0;
  int window_width = 0, window_height = 0;
  bool mouse_left = false, mouse_right = false, mouse_middle = false;
};

struct PadState {
  uint16_t buttons = 0;
  float x = 0.0f, y = 0.0f;
};

// The pad the bindings make of the snapshot.
PadState map_pad(const InputSettings& settings, const InputSnapshot& snapshot);

// The input callbacks of the runtime.
bool read_pad(int pad, uint16_t& buttons, float& x, float& y);
void poll_pads();
void set_pad_rumble(uint32_t channel, bool on);
uint64_t describe_pad(int pad);

// Set while a one-shot texture dump runs: pad 0 then reads as released.
extern std::atomic<bool> input_paused;

// The active game controller, opened and closed on the main thread.
void ensure_controller_open();
bool open_controller(int device_index);
void close_controller();
// The SDL device index of the active controller, -1 when there is none.
int active_controller_index();
// The removal of the joystick with this instance id: closes it when it is the
// active controller and opens another.
void on_controller_removed(int32_t instance_id);
// The controller's buttons and axes, when one is active.
void read_controller(InputSnapshot& snapshot);

std::string controller_profile_text(const char* controller_name);

}  // namespace frontend
