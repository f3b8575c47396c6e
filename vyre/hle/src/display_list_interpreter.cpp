/*
 * Walks guest command lists and passes commands to handlers chosen by opcode. loadUCodeGBI picks
 * the handler table from the microcode's two addresses and must have found one before runDL can
 * interpret a list. runDL then follows a host pointer that handlers may move, or set to null to
 * end the list. runRDP walks a bounded range with the RDP's own table and command lengths; a
 * command cut off by the range's end waits in the RDP's carry buffer for the next call.
 */
#include "vyre/hle/display_list_interpreter.h"

#include <algorithm>
#include <cstring>

#include "vyre/hle/state.h"

namespace Vyre {

// Length in 8-byte words. A triangle starts at 4 and adds 8 for shade, 8 for texture and 2 for the
// lowest bit: 0x0A gives 4 + 8 = 12, 0x0F gives 4 + 16 + 2 = 22.
uint32_t rdpCommandWords(uint32_t opcode) {
  if (opcode >= 0x08 && opcode <= 0x0F) {
    uint32_t words = 4;
    const bool texture = opcode & 2, shade = opcode & 4;
    words += (texture && shade) ? 16 : ((texture || shade) ? 8 : 0);
    return words + ((opcode & 1) ? 2 : 0);
  }
  return (opcode == 0x24 || opcode == 0x25) ? 2 : 1;
}

DisplayListInterpreter::DisplayListInterpreter() = default;

DisplayListInterpreter::DisplayListInterpreter(GBIDatabase& databases) : registry_(databases) {}

void DisplayListInterpreter::loadUCodeGBI(uint32_t textAddress, uint32_t dataAddress, bool taskStart) {
  // Draws gathered under the previous microcode are flushed before its handlers are replaced.
  if (!taskStart) {
    state_->flushDrawCall();
  }
  textAddress &= 0xFFFFF8;
  dataAddress &= 0xFFFFF8;
  // A failed search is remembered too: the same pair is not searched again, and currentGBI_ stays
  // null until other addresses arrive.
  if (textAddress != lastTextAddress_ || dataAddress != lastDataAddress_) {
    currentGBI_ = registry_.findGBI(state_->rdram(), state_->rdramSize(), textAddress, dataAddress);
    if (currentGBI_ != nullptr) {
      state_->rsp().setGBI(*currentGBI_);
    }
    lastTextAddress_ = textAddress;
    lastDataAddress_ = dataAddress;
  }
  if (currentGBI_ != nullptr) {
    const ResetHook hook = taskStart ? currentGBI_->onTaskStart : currentGBI_->onUCodeLoad;
    if (hook != nullptr) {
      hook(*state_);
    }
  }
}

void DisplayListInterpreter::runDL(uint32_t listAddress, const uint8_t* first) {
  State& state = *state_;
  state.clearDisplayListStack();
  state.beginDisplayList(listAddress);
  if (currentGBI_ == nullptr) {
    // No recognised microcode: the list cannot be interpreted.
    state.endDisplayList();
    return;
  }
  const uint8_t* p = first;
  uint32_t address;
  while (p != nullptr) {
    if (!state.commandAddress(p, address)) {
      // The list left guest memory (it ran past its end, or a call or branch took it
      // out): the report names where its next command would have been.
      const uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(state.rdram());
      state.reportListOutsideMemory(static_cast<uint32_t>(offset), 8);
      break;
    }
    if (!state.charge(1)) {
      break;
    }
    const uint32_t op = commandW0(p) >> 24;
    // The family may change inside the list (load microcode), so look it up each time.
    if (extendedOpcode != 0 && op == extendedOpcode) {
      if (extendedCallback != nullptr) {
        extendedCallback(state, p);
      }
    } else if (currentGBI_ != nullptr && currentGBI_->handlers[op] != nullptr) {
      currentGBI_->handlers[op](state, p);
    }
    if (p == nullptr) {
      break;
    }
    // A handler that reads extra slots leaves p on its last one, so a single step of 8 reaches the
    // next command.
    p += 8;
  }
  state.clearDisplayListStack();
  state.endDisplayList();
}

void DisplayListInterpreter::runCarriedCommand() {
  RDP& rdp = state_->rdp();
  const uint8_t* carried = rdp.carryBuffer.data();
  // The table has six-bit opcodes, so a leading byte of 0xE4 selects entry 0x24.
  const uint32_t op = (commandW0(carried) >> 24) & 0x3F;
  const GBI* commands = rdp.rdpCommandSet;
  if (commands != nullptr && commands->handlers[op] != nullptr) {
    commands->handlers[op](*state_, carried);
  }
  rdp.carryHeld = 0;
  rdp.carryMissing = 0;
}

void DisplayListInterpreter::runRDP(uint32_t startAddress, const uint8_t* first, const uint8_t* end) {
  State& state = *state_;
  RDP& rdp = state.rdp();
  state.beginDisplayList(startAddress);
  const GBI* commands = rdp.rdpCommandSet;
  const uint8_t* p = first;
  if (end == nullptr || p == nullptr || p >= end) {
    state.endDisplayList();
    return;
  }
  if (rdp.carryMissing > 0) {
    const uint32_t copied = static_cast<uint32_t>(std::min<ptrdiff_t>(rdp.carryMissing, end - p));
    std::memcpy(rdp.carryBuffer.data() + rdp.carryHeld, p, copied);
    p += copied;
    // The range was too short to complete the command: keep what came and wait for the next one.
    if (copied < rdp.carryMissing) {
      rdp.carryHeld += copied;
      rdp.carryMissing -= copied;
      state.endDisplayList();
      return;
    }
    runCarriedCommand();
  }
  // The walk stops at the last command whose first word is whole: one to three bytes
  // before the end are no command.
  while (p != nullptr && end - p >= 4) {
    if (!state.charge(1)) {
      break;
    }
    const uint32_t op = (commandW0(p) >> 24) & 0x3F;
    uint32_t step = 1;
    if (extendedOpcode != 0 && op == extendedOpcode) {
      if (extendedCallback != nullptr) {
        extendedCallback(state, p);
      }
    } else {
      step = rdp.commandWords[op];
      // With 40 bytes left of a 22-word triangle, 40 are held and 22 * 8 - 40 = 136 are still
      // missing.
      if (end - p < static_cast<ptrdiff_t>(step) * 8) {
        const uint32_t held = static_cast<uint32_t>(end - p);
        std::memcpy(rdp.carryBuffer.data(), p, held);
        rdp.carryHeld = held;
        rdp.carryMissing = step * 8 - held;
        break;
      }
      if (commands != nullptr && commands->handlers[op] != nullptr) {
        // The handler gets its own pointer, so moving it cannot disturb the walk; the length table
        // alone sets the step.
        const uint8_t* copy = p;
        commands->handlers[op](state, copy);
      }
    }
    if (p == nullptr) {
      break;
    }
    p += step * 8;
  }
  state.endDisplayList();
}

}  // namespace Vyre
