/*
 * Keeps at most one SDL game controller open and copies its state for the pad code. Opening,
 * closing and reading share active_controller and its device index under controller_mutex, so a
 * reader never sees a controller that is being closed. When the open one is removed, it is closed
 * and another is looked for, starting with the one preferred in the settings.
 */
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "frontend/input_mapping.h"
#include "frontend/settings.h"

namespace frontend {
namespace {

// The pad read runs on a guest thread while the main thread opens and closes the
// controller: both go through this lock.
std::mutex controller_mutex;
SDL_GameController* active_controller = nullptr;
// Set and cleared together with active_controller: -1 exactly when no controller is open.
int active_device_index = -1;

bool contains_any(const std::string& text, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* word) { return text.find(word) != std::string::npos; });
}

}  // namespace

bool open_controller(int device_index) {
  if (device_index < 0 || device_index >= SDL_NumJoysticks() || !SDL_IsGameController(device_index))
    return false;
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (controller == nullptr)
    return false;
  std::lock_guard lock(controller_mutex);
  // The new controller is already open here, so a failed open leaves the old one in use. SDL
  // counts opens: choosing the same device again gives the same pointer, and this close only takes
  // back the extra count.
  if (active_controller != nullptr)
    SDL_GameControllerClose(active_controller);
  active_controller = controller;
  active_device_index = device_index;
  return true;
}

void close_controller() {
  std::lock_guard lock(controller_mutex);
  if (active_controller != nullptr)
    SDL_GameControllerClose(active_controller);
  active_controller = nullptr;
  active_device_index = -1;
}

int active_controller_index() {
  std::lock_guard lock(controller_mutex);
  return active_device_index;
}

void ensure_controller_open() {
  {
    // The lock is let go before open_controller, which takes it itself; the mutex is not
    // recursive.
    std::lock_guard lock(controller_mutex);
    if (active_controller != nullptr)
      return;
  }
  const int count = SDL_NumJoysticks();
  int preferred = 0;
  {
    std::lock_guard lock(settings_mutex());
    preferred = input_settings().preferred_controller_index;
  }
  // The preferred index may name a device that is gone; open_controller refuses it and the loop
  // tries the others in order.
  if (open_controller(preferred))
    return;
  for (int i = 0; i < count; ++i) {
    if (i != preferred && open_controller(i))
      return;
  }
}

void on_controller_removed(int32_t instance_id) {
  {
    std::lock_guard lock(controller_mutex);
    if (active_controller == nullptr)
      return;
    // A removal event carries the instance id, not the device index, so the two must not be
    // compared with each other.
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(active_controller);
    if (joystick == nullptr || SDL_JoystickInstanceID(joystick) != instance_id)
      return;
  }
  close_controller();
  ensure_controller_open();
}

void read_controller(InputSnapshot& snapshot) {
  std::lock_guard lock(controller_mutex);
  // The snapshot is left as the caller made it when no controller is open.
  if (active_controller == nullptr)
    return;
  snapshot.has_controller = true;
  for (int i = 0; i < kControllerButtons; ++i) {
    snapshot.buttons[i] = SDL_GameControllerGetButton(active_controller, static_cast<SDL_GameControllerButton>(i)) != 0;
  }
  for (int i = 0; i < kControllerAxes; ++i) {
    snapshot.axes[i] = SDL_GameControllerGetAxis(active_controller, static_cast<SDL_GameControllerAxis>(i));
  }
}

std::string controller_profile_text(const char* controller_name) {
  std::string name = controller_name != nullptr ? controller_name : "";
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Matching is on lower-case substrings: "PS5 Controller" becomes "ps5 controller" and matches
  // ps5. A null name becomes empty and ends at the SDL Gamepad text.
  if (contains_any(name, {"playstation", "dualsense", "dualshock", "ps4", "ps5"}))
    return "Automatic profile: PlayStation";
  if (contains_any(name, {"xbox", "xinput"}))
    return "Automatic profile: Xbox";
  return "Automatic profile: SDL Gamepad";
}

}  // namespace frontend
