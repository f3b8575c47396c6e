#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

uint32_t w0(const uint8_t* c) { return commandW0(c); }
uint32_t w1(const uint8_t* c) { return commandW1(c); }

void noOp(State&, const uint8_t*&) {}

void displayList(State& state, const uint8_t*& command) {
  if (bits(w0(command), 16, 1) == 0 && !state.pushDisplayList(command)) {
    command = nullptr;
    return;
  }
  jumpToList(state, w1(command), command);
}

void endDisplayList(State& state, const uint8_t*& command) { command = state.popDisplayList(); }

void half1(State& state, const uint8_t*& command) { state.half1 = w1(command); }
void half2(State& state, const uint8_t*& command) { state.half2 = w1(command); }

void matrixG1(State& state, const uint8_t*& command) {
  state.rsp->matrix(w1(command), static_cast<uint8_t>(bits(w0(command), 16, 8)));
}

void popMatrixG1(State& state, const uint8_t*& command) {
  if (w1(command) == 0) {
    state.rsp->popMatrix(1);
  }
}

void moveMemoryG1(State& state, const uint8_t*& command) {
  const uint32_t index = bits(w0(command), 16, 8);
  const uint32_t address = w1(command);
  RSP& rsp = *state.rsp;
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

void moveWordG1(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command), b = w1(command);
  RSP& rsp = *state.rsp;
  switch (bits(a, 0, 8)) {
    case 2: rsp.setLightCount(static_cast<uint8_t>(((b >> 5) - 1) & 0xFF)); break;
    case 6: rsp.setSegment(bits(a, 10, 4), b); break;
    case 8: rsp.setFog(static_cast<int16_t>(b >> 16), static_cast<int16_t>(b)); break;
    case 10: {
      const uint32_t offset = bits(a, 8, 16);
      if (offset % 32 == 0 && offset <= 224) {
        rsp.setLightColor(static_cast<uint8_t>(offset / 32), b);
      }
      break;
    }
    default: break;
  }
}

void clearGeometryMode(State& state, const uint8_t*& command) { state.rsp->clearGeometryMode(w1(command)); }
void setGeometryMode(State& state, const uint8_t*& command) { state.rsp->setGeometryMode(w1(command)); }

void setOtherModeLowG1(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp->setOtherModeLow(bits(a, 0, 8), bits(a, 8, 8), w1(command));
}

void setOtherModeHighG1(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp->setOtherModeHigh(bits(a, 0, 8), bits(a, 8, 8), w1(command));
}

void textureG1(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command), b = w1(command);
  state.rsp->setTexture(static_cast<uint8_t>(bits(a, 8, 3)), static_cast<uint8_t>(bits(a, 11, 3)),
                        static_cast<uint8_t>(bits(a, 0, 8)), static_cast<uint16_t>(b >> 16),
                        static_cast<uint16_t>(b));
}

void vertex2(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rsp->setVertex(w1(command), bits(a, 20, 4) + 1, bits(a, 16, 4));
}

void triangle2(State& state, const uint8_t*& command) {
  const uint32_t b = w1(command);
  state.rsp->drawTriangle(bits(b, 16, 8) / 10, bits(b, 8, 8) / 10, bits(b, 0, 8) / 10, false);
}

void quad2(State& state, const uint8_t*& command) {
  const uint32_t b = w1(command);
  const uint32_t v[4] = {bits(b, 24, 8) / 10, bits(b, 16, 8) / 10, bits(b, 8, 8) / 10, bits(b, 0, 8) / 10};
  state.rsp->drawTriangle(v[0], v[1], v[2], false);
  state.rsp->drawTriangle(v[0], v[2], v[3], false);
}

void setTextureImageSegmented(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rdp->setTextureImage(static_cast<uint8_t>(bits(a, 21, 3)), static_cast<uint8_t>(bits(a, 19, 2)),
                             static_cast<uint16_t>(bits(a, 0, 12) + 1), state.rsp->resolveAddressRaw(w1(command)));
}

void setDepthImageSegmented(State& state, const uint8_t*& command) {
  state.rdp->setDepthImage(state.rsp->resolveAddressRaw(w1(command)));
}

void setColorImageSegmented(State& state, const uint8_t*& command) {
  const uint32_t a = w0(command);
  state.rdp->setColorImage(static_cast<uint8_t>(bits(a, 21, 3)), static_cast<uint8_t>(bits(a, 19, 2)),
                           static_cast<uint16_t>(bits(a, 0, 12) + 1), state.rsp->resolveAddressRaw(w1(command)));
}

struct Entry {
  uint8_t opcode;
  CommandHandler handler;
};

const Entry kFirstGenerationCommon[] = {
    {0x00, extendedTagCommand},
    {0x01, matrixG1},
    {0x03, moveMemoryG1},
    {0x06, displayList},
    {0x09, noOp},
    {0xB6, clearGeometryMode},
    {0xB7, setGeometryMode},
    {0xB8, endDisplayList},
    {0xB9, setOtherModeLowG1},
    {0xBA, setOtherModeHighG1},
    {0xBB, textureG1},
    {0xBC, moveWordG1},
    {0xBD, popMatrixG1},
    {0xBE, noOp},
    {0xC0, noOp},
    {0xFD, setTextureImageSegmented},
    {0xFE, setDepthImageSegmented},
    {0xFF, setColorImageSegmented},
};

const Entry kFamily2[] = {
    {0x04, vertex2}, {0xB3, half2}, {0xB4, half1}, {0xB5, quad2}, {0xBF, triangle2},
};

void storeFirstGenerationConstants(GBI& gbi) {
  gbi.constants = {
      {GBIConstant::MatrixModelView, 0}, {GBIConstant::MatrixProjection, 0x1}, {GBIConstant::MatrixMultiply, 0},
      {GBIConstant::MatrixLoad, 0x2},    {GBIConstant::MatrixNoPush, 0},       {GBIConstant::MatrixPush, 0x4},
      {GBIConstant::TextureEnable, 0x2}, {GBIConstant::ShadingSmooth, 0x200},  {GBIConstant::CullFront, 0x1000},
      {GBIConstant::CullBack, 0x2000},   {GBIConstant::CullBoth, 0x3000},
  };
}

}  // namespace

void jumpToList(State& state, uint32_t segmented, const uint8_t*& command) {
  const uint32_t target = state.rsp->resolveAddress(segmented);
  if (state.guestRead(target, 8) == nullptr) {
    command = nullptr;
    return;
  }
  command = state.rdramAt(target) - 8;
}

void defaultTaskReset(State& state) {
  state.rsp->setLookAtVectors({0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
  state.rsp->setFog(256, 0);
}

void setupFamily2(GBI& gbi) {
  storeFirstGenerationConstants(gbi);
  for (const Entry& entry : kFirstGenerationCommon) {
    gbi.handlers[entry.opcode] = entry.handler;
  }
  for (const Entry& entry : kFamily2) {
    gbi.handlers[entry.opcode] = entry.handler;
  }
  gbi.onTaskStart = defaultTaskReset;
}

}  // namespace Vyre
