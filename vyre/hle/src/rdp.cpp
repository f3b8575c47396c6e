/*
 * Holds the state set by RDP commands and turns rectangles and triangles into draw calls of the
 * current workload. Setters for colours, tiles and modes store a value and mark a draw attribute,
 * which the next draw checks to see whether the pending call must be flushed. A draw first opens a
 * new framebuffer pair if the colour or depth image has changed, then appends its vertices and
 * widens the pair's scissor and drawn areas. Those areas later decide whether a memory read
 * overlaps something drawn. Rectangle and scissor coordinates are in quarter pixels.
 */
#include "vyre/hle/rdp.h"

#include <algorithm>
#include <cmath>

#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/float_bounds.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

// The highest byte comes first, so 0xFF800000 becomes about {1.0, 0.502, 0.0, 0.0}.
std::array<float, 4> toColor(uint32_t rgba) {
  // Each byte over 255, looked up: the colour commands come several to a draw call.
  static const std::array<float, 256> kUnit = [] {
    std::array<float, 256> unit{};
    for (uint32_t i = 0; i < 256; ++i) {
      unit[i] = static_cast<float>(i) / 255.0f;
    }
    return unit;
  }();
  return {kUnit[(rgba >> 24) & 0xFF], kUnit[(rgba >> 16) & 0xFF], kUnit[(rgba >> 8) & 0xFF], kUnit[rgba & 0xFF]};
}

// Duplicates the top entry so that later sets change only the copy. The depth counts entries and
// must be at least 1, with the live one at depth - 1. A push onto a full stack is ignored, which
// keeps the index within the array.
template <class Stack>
void pushStack(Stack& stack, int32_t& depth) {
  if (depth < RDP::kStackSize) {
    stack[depth] = stack[depth - 1];
    depth += 1;
  }
}

// The bottom entry stays: at depth 1 nothing is popped and the result is false, so callers mark an
// attribute only when a different entry has become live.
bool popStack(int32_t& depth) {
  if (depth > 1) {
    depth -= 1;
    return true;
  }
  return false;
}

}  // namespace

// The texts are indexed by the reason's value, so their order has to follow it. A reason of 6 or
// more gives the first text.
const char* flushReasonText(uint32_t reason) {
  static const char* const texts[] = {
      "No valid reason provided.",
      "The next framebuffer pair samples from this color image.",
      "The next framebuffer pair samples from this depth image.",
      "The color image was changed.",
      "The depth image was changed.",
      "All display lists were processed.",
  };
  return reason < 6 ? texts[reason] : texts[0];
}

RDP::RDP(State* owner) : lastLoadByTmem(512), state(owner) {
  for (uint32_t opcode = 0; opcode < 256; ++opcode) {
    // The length depends on the low six bits alone, so opcodes 0x08, 0x48, 0x88 and 0xC8 share one
    // entry value.
    commandWords[opcode] = static_cast<uint8_t>(rdpCommandWords(opcode & 0x3F));
  }
  // Room for one triangle: three vertices with four position floats, four colour floats and two
  // texture coordinates each.
  trianglePositions.reserve(12);
  triangleColors.reserve(12);
  triangleTexcoords.reserve(6);
  rawTriangles.reserve(1);
}

// With extended addressing on, an address with its top bit set loses only that bit, so 0x81000000
// becomes 0x01000000. Any other address keeps its low 24 bits, so 0x04123456 becomes 0x00123456.
uint32_t RDP::normalizeAddress(uint32_t address) const {
  if (state->extendedAddressing() && (address & 0x80000000u)) {
    return address - 0x80000000u;
  }
  return address & 0xFFFFFF;
}

// Setting the same image again raises no flag, so drawing goes on in the same framebuffer pair. A
// real change is only noted here; updateFramebufferPair switches pairs at the next draw.
void RDP::setColorImage(uint8_t fmt, uint8_t siz, uint16_t width, uint32_t address) {
  const ImageDescriptor image{normalizeAddress(address), fmt, siz, width};
  if (image == colorImage) {
    return;
  }
  colorImage = image;
  colorImageChanged = true;
}

