#pragma once

// The display-list interpreter: walks a graphics task's display list (or a stretch of raw
// RDP commands) and dispatches each command to the current microcode family's handler.
// It owns the microcode registry; what the commands do belongs to the handlers and the
// State, and it knows nothing of how workloads reach the GPU.

#include <cstdint>

#include "vyre/hle/gbi.h"
#include "vyre/hle/microcode_registry.h"

namespace Vyre {

class State;

// Runs the command stream of one graphics task against the State: display lists of
// microcode commands, or a stretch of raw RDP commands.
class DisplayListInterpreter {
 public:
  DisplayListInterpreter();
  explicit DisplayListInterpreter(GBIDatabase& databases);

  void setState(State* state) { state_ = state; }
  void loadUCodeGBI(uint32_t textAddress, uint32_t dataAddress, bool taskStart);
  void runDL(uint32_t listAddress, const uint8_t* first);
  void runRDP(uint32_t startAddress, const uint8_t* first, const uint8_t* end);

  MicrocodeRegistry& registry() { return registry_; }
  const GBI* currentGBI() const { return currentGBI_; }
  uint8_t extendedOpcode = 0;
  CommandHandler extendedCallback = extendedDispatch;

 private:
  void runCarriedCommand();

  State* state_ = nullptr;
  MicrocodeRegistry registry_;
  GBI* currentGBI_ = nullptr;
  uint32_t lastTextAddress_ = 0;
  uint32_t lastDataAddress_ = 0;
};

// The length in 8-byte words of each raw RDP command, by its 6-bit opcode.
uint32_t rdpCommandWords(uint32_t opcode);

}  // namespace Vyre
