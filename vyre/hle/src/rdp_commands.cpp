/*
 * Decodes RDP commands from their words and passes the fields on to the RDP state. One table gives
 * each command a handler for display lists and one for raw RDP streams, and installRDPCommands
 * copies the wanted column into a GBI's handlers. Raw triangles are handled only in the raw form,
 * where edge and attribute coefficients are turned into three vertices before drawing. Handlers
 * take the command pointer by reference, so that one can move it over extra operands or set it to
 * null when they cannot be read.
 */
#include <cmath>

#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

uint32_t w0(const uint8_t* c) { return commandW0(c); }
uint32_t w1(const uint8_t* c) { return commandW1(c); }

// Serves the load, pipe and tile syncs too, which therefore change no state.
void noOp(State&, const uint8_t*&) {}

// Draws a texture rectangle from either operand layout. A display list keeps the operands in the
// second words of the commands at +8 and +16, while the raw form packs them into the two words at
// +8. Only the list form moves the pointer, leaving it on the last of its three commands.
void textureRectangleWith(State& state, const uint8_t*& command, bool flip, bool displayListForm) {
  const gbi::RectangleFields r = gbi::decode_rectangle(commandWords(command));
  uint32_t st, steps;
  if (displayListForm) {
    // The operands are the second words of the next two commands of the list.
    uint32_t address = 0;
    // The last operand command is checked before either operand is read, so a list that ends too
    // early draws nothing.
    if (!state.commandAddress(command + 16, address)) {
      // Reported at the command's own address, with the 24 bytes it and its operands take.
      state.commandAddress(command, address);
      state.reportListOutsideMemory(address, 24);
      command = nullptr;
      return;
    }
    st = w1(command + 8);
    steps = w1(command + 16);
    command += 16;
  } else {
    st = w0(command + 8);
    steps = w1(command + 8);
  }
  const gbi::TextureRectangleSteps t = gbi::decode_texture_rectangle_steps(st, steps);
  state.rdp().textureRectangle(r.ulx, r.uly, r.lrx, r.lry, r.tile, t.s, t.t, t.dsdx, t.dtdy, flip);
}

void textureRectangleFlipDL(State& s, const uint8_t*& c) { textureRectangleWith(s, c, true, true); }
void textureRectangleRDP(State& s, const uint8_t*& c) { textureRectangleWith(s, c, false, false); }
void textureRectangleFlipRDP(State& s, const uint8_t*& c) { textureRectangleWith(s, c, true, false); }

void fullSync(State& state, const uint8_t*&) {
  // The sync comes before the interrupt, because the interrupt tells the guest that the RDP has
  // finished.
  state.fullSync();
  state.signalDpInterrupt();
}

void setKeyGB(State& state, const uint8_t*& c) {
  const gbi::KeyGBFields k = gbi::decode_key_gb(commandWords(c));
  state.rdp().setKeyGB(k.green_center, k.green_scale, k.green_width, k.blue_center, k.blue_scale, k.blue_width);
}

void setKeyR(State& state, const uint8_t*& c) {
  const gbi::KeyRFields k = gbi::decode_key_r(commandWords(c));
  state.rdp().setKeyR(k.center, k.scale, k.width);
}

void setConvert(State& state, const uint8_t*& c) {
  const gbi::ConvertFields f = gbi::decode_convert(commandWords(c));
  state.rdp().setConvert(f.k[0], f.k[1], f.k[2], f.k[3], f.k[4], f.k[5]);
}

void setScissor(State& state, const uint8_t*& c) {
  const gbi::ScissorFields f = gbi::decode_scissor(commandWords(c));
  state.rdp().setScissor(f.mode, f.ulx, f.uly, f.lrx, f.lry);
}

void setPrimDepth(State& state, const uint8_t*& c) {
  const gbi::PrimDepthFields f = gbi::decode_prim_depth(commandWords(c));
  state.rdp().setPrimDepth(f.z, f.delta_z);
}

