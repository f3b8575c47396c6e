/*
 * Turns second-generation display list commands into calls on the RSP state and builds the handler
 * tables of families 7 and 8. Most handlers decode the two command words into a small struct and
 * pass its fields on, after changing units or ranges where the RSP call expects other ones. Family
 * 8 is family 7 with one handler replaced, so its setup has to run the family 7 setup first.
 */
#include <algorithm>

#include "gbi_commands.h"
#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

uint32_t w0(const uint8_t* c) { return commandW0(c); }
uint32_t w1(const uint8_t* c) { return commandW1(c); }

void special(State& state, const uint8_t*& command) {
  const GBI* family = state.interpreter() != nullptr ? state.interpreter()->currentGBI() : nullptr;
  // Only families whose flags ask for it react, and only to parameter 1. The flags belong to the
  // GBI in use at that moment, so the same command can do nothing under another microcode.
  if (family != nullptr && family->flags.specialCommand != 0 && bits(w0(command), 0, 8) == 1) {
    state.rsp().computeModelViewProjection();
  }
}

// Bit 0 of the parameter byte is set for "no push" in this layout.
void matrixG2(State& state, const uint8_t*& command) {
  const gbi::MatrixFields f = gbi::decode_matrix(commandWords(command));
  // Flipping the bit gives matrix() the same sense of push that it gets from the first-generation
  // handler, which passes its parameters on unchanged.
  state.rsp().matrix(f.address, static_cast<uint8_t>(f.params ^ state.rsp().pushBit));
}

void popMatrixG2(State& state, const uint8_t*& command) {
  state.rsp().popMatrix(gbi::decode_pop_matrix(commandWords(command)));
}

void moveMemoryG2(State& state, const uint8_t*& command) {
  const gbi::MoveMemFields f = gbi::decode_move_mem(commandWords(command));
  const uint32_t address = f.address;
  RSP& rsp = state.rsp();
  switch (f.index) {
    case gbi::kMoveMemViewport:
      rsp.setViewport(address);
      break;
    case gbi::kMoveMemLight: {
      // The offset counts 8-byte units and a slot is 24 bytes. Slots 0 and 1 are the look-at
      // vectors and the lights follow: offset 12 gives 96 / 24 = slot 4, which is light 2. The
      // largest result is 248 / 24 = slot 10, or light 8, hence the check against kLightCount.
      const uint32_t slot = ((uint32_t{f.offset} * 8) % 256) / 24;
      if (slot < 2) {
        rsp.setLookAt(slot == 1, address);
      } else if (slot - 2 < RSP::kLightCount) {
        rsp.setLight(static_cast<uint8_t>(slot - 2), address);
      }
      break;
    }
    case gbi::kMoveMemMatrix:
      rsp.forceMatrix(address);
      break;
    default:
      break;
  }
}

// One command carries both the mask of bits to keep and the bits to set, where the first
// generation has separate clear and set commands.
void geometryModeG2(State& state, const uint8_t*& command) {
  const gbi::GeometryModeFields f = gbi::decode_geometry_mode(commandWords(command));
  state.rsp().modifyGeometryMode(f.keep, f.set);
}

void textureG2(State& state, const uint8_t*& command) {
  const gbi::TextureFields f = gbi::decode_texture(commandWords(command));
  state.rsp().setTexture(f.tile, f.level, f.on, f.scale_s, f.scale_t);
}

// The end index less the count; a count past the end gives a first index below 0, which
// the vertex load rejects as outside the buffer.
void vertex7(State& state, const uint8_t*& command) {
  const gbi::VertexFields f = gbi::decode_vertex(commandWords(command));
  // With end 20 and count 4 the vertices start at slot 16.
  state.rsp().setVertex(w1(command), f.count, f.end - f.count);
}

// The branch target is the word kept from an earlier RdpHalf1 command, so that command has to come
// first. The vertex number sits in the seven bits above bit 0, and command is passed on so that
// the branch can redirect the reader.
void depthBranch8(State& state, const uint8_t*& command) {
  state.rsp().branchW(state.half1(), static_cast<uint16_t>(bits(w0(command), 1, 7)), w1(command), command);
}

using Commands::Entry;
using Commands::op;

