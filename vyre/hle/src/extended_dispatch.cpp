/*
 * Decodes the extended commands and forwards their fields to the RSP, the RDP or the shared state.
 * extendedDispatch takes a table index from the low 24 bits of w0 and calls that handler. Longer
 * commands fetch their further 8-byte slots through slot before they change any state, then leave
 * the command pointer on the last slot read, so that the walk's usual step of 8 lands on the next
 * command. A slot outside guest memory sets the pointer to null, which ends the list.
 */
#include <iterator>

#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

uint32_t w1(const uint8_t* c) { return commandW1(c); }

// The command's n-th slot (0 is its own); the walk ends when the slot leaves guest memory.
bool slot(State& state, const uint8_t*& command, uint32_t n, const uint8_t*& at) {
  uint32_t address = 0;
  at = command + 8 * n;
  if (!state.commandAddress(at, address)) {
    // The failed lookup gave no usable address, so the report's address is built from the
    // command's own, which still lies in guest memory.
    state.commandAddress(command, address);
    state.reportListOutsideMemory(address + 8 * n, 8);
    command = nullptr;
    return false;
  }
  return true;
}

// The cast through int16_t keeps the sign: 0xFFF00020 gives -16 here and 32 from low16.
int16_t high16(uint32_t word) { return static_cast<int16_t>(word >> 16); }
int16_t low16(uint32_t word) { return static_cast<int16_t>(word); }

// The four signed 16-bit fields of a slot: w0 high, w0 low, w1 high, w1 low.
struct SlotFields {
  int32_t a, b, c, d;
};
SlotFields fieldsOf(const uint8_t* at) {
  const uint32_t x = commandW0(at), y = commandW1(at);
  return {high16(x), low16(x), high16(y), low16(y)};
}

// An alignment from two origins and the offsets ulx, uly, lrx, lry of a slot.
RectAlignment alignment(uint32_t originLeft, uint32_t originRight, const SlotFields& offsets) {
  // The limits minX to maxY are not set here and keep the type's defaults; setScissorAlignment
  // fills them in itself.
  RectAlignment a;
  a.originLeft = static_cast<uint16_t>(originLeft);
  a.originRight = static_cast<uint16_t>(originRight);
  a.offsetLeft = offsets.a;
  a.offsetTop = offsets.b;
  a.offsetRight = offsets.c;
  a.offsetBottom = offsets.d;
  return a;
}

void noop(State&, const uint8_t*&) {}

// The flip flag is bit 27, the first bit after the right origin.
void textureRectangleAligned(State& state, const uint8_t*& command) {
  const uint8_t *second, *third;
  // Both slots are checked before the RDP is called, so a cut-off command draws nothing. The short
  // circuit also matters: after a first failure command is null and must not be used for a second
  // lookup.
  if (!slot(state, command, 1, second) || !slot(state, command, 2, third)) {
    return;
  }
  // w1 packs three low bits, two 12-bit origins and the flip flag. A low field of 2 with origins
  // 0x100 and 0x200 is 2 + 0x800 + 0x1000000 = 0x1000802.
  const uint32_t b = w1(command);
  const SlotFields corners = fieldsOf(second), steps = fieldsOf(third);
  state.rdp().textureRectangleAligned(corners.a, corners.b, corners.c, corners.d, static_cast<uint8_t>(bits(b, 0, 3)),
                                      static_cast<int16_t>(steps.a), static_cast<int16_t>(steps.b),
                                      static_cast<int16_t>(steps.c), static_cast<int16_t>(steps.d), bits(b, 27, 1) != 0,
                                      alignment(bits(b, 3, 12), bits(b, 15, 12), {0, 0, 0, 0}));
  command = third;
}

void fillRectangleAligned(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  const uint32_t b = w1(command);
  const SlotFields corners = fieldsOf(second);
  // With no low field in w1, the origins start at bits 0 and 12. The offsets are zero because the
  // second slot is taken up by the corners.
  state.rdp().fillRectangleAligned(corners.a, corners.b, corners.c, corners.d,
                                   alignment(bits(b, 0, 12), bits(b, 12, 12), {0, 0, 0, 0}));
  command = second;
}

