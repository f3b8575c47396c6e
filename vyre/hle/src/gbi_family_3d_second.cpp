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
  if (family != nullptr && family->flags.specialCommand != 0 && bits(w0(command), 0, 8) == 1) {
    state.rsp().computeModelViewProjection();
  }
}

// Bit 0 of the parameter byte is set for "no push" in this layout.
void matrixG2(State& state, const uint8_t*& command) {
  state.rsp().matrix(w1(command), static_cast<uint8_t>(bits(w0(command), 0, 8) ^ state.rsp().pushBit));
}

void popMatrixG2(State& state, const uint8_t*& command) { state.rsp().popMatrix(w1(command) >> 6); }

void moveMemoryG2(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command), address = w1(command);
  RSP& rsp = state.rsp();
  switch (bits(a, 0, 8)) {
    case 8:
      rsp.setViewport(address);
      break;
    case 10: {
      const uint32_t slot = ((bits(a, 8, 8) * 8) % 256) / 24;
      if (slot < 2) {
        rsp.setLookAt(slot == 1, address);
      } else if (slot - 2 < RSP::kLightCount) {
        rsp.setLight(static_cast<uint8_t>(slot - 2), address);
      }
      break;
    }
    case 14:
      rsp.forceMatrix(address);
      break;
    default:
      break;
  }
}

// The second-generation layout counts the shift from the top of the word.
void otherModeRange(uint32_t a, uint32_t& length, uint32_t& shift) {
  length = bits(a, 0, 8) + 1;
  const int32_t top = 31 - static_cast<int32_t>(bits(a, 0, 8)) - static_cast<int32_t>(bits(a, 8, 8));
  shift = top < 0 ? 0 : static_cast<uint32_t>(top);
}

void geometryModeG2(State& state, const uint8_t*& command) {
  state.rsp().modifyGeometryMode(bits(w0(command), 0, 24), w1(command));
}

void textureG2(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command), b = w1(command);
  state.rsp().setTexture(static_cast<uint8_t>(bits(a, 8, 3)), static_cast<uint8_t>(bits(a, 11, 3)),
                         static_cast<uint8_t>(bits(a, 1, 7)), static_cast<uint16_t>(b >> 16), static_cast<uint16_t>(b));
}

// w0[1..7] is the end index; a count past it gives a first index below 0, which the
// vertex load rejects as outside the buffer.
void vertex7(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp().setVertex(w1(command), bits(a, 12, 8), bits(a, 1, 7) - bits(a, 12, 8));
}

void depthBranch8(State& state, const uint8_t*& command) {
  state.rsp().branchW(state.half1(), static_cast<uint16_t>(bits(w0(command), 1, 7)), w1(command), command);
}

using Commands::Entry;
using Commands::kSevenBits;

const Entry kFamily7[] = {
    {0x00, Commands::noOp},
    {0x01, vertex7},
    {0x02, Commands::modifyVertex},
    {0x03, Commands::noOp},
    {0x04, Commands::depthBranch},
    {0x05, Commands::triangleInW0<kSevenBits>},
    {0x06, Commands::twoTriangles<kSevenBits>},
    {0x07, Commands::twoTriangles<kSevenBits>},
    {0x08, Commands::noOp},
    {0xD5, special},
    {0xD6, Commands::noOp},
    {0xD7, textureG2},
    {0xD8, popMatrixG2},
    {0xD9, geometryModeG2},
    {0xDA, matrixG2},
    {0xDB, Commands::moveWordG2},
    {0xDC, moveMemoryG2},
    {0xDD, Commands::loadMicrocode},
    {0xDE, Commands::displayList},
    {0xDF, Commands::endDisplayList},
    {0xE0, extendedTagCommand},
    {0xE1, Commands::half1},
    {0xE2, Commands::setOtherModeLowG2},
    {0xE3, Commands::setOtherModeHighG2},
    {0xEF, Commands::setOtherModesG2},
    {0xF1, Commands::half2},
    {0xFD, Commands::setTextureImageSegmented},
    {0xFE, Commands::setDepthImageSegmented},
    {0xFF, Commands::setColorImageSegmented},
};

}  // namespace

namespace Commands {

void moveWordG2(State& state, const uint8_t*& command) {
  const uint32_t a = commandW0(command), b = commandW1(command);
  RSP& rsp = state.rsp();
  switch (bits(a, 16, 8)) {
    case 0:
      rsp.insertMatrixElement(static_cast<uint16_t>(bits(a, 0, 16)), b);
      break;
    case 2:
      rsp.setLightCount(static_cast<uint8_t>(std::min<uint32_t>(b / 24, 0xFF)));
      break;
    case 6:
      rsp.setSegment(bits(a, 2, 4), b);
      break;
    case 8:
      Commands::setFogFromWord(state, b);
      break;
    case 10: {
      const uint32_t light = bits(a, 0, 16) / 24;
      if (light < RSP::kLightCount) {
        rsp.setLightColor(static_cast<uint8_t>(light), b);
      }
      break;
    }
    case 12:
      rsp.setForcedMatrixDirty(b == 0);
      break;
    default:
      break;
  }
}

void setOtherModeLowG2(State& state, const uint8_t*& command) {
  uint32_t length, shift;
  otherModeRange(commandW0(command), length, shift);
  state.rsp().setOtherModeLow(length, shift, commandW1(command));
}

void setOtherModeHighG2(State& state, const uint8_t*& command) {
  uint32_t length, shift;
  otherModeRange(commandW0(command), length, shift);
  state.rsp().setOtherModeHigh(length, shift, commandW1(command));
}

void setOtherModesG2(State& state, const uint8_t*& command) {
  state.rsp().setOtherMode(bits(commandW0(command), 0, 24), commandW1(command));
}

}  // namespace Commands

void setupFamily7(GBI& gbi) {
  storeSecondGenerationConstants(gbi);
  Commands::install(gbi, kFamily7);
}

void setupFamily8(GBI& gbi) {
  setupFamily7(gbi);
  gbi.handlers[0x04] = depthBranch8;
}

}  // namespace Vyre
