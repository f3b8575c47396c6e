/*
 * Handles the tagged command through which a guest list detects and switches extended commands, or
 * moves to another list. The top four bits of w1 choose the action and the rest are its argument;
 * a wrong tag does nothing.
 */
#include "recomp/rdram.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

constexpr uint32_t kExtendedTag = ('V' << 16) | ('y' << 8) | 'd';

}  // namespace

void extendedTagCommand(State& state, const uint8_t*& command) {
  if (bits(commandW0(command), 0, 24) != kExtendedTag) {
    return;
  }
  const uint32_t w1 = commandW1(command);
  const uint32_t argument = bits(w1, 0, 28);
  switch (w1 >> 28) {
    case 0: {
      uint8_t* target = state.guestWrite(state.rsp().resolveAddress(argument), 4);
      if (target != nullptr) {
        recomp::set_guest_word(target, 0, 1);
      }
      break;
    }
    case 1:
      state.enableExtendedCommands(static_cast<uint8_t>(argument & 0xFF));
      break;
    case 2:
      state.disableExtendedCommands();
      break;
    case 3:
    case 4: {
      // Only action 3 pushes the current place; a refused push ends the list.
      if ((w1 >> 28) == 3 && !state.pushDisplayList(command)) {
        command = nullptr;
        return;
      }
      jumpToList(state, argument, command);
      break;
    }
    default:
      break;
  }
}

}  // namespace Vyre
