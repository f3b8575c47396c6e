// The command wheel driven by button words over frames: its build and appear animation,
// the selection and its limits, the choice and the refused option's popup, the results of
// the steering states, the turn and the draw's opacities, and the clean-up.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "battle_menus/command_wheel.h"
#include "calls/battle_menus.h"
#include "menu_call_fixture.h"

namespace game::menu_testing {
namespace command_wheel_test {
namespace {

// Drives the wheel through its guest calls and compares the menu data and the recorded HUD, sound,
// popup and message calls with what is expected. A test usually goes through open(), which fills
// the option table, begins the wheel and runs the five updates up to input. press() then sets a
// frame's button words, update() reads them and moves the state on, and a draw turns the ring and
// places the elements. Movement is thus split: update changes the offset and raises the turning
// flag, and draws bring the angle round and drop the flag. HUD ids come from a counter that open()
// does not reset, so tests with several cases read ids back from the menu data.
constexpr addr_t kIcons[kWheelOptions] = {0x80300000, 0x80300100, 0x80300200, 0x80300300, 0x80300400, 0x80300500};
constexpr double kPulseScale = 0.5, kPulseBias = 15.0, kPulseBase = 0.8;

class CommandWheelTest : public BattleMenuTest {
 protected:
  // The pulse constants live in guest memory outside the range that reset_menu_data() clears, so
  // they are stored separately here. The expected pulse is worked out from the same three values.
  void SetUp() override {
    BattleMenuTest::SetUp();
    guest::store<double>(rdram, 0x802AB7F0, kPulseScale);
    guest::store<double>(rdram, 0x802AB7F8, kPulseBias);
    guest::store<double>(rdram, 0x802AB800, kPulseBase);
  }

  // Options of kinds 10, 11, ...; all enabled unless listed otherwise.
  void fill(int32_t count, int32_t initial, std::initializer_list<int32_t> enabled = {}) {
    data::main_menu_option_count(rdram) = count;
    data::main_menu_initial_option(rdram) = initial;
    // The ring angle is (turn base - offset) * 28 and option i stands 28 * i further on, so a turn
    // base of 2 - initial keeps the selected option at 56 degrees. With initial 1 and offset 0 the
    // ring starts at 28 and option 1 is at 28 + 28 = 56.
    data::main_menu_turn_base(rdram) = 2 - initial;
    for (int32_t i = 0; i < count; ++i) {
      data::main_menu_option_icon(rdram, i) = kIcons[i];
      data::main_menu_option_msg(rdram, i) = 0x1D0000 + i;
      data::main_menu_option_kind(rdram, i) = 10 + i;
      data::main_menu_option_enabled(rdram, i) = 1;
      data::main_menu_option_error(rdram, i) = 60 + i;
    }
    // A short list changes just the leading options and leaves the rest at 1. It must not be
    // longer than count.
    int32_t i = 0;
    for (const int32_t e : enabled)
      data::main_menu_option_enabled(rdram, i++) = e;
  }

  // One frame of the wheel's logic. The result is 0 while there is nothing to report, otherwise
  // the chosen option's index plus one, so that option 0 can be told from no choice.
  int32_t update() { return call::btl_command_wheel_update(rdram); }

  // Begin and run the build and the appear animation up to input.
  void open(int32_t count, int32_t initial, std::initializer_list<int32_t> enabled = {}) {
    // Of the five updates, the first builds the elements and the other four play the appear
    // animation. The calls are cleared last, so a test sees just what follows the opening.
    fill(count, initial, enabled);
    call::btl_command_wheel_begin(rdram);
    press(0);
    for (int frame = 0; frame < 5; ++frame)
      ASSERT_EQ(update(), 0);
    ASSERT_EQ(data::main_menu_state(rdram), kWheelInput);
    calls().clear();
  }

