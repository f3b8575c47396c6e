/*
 * Holds the geometry state that display list commands build up: matrix, viewport and mode stacks,
 * lights, fog and texture settings. Commands pass segmented addresses, which are resolved through
 * the segment table and read by way of the state; if a read fails, the command leaves things as
 * they were. Changes raise flags or draw attributes, so that derived data is rebuilt only when
 * needed. The top of each stack is at depth - 1 and depths never fall below one, which requires
 * reset to run before other commands. setGBI has to supply the parameter bits before matrix can
 * interpret its flags.
 */
#include "vyre/hle/rsp.h"

#include <cmath>
#include <cstring>

#include "recomp/rdram.h"
#include "vyre/hle/gbi.h"
#include "vyre/hle/state.h"

namespace Vyre {

RSP::RSP(State* owner) : state(owner) {}

Workload& RSP::workload() const { return state->workload(); }

namespace {

// Segment resolution: with extended addressing, addresses with bit 31 set are physical
// addresses plus 0x80000000 and keep their alignment; others are masked with `mask`.
uint32_t resolveWithMask(uint32_t segmented, const std::array<uint32_t, 16>& segments, bool extended, uint32_t mask) {
  if (extended && (segmented & 0x80000000u)) {
    return segmented - 0x80000000u;
  }
  // The top byte's low four bits choose the segment, and the lower 24 bits are the offset. With
  // segment 6 at 0x200000, the address 0x06001234 gives 0x201234, which the 8-byte mask turns into
  // 0x201230.
  const uint32_t a = (segmented & 0xFFFFFF) + segments[(segmented >> 24) & 0xF];
  // A segment base may itself be an extended address, so the sum is tested again.
  if (extended && (a & 0x80000000u)) {
    return a - 0x80000000u;
  }
  return a & mask;
}

}  // namespace

// Clears the low three bits, for 8-byte alignment, unless extended addressing applies.
uint32_t RSP::resolveAddress(uint32_t segmented) const {
  return resolveWithMask(segmented, segments, state->extendedAddressing(), 0xFFFFF8);
}

// Like resolveAddress, but rounds down only to four bytes.
uint32_t RSP::resolveAddress4(uint32_t segmented) const {
  return resolveWithMask(segmented, segments, state->extendedAddressing(), 0xFFFFFC);
}

// Neither masks nor aligns the result, and an extended address keeps its 0x80000000 bit, which the
// other two remove.
uint32_t RSP::resolveAddressRaw(uint32_t segmented) const {
  if (state->extendedAddressing() && (segmented & 0x80000000u)) {
    return segmented;
  }
  return (segmented & 0xFFFFFF) + segments[(segmented >> 24) & 0xF];
}

// Decodes a 64-byte fixed-point matrix. If the memory can't be read, m is left as it was.
bool RSP::readMatrix(uint32_t address, Matrix4& m) const {
  const uint8_t* record = state->guestRead(resolveAddress(address), 64);
  if (record == nullptr) {
    return false;
  }
  m = decodeFixedMatrix(record);
  return true;
}

void RSP::matrix(uint32_t address, uint8_t params) {
  Matrix4 m;
  if (!readMatrix(address, m)) {
    return;
  }
  const uint32_t physical = resolveAddress(address);
  // The projection path ignores the push flag; that stack grows only through pushProjection.
  if (params & projectionBit) {
    const int n = projectionDepth - 1;
    if (params & loadBit) {
      projectionStack[n] = m;
      // Beside the full matrix, its view and projection parts are tracked separately. A loaded
      // matrix that combines both is split; any other counts wholly as projection, with an
      // identity view.
      if (isCombinedProjection(m)) {
        const ProjectionSplit split = splitProjection(m);
        projectionView[n] = split.view;
        projectionPure[n] = split.projection;
      } else {
        projectionPure[n] = m;
        projectionView[n] = identity4();
      }
    } else {
      // The new matrix goes on the left, so it applies to a vertex before those already on the
      // stack.
      projectionStack[n] = multiply(m, projectionStack[n]);
      // An affine matrix is taken to move the camera and goes into the view part; a non-affine
      // one, or an identity, goes into the projection part.
      if (!isAffine(m) || isIdentity(m)) {
        projectionPure[n] = multiply(m, projectionPure[n]);
      } else {
        projectionView[n] = multiply(m, projectionView[n]);
      }
    }
    projectionSegmentedAddress[n] = address;
    projectionPhysicalAddress[n] = physical;
    projectionChanged = 1;
    inverseValid = 0;
  } else {
    // With the stack full, the push is skipped, but the matrix is still loaded or multiplied, so
    // it changes the current top instead of a copy.
    if ((params & pushBit) && modelViewDepth < kModelViewStackSize) {
      modelViewDepth += 1;
      modelViewStack[modelViewDepth - 1] = modelViewStack[modelViewDepth - 2];
    }
    Matrix4& top = modelViewStack[modelViewDepth - 1];
    top = (params & loadBit) ? m : multiply(m, top);
    modelViewSegmentedAddress[modelViewDepth - 1] = address;
    modelViewPhysicalAddress[modelViewDepth - 1] = physical;
  }
  modelViewProjectionDirty = 1;
}

void RSP::popMatrix(uint32_t count) {
  // The count comes from the command; more pops than entries only empty the stack.
  const uint32_t pops = std::min<uint32_t>(count, static_cast<uint32_t>(modelViewDepth - 1));
  // At depth 3 a count of 10 pops two entries. If nothing is popped the top is unchanged, and so
  // is the need to recompute.
  if (pops > 0) {
    modelViewDepth -= static_cast<int32_t>(pops);
    modelViewProjectionDirty = 1;
  }
}

// Replaces the combined matrix directly, without going through the stacks. Clearing the dirty flag
// keeps it from being recomputed over; the next matrix command or pop that sets the flag ends the
// override.
void RSP::forceMatrix(uint32_t address) {
  if (!readMatrix(address, modelViewProjection)) {
    return;
  }
  modelViewProjectionDirty = 0;
  modelViewProjectionForced = 1;
}

void RSP::insertMatrixElement(uint16_t offset, uint32_t value) {
  // Adding 0x80 modulo 65536 lines the three targets up from zero: offsets from 0xFF80 reach the
  // model-view matrix, from 0xFFC0 the projection, and from 0 the combined one. Offset 0x24
  // becomes 0xA4, so it is byte 0x24 of the combined matrix: a fraction, elements 2 and 3, in row
  // 0.
  uint32_t o = (offset + 0x80u) & 0xFFFF;
  Matrix4* target;
  if (o >= 0xC0) {
    return;
  } else if (o >= 0x80) {
    target = &modelViewProjection;
    modelViewProjectionForced = 1;
    o -= 0x80;
  } else if (o >= 0x40) {
    target = &projectionStack[projectionDepth - 1];
    projectionChanged = 1;
    inverseValid = 0;
    o -= 0x40;
  } else {
    target = &modelViewStack[modelViewDepth - 1];
  }
  // A fixed-point matrix stores its sixteen integer halves in the first 32 bytes and the matching
  // fractions in the next 32.
  const bool integerPart = o < 0x20;
  if (!integerPart) {
    o -= 0x20;
  }
  const uint32_t h = o / 2;
  const uint16_t halves[2] = {static_cast<uint16_t>(value >> 16), static_cast<uint16_t>(value)};
  for (uint32_t k = 0; k < 2; ++k) {
    const uint32_t element = h + k;
    // A word written at the last element has a second half beyond the matrix, which is dropped.
    if (element >= 16) {
      break;
    }
    const int row = static_cast<int>(element / 4);
    const int column = static_cast<int>(element % 4);
    if (integerPart) {
      writeMatrixInteger(*target, row, column, static_cast<int16_t>(halves[k]));
    } else {
      writeMatrixFraction(*target, row, column, halves[k]);
    }
  }
}

// Model-view times projection, both from the top of their stacks. This also ends a forced matrix.
void RSP::computeModelViewProjection() {
  modelViewProjection = multiply(modelViewStack[modelViewDepth - 1], projectionStack[projectionDepth - 1]);
  modelViewProjectionDirty = 0;
  modelViewProjectionForced = 0;
}

void RSP::setViewport(uint32_t address) { loadViewport(address, viewportOrigin, viewportOffsetX, viewportOffsetY); }

void RSP::loadViewport(uint32_t address, uint16_t origin, int16_t offsetX, int16_t offsetY) {
  const uint8_t* record = state->guestRead(resolveAddress(address), 16);
  if (record == nullptr) {
    return;
  }
  auto s16 = [record](uint32_t offset) { return static_cast<int16_t>(recomp::guest_half(record, offset)); };
  Viewport& v = viewportStack[viewportDepth - 1];
  // x and y are in quarter pixels, so a stored 640 is a scale of 160; z is divided by 1024.
  v.scale[0] = s16(0) / 4.0f;
  v.scale[1] = s16(2) / 4.0f;
  v.scale[2] = s16(4) / 1024.0f;
  // The offsets are added before the division, so they too are in quarter pixels.
  v.translate[0] = static_cast<float>(state->rdp().applyOrigin(s16(8), origin) + offsetX) / 4.0f;
  v.translate[1] = static_cast<float>(s16(10) + offsetY) / 4.0f;
  v.translate[2] = s16(12) / 1024.0f;
  lastViewportOrigin = origin;
  viewportChanged = 1;
}

void RSP::setLight(uint8_t index, uint32_t address) {
  if (index >= kLightCount) {
    return;
  }
  const uint8_t* record = state->guestRead(resolveAddress(address), 16);
  if (record == nullptr) {
    return;
  }
  // The record is kept in guest byte order, which is why setLightColor writes through the guest
  // accessor.
  std::memcpy(lights[index].data(), record, 16);
  lightsChanged = 1;
}

void RSP::setLightColor(uint8_t index, uint32_t rgba) {
  if (index >= kLightCount) {
    return;
  }
  // The colour is stored twice in a light record, and both copies are kept equal; the rest of the
  // record is unchanged.
  recomp::set_guest_word(lights[index].data(), 0, rgba);
  recomp::set_guest_word(lights[index].data(), 4, rgba);
  lightsChanged = 1;
}

void RSP::setLightCount(uint8_t count) {
  // lights[lightCount] is the ambient light, so at most seven lights precede it.
  lightCount = std::min<uint32_t>(count, kLightCount - 1);
  lightsChanged = 1;
}

void RSP::setLookAt(bool y, uint32_t address) {
  const uint8_t* record = state->guestRead(resolveAddress(address), 16);
  if (record == nullptr) {
    return;
  }
  Float4 v{static_cast<float>(static_cast<int8_t>(recomp::guest_byte(record, 8))),
           static_cast<float>(static_cast<int8_t>(recomp::guest_byte(record, 9))),
           static_cast<float>(static_cast<int8_t>(recomp::guest_byte(record, 10))), 0.0f};
  // A zero vector is stored as it is, since normalising it would divide by zero. A direction of
  // (0, 127, 0) becomes (0, 1, 0).
  if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    v = {v.x / length, v.y / length, v.z / length, 0.0f};
  }
  (y ? lookAtY : lookAtX) = v;
  lookAtChanged = 1;
}