void setOtherModes(State& state, const uint8_t*& c) {
  const gbi::OtherModesFields f = gbi::decode_other_modes(commandWords(c));
  state.rdp().setOtherMode(f.high, f.low);
}

// The tile commands share one field layout: tile, uls, ult, lrs and lrt (or dxt).
template <void (RDP::*Operation)(uint8_t, uint16_t, uint16_t, uint16_t, uint16_t)>
void tileCommand(State& state, const uint8_t*& c) {
  // The operation is a template argument, so each instance has the plain handler signature and
  // fits in the table.
  const gbi::TileFields f = gbi::decode_tile(commandWords(c));
  (state.rdp().*Operation)(f.tile, f.uls, f.ult, f.lrs, f.lrt);
}

constexpr auto loadTLUT = tileCommand<&RDP::loadTLUT>;
constexpr auto setTileSize = tileCommand<&RDP::setTileSize>;
constexpr auto loadBlock = tileCommand<&RDP::loadBlock>;
constexpr auto loadTile = tileCommand<&RDP::loadTile>;

void setTile(State& state, const uint8_t*& c) {
  const gbi::SetTileFields f = gbi::decode_set_tile(commandWords(c));
  state.rdp().setTile(f.tile, gbi::field(f.format), gbi::field(f.size), f.line, f.tmem, f.palette, f.cmt, f.cms,
                      f.maskt, f.masks, f.shiftt, f.shifts);
}

void fillRectangle(State& state, const uint8_t*& c) {
  const gbi::RectangleFields r = gbi::decode_rectangle(commandWords(c));
  state.rdp().fillRectangle(r.ulx, r.uly, r.lrx, r.lry);
}

void setFillColor(State& state, const uint8_t*& c) { state.rdp().setFillColor(w1(c)); }
void setFogColor(State& state, const uint8_t*& c) { state.rdp().setFogColor(w1(c)); }
void setBlendColor(State& state, const uint8_t*& c) { state.rdp().setBlendColor(w1(c)); }
void setEnvColor(State& state, const uint8_t*& c) { state.rdp().setEnvColor(w1(c)); }

void setPrimColor(State& state, const uint8_t*& c) {
  const gbi::PrimColorFields f = gbi::decode_prim_color(commandWords(c));
  state.rdp().setPrimColor(f.lod_fraction, f.min_level, f.rgba);
}

// The RDP keeps the command's two words whole, w1 above w0.
void setCombine(State& state, const uint8_t*& c) { state.rdp().setCombine((uint64_t{w1(c)} << 32) | w0(c)); }

void setTextureImage(State& state, const uint8_t*& c) {
  const gbi::ImageFields f = gbi::decode_image(commandWords(c));
  state.rdp().setTextureImage(gbi::field(f.format), gbi::field(f.size), f.width, f.address);
}

// The address is all that is needed: depth has no width of its own and is measured by the colour
// image's.
void setDepthImage(State& state, const uint8_t*& c) { state.rdp().setDepthImage(w1(c)); }

void setColorImage(State& state, const uint8_t*& c) {
  const gbi::ImageFields f = gbi::decode_image(commandWords(c));
  state.rdp().setColorImage(gbi::field(f.format), gbi::field(f.size), f.width, f.address);
}

// Joins the two halves of a signed 16.16 number: 0xFFFF with fraction 0x8000 makes 0xFFFF8000,
// which is -0.5. The mask is needed because readBlock can pass a fraction with another channel's
// bits still above it.
float fixed1616(uint32_t integer, uint32_t fraction) {
  return static_cast<float>(static_cast<int32_t>((integer << 16) | (fraction & 0xFFFF))) / 65536.0f;
}

// One attribute block of a raw triangle: the value, x derivative and edge derivative of
// up to four channels (integer parts and fractions in separate words).
struct AttributeBlock {
  float value[4], dx[4], de[4];
};