  // Draws until the wheel has settled; the number of draws.
  int settle() {
    // At least one draw is made even if the wheel is already at rest, and the limit of 100 keeps a
    // turn that never ends from hanging the test.
    int draws = 0;
    do {
      call::btl_main_menu_draw(rdram);
      ++draws;
    } while (data::main_menu_turning(rdram) != 0 && draws < 100);
    return draws;
  }

  int32_t selected() { return data::main_menu_base_option(rdram) + data::main_menu_offset(rdram); }
};

TEST_F(CommandWheelTest, BuildsItsElementsThenAppearsOverFourFramesOntoTheRing) {
  fill(3, 1);
  call::btl_command_wheel_begin(rdram);
  EXPECT_EQ(data::main_menu_state(rdram), kWheelBuild);
  EXPECT_EQ(data::main_menu_error_msg(rdram), -1);
  press(0);
  EXPECT_EQ(update(), 0);

  const std::vector<addr_t> scripts = {kIcons[0], 0x80292C00, kIcons[1], 0x80292C00, kIcons[2], 0x80292C00,
                                       0x80292C00, 0x80292BD8, 0x80292BD8, 0x80292C28, 0x80292CF4,
                                       0x80292C50, 0x80292C7C, 0x80292CB8};
  // Allocation order fixes the ids, which count up from 0x801: option i takes 0x801 + 2i for its
  // icon and 0x802 + 2i for its disc. Three options use 0x801 to 0x806, and the eight shared
  // elements follow as 0x807 to 0x80E.
  std::vector<addr_t> allocated;
  for (const Call& c : calls_to(call::hud_element_alloc.address))
    allocated.push_back(c.word[0]);
  EXPECT_EQ(allocated, scripts);
  EXPECT_EQ(data::main_menu_option_huds(rdram, 2), 0x805);
  EXPECT_EQ(data::main_menu_option_disc_huds(rdram, 2), 0x806);
  EXPECT_EQ(data::main_menu_cursor_hud(rdram), 0x807);
  EXPECT_EQ(data::main_menu_pointer_hud(rdram), 0x80A);
  EXPECT_EQ(data::main_menu_switch_huds(rdram, 2), 0x80E);
  // Offsets count from the base option, so with option 1 of 3 as the base they run from 0 - 1 = -1
  // to 2 - 1 = 1.
  EXPECT_EQ(data::main_menu_base_option(rdram), 1);
  EXPECT_EQ(data::main_menu_min_offset(rdram), -1);
  EXPECT_EQ(data::main_menu_max_offset(rdram), 1);
  EXPECT_EQ(data::main_menu_angle(rdram), 28.0f);
  EXPECT_EQ(data::main_menu_centre_x(rdram), 54);
  EXPECT_EQ(data::main_menu_centre_y(rdram), 173);
  // The options' icons and discs and the cursor start hidden; the base and the hint do not.
  for (const int32_t id : {0x801, 0x802, 0x805, 0x806, 0x807, 0x80A}) {
    // Flags may be added over several calls, so one call with the value 2 among them is enough.
    bool hidden = false;
    for (const Call& c : calls_on(call::hud_element_add_flags.address, id))
      hidden = hidden || c.word[1] == 2;
    EXPECT_TRUE(hidden) << id;
  }
  EXPECT_TRUE(calls_on(call::hud_element_add_flags.address, 0x808).size() == 1);
  const std::vector<Call> base_pos = calls_on(call::hud_element_set_screen_pos.address, 0x809);
  ASSERT_EQ(base_pos.size(), 1u);
  EXPECT_EQ(base_pos[0].arg(1), 39);  // the turning copy
  EXPECT_EQ(base_pos[0].arg(2), 212);

  // The slide shrinks with the timer; the pointer shows on the frame the timer is 1.
  const int16_t slides[] = {100, 66, 33, 0};
  // The slides fit 100 * t / 3 in whole numbers for t = 3, 2, 1, 0; t = 2 gives 200 / 3 = 66.
  // Calls are cleared on each pass, so the layout checks after the loop see the last appear frame
  // alone.
  for (int frame = 0; frame < 4; ++frame) {
    calls().clear();
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(data::main_menu_slide(rdram), slides[frame]);
    EXPECT_EQ(calls_on(call::hud_element_remove_flags.address, 0x80A).size(), frame == 2 ? 1u : 0u) << frame;
    EXPECT_EQ(data::main_menu_state(rdram), frame < 3 ? kWheelAppear : kWheelInput);
  }
  // The last appear frame lays the options out from 28 degrees on, 28 apart.
  for (int32_t i = 0; i < 3; ++i) {
    // Positions are cut to whole pixels, not rounded. Option 1 is at 56 degrees, where the ring
    // point is about (72.13, -48.65), so its icon goes to (126, 124).
    const RingPoint at = ring_point(28.0f + 28.0f * static_cast<float>(i));
    const std::vector<Call> icon =
        calls_on(call::hud_element_set_screen_pos.address, data::main_menu_option_huds(rdram, i));
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0].arg(1), static_cast<int32_t>(54.0f + at.x));
    EXPECT_EQ(icon[0].arg(2), static_cast<int32_t>(173.0f + at.y));
    const std::vector<Call> disc =
        calls_on(call::hud_element_set_opacity.address, data::main_menu_option_disc_huds(rdram, i));
    ASSERT_EQ(disc.size(), 1u);
    EXPECT_EQ(disc[0].arg(1), 100);
  }
  const std::vector<Call> cursor = calls_on(call::hud_element_set_zoom.address, 0x807);
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_EQ(cursor[0].farg(1), 0.85f);
}

TEST_F(CommandWheelTest, StepsTheSelectionWithinItsEndsAndPlaysTheMoveSound) {
  struct Case {
    int32_t count, initial, offset;
    uint32_t repeat;
    bool turning;
    int8_t expected;
  };
  // Bits 0x10000 and 0x40000 step back, 0x20000 and 0x80000 step forward. In the row {6, 5, -5}
  // the selection is option 5 - 5 = 0, and one step forward gives -4, which is option 1.
  const Case cases[] = {
      {3, 1, 0, 0x10000, false, -1}, {3, 1, 0, 0x40000, false, -1}, {3, 1, 0, 0x20000, false, 1},
      {3, 1, 0, 0x80000, false, 1},  {3, 1, -1, 0x10000, false, -1},  // at the first option
      {3, 1, 1, 0x20000, false, 1},                                    // at the last option
      {3, 1, 0, 0x30000, false, 0},                                    // back and forward cancel out
      {3, 1, 0, 0x20000, true, 0},                                     // no step while turning
      {1, 0, 0, 0xF0000, false, 0},  {6, 5, -5, 0x20000, false, -4},  {5, 0, 3, 0x80000, false, 4},
      {5, 0, 4, 0x80000, false, 4},  {4, 2, 0, 0x4000, false, 0},  // other bits do nothing
  };
  for (const Case& c : cases) {
    open(c.count, c.initial);
    // The offset and the turning flag are written directly, so that a case can start at an end or
    // in mid-turn without playing the moves that lead there.
    data::main_menu_offset(rdram) = static_cast<int8_t>(c.offset);
    data::main_menu_turning(rdram) = c.turning ? 1 : 0;
    press(0, c.repeat);
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(data::main_menu_offset(rdram), c.expected) << c.count << " " << c.offset << " " << c.repeat;
    // The previous offset is taken on frames without a step too, so it equals the starting offset
    // in all the cases.
    EXPECT_EQ(data::main_menu_prev_offset(rdram), c.offset);
    // Only a real change of offset plays sound 200 and starts a turn. A press against an end is
    // silent, and a turn already under way keeps its flag.
    const bool moved = c.expected != c.offset;
    EXPECT_EQ(sounds(), moved ? std::vector<int32_t>{200} : std::vector<int32_t>{});
    EXPECT_EQ(data::main_menu_turning(rdram), moved || c.turning ? 1 : 0);
  }
}

TEST_F(CommandWheelTest, ConfirmsAnEnabledOptionAndReportsItEveryFrame) {
  open(4, 1);
  press(0, 0x20000);  // to option 2
  update();
  // No draw has run since the step, so the turning flag is still up. The choice is base 1 + offset
  // 1 = option 2, reported as 3.
  press(0x8000);  // a confirm while the wheel is still turning is taken
  EXPECT_EQ(update(), 3);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{200, 201}));
  EXPECT_EQ(data::main_menu_state(rdram), kWheelChosen);
  // A step back is held down here, and the unchanged offset below shows that the chosen state does
  // not read it.
  press(0, 0x10000);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(update(), 3);
    EXPECT_EQ(data::main_menu_dim_opacity(rdram), kWheelDimmed);
  }
  EXPECT_EQ(data::main_menu_offset(rdram), 1);
}