void RDP::setDepthImage(uint32_t address) {
  const uint32_t normalized = normalizeAddress(address);
  if (normalized != depthImageAddress) {
    depthImageAddress = normalized;
    depthImageChanged = true;
  }
}

void RDP::setTextureImage(uint8_t fmt, uint8_t siz, uint16_t width, uint32_t address) {
  textureImage = {normalizeAddress(address), fmt, siz, width};
  state->setDrawAttribute(DrawAttribute::Texture);
}

void RDP::setTile(uint8_t tile, uint8_t fmt, uint8_t siz, uint16_t line, uint16_t tmemAddress, uint8_t palette,
                  uint8_t cmt, uint8_t cms, uint8_t maskt, uint8_t masks, uint8_t shiftt, uint8_t shifts) {
  // The mask keeps the index within 0 to 7 whatever the caller passes.
  TileDescriptor& t = tiles[tile & 7];
  t.fmt = fmt;
  t.siz = siz;
  t.line = line;
  t.tmem = tmemAddress;
  t.palette = palette;
  t.cmt = cmt;
  t.cms = cms;
  t.maskt = maskt;
  t.masks = masks;
  t.shiftt = shiftt;
  t.shifts = shifts;
  state->setDrawAttribute(DrawAttribute::Texture);
}

// Changes only the tile's bounds; the format, line, palette and wrap fields stay as setTile left
// them, and setTile in turn leaves the bounds alone.
void RDP::setTileSize(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt) {
  TileDescriptor& t = tiles[tile & 7];
  t.uls = uls;
  t.ult = ult;
  t.lrs = lrs;
  t.lrt = lrt;
  state->setDrawAttribute(DrawAttribute::Texture);
}

void RDP::setTileTextureKey(uint8_t tile, uint64_t key) {
  tileTextureKeys[tile & 7] = key;
  state->setDrawAttribute(DrawAttribute::Texture);
}

// Key 0 stands for no key, and going through the setter marks the texture attribute as well.
void RDP::clearTileTextureKey(uint8_t tile) { setTileTextureKey(tile, 0); }

void RDP::setEnvColor(uint32_t rgba) {
  envColorStack[envColorDepth - 1] = toColor(rgba);
  state->setDrawAttribute(DrawAttribute::EnvColor);
}

// The LOD values have a stack of their own but are indexed by primColorDepth, so they come and go
// with the colour. A lodFraction of 128 is stored as 0.5, and so is a minLevel of 16.
void RDP::setPrimColor(uint8_t lodFraction, uint8_t minLevel, uint32_t rgba) {
  primColorStack[primColorDepth - 1] = toColor(rgba);
  primLodStack[primColorDepth - 1][0] = static_cast<float>(lodFraction) * (1.0f / 256.0f);
  primLodStack[primColorDepth - 1][1] = static_cast<float>(minLevel) * (1.0f / 32.0f);
  state->setDrawAttribute(DrawAttribute::PrimColor);
}

void RDP::setBlendColor(uint32_t rgba) {
  blendColorStack[blendColorDepth - 1] = toColor(rgba);
  state->setDrawAttribute(DrawAttribute::BlendColor);
}

void RDP::setFogColor(uint32_t rgba) {
  fogColorStack[fogColorDepth - 1] = toColor(rgba);
  state->setDrawAttribute(DrawAttribute::FogColor);
}

void RDP::setFillColor(uint32_t value) {
  fillColorStack[fillColorDepth - 1] = value;
  state->setDrawAttribute(DrawAttribute::FillColor);
}

void RDP::setCombine(uint64_t combine) {
  combineStack[combineDepth - 1] = combine;
  state->setDrawAttribute(DrawAttribute::Combine);
}

void RDP::setOtherMode(uint32_t high, uint32_t low) {
  // The initializer takes the low word first, the reverse of the parameter order.
  otherMode = {low, high};
  state->setDrawAttribute(DrawAttribute::OtherMode);
}