// Two channels share a word, the even one in the high half. In the block's 16 words the value has
// its integers at 0 and its fractions at 4, the x derivative at 2 and 6, and the edge derivative
// at 8 and 12, two words each. Words 10, 11, 14 and 15 are not read.
AttributeBlock readBlock(const uint32_t* u) {
  AttributeBlock block;
  for (int ch = 0; ch < 4; ++ch) {
    const int word = ch / 2;
    const int shift = (ch % 2 == 0) ? 16 : 0;
    block.value[ch] = fixed1616((u[word] >> shift) & 0xFFFF, u[4 + word] >> shift);
    block.dx[ch] = fixed1616((u[2 + word] >> shift) & 0xFFFF, u[6 + word] >> shift);
    block.de[ch] = fixed1616((u[8 + word] >> shift) & 0xFFFF, u[12 + word] >> shift);
  }
  return block;
}

// Where a raw triangle's vertices lie and how its attributes step to them: the three
// vertices (the major edge's ends, then the middle vertex), how far below the major
// edge's first scanline each lies, and how far across the middle vertex lies.
struct TriangleGeometry {
  float px[3], py[3], d[3], dx;

  // An attribute at a vertex from its value at the edge start and its derivatives.
  float at(float a0, float dade, float dadx, int vertex) const {
    // Vertices 0 and 1 lie on the major edge, so the edge derivative alone reaches them. Vertex 2
    // lies off it and also needs the step across.
    return a0 + dade * d[vertex] + (vertex == 2 ? dadx * dx : 0.0f);
  }
};

// The y values are signed quarter pixels and the x values signed 16.16. The casts to int16_t drop
// the opcode, level and tile bits that share u[0] with yl.
TriangleGeometry triangleGeometry(const uint32_t* u) {
  const float yh = static_cast<int16_t>(u[1]) / 4.0f;
  const float ym = static_cast<int16_t>(u[1] >> 16) / 4.0f;
  const float yl = static_cast<int16_t>(u[0]) / 4.0f;
  const float f = std::floor(yh);
  const float xl = static_cast<int32_t>(u[2]) / 65536.0f;
  const float xhBase = static_cast<int32_t>(u[4]) / 65536.0f;
  const float dxhdy = static_cast<int32_t>(u[5]) / 65536.0f;
  // The major edge's x is given at the scanline floor(yh), not at the vertex. With yh = 10.5, a
  // base of 20 and a slope of 2, the first vertex lies at 20 + 2 * 0.5 = 21.
  auto xh = [&](float y) { return xhBase + dxhdy * (y - f); };
  return {{xh(yh), xh(yl), xl}, {yh, yl, ym}, {yh - f, yl - f, ym - f}, xl - xh(ym)};
}

// The attribute blocks that follow the edges, as the opcode's low bits select them.
struct TriangleAttributes {
  bool shade = false, texture = false, depth = false;
  AttributeBlock colour{}, tex{};
  float z0 = 0, dzdx = 0, dzde = 0;
};

TriangleAttributes readTriangleAttributes(uint32_t opcode, const uint32_t* u) {
  TriangleAttributes a;
  a.shade = opcode & 4;
  a.texture = opcode & 2;
  a.depth = opcode & 1;
  // Blocks follow the eight edge words in the order shade, texture, depth, and an absent one takes
  // no room. Opcode 0x0D has shade and depth, so its depth starts at word 24; with texture as
  // well, in 0x0F, it starts at word 40.
  size_t next = 8;
  if (a.shade) {
    a.colour = readBlock(u + next);
    next += 16;
  }
  if (a.texture) {
    a.tex = readBlock(u + next);
    next += 16;
  }
  if (a.depth) {
    // Depth is signed with 31 fraction bits, so 0x40000000 becomes 0.5.
    const float scale = 1.0f / 2147483648.0f;
    a.z0 = static_cast<float>(static_cast<int32_t>(u[next])) * scale;
    a.dzdx = static_cast<float>(static_cast<int32_t>(u[next + 1])) * scale;
    a.dzde = static_cast<float>(static_cast<int32_t>(u[next + 2])) * scale;
  }
  return a;
}

