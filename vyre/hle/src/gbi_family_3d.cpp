#include "gbi_commands.h"
#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

uint32_t w0(const uint8_t* c) { return commandW0(c); }
uint32_t w1(const uint8_t* c) { return commandW1(c); }

void matrixG1(State& state, const uint8_t*& command) {
  state.rsp().matrix(w1(command), static_cast<uint8_t>(bits(w0(command), 16, 8)));
}

void popMatrixG1(State& state, const uint8_t*& command) {
  if (w1(command) == 0) {
    state.rsp().popMatrix(1);
  }
}

void moveMemoryG1(State& state, const uint8_t*& command) {
  const uint32_t index = bits(w0(command), 16, 8);
  const uint32_t address = w1(command);
  RSP& rsp = state.rsp();
  if (index == 0x80) {
    rsp.setViewport(address);
  } else if (index == 0x82 || index == 0x84) {
    rsp.setLookAt(index == 0x82, address);
  } else if (index >= 0x86 && index <= 0x94 && (index & 1) == 0) {
    rsp.setLight(static_cast<uint8_t>((index - 0x86) / 2), address);
  } else if (index == 0x9E) {
    rsp.forceMatrix(address);
    // The rest of the four-part matrix move follows as three commands.
    uint32_t at;
    command = state.commandAddress(command + 24, at) ? command + 24 : nullptr;
  }
}

void clearGeometryMode(State& state, const uint8_t*& command) { state.rsp().clearGeometryMode(w1(command)); }
void setGeometryMode(State& state, const uint8_t*& command) { state.rsp().setGeometryMode(w1(command)); }

void textureG1(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command), b = w1(command);
  state.rsp().setTexture(static_cast<uint8_t>(bits(a, 8, 3)), static_cast<uint8_t>(bits(a, 11, 3)),
                         static_cast<uint8_t>(bits(a, 0, 8)), static_cast<uint16_t>(b >> 16), static_cast<uint16_t>(b));
}

void vertex2(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp().setVertex(w1(command), bits(a, 20, 4) + 1, bits(a, 16, 4));
}

void vertex4(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp().setVertexColorIndexed(w1(command), bits(a, 20, 4) + 1, bits(a, 16, 4));
}

void vertex5(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp().setVertex(w1(command), bits(a, 9, 7), bits(a, 16, 8) / 5);
}

void vertex6(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp().setVertex(w1(command), bits(a, 10, 6), bits(a, 17, 7));
}

// Up to four triangles: two 4-bit indices from each byte of w1, the third from each
// nibble of w0, until the remaining w1 is 0.
void fourTriangles(State& state, const uint8_t*& command) {
  uint32_t x = w1(command), y = w0(command);
  for (int n = 0; n < 4 && x != 0; ++n) {
    state.rsp().drawTriangle(bits(x, 0, 4), bits(x, 4, 4), bits(y, 0, 4), false);
    x >>= 8;
    y >>= 4;
  }
}

void colorTable(State& state, const uint8_t*& command) { state.rsp().setColorTableAddress(w1(command)); }

using Commands::Entry;
using Commands::kByteFifths;
using Commands::kByteTenths;
using Commands::kQuadByteFifths;
using Commands::kQuadByteTenths;
using Commands::kQuadSevenBits;
using Commands::kSevenBits;

const Entry kFirstGenerationCommon[] = {
    {0x00, extendedTagCommand},
    {0x01, matrixG1},
    {0x03, moveMemoryG1},
    {0x06, Commands::displayList},
    {0x09, Commands::noOp},
    {0xB6, clearGeometryMode},
    {0xB7, setGeometryMode},
    {0xB8, Commands::endDisplayList},
    {0xB9, Commands::setOtherModeLowG1},
    {0xBA, Commands::setOtherModeHighG1},
    {0xBB, textureG1},
    {0xBC, Commands::moveWordG1},
    {0xBD, popMatrixG1},
    {0xBE, Commands::noOp},
    {0xC0, Commands::noOp},
    {Commands::op(gbi::Op::SetTextureImage), Commands::setTextureImageSegmented},
    {Commands::op(gbi::Op::SetDepthImage), Commands::setDepthImageSegmented},
    {Commands::op(gbi::Op::SetColorImage), Commands::setColorImageSegmented},
};