void RDP::setPrimDepth(uint16_t z, uint16_t deltaZ) {
  // Only the low 15 bits of z count, so 0x7FFF becomes 1.0, while deltaZ is scaled over all 16
  // bits.
  primDepth[0] = static_cast<float>(z & 0x7FFF) * (1.0f / 32767.0f);
  primDepth[1] = static_cast<float>(deltaZ) * (1.0f / 65535.0f);
  state->setDrawAttribute(DrawAttribute::PrimDepth);
}

void RDP::setConvert(int32_t k0, int32_t k1, int32_t k2, int32_t k3, int32_t k4, int32_t k5) {
  const int32_t values[6] = {k0, k1, k2, k3, k4, k5};
  std::copy(values, values + 6, convert);
  state->setDrawAttribute(DrawAttribute::Convert);
}

// Red uses slot 0 of the key arrays and setKeyGB fills slots 1 and 2. The unnamed width operand is
// not stored.
void RDP::setKeyR(uint32_t center, uint32_t scale, uint32_t) {
  keyCenter[0] = static_cast<float>(center) / 255.0f;
  keyScale[0] = static_cast<float>(scale) / 255.0f;
  state->setDrawAttribute(DrawAttribute::Key);
}

void RDP::setKeyGB(uint32_t centerG, uint32_t scaleG, uint32_t, uint32_t centerB, uint32_t scaleB, uint32_t) {
  keyCenter[1] = static_cast<float>(centerG) / 255.0f;
  keyScale[1] = static_cast<float>(scaleG) / 255.0f;
  keyCenter[2] = static_cast<float>(centerB) / 255.0f;
  keyScale[2] = static_cast<float>(scaleB) / 255.0f;
  state->setDrawAttribute(DrawAttribute::Key);
}

// A push leaves the live value as it was and so marks nothing; a pop that removes an entry can
// change it and marks the attribute.
void RDP::pushCombine() { pushStack(combineStack, combineDepth); }
void RDP::popCombine() {
  if (popStack(combineDepth))
    state->setDrawAttribute(DrawAttribute::Combine);
}
void RDP::pushEnvColor() { pushStack(envColorStack, envColorDepth); }
void RDP::popEnvColor() {
  if (popStack(envColorDepth))
    state->setDrawAttribute(DrawAttribute::EnvColor);
}
void RDP::pushPrimColor() {
  // The two stacks share one depth. The LOD entry is pushed through a copy of it and the colour
  // push then raises the real one; passing primColorDepth to both would raise it twice.
  int32_t depth = primColorDepth;
  pushStack(primLodStack, depth);
  pushStack(primColorStack, primColorDepth);
}
void RDP::popPrimColor() {
  if (popStack(primColorDepth))
    state->setDrawAttribute(DrawAttribute::PrimColor);
}
void RDP::pushBlendColor() { pushStack(blendColorStack, blendColorDepth); }
void RDP::popBlendColor() {
  if (popStack(blendColorDepth))
    state->setDrawAttribute(DrawAttribute::BlendColor);
}
void RDP::pushFogColor() { pushStack(fogColorStack, fogColorDepth); }
void RDP::popFogColor() {
  if (popStack(fogColorDepth))
    state->setDrawAttribute(DrawAttribute::FogColor);
}
void RDP::pushFillColor() { pushStack(fillColorStack, fillColorDepth); }
void RDP::popFillColor() {
  if (popStack(fillColorDepth))
    state->setDrawAttribute(DrawAttribute::FillColor);
}
void RDP::pushScissor() {
  // The mode is copied through a temporary depth, as in pushPrimColor, so that the shared depth
  // rises only once.
  int32_t depth = scissorDepth;
  pushStack(scissorModeStack, depth);
  pushStack(scissorStack, scissorDepth);
}
void RDP::popScissor() {
  if (popStack(scissorDepth))
    state->setDrawAttribute(DrawAttribute::Scissor);
}

