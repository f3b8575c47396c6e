// The controller choice and reads, with SDL's virtual joysticks standing in for pads.

#include <gtest/gtest.h>

#include <SDL.h>

#include "frontend/input_mapping.h"
#include "frontend/settings.h"
#include "platform/testing/child_process.h"

namespace {

int attach_virtual_controller() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  return SDL_JoystickAttachVirtualEx(&desc);
}

void set_preferred(int index) {
  std::lock_guard lock(frontend::settings_mutex());
  frontend::input_settings().preferred_controller_index = index;
}

void pump() {
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
}

TEST(Controller, PreferredFirstThenAnyAndTheRemovedOneIsReplaced) {
  EXPECT_CHILD_OK([] {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    frontend::ensure_controller_open();
    EXPECT_EQ(frontend::active_controller_index(), -1);  // none connected: keyboard only
    const int first = attach_virtual_controller();
    const int second = attach_virtual_controller();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_TRUE(SDL_IsGameController(second));

    set_preferred(second);
    frontend::ensure_controller_open();
    EXPECT_EQ(frontend::active_controller_index(), second);
    // An active controller stays while another one comes and goes.
    set_preferred(first);
    frontend::ensure_controller_open();
    EXPECT_EQ(frontend::active_controller_index(), second);

    // The active controller's inputs reach the pad.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(second));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pump();
    uint16_t buttons = 0;
    float x = 0, y = 0;
    ASSERT_TRUE(frontend::read_pad(0, buttons, x, y));
    EXPECT_EQ(buttons & 0x8000, 0x8000);
    EXPECT_EQ(y, 1.0f);

    // A preferred index out of range falls back to the first that opens.
    frontend::close_controller();
    set_preferred(57);
    frontend::ensure_controller_open();
    EXPECT_EQ(frontend::active_controller_index(), first);
    // Removing the active one switches to the remaining one.
    const SDL_JoystickID removed = SDL_JoystickGetDeviceInstanceID(first);
    SDL_JoystickDetachVirtual(first);
    frontend::on_controller_removed(removed);
    EXPECT_EQ(frontend::active_controller_index(), 0);
    frontend::close_controller();
  });
}

}  // namespace