TEST_F(CommandWheelTest, RefusesADisabledOptionWithItsPopupThenTakesInputAgain) {
  // Only the value 1 enables an option; 2 and -1 are refused just like 0.
  for (const int32_t enabled : {0, 2, -1}) {
    open(3, 0, {1, enabled, 1});
    // Written after open(), because fill() gives option 1 the error 60 + 1 = 61. Of 0x145 the
    // message kept is 0x45.
    data::main_menu_option_error(rdram, 1) = 0x145;  // the low byte is the message
    press(0, 0x20000);
    update();
    press(0x8000);
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(sounds(), (std::vector<int32_t>{200, 541}));
    EXPECT_EQ(data::main_menu_state(rdram), kWheelPopup);
    EXPECT_EQ(data::main_menu_error_msg(rdram), 0x45);
    press(0);
    answers().popup_shown = 1;
    EXPECT_EQ(update(), 0);
    const std::vector<Call> popups = calls_to(call::btl_open_message_popup.address);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].arg(0), 0x45);
    EXPECT_EQ(popups[0].arg(1), 90);
    press(0x8000, 0x20000);  // buttons while the popup shows are not read
    for (int frame = 0; frame < 3; ++frame)
      EXPECT_EQ(update(), 0);
    EXPECT_EQ(data::main_menu_state(rdram), kWheelPopupShown);
    answers().popup_shown = 0;
    // The buttons are still down on this frame. The offset stays at 1 and no second popup opens,
    // so the frame that leaves the popup state takes no input either, and the refused option stays
    // selected.
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(data::main_menu_state(rdram), kWheelInput);
    EXPECT_EQ(data::main_menu_error_msg(rdram), -1);
    EXPECT_EQ(data::main_menu_offset(rdram), 1);
    EXPECT_EQ(calls_to(call::btl_open_message_popup.address).size(), 1u);
  }
}

