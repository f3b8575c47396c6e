/*
 * Holds the state that display list commands change and turns it into recorded work. Commands mark
 * attributes as changed; a flush stores the pending draw call in the current framebuffer pair, and
 * an update then copies the marked RSP and RDP values into the next call. Closing a pair tells the
 * framebuffer tracker what was drawn, and framebuffers the CPU changed are uploaded at the start
 * of a list. Guest addresses are range-checked, and faults are reported with limits per task.
 */
#include "vyre/hle/state.h"

#include <cmath>
#include <cstdio>

#include "recomp/rdram.h"
#include "vyre/hle/combiner_analysis.h"
#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/gbi.h"

namespace Vyre {

namespace {

// A fault of the guest's lists is the game's, not the player's to answer: its report
// goes to standard error, once per task, and never to a message box, which the Gfx
// Thread would wait on with every task that brings the fault again.
void printReport(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
}

}  // namespace

State::State(uint8_t* rdram, uint32_t rdramSize, uint32_t* miInterruptRegister, void (*checkInterrupts)())
    : rdram_(rdram),
      rdramSize_(rdramSize),
      miInterruptRegister_(miInterruptRegister),
      checkInterrupts_(checkInterrupts) {
  // The state starts with a ring of its own, so workloads can be recorded before setup() supplies
  // a shared one.
  ownRing_ = std::make_unique<WorkloadRing>();
  ring_ = ownRing_.get();
  displayListStack_.reserve(64);
  rsp_ = std::make_unique<RSP>(this);
  rdp_ = std::make_unique<RDP>(this);
  rsp_->reset();
  rdp_->reset();
  resetDrawCall();
}

State::~State() = default;

void State::setSampleCount() {
  // The index is the base-two logarithm of the sample count, so 8 samples give 3. Another count
  // leaves the previous index in place.
  switch (userConfiguration().msaaSampleCount()) {
    case 1:
      sampleCountIndex_ = 0;
      break;
    case 2:
      sampleCountIndex_ = 1;
      break;
    case 4:
      sampleCountIndex_ = 2;
      break;
    case 8:
      sampleCountIndex_ = 3;
      break;
    default:
      break;
  }
}

void State::setup(const StateSetup& refs) {
  // These references are taken over even when null, whereas the ring, resolver and configurations
  // below keep their earlier value when the caller passes null.
  interpreter_ = refs.interpreter;
  highPrecisionColor_ = refs.highPrecisionColor;
  present_ = refs.present;
  presentContext_ = refs.presentContext;
  offerShaderKey_ = refs.offerShaderKey;
  shaderKeyContext_ = refs.shaderKeyContext;
  ramRenderer_ = refs.ramRenderer;
  if (refs.workloadRing != nullptr) {
    // The pointer moves to the shared ring before the owned one is freed, so ring_ does not
    // dangle. Anything recorded in the owned ring is lost with it.
    ring_ = refs.workloadRing;
    ownRing_.reset();
  }
  if (refs.textureResolver != nullptr) {
    textureResolver_ = refs.textureResolver;
  }
  if (refs.userConfiguration != nullptr) {
    userConfig_ = refs.userConfiguration;
  }
  if (refs.emulatorConfiguration != nullptr) {
    emulatorConfig_ = refs.emulatorConfiguration;
  }
  if (refs.enhancementConfiguration != nullptr) {
    enhancementConfig_ = refs.enhancementConfiguration;
  }
  // This comes last because the sample count is read from the user configuration, which may just
  // have been replaced.
  setSampleCount();
}

void State::resetDrawCall() {
  // With every attribute marked, the next updateDrawCall() refills the blank draw call from the
  // RSP and RDP.
  attributesChanged_.assign(kAllDrawAttributes);
  drawCall_ = DrawCall{};
}

// Returns null after reporting the fault when the range is invalid, so callers must test the
// pointer before they use it. The pointer covers only the size that was asked for.
const uint8_t* State::guestRead(uint32_t address, uint32_t size) {
  if (!guestRangeValid(address, size)) {
    reportGuestFault(address, size);
    return nullptr;
  }
  return rdram_ + address;
}

uint8_t* State::guestWrite(uint32_t address, uint32_t size) {
  if (!guestRangeValid(address, size)) {
    reportGuestFault(address, size);
    return nullptr;
  }
  return rdram_ + address;
}

bool State::commandAddress(const uint8_t* command, uint32_t& address) const {
  const uintptr_t base = reinterpret_cast<uintptr_t>(rdram_);
  const uintptr_t p = reinterpret_cast<uintptr_t>(command);
  // The tests run in this order so that neither subtraction can wrap. All 8 bytes of a command
  // must fit: with 0x800000 bytes of memory, offset 0x7FFFF8 is accepted and 0x7FFFFC is refused.
  if (p < base || p - base > rdramSize_ || rdramSize_ - (p - base) < 8) {
    return false;
  }
  address = static_cast<uint32_t>(p - base);
  return true;
}

void State::beginDisplayList(uint32_t address) {
  timers_.displayList.start();
  displayListAddress_ = address;
  displayListCounter_ += 1;
  // The address is set and the report flags are cleared before the framebuffer check, so a fault
  // found there is reported under this list and counts towards this task.
  beginTask();
  checkRdramFramebuffers();
}

// Clears the work charge and the once-per-task report flags. The return stack and the pending draw
// call are left alone and carry over.
void State::beginTask() {
  workCharged_ = 0;
  taskEnded_ = false;
  guestFaultReported_ = false;
  limitReported_ = false;
  skippedReported_ = 0;
}

void State::reportGuestFault(uint32_t address, uint32_t size) {
  // Only the first bad range of a task is reported; later ones are skipped silently, and
  // faultReports_ does not count them.
  if (guestFaultReported_) {
    return;
  }
  guestFaultReported_ = true;
  faultReports_ += 1;
  char text[192];
  std::snprintf(text, sizeof(text),
                "Display list 0x%08X: guest memory 0x%08X (%u bytes) is out of range; the command is skipped.",
                displayListAddress_, address, size);
  lastFaultText_ = text;
  printReport(text);
}

void State::reportListOutsideMemory(uint32_t address, uint32_t size) {
  // This report has no once-per-task flag: each call prints and counts.
  faultReports_ += 1;
  char text[192];
  std::snprintf(text, sizeof(text),
                "Display list 0x%08X: a command at guest memory 0x%08X (%u bytes) is out of range; the display list "
                "ends there.",
                displayListAddress_, address, size);
  lastFaultText_ = text;
  printReport(text);
}

void State::reportSkippedCommand(SkippedCommand kind, const char* what) {
  // Each kind owns one bit, so a task reports each kind once and different kinds do not hide each
  // other. The enum's values must stay below 32 for the shift to be valid.
  const uint32_t bit = 1u << static_cast<uint32_t>(kind);
  if (skippedReported_ & bit) {
    return;
  }
  skippedReported_ |= bit;
  faultReports_ += 1;
  char text[192];
  std::snprintf(text, sizeof(text), "Display list 0x%08X: %s.", displayListAddress_, what);
  lastFaultText_ = text;
  printReport(text);
}

void State::reportTaskLimit(const char* what) {
  // All limits share this flag, so only the first one reached in a task is printed.
  if (limitReported_) {
    return;
  }
  limitReported_ = true;
  faultReports_ += 1;
  char text[192];
  std::snprintf(text, sizeof(text), "Display list 0x%08X: %s; the task ends here.", displayListAddress_, what);
  lastFaultText_ = text;
  printReport(text);
}

void State::endTaskOverBound() {
  // Overspent work is named first if both bounds were passed; otherwise the recorded data is taken
  // to be the cause. The shift turns bytes into MiB, so 268435456 is shown as 256.
  if (workCharged_ > workBudget_) {
    reportTaskLimit("the work budget of the task is used up");
  } else {
    char what[96];
    std::snprintf(what, sizeof(what), "the workload's recorded draw data reached its limit of %llu MiB",
                  static_cast<unsigned long long>(recordLimit_ >> 20));
    reportTaskLimit(what);
  }
  // Set even when the report was suppressed, because ending the task must not depend on whether a
  // message was printed.
  taskEnded_ = true;
}

bool State::pushDisplayList(const uint8_t* command) {
  // The bound stops lists that call themselves from growing the stack without end. On false
  // nothing was pushed and taskEnded_ is unchanged, so the caller has to act on the result.
  if (displayListStack_.size() >= returnStackLimit_) {
    reportTaskLimit("the display-list return stack is full");
    return false;
  }
  displayListStack_.push_back(command);
  return true;
}

const uint8_t* State::popDisplayList() {
  // Null means there is no list to return to.
  if (displayListStack_.empty()) {
    return nullptr;
  }
  const uint8_t* top = displayListStack_.back();
  displayListStack_.pop_back();
  return top;
}

bool State::flushOnAttributeChange() {
  // Triangles gathered so far belong to the old attribute values, so they must be flushed before
  // the new values are copied in. The result is true even if no triangles were waiting.
  if (!attributesChanged_.any()) {
    return false;
  }
  flushDrawCall();
  return true;
}

// Copies just the marked attributes into the pending draw call, then clears the marks. Pending
// triangles must already be flushed, or they would be stored with the new values.
void State::updateDrawCall() {
  const DrawAttributeSet changed = attributesChanged_;
  auto marked = [changed](DrawAttribute attribute) { return changed.contains(attribute); };
  RDP& r = *rdp_;
  auto copy4 = [](float* dst, const std::array<float, 4>& src) {
    for (int i = 0; i < 4; ++i) {
      dst[i] = src[i];
    }
  };
  if (marked(DrawAttribute::Combine)) {
    // The depth counts the entries in use, so the top of the stack is at depth - 1 and the depth
    // must be at least 1. The stacks below follow the same rule.
    drawCall_.combine = r.combineStack[r.combineDepth - 1];
  }
  if (marked(DrawAttribute::OtherMode)) {
    drawCall_.otherMode = r.otherMode;
  }
  if (marked(DrawAttribute::GeometryMode)) {
    drawCall_.geometryMode = rsp_->geometryMode();
  }
  if (marked(DrawAttribute::PrimColor)) {
    copy4(drawCall_.primColor, r.primColorStack[r.primColorDepth - 1]);
    // The LOD values share the depth of the primitive colour stack and are pushed and popped with
    // it.
    drawCall_.primLOD[0] = r.primLodStack[r.primColorDepth - 1][0];
    drawCall_.primLOD[1] = r.primLodStack[r.primColorDepth - 1][1];
  }
  if (marked(DrawAttribute::PrimDepth)) {
    drawCall_.primDepth[0] = r.primDepth[0];
    drawCall_.primDepth[1] = r.primDepth[1];
  }
  if (marked(DrawAttribute::EnvColor)) {
    copy4(drawCall_.envColor, r.envColorStack[r.envColorDepth - 1]);
  }
  if (marked(DrawAttribute::FogColor)) {
    copy4(drawCall_.fogColor, r.fogColorStack[r.fogColorDepth - 1]);
  }
  if (marked(DrawAttribute::FillColor)) {
    drawCall_.fillColor = r.fillColorStack[r.fillColorDepth - 1];
  }
  if (marked(DrawAttribute::BlendColor)) {
    copy4(drawCall_.blendColor, r.blendColorStack[r.blendColorDepth - 1]);
  }
  if (marked(DrawAttribute::Convert)) {
    for (int i = 0; i < 6; ++i) {
      drawCall_.convert[i] = static_cast<float>(r.convert[i]);
    }
  }
  if (marked(DrawAttribute::Key)) {
    for (int i = 0; i < 3; ++i) {
      drawCall_.key[i] = r.keyCenter[i];
      drawCall_.key[3 + i] = r.keyScale[i];
    }
  }
  if (marked(DrawAttribute::Scissor)) {
    drawCall_.scissor = r.scissor();
    drawCall_.scissorMode = r.scissorModeStack[r.scissorDepth - 1];
    drawCall_.scissorOrigin[0] = static_cast<int16_t>(r.scissorOriginLeft);
    drawCall_.scissorOrigin[1] = static_cast<int16_t>(r.scissorOriginRight);
  }
  // The number of tiles depends on the combiner and the other mode as well as on the texture
  // state. This step must follow the copies of both above, because drawCallTileCount() reads them
  // from drawCall_.
  if (marked(DrawAttribute::Texture) || marked(DrawAttribute::Combine) || marked(DrawAttribute::OtherMode)) {
    updateDrawCallTiles();
  }
  if (marked(DrawAttribute::Lights)) {
    // Only the presence of lights is noted here; flushDrawCall() reads the light bytes themselves.
    hasLights_ = rsp_->lightCount > 0;
  }
  if (marked(DrawAttribute::RspValue)) {
    drawCall_.rspValue = rsp_->rspValue;
  }
  if (marked(DrawAttribute::Extended)) {
    drawCall_.vertexTestMode = rsp_->vertexTestMode;
    drawCall_.vertexTestValue = rsp_->vertexTestIndex;
  }
  if (marked(DrawAttribute::RdpExtendedFlags)) {
    drawCall_.rdpExtendedFlags = r.extendedFlags;
  }
  attributesChanged_.clear();
}

namespace {

// Number of texels an axis can reach, the smaller of the mask period and the clamp window. Corners
// are in quarter texels: ul 0 and lr 124 give (124 - 0 + 4) / 4 = 32. An axis with mask 0 does not
// repeat, so it is treated as clamped, and a reversed window still counts as one texel.
uint32_t sampleExtent(uint8_t mask, bool clamps, uint16_t ul, uint16_t lr) {
  const uint32_t maskSize = mask == 0 ? 0xFFFF : (1u << std::min<uint8_t>(mask, 15));
  uint32_t clampSize = 0xFFFF;
  if (clamps || mask == 0) {
    const int32_t extent = (static_cast<int32_t>(lr) - static_cast<int32_t>(ul) + 4) / 4;
    clampSize = static_cast<uint32_t>(std::max(1, extent));
  }
  return std::min(maskSize, clampSize);
}

// Native sampling works when an axis does not both clamp and mask, or when its clamp
// window is exactly the mask size.
bool nativeAxis(uint8_t cm, uint8_t mask, uint16_t ul, uint16_t lr) {
  const bool clamps = (cm & 2) != 0;
  if (!(clamps && mask != 0)) {
    return true;
  }
  // With ul 0 and lr 124 the window is 32 texels, which matches mask 5 (1 << 5). With lr 252 it is
  // 64, so the texture repeats before it clamps, which a single sampler mode cannot express.
  return static_cast<int32_t>(lr / 4 + 1) - static_cast<int32_t>(ul / 4) ==
         static_cast<int32_t>(1u << std::min<uint8_t>(mask, 15));
}

// Gives 0 for wrap, 1 for mirror and 2 for clamp; clamp wins when both bits are set.
uint32_t addressMode(uint32_t cm) { return (cm & 2) ? 2 : (cm & 1); }

// The tile records of one RDP tile: the descriptor with what the vertex code and the
// full sync need (line width, sample extent, TMEM reach) and its GPU form.
void describeTile(const TileDescriptor& src, const OtherMode& mode, bool textureOn, DrawCallTile& tile, GpuTile& gpu) {
  const bool rgba32 = src.rgba32();
  tile.valid = 1;
  tile.fmt = src.fmt;
  tile.siz = src.siz;
  tile.line = src.line;
  tile.tmem = src.tmem;
  tile.palette = src.palette;
  tile.cms = src.cms;
  tile.cmt = src.cmt;
  tile.masks = src.masks;
  tile.maskt = src.maskt;
  tile.shifts = src.shifts;
  tile.shiftt = src.shiftt;
  tile.uls = src.uls;
  tile.ult = src.ult;
  tile.lrs = src.lrs;
  tile.lrt = src.lrt;
  tile.tlutType = static_cast<uint8_t>(mode.tlutType());
  // The range starts inverted, so the first coordinate merged into it sets both ends.
  tile.minS = tile.minT = INT32_MAX;
  tile.maxS = tile.maxT = INT32_MIN;
  // A line is counted in 64-bit words, which hold 16 texels of 4 bits or 4 of 16 bits. A 32-bit
  // RGBA texel is split between the two halves of TMEM, so a word of its line also covers 4
  // texels, hence the extra shift. A line of 8 at 16 bits is 8 << 2 = 32 texels.
  const int sizeShift = 4 - std::min<int>(src.siz, 4) + (rgba32 ? 1 : 0);
  tile.lineWidth = static_cast<uint16_t>(uint32_t{src.line} << sizeShift);
  tile.sampleWidth = static_cast<uint16_t>(sampleExtent(src.masks, src.cms & 2, src.uls, src.lrs));
  tile.sampleHeight = static_cast<uint16_t>(sampleExtent(src.maskt, src.cmt & 2, src.ult, src.lrt));
  // Needs the descriptor fields and both sample extents above to be filled in already.
  tile.tmemOverflow = tmemOverflows(tile, tile.sampleWidth, tile.sampleHeight);

  gpu.fmt = src.fmt;
  gpu.siz = src.siz;
  // Line and TMEM address count 64-bit words; the GPU form wants bytes.
  gpu.stride = src.line * 8u;
  gpu.address = src.tmem * 8u;
  gpu.palette = src.palette;
  // This is the repeat period and not a bit mask: mask 5 gives 32, while 0 means that the axis
  // does not repeat.
  gpu.maskS = src.masks == 0 ? 0 : (1u << std::min<uint8_t>(src.masks, 15));
  gpu.maskT = src.maskt == 0 ? 0 : (1u << std::min<uint8_t>(src.maskt, 15));
  gpu.shiftScaleS = tileShiftScale(src.shifts & 15);
  gpu.shiftScaleT = tileShiftScale(src.shiftt & 15);
  gpu.uls = static_cast<float>(src.uls);
  gpu.ult = static_cast<float>(src.ult);
  // Clamping is forced where the mask is zero, since there is no period to wrap or mirror by.
  gpu.cms = (src.cms & 3) | (src.masks == 0 ? 2u : 0u);
  gpu.cmt = (src.cmt & 3) | (src.maskt == 0 ? 2u : 0u);
  if (textureOn) {
    gpu.lrs = static_cast<float>(src.lrs);
    gpu.lrt = static_cast<float>(src.lrt);
  } else {
    // With texturing off, the window shrinks to its upper left corner and both axes clamp to it.
    gpu.lrs = gpu.uls;
    gpu.lrt = gpu.ult;
    gpu.cms |= 2;
    gpu.cmt |= 2;
  }
}

}  // namespace

uint32_t State::drawCallTileCount() const {
  const OtherMode& mode = drawCall_.otherMode;
  if (mode.textureLod()) {
    return drawCall_.levels;
  }
  const uint32_t used = texturesUsed(drawCall_.combine, mode, false);
  // Bit 1 stands for the second texture. Tiles are recorded consecutively from the base tile, so a
  // call that uses only the second one (used == 2) still needs two records, as does used == 3.
  return (used & 2) != 0 ? 2 : used;
}

void State::updateDrawCallTiles() {
  Workload& w = workload();
  const uint32_t count = drawCallTileCount();
  drawCall_.tileCount = count;
  if (count > 0) {
    drawCall_.tileStart = static_cast<uint32_t>(w.drawCallTiles.size());
    // Both lists grow together, so one index finds a tile's record and its GPU form.
    w.drawCallTiles.resize(drawCall_.tileStart + count);
    w.gpuTiles.resize(drawCall_.tileStart + count);
    for (uint32_t i = 0; i < count; ++i) {
      // Tile numbers wrap at eight: base tile 7 with two tiles uses tiles 7 and 0.
      const uint32_t t = (drawCall_.baseTile + i) % 8;
      DrawCallTile& tile = w.drawCallTiles[drawCall_.tileStart + i];
      // A tile with no line length has no texels to read; it keeps its place in the list, marked
      // invalid, so the later indices still match.
      if (rdp_->tiles[t].line == 0) {
        tile.valid = 0;
        continue;
      }
      describeTile(rdp_->tiles[t], drawCall_.otherMode, drawCall_.textureOn != 0, tile,
                   w.gpuTiles[drawCall_.tileStart + i]);
      sourceTile(t, tile, w.gpuTiles[drawCall_.tileStart + i]);
    }
  }
  const uint32_t loads = static_cast<uint32_t>(w.loadOperations.size());
  ListCount& loadCount = w.listCounts[ListLoadOperations];
  // Loads recorded since the last update are added to this call. If 7 were already counted and
  // there are now 10, loadCount becomes 3 and loadStart 7; two more loads before the flush make it
  // 5, still starting at 7.
  drawCall_.loadCount += loads - static_cast<uint32_t>(loadCount.current);
  loadCount.current = loads;
  drawCall_.loadStart = loads - drawCall_.loadCount;
}

// Where tile t's texels come from: a tile copy of a framebuffer drawn on the GPU (which
// may need reinterpreting), or the texture key the RDP gave the tile; and whether the
// GPU's own sampler can address it.
void State::sourceTile(uint32_t t, DrawCallTile& tile, GpuTile& gpu) {
  const TileDescriptor& src = rdp_->tiles[t];
  // The lookup uses the line width that describeTile() computed, so that function must run first.
  const TileCopyAnswer copy = framebufferTracker_.findTileCopy(src.tmem, tile.lineWidth, src.siz, src.fmt);
  tile.drawnThisWorkload = copy.drawingPending;
  if (emulatorConfiguration().copyWithGPU && copy.width != 0) {
    tile.key = copy.id;
    tile.fromCopy = 1;
    tile.copyWidth = static_cast<uint16_t>(copy.width);
    tile.copyHeight = static_cast<uint16_t>(copy.height);
    tile.copySiz = copy.siz;
    tile.copyFmt = copy.fmt;
    // A palette lookup also needs the reinterpreting path, even when the copy's own format fits.
    // The GPU's sampler is then ruled out whatever the address modes are.
    tile.reinterpret = copy.reinterpret || static_cast<TlutType>(tile.tlutType) != TlutType::None;
    if (tile.reinterpret) {
      gpu.nativeSampler = 0;
      return;
    }
  } else {
    tile.fromCopy = 0;
    tile.key = rdp_->tileTextureKeys[t];
  }
  if (nativeAxis(src.cms, src.masks, src.uls, src.lrs) && nativeAxis(src.cmt, src.maskt, src.ult, src.lrt)) {
    // Modes are packed in base three plus one, leaving 0 for tiles the GPU's sampler cannot
    // address. Clamp in S and mirror in T give 3 * 2 + 1 + 1 = 8. The GPU modes are used because
    // they include the forced clamp.
    gpu.nativeSampler = 3 * addressMode(gpu.cms) + addressMode(gpu.cmt) + 1;
  } else {
    gpu.nativeSampler = 0;
  }
}

// Stores the pending draw call in the current pair and clears its per-call counts. Without
// triangles it returns early and keeps everything, including load counts, for the next call.
void State::flushDrawCall() {
  if (drawCall_.triangleCount == 0) {
    return;
  }
  Workload& w = workload();
  // Its triangles are recorded already: the call is kept, and the next command ends a
  // task that went over its bounds here.
  charge(16, sizeof(StoredDrawCall) + drawCall_.tileCount * (sizeof(DrawCallTile) + sizeof(GpuTile)));
  drawCall_.cullBothMask = rsp_->cullBothMask;
  drawCall_.smoothMask = rsp_->smoothMask;
  drawCall_.noNearClipping = rsp_->noNearClipping;
  drawCall_.attributesChanged = attributesChanged_.word();
  drawCall_.callIndex = static_cast<int32_t>(w.drawCallCounter++);
  const uint32_t pairIndex = w.currentFramebufferPairIndex();
  FramebufferPair& pair = w.framebufferPairs[pairIndex];
  if (paletteSyncRequired_) {
    pair.syncRequired = 1;
    paletteSyncRequired_ = false;
  }
  // A draw call is stored under a projection, so a pair that has none yet gets one of unknown
  // type.
  if (pair.projectionCount == 0) {
    pair.addProjection(0, ProjectionType::Unknown);
  }
  pair.addDrawCall(drawCall_);
  Projection& projection = pair.projections[pair.projectionCount - 1];
  if (backgroundGroup_.key != 0) {
    // The first call of the group fixes its position; later calls only raise the count.
    if (backgroundGroup_.callCount == 0) {
      backgroundGroup_.pairIndex = pairIndex;
      backgroundGroup_.projectionIndex = pair.projectionCount - 1;
      backgroundGroup_.callIndex = projection.drawCallCount - 1;
    }
    backgroundGroup_.callCount += 1;
  }
  if (hasLights_) {
    const GBI* family = interpreter_ != nullptr ? interpreter_->currentGBI() : nullptr;
    const bool pointLighting = family != nullptr && family->pointLighting && rsp_->geometryMode().pointLighting();
    // The loop below includes index count, where the ambient light sits after the directional
    // ones. The cap keeps that extra index inside the array.
    const uint32_t count = std::min<uint32_t>(rsp_->lightCount, RSP::kLightCount - 1);
    for (uint32_t i = 0; i <= count; ++i) {
      RspLight light;
      const uint8_t* raw = rsp_->lights[i].data();
      for (int c = 0; c < 3; ++c) {
        light.color[c] = recomp::guest_byte(raw, static_cast<uint32_t>(c)) / 255.0f;
        light.secondColor[c] = recomp::guest_byte(raw, static_cast<uint32_t>(4 + c)) / 255.0f;
        light.position[c] = static_cast<int8_t>(recomp::guest_byte(raw, static_cast<uint32_t>(8 + c)));
      }
      projection.lightList.lights.push_back(light);
      projection.lightList.pointLighting.push_back(pointLighting ? 1 : 0);
    }
    projection.lightList.lightCount = count;
    projection.lightList.callCount += 1;
    projection.lightList.maxLightCount = std::max(projection.lightList.maxLightCount, count);
    // The directional lights, then the ambient light after them, for the scene light.
    for (uint32_t i = 0; i < count; ++i) {
      accumulateDirectionalLight(projection.lightSums, rsp_->lights[i].data(), pointLighting);
    }
    accumulateAmbientLight(projection, rsp_->lights[count].data());
  }
  // Mode 1 opens a region and mode 2 closes it. Neither of those calls is counted; calls between
  // them add three indices per triangle, so 10 triangles add 30.
  if (drawCall_.vertexTestMode == 1) {
    vertexTestRegion_ = true;
  } else if (drawCall_.vertexTestMode == 2) {
    vertexTestRegion_ = false;
  } else if (vertexTestRegion_) {
    w.vertexTestIndexCount += 3 * drawCall_.triangleCount;
  }
  // Only values gathered per call are cleared; colours, modes and tiles stay for the next call.
  // The matrix range is left inverted so the first index used sets both ends.
  drawCall_.triangleCount = 0;
  drawCall_.dsdx = drawCall_.dtdy = 0;
  drawCall_.loadStart = drawCall_.loadCount = 0;
  drawCall_.minWorldMatrix = 0xFFFF;
  drawCall_.maxWorldMatrix = 0;
}

void State::closeFramebuffer(FramebufferPair& pair, uint32_t address, uint8_t siz, uint32_t rows, bool depth,
                             const FixedRect& area, uint8_t& syncFlag, uint32_t drawnWidth) {
  Framebuffer& fb = framebufferTracker_.getFramebuffer(address, siz, pair.colorWidth, rows);
  // The flags must be read before clearFlags() wipes them, or the caller would miss a needed sync.
  syncFlag = fb.changed || fb.overlapped;
  fb.clearFlags();
  if (!depth) {
    fb.addDitherCounts(pair.ditherCounts);
  }
  if (depth && drawnWidth == 0) {
    return;
  }
  if (depth && !pair.depthWrite) {
    return;
  }
  const uint32_t drawnSize = fb.rows * fb.bytesForWidth(drawnWidth);
  fb.largestDrawnSize = std::max(fb.largestDrawnSize, drawnSize);
  // The subtraction stops at zero, since an unsigned count would wrap when more was drawn than the
  // CPU had modified.
  fb.cpuModifiedBytes = fb.cpuModifiedBytes > drawnSize ? fb.cpuModifiedBytes - drawnSize : 0;
  fb.frameCounter = framebufferTracker_.frameCounter();
  fb.format = depth ? 5 : pair.colorFormat;
  fb.drawnThisWorkload = true;
  fb.drawnRect.merge(area);
  framebufferTracker_.markDrawn(fb, address, address + drawnSize);
}

void State::flushFramebufferPair(FlushReason reason) {
  Workload& w = workload();
  // Nothing is open when every pair is closed already, so a repeated flush does no harm to the
  // last pair.
  if (w.closedPairCount >= w.framebufferPairCount) {
    return;
  }
  const uint32_t index = w.currentFramebufferPairIndex();
  FramebufferPair& pair = w.framebufferPairs[index];
  pair.flushReason = reason;
  movePendingFramebufferWork(pair);
  if (!pair.drawColorArea.isEmpty()) {
    auto drawnWidthOf = [&pair](const FixedRect& area) {
      const int32_t rows = area.bottom(true);
      uint32_t width = pair.colorWidth;
      // Over several rows the touched memory spans whole lines, so the full width counts. A single
      // row ends at the area's right edge: one ending at column 40 of a 320-pixel image counts 40.
      if (rows <= 1) {
        width = std::min<uint32_t>(width, static_cast<uint32_t>(std::max(0, area.right(true))));
      }
      return width;
    };
    const uint32_t rows = static_cast<uint32_t>(std::max(0, pair.drawColorArea.bottom(true)));
    closeFramebuffer(pair, pair.colorAddress, pair.colorSize, rows, false, pair.drawColorArea, pair.colorSync,
                     drawnWidthOf(pair.drawColorArea));
    if (pair.depthRead || pair.depthWrite) {
      const FixedRect& depthArea = pair.drawDepthArea;
      // An invalid depth area gives width 0. closeFramebuffer() then still sets the sync flag and
      // clears the buffer's flags, but records no drawing.
      const bool valid = depthArea.lrx >= depthArea.ulx && depthArea.lry >= depthArea.uly;
      closeFramebuffer(pair, pair.depthAddress, 2, rows, true, depthArea, pair.depthSync,
                       valid ? drawnWidthOf(depthArea) : 0);
      if (index > 0) {
        FramebufferPair& previous = w.framebufferPairs[index - 1];
        // A pair that only filled rectangles in a 16-bit image at this pair's depth address was
        // clearing the depth buffer through the colour image.
        if (previous.fillRectanglesOnly && static_cast<TexelSize>(previous.colorSize) == TexelSize::Bits16 &&
            previous.colorAddress == pair.depthAddress) {
          previous.setDepthClear();
        }
      }
    }
    if (pair.colorSync || pair.depthSync) {
      pair.syncRequired = 1;
    }
  }
  pair.displayListAddress = displayListAddress_;
  pair.displayListCounter = displayListCounter_;
  rdp_->colorImageChanged = true;
  rdp_->depthImageChanged = true;
  w.closedPairCount += 1;
}

// Hands over the operations and discarded addresses gathered while no pair had taken them, then
// empties the lists so that the next pair does not repeat them.
void State::movePendingFramebufferWork(FramebufferPair& pair) {
  pair.startOperations.insert(pair.startOperations.end(), pendingFramebufferWork_.operations.begin(),
                              pendingFramebufferWork_.operations.end());
  pair.discardedAddresses.insert(pair.discardedAddresses.end(), pendingFramebufferWork_.discardedAddresses.begin(),
                                 pendingFramebufferWork_.discardedAddresses.end());
  pendingFramebufferWork_.operations.clear();
  pendingFramebufferWork_.discardedAddresses.clear();
}

void State::beginBackgroundGroup(uint64_t key) {
  // The same non-zero key continues the open group, so its draw calls go on being counted
  // together.
  if (backgroundGroup_.key == key && key != 0) {
    return;
  }
  // Waiting triangles came before the new key and must be stored before the group changes.
  flushDrawCall();
  backgroundGroup_ = BackgroundGroup{};
  backgroundGroup_.key = key;
}

void State::endBackgroundGroup() {
  // The flush comes first so that the last triangles are counted in the group. A group without
  // draw calls is not recorded.
  flushDrawCall();
  if (backgroundGroup_.key != 0 && backgroundGroup_.callCount > 0) {
    workload().backgroundGroups.push_back({backgroundGroup_.pairIndex, backgroundGroup_.projectionIndex,
                                           backgroundGroup_.callIndex, backgroundGroup_.callCount,
                                           backgroundGroup_.key});
  }
  backgroundGroup_ = BackgroundGroup{};
}

void State::checkRdramFramebuffers() {
  if (!rdramCheckPending_) {
    return;
  }
  Workload& w = workload();
  // Tracked contents are stored before changes are collected, so that guest memory is compared
  // with up-to-date records.
  framebufferTracker_.storeTracked(w.framebufferStorage, rdram_, rdramSize_, w.currentFramebufferPairIndex());
  framebufferTracker_.collectChanged(rdram_, rdramSize_, changedFramebuffers_, true);
  if (!changedFramebuffers_.empty()) {
    framebufferTracker_.uploadChanged(changedFramebuffers_, w.framebufferStorage, rdram_, rdramSize_, true,
                                      pendingFramebufferWork_.operations, pendingFramebufferWork_.discardedAddresses);
  }
  // Forgotten only after the upload, which may add to this list. The addresses stay pending so
  // that the next closed pair can still carry them.
  framebufferTracker_.forget(pendingFramebufferWork_.discardedAddresses);
  rdramCheckPending_ = false;
}

void State::forgetGuestMemory() {
  framebufferTracker_.forgetAll();
  changedFramebuffers_.clear();
  pendingFramebufferWork_.operations.clear();
  pendingFramebufferWork_.discardedAddresses.clear();
  Workload& w = workload();
  // The workload is emptied but keeps its id, and the recorded byte count restarts with it.
  w.resetWithId(w.id);
  bytesRecorded_ = 0;
  backgroundGroup_ = BackgroundGroup{};
  rdp_->colorImageChanged = true;
  rdp_->depthImageChanged = true;
  resetDrawCall();
  // Resetting the registers and the hash makes the next screen update compare with blank values
  // instead of the screen shown before.
  lastScreenRegisters_ = ViRegisters{};
  lastScreenHash_ = 0;
  viHistory_.entries = {};
}

void State::signalSpInterrupt() {
  if (miInterruptRegister_ != nullptr) {
    *miInterruptRegister_ |= 0x01;
  }
  // The callback runs after the pending bit is set, so that it can see the interrupt. Either
  // pointer may be null, and the other still takes effect.
  if (checkInterrupts_ != nullptr) {
    checkInterrupts_();
  }
}

// Works like signalSpInterrupt() but sets the DP bit, leaving other pending interrupts in the
// register.
void State::signalDpInterrupt() {
  if (miInterruptRegister_ != nullptr) {
    *miInterruptRegister_ |= 0x20;
  }
  if (checkInterrupts_ != nullptr) {
    checkInterrupts_();
  }
}

void State::enableExtendedCommands(uint8_t opcode) {
  if (interpreter_ != nullptr) {
    interpreter_->extendedOpcode = opcode;
  }
}

// Opcode 0 serves as the disabled value.
void State::disableExtendedCommands() { enableExtendedCommands(0); }

}  // namespace Vyre
