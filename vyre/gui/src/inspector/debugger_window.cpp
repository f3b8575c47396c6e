/*
 * Draws the debugger panel for one workload: controls, frame statistics, VI registers, record
 * lists and a tree of framebuffer pairs, projections and calls. drawDebugger fixes the order. The
 * controls run first because the counting pass reads the limits and view switches they set; that
 * pass rewrites the calls' tints, and the lists and tree drawn after it lay the hover highlight
 * over them. Focus follows the same path: a clicked warning stores its target in DebuggerState,
 * the tree opens and scrolls to it later in the pass, and the request is then dropped.
 */
#include "vyre/gui/debugger_window.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "vyre/gui/gbi_names.h"
#include "vyre/hle/color_packing.h"
#include "vyre/hle/draw_call_picking.h"
#include "vyre/hle/transform_math.h"

namespace Vyre {
namespace {

// The native sampler view tints a call green when its tiles all use native samplers, blue when
// some do, red when none do and grey when it has no tiles.
const uint32_t kNativeSamplersAllColor = packColorRGBA8({0.25f, 0.75f, 0.25f, 0.5f});
const uint32_t kNativeSamplersSomeColor = packColorRGBA8({0.25f, 0.25f, 0.75f, 0.5f});
const uint32_t kNativeSamplersNoneColor = packColorRGBA8({0.75f, 0.25f, 0.25f, 0.5f});
const uint32_t kNoTexturesColor = packColorRGBA8({0.25f, 0.25f, 0.25f, 0.5f});
const uint32_t kGroupIdZeroColor = packColorRGBA8({0.25f, 0.25f, 0.25f, 0.5f});
// The bases leave room for the random part that transformGroupTint adds: a random value of 1 takes
// the main channel from 0.25 to exactly 1. Unset groups come out bluish, set ones reddish.
constexpr std::array<float, 4> kGroupUnsetBaseColor = {0.0f, 0.0f, 0.25f, 0.5f};
constexpr std::array<float, 4> kGroupBaseColor = {0.25f, 0.0f, 0.0f, 0.5f};
// The id that marks a group as having none of its own; such calls are coloured by matrix index
// instead.
constexpr uint32_t kGroupUnset = 0xFFFFFFFF;

// Serves collapsed headers, whose calls are not drawn one by one and so cannot be highlighted by
// the call loop.
void highlightCalls(Projection& projection, uint32_t color) {
  for (uint32_t c = 0; c < projection.drawCallCount; c++) {
    projection.drawCalls[c].highlightColor = color;
  }
}

// Only for a closed pair; an open one hands its hover state down through drawProjections and
// drawCalls.
void highlightPair(FramebufferPair& pair) {
  for (uint32_t p = 0; p < pair.projectionCount; p++) {
    highlightCalls(pair.projections[p], kHoverHighlightColor);
  }
}

struct FrameStats {
  uint32_t drawCalls = 0, triangles = 0, rdramSyncs = 0;
};

// Counts the frame and rewrites every call's tint but the one the picker's popup hovers.
FrameStats recolour(DebuggerState& debugger, Workload& workload) {
  FrameStats stats;
  for (uint32_t f = 0; f < workload.framebufferPairCount; f++) {
    FramebufferPair& pair = workload.framebufferPairs[f];
    // The slider's -1 matches no index, so the viewed address then keeps its last value.
    if (static_cast<int32_t>(f) == debugger.debugLimits.framebufferPairLimit) {
      debugger.debugLimits.viewedFramebufferAddress =
          debugger.debugLimits.viewDepthBuffer ? pair.depthAddress : pair.colorAddress;
    }
    // The last pair counts as a synchronization even without the flag: three pairs of which only
    // the first requires one give 2.
    if (pair.syncRequired || f + 1 == workload.framebufferPairCount) {
      stats.rdramSyncs++;
    }
    for (uint32_t p = 0; p < pair.projectionCount; p++) {
      Projection& projection = pair.projections[p];
      stats.drawCalls += projection.drawCallCount;
      for (uint32_t c = 0; c < projection.drawCallCount; c++) {
        StoredDrawCall& stored = projection.drawCalls[c];
        // Counted before the skip below, so hovering a call in the picker's popup does not change
        // the totals.
        stats.triangles += stored.call.triangleCount;
        if (f == debugger.popupHoverPair && p == debugger.popupHoverProjection && c == debugger.popupHoverCall) {
          continue;
        }
        // With both views switched on, the native sampler view wins. With neither, 0 clears what
        // an earlier pass left behind, the hover highlight included.
        if (debugger.viewNativeSamplers) {
          stored.highlightColor = nativeSamplerTint(workload, stored.call);
        } else if (debugger.viewTransformGroups && isPerspectiveOrOrthographic(projection.type)) {
          stored.highlightColor = transformGroupTint(workload, stored.call);
        } else {
          stored.highlightColor = 0;
        }
      }
    }
  }
  return stats;
}

void drawControls(DebuggerState& debugger, const Workload& workload) {
  // The || makes a click and the key in the same pass toggle once. The repeat argument is true, so
  // a held key keeps toggling.
  if (ImGui::Button(debugger.paused ? "Resume (F4)" : "Pause (F4)") || ImGui::IsKeyPressed(kPauseKeyIndex, true)) {
    debugger.paused = !debugger.paused;
  }
  DebugLimits& limits = debugger.debugLimits;
  const int32_t lastPair = static_cast<int32_t>(workload.framebufferPairCount) - 1;
  ImGui::SliderInt("View Framebuffer", &limits.framebufferPairLimit, -1, lastPair, "%d");
  // The workload can have fewer pairs than when the limit was set: a limit of 7 with 4 pairs
  // becomes 3. With no pairs lastPair is -1, which is also the value for no selection.
  limits.framebufferPairLimit = std::min(limits.framebufferPairLimit, lastPair);
  ImGui::SameLine();
  ImGui::BeginDisabled(limits.framebufferPairLimit < 0);
  bool viewDepth = limits.viewDepthBuffer != 0;
  if (ImGui::Checkbox("View Depth Buffer", &viewDepth)) {
    limits.viewDepthBuffer = viewDepth ? 1 : 0;
  }
  ImGui::EndDisabled();
  const int32_t callCount = static_cast<int32_t>(workload.drawCallCounter);
  ImGui::SliderInt("View Draw Call", &limits.drawCallLimit, -1, callCount, "%d");
  limits.drawCallLimit = std::min(limits.drawCallLimit, callCount);
  ImGui::SliderFloat("Interpolation Weight", &debugger.interpolationWeight, 0.0f, 1.0f, "%.3f");
  ImGui::Checkbox("View Transform Groups", &debugger.viewTransformGroups);
  ImGui::Checkbox("View Native Samplers", &debugger.viewNativeSamplers);
  ImGui::NewLine();
}

// The four fields a burst register holds; the vertical burst reads the same.
void drawBurst(uint32_t burst) {
  // For example 0x03E52239 reads as H sync width 57, colour width 34, V sync width 5 and colour
  // start 62.
  ImGui::Indent();
  ImGui::Text("H Sync Width: %u", burst & 0xFF);
  ImGui::Text("Color Width: %u", (burst >> 8) & 0xFF);
  ImGui::Text("V Sync Width: %u", (burst >> 16) & 0xF);
  ImGui::Text("Color Start: %u", (burst >> 20) & 0x3FF);
  ImGui::Unindent();
}

// start and end are used as format strings and must each hold one %u. A register of 0x006C02EC
// gives start 108 from the high half and end 748 from the low half.
void drawSpan(const char* title, const char* start, const char* end, uint32_t reg) {
  ImGui::Text("%s", title);
  ImGui::Indent();
  ImGui::Text(start, (reg >> 16) & 0x3FF);
  ImGui::Text(end, reg & 0x3FF);
  ImGui::Unindent();
}

// Status is printed in ascending bit order. The table of single fields is split in two so that the
// anti-aliasing mode in bits 8 and 9 can be named between them.
void drawViRegisters(const ViRegisters& vi) {
  static constexpr const char* kTypeNames[] = {"BLANK", "RESERVED", "16_BIT", "TYPE_32_BIT"};
  static constexpr const char* kAntiAliasNames[] = {"RESAMP_ALWAYS_FETCH", "RESAMP_FETCH_IF_NEEDED", "RESAMP_ONLY",
                                                    "Unknown"};
  struct StatusBit {
    const char* format;
    uint32_t shift, mask;
  };
  static constexpr StatusBit kStatusBits[] = {
      {"Gamma Dither Enable: %u", 2, 1}, {"Gamma Correction Enable: %u", 3, 1}, {"Divot Enable: %u", 4, 1},
      {"V Bus Clock Enable: %u", 5, 1},  {"Serrate: %u", 6, 1},                 {"Test Mode: %u", 7, 1},
  };
  static constexpr StatusBit kLaterStatusBits[] = {
      {"Reserved: %u", 10, 1}, {"Diagnostics: %u", 11, 1}, {"Pixel Advance: %u", 12, 0xF}, {"Dither Filter: %u", 16, 1}};
  ImGui::Indent();
  ImGui::Text("Status:");
  ImGui::Indent();
  ImGui::Text("Type:");
  ImGui::SameLine();
  ImGui::Text("%s", kTypeNames[vi.status & 3]);
  for (const StatusBit& bit : kStatusBits) {
    ImGui::Text(bit.format, (vi.status >> bit.shift) & bit.mask);
  }
  ImGui::Text("Anti-Aliasing Mode:");
  ImGui::SameLine();
  ImGui::Text("%s", kAntiAliasNames[(vi.status >> 8) & 3]);
  for (const StatusBit& bit : kLaterStatusBits) {
    ImGui::Text(bit.format, (vi.status >> bit.shift) & bit.mask);
  }
  ImGui::Unindent();
  ImGui::Text("Origin: %u / 0x%X", vi.origin, vi.origin);
  ImGui::Text("Width: %u", vi.width);
  ImGui::Text("Intr: %u", vi.v_intr);
  ImGui::Text("V Current Line: %u", vi.current);
  ImGui::Text("Burst:");
  drawBurst(vi.burst);
  ImGui::Text("V Sync: %u", vi.v_sync);
  ImGui::Text("H Sync:");
  ImGui::Indent();
  ImGui::Text("H Sync: %u", vi.h_sync & 0xFFF);
  ImGui::Text("Leap: %u", (vi.h_sync >> 16) & 0x1F);
  ImGui::Unindent();
  ImGui::Text("Leap:");
  ImGui::Indent();
  ImGui::Text("Leap A: %u", (vi.leap >> 16) & 0xFFF);
  ImGui::Text("Leap B: %u", vi.leap & 0xFFF);
  ImGui::Unindent();
  drawSpan("H Region:", "H Start: %u", "H End: %u", vi.h_start);
  drawSpan("V Region:", "V Start: %u", "V End: %u", vi.v_start);
  ImGui::Text("V Burst:");
  drawBurst(vi.v_burst);
  ImGui::Text("X Transform:");
  ImGui::Indent();
  ImGui::Text("X Scale: %f", static_cast<double>(viXScaleFactor(vi)));
  ImGui::Text("X Offset: %f", static_cast<double>(viXScaleOffset(vi)));
  ImGui::Unindent();
  ImGui::Text("Y Transform:");
  ImGui::Indent();
  ImGui::Text("Y Scale: %f", static_cast<double>(viYScaleFactor(vi)));
  ImGui::Text("Y Offset: %f", static_cast<double>(viYScaleOffset(vi)));
  ImGui::Unindent();
  ImGui::Unindent();
}

}  // namespace

// Points the tree at the call a warning is about. A blender message names its pair, projection and
// call outright; the other kinds carry a load operation or tile index, and the call is found by
// searching for the range that holds it. If no call holds the index, the focus state is left as it
// was.
void focusWorkloadMessage(DebuggerState& debugger, const Workload& workload, const WorkloadMessage& message) {
  const uint32_t index = message.indices[0];
  if (message.kind == WorkloadMessageKind::BlenderMessage) {
    debugger.focusPair = message.indices[0];
    debugger.focusProjection = message.indices[1];
    debugger.focusCall = message.indices[2];
    debugger.focusLoadOperation = debugger.focusTextureTile = -1;
    debugger.focusPending = true;
    return;
  }
  const bool load = message.kind == WorkloadMessageKind::LoadOperationMessage;
  for (uint32_t f = 0; f < workload.framebufferPairCount; f++) {
    const FramebufferPair& pair = workload.framebufferPairs[f];
    for (uint32_t p = 0; p < pair.projectionCount; p++) {
      const Projection& projection = pair.projections[p];
      for (uint32_t c = 0; c < projection.drawCallCount; c++) {
        const DrawCall& call = projection.drawCalls[c].call;
        const uint32_t first = load ? call.loadStart : call.tileStart;
        const uint32_t count = load ? call.loadCount : call.tileCount;
        // Subtracting after the first test cannot wrap and avoids the sum first + count. With
        // first 10 and count 3, index 12 matches and 13 does not; an empty range matches nothing.
        if (index < first || index - first >= count) {
          continue;
        }
        (load ? debugger.focusLoadOperation : debugger.focusTextureTile) = static_cast<int32_t>(index);
        // The loops go on after a match, so of several calls that share the index the last in
        // order keeps the focus.
        debugger.focusPair = f;
        debugger.focusProjection = p;
        debugger.focusCall = c;
        debugger.focusPending = true;
      }
    }
  }
}

namespace {

// Comes before the tree in drawDebugger, so a click here opens the target in the same pass.
void drawMessages(DebuggerState& debugger, const Workload& workload) {
  if (workload.messages.empty() || !ImGui::CollapsingHeader("Warnings")) {
    return;
  }
  ImGui::Indent();
  for (size_t i = 0; i < workload.messages.size(); i++) {
    // Warnings can have equal texts; the index keeps their ImGui IDs apart.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(workload.messages[i].text.c_str())) {
      focusWorkloadMessage(debugger, workload, workload.messages[i]);
    }
    ImGui::PopID();
  }
  ImGui::Unindent();
}

// What the call views of one debugger draw share.
struct CallViewInputs {
  const TileCopyLookup& tileCopies;
  TextureReplacementPanel& panel;
  GuestTextureCache* textureCache;
  const FileDialogs& dialogs;
  DrawCallFilter& filterOut;
  // Cleared at the start of drawDebugger and reachable by the call views through this reference,
  // so a request made there gets back to the caller.
  bool& createDrawCallPreset;
};

void drawBackgroundGroups(Workload& workload, TextureReplacementPanel& panel) {
  if (workload.backgroundGroups.empty()) {
    return;
  }
  const uint32_t commandCount = static_cast<uint32_t>(workload.backgroundGroups.size());
  // Kept in a variable because the hover test must follow its header directly: IsItemHovered
  // speaks of the last item submitted. Hovering the header marks the calls of all commands, open
  // or not.
  const bool open = ImGui::CollapsingHeader("Patrum Commands");
  if (ImGui::IsItemHovered()) {
    for (uint32_t i = 0; i < commandCount; i++) {
      highlightPatrumCommand(workload, i);
    }
  }
  if (!open) {
    return;
  }
  ImGui::Indent();
  for (uint32_t i = 0; i < commandCount; i++) {
    ImGui::PushID(static_cast<int>(i));
    const std::string label = "Command #" + std::to_string(i);
    const bool commandOpen = ImGui::CollapsingHeader(label.c_str());
    if (ImGui::IsItemHovered()) {
      highlightPatrumCommand(workload, i);
    }
    if (commandOpen) {
      panel.draw(workload.backgroundGroups[i].key, static_cast<uint32_t>(ReplacementShift::Auto));
    }
    ImGui::PopID();
  }
  ImGui::Unindent();
}

void drawRecordLists(const Workload& workload) {
  if (!workload.rspFogs.empty() && ImGui::CollapsingHeader("Fog")) {
    ImGui::Indent();
    for (size_t i = 0; i < workload.rspFogs.size(); i++) {
      const RspFog& fog = workload.rspFogs[i];
      ImGui::Text("Fog #%zu: Mul %f Offset %f", i, static_cast<double>(fog.multiplier),
                  static_cast<double>(fog.offset));
    }
    ImGui::Unindent();
  }
  if (!workload.rspLights.empty() && ImGui::CollapsingHeader("Lights")) {
    ImGui::Indent();
    for (size_t i = 0; i < workload.rspLights.size(); i++) {
      const RspLight& l = workload.rspLights[i];
      ImGui::Text("Light #%zu: DirPos %f %f %f COL %f %f %f COLC %f %f %f KC %u KL %u KQ %u", i,
                  static_cast<double>(l.position[0]), static_cast<double>(l.position[1]),
                  static_cast<double>(l.position[2]), static_cast<double>(l.color[0]), static_cast<double>(l.color[1]),
                  static_cast<double>(l.color[2]), static_cast<double>(l.secondColor[0]),
                  static_cast<double>(l.secondColor[1]), static_cast<double>(l.secondColor[2]), l.attenuation[0],
                  l.attenuation[1], l.attenuation[2]);
    }
    ImGui::Unindent();
  }
  if (!workload.rspLookAts.empty() && ImGui::CollapsingHeader("LookAt")) {
    ImGui::Indent();
    for (size_t i = 0; i < workload.rspLookAts.size(); i++) {
      const RspLookAt& l = workload.rspLookAts[i];
      ImGui::Text("LookAt #%zu: X %f %f %f Y %f %f %f", i, static_cast<double>(l.x[0]), static_cast<double>(l.x[1]),
                  static_cast<double>(l.x[2]), static_cast<double>(l.y[0]), static_cast<double>(l.y[1]),
                  static_cast<double>(l.y[2]));
    }
    ImGui::Unindent();
  }
  // The vertex modifications: pairs of words, the vertex index shifted left by one with
  // bit 0 set for a depth change, then the raw value.
  const size_t modifyCount = workload.screenOverrides.size() / 2;
  // Two words make one entry, so an odd word at the end is dropped by the halving.
  if (modifyCount > 0 && ImGui::CollapsingHeader("Modify")) {
    ImGui::Indent();
    for (size_t i = 0; i < modifyCount; i++) {
      // For example 7 has bit 0 set and 7 >> 1 = 3, a depth change of vertex 3; 6 would be the XY
      // change of the same vertex.
      const uint32_t packed = workload.screenOverrides[2 * i];
      const uint32_t raw = workload.screenOverrides[2 * i + 1];
      ImGui::Text((packed & 1) != 0 ? "Modify Z" : "Modify XY");
      ImGui::SameLine();
      ImGui::Text("#%u: %u (Raw value)", packed >> 1, raw);
    }
    ImGui::Unindent();
  }
}

// The kinds share one struct: tileId is shown as the operation's own tile in the first two kinds
// and as the source in a reinterpretation, which has destinationTileId as well.
void drawFramebufferOperation(const FramebufferOperation& op) {
  switch (op.kind) {
    case FramebufferOperationKind::WriteChanges:
      ImGui::Text("Address: 0x%08X", op.address);
      ImGui::Text("Tile ID: %llu", static_cast<unsigned long long>(op.tileId));
      break;
    case FramebufferOperationKind::CreateTileCopy:
      ImGui::Text("Address (Operation): 0x%08X", op.address);
      ImGui::Text("Tile ID: %llu", static_cast<unsigned long long>(op.tileId));
      ImGui::Text("Address (Tile): 0x%08X", op.region.address);
      ImGui::Text("Left: %u", static_cast<uint32_t>(op.region.left));
      ImGui::Text("Top: %u", static_cast<uint32_t>(op.region.top));
      ImGui::Text("Right: %u", static_cast<uint32_t>(op.region.right));
      ImGui::Text("Bottom: %u", static_cast<uint32_t>(op.region.bottom));
      showPixelSize("Pixel Size:", op.region.siz);
      showImageFormat("Pixel Format:", op.region.fmt);
      break;
    case FramebufferOperationKind::ReinterpretTile:
      ImGui::Text("Source Tile ID: %llu", static_cast<unsigned long long>(op.tileId));
      showPixelSize("Source Pixel Size:", op.sourceSiz);
      showImageFormat("Source Pixel Format:", op.sourceFmt);
      ImGui::Text("Destination Tile ID: %llu", static_cast<unsigned long long>(op.destinationTileId));
      showPixelSize("Destination Pixel Size:", op.destinationSiz);
      showImageFormat("Destination Pixel Format:", op.destinationFmt);
      ImGui::Text("UL Scale S: %d", op.ulScaleS);
      ImGui::Text("UL Scale T: %d", op.ulScaleT);
      ImGui::Text("Texel Shift: %u %u", op.texelShift[0], op.texelShift[1]);
      ImGui::Text("Texel Mask: 0x%X 0x%X", op.texelMask[0], op.texelMask[1]);
      ImGui::Text("TLUT Hash: 0x%016llx", static_cast<unsigned long long>(op.tlutHash));
      break;
    default:
      ImGui::Text("Unknown");
      break;
  }
}

void drawFramebufferOperations(const std::vector<FramebufferOperation>& operations, const char* label) {
  static constexpr const char* kKindNames[] = {"Unknown", "WriteChanges", "CreateTileCopy", "ReinterpretTile"};
  if (operations.empty() || !ImGui::TreeNode(label)) {
    return;
  }
  for (size_t j = 0; j < operations.size(); j++) {
    const FramebufferOperation& op = operations[j];
    const uint32_t kind = static_cast<uint32_t>(op.kind);
    // The index serves as the node's ID, so the kind's name can follow as a separate text on the
    // same line. TreePop is owed only when the node is open.
    const bool open = ImGui::TreeNode(reinterpret_cast<void*>(j), "Operation #%zu", j);
    ImGui::SameLine();
    ImGui::Text("%s", kKindNames[kind < std::size(kKindNames) ? kind : 0]);
    if (open) {
      ImGui::Indent();
      drawFramebufferOperation(op);
      ImGui::Unindent();
      ImGui::TreePop();
    }
  }
  ImGui::TreePop();
}

// A viewport's rectangle in quarter pixels, each edge rounded half away from zero.
int32_t quarterPixels(float v) { return static_cast<int32_t>(std::lround(v * 4.0f)); }

// n is tested against each list on its own, so a missing entry in one leaves out that block only.
// The blank lines are drawn regardless, which keeps the layout steady.
void drawProjectionTransforms(const Workload& workload, uint32_t n) {
  ImGui::NewLine();
  if (n < workload.viewports.size()) {
    const Viewport& v = workload.viewports[n];
    ImGui::Text("Viewport Scale: %f %f %f", static_cast<double>(v.scale[0]), static_cast<double>(v.scale[1]),
                static_cast<double>(v.scale[2]));
    ImGui::Text("Viewport Translate: %f %f %f", static_cast<double>(v.translate[0]),
                static_cast<double>(v.translate[1]), static_cast<double>(v.translate[2]));
    // A scale can be negative for a flipped axis; its size alone gives the half extent. Translate
    // 120 with scale -120 gives 0 and 960 in quarter pixels, that is 0 to 240.
    const float sx = std::fabs(v.scale[0]), sy = std::fabs(v.scale[1]);
    ImGui::Text("Viewport Rect: %d %d %d %d", quarterPixels(v.translate[0] - sx), quarterPixels(v.translate[1] - sy),
                quarterPixels(v.translate[0] + sx), quarterPixels(v.translate[1] + sy));
  }
  ImGui::NewLine();
  if (n < workload.viewTransforms.size()) {
    showMatrix("View (estimate):", workload.viewTransforms[n]);
  }
  ImGui::NewLine();
  if (n < workload.projTransforms.size()) {
    showMatrix("Projection (estimate):", workload.projTransforms[n]);
  }
  ImGui::NewLine();
  if (n < workload.viewProjTransforms.size()) {
    showMatrix("Merged projection (RSP):", workload.viewProjTransforms[n]);
  }
  ImGui::NewLine();
  ImGui::NewLine();
}

void drawCalls(DebuggerState& debugger, Workload& workload, uint32_t f, uint32_t p, bool parentHovered,
               const CallViewInputs& inputs) {
  Projection& projection = workload.framebufferPairs[f].projections[p];
  const bool focused = debugger.focusPair == f && debugger.focusProjection == p;
  ImGui::Indent();
  for (uint32_t c = 0; c < projection.drawCallCount; c++) {
    ImGui::PushID(static_cast<int>(c));
    const bool focus = debugger.focusPending && focused && c == debugger.focusCall;
    // During a pending focus the open state of each header is forced, open for the target and
    // closed for its siblings. Otherwise ImGui keeps what the user last chose.
    if (debugger.focusPending) {
      ImGui::SetNextItemOpen(focus);
    }
    const std::string label = "Call #" + std::to_string(c);
    const bool open = ImGui::CollapsingHeader(label.c_str());
    if (focus) {
      // Ratio 0 puts the header at the top of the view. It needs the header's position, so it
      // follows the header.
      ImGui::SetScrollHereY(0.0f);
    }
    if (parentHovered || ImGui::IsItemHovered()) {
      highlightDrawCall(workload, f, p, c);
    }
    if (open) {
      drawDrawCallView({debugger, workload, workload.framebufferPairs[f], projection, projection.drawCalls[c],
                        inputs.tileCopies, inputs.panel, inputs.textureCache, inputs.dialogs, inputs.filterOut,
                        inputs.createDrawCallPreset});
    }
    ImGui::PopID();
  }
  ImGui::Unindent();
}

void drawProjections(DebuggerState& debugger, Workload& workload, uint32_t f, bool pairHovered,
                     const CallViewInputs& inputs) {
  FramebufferPair& pair = workload.framebufferPairs[f];
  ImGui::Indent();
  for (uint32_t p = 0; p < pair.projectionCount; p++) {
    Projection& projection = pair.projections[p];
    ImGui::PushID(static_cast<int>(p));
    if (debugger.focusPending) {
      // Opens the one branch on the way to the focused call; the call itself is scrolled to in
      // drawCalls, which runs only if this header is open.
      ImGui::SetNextItemOpen(debugger.focusPair == f && debugger.focusProjection == p);
    }
    const bool open = ImGui::CollapsingHeader(projectionLabel(workload, f, p).c_str());
    // A hover on the pair's header counts for its projections too. An open projection passes this
    // on to its calls, and a closed one colours them itself below.
    const bool hovered = pairHovered || ImGui::IsItemHovered();
    if (open) {
      const FixedRect& s = projection.scissorArea;
      ImGui::Text("Scissor: %d %d %d %d", s.ulx, s.uly, s.lrx, s.lry);
      ImGui::NewLine();
      if (isPerspectiveOrOrthographic(projection.type)) {
        drawProjectionTransforms(workload, projection.transformIndex);
      }
      drawCalls(debugger, workload, f, p, hovered, inputs);
    } else if (hovered) {
      highlightCalls(projection, kHoverHighlightColor);
    }
    ImGui::PopID();
  }
  ImGui::Unindent();
}

void drawFramebufferPairs(DebuggerState& debugger, Workload& workload, const CallViewInputs& inputs) {
  static constexpr const char* kFlushReasons[] = {
      "No valid reason provided.",
      "The next framebuffer pair samples from this color image.",
      "The next framebuffer pair samples from this depth image.",
      "The color image was changed.",
      "The depth image was changed.",
      "All display lists were processed.",
  };
  ImGui::NewLine();
  for (uint32_t f = 0; f < workload.framebufferPairCount; f++) {
    FramebufferPair& pair = workload.framebufferPairs[f];
    ImGui::PushID(static_cast<int>(f));
    if (debugger.focusPending) {
      ImGui::SetNextItemOpen(f == debugger.focusPair);
    }
    const bool open = ImGui::CollapsingHeader(framebufferPairLabel(f).c_str());
    const bool hovered = ImGui::IsItemHovered();
    // The early path has to pop the ID itself; hidden projections are not visited, so their calls
    // are highlighted here.
    if (!open) {
      if (hovered) {
        highlightPair(pair);
      }
      ImGui::PopID();
      continue;
    }
    ImGui::Indent();
    ImGui::Text("Display List Address: 0x%08X", pair.displayListAddress);
    ImGui::Text("Display List Counter: %llu", static_cast<unsigned long long>(pair.displayListCounter));
    ImGui::Text("Flush Reason:");
    ImGui::SameLine();
    ImGui::Text("%s", kFlushReasons[pair.flushReason < std::size(kFlushReasons) ? pair.flushReason : 0]);
    ImGui::NewLine();
    ImGui::Text("Color:");
    ImGui::Indent();
    ImGui::Text("Address: %u / 0x%X", pair.colorAddress, pair.colorAddress);
    showImageFormat("Color format:", pair.colorFormat);
    showPixelSize("Pixel size:", pair.colorSize);
    ImGui::Text("Width: %u", pair.colorWidth);
    ImGui::Unindent();
    ImGui::Text("Depth:");
    ImGui::Indent();
    ImGui::Text("Address: %u / 0x%X", pair.depthAddress, pair.depthAddress);
    ImGui::Text("Read: %d", pair.depthRead);
    ImGui::Text("Write: %d", pair.depthWrite);
    ImGui::Unindent();
    const FixedRect& c = pair.drawColorArea;
    const FixedRect& d = pair.drawDepthArea;
    ImGui::Text("Draw Color Area: %d %d %d %d", c.ulx, c.uly, c.lrx, c.lry);
    ImGui::Text("Draw Depth Area: %d %d %d %d", d.ulx, d.uly, d.lrx, d.lry);
    ImGui::NewLine();
    ImGui::PushID(0);
    drawFramebufferOperations(pair.startOperations, "Framebuffer Operations(Start)");
    ImGui::PopID();
    ImGui::PushID(1);
    drawFramebufferOperations(pair.endOperations, "Framebuffer Operations(End)");
    ImGui::PopID();
    drawProjections(debugger, workload, f, hovered, inputs);
    ImGui::Unindent();
    ImGui::PopID();
  }
}

}  // namespace