TEST_F(CommandWheelTest, SteeringStatesReportTheChoiceAsTheirTableSays) {
  struct Case {
    void (*setter)(guest::Rdram);
    int8_t state;  // when there is no setter
    int8_t after;
    bool reports;
    int16_t opacity, dim;
  };
  // An opacity of 77 in a row means that nothing wrote it, since 77 is planted before the
  // steering. The second row shows that the conceal call sets the opacity to 0, not the concealed
  // state's update. States 3 and 55 report nothing and are left as they are.
  const Case cases[] = {
      {[](guest::Rdram r) { call::btl_command_wheel_conceal(r); }, 0, kWheelConcealed, true, 0, 255},
      {nullptr, kWheelConcealed, kWheelConcealed, true, 77, 255},
      {[](guest::Rdram r) { call::btl_command_wheel_restore(r); }, 0, kWheelInput, false, 255, 255},
      {[](guest::Rdram r) { call::btl_command_wheel_dim(r); }, 0, kWheelChosen, true, 255, 100},
      {[](guest::Rdram r) { call::btl_command_wheel_reopen(r); }, 0, kWheelInput, false, 255, 255},
      {nullptr, 3, 3, false, 77, 255},
      {nullptr, 55, 55, false, 77, 255},
  };
  for (const Case& c : cases) {
    open(4, 2);
    data::main_menu_offset(rdram) = 1;
    data::main_menu_opacity(rdram) = 77;
    if (c.setter != nullptr)
      c.setter(rdram);
    else
      data::main_menu_state(rdram) = c.state;
    press(0);
    // The selection is base 2 + offset 1 = option 3, so a reporting state returns 4.
    EXPECT_EQ(update(), c.reports ? 4 : 0) << static_cast<int>(c.after);
    EXPECT_EQ(data::main_menu_state(rdram), c.after);
    EXPECT_EQ(data::main_menu_opacity(rdram), c.opacity);
    EXPECT_EQ(data::main_menu_dim_opacity(rdram), c.dim);
  }
}

