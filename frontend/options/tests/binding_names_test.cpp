#include "frontend/options/binding_names.h"

#include <gtest/gtest.h>

namespace frontend::options {
namespace {

TEST(BindableKeys, ExactlyTheSupportedKeys) {
  struct Case {
    int scancode;
    bool bindable;
  };
  const Case cases[] = {
      {0, false},  {3, false},  {4, true},    {29, true},   {30, true},   {39, true},   {40, true},   {41, true},
      {42, true},  {43, true},  {44, true},   {49, true},   {50, false},  {51, true},   {56, true},   {57, true},
      {58, true},  {69, true},  {70, false},  {72, false},  {73, true},   {82, true},   {83, false},  {84, true},
      {88, true},  {99, true},  {100, false}, {101, true},  {102, false}, {127, false}, {128, false}, {223, false},
      {224, true}, {231, true}, {232, false}, {258, false}, {511, false}, {-1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_bindable_scancode(c.scancode), c.bindable) << c.scancode;
}

TEST(BindableKeys, NamesOfScancodes) {
  EXPECT_EQ(scancode_display_name(29), "Z");
  EXPECT_EQ(scancode_display_name(41), "Escape");
  EXPECT_EQ(scancode_display_name(225), "Left Shift");
  EXPECT_EQ(scancode_display_name(88), "Keypad Enter");
  EXPECT_EQ(scancode_display_name(0), "");
  EXPECT_EQ(scancode_display_name(512), "");
  EXPECT_EQ(scancode_display_name(-3), "");
}

TEST(BindableInputs, ButtonsWithoutGuideThenAxisHalves) {
  const auto& inputs = bindable_inputs();
  ASSERT_EQ(inputs.size(), 26u);
  const int32_t buttons[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  for (size_t i = 0; i < std::size(buttons); ++i)
    EXPECT_EQ(inputs[i], (GamepadBinding{BindingKind::Button, buttons[i]}));
  for (int32_t axis = 0; axis < 6; ++axis) {
    EXPECT_EQ(inputs[14 + 2 * axis], (GamepadBinding{BindingKind::AxisPositive, axis}));
    EXPECT_EQ(inputs[15 + 2 * axis], (GamepadBinding{BindingKind::AxisNegative, axis}));
  }
}

TEST(BindableInputs, DescriptionsAndListEntries) {
  struct Case {
    GamepadBinding binding;
    const char* text;
    int entry;
  };
  const Case cases[] = {
      {{BindingKind::Button, 0}, "Button a", 0},
      {{BindingKind::Button, 6}, "Button start", 5},
      {{BindingKind::Button, 5}, "Button guide", 0},
      {{BindingKind::Button, 14}, "Button dpright", 13},
      {{BindingKind::Button, 40}, "Unknown Button", 0},
      {{BindingKind::AxisPositive, 4}, "lefttrigger +", 22},
      {{BindingKind::AxisNegative, 1}, "lefty -", 17},
      {{BindingKind::AxisNegative, 5}, "righttrigger -", 25},
      {{BindingKind::AxisPositive, 9}, "Unknown Axis +", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe_gamepad_binding(c.binding), c.text);
    EXPECT_EQ(bindable_input_entry(c.binding), c.entry) << c.text;
  }
}

// Every default binding of the pad inputs is offered in the lists.
TEST(BindableInputs, DefaultsAreAmongThem) {
  for (const PadInput& input : kPadInputs) {
    const int entry = bindable_input_entry(input.default_binding);
    EXPECT_EQ(bindable_inputs()[static_cast<size_t>(entry)], input.default_binding) << input.name;
    EXPECT_TRUE(is_bindable_scancode(input.default_key)) << input.name;
  }
}

}  // namespace
}  // namespace frontend::options