// Takes the vectors as given; unlike setLookAt it doesn't normalise them.
void RSP::setLookAtVectors(const Float4& x, const Float4& y) {
  lookAtX = x;
  lookAtY = y;
  lookAtChanged = 1;
}

void RSP::setFog(int16_t multiplier, int16_t offset) {
  fogMultiplier = multiplier;
  fogOffset = offset;
  fogChanged = 1;
}

void RSP::setGeometryMode(uint32_t value) {
  geometryModeStack[geometryModeDepth - 1].word |= value;
  state->setDrawAttribute(DrawAttribute::GeometryMode);
}

void RSP::clearGeometryMode(uint32_t value) {
  geometryModeStack[geometryModeDepth - 1].word &= ~value;
  state->setDrawAttribute(DrawAttribute::GeometryMode);
}

void RSP::modifyGeometryMode(uint32_t keep, uint32_t set) {
  uint32_t& top = geometryModeStack[geometryModeDepth - 1].word;
  // keep names the bits that survive, the reverse of clearGeometryMode's argument; bits in set win
  // over both.
  top = (top & keep) | set;
  state->setDrawAttribute(DrawAttribute::GeometryMode);
}

// The RDP holds its own copy of this mode, so this must follow every change to the top entry, pops
// included. A push needs no call, as the new top equals the old.
void RSP::handOtherModeToRDP() {
  const OtherMode& top = otherMode();
  state->rdp().setOtherMode(top.high, top.low);
}