// Follows minWorldMatrix through worldGroupIndices to a matrix group and colours by that group's
// id, so calls of one group look alike. An index out of range on the way gives 0, no tint.
uint32_t transformGroupTint(const Workload& workload, const DrawCall& call) {
  const uint32_t matrix = call.minWorldMatrix;
  // The first test must stay first: it guards the lookup in the second.
  if (matrix >= workload.worldGroupIndices.size() ||
      workload.worldGroupIndices[matrix] >= workload.matrixGroups.size()) {
    return 0;
  }
  const uint32_t id = workload.matrixGroups[workload.worldGroupIndices[matrix]].id;
  if (id == 0) {
    return kGroupIdZeroColor;
  }
  const bool unset = id == kGroupUnset;
  // The unset id would give all such calls one colour, so the matrix index seeds the tint instead.
  // Seeds come from the call's data and not from a running state, so a tint does not flicker
  // between passes.
  uint32_t seed = unset ? matrix : id;
  const float r1 = nextRandom(seed);
  const float r2 = nextRandom(seed);
  std::array<float, 4> color = unset ? kGroupUnsetBaseColor : kGroupBaseColor;
  if (unset) {
    // With r1 0.5 and r2 1, an unset group gets green 0.25 and blue 0.25 + 0.375 = 0.625.
    color[1] += 0.25f * r2;
    color[2] += 0.75f * r1;
  } else {
    color[0] += 0.75f * r2;
    color[1] += 0.25f * r1;
  }
  return packColorRGBA8(color);
}

