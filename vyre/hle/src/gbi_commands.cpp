/*
 * Unpacks the two words of a display list command and passes the fields to the RSP, the RDP or the
 * interpreter state. Handlers take the command pointer by reference, and the flow commands rewrite
 * it to jump, return or stop. A command that needs more than two words finds the extra one in the
 * half-1 word, which an earlier command must have stored.
 */
#include "gbi_commands.h"

#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/state.h"

namespace Vyre::Commands {

void noOp(State&, const uint8_t*&) {}

void displayList(State& state, const uint8_t*& command) {
  const gbi::DisplayListFields f = gbi::decode_display_list(commandWords(command));
  // A branch does not come back, so it pushes nothing. A call whose push fails gets a null command
  // pointer and does not jump.
  if (!f.branch && !state.pushDisplayList(command)) {
    command = nullptr;
    return;
  }
  jumpToList(state, f.address, command);
}

void endDisplayList(State& state, const uint8_t*& command) { command = state.popDisplayList(); }

void half1(State& state, const uint8_t*& command) { state.setHalf1(commandW1(command)); }
void half2(State& state, const uint8_t*& command) { state.setHalf2(commandW1(command)); }

void loadMicrocode(State& state, const uint8_t*& command) {
  if (state.interpreter() != nullptr) {
    state.interpreter()->loadUCodeGBI(commandW1(command), state.half1(), false);
  }
}

void depthBranch(State& state, const uint8_t*& command) {
  // The field starts at bit 1, so the stored number is halved: 6 in the low bits gives 3. The
  // stored half-1 word must already be set.
  state.rsp().branchZ(state.half1(), static_cast<uint16_t>(bits(commandW0(command), 1, 11)), commandW1(command),
                      command);
}

void modifyVertex(State& state, const uint8_t*& command) {
  const uint32_t a = commandW0(command);
  // The low half carries a doubled index, so 0x000A selects vertex 5.
  state.rsp().modifyVertex(static_cast<uint16_t>(bits(a, 1, 15)), static_cast<uint16_t>(bits(a, 16, 8)),
                           commandW1(command));
}

void setTextureImageSegmented(State& state, const uint8_t*& command) {
  const gbi::ImageFields f = gbi::decode_image(commandWords(command));
  state.rdp().setTextureImage(gbi::field(f.format), gbi::field(f.size), f.width,
                              state.rsp().resolveAddressRaw(f.address));
}

void setDepthImageSegmented(State& state, const uint8_t*& command) {
  state.rdp().setDepthImage(state.rsp().resolveAddressRaw(commandW1(command)));
}

void setColorImageSegmented(State& state, const uint8_t*& command) {
  const gbi::ImageFields f = gbi::decode_image(commandWords(command));
  state.rdp().setColorImage(gbi::field(f.format), gbi::field(f.size), f.width,
                            state.rsp().resolveAddressRaw(f.address));
}

void setFogFromWord(State& state, uint32_t word) {
  // Both halves are signed: 0x0080FF80 gives 128 and -128.
  state.rsp().setFog(static_cast<int16_t>(word >> 16), static_cast<int16_t>(word));
}

using gbi::triangle_index;

void drawTriangleFrom(State& state, uint32_t word, const TriangleLayout& layout) {
  state.rsp().drawTriangle(triangle_index(word, layout, 0), triangle_index(word, layout, 1),
                           triangle_index(word, layout, 2), false);
}

void drawQuadFrom(State& state, uint32_t word, const TriangleLayout& layout) {
  const uint32_t a = triangle_index(word, layout, 0), b = triangle_index(word, layout, 1);
  const uint32_t c = triangle_index(word, layout, 2), d = triangle_index(word, layout, 3);
  // The quad is split along the diagonal from a to c, and both triangles keep the corner order, so
  // they face the same way.
  state.rsp().drawTriangle(a, b, c, false);
  state.rsp().drawTriangle(a, c, d, false);
}

}  // namespace Vyre::Commands