TEST_F(CommandWheelTest, TurnsToTheSelectionWithAGrowingStepAndLandsOnItExactly) {
  open(4, 1);
  press(0, 0x20000);
  update();
  // A model of the turn: the angle falls by a step that grows as s (s + 1)^2.
  const float target = 0.0f;  // (turn base 1 - offset 1) * 28
  float angle = 28.0f, speed = 0.3f;
  std::vector<float> expected;
  // From 28 the steps are about 0.3, 0.507, 1.151 and 5.329, giving 27.7, 27.19, 26.04 and 20.71.
  // The fifth step would pass 0, so the angle is set to the target instead. The comparison below
  // is exact, so the product has to be formed in double and cut to float once per frame, as here.
  for (;;) {
    const float next = angle - speed;
    if (next < target) {
      expected.push_back(target);
      break;
    }
    expected.push_back(next);
    angle = next;
    const double s = speed;
    speed = static_cast<float>(s * (s + 1.0) * (s + 1.0));
  }
  ASSERT_GE(expected.size(), 4u);
  ASSERT_LE(expected.size(), 6u);
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    call::btl_main_menu_draw(rdram);
    EXPECT_EQ(data::main_menu_angle(rdram), expected[frame]) << frame;
    EXPECT_EQ(data::main_menu_turning(rdram), frame + 1 == expected.size() ? 0 : 1);
  }
  // Landing puts the speed back to its starting value, so the next turn begins slowly again.
  EXPECT_EQ(data::main_menu_turn_speed(rdram), 0.3f);
  // Turning back the other way.
  press(0, 0x10000);
  update();
  // Offset 0 makes the target (1 - 0) * 28 = 28, so here the angle rises from 0.
  EXPECT_GT(settle(), 3);
  EXPECT_EQ(data::main_menu_angle(rdram), 28.0f);
}