const Entry kFamily2[] = {
    {0x04, vertex2},
    {0xB3, Commands::half2},
    {0xB4, Commands::half1},
    {0xB5, Commands::quad<kQuadByteTenths>},
    {0xBF, Commands::triangleInW1<kByteTenths>},
};

const Entry kFamily3Changes[] = {{0xB1, fourTriangles}, {0xBD, Commands::moveWordG1}};

const Entry kFamily4Changes[] = {{0x04, vertex4}, {0x07, colorTable}, {0xB1, fourTriangles}};

const Entry kFamily5Changes[] = {
    {0x04, vertex5},
    {0xB1, Commands::twoTriangles<kByteFifths>},
    {0xB2, Commands::half2},
    {0xB3, Commands::half1},
    {0xB4, nullptr},
    {0xB5, Commands::quad<kQuadByteFifths>},
    {0xBF, Commands::triangleInW1<kByteFifths>},
};

const Entry kFamily6[] = {
    {0x04, vertex6},
    {0xAF, Commands::loadMicrocode},
    {0xB0, Commands::depthBranch},
    {0xB1, Commands::twoTriangles<kSevenBits>},
    {0xB2, Commands::modifyVertex},
    {0xB3, Commands::half2},
    {0xB4, Commands::half1},
    {0xB5, Commands::quad<kQuadSevenBits>},
    {0xBF, Commands::triangleInW1<kSevenBits>},
};

void setupFirstGeneration(GBI& gbi) {
  storeFirstGenerationConstants(gbi);
  Commands::install(gbi, kFirstGenerationCommon);
  gbi.onTaskStart = defaultTaskReset;
}

}  // namespace

namespace Commands {

void moveWordG1(State& state, const uint8_t*& command) {
  const uint32_t a = commandW0(command), b = commandW1(command);
  RSP& rsp = state.rsp();
  switch (bits(a, 0, 8)) {
    case 2:
      rsp.setLightCount(static_cast<uint8_t>(((b >> 5) - 1) & 0xFF));
      break;
    case 6:
      rsp.setSegment(bits(a, 10, 4), b);
      break;
    case 8:
      Commands::setFogFromWord(state, b);
      break;
    case 10: {
      const uint32_t offset = bits(a, 8, 16);
      if (offset % 32 == 0 && offset <= 224) {
        rsp.setLightColor(static_cast<uint8_t>(offset / 32), b);
      }
      break;
    }
    case 12: {
      const uint32_t offset = bits(a, 8, 16);
      rsp.modifyVertex(static_cast<uint16_t>(offset / 40), static_cast<uint16_t>(offset % 40), b);
      break;
    }
    default:
      break;
  }
}

void setOtherModeLowG1(State& state, const uint8_t*& command) {
  const uint32_t a = commandW0(command);
  state.rsp().setOtherModeLow(bits(a, 0, 8), bits(a, 8, 8), commandW1(command));
}

void setOtherModeHighG1(State& state, const uint8_t*& command) {
  const uint32_t a = commandW0(command);
  state.rsp().setOtherModeHigh(bits(a, 0, 8), bits(a, 8, 8), commandW1(command));
}

}  // namespace Commands

void jumpToList(State& state, uint32_t segmented, const uint8_t*& command) {
  const uint32_t target = state.rsp().resolveAddress(segmented);
  if (state.guestRead(target, 8) == nullptr) {
    command = nullptr;
    return;
  }
  command = state.rdramAt(target) - 8;
}

void defaultTaskReset(State& state) {
  state.rsp().setLookAtVectors({0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
  state.rsp().setFog(256, 0);
}

void setupFamily2(GBI& gbi) {
  setupFirstGeneration(gbi);
  Commands::install(gbi, kFamily2);
}

void setupFamily3(GBI& gbi) {
  setupFamily2(gbi);
  Commands::install(gbi, kFamily3Changes);
}

void setupFamily4(GBI& gbi) {
  setupFamily2(gbi);
  Commands::install(gbi, kFamily4Changes);
}

void setupFamily5(GBI& gbi) {
  setupFamily2(gbi);
  Commands::install(gbi, kFamily5Changes);
}

void setupFamily6(GBI& gbi) {
  setupFirstGeneration(gbi);
  Commands::install(gbi, kFamily6);
  gbi.onUCodeLoad = defaultTaskReset;
}

}  // namespace Vyre
