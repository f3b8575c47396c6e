// Controller 0's button words over sequences of pad input: the dead zone, the stick
// direction bits and their re-press rule, auto-repeat timing, the demo override.

#include "boot_core/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/system_library.h"
#include "game_data/game_status.h"
#include "guest/testing/guest_test.h"
#include "system_library/sdk.h"
#include "system_library/si_devices.h"

namespace game {
namespace input_test {
namespace {

// Feeds update_controller_input one pad state at a time and reads the resulting words from the
// game status. Held, pressed and repeat words depend on earlier steps, so the order and number of
// step calls are part of each test.
class InputTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    init_input(rdram);
    // Marks controller 0 as present. With this bit clear and no demo running, an update leaves the
    // button words as they were.
    status.controller_bits() = 1;
    // Creates the queue with room for one message before any step runs the update.
    call::osCreateMessageQueue_recomp(rdram, data::kControllerDataLock, data::kControllerDataLockSlot, 1);
  }
  // One step with the pad showing these buttons and stick values.
  void step(uint16_t buttons, int8_t x = 0, int8_t y = 0) {
    const ControllerData pad = controller_data(rdram, 0);
    pad.buttons() = buttons;
    pad.stick_x() = x;
    pad.stick_y() = y;
    update_controller_input(rdram);
  }
  GameStatusRecord status{nullptr, 0};
};

// The dead zone takes 4 off the magnitude, and a direction bit needs more than 32 of what remains:
// raw 36 gives 32 and no bit, raw 37 gives 33 and sets it. The limits are the same for negative
// values, and each axis is handled separately, so a diagonal sets two bits.
TEST_F(InputTest, TheStickPassesADeadZoneAndSetsDirectionBitsPastItsThreshold) {
  struct Case {
    int8_t x, y;
    int8_t stick_x, stick_y;
    uint32_t bits;
  } cases[] = {{36, 0, 32, 0, 0},        {37, 0, 33, 0, kStickRight},   {-37, 4, -33, 0, kStickLeft},
               {0, 40, 0, 36, kStickUp}, {-4, -37, 0, -33, kStickDown}, {100, -100, 96, -96, kStickRight | kStickDown}};
  for (const Case& c : cases) {
    init_input(rdram);
    step(0, c.x, c.y);
    EXPECT_EQ(status.stick_x(0), c.stick_x) << int{c.x};
    EXPECT_EQ(status.stick_y(0), c.stick_y) << int{c.y};
    EXPECT_EQ(status.buttons_held(0), c.bits) << int{c.x};
  }
}

// In the first case the stick falls from 104 to 84, stays there a second step, then rises to 101.
// The direction bit drops out for one step, though the stick is far past the threshold, and comes
// back as a new press. A single step at 84, or a pull back of only 16, leaves the bit held
// throughout.
TEST_F(InputTest, PullingTheStickBackAndPushingAgainIsANewPress) {
  struct Case {
    std::vector<int8_t> xs;  // raw stick x per step (the dead zone takes 4)
    std::vector<bool> held, pressed;
  } cases[] = {
      {{104, 84, 84, 101, 101}, {true, true, true, false, true}, {true, false, false, false, true}},
      {{104, 84, 101}, {true, true, true}, {true, false, false}},
      {{104, 88, 88, 105}, {true, true, true, true}, {true, false, false, false}},  // back by 16 only
  };
  for (const Case& c : cases) {
    // Clears what the previous case left behind, so its last stick position cannot affect the
    // first step here.
    init_input(rdram);
    for (size_t i = 0; i < c.xs.size(); ++i) {
      step(0, c.xs[i]);
      EXPECT_EQ((status.buttons_held(0) & kStickRight) != 0, c.held[i]) << i;
      EXPECT_EQ((status.buttons_pressed(0) & kStickRight) != 0, c.pressed[i]) << i;
    }
  }
}

TEST_F(InputTest, AHeldButtonRepeatsAfterTheFirstDelayThenEveryInterval) {
  struct Case {
    uint16_t delay, interval;
    std::vector<int> pulses;
  } cases[] = {{12, 3, {0, 12, 15, 18, 21, 24}}, {15, 4, {0, 15, 19, 23}}};
  for (const Case& c : cases) {
    init_input(rdram);
    status.repeat_delay(0) = c.delay;
    status.repeat_interval(0) = c.interval;
    std::vector<int> pulses;
    // Runs up to and including the last expected pulse. With delay 12 and interval 3, the press
    // itself pulses at step 0, then steps 12, 15 and so on; the steps between must show an empty
    // repeat word, and pressed is set at step 0 alone.
    for (int s = 0; s <= c.pulses.back(); ++s) {
      step(0x8000);
      if (status.buttons_repeat(0) == 0x8000)
        pulses.push_back(s);
      else
        EXPECT_EQ(status.buttons_repeat(0), 0u) << s;
      EXPECT_EQ(status.buttons_pressed(0), s == 0 ? 0x8000u : 0u) << s;
    }
    EXPECT_EQ(pulses, c.pulses);
  }
  step(0);
  EXPECT_EQ(status.buttons_repeat(0), 0u);
  // The step before held 0x8000, so a zero here shows that the previous word has already moved on
  // to this step's buttons when the update returns.
  EXPECT_EQ(status.buttons_previous(0), 0u);
}

TEST_F(InputTest, DemoInputReplacesThePadAndThePlayerInterruptsIt) {
  status.demo_state() = 1;
  status.demo_buttons() = 0x0010;
  status.demo_stick_x() = 50;
  step(0x0100);  // not among 0xF000: the demo goes on
  EXPECT_EQ(status.demo_state(), 1);
  EXPECT_EQ(status.buttons_held(0), 0x0010u | kStickRight);
  // 0x4000 is among 0xF000, so the state goes to 2, yet the demo's buttons still fill this step;
  // the player's own press does not appear in it.
  step(0x4000);
  EXPECT_EQ(status.demo_state(), 2);
  // The mask keeps the low halfword, the width of a pad's button word.
  EXPECT_EQ(status.buttons_held(0) & 0xFFFF, 0x0010u);  // the demo's buttons that step

  // Without the pad and without a demo nothing changes, not even the pulses.
  status.demo_state() = 0;
  status.controller_bits() = 0;
  const uint32_t pressed = status.buttons_pressed(0), held = status.buttons_held(0);
  step(0xFFFF, 100, 100);
  EXPECT_EQ(status.buttons_pressed(0), pressed);
  EXPECT_EQ(status.buttons_held(0), held);
}

TEST_F(InputTest, TheIdleCountdownRestartsOnEveryChangeOfTheHeldButtons) {
  data::input_idle_countdown(rdram) = 0;
  data::input_idle_last_buttons(rdram) = 0;
  step(0x0001);
  update_input_idle_timer(rdram);
  // The change of buttons restarts the countdown, which reads 299 once this same call is done.
  // With the same button held, the next call only counts down by one.
  EXPECT_EQ(data::input_idle_countdown(rdram), 299);
  step(0x0001);
  update_input_idle_timer(rdram);
  EXPECT_EQ(data::input_idle_countdown(rdram), 298);
  // With the buttons unchanged, a countdown at 0 stays there and does not go negative.
  data::input_idle_countdown(rdram) = 0;
  update_input_idle_timer(rdram);
  EXPECT_EQ(data::input_idle_countdown(rdram), 0);
}

TEST_F(InputTest, TheVectorLengthIsTheSingleSquareRootOfTheSquares) {
  EXPECT_EQ(vector_length_2d(rdram, 3.0f, 4.0f), 5.0f);
  // The comparison is exact, with no tolerance. The squares of 1e18 add up to about 2e36, still
  // within the range of a float.
  for (const auto& [x, y] : {std::pair{-0.5f, 1.25f}, {1e-3f, -7.0f}, {1e18f, 1e18f}, {0.0f, -0.0f}})
    EXPECT_EQ(vector_length_2d(rdram, x, y), std::sqrt(x * x + y * y)) << x << " " << y;
}

}  // namespace
}  // namespace input_test
}  // namespace game