void setViewportAligned(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  // A viewport has a single origin; w1 of the second slot is handed on whole for the RSP to
  // interpret.
  state.rsp().setViewportAligned(w1(second), static_cast<uint16_t>(bits(w1(command), 0, 12)));
  command = second;
}

void setScissorAligned(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  const uint32_t b = w1(command);
  const SlotFields corners = fieldsOf(second);
  // Two low bits come first here, which moves the origins to bits 2 and 14.
  state.rdp().setScissorAligned(static_cast<uint8_t>(bits(b, 0, 2)), corners.a, corners.b, corners.c, corners.d,
                                alignment(bits(b, 2, 12), bits(b, 14, 12), {0, 0, 0, 0}));
  command = second;
}

void setRectangleAlignment(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  const uint32_t b = w1(command);
  // Here the second slot holds the four signed offsets instead of corners.
  state.rdp().setRectangleAlignment(alignment(bits(b, 0, 12), bits(b, 12, 12), fieldsOf(second)));
  command = second;
}

void setViewportAlignment(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  const uint32_t offsets = commandW0(second);
  // Only w0 of the second slot is used: its high half is the first offset, its low half the
  // second.
  state.rsp().setViewportAlignment(static_cast<uint16_t>(bits(w1(command), 0, 12)), high16(offsets), low16(offsets));
  command = second;
}

void setScissorAlignment(State& state, const uint8_t*& command) {
  const uint8_t *second, *third;
  if (!slot(state, command, 1, second) || !slot(state, command, 2, third)) {
    return;
  }
  const uint32_t b = w1(command);
  RectAlignment a = alignment(bits(b, 0, 12), bits(b, 12, 12), fieldsOf(second));
  const uint32_t minimum = commandW0(third), maximum = commandW1(third);
  // Unlike the offsets, the limits are unsigned: 0xFFFF means 65535, not -1.
  a.minX = static_cast<int32_t>(minimum >> 16);
  a.minY = static_cast<int32_t>(minimum & 0xFFFF);
  a.maxX = static_cast<int32_t>(maximum >> 16);
  a.maxY = static_cast<int32_t>(maximum & 0xFFFF);
  state.rdp().setScissorAlignment(a);
  command = third;
}

void setRefreshRate(State& state, const uint8_t*& command) {
  state.setViRateOverride(static_cast<uint16_t>(bits(w1(command), 0, 16)));
}

void beginVertexTest(State& state, const uint8_t*& command) {
  state.rsp().beginVertexTest(static_cast<uint8_t>(bits(w1(command), 0, 8)));
}

void endVertexTest(State& state, const uint8_t*&) { state.rsp().endVertexTest(); }

void setMatrixGroup(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  // The group's two arguments lie in different words: w1 of the first slot and w0 of the second.
  state.rsp().setMatrixGroup(w1(command), commandW0(second));
  command = second;
}

// The stack selector is bit 8 of w1, the bit after the count.
void popMatrixGroup(State& state, const uint8_t*& command) {
  const uint32_t b = w1(command);
  state.rsp().popMatrixGroup(bits(b, 0, 8), bits(b, 8, 1) != 0);
}

void setRectangleUpscale(State& state, const uint8_t*& command) {
  state.rdp().setRectangleUpscale(bits(w1(command), 0, 1) != 0);
}

void setFilterOverride(State& state, const uint8_t*& command) {
  state.rdp().setFilterOverride(bits(w1(command), 0, 2));
}

void setLodScaling(State& state, const uint8_t*& command) { state.rdp().setLodScaling(bits(w1(command), 0, 1) != 0); }

void setForceBranch(State& state, const uint8_t*& command) { state.rsp().setForceBranch(bits(w1(command), 0, 1) != 0); }

void setRenderToRam(State& state, const uint8_t*& command) {
  // Passed on as the number 0 or 1, since the override is not a plain bool.
  state.setRenderToRamOverride(static_cast<uint8_t>(bits(w1(command), 0, 1)));
}

void editMatrixGroupByAddress(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  state.rsp().editMatrixGroupByAddress(w1(command), commandW0(second));
  command = second;
}

