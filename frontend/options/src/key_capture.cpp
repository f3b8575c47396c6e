#include "frontend/options/key_capture.h"

#include "frontend/options/binding_names.h"

namespace frontend::options {

void KeyCapture::click(int row) {
  if (row >= 0 && row < kPadInputCount)
    waiting_ = row;
}

KeyCapture::Outcome KeyCapture::press(int scancode, KeyBindings& keys) {
  if (waiting_ == kNone)
    return Outcome::NotWaiting;
  if (!is_bindable_scancode(scancode))
    return Outcome::Refused;
  keys[static_cast<size_t>(waiting_)] = scancode;
  waiting_ = kNone;
  return Outcome::Bound;
}

std::string KeyCapture::box_text(int row, const KeyBindings& keys) const {
  if (row == waiting_)
    return "Press a key...";
  if (row < 0 || row >= kPadInputCount)
    return {};
  return scancode_display_name(keys[static_cast<size_t>(row)]);
}

}  // namespace frontend::options