TEST_F(CommandWheelTest, DrawsTheSettledRingWithItsOpacitiesTitleAndSwitchHint) {
  struct Case {
    bool dim;
    uint32_t flags1, flags2;
    bool hint;
  };
  const Case cases[] = {{false, 0, 0, true}, {true, 0, 0, true}, {false, 0x2000000, 0, false},
                        {false, 0, 0x40, false}};
  for (const Case& c : cases) {
    open(3, 0);
    data::main_menu_switch_shown(rdram) = 1;
    // Both flag words are written in each case, zeros included, because open() does not clear the
    // battle record between cases.
    battle().flags1() = c.flags1;
    battle().flags2() = c.flags2;
    if (c.dim)
      call::btl_command_wheel_dim(rdram);
    // The elements' own opacities are scaled by a / 255 in whole numbers. Dimmed to 100, the disc
    // gets 150 * 100 / 255 = 58, the other icon and the cursor 70, and the hint's background 78.
    const int32_t a = c.dim ? 100 : 255;
    calls().clear();
    call::btl_main_menu_draw(rdram);
    EXPECT_EQ(data::main_menu_turning(rdram), 0);
    // The selected option stands at 56 degrees, enlarged, its icon at the full opacity.
    const int32_t disc = data::main_menu_option_disc_huds(rdram, 0);
    const std::vector<Call> zoom = calls_on(call::hud_element_set_zoom.address, disc);
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_EQ(zoom[0].farg(1), 1.6f);
    EXPECT_EQ(calls_on(call::hud_element_set_zoom.address, data::main_menu_option_disc_huds(rdram, 1))[0].farg(1),
              1.0f);
    const RingPoint at = ring_point(56.0f);
    // The disc and the cursor are placed through their transforms, which keep the fraction and
    // hold y with its sign turned. The icon goes through the screen position call and is cut to
    // whole pixels.
    const HudElementTransform placed = transform_of_hud(rdram, disc);
    EXPECT_EQ(placed.position_x(), 54.0f + at.x);
    EXPECT_EQ(placed.position_y(), -(173.0f + at.y));
    const HudElementTransform cursor = transform_of_hud(rdram, data::main_menu_cursor_hud(rdram));
    EXPECT_EQ(cursor.position_x(), 54.0f + at.x);
    EXPECT_EQ(cursor.position_y(), -(173.0f + at.y));
    EXPECT_EQ(calls_on(call::hud_element_set_opacity.address, disc)[0].arg(1), 150 * a / 255);
    EXPECT_EQ(calls_on(call::hud_element_set_opacity.address, data::main_menu_option_huds(rdram, 0))[0].arg(1), a);
    EXPECT_EQ(calls_on(call::hud_element_set_opacity.address, data::main_menu_option_huds(rdram, 1))[0].arg(1),
              180 * a / 255);
    EXPECT_EQ(calls_on(call::hud_element_set_opacity.address, data::main_menu_cursor_hud(rdram))[0].arg(1),
              180 * a / 255);
    EXPECT_EQ(calls_on(call::hud_element_remove_flags.address, data::main_menu_cursor_hud(rdram)).size(), 1u);
    const std::vector<Call> icon_pos =
        calls_on(call::hud_element_set_screen_pos.address, data::main_menu_option_huds(rdram, 0));
    ASSERT_EQ(icon_pos.size(), 1u);
    EXPECT_EQ(icon_pos[0].arg(1), static_cast<int32_t>(54.0f + at.x));
    EXPECT_EQ(icon_pos[0].arg(2), static_cast<int32_t>(173.0f + at.y));
    EXPECT_EQ(calls_on(call::hud_element_set_zoom.address, data::main_menu_pointer_hud(rdram))[0].farg(1), 1.0f);
    const std::vector<Call> title = calls_to(call::msg_draw_immediate.address);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].arg(0), 0x1D0000);
    EXPECT_EQ(title[0].arg(1), 74);
    EXPECT_EQ(title[0].arg(2), 139);
    EXPECT_EQ(title[0].arg(3), a);
    EXPECT_EQ(title[0].arg(4), 53);
    EXPECT_EQ(calls_to(call::btl_draw_screen_rect.address).size(), 4u);
    // The draw itself drops the hint: with 0x2000000 in the first flags or 0x40 in the second it
    // clears the shown value planted above and skips the background.
    EXPECT_EQ(data::main_menu_switch_shown(rdram), c.hint ? 1 : 0);
    EXPECT_EQ(calls_on(call::hud_element_draw.address, data::main_menu_switch_bg_hud(rdram)).size(), c.hint ? 1u : 0u);
    if (c.hint) {
      EXPECT_EQ(calls_on(call::hud_element_set_opacity.address, data::main_menu_switch_bg_hud(rdram))[0].arg(1),
                200 * a / 255);
    }
  }
}

