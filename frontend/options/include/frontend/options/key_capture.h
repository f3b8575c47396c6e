#pragma once

// The keyboard page's key boxes: a click makes a box wait, the next bindable key
// becomes its binding, any other key is refused with a beep.

#include <array>
#include <cstdint>
#include <string>

#include "frontend/input_settings.h"

namespace frontend::options {

using KeyBindings = std::array<int32_t, kPadInputCount>;

class KeyCapture {
 public:
  static constexpr int kNone = -1;

  int waiting() const { return waiting_; }
  // A click on the box of `row`; whichever row waited before shows its key again.
  void click(int row);
  // Clicking elsewhere, switching pages, refreshing: no row waits.
  void cancel() { waiting_ = kNone; }

  enum class Outcome { NotWaiting, Bound, Refused };
  // A key pressed while a row may wait. A bindable key becomes the waiting row's
  // binding and ends the wait; any other key is refused and the row keeps waiting.
  Outcome press(int scancode, KeyBindings& keys);

  // "Press a key..." while the row waits, else the name of its key.
  std::string box_text(int row, const KeyBindings& keys) const;

 private:
  int waiting_ = kNone;
};

}  // namespace frontend::options
