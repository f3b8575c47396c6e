/*
 * Checks how a key press is bound to a row of the keyboard page. A click makes one row wait, and
 * the next press either binds it and ends the wait, or is refused and leaves both the keys and the
 * wait alone. The bindings belong to the caller and are passed into each call, while KeyCapture
 * itself remembers which row waits.
 */
#include "frontend/options/key_capture.h"

#include <gtest/gtest.h>

#include "frontend/options/binding_names.h"

namespace frontend::options {
namespace {

KeyBindings default_keys() {
  KeyBindings keys{};
  for (size_t i = 0; i < keys.size(); ++i)
    keys[i] = kPadInputs[i].default_key;
  return keys;
}

TEST(KeyCapture, EveryScancodeIsBoundOrRefused) {
  for (int scancode = 0; scancode < 512; ++scancode) {
    // A new capture and fresh keys for each scancode, so a row left waiting by a refused key
    // cannot affect the next one.
    KeyCapture capture;
    KeyBindings keys = default_keys();
    capture.click(3);
    const KeyCapture::Outcome outcome = capture.press(scancode, keys);
    if (is_bindable_scancode(scancode)) {
      EXPECT_EQ(outcome, KeyCapture::Outcome::Bound) << scancode;
      EXPECT_EQ(keys[3], scancode);
      EXPECT_EQ(capture.waiting(), KeyCapture::kNone);
    } else {
      EXPECT_EQ(outcome, KeyCapture::Outcome::Refused) << scancode;
      EXPECT_EQ(keys, default_keys()) << scancode;
      EXPECT_EQ(capture.waiting(), 3) << "a refused key keeps the row waiting";
    }
  }
}

TEST(KeyCapture, ClickingAnotherBoxMovesTheWait) {
  KeyCapture capture;
  KeyBindings keys = default_keys();
  // Without a click first, the press is turned away and row 0 keeps its Z.
  EXPECT_EQ(capture.press(41, keys), KeyCapture::Outcome::NotWaiting);
  EXPECT_EQ(capture.box_text(0, keys), "Z");
  capture.click(0);
  EXPECT_EQ(capture.box_text(0, keys), "Press a key...");
  capture.click(5);
  EXPECT_EQ(capture.box_text(0, keys), "Z");
  EXPECT_EQ(capture.box_text(5, keys), "Press a key...");
  EXPECT_EQ(capture.press(258, keys), KeyCapture::Outcome::Refused) << "a media key";
  EXPECT_EQ(capture.press(41, keys), KeyCapture::Outcome::Bound) << "Escape binds";
  EXPECT_EQ(keys[5], 41);
  EXPECT_EQ(capture.box_text(5, keys), "Escape");
  capture.click(7);
  capture.cancel();
  EXPECT_EQ(capture.box_text(7, keys), "K");
  // One past the last row, so no wait may begin.
  capture.click(kPadInputCount);
  EXPECT_EQ(capture.waiting(), KeyCapture::kNone);
}

TEST(KeyCapture, OneKeyMayBindSeveralRows) {
  KeyCapture capture;
  KeyBindings keys = default_keys();
  capture.click(1);
  capture.press(4, keys);
  capture.click(2);
  capture.press(4, keys);
  EXPECT_EQ(keys[1], 4);
  EXPECT_EQ(keys[2], 4);
  // Row 12 had scancode 4 by default; binding it elsewhere takes it from no other row.
  EXPECT_EQ(keys[12], 4) << "D-Pad Left keeps A";
}

}  // namespace
}  // namespace frontend::options