// Quad and TwoTriangles share one handler because a quad arrives as two index triples in the same
// layout. CullList does nothing, so the reader simply carries on with the list.
const Entry kFamily7[] = {
    {0x00, Commands::noOp},
    {op(gbi::Op::Vertex), vertex7},
    {op(gbi::Op::ModifyVertex), Commands::modifyVertex},
    {op(gbi::Op::CullList), Commands::noOp},
    {op(gbi::Op::DepthBranch), Commands::depthBranch},
    {op(gbi::Op::Triangle), Commands::triangleInW0<gbi::kTriangleIndices>},
    {op(gbi::Op::TwoTriangles), Commands::twoTriangles<gbi::kTriangleIndices>},
    {op(gbi::Op::Quad), Commands::twoTriangles<gbi::kTriangleIndices>},
    {0x08, Commands::noOp},
    {op(gbi::Op::Special), special},
    {0xD6, Commands::noOp},
    {op(gbi::Op::Texture), textureG2},
    {op(gbi::Op::PopMatrix), popMatrixG2},
    {op(gbi::Op::GeometryMode), geometryModeG2},
    {op(gbi::Op::Matrix), matrixG2},
    {op(gbi::Op::MoveWord), Commands::moveWordG2},
    {op(gbi::Op::MoveMem), moveMemoryG2},
    {op(gbi::Op::LoadMicrocode), Commands::loadMicrocode},
    {op(gbi::Op::DisplayList), Commands::displayList},
    {op(gbi::Op::EndDisplayList), Commands::endDisplayList},
    {0xE0, extendedTagCommand},
    {op(gbi::Op::RdpHalf1), Commands::half1},
    {op(gbi::Op::SetOtherModeL), Commands::setOtherModeLowG2},
    {op(gbi::Op::SetOtherModeH), Commands::setOtherModeHighG2},
    {op(gbi::Op::SetOtherModes), Commands::setOtherModesG2},
    {op(gbi::Op::RdpHalf2), Commands::half2},
    {op(gbi::Op::SetTextureImage), Commands::setTextureImageSegmented},
    {op(gbi::Op::SetDepthImage), Commands::setDepthImageSegmented},
    {op(gbi::Op::SetColorImage), Commands::setColorImageSegmented},
};

}  // namespace

namespace Commands {

void moveWordG2(State& state, const uint8_t*& command) {
  // The words are kept because a segment move decodes its segment number from them separately.
  const gbi::Command words = commandWords(command);
  const gbi::MoveWordFields f = gbi::decode_move_word(words);
  const uint32_t b = f.value;
  RSP& rsp = state.rsp();
  switch (f.index) {
    case gbi::kMoveWordMatrix:
      rsp.insertMatrixElement(f.offset, b);
      break;
    case gbi::kMoveWordLightCount:
      // Each light counts for 24 bytes, so 72 means 3 lights. The limit is applied before
      // narrowing: 6144 / 24 is 256, which would otherwise become 0 in a byte.
      rsp.setLightCount(static_cast<uint8_t>(std::min<uint32_t>(b / 24, 0xFF)));
      break;
    case gbi::kMoveWordSegment:
      rsp.setSegment(gbi::decode_segment(words), b);
      break;
    case gbi::kMoveWordFog:
      Commands::setFogFromWord(state, b);
      break;
    case gbi::kMoveWordLightColor: {
      // Any offset inside a light's 24 bytes selects that light, so 24 and 28 both set light 1.
      // The first-generation handler accepts just the first word of a light.
      const uint32_t light = uint32_t{f.offset} / 24;
      if (light < RSP::kLightCount) {
        rsp.setLightColor(static_cast<uint8_t>(light), b);
      }
      break;
    }
    case gbi::kMoveWordForceMatrix:
      // The flag is true for a zero word and false for any other value.
      rsp.setForcedMatrixDirty(b == 0);
      break;
    default:
      break;
  }
}

void setOtherModeLowG2(State& state, const uint8_t*& command) {
  const gbi::OtherModeFields f = gbi::decode_other_mode(commandWords(command));
  state.rsp().setOtherModeLow(f.length, f.shift, f.data);
}

void setOtherModeHighG2(State& state, const uint8_t*& command) {
  const gbi::OtherModeFields f = gbi::decode_other_mode(commandWords(command));
  state.rsp().setOtherModeHigh(f.length, f.shift, f.data);
}

// Replaces both mode words together, while the low and high handlers change a field given by
// length and shift.
void setOtherModesG2(State& state, const uint8_t*& command) {
  const gbi::OtherModesFields f = gbi::decode_other_modes(commandWords(command));
  state.rsp().setOtherMode(f.high, f.low);
}

}  // namespace Commands

void setupFamily7(GBI& gbi) {
  storeSecondGenerationConstants(gbi);
  Commands::install(gbi, kFamily7);
}

void setupFamily8(GBI& gbi) {
  setupFamily7(gbi);
  // This has to follow setupFamily7, whose table puts the shared depth branch in the same slot.
  gbi.handlers[op(gbi::Op::DepthBranch)] = depthBranch8;
}

}  // namespace Vyre