uint32_t nativeSamplerTint(const Workload& workload, const DrawCall& call) {
  // Needed before the comparison below, where 0 native tiles of 0 would count as all native.
  if (call.tileCount == 0) {
    return kNoTexturesColor;
  }
  uint32_t native = 0;
  for (uint32_t t = 0; t < call.tileCount; t++) {
    const uint32_t tile = call.tileStart + t;
    // A tile index past the end of gpuTiles counts as not native, so it can turn all into some but
    // is never read.
    if (tile < workload.gpuTiles.size() && workload.gpuTiles[tile].nativeSampler != 0) {
      native++;
    }
  }
  if (native == call.tileCount) {
    return kNativeSamplersAllColor;
  }
  return native > 0 ? kNativeSamplersSomeColor : kNativeSamplersNoneColor;
}

// Starts the free camera from the game's own view. The camera is enabled even when no perspective
// projection qualifies, and then keeps the matrices it had.
void initFreeCameraFromProjection(DebuggerState& debugger, const Workload& workload) {
  FreeCamera& camera = debugger.freeCamera;
  camera.enabled = true;
  for (uint32_t f = 0; f < workload.framebufferPairCount; f++) {
    const FramebufferPair& pair = workload.framebufferPairs[f];
    for (uint32_t p = 0; p < pair.projectionCount; p++) {
      const Projection& projection = pair.projections[p];
      const uint32_t n = projection.transformIndex;
      if (projection.type != ProjectionType::Perspective || n >= workload.viewTransforms.size() ||
          n >= workload.projTransforms.size()) {
        continue;
      }
      camera.viewMatrix = workload.viewTransforms[n];
      // The camera's placement in the world is the inverse of the view matrix, so the two must be
      // set together.
      camera.cameraMatrix = inverse(camera.viewMatrix);
      camera.projectionMatrix = workload.projTransforms[n];
      camera.nearPlane = projectionNear(camera.projectionMatrix);
      camera.farPlane = projectionFar(camera.projectionMatrix);
      camera.fieldOfView = projectionFovY(camera.projectionMatrix);
      // Leaves the projection loop only: the first match in a pair is used, and a match in a later
      // pair replaces it.
      break;
    }
  }
}

