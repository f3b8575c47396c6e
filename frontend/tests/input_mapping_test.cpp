/*
 * Checks how keyboard, controller and mouse state becomes one pad: a word of button bits and a
 * stick whose x and y run from -1 to 1. Most tests fill a snapshot by hand and pass it with
 * settings to map_pad, so no real device is needed. The read_pad tests also touch the global
 * input_paused, and the last test covers the text chosen from a controller's name.
 */
#include <gtest/gtest.h>

#include <array>

#include "frontend/input_mapping.h"

namespace {

using frontend::InputSettings;
using frontend::InputSnapshot;
using frontend::map_pad;

struct Devices {
  std::array<uint8_t, 512> keys{};
  InputSnapshot snapshot;
  // Set once, while press writes to the array later and map_pad still has to see it: snapshot.keys
  // must refer to this array, so a copied Devices would go on reading the original's keys.
  Devices() { snapshot.keys = keys; }
  void press(int scancode) { keys[scancode] = 1; }
  void axis(int number, int16_t value) {
    // An axis implies a controller; tests that only press keys leave this at its default.
    snapshot.has_controller = true;
    snapshot.axes[number] = value;
  }
};

constexpr int kLeftTrigger = 4;
constexpr int kLeftX = 0;

TEST(ReadPad, OnlyPadZeroIsPresent) {
  for (int pad : {1, 2, 3}) {
    // Nonzero starting values, so the checks below can tell outputs left untouched from outputs
    // cleared.
    uint16_t buttons = 0x1234;
    float x = 0.5f, y = 0.25f;
    EXPECT_FALSE(frontend::read_pad(pad, buttons, x, y));
    EXPECT_EQ(buttons, 0x1234);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.25f);
  }
  EXPECT_EQ(frontend::describe_pad(0), (uint64_t{1} << 32) | 1);
  EXPECT_EQ(frontend::describe_pad(2), 0u);
}

TEST(ReadPad, PausedInputReadsAsReleased) {
  // This is a global shared with the other tests, so it has to be cleared at the end. The checks
  // are EXPECT, not ASSERT, so that a failure still reaches that line.
  frontend::input_paused = true;
  uint16_t buttons = 0xFFFF;
  float x = 1.0f, y = -1.0f;
  EXPECT_TRUE(frontend::read_pad(0, buttons, x, y));
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  frontend::input_paused = false;
}

TEST(MapPad, KeysSetButtonsAndOppositeKeysCancel) {
  Devices devices;
  devices.press(29);   // Z: A
  devices.press(225);  // left shift: Z trigger
  devices.press(80);   // left
  devices.press(79);   // right
  devices.press(82);   // up
  const auto pad = map_pad(InputSettings{}, devices.snapshot);
  EXPECT_EQ(pad.buttons, 0x8000 | 0x2000);
  EXPECT_EQ(pad.x, 0.0f);
  EXPECT_EQ(pad.y, 1.0f);
}

TEST(MapPad, UnboundAndOutOfRangeKeysAreNeverPressed) {
  Devices devices;
  // Every key is held, so a zero result can only come from the bindings being rejected: 0 means
  // unbound, 512 is one past the last key and -3 lies before the first.
  devices.keys.fill(1);
  InputSettings settings;
  settings.keyboard.fill(0);
  settings.keyboard[1] = 512;
  settings.keyboard[2] = -3;
  EXPECT_EQ(map_pad(settings, devices.snapshot).buttons, 0);
}

struct AxisCase {
  int16_t raw;
  float x;
};

TEST(MapPad, StickAxisDeadZoneAndTravel) {
  // Travel is not rescaled after the dead zone: x jumps from 0 at 7999 to about 0.244 at 8000.
  // Dividing -32768 by 32767 gives slightly less than -1, so that case needs the clamp.
  const AxisCase cases[] = {{7999, 0.0f},  {-7999, 0.0f},  {8000, 8000 / 32767.0f}, {-8000, -8000 / 32767.0f},
                            {32767, 1.0f}, {-32768, -1.0f}};
  for (const AxisCase& c : cases) {
    Devices devices;
    devices.axis(kLeftX, c.raw);
    EXPECT_FLOAT_EQ(map_pad(InputSettings{}, devices.snapshot).x, c.x) << c.raw;
  }
}