// Appends the triangle's three vertices to the RDP's triangle scratch.
void appendTriangleVertices(RDP& rdp, const TriangleGeometry& g, const TriangleAttributes& a) {
  const bool perspective = rdp.otherMode.perspectiveCorrection();
  for (int v = 0; v < 3; ++v) {
    float w = 1.0f, s = 0.0f, t = 0.0f;
    if (a.texture) {
      const float si = g.at(a.tex.value[0], a.tex.de[0], a.tex.dx[0], v);
      const float ti = g.at(a.tex.value[1], a.tex.de[1], a.tex.dx[1], v);
      const float wi = g.at(a.tex.value[2], a.tex.de[2], a.tex.dx[2], v);
      // With perspective, s and t were stepped in a form already divided by depth, and dividing by
      // wi undoes that: si = 100 and wi = 200 give s = 512. Without it wi is ignored, w stays 1
      // and the scale is 1/16, so si = 160 gives 10.
      if (perspective) {
        w = 65536000.0f / wi;
        s = si / wi * 1024.0f;
        t = ti / wi * 1024.0f;
      } else {
        s = si * 1024.0f / 16384.0f;
        t = ti * 1024.0f / 16384.0f;
      }
    }
    const float z = a.depth ? g.at(a.z0, a.dzde, a.dzdx, v) : 0.0f;
    rdp.trianglePositions.insert(rdp.trianglePositions.end(), {g.px[v], g.py[v], z, w});
    rdp.triangleTexcoords.insert(rdp.triangleTexcoords.end(), {s, t});
    // Without a shade block all four channels are 0, alpha included; with one, 255 becomes 1.0.
    for (int ch = 0; ch < 4; ++ch) {
      rdp.triangleColors.push_back(a.shade ? g.at(a.colour.value[ch], a.colour.de[ch], a.colour.dx[ch], v) / 255.0f
                                           : 0.0f);
    }
  }
}

void decodeRDPTriangle(State& state, const uint8_t*& command) {
  RDP& rdp = state.rdp();
  // The scratch arrays hold one triangle at a time. Clearing keeps their capacity, so the room
  // reserved in the constructor is reused.
  rdp.rawTriangles.clear();
  rdp.trianglePositions.clear();
  rdp.triangleTexcoords.clear();
  rdp.triangleColors.clear();
  const uint32_t opcode = (w0(command) >> 24) & 0x3F;
  const uint32_t words = rdpCommandWords(opcode);
  // The command lies whole in guest memory, or in the carry buffer once completed.
  const bool carried = command == rdp.carryBuffer.data();
  uint32_t address = 0;
  // A carried command has already been gathered in host memory and needs no range check. Any other
  // must have a guest address and lie in range over its full length, as the copy below reads all
  // of it. The length counts 64-bit words, hence the 8 here and the 2 in the loop.
  const bool whole = carried || (state.commandAddress(command, address) && state.guestRangeValid(address, words * 8));
  if (opcode < 0x08 || opcode > 0x0F || !whole) {
    // Draws no triangle, yet still lets drawTriangles apply pending image and attribute changes.
    // The level count 0xFF wraps to 0 levels there.
    rdp.drawTriangles(0, nullptr, nullptr, nullptr, 0xFF, 0xFF);
    return;
  }
  // Sized for the longest form, 0x0F: 8 edge words, 16 of shade, 16 of texture and 4 of depth.
  uint32_t u[44];
  for (uint32_t i = 0; i < words * 2; ++i) {
    u[i] = commandW0(command + 4 * i);
  }
  rdp.rawTriangles.push_back(command);
  appendTriangleVertices(rdp, triangleGeometry(u), readTriangleAttributes(opcode, u));
  // The tile is in bits 16 to 18 of the first word and the level count in bits 19 to 21.
  rdp.drawTriangles(1, rdp.trianglePositions.data(), rdp.triangleTexcoords.data(), rdp.triangleColors.data(),
                    static_cast<uint8_t>((u[0] >> 16) & 7), static_cast<uint8_t>((u[0] >> 19) & 7));
}