void drawDebugger(DebuggerState& debugger, const ViRegisters& vi, Workload& workload, const TileCopyLookup& tileCopies,
                  GuestTextureCache* textureCache, const FileDialogs& dialogs, DrawCallFilter& filterOut,
                  bool& createDrawCallPreset) {
  // An output of this pass, lowered first so that an earlier request is not reported again.
  createDrawCallPreset = false;
  TextureReplacementPanel panel(textureCache, dialogs);
  const CallViewInputs inputs{tileCopies, panel, textureCache, dialogs, filterOut, createDrawCallPreset};
  ImGui::BeginChild("##debugger", ImVec2(0, 0), false, 0);
  drawControls(debugger, workload);
  const FrameStats stats = recolour(debugger, workload);
  ImGui::Text("Frame stats");
  ImGui::Text("Draw calls: %u", stats.drawCalls);
  ImGui::Text("Triangles: %u", stats.triangles);
  ImGui::Text("Framebuffer Pairs: %u", workload.framebufferPairCount);
  ImGui::Text("RDRAM Synchronizations: %u", stats.rdramSyncs);
  ImGui::NewLine();
  // The checkbox reports a toggle, and the second test keeps only switching on, so the camera is
  // taken from the game once and not reset in each pass.
  if (ImGui::Checkbox("Free Camera Enabled", &debugger.freeCamera.enabled) && debugger.freeCamera.enabled) {
    initFreeCameraFromProjection(debugger, workload);
  }
  if (ImGui::CollapsingHeader("VI")) {
    drawViRegisters(vi);
  }
  drawMessages(debugger, workload);
  drawBackgroundGroups(workload, panel);
  drawRecordLists(workload);
  drawFramebufferPairs(debugger, workload, inputs);
  ImGui::EndChild();
  // Dropped only after the tree has used it; were it left set, the headers would be forced in
  // every pass and the user could not open others.
  debugger.focusPending = false;
}

}  // namespace Vyre