TEST_F(CommandWheelTest, WhileTurningThePointerPulsesAndTheTitleWaits) {
  open(3, 0);
  press(0, 0x20000);
  update();
  calls().clear();
  call::btl_main_menu_draw(rdram);
  ASSERT_EQ(data::main_menu_turning(rdram), 1);
  // Option 1 from a base of 0 has its target at (2 - 1) * 28 = 28. One draw takes the angle from
  // 56 to 55.7, so the tilt is about 13.85 and the pulse |13.85 - 15| / 15 + 0.8, about 0.877. The
  // casts to float follow the rounding that the exact comparison needs.
  const float target = 28.0f, angle = data::main_menu_angle(rdram);
  const float tilt = static_cast<float>(static_cast<double>(angle - target) * kPulseScale);
  const double u = std::fabs(tilt) - kPulseBias;
  const float pulse = static_cast<float>(std::fabs(static_cast<float>(u)) / kPulseBias + kPulseBase);
  EXPECT_EQ(calls_on(call::hud_element_set_zoom.address, data::main_menu_pointer_hud(rdram))[0].farg(1), pulse);
  const std::vector<Call> spin = calls_on(call::hud_element_turn.address, data::main_menu_base_spin_hud(rdram));
  ASSERT_EQ(spin.size(), 1u);
  EXPECT_EQ(spin[0].farg(3), -tilt);
  EXPECT_TRUE(calls_to(call::msg_draw_immediate.address).empty());
  // In mid-turn the cursor has flags added, where the settled ring has them removed.
  EXPECT_EQ(calls_on(call::hud_element_add_flags.address, data::main_menu_cursor_hud(rdram)).size(), 1u);
}

TEST_F(CommandWheelTest, DrawsNothingOutsideItsShowingStatesAndOnlyTheBaseWhileAppearing) {
  fill(2, 0);
  // The check is on the whole call list, so in these states no recorded service may be called at
  // all. No element has been built yet at this point.
  for (const int8_t state : {kWheelBuild, kWheelConcealed, kWheelPopup, kWheelPopupShown, int8_t{5}, int8_t{-3}}) {
    data::main_menu_state(rdram) = state;
    calls().clear();
    call::btl_main_menu_draw(rdram);
    EXPECT_TRUE(calls().empty()) << static_cast<int>(state);
  }
  call::btl_command_wheel_begin(rdram);
  press(0);
  // The first update builds and the second is the first appear frame.
  update();
  update();  // slide 100
  calls().clear();
  call::btl_main_menu_draw(rdram);
  // Two placed and two drawn elements, the turning copy first, mean that options, cursor and
  // pointer are left out during the animation.
  const std::vector<Call> placed = calls_to(call::hud_element_set_screen_pos.address);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].arg(0), data::main_menu_base_spin_hud(rdram));
  EXPECT_EQ(placed[0].arg(1), 3840);
  EXPECT_EQ(placed[0].arg(2), 312);
  EXPECT_EQ(placed[1].arg(1), -60);
  EXPECT_EQ(calls_to(call::hud_element_draw_3d_batched.address).size(), 2u);
  EXPECT_EQ(calls_on(call::hud_element_set_opacity.address, data::main_menu_base_hud(rdram))[0].arg(1), 254);
}

TEST_F(CommandWheelTest, FreesEveryElementInItsOrder) {
  open(2, 0);
  // Two options make 2 * 2 + 8 = 12 elements, 0x801 to 0x80C, and the full comparison also catches
  // one that is destroyed twice or left over.
  call::btl_command_wheel_free(rdram);
  std::vector<int32_t> destroyed;
  for (const Call& c : calls_to(call::hud_element_destroy.address))
    destroyed.push_back(c.arg(0));
  // Icons and discs by option, then the cursor, the base, its copy, the pointer, the
  // hint's background and the three hint elements.
  EXPECT_EQ(destroyed, (std::vector<int32_t>{0x801, 0x802, 0x803, 0x804, 0x805, 0x806, 0x807, 0x808, 0x809,
                                             0x80A, 0x80B, 0x80C}));
}

}  // namespace
}  // namespace command_wheel_test
}  // namespace game::menu_testing