// The two handler columns differ only for the texture rectangles, whose operands lie in different
// places.
struct RdpCommand {
  gbi::Op op;
  CommandHandler displayList;
  CommandHandler rdp;
};

const RdpCommand kRdpCommands[] = {
    {gbi::Op::TextureRectangle, displayListTextureRectangle, textureRectangleRDP},
    {gbi::Op::TextureRectangleFlip, textureRectangleFlipDL, textureRectangleFlipRDP},
    {gbi::Op::LoadSync, noOp, noOp},
    {gbi::Op::PipeSync, noOp, noOp},
    {gbi::Op::TileSync, noOp, noOp},
    {gbi::Op::FullSync, fullSync, fullSync},
    {gbi::Op::SetKeyGB, setKeyGB, setKeyGB},
    {gbi::Op::SetKeyR, setKeyR, setKeyR},
    {gbi::Op::SetConvert, setConvert, setConvert},
    {gbi::Op::SetScissor, setScissor, setScissor},
    {gbi::Op::SetPrimDepth, setPrimDepth, setPrimDepth},
    {gbi::Op::SetOtherModes, setOtherModes, setOtherModes},
    {gbi::Op::LoadTlut, loadTLUT, loadTLUT},
    {gbi::Op::SetTileSize, setTileSize, setTileSize},
    {gbi::Op::LoadBlock, loadBlock, loadBlock},
    {gbi::Op::LoadTile, loadTile, loadTile},
    {gbi::Op::SetTile, setTile, setTile},
    {gbi::Op::FillRectangle, fillRectangle, fillRectangle},
    {gbi::Op::SetFillColor, setFillColor, setFillColor},
    {gbi::Op::SetFogColor, setFogColor, setFogColor},
    {gbi::Op::SetBlendColor, setBlendColor, setBlendColor},
    {gbi::Op::SetPrimColor, setPrimColor, setPrimColor},
    {gbi::Op::SetEnvColor, setEnvColor, setEnvColor},
    {gbi::Op::SetCombine, setCombine, setCombine},
    {gbi::Op::SetTextureImage, setTextureImage, setTextureImage},
    {gbi::Op::SetDepthImage, setDepthImage, setDepthImage},
    {gbi::Op::SetColorImage, setColorImage, setColorImage},
};

}  // namespace

// Kept outside the unnamed namespace, so it can be used beyond these handlers.
void displayListTextureRectangle(State& state, const uint8_t*& command) {
  textureRectangleWith(state, command, false, true);
}

// The form chooses both the handler and the index: display lists use the opcode as it is, raw
// streams the one rdp_opcode gives. Entries not named here keep their handlers.
void installRDPCommands(GBI& gbi, bool displayListForm) {
  gbi.handlers[static_cast<uint8_t>(gbi::Op::NoOp)] = noOp;
  for (const RdpCommand& command : kRdpCommands) {
    gbi.handlers[displayListForm ? static_cast<uint8_t>(command.op) : gbi::rdp_opcode(command.op)] =
        displayListForm ? command.displayList : command.rdp;
  }
  if (!displayListForm) {
    // All eight triangle opcodes share one decoder, which reads the low three bits to find the
    // blocks present.
    for (uint32_t opcode = 0x08; opcode <= 0x0F; ++opcode) {
      gbi.handlers[opcode] = decodeRDPTriangle;
    }
  }
}

}  // namespace Vyre