// Moves x right by a share of the colour image's width, 1024 being the full width and the result
// in quarter pixels. At width 320 an origin of 512 adds 512 * 320 * 4 / 1024 = 640, or 160 pixels.
// Origins from kNoOrigin up leave x alone. The width is read at the time of the call, so a later
// setColorImage does not move a scissor already stored.
int32_t RDP::applyOrigin(int32_t x, uint16_t origin) const {
  if (origin >= kNoOrigin) {
    return x;
  }
  const int64_t shift = int64_t{origin} * colorImage.width * 4 / 1024;
  return static_cast<int32_t>(static_cast<int64_t>(x) + shift);
}

void RDP::setScissor(uint8_t mode, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
  setScissorAligned(mode, ulx, uly, lrx, lry, scissorAlignment);
}

// Offsets are added first, then the origin shift, and the clamp comes last, so the limits apply to
// the final coordinates. Only the x edges have origins.
void RDP::setScissorAligned(uint8_t mode, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, const RectAlignment& a) {
  // Unlike std::clamp this is defined even when lo exceeds hi: a value above hi gives hi.
  auto clamp = [](int32_t value, int32_t lo, int32_t hi) { return hi < value ? hi : (value < lo ? lo : value); };
  const int32_t x0 = clamp(applyOrigin(ulx + a.offsetLeft, a.originLeft), a.minX, a.maxX);
  const int32_t y0 = clamp(uly + a.offsetTop, a.minY, a.maxY);
  const int32_t x1 = clamp(applyOrigin(lrx + a.offsetRight, a.originRight), a.minX, a.maxX);
  const int32_t y1 = clamp(lry + a.offsetBottom, a.minY, a.maxY);
  scissorStack[scissorDepth - 1] = FixedRect(x0, y0, x1, y1);
  scissorModeStack[scissorDepth - 1] = mode;
  scissorOriginLeft = a.originLeft;
  scissorOriginRight = a.originRight;
  state->setDrawAttribute(DrawAttribute::Scissor);
}

// The scissor rectangle already stored keeps the alignment it was computed with; the defaults
// apply to later scissors and rectangles.
void RDP::resetAlignments() {
  rectAlignment = RectAlignment{};
  scissorAlignment = RectAlignment{};
  scissorOriginLeft = scissorOriginRight = kNoOrigin;
  extendedFlags = {};
}

void RDP::setRectangleUpscale(bool flag) {
  extendedFlags.setRectangleUpscale(flag);
  state->setDrawAttribute(DrawAttribute::RdpExtendedFlags);
}

void RDP::setFilterOverride(uint32_t value) {
  extendedFlags.setFilterOverride(value);
  state->setDrawAttribute(DrawAttribute::RdpExtendedFlags);
}

void RDP::setLodScaling(bool flag) {
  extendedFlags.setLodScaling(flag);
  state->setDrawAttribute(DrawAttribute::RdpExtendedFlags);
}

void RDP::fillRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
  fillRectangleAligned(ulx, uly, lrx, lry, rectAlignment);
}

void RDP::fillRectangleAligned(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, const RectAlignment& a) {
  // Crossed corners draw nothing. Equal ones pass, because the rounding below can still give them
  // an area.
  if (lrx < ulx || lry < uly) {
    return;
  }
  // Copy and fill modes include the last pixel. An lrx of 1276, the left edge of pixel 319,
  // becomes 1279 and so reaches across that pixel.
  if (otherMode.copyOrFill()) {
    lrx |= 3;
    lry |= 3;
  }
  drawRect(ulx, uly, lrx, lry, 0, 0, 0, 0, false, a);
}

void RDP::textureRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, uint8_t tile, int16_t s, int16_t t,
                           int16_t dsdx, int16_t dtdy, bool flip) {
  textureRectangleAligned(ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy, flip, rectAlignment);
}