void RSP::setOtherMode(uint32_t high, uint32_t low) {
  otherModeStack[otherModeDepth - 1] = {low, high};
  handOtherModeToRDP();
}

namespace {

// The bit range [shift, shift + length) of a 32-bit word; lengths and shifts past the
// word select only the bits that exist.
uint32_t fieldMask(uint32_t length, uint32_t shift) {
  if (shift >= 32 || length == 0) {
    return 0;
  }
  // A shift by 64 would be undefined, hence the separate case for long lengths. A length of 2 at
  // shift 20 gives 0x300000; 40 at shift 8 runs past the word and gives 0xFFFFFF00.
  const uint64_t ones = length >= 64 ? ~uint64_t{0} : ((uint64_t{1} << length) - 1);
  return static_cast<uint32_t>(ones << shift);
}

}  // namespace

void RSP::setOtherModeHigh(uint32_t length, uint32_t shift, uint32_t data) {
  uint32_t& high = otherModeStack[otherModeDepth - 1].high;
  // data is expected to be in position already. It isn't masked, so bits outside the field would
  // be set as well.
  high = (high & ~fieldMask(length, shift)) | data;
  handOtherModeToRDP();
}

void RSP::setOtherModeLow(uint32_t length, uint32_t shift, uint32_t data) {
  uint32_t& low = otherModeStack[otherModeDepth - 1].low;
  low = (low & ~fieldMask(length, shift)) | data;
  handOtherModeToRDP();
}

