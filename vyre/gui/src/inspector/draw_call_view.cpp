/*
 * Draws the inspector page for one recorded draw call, from its geometry and texture loads down to
 * decoded render modes and constants. The view passed in bundles the call, its workload and the
 * debugger state, and each section reads from it without keeping state of its own. Calls refer to
 * workload lists by start and count, so the sections check indices before reading and stop or
 * print less when a list is too short. A pending focus request decides which load or tile nodes
 * are open. Buttons hand results back through the view or save a file picked in a dialog.
 */
#include "vyre/gui/draw_call_view.h"

#include <imgui.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "vyre/gui/combiner_names.h"
#include "vyre/gui/gbi_names.h"
#include "vyre/hle/color_packing.h"
#include "vyre/hle/draw_call_matching.h"
#include "vyre/shaders/raster_shader_text.h"
#include "vyre/textures/guest_texture_cache.h"

namespace Vyre {
namespace {

// Variadic formatting receives floating-point values as double, so this makes the promotion
// explicit at the call.
double d(float v) { return static_cast<double>(v); }

// The index is 64-bit so that callers can scale a 32-bit number without wrapping. For example, 3 *
// 0x55555556 would wrap to 2 in 32 bits and pass the test wrongly.
template <typename T>
bool has(const std::vector<T>& list, uint64_t index) {
  return index < list.size();
}

// The four names of a two-bit field, for the labelled lines of the other-mode words.
using FourNames = const char* const[4];

// In these tables the position is the encoded value, so unassigned encodings keep a placeholder
// entry. Dropping one would shift the names after it.
constexpr FourNames kAlphaCompare = {"Alpha compare: G_AC_NONE", "Alpha compare: G_AC_THRESHOLD",
                                     "Alpha compare: UNKNOWN", "Alpha compare: G_AC_DITHER"};
constexpr FourNames kCoverageDestination = {"Coverage destination: CVG_DST_CLAMP", "Coverage destination: CVG_DST_WRAP",
                                            "Coverage destination: CVG_DST_FULL", "Coverage destination: CVG_DST_SAVE"};
constexpr FourNames kZMode = {"Z mode: ZMODE_OPA", "Z mode: ZMODE_INTER", "Z mode: ZMODE_XLU", "Z mode: ZMODE_DEC"};
constexpr FourNames kCycleType = {"G_CYC_1CYCLE", "G_CYC_2CYCLE", "G_CYC_COPY", "G_CYC_FILL"};
constexpr FourNames kTextureFilter = {"G_TF_POINT", "Unknown", "G_TF_BILERP", "G_TF_AVERAGE"};
constexpr FourNames kTextureDetail = {"G_TD_CLAMP", "G_TD_SHARPEN", "G_TD_DETAIL", "G_TD_SHARPEN | G_TD_DETAIL"};
constexpr FourNames kTextureLut = {"G_TT_NONE", "Unknown", "G_TT_RGBA16", "G_TT_IA16"};
constexpr FourNames kAlphaDither = {"G_AD_PATTERN", "G_AD_NOTPATTERN", "G_AD_NOISE", "G_AD_DISABLE"};
constexpr FourNames kRgbDither = {"G_CD_MAGICSQ", "G_CD_BAYER", "G_CD_NOISE", "G_CD_DISABLE"};
constexpr FourNames kBlenderColor = {"CC_OR_BLENDER", "FRAMEBUFFER_COLOR", "BLEND_COLOR", "FOG_COLOR"};
constexpr FourNames kBlenderAlpha = {"CC_ALPHA", "FOG_ALPHA", "SHADE_ALPHA", "ZERO"};
constexpr FourNames kBlenderOneMinus = {"ONE_MINUS_A", "FRAMEBUFFER_ALPHA", "ONE", "ZERO"};

// Extracts an unsigned field; width must stay below 32, because shifting a 32-bit value by 32 is
// undefined. For example, bits(0x300000, 20, 2) gives 3.
uint32_t bits(uint32_t word, uint32_t shift, uint32_t width) { return (word >> shift) & ((1u << width) - 1); }
int bit(uint32_t word, uint32_t shift) { return static_cast<int>((word >> shift) & 1); }

// A label followed on its line by the field's name.
void labelled(const char* label, const FourNames& names, uint32_t value) {
  // The mask below keeps the index within the four names whatever the caller passes.
  ImGui::Text("%s", label);
  ImGui::SameLine();
  ImGui::Text("%s", names[value & 3]);
}

void showClamp(const char* label, uint32_t mode) {
  ImGui::Text("%s", label);
  ImGui::SameLine();
  ImGui::Text("%s", clampModeName(mode).c_str());
}

// Tile coordinates carry two fraction bits, so each is printed raw and then in texels: 124 appears
// as 124 (31.00).
void showCoordinates(uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
  ImGui::Text("Upper left S %u (%0.2f)", uls, uls * 0.25);
  ImGui::Text("Upper left T %u (%0.2f)", ult, ult * 0.25);
  ImGui::Text("Lower right S %u (%0.2f)", lrs, lrs * 0.25);
  ImGui::Text("Lower right T %u (%0.2f)", lrt, lrt * 0.25);
}

// Opens (and scrolls to) the node of a focus request, closes the others of its kind.
void applyFocus(const DebuggerState& debugger, uint64_t global, int32_t focus) {
  // Without a pending request nothing is forced, and nodes stay as the user left them.
  if (!debugger.focusPending) {
    return;
  }
  // A negative focus matches no node, so a request aimed only at the call closes every load and
  // tile node.
  const bool focused = focus >= 0 && global == static_cast<uint64_t>(focus);
  // This applies to the next item submitted, so the call must come directly before the TreeNode it
  // is meant for. Scrolling is left to the callers, since it needs the node's position.
  ImGui::SetNextItemOpen(focused);
}

// Hands the result to the owner of the view: the filter is filled in first, then the flag is
// raised. The flag is only ever set here, so whoever consumes it must also clear it.
void createButton(const DrawCallView& view) {
  if (ImGui::Button("Create draw call mod")) {
    view.filterOut = buildDrawCallFilter(view.stored.call, view.workload);
    view.createDrawCallPreset = true;
  }
}

void drawAttributes(const DrawCall& call) {
  if (call.attributesChanged == 0) {
    return;
  }
  ImGui::Text("Draw Attributes Changed");
  ImGui::Indent();
  // Bit b of the mask stands for attribute b, and only bits 0 to 27 are named. A mask of 0x5 lists
  // attributes 0 and 2.
  for (uint32_t b = 0; b < 28; b++) {
    if ((call.attributesChanged >> b) & 1) {
      ImGui::Text("%s", drawAttributeName(b));
    }
  }
  ImGui::Unindent();
}

void drawRectangle(const DrawCall& call) {
  const FixedRect& r = call.rect;
  ImGui::NewLine();
  // Rectangle corners are in quarter pixels, so a raw 1280 is shown as 320.00.
  ImGui::Text("Rect: %d %d %d %d (%0.2f %0.2f %0.2f %0.2f)", r.ulx, r.uly, r.lrx, r.lry, r.ulx * 0.25, r.uly * 0.25,
              r.lrx * 0.25, r.lry * 0.25);
  // The steps have ten fraction bits, so 512 reads as 0.500000. Going through uint16_t shows a
  // negative step as its 16-bit pattern, without sign extension to 32 bits: -1024 becomes 64512.
  ImGui::Text("Dsdx: %u (%0.6f)", static_cast<uint32_t>(static_cast<uint16_t>(call.dsdx)), call.dsdx / 1024.0);
  ImGui::Text("Dtdy: %u (%0.6f)", static_cast<uint32_t>(static_cast<uint16_t>(call.dtdy)), call.dtdy / 1024.0);
}

// Here i is the position in the index list and v the vertex it refers to, so a vertex shared by
// several triangles is printed once for each use.
void drawVertex(const Workload& w, uint64_t i, uint32_t v) {
  // Every list is checked before the first read, and testing the last element of a group covers
  // the whole group. Vertex 10 needs positions 30 to 32, texture coordinates 20 and 21, and colour
  // bytes 40 to 43. If any list falls short, only the index is printed.
  const bool complete = has(w.vertexPos, 3ull * v + 2) && has(w.vertexTc, 2ull * v + 1) &&
                        has(w.vertexNormCol, 4ull * v + 3) && has(w.vertexViewProj, v) && has(w.vertexWorld, v) &&
                        has(w.vertexFog, v) && has(w.vertexLight, v) && has(w.vertexLightCount, v) &&
                        has(w.vertexLookAt, v) && has(w.vertexPosTf, v) && has(w.vertexPosScr, v);
  if (!complete) {
    ImGui::Text("#%llu: INDEX %u", static_cast<unsigned long long>(i), v);
    return;
  }
  const int16_t* pos = &w.vertexPos[3ull * v];
  const float* tc = &w.vertexTc[2ull * v];
  const uint8_t* nc = &w.vertexNormCol[4ull * v];
  const Float4& tf = w.vertexPosTf[v];
  const Float4& scr = w.vertexPosScr[v];
  ImGui::Text(
      "#%llu: INDEX %u POS %d %d %d TC %0.2f %0.2f NORM/COL %u %u %u %u VIEWPROJ %u WORLD %u FOG %u LIGHT %u/%u "
      "LOOKAT %u POS_TF %0.2f %0.2f %0.2f %0.2f POS_SCR %0.2f %0.2f %0.4f",
      static_cast<unsigned long long>(i), v, pos[0], pos[1], pos[2], d(tc[0]), d(tc[1]), nc[0], nc[1], nc[2], nc[3],
      w.vertexViewProj[v], w.vertexWorld[v], w.vertexFog[v], w.vertexLight[v], w.vertexLightCount[v], w.vertexLookAt[v],
      d(tf.x), d(tf.y), d(tf.z), d(tf.w), d(scr.x), d(scr.y), d(scr.z));
}

void drawMatrix(const Workload& w, const char* which, uint32_t index) {
  const std::string prefix = which;
  // An index past the end of an address list reads as 0, so a printed zero can also mean that
  // there is no entry.
  const auto at = [&](const std::vector<uint32_t>& list) { return has(list, index) ? list[index] : 0u; };
  ImGui::Text("%s matrix segmented address: 0x%08X", which, at(w.worldSegmentedAddresses));
  ImGui::Text("%s matrix physical address: 0x%08X", which, at(w.worldPhysicalAddresses));
  ImGui::Text("%s matrix group:", which);
  ImGui::Indent();
  // Two lookups are chained here: the matrix index gives a group index, which gives the group.
  // Both are checked, and on failure the heading stays with nothing below it.
  if (has(w.worldGroupIndices, index) && has(w.matrixGroups, w.worldGroupIndices[index])) {
    const MatrixGroup& g = w.matrixGroups[w.worldGroupIndices[index]];
    ImGui::Text("%u (POS %u ROT %u SCA %u ORDER %u)", g.id, g.positionMode, g.rotationMode, g.scaleMode, g.order);
  }
  ImGui::Unindent();
  if (has(w.worldTransforms, index)) {
    showMatrix((prefix + " matrix:").c_str(), w.worldTransforms[index]);
  }
}

// The projection type decides what vertexStart counts. For perspective and orthographic calls it
// is a position in triangleIndices, which leads on to the vertex lists; otherwise it numbers
// vertices directly in the rect lists, with no index step.
void drawGeometry(const DrawCallView& view) {
  const Workload& w = view.workload;
  const DrawCall& call = view.stored.call;
  const uint64_t start = view.stored.vertexStart;
  // The end is exclusive and computed in 64 bits. A start of 30 with 4 triangles covers entries 30
  // to 41.
  const uint64_t end = start + 3ull * call.triangleCount;
  if (isPerspectiveOrOrthographic(view.projection.type)) {
    ImGui::Text("Face Indices Start: %u", view.stored.vertexStart);
    if (ImGui::TreeNode("Vertex contents")) {
      for (uint64_t i = start; i < end && has(w.triangleIndices, i); i++) {
        drawVertex(w, i, w.triangleIndices[i]);
      }
      ImGui::TreePop();
    }
    // The first string is the node's id and the second its visible text, so the node stays open
    // when the matrix numbers change.
    if (ImGui::TreeNode("Min/Max model matrix", "Min/Max model matrix: %u/%u", call.minWorldMatrix,
                        call.maxWorldMatrix)) {
      drawMatrix(w, "Min", call.minWorldMatrix);
      drawMatrix(w, "Max", call.maxWorldMatrix);
      ImGui::TreePop();
    }
    ImGui::NewLine();
    return;
  }
  if (ImGui::TreeNode("Triangle contents")) {
    // A vertex takes four position, two texture coordinate and four colour floats. The loop ends
    // at the first vertex that any of the three lists can't supply in full.
    for (uint64_t i = start;
         i < end && has(w.rectPositions, 4 * i + 3) && has(w.rectTexcoords, 2 * i + 1) && has(w.rectColors, 4 * i + 3);
         i++) {
      const float* p = &w.rectPositions[4 * i];
      const float* t = &w.rectTexcoords[2 * i];
      const float* c = &w.rectColors[4 * i];
      ImGui::Text("#%llu: POS %0.3f %0.3f %0.3f %0.3f TC %0.3f %0.3f COL %0.3f %0.3f %0.3f %0.3f",
                  static_cast<unsigned long long>(i), d(p[0]), d(p[1]), d(p[2]), d(p[3]), d(t[0]), d(t[1]), d(c[0]),
                  d(c[1]), d(c[2]), d(c[3]));
    }
    ImGui::TreePop();
  }
}

void drawLoadOperations(const DrawCallView& view) {
  const DrawCall& call = view.stored.call;
  for (uint32_t a = 0; a < call.loadCount; a++) {
    // The label uses the number within the call, while focus requests use the position in the
    // workload's list. With loadStart 12, load #2 is entry 14, and 14 is what focusLoadOperation
    // must hold.
    const uint64_t g = uint64_t{call.loadStart} + a;
    if (!has(view.workload.loadOperations, g)) {
      break;
    }
    const LoadOperation& op = view.workload.loadOperations[g];
    // All loads share the id "##load", so the loop number on the ID stack is what keeps their open
    // states apart. The range check breaks out before this push, which keeps push and pop
    // balanced.
    ImGui::PushID(static_cast<int>(a));
    applyFocus(view.debugger, g, view.debugger.focusLoadOperation);
    const bool open = ImGui::TreeNode("##load", "Load operation #%d:", static_cast<int>(a));
    // SetScrollHereY works from the current cursor position, so it has to follow the node; 0.0
    // brings that position to the top of the window.
    if (view.debugger.focusPending && view.debugger.focusLoadOperation >= 0 &&
        g == static_cast<uint64_t>(view.debugger.focusLoadOperation)) {
      ImGui::SetScrollHereY(0.0f);
    }
    if (open) {
      ImGui::Text("Texture");
      ImGui::Indent();
      ImGui::Text("Address: 0x%08X", op.textureImage.address);
      showImageFormat("Color format:", op.textureImage.fmt);
      showPixelSize("Pixel size:", op.textureImage.siz);
      ImGui::Text("Width: %u", op.textureImage.width);
      ImGui::Unindent();
      ImGui::Text("Tile");
      ImGui::Indent();
      const TileDescriptor& t = op.tile;
      showClamp("Addressing S", t.cms);
      showClamp("Addressing T", t.cmt);
      ImGui::Text("Mask S %u", t.masks);
      ImGui::Text("Mask T %u", t.maskt);
      ImGui::Text("Shift S %u", t.shifts);
      ImGui::Text("Shift T %u", t.shiftt);
      showCoordinates(t.uls, t.ult, t.lrs, t.lrt);
      showImageFormat("Color format:", t.fmt);
      showPixelSize("Pixel size:", t.siz);
      ImGui::Text("Line %u", t.line);
      ImGui::Text("TMEM %u", t.tmem);
      ImGui::Text("Palette %u", t.palette);
      ImGui::Unindent();
      ImGui::Text("Operation");
      ImGui::Indent();
      ImGui::Text("Type:");
      ImGui::SameLine();
      switch (op.type) {
        // Tile and TLUT loads use all four coordinates the same way, so they share one branch and
        // differ only in the name shown.
        case LoadType::LoadTile:
        case LoadType::LoadTLUT:
          ImGui::Text(op.type == LoadType::LoadTile ? "Tile" : "TLUT");
          ImGui::Text("Tile #%u", op.tileIndex);
          showCoordinates(op.uls, op.ult, op.lrs, op.lrt);
          break;
        case LoadType::LoadBlock:
          ImGui::Text("Block");
          ImGui::Text("Tile #%u", op.tileIndex);
          ImGui::Text("Upper left S %u (%0.2f)", op.uls, op.uls * 0.25);
          ImGui::Text("Upper left T %u (%0.2f)", op.ult, op.ult * 0.25);
          ImGui::Text("Lower right S %u (%0.2f)", op.lrs, op.lrs * 0.25);
          // In a block load this field carries DXT instead of a lower right T, so it is printed
          // raw, without the quarter-texel scaling.
          ImGui::Text("DXT %u", op.lrt);
          break;
      }
      ImGui::Unindent();
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

// Looks the texture up by its hash and saves the TMEM bytes held by its cache entry. With no
// cache, an unknown hash, an empty entry or a cancelled dialog it returns without writing
// anything.
void dumpTmem(const DrawCallView& view, uint64_t hash) {
  uint32_t index = 0;
  if (view.textureCache == nullptr || !view.textureCache->lookupByHash(hash, view.workload.id, index)) {
    return;
  }
  const Texture* entry = view.textureCache->entryAt(index);
  if (entry == nullptr) {
    return;
  }
  const std::vector<uint8_t> bytes = entry->tmemBytes;  // the entry may go while the dialog is open
  const std::filesystem::path path = view.dialogs.save({{"BIN Files", "bin"}});
  if (path.empty()) {
    return;
  }
  // Binary mode keeps the bytes exact, as text mode on Windows would expand every 0x0A byte into
  // two.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file.is_open()) {
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

// "Dump Pixel Shader" and "Dump Vertex Shader": the source of the call's specialised
// shader, saved where the developer chooses.
void drawShaderDumps(const DrawCallView& view) {
  // Both buttons are submitted before either result is tested; returning after the first would
  // make the second vanish for the frame of a click.
  const bool pixel = ImGui::Button("Dump Pixel Shader");
  ImGui::SameLine();
  const bool vertex = ImGui::Button("Dump Vertex Shader");
  if (!pixel && !vertex) {
    return;
  }
  // The text is generated only after a click, not on each frame the page is drawn. Both shaders
  // are produced together, and the button pressed selects which one is written.
  const RasterShaderText text = generateRasterShaderText(view.stored.params);
  const std::filesystem::path path = view.dialogs.save({{"HLSL", "hlsl"}});
  if (path.empty()) {
    return;
  }
  std::ofstream file(path, std::ios::trunc);
  if (file.is_open()) {
    file << (pixel ? text.pixelShader : text.vertexShader);
  }
}

void drawTextureTiles(const DrawCallView& view) {
  const DrawCall& call = view.stored.call;
  // Filtered draws get the automatic shift, copies and point-sampled draws none.
  const uint32_t defaultShift =
      call.otherMode.cycleType() != CycleType::Copy && call.otherMode.textureFilter() != TextureFilter::Point ? 2 : 0;
  // Follows the same scheme as the load operations: numbered within the call, focused by position
  // in drawCallTiles, and ended at the first entry outside that list.
  for (uint32_t a = 0; a < call.tileCount; a++) {
    const uint64_t g = uint64_t{call.tileStart} + a;
    if (!has(view.workload.drawCallTiles, g)) {
      break;
    }
    const DrawCallTile& t = view.workload.drawCallTiles[g];
    ImGui::PushID(static_cast<int>(a));
    applyFocus(view.debugger, g, view.debugger.focusTextureTile);
    const bool open = ImGui::TreeNode("##tile", "Texture tile #%d:", static_cast<int>(a));
    if (view.debugger.focusPending && view.debugger.focusTextureTile >= 0 &&
        g == static_cast<uint64_t>(view.debugger.focusTextureTile)) {
      ImGui::SetScrollHereY(0.0f);
    }
    if (open) {
      showClamp("Addressing S", t.cms);
      showClamp("Addressing T", t.cmt);
      ImGui::Text("Mask S %u", t.masks);
      ImGui::Text("Mask T %u", t.maskt);
      ImGui::Text("Shift S %u", t.shifts);
      ImGui::Text("Shift T %u", t.shiftt);
      showCoordinates(t.uls, t.ult, t.lrs, t.lrt);
      showImageFormat("Color format:", t.fmt);
      showPixelSize("Pixel size:", t.siz);
      ImGui::Text("Line %u", t.line);
      ImGui::Text("TMEM %u", t.tmem);
      ImGui::Text("Palette %u", t.palette);
      ImGui::Text("Sample Width %u", t.sampleWidth);
      ImGui::Text("Sample Height %u", t.sampleHeight);
      // An inverted range on either axis hides both lines, so no minimum is shown above its
      // maximum.
      if (t.maxS >= t.minS && t.maxT >= t.minT) {
        ImGui::Text("Min Texcoord: %d %d", t.minS, t.minT);
        ImGui::Text("Max Texcoord: %d %d", t.maxS, t.maxT);
      }
      if (t.fromCopy != 0) {
        // The lookup may be unset, which is tested before calling it. With no lookup or no result
        // the copy node is left out, while the rest of the tile is still shown.
        const std::optional<TileCopyInfo> copy = view.tileCopies ? view.tileCopies(t.key) : std::nullopt;
        if (copy && ImGui::TreeNode("##copy", "Tile Copy ID %llu", static_cast<unsigned long long>(t.key))) {
          ImGui::Text("Address %u / 0x%X", copy->address, copy->address);
          ImGui::Text("Left %u", copy->left);
          ImGui::Text("Top %u", copy->top);
          ImGui::Text("Width %u", copy->width);
          ImGui::Text("Height %u", copy->height);
          ImGui::TreePop();
        }
      } else {
        // A tile that doesn't come from a copy is drawn by the texture panel, with its key as the
        // texture's identity; the same key is passed to the TMEM dump.
        view.panel.draw(t.key, defaultShift);
      }
      if (ImGui::Button("Dump TMEM")) {
        dumpTmem(view, t.key);
      }
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

void drawCombine(uint64_t combine) {
  // The 64-bit combiner word is shown as two 32-bit halves, low half first: 0x0000000500000007
  // reads as 7 5.
  if (!ImGui::TreeNode("Combine", "Combine: %u %u", static_cast<uint32_t>(combine),
                       static_cast<uint32_t>(combine >> 32))) {
    return;
  }
  // Both cycles are listed whatever the cycle type, so the second can appear for a call that runs
  // only one.
  for (uint32_t cycle = 0; cycle < 2; cycle++) {
    ImGui::Text("Cycle #%u:", cycle);
    ImGui::Indent();
    ImGui::Text("Color: %s", colorCombinerFormula(combine, cycle).c_str());
    ImGui::Text("Alpha: %s", alphaCombinerFormula(combine, cycle).c_str());
    ImGui::Unindent();
  }
  ImGui::TreePop();
}

// Prints the raw inputs of each blender cycle as a formula, next to what analyzeBlender concludes
// from both mode words. The approximation and the per-cycle flags appear only when simple
// emulation isn't enough.
void drawBlender(const OtherMode& mode) {
  const uint32_t used = mode.blenderCyclesUsed();
  const uint32_t computed = mode.blenderCyclesComputed();
  const BlenderAnalysis analysis = analyzeBlender(mode.low, mode.high);
  ImGui::Text("Blender cycles used: %d", static_cast<int>(used));
  ImGui::Text("Blender cycles computed: %d", static_cast<int>(computed));
  ImGui::Text("Blender simple emulation: %d", analysis.simpleEmulation ? 1 : 0);
  if (!analysis.simpleEmulation) {
    ImGui::Text("Blender approximation: %d", static_cast<int>(analysis.approximation));
  }
  for (uint32_t c = 0; c < 2; c++) {
    const BlenderCycle in = mode.blender(c);
    // These four lookups are not masked, so they rely on mode.blender returning selectors from 0
    // to 3.
    const char* p = kBlenderColor[in.p];
    const char* m = kBlenderColor[in.m];
    const char* a = kBlenderAlpha[in.a];
    const char* b = kBlenderOneMinus[in.b];
    ImGui::Text("Cycle #%d:", static_cast<int>(c));
    ImGui::Indent();
    ImGui::Text("P: %s", p);
    ImGui::Text("M: %s", m);
    ImGui::Text("A: %s", a);
    ImGui::Text("B: %s", b);
    ImGui::Text("Color = (%s * %s + %s * %s)", p, a, m, b);
    // Only the last computed cycle shows the division by A + B. With two computed cycles that is
    // cycle #1, with one it is cycle #0, and with none neither line gets a divisor.
    if (computed > 0 && c == computed - 1) {
      ImGui::SameLine();
      ImGui::Text(" / (%s + %s)", a, b);
    }
    if (!analysis.simpleEmulation) {
      const BlenderAnalysis::Cycle& flags = analysis.cycles[c];
      ImGui::Text("Passthrough: %d", flags.passthrough ? 1 : 0);
      ImGui::Text("Numerator can overflow: %d", flags.numeratorCanOverflow ? 1 : 0);
      ImGui::Text("Uses framebuffer color: %d", flags.usesFramebufferColor ? 1 : 0);
    }
    ImGui::Unindent();
  }
}

// Decodes the low word by bit position. For 0xC10, bits 10 and 11 give ZMODE_DEC and bit 4 gives Z
// compare 1, while the coverage destination in bits 8 and 9 is 0, CVG_DST_CLAMP. The blender needs
// the high word too, so the whole mode is passed in.
void drawOtherModeLow(const OtherMode& mode) {
  const uint32_t l = mode.low;
  if (!ImGui::TreeNode("Other mode low", "Other mode low: %u", l)) {
    return;
  }
  ImGui::Text("%s", kAlphaCompare[bits(l, 0, 2)]);
  ImGui::Text("%s", kCoverageDestination[bits(l, 8, 2)]);
  ImGui::Text("Coverage multiply alpha: %d", bit(l, 12));
  ImGui::Text("Alpha coverage select: %d", bit(l, 13));
  ImGui::Text("Color on coverage: %d", bit(l, 7));
  ImGui::Text("Anti-aliasing enabled: %d", bit(l, 3));
  ImGui::Text("%s", bit(l, 2) != 0 ? "Z source: G_ZS_PRIM" : "Z source: G_ZS_PIXEL");
  ImGui::Text("Z compare: %d", bit(l, 4));
  ImGui::Text("Z update: %d", bit(l, 5));
  ImGui::Text("%s", kZMode[bits(l, 10, 2)]);
  ImGui::Text("Force blender: %d", bit(l, 14));
  drawBlender(mode);
  ImGui::TreePop();
}

// Works like the low word, with the two-bit fields going through the name tables. For 0x102000,
// bit 20 selects G_CYC_2CYCLE, and bits 12 and 13 hold 2, which is G_TF_BILERP.
void drawOtherModeHigh(uint32_t h) {
  if (!ImGui::TreeNode("Other mode high", "Other mode high: %u", h)) {
    return;
  }
  labelled("Cycle type:", kCycleType, bits(h, 20, 2));
  labelled("Texture filtering:", kTextureFilter, bits(h, 12, 2));
  labelled("Texture detail:", kTextureDetail, bits(h, 17, 2));
  labelled("Texture LUT:", kTextureLut, bits(h, 14, 2));
  labelled("Alpha Dither:", kAlphaDither, bits(h, 4, 2));
  labelled("RGB Dither:", kRgbDither, bits(h, 6, 2));
  ImGui::Text("Combiner key: %s", bit(h, 8) != 0 ? "G_CK_KEY" : "G_CK_NONE");
  ImGui::Text("Texture LOD: %s", bit(h, 16) != 0 ? "G_TL_LOD" : "G_TL_TILE");
  ImGui::Text("Texture perspective: %s", bit(h, 19) != 0 ? "G_TP_PERSP" : "G_TP_NONE");
  ImGui::TreePop();
}

void drawGeometryMode(const DrawCall& call) {
  const uint32_t g = call.geometryMode.word;
  if (!ImGui::TreeNode("Geometry mode", "Geometry mode: %u", g)) {
    return;
  }
  ImGui::Text("Lighting: %d", bit(g, 17));
  ImGui::Text("Point lighting: %d", bit(g, 22));
  ImGui::Text("Texture gen: %d", bit(g, 18));
  ImGui::Text("Texture gen linear: %d", bit(g, 19));
  ImGui::Text("Fog: %d", bit(g, 16));
  // The cull and smooth bits sit at different positions in different microcodes, so their masks
  // travel with the call, unlike the fixed bits around them. The cull value is masked but not
  // shifted down: with a mask of 0x600 and only 0x400 set, it prints 1024.
  ImGui::Text("Cull flags: %u", g & call.cullBothMask);
  ImGui::Text("Shading: %u", static_cast<uint32_t>(bit(g, 2)));
  ImGui::Text("Shading smooth: %u", (g & call.smoothMask) != 0 ? 1u : 0u);
  ImGui::TreePop();
}

// The pointer must lead to at least four floats.
void drawColor(const char* label, const float* c) {
  ImGui::Text("%s: %f %f %f %f", label, d(c[0]), d(c[1]), d(c[2]), d(c[3]));
}

void drawConstants(const DrawCallView& view) {
  const DrawCall& call = view.stored.call;
  drawColor("Prim color", call.primColor);
  ImGui::Text("Prim LOD (Frac/Min): %f %f", d(call.primLOD[0]), d(call.primLOD[1]));
  ImGui::Text("Prim depth (Z/DZ): %f %f", d(call.primDepth[0]), d(call.primDepth[1]));
  drawColor("Env color", call.envColor);
  drawColor("Fog color", call.fogColor);
  // 32-bit colour images hold the fill word whole, every other size a 5-5-5-1 pixel.
  constexpr uint8_t kColorSize32 = 3;
  // The format comes from the framebuffer pair, not from the call. For 16-bit pixels the cast
  // keeps the low half of the fill word, so 0xF801F801 is shown as 0xF801, full red with alpha
  // set.
  const std::array<float, 4> fill = view.pair.colorSize == kColorSize32
                                        ? unpackRGBA8(call.fillColor)
                                        : unpackRGBA5551(static_cast<uint16_t>(call.fillColor));
  drawColor("Fill color", fill.data());
  drawColor("Blend color", call.blendColor);
  ImGui::Text("Convert K: %d %d %d %d %d %d", static_cast<int>(call.convert[0]), static_cast<int>(call.convert[1]),
              static_cast<int>(call.convert[2]), static_cast<int>(call.convert[3]), static_cast<int>(call.convert[4]),
              static_cast<int>(call.convert[5]));
  // One array holds both parts of the key: entries 0 to 2 are the centre and 3 to 5 the scale.
  ImGui::Text("Key center: %f %f %f", d(call.key[0]), d(call.key[1]), d(call.key[2]));
  ImGui::Text("Key scale: %f %f %f", d(call.key[3]), d(call.key[4]), d(call.key[5]));
  ImGui::Text("Scissor: %d %d %d %d", call.scissor.ulx, call.scissor.uly, call.scissor.lrx, call.scissor.lry);
  ImGui::Text("Scissor Mode: %u", call.scissorMode);
}

}  // namespace

// Entry point for the page, run anew for every frame it is visible. The order of the calls is the
// order on screen. Rectangle coordinates are shown only for rectangle projections, while the other
// sections are drawn for every type and adapt themselves.
void drawDrawCallView(const DrawCallView& view) {
  const DrawCall& call = view.stored.call;
  ImGui::Indent();
  createButton(view);
  drawAttributes(call);
  if (view.projection.type == ProjectionType::Rectangle) {
    drawRectangle(call);
  }
  ImGui::NewLine();
  ImGui::Text("Triangle count: %u", call.triangleCount);
  drawGeometry(view);
  drawLoadOperations(view);
  drawTextureTiles(view);
  drawCombine(call.combine);
  drawOtherModeLow(call.otherMode);
  drawOtherModeHigh(call.otherMode.high);
  drawGeometryMode(call);
  drawConstants(view);
  drawShaderDumps(view);
  ImGui::Unindent();
}

}  // namespace Vyre