void RDP::textureRectangleAligned(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, uint8_t tile, int16_t s,
                                  int16_t t, int16_t dsdx, int16_t dtdy, bool flip, const RectAlignment& a) {
  DrawCall& call = state->drawCall();
  // A rectangle samples one level of one tile. The attribute is marked only on a difference, so a
  // run of rectangles with the same tile does not raise it each time.
  if (call.textureOn == 0 || call.baseTile != tile || call.levels != 1) {
    call.textureOn = 1;
    call.baseTile = tile;
    call.levels = 1;
    state->setDrawAttribute(DrawAttribute::Texture);
  }
  if (otherMode.cycleType() == CycleType::Copy) {
    lrx |= 3;
    lry |= 3;
    // In copy mode the step covers four pixels, so it is divided by four: 4096, which is 4.0 in
    // s5.10, becomes 1024, one texel per pixel.
    dsdx = static_cast<int16_t>(dsdx >> 2);
  }
  drawRect(ulx, uly, lrx, lry, s, t, dsdx, dtdy, flip, a);
}

void RDP::extendTexcoordBounds(float s, float t) {
  TexcoordBounds bounds;
  bounds.extend(s, t);
  extendTexcoordBounds(bounds);
}

// Works on the tile range of the current call, so drawRect gets here only after beginRectCall has
// prepared that call. A call without tiles changes nothing.
void RDP::extendTexcoordBounds(const TexcoordBounds& bounds) {
  const DrawCall& call = state->drawCall();
  Workload& w = state->workload();
  for (uint32_t i = 0; i < call.tileCount; ++i) {
    DrawCallTile& tile = w.drawCallTiles[call.tileStart + i];
    tile.minS = std::min(tile.minS, bounds.minS);
    tile.minT = std::min(tile.minT, bounds.minT);
    tile.maxS = std::max(tile.maxS, bounds.maxS);
    tile.maxT = std::max(tile.maxT, bounds.maxT);
  }
}

namespace {

// The texture coordinate (s10.5) reached `pixels` pixels from `start` at the rectangle's
// step (s5.10 per pixel).
int32_t rectTexcoordAt(int32_t start, int64_t pixels, int16_t step) {
  // Both terms are brought to 12 fraction bits before the shift returns them to five. From 64
  // (2.0) over 16 pixels at step 1024 (1.0): (8192 + 65536) >> 7 = 576, which is 18.0.
  return static_cast<int32_t>((int64_t{start} * 128 + pixels * 4 * step) >> 7);
}

}  // namespace

bool RDP::chargeRect(const FixedRect& rect) {
  // Charged by the pixels it covers within the scissor and the drawable square, and its
  // six recorded vertices.
  const FixedRect drawable(0, 0, kDrawableExtent, kDrawableExtent);
  const FixedRect& clip = scissor();
  // A null scissor means no clipping here, not an empty area.
  const FixedRect drawn = drawable.intersection(clip.isNull() ? rect : clip.intersection(rect));
  // The max with 0 keeps a negative extent from turning into a huge unsigned count.
  const uint64_t covered = drawn.isNull() ? 0
                                          : uint64_t(std::max<int64_t>(drawn.width(true, true), 0)) *
                                                uint64_t(std::max<int64_t>(drawn.height(true, true), 0));
  // A covered area of 320 by 240 pixels costs 1 + 76800 / 8 = 9601. The second argument is the
  // bytes for six vertices of ten floats, 240 in all. When the charge is refused, drawRect drops
  // the rectangle.
  return state->charge(1 + covered / 8, 6 * 10 * sizeof(float));
}

// Prepares the framebuffer pair, the projection and the draw call for one rectangle. The pair is
// settled first because the rest writes into the current one. The pending call is then flushed,
// since a call holds a single rect and a single pair of steps and two rectangles cannot share it.
DrawCall& RDP::beginRectCall(const FixedRect& rect, int16_t dsdx, int16_t dtdy, const RectAlignment& a) {
  updateFramebufferPair();
  state->flushDrawCall();
  FramebufferPair& pair = state->workload().currentFramebufferPair();
  // Rectangles that follow one another stay under the pair's last projection; only a change of
  // kind adds a new one.
  if (!pair.lastProjectionIs(0, ProjectionType::Rectangle)) {
    pair.addProjection(0, ProjectionType::Rectangle);
  }
  const FixedRect& sc = scissor();
  if (!sc.isNull()) {
    pair.scissorArea.merge(sc);
    // Only the part inside the scissor counts as drawn, and the depth area grows only when the
    // mode updates depth. checkFramebufferPairRead relies on both areas.
    const FixedRect c = sc.intersection(rect);
    if (!c.isNull()) {
      pair.drawColorArea.merge(c);
      if (otherMode.depthUpdate()) {
        pair.drawDepthArea.merge(c);
      }
    }
  }
  const bool changed = state->flushOnAttributeChange();
  DrawCall& call = state->drawCall();
  call.minWorldMatrix = call.maxWorldMatrix = 0;
  call.dsdx = dsdx;
  call.dtdy = dtdy;
  call.rect = rect;
  call.rectOrigin[0] = a.originLeft;
  call.rectOrigin[1] = a.originRight;
  if (changed) {
    state->updateDrawCall();
  }
  return call;
}