void vertexWithDelta(State& state, const uint8_t*& command) {
  const uint8_t* second;
  if (!slot(state, command, 1, second)) {
    return;
  }
  const uint32_t b = w1(command);
  // The two byte fields are passed upper one first: a w1 of 0x0410 gives 4, then 16.
  state.rsp().setVertexWithDelta(w1(second), bits(b, 8, 8), bits(b, 0, 8));
  command = second;
}

// Wraps a member function without arguments as a plain handler, so the push and pop commands can
// sit in the table without a function written for each. The member is fixed at compile time.
template <void (RSP::*Operation)()>
void rspStack(State& state, const uint8_t*&) {
  (state.rsp().*Operation)();
}

template <void (RDP::*Operation)()>
void rdpStack(State& state, const uint8_t*&) {
  (state.rdp().*Operation)();
}

void setWorkloadFloat(State& state, const uint8_t*& command) {
  // Fixed point with ten fraction bits: 1536 becomes 1.5, and the largest value, 65535, just under
  // 64.
  state.setExtendedFloat(static_cast<float>(bits(w1(command), 0, 16)) / 1024.0f);
}

void setExtendedAddressing(State& state, const uint8_t*& command) {
  state.setExtendedAddressing(bits(w1(command), 0, 1) != 0);
}

void setNearClipping(State& state, const uint8_t*& command) {
  // The command's bit turns clipping on while the RSP stores the opposite, hence the comparison
  // with zero.
  state.rsp().setNoNearClipping(bits(w1(command), 0, 1) == 0);
}

// A handler's position is its command number, so inserting or reordering entries would change what
// existing lists mean. Numbers 0 and 1 do nothing.
constexpr CommandHandler kExtendedCommands[] = {
    noop,
    noop,
    textureRectangleAligned,
    fillRectangleAligned,
    setViewportAligned,
    setScissorAligned,
    setRectangleAlignment,
    setViewportAlignment,
    setScissorAlignment,
    setRefreshRate,
    beginVertexTest,
    endVertexTest,
    setMatrixGroup,
    popMatrixGroup,
    setRectangleUpscale,
    setFilterOverride,
    setLodScaling,
    setForceBranch,
    setRenderToRam,
    editMatrixGroupByAddress,
    vertexWithDelta,
    rspStack<&RSP::pushViewport>,
    rspStack<&RSP::popViewport>,
    rdpStack<&RDP::pushScissor>,
    rdpStack<&RDP::popScissor>,
    rspStack<&RSP::pushOtherMode>,
    rspStack<&RSP::popOtherMode>,
    rdpStack<&RDP::pushCombine>,
    rdpStack<&RDP::popCombine>,
    rspStack<&RSP::pushProjection>,
    rspStack<&RSP::popProjection>,
    rdpStack<&RDP::pushEnvColor>,
    rdpStack<&RDP::popEnvColor>,
    rdpStack<&RDP::pushBlendColor>,
    rdpStack<&RDP::popBlendColor>,
    rdpStack<&RDP::pushFogColor>,
    rdpStack<&RDP::popFogColor>,
    rdpStack<&RDP::pushFillColor>,
    rdpStack<&RDP::popFillColor>,
    rdpStack<&RDP::pushPrimColor>,
    rdpStack<&RDP::popPrimColor>,
    rspStack<&RSP::pushGeometryMode>,
    rspStack<&RSP::popGeometryMode>,
    setWorkloadFloat,
    setExtendedAddressing,
    setNearClipping,
};
// Ties the table's length to the count that extendedDispatch checks against, so a missing or
// surplus entry stops the build. It cannot notice two entries in the wrong order.
static_assert(std::size(kExtendedCommands) == kExtendedCommandCount);

}  // namespace

void extendedDispatch(State& state, const uint8_t*& command) {
  const uint32_t index = bits(commandW0(command), 0, 24);
  // An unknown number is ignored and the pointer stays where it is, so just this one slot is
  // passed over.
  if (index < kExtendedCommandCount) {
    kExtendedCommands[index](state, command);
  }
}

}  // namespace Vyre