TEST(MapPad, TriggerSetsItsButtonFromHalfTravel) {
  Devices devices;
  devices.axis(kLeftTrigger, static_cast<int16_t>(32767 * 0.4));
  EXPECT_EQ(map_pad(InputSettings{}, devices.snapshot).buttons & 0x2000, 0);
  devices.axis(kLeftTrigger, static_cast<int16_t>(32767 * 0.6));
  EXPECT_EQ(map_pad(InputSettings{}, devices.snapshot).buttons & 0x2000, 0x2000);
}

TEST(MapPad, KeyAndStickAddUpToTheClamp) {
  Devices devices;
  devices.press(79);
  devices.axis(kLeftX, 16000);
  // The sum is clamped, not each part: 1 + 0.488 is held at 1, while 1 - 0.488 leaves about 0.512
  // below.
  EXPECT_EQ(map_pad(InputSettings{}, devices.snapshot).x, 1.0f);
  devices.axis(kLeftX, -16000);
  EXPECT_NEAR(map_pad(InputSettings{}, devices.snapshot).x, 1.0f - 16000 / 32767.0f, 1e-6);
}

TEST(MapPad, ControllerButtonsAndBadCodes) {
  Devices devices;
  devices.snapshot.has_controller = true;
  devices.snapshot.buttons[0] = true;   // A
  devices.snapshot.buttons[11] = true;  // d-pad up
  InputSettings settings;
  // Codes just past the end of SDL's numbering, whose six axes are 0 to 5. They must add no bits
  // to the two real buttons.
  settings.gamepad[1] = {frontend::BindingKind::Button, 21};
  settings.gamepad[2] = {frontend::BindingKind::AxisPositive, 6};
  EXPECT_EQ(map_pad(settings, devices.snapshot).buttons, 0x8000 | 0x0800);
}

TEST(MapPad, MouseClickToMove) {
  InputSettings settings;
  settings.mouse_click_to_move = true;
  Devices devices;
  devices.press(79);  // a stick key is replaced by the pointer
  devices.snapshot.mouse_in_use = true;
  devices.snapshot.window_width = 1280;
  devices.snapshot.window_height = 960;
  devices.snapshot.mouse_left = true;
  devices.snapshot.mouse_x = 640;
  devices.snapshot.mouse_y = 480;
  auto pad = map_pad(settings, devices.snapshot);
  EXPECT_EQ(pad.x, 0.0f);
  EXPECT_EQ(pad.y, 0.0f);
  devices.snapshot.mouse_x = 0;
  devices.snapshot.mouse_y = 0;
  devices.snapshot.mouse_right = true;
  devices.snapshot.mouse_middle = true;
  pad = map_pad(settings, devices.snapshot);
  EXPECT_EQ(pad.x, -1.0f);
  // The top of the window is stick up: window y grows downwards, so its sign is turned over.
  EXPECT_EQ(pad.y, 1.0f);
  EXPECT_EQ(pad.buttons, 0x8000 | 0x4000);
  // A window of no size divides by 1, not 0.
  devices.snapshot.window_width = 0;
  devices.snapshot.window_height = 1;
  devices.snapshot.mouse_x = 5;
  pad = map_pad(settings, devices.snapshot);
  // 5 lies far beyond a width of 1, so x is held at the right limit.
  EXPECT_EQ(pad.x, 1.0f);
  // Off when the setting is off, even with the pointer in use.
  settings.mouse_click_to_move = false;
  EXPECT_EQ(map_pad(settings, devices.snapshot).x, 1.0f);  // the held key again
  EXPECT_EQ(map_pad(settings, devices.snapshot).buttons, 0);
}

TEST(ControllerProfile, KeywordsIgnoreCase) {
  // An absent name and an unmatched one give the same text. A name with both kinds of keyword
  // counts as PlayStation, so those keywords must win over Xbox.
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "Automatic profile: SDL Gamepad"},
      {"Generic USB Pad", "Automatic profile: SDL Gamepad"},
      {"XBOX Wireless Controller", "Automatic profile: Xbox"},
      {"Sony PS5 Controller", "Automatic profile: PlayStation"},
      {"PS4 pad in Xbox mode", "Automatic profile: PlayStation"},
      {"DualSense", "Automatic profile: PlayStation"},
  };
  for (const auto& [name, text] : cases)
    EXPECT_EQ(frontend::controller_profile_text(name), text);
}

}  // namespace