void RDP::extendRectTexcoordBounds(const FixedRect& rect, int16_t s, int16_t t, int16_t dsdx, int16_t dtdy, bool flip,
                                   float tOffset) {
  // Only the part of the rectangle inside the scissor samples.
  const FixedRect c = scissor().intersection(rect);
  if (c.isNull()) {
    return;
  }
  // Distances in pixels from the rectangle's upper left corner to the two corners of its visible
  // part. If the rectangle starts at pixel 10 and the scissor at pixel 30, dx0 is 20, so s
  // starting at 0 with step 1024 begins at 20.0. When flipped, s follows the rows and t the
  // columns, hence the swapped distances.
  const int64_t dx0 = c.left(true) - rect.left(true), dy0 = c.top(true) - rect.top(true);
  const int64_t dx1 = c.right(true) - rect.left(true), dy1 = c.bottom(true) - rect.top(true);
  extendTexcoordBounds(static_cast<float>(rectTexcoordAt(s, flip ? dy0 : dx0, dsdx)) / 32.0f,
                       static_cast<float>(rectTexcoordAt(t, flip ? dx0 : dy0, dtdy)) / 32.0f + tOffset);
  extendTexcoordBounds(static_cast<float>(rectTexcoordAt(s, flip ? dy1 : dx1, dsdx)) / 32.0f,
                       static_cast<float>(rectTexcoordAt(t, flip ? dx1 : dy1, dtdy)) / 32.0f + tOffset);
}

void RDP::drawRect(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int16_t s, int16_t t, int16_t dsdx, int16_t dtdy,
                   bool flip, const RectAlignment& a) {
  // Copy and fill start on whole pixels, so 43 drops to 40. This precedes the offsets, so a
  // fraction in an offset is kept.
  if (otherMode.copyOrFill()) {
    ulx &= ~3;
    uly &= ~3;
  }
  ulx += a.offsetLeft;
  uly += a.offsetTop;
  lrx += a.offsetRight;
  lry += a.offsetBottom;
  lrx = applyOrigin(lrx, a.originRight);
  ulx = applyOrigin(ulx, a.originLeft);
  const FixedRect rect(ulx, uly, lrx, lry);
  // Empty and refused rectangles leave before anything is flushed or appended.
  if (rect.isEmpty() || !chargeRect(rect)) {
    return;
  }
  DrawCall& call = beginRectCall(rect, dsdx, dtdy, a);

  // Two triangles over the rectangle, their corners placed by the shaders.
  Workload& w = state->workload();
  // The order is upper left, upper right, lower left, then lower right, upper right, lower left.
  // The texture coordinates below have to follow it.
  static const float corners[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, -1}};
  for (const auto& corner : corners) {
    w.rectPositions.insert(w.rectPositions.end(), {corner[0], corner[1], 0.0f, 1.0f});
    w.rectColors.insert(w.rectColors.end(), {0.0f, 0.0f, 0.0f, 0.0f});
  }
  const int64_t width = rect.width(true, true);
  const int64_t height = rect.height(true, true);
  const int32_t sEnd = rectTexcoordAt(s, flip ? height : width, dsdx);
  const int32_t tEnd = rectTexcoordAt(t, flip ? width : height, dtdy);
  // When the top edge lies partway into a pixel, t moves on by one row's step. The shift by 5
  // turns s5.10 into s10.5, so a dtdy of 1024 gives 32 and then 1.0 texel.
  const float tOffset = (uly & 3) != 0 ? static_cast<float>(dtdy >> 5) / 32.0f : 0.0f;
  const float s0 = s / 32.0f, s1 = static_cast<float>(sEnd) / 32.0f;
  const float t0 = t / 32.0f + tOffset, t1 = static_cast<float>(tEnd) / 32.0f + tOffset;
  // Flipped, t runs across and s runs down: the upper right corner takes (s0, t1) and the lower
  // left (s1, t0).
  if (flip) {
    w.rectTexcoords.insert(w.rectTexcoords.end(), {s0, t0, s0, t1, s1, t0, s1, t1, s0, t1, s1, t0});
  } else {
    w.rectTexcoords.insert(w.rectTexcoords.end(), {s0, t0, s1, t0, s0, t1, s1, t1, s1, t0, s0, t1});
  }
  call.triangleCount += 2;
  const FixedRect& sc = scissor();
  // Unclipped, the two end corners bound all that is sampled. Otherwise the bounds come from the
  // visible part, so that hidden texels do not widen them.
  if (sc.isNull() || sc.contains(rect)) {
    extendTexcoordBounds(s0, t0);
    extendTexcoordBounds(s1, t1);
  } else {
    extendRectTexcoordBounds(rect, s, t, dsdx, dtdy, flip, tOffset);
  }
}