void RSP::setTexture(uint8_t tile, uint8_t level, uint8_t on, uint16_t scaleS, uint16_t scaleT) {
  textureTile = tile;
  // level is the highest level number, so zero means one level.
  textureLevels = static_cast<uint8_t>(level + 1);
  textureOn = on;
  textureScaleS = scaleS;
  textureScaleT = scaleT;
}

void RSP::setRspValue(uint32_t value) {
  rspValue = value;
  state->setDrawAttribute(DrawAttribute::RspValue);
}

void RSP::setNoNearClipping(bool flag) {
  if (static_cast<uint8_t>(flag) != noNearClipping) {
    // Draws gathered so far belong to the old setting, so they are flushed before it changes, and
    // only if it really does.
    state->flushDrawCall();
    noNearClipping = flag;
  }
}

// The flag bits differ between microcode families, so they are looked up once here and matrix
// tests its params against the stored values.
void RSP::setGBI(const GBI& family) {
  noNearClipping = family.flags.noNearClipping;
  cullBothMask = family.constant(GBIConstant::CullBoth);
  cullFrontMask = family.constant(GBIConstant::CullFront);
  projectionBit = family.constant(GBIConstant::MatrixProjection);
  loadBit = family.constant(GBIConstant::MatrixLoad);
  pushBit = family.constant(GBIConstant::MatrixPush);
  smoothMask = family.constant(GBIConstant::ShadingSmooth);
}

namespace {

// Duplicates the top entry, so a push changes nothing visible until the copy is modified. A full
// stack is left alone and returns false. The depth has to be at least one.
template <class Array>
bool pushEntry(Array& stack, int32_t& depth, int32_t limit) {
  if (depth >= limit) {
    return false;
  }
  stack[depth] = stack[depth - 1];
  depth += 1;
  return true;
}

}  // namespace

void RSP::pushProjection() {
  if (projectionDepth >= kStackSize) {
    return;
  }
  const int n = projectionDepth;
  // The parallel stacks have to grow together. The inverse is copied as well, so inverseValid
  // still holds for the new top and no change needs to be flagged.
  for (auto* array : {&projectionView, &projectionPure, &projectionStack, &projectionInverse}) {
    (*array)[n] = (*array)[n - 1];
  }
  projectionSegmentedAddress[n] = projectionSegmentedAddress[n - 1];
  projectionPhysicalAddress[n] = projectionPhysicalAddress[n - 1];
  projectionDepth += 1;
}

void RSP::popProjection() {
  // The last entry is never popped. A different matrix comes to the top, so the combined matrix
  // and the inverse are both out of date.
  if (projectionDepth > 1) {
    projectionDepth -= 1;
    modelViewProjectionDirty = 1;
    projectionChanged = 1;
    inverseValid = 0;
  }
}

void RSP::pushViewport() { pushEntry(viewportStack, viewportDepth, kStackSize); }

void RSP::popViewport() {
  if (viewportDepth > 1) {
    viewportDepth -= 1;
    viewportChanged = 1;
  }
}

void RSP::pushGeometryMode() { pushEntry(geometryModeStack, geometryModeDepth, kStackSize); }

void RSP::popGeometryMode() {
  if (geometryModeDepth > 1) {
    geometryModeDepth -= 1;
    state->setDrawAttribute(DrawAttribute::GeometryMode);
  }
}

void RSP::pushOtherMode() { pushEntry(otherModeStack, otherModeDepth, kStackSize); }

