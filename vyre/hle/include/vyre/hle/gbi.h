#pragma once

// One microcode family: its command handlers, reset hooks, constants and descriptor
// flags, with the command-word fields the handlers decode and the family set-ups. The
// handlers act on the State; this header knows nothing of recognition or of the GPU.

#include <array>
#include <cstdint>
#include <map>

#include "gbi/commands.h"

namespace Vyre {

class State;

using CommandHandler = void (*)(State& state, const uint8_t*& command);
using ResetHook = void (*)(State& state);

enum class GBIConstant : uint32_t {
  MatrixModelView = 0,
  MatrixProjection = 1,
  MatrixMultiply = 2,
  MatrixLoad = 3,
  MatrixNoPush = 4,
  MatrixPush = 5,
  TextureEnable = 6,
  ShadingSmooth = 7,
  CullFront = 8,
  CullBack = 9,
  CullBoth = 10,
};

// The four flag bytes of a microcode release's descriptor, copied into its family at
// every recognition.
struct GBIDescriptorFlags {
  uint8_t variantMark = 0;        // marks a variant of the release; not consulted
  uint8_t noNearClipping = 0;     // the microcode does no near-plane clipping
  uint8_t secondVariantMark = 0;  // marks a variant of the release; not consulted
  uint8_t specialCommand = 0;     // the second-generation special command (0xD5) is on
  bool operator==(const GBIDescriptorFlags&) const = default;
};

// One microcode family: its reset hooks, its 256 command handlers and its constants.
struct GBI {
  uint32_t familyId = 0;
  ResetHook onTaskStart = nullptr;
  ResetHook onUCodeLoad = nullptr;
  std::array<CommandHandler, 256> handlers = {};
  std::map<GBIConstant, uint32_t> constants;
  GBIDescriptorFlags flags;
  uint8_t pointLighting = 0;

  uint32_t constant(GBIConstant key) const {
    auto it = constants.find(key);
    return it == constants.end() ? 0 : it->second;
  }
};

// Command-word fields.
inline uint32_t commandW0(const uint8_t* command) {
  uint32_t w;
  __builtin_memcpy(&w, command, 4);
  return w;
}
inline uint32_t commandW1(const uint8_t* command) {
  uint32_t w;
  __builtin_memcpy(&w, command + 4, 4);
  return w;
}
inline gbi::Command commandWords(const uint8_t* command) { return {commandW0(command), commandW1(command)}; }
using gbi::bits;

// Stores the RDP-level commands into a family: at 0xC0 + opcode in the display-list
// form, at the opcode itself (with the raw triangles) in the RDP form.
void installRDPCommands(GBI& gbi, bool displayListForm);
// The texture rectangle in the display-list form, which takes the next two commands.
void displayListTextureRectangle(State& state, const uint8_t*& command);

// The constant maps: the first generation's (families 2 to 6 and 9) and the second
// generation's (families 7, 8, 10 and 11). Each set-up stores its generation's map.
void storeFirstGenerationConstants(GBI& gbi);
void storeSecondGenerationConstants(GBI& gbi);

// Family set-ups of the 3D microcode (family 11 uses family 7's table as it is).
void setupFamily2(GBI& gbi);
void setupFamily3(GBI& gbi);
void setupFamily4(GBI& gbi);
void setupFamily5(GBI& gbi);
void setupFamily6(GBI& gbi);
void setupFamily7(GBI& gbi);
void setupFamily8(GBI& gbi);
// The 2D sprite and background families of the first and second generation.
void setupFamily9(GBI& gbi);
void setupFamily10(GBI& gbi);
void defaultTaskReset(State& state);

// Moves the walk to 8 bytes before the resolved address (the interpreter then steps onto
// it), or ends the list when the target lies outside guest memory.
void jumpToList(State& state, uint32_t segmented, const uint8_t*& command);

// Extended-command tag (no-op unless w0 carries the tag).
void extendedTagCommand(State& state, const uint8_t*& command);

// Runs the extended command named by w0[0..23]; indices past the table do nothing.
inline constexpr uint32_t kExtendedCommandCount = 46;
void extendedDispatch(State& state, const uint8_t*& command);

}  // namespace Vyre
