/*
 * Turns first-generation display list commands into calls on the RSP state and builds the handler
 * tables of families 2 to 6. A setup function installs the common table first and the family's own
 * rows after it, and that order matters because families 3, 4 and 5 list opcodes that family 2 has
 * already filled. Handlers take the command pointer by reference, so one can skip commands, jump
 * to another list, or set it to null when the next read would fall outside guest memory.
 */
#include "gbi_commands.h"
#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

uint32_t w1(const uint8_t* c) { return commandW1(c); }

void matrixG1(State& state, const uint8_t*& command) {
  const gbi::MatrixFields f = gbi::g1::decode_matrix(commandWords(command));
  state.rsp().matrix(f.address, f.params);
}

// Pops one matrix when the second word is zero and ignores the command for other values.
void popMatrixG1(State& state, const uint8_t*& command) {
  if (w1(command) == 0) {
    state.rsp().popMatrix(1);
  }
}

void moveMemoryG1(State& state, const uint8_t*& command) {
  const gbi::g1::MoveMemFields f = gbi::g1::decode_move_mem(commandWords(command));
  const uint32_t index = f.index;
  const uint32_t address = f.address;
  RSP& rsp = state.rsp();
  // Even indices from 0x86 to 0x94 are lights 0 to 7, two index steps apart: 0x8A gives (0x8A -
  // 0x86) / 2 = light 2. Indices that fit no branch change nothing.
  if (index == 0x80) {
    rsp.setViewport(address);
  } else if (index == 0x82 || index == 0x84) {
    rsp.setLookAt(index == 0x82, address);
  } else if (index >= 0x86 && index <= 0x94 && (index & 1) == 0) {
    rsp.setLight(static_cast<uint8_t>((index - 0x86) / 2), address);
  } else if (index == 0x9E) {
    // The address in this first command is enough for the whole matrix, so the three commands
    // after it are stepped over without being decoded.
    rsp.forceMatrix(address);
    // The rest of the four-part matrix move follows as three commands.
    uint32_t at = 0;
    if (state.commandAddress(command + 24, at)) {
      command += 24;
    } else {
      // The report needs a guest address, so it is worked out from the current command and moved
      // on by the same 24 bytes.
      state.commandAddress(command, at);
      state.reportListOutsideMemory(at + 24, 8);
      command = nullptr;
    }
  }
}

void clearGeometryMode(State& state, const uint8_t*& command) { state.rsp().clearGeometryMode(w1(command)); }
void setGeometryMode(State& state, const uint8_t*& command) { state.rsp().setGeometryMode(w1(command)); }

void textureG1(State& state, const uint8_t*& command) {
  const gbi::TextureFields f = gbi::g1::decode_texture(commandWords(command));
  state.rsp().setTexture(f.tile, f.level, f.on, f.scale_s, f.scale_t);
}

// The vertex commands of the families: where their count and first slot sit, and
// whether the vertices take their colours from the colour table.
template <gbi::g1::VertexFields (*Decode)(gbi::Command), bool ColorIndexed = false>
void vertexG1(State& state, const uint8_t*& command) {
  const gbi::g1::VertexFields f = Decode(commandWords(command));
  if (ColorIndexed) {
    state.rsp().setVertexColorIndexed(w1(command), f.count, f.first);
  } else {
    state.rsp().setVertex(w1(command), f.count, f.first);
  }
}

constexpr auto vertex2 = vertexG1<gbi::g1::decode_vertex_nibbles>;
constexpr auto vertex4 = vertexG1<gbi::g1::decode_vertex_nibbles, true>;
constexpr auto vertex5 = vertexG1<gbi::g1::decode_vertex_fifths>;
constexpr auto vertex6 = vertexG1<gbi::g1::decode_vertex_seven_bits>;