void RSP::popOtherMode() {
  if (otherModeDepth > 1) {
    otherModeDepth -= 1;
    handOtherModeToRDP();
  }
}

// Compares a loaded vertex with the command's value; the branch is taken when the vertex is
// nearer. Forcing overrides even an invalid slot, while a slot or index out of range means no
// branch.
bool RSP::branchTaken(uint16_t vertex, bool depth, uint32_t value) const {
  if (state->enhancementConfiguration().forceBranch || forceBranch) {
    return true;
  }
  if (vertex >= kVertexCount) {
    return false;
  }
  const Workload& w = workload();
  // The slot holds an index into the workload's vertex arrays, which may be shorter than the index
  // implies, so each array's size is checked before use.
  const uint32_t v = vertexIndices[vertex];
  if (depth) {
    if (v >= w.vertexPosScr.size()) {
      return false;
    }
    // The value is 16.16 fixed point and is compared with screen depth scaled to 1024: 0x02000000
    // is 512, so the branch is taken for a z below 0.5.
    return static_cast<float>(value) * (1.0f / 65536.0f) > w.vertexPosScr[v].z * 1024.0f;
  }
  if (v >= w.vertexPosTf.size()) {
    return false;
  }
  return static_cast<float>(value) > w.vertexPosTf[v].w;
}

void RSP::takeBranch(uint32_t address, const uint8_t*& command) const {
  const uint32_t target = resolveAddress(address);
  if (state->guestRead(target, 8) == nullptr) {
    return;
  }
  // The pointer is left one 8-byte command before the target, so that stepping to the next command
  // lands on it. With an unreadable target it doesn't move, and the list carries on after the
  // branch.
  command = state->rdramAt(target) - 8;
}

void RSP::branchW(uint32_t address, uint16_t vertex, uint32_t value, const uint8_t*& command) {
  if (branchTaken(vertex, false, value)) {
    takeBranch(address, command);
  }
}

void RSP::branchZ(uint32_t address, uint16_t vertex, uint32_t value, const uint8_t*& command) {
  if (branchTaken(vertex, true, value)) {
    takeBranch(address, command);
  }
}

void RSP::reset() {
  // A depth of one means just the base entry. Most stacks clear only that entry, because a push
  // overwrites the next one before it is used.
  modelViewDepth = projectionDepth = viewportDepth = otherModeDepth = geometryModeDepth = 1;
  modelViewStack = {};
  projectionView[0] = projectionPure[0] = projectionStack[0] = projectionInverse[0] = Matrix4{};
  modelViewProjection = {};
  viewportStack[0] = Viewport{{0, 0, 0}, {0, 0, 0}};
  modelViewSegmentedAddress = {};
  modelViewPhysicalAddress = {};
  projectionSegmentedAddress = {};
  projectionPhysicalAddress = {};
  segments = {};
  vertices = {};
  vertexIndices = {};
  usedVertices.reset();
  loadedVertices.reset();
  lights = {};
  lookAtX = lookAtY = Float4{};
  lightCount = 0;
  projectionIndex = worldIndex = fogIndex = lightIndex = lookAtIndex = 0;
  lightCountStamp = 0;
  fogRecord = lightRecord = lightRecordCount = lookAtRecord = 0;
  colorTableAddress = 0;
  // Fog and look-at start out marked as changed, unlike lights, viewport and projection, which
  // wait for a command to set them.
  fogChanged = 1;
  lightsChanged = 0;
  lookAtChanged = 1;
  projectionChanged = inverseValid = viewportChanged = 0;
  modelViewProjectionDirty = modelViewProjectionForced = 0;
  currentProjectionGroup = -1;
  otherModeStack[0] = {0x00000000, 0x00080CFF};
  geometryModeStack[0] = GeometryMode{GeometryMode::kResetValue};
  textureTile = textureLevels = textureOn = 0;
  textureScaleS = textureScaleT = 0;
  fogMultiplier = fogOffset = 0.0f;
  resetExtended();
}

// Clears only the extended state, so it can also be used on its own without losing matrices,
// lights or modes.
void RSP::resetExtended() {
  viewportOrigin = kNoOrigin;
  viewportOffsetX = viewportOffsetY = 0;
  vertexTestMode = 0;
  vertexTestIndex = 0;
  lastViewportOrigin = kNoOrigin;
  modelViewGroups.reset();
  projectionGroups.reset();
  forceBranch = 0;
}

}  // namespace Vyre