// Appends triangles whose vertices are already computed, with four position, two texture and four
// colour floats each. A count of 0 still applies pending image and attribute changes but reads no
// arrays, so null pointers are allowed then.
void RDP::drawTriangles(uint32_t count, const float* positions, const float* texcoords, const float* colors,
                        uint8_t tile, uint8_t levelCount) {
  DrawCall& call = state->drawCall();
  // levelCount is one less than the number of levels; 0xFF wraps round to 0 levels.
  const uint8_t levels = static_cast<uint8_t>(levelCount + 1);
  if (call.textureOn == 0 || call.baseTile != tile || call.levels != levels) {
    call.textureOn = 1;
    call.baseTile = tile;
    call.levels = levels;
    state->setDrawAttribute(DrawAttribute::Texture);
  }
  updateFramebufferPair();
  Workload& w = state->workload();
  // A change of projection kind flushes the pending call first, so its triangles stay under the
  // old projection.
  if (!w.currentFramebufferPair().lastProjectionIs(0, ProjectionType::Triangle)) {
    state->flushDrawCall();
    w.currentFramebufferPair().addProjection(0, ProjectionType::Triangle);
  }
  const bool changed = state->flushOnAttributeChange();
  call.minWorldMatrix = call.maxWorldMatrix = 0;
  if (changed) {
    state->updateDrawCall();
  }
  const uint32_t vertexCount = count * 3;
  // Charged before any insert, so a refusal leaves the three vertex arrays in step with each
  // other. One triangle costs 2 units and 120 bytes.
  if (!state->charge(2 * uint64_t{count}, uint64_t{vertexCount} * 10 * sizeof(float))) {
    return;
  }
  w.rectPositions.insert(w.rectPositions.end(), positions, positions + vertexCount * 4);
  w.rectTexcoords.insert(w.rectTexcoords.end(), texcoords, texcoords + vertexCount * 2);
  w.rectColors.insert(w.rectColors.end(), colors, colors + vertexCount * 4);
  call.triangleCount += count;
  const FixedRect& sc = scissor();
  if (sc.isNull() || vertexCount == 0) {
    return;
  }
  FramebufferPair& pair = w.currentFramebufferPair();
  pair.scissorArea.merge(sc);
  FixedRect box;
  for (uint32_t v = 0; v < vertexCount; ++v) {
    const double x = positions[v * 4], y = positions[v * 4 + 1];
    box.ulx = std::min(box.ulx, saturatingInt(x * 4.0));
    box.uly = std::min(box.uly, saturatingInt(y * 4.0));
    // Right and bottom round up to whole pixels, so x = 10.3 gives 11 * 4 = 44 and the partly
    // covered pixel counts as drawn.
    box.lrx = std::max(box.lrx, saturatingInt(std::ceil(x) * 4.0));
    box.lry = std::max(box.lry, saturatingInt(std::ceil(y) * 4.0));
  }
  const FixedRect c = sc.intersection(box);
  if (!c.isNull()) {
    pair.drawColorArea.merge(c);
    if (otherMode.depthUpdate()) {
      pair.drawDepthArea.merge(c);
    }
  }
}