void fourTriangles(State& state, const uint8_t*& command) {
  const gbi::g1::FourTriangles t = gbi::g1::decode_four_triangles(commandWords(command));
  // The decoder's count sets how many triangles are drawn, so index rows from t.count on are not
  // read.
  for (uint32_t n = 0; n < t.count; ++n) {
    state.rsp().drawTriangle(t.indices[n][0], t.indices[n][1], t.indices[n][2], false);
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

// Opcodes whose index packing or meaning differs between the families, such as 0x04 and 0xBF, are
// left out here and come from each family's own table.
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

// Opcode 0xBD pops a matrix in the common table but moves a word in family 3, which therefore has
// two opcodes for moveWordG1, 0xBC and 0xBD.
const Entry kFamily3Changes[] = {{0xB1, fourTriangles}, {0xBD, Commands::moveWordG1}};

// Two of these rows work together: 0x07 stores the colour table address, and 0x04 loads vertices
// that take their colours from that table.
const Entry kFamily4Changes[] = {{0x04, vertex4}, {0x07, colorTable}, {0xB1, fourTriangles}};

// Two triangles take 0xB1 here, and the half commands sit one opcode lower than in family 2: half2
// at 0xB2 and half1 at 0xB3. The null entry for 0xB4 is there because family 2 has put half1 on
// that opcode.
const Entry kFamily5Changes[] = {
    {0x04, vertex5},
    {0xB1, Commands::twoTriangles<kByteFifths>},
    {0xB2, Commands::half2},
    {0xB3, Commands::half1},
    {0xB4, nullptr},
    {0xB5, Commands::quad<kQuadByteFifths>},
    {0xBF, Commands::triangleInW1<kByteFifths>},
};

// This table goes straight onto the common one, not onto family 2, so it has to name its own
// vertex, half, quad and triangle handlers.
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
  const gbi::MoveWordFields f = gbi::g1::decode_move_word(commandWords(command));
  const uint32_t b = f.value;
  RSP& rsp = state.rsp();
  switch (f.index) {
    case 2:
      // The light count comes from the word divided by 32, less one, and the mask drops the high
      // bits: 0x80000060 gives 0x4000003 - 1, which masks to 2. A word below 32 wraps round to
      // 255.
      rsp.setLightCount(static_cast<uint8_t>(((b >> 5) - 1) & 0xFF));
      break;
    case 6:
      rsp.setSegment(gbi::g1::segment_of(f), b);
      break;
    case 8:
      Commands::setFogFromWord(state, b);
      break;
    case 10: {
      const uint32_t offset = f.offset;
      // Lights are 32 bytes apart and only the first word of each is taken: offset 64 sets light
      // 2, while 68 is ignored. The limit of 224 keeps the light number at 7 or below.
      if (offset % 32 == 0 && offset <= 224) {
        rsp.setLightColor(static_cast<uint8_t>(offset / 32), b);
      }
      break;
    }
    case 12: {
      const uint32_t offset = f.offset;
      // A vertex takes 40 bytes in this layout, so offset 96 means byte 16 of vertex 2.
      rsp.modifyVertex(static_cast<uint16_t>(offset / 40), static_cast<uint16_t>(offset % 40), b);
      break;
    }
    default:
      break;
  }
}

void setOtherModeLowG1(State& state, const uint8_t*& command) {
  const gbi::OtherModeFields f = gbi::g1::decode_other_mode(commandWords(command));
  state.rsp().setOtherModeLow(f.length, f.shift, f.data);
}

void setOtherModeHighG1(State& state, const uint8_t*& command) {
  const gbi::OtherModeFields f = gbi::g1::decode_other_mode(commandWords(command));
  state.rsp().setOtherModeHigh(f.length, f.shift, f.data);
}

}  // namespace Commands

// Resolves a segmented address and moves the reader to it. The target needs room for at least one
// 8-byte command, otherwise the address is reported and command becomes null.
void jumpToList(State& state, uint32_t segmented, const uint8_t*& command) {
  const uint32_t target = state.rsp().resolveAddress(segmented);
  if (!state.guestRangeValid(target, 8)) {
    state.reportListOutsideMemory(target, 8);
    command = nullptr;
    return;
  }
  // The pointer is left one command before the target, so the reader's usual step of 8 bytes lands
  // on the first command of the new list.
  command = state.rdramAt(target) - 8;
}

// Gives a task known look-at vectors and fog values, so a list that sends neither does not run
// with those of the task before.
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
  // This family can load microcode in the middle of a list through 0xAF, so the defaults are also
  // set at a load and not just at the start of a task.
  gbi.onUCodeLoad = defaultTaskReset;
}

}  // namespace Vyre
