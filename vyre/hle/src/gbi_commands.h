/*
 * Declares the command handlers that several microcode tables share, with the pieces used to build
 * those tables. A table is an array of opcode and handler pairs that is copied into the handler
 * slots of a GBI. The triangle and quad templates take the index layout as a compile-time
 * argument, so each instance has the plain handler signature and can stand in a table.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "vyre/hle/gbi.h"

namespace Vyre {

class State;

// Handlers shared by the command tables of several microcode families.
namespace Commands {

struct Entry {
  uint8_t opcode;
  CommandHandler handler;
};
constexpr uint8_t op(gbi::Op command) { return static_cast<uint8_t>(command); }

template <size_t N>
void install(GBI& gbi, const Entry (&entries)[N]) {
  // Slots that the table does not name keep their earlier handler, and when an opcode appears
  // twice the later entry wins.
  for (const Entry& entry : entries) {
    gbi.handlers[entry.opcode] = entry.handler;
  }
}

void noOp(State& state, const uint8_t*& command);
void displayList(State& state, const uint8_t*& command);
void endDisplayList(State& state, const uint8_t*& command);
void half1(State& state, const uint8_t*& command);
void half2(State& state, const uint8_t*& command);
void loadMicrocode(State& state, const uint8_t*& command);
void depthBranch(State& state, const uint8_t*& command);
void modifyVertex(State& state, const uint8_t*& command);
void setTextureImageSegmented(State& state, const uint8_t*& command);
void setDepthImageSegmented(State& state, const uint8_t*& command);
void setColorImageSegmented(State& state, const uint8_t*& command);
void setFogFromWord(State& state, uint32_t word);

// Mode and move-word commands of the two generations, shared with the 2D families.
void moveWordG1(State& state, const uint8_t*& command);
void setOtherModeLowG1(State& state, const uint8_t*& command);
void setOtherModeHighG1(State& state, const uint8_t*& command);
void moveWordG2(State& state, const uint8_t*& command);
void setOtherModeLowG2(State& state, const uint8_t*& command);
void setOtherModeHighG2(State& state, const uint8_t*& command);
void setOtherModesG2(State& state, const uint8_t*& command);

// Where the three (or four) vertex indices of a triangle command sit in a word.
using gbi::TriangleLayout;
using gbi::g1::kByteFifths;
using gbi::g1::kByteTenths;
using gbi::g1::kQuadByteFifths;
using gbi::g1::kQuadByteTenths;
using gbi::g1::kQuadSevenBits;
using gbi::g1::kSevenBits;

void drawTriangleFrom(State& state, uint32_t word, const TriangleLayout& layout);

// The layout is bound by reference, so it must be an object with static storage, not a temporary
// or a local.
template <const TriangleLayout& L>
void triangleInW1(State& state, const uint8_t*& command) {
  drawTriangleFrom(state, commandW1(command), L);
}

template <const TriangleLayout& L>
void triangleInW0(State& state, const uint8_t*& command) {
  drawTriangleFrom(state, commandW0(command), L);
}

template <const TriangleLayout& L>
void twoTriangles(State& state, const uint8_t*& command) {
  // The top byte of the first word is the opcode, so a layout used here must keep its indices in
  // the low 24 bits. The first word's triangle is drawn first.
  drawTriangleFrom(state, commandW0(command), L);
  drawTriangleFrom(state, commandW1(command), L);
}

void drawQuadFrom(State& state, uint32_t word, const TriangleLayout& layout);

template <const TriangleLayout& L>
void quad(State& state, const uint8_t*& command) {
  // The layout must describe four indices, since the quad reads a fourth one.
  drawQuadFrom(state, commandW1(command), L);
}

}  // namespace Commands
}  // namespace Vyre
