#pragma once

// What the Input Options and Gamepad Rebind windows ask of each other.

#include <optional>

namespace frontend::options {

// The device index of the controller chosen in the Input Options list, when the
// window exists and its entry stands for a controller.
std::optional<int> chosen_controller_device();
// Refills the Rebind window's lists from the pending copy, when the window exists.
void refresh_gamepad_rebind();

}  // namespace frontend::options