// Runs before a draw adds its vertices and returns at once if neither image changed. The pending
// call is flushed before the pair because it belongs to the old one, and only then does the new
// pair begin. If both images changed, the colour image is the reason given.
void RDP::updateFramebufferPair() {
  if (!colorImageChanged && !depthImageChanged) {
    return;
  }
  state->flushDrawCall();
  state->flushFramebufferPair(colorImageChanged ? ColorImageChanged : DepthImageChanged);
  state->workload().beginFramebufferPair(colorImage.address, colorImage.fmt, colorImage.siz, colorImage.width,
                                         depthImageAddress);
  colorImageChanged = depthImageChanged = false;
  state->setDrawAttribute(DrawAttribute::FramebufferPairChange);
}

// Ends the current pair if the bytes from start up to, but not including, end overlap what it has
// drawn. Raising a changed flag makes the next draw open a new pair even though the image is the
// same.
void RDP::checkFramebufferPairRead(uint32_t start, uint32_t end) {
  Workload& w = state->workload();
  FramebufferPair& p = w.currentFramebufferPair();
  if (p.drawColorArea.isEmpty()) {
    return;
  }
  // Compares whole rows, whatever columns were drawn. With 640-byte rows, an area over rows 10 to
  // 20 spans bytes 6400 to 12800 from the image's start.
  auto overlaps = [start, end](uint32_t address, uint32_t rowBytes, const FixedRect& area) {
    const int64_t top = area.top(false), bottom = area.bottom(true);
    const int64_t areaStart = int64_t{address} + int64_t{rowBytes} * top;
    const int64_t areaEnd = areaStart + (bottom - top) * rowBytes;
    return int64_t{start} < areaEnd && int64_t{end} > areaStart;
  };
  // The size code counts up from 4 bits per pixel, so a width of 320 gives 160 bytes at code 0 and
  // 640 at code 2.
  const uint32_t colorRowBytes = (uint32_t{p.colorWidth} << p.colorSize) >> 1;
  if (overlaps(p.colorAddress, colorRowBytes, p.drawColorArea)) {
    colorImageChanged = true;
  } else if (p.depthWrite && !p.drawDepthArea.isEmpty() &&
             overlaps(p.depthAddress, uint32_t{p.colorWidth} * 2, p.drawDepthArea)) {
    depthImageChanged = true;
  } else {
    return;
  }
  state->flushDrawCall();
  state->flushFramebufferPair(colorImageChanged ? SamplesColorImage : SamplesDepthImage);
}

// Brings each stack back to one cleared entry, the least depth the setters can index. The images,
// tiles and texture keys are not touched.
void RDP::reset() {
  combineDepth = envColorDepth = primColorDepth = blendColorDepth = fogColorDepth = fillColorDepth = scissorDepth = 1;
  otherMode = {};
  combineStack[0] = 0;
  envColorStack[0] = primColorStack[0] = primLodStack[0] = blendColorStack[0] = fogColorStack[0] = {};
  primDepth[0] = primDepth[1] = 0.0f;
  fillColorStack[0] = 0;
  std::fill(std::begin(keyCenter), std::end(keyCenter), 0.0f);
  std::fill(std::begin(keyScale), std::end(keyScale), 0.0f);
  std::fill(std::begin(convert), std::end(convert), 0);
  // Starts with the whole drawable square open, so drawing is not clipped away before the first
  // scissor command.
  scissorStack[0] = FixedRect(0, 0, kDrawableExtent, kDrawableExtent);
  scissorModeStack[0] = 0;
  carryHeld = carryMissing = 0;
  resetAlignments();
}

}  // namespace Vyre
