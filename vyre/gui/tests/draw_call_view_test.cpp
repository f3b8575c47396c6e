// The draw-call view's text over calls built by the tests, and its combiner and blender
// readings against the field positions and rules written out here.

#include "vyre/gui/draw_call_view.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "imgui_frames.h"
#include "platform/testing/temp_folder.h"
#include "vyre/gui/combiner_names.h"
#include "vyre/hle/color_packing.h"
#include "vyre/shaders/raster_shader_text.h"

namespace Vyre {
namespace {

// The combine command's fields: (word, first bit, width), word 0 the first.
struct FieldAt {
  int word, bit, width;
};
// Indexed by cycle, then by place in the formula (a - b) * c + d. Each cycle's four fields are
// split over both command words.
constexpr FieldAt kColorAt[2][4] = {{{0, 20, 4}, {1, 28, 4}, {0, 15, 5}, {1, 15, 3}},
                                    {{0, 5, 4}, {1, 24, 4}, {0, 0, 5}, {1, 6, 3}}};
// The same order for alpha, each field three bits wide. The second cycle's four fields all lie in
// word 1.
constexpr FieldAt kAlphaAt[2][4] = {{{0, 12, 3}, {1, 12, 3}, {0, 9, 3}, {1, 9, 3}},
                                    {{1, 21, 3}, {1, 3, 3}, {1, 18, 3}, {1, 0, 3}}};

// Shifts each raw value to its field without masking it against the width, so a value must fit its
// field or it would spill into the next one. Fields left out stay zero, which lets two results be
// joined with OR.
uint64_t combineOf(const FieldAt (&fields)[4], const uint32_t (&raw)[4]) {
  uint32_t words[2] = {};
  for (int i = 0; i < 4; i++) {
    words[fields[i].word] |= raw[i] << fields[i].bit;
  }
  return (uint64_t{words[1]} << 32) | words[0];  // a call keeps the first word low
}

TEST(CombinerFormula, ReadsEachCycleFromItsFieldsAndNamesTheInputs) {
  // Here word 0 is 1 << 20 | 4 << 15 = 0x00120000 and word 1 is 15 << 28 | 7 << 15 = 0xF0038000,
  // so the call's value is 0xF003800000120000.
  EXPECT_EQ(colorCombinerFormula(combineOf(kColorAt[0], {1, 15, 4, 7}), 0),
            "(C_TEXEL0(1) - C_ZERO(15)) * C_SHADE(4) + C_ZERO(7)");
  struct Case {
    bool color;
    uint32_t raw[4];
    const char* text;
  };
  // The same number names different inputs by its place: a colour 7 is C_NOISE first, C_K4 second,
  // C_COMBINED_ALPHA third and C_ZERO last. The rows pick the numbers where the places disagree.
  const Case cases[] = {
      {true, {8, 6, 31, 6}, "(C_ZERO(8) - C_KEY_CENTER(6)) * C_ZERO(31) + C_ONE(6)"},
      {true, {6, 7, 8, 5}, "(C_ONE(6) - C_K4(7)) * C_TEXEL0_ALPHA(8) + C_ENVIRONMENT(5)"},
      {true, {7, 0, 14, 0}, "(C_NOISE(7) - C_COMBINED(0)) * C_PRIM_LOD_FRAC(14) + C_COMBINED(0)"},
      {true, {0, 0, 15, 0}, "(C_COMBINED(0) - C_COMBINED(0)) * C_K5(15) + C_COMBINED(0)"},
      {true, {0, 0, 6, 0}, "(C_COMBINED(0) - C_COMBINED(0)) * C_KEY_SCALE(6) + C_COMBINED(0)"},
      {true, {0, 0, 7, 0}, "(C_COMBINED(0) - C_COMBINED(0)) * C_COMBINED_ALPHA(7) + C_COMBINED(0)"},
      {false, {1, 6, 0, 7}, "(A_TEXEL0(1) - A_ONE(6)) * A_LOD_FRACTION(0) + A_ZERO(7)"},
      {false, {7, 2, 6, 4}, "(A_ZERO(7) - A_TEXEL1(2)) * A_PRIM_LOD_FRAC(6) + A_SHADE(4)"},
      {false, {3, 5, 7, 6}, "(A_PRIMITIVE(3) - A_ENVIRONMENT(5)) * A_ZERO(7) + A_ONE(6)"},
  };
  // Each row is packed into both cycles' layouts and must give the same text, since the names
  // depend on the place in the formula and not on the cycle.
  for (uint32_t cycle = 0; cycle < 2; cycle++) {
    for (const Case& c : cases) {
      const uint64_t combine = combineOf(c.color ? kColorAt[cycle] : kAlphaAt[cycle], c.raw);
      EXPECT_EQ(c.color ? colorCombinerFormula(combine, cycle) : alphaCombinerFormula(combine, cycle), c.text)
          << "cycle " << cycle;
    }
  }
  // Every field set to its widest value in the other cycle leaves this one at zero.
  const uint64_t other = combineOf(kColorAt[1], {15, 15, 31, 7}) | combineOf(kAlphaAt[1], {7, 7, 7, 7});
  EXPECT_EQ(colorCombinerFormula(other, 0), "(C_COMBINED(0) - C_COMBINED(0)) * C_COMBINED(0) + C_COMBINED(0)");
  EXPECT_EQ(alphaCombinerFormula(other, 0), "(A_COMBINED(0) - A_COMBINED(0)) * A_LOD_FRACTION(0) + A_COMBINED(0)");
  // A number without a name gives a placeholder string. EXPECT_STREQ compares the characters, not
  // the pointers.
  EXPECT_STREQ(colorInputName(21), "C_UNKNOWN");
  EXPECT_STREQ(alphaInputName(10), "A_UNKNOWN");
}

// Other mode words: the cycle type in the high word, force blend and the blender's
// inputs (P, A, M, B of each cycle) in the low.
constexpr uint32_t kOneCycle = 0u << 20, kTwoCycle = 1u << 20;
// Bit 14 lies below the selectors, which fill bits 16 to 31, so it can be joined to any
// blenderWord result.
constexpr uint32_t kForceBlend = 1u << 14;
// The arguments go cycle by cycle, but in the word each input of cycle 1 sits two bits below the
// same input of cycle 0. Each must be 0 to 3: a p1 of 4 would land in p0. With only m0 and m1 at 1
// the word is 1 << 22 | 1 << 20 = 0x00500000.
uint32_t blenderWord(uint32_t p0, uint32_t a0, uint32_t m0, uint32_t b0, uint32_t p1, uint32_t a1, uint32_t m1,
                     uint32_t b1) {
  return p0 << 30 | a0 << 26 | m0 << 22 | b0 << 18 | p1 << 28 | a1 << 24 | m1 << 20 | b1 << 16;
}

TEST(BlenderAnalysis, FollowsTheComputedCycles) {
  // One cycle without force blend computes nothing.
  BlenderAnalysis none = analyzeBlender(blenderWord(0, 0, 1, 0, 0, 0, 1, 0), kOneCycle);
  EXPECT_TRUE(none.simpleEmulation);
  // M0 does select the framebuffer, but a cycle that is not computed reports no use of it.
  EXPECT_FALSE(none.cycles[0].usesFramebufferColor);
  // Both cycles mixing with the framebuffer under force blend: approximation 1.
  BlenderAnalysis mixed = analyzeBlender(blenderWord(0, 0, 1, 0, 0, 0, 1, 0) | kForceBlend, kTwoCycle);
  EXPECT_FALSE(mixed.simpleEmulation);
  EXPECT_EQ(mixed.approximation, 1u);
  EXPECT_TRUE(mixed.cycles[0].usesFramebufferColor);
  EXPECT_FALSE(mixed.cycles[0].passthrough);
  // The weights here are an alpha and one minus that alpha. They add up to one, so the weighted
  // sum stays within the range of its colours.
  EXPECT_FALSE(mixed.cycles[0].numeratorCanOverflow);
  // The same with P0 the blend colour: approximation 2; with P0 the framebuffer: none.
  EXPECT_EQ(analyzeBlender(blenderWord(2, 0, 1, 0, 0, 0, 1, 0) | kForceBlend, kTwoCycle).approximation, 2u);
  EXPECT_EQ(analyzeBlender(blenderWord(1, 0, 1, 0, 0, 0, 1, 0) | kForceBlend, kTwoCycle).approximation, 0u);
  // A zero weight passes through; a framebuffer weight can overflow with the framebuffer.
  BlenderAnalysis overflow = analyzeBlender(blenderWord(1, 0, 0, 1, 0, 0, 0, 0) | kForceBlend, kOneCycle);
  // With B0 at 1 the second weight is no longer one minus the first, so the two can add up to more
  // than one.
  EXPECT_TRUE(overflow.cycles[0].numeratorCanOverflow);
  EXPECT_FALSE(overflow.simpleEmulation);
  EXPECT_EQ(overflow.approximation, 0u);  // one computed cycle: no approximation is chosen
  // Only A0 differs from the word above: 3 is the zero weight, which leaves just the M0 term.
  EXPECT_TRUE(analyzeBlender(blenderWord(1, 3, 0, 1, 0, 0, 0, 0) | kForceBlend, kOneCycle).cycles[0].passthrough);
}

// Holds what one view needs. The projection and the stored call are the fixture's own rather than
// entries of the workload, so a test sets them directly, while vertices, tiles and loads are
// looked up in the workload's lists.
struct DrawCallViewTest : testing::ImGuiFrames {
  DrawCallViewTest() {
    windowSize = ImVec2(800, 600);
    // view() takes framebufferPairs[0], so one pair must exist before any frame is drawn.
    workload.framebufferPairs.resize(1);
    workload.framebufferPairCount = 1;
    projection.type = ProjectionType::Rectangle;
  }
  // Draws a new frame at each call, so a test may change the fixture in between and read the view
  // again.
  std::string viewText() {
    return text([&] { drawDrawCallView(view()); });
  }
  // The initialisers follow the member order of DrawCallView. The view writes to filter and
  // create, which the test reads after a click.
  DrawCallView view() {
    return {debugger, workload, workload.framebufferPairs[0], projection, stored, tileCopies, panel, nullptr, dialogs,
            filter,   create};
  }

  DebuggerState debugger;
  Workload workload;
  Projection projection;
  StoredDrawCall stored;
  TileCopyLookup tileCopies;
  // Declared before panel, whose initialiser uses it: members are constructed in declaration
  // order.
  FileDialogs dialogs;
  TextureReplacementPanel panel{nullptr, dialogs};
  DrawCallFilter filter;
  bool create = false;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(DrawCallViewTest, ARectangleCallShowsItsRectangleRawTrianglesAndModes) {
  DrawCall& call = stored.call;
  // Coordinates are in quarter pixels: 4 8 40 80 is shown as 1 2 10 20.
  call.rect = {4, 8, 40, 80};
  // The steps have ten fraction bits: 4096 / 1024 = 4 and 512 / 1024 = 0.5.
  call.dsdx = 4096;
  call.dtdy = 512;
  call.triangleCount = 1;
  call.attributesChanged = 1u << 0;
  // The first vertex is number 1, so its position begins at float 4 (four per vertex) and its
  // texture coordinates at float 2 (two per vertex).
  stored.vertexStart = 1;
  workload.rectPositions = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0};
  workload.rectTexcoords = {0, 0, 0.5f, 0.25f, 1, 1, 2, 2, 0, 0};
  workload.rectColors.assign(20, 0.5f);
  call.otherMode = {0, 2u << 20};  // copy mode
  const std::string shown = viewText();
  EXPECT_TRUE(contains(shown, "Draw Attributes Changed")) << shown;
  EXPECT_TRUE(contains(shown, drawAttributeName(0)));
  EXPECT_TRUE(contains(shown, "Rect: 4 8 40 80 (1.00 2.00 10.00 20.00)"));
  EXPECT_TRUE(contains(shown, "Dsdx: 4096 (4.000000)"));
  EXPECT_TRUE(contains(shown, "Dtdy: 512 (0.500000)"));
  EXPECT_TRUE(contains(shown, "Triangle count: 1"));
  EXPECT_TRUE(contains(shown, "#1: POS 1.000 2.000 3.000 4.000 TC 0.500 0.250 COL 0.500 0.500 0.500 0.500"));
  EXPECT_TRUE(contains(shown, "#3: POS 9.000"));
  // The lists hold five vertices, 0 to 4. One triangle from vertex 1 ends at 3, so a row for 4
  // would mean the count ran over.
  EXPECT_FALSE(contains(shown, "#4:"));
  EXPECT_FALSE(contains(shown, "Face Indices Start"));
  EXPECT_TRUE(contains(shown, "G_CYC_COPY"));
  EXPECT_TRUE(contains(shown, "Blender cycles used: 0"));
  EXPECT_FALSE(contains(shown, " / ("));
}

TEST_F(DrawCallViewTest, APerspectiveCallShowsItsVerticesAndMatrices) {
  projection.type = ProjectionType::Perspective;
  stored.vertexStart = 0;
  stored.call.triangleCount = 1;
  stored.call.minWorldMatrix = 0;
  stored.call.maxWorldMatrix = 0;
  // All three corners use vertex 0, so one entry in each vertex list is enough.
  workload.triangleIndices = {0, 0, 0};
  workload.vertexPos = {-5, 6, 7};
  workload.vertexTc = {1.5f, 2.25f};
  workload.vertexNormCol = {1, 2, 3, 4};
  workload.vertexViewProj = {2};
  workload.vertexWorld = {3};
  workload.vertexFog = {4};
  workload.vertexLight = {5};
  workload.vertexLightCount = {6};
  workload.vertexLookAt = {7};
  workload.vertexPosTf = {{1, 2, 3, 4}};
  workload.vertexPosScr = {{10, 20, 0.5f, 1}};
  workload.worldSegmentedAddresses = {0x06001000};
  workload.worldPhysicalAddresses = {0x00201000};
  // World matrix 0 leads through this index to matrixGroups[0], whose id 9 is shown below.
  workload.worldGroupIndices = {0};
  MatrixGroup group;
  group.id = 9;
  workload.matrixGroups = {group};
  workload.worldTransforms = {identity4()};
  const std::string shown = viewText();
  EXPECT_TRUE(contains(shown, "Face Indices Start: 0")) << shown;
  EXPECT_TRUE(contains(shown,
                       "#0: INDEX 0 POS -5 6 7 TC 1.50 2.25 NORM/COL 1 2 3 4 VIEWPROJ 2 WORLD 3 FOG 4 LIGHT 5/6 "
                       "LOOKAT 7 POS_TF 1.00 2.00 3.00 4.00 POS_SCR 10.00 20.00 0.5000"));
  EXPECT_TRUE(contains(shown, "Min/Max model matrix: 0/0"));
  EXPECT_TRUE(contains(shown, "Min matrix segmented address: 0x06001000"));
  EXPECT_TRUE(contains(shown, "Max matrix physical address: 0x00201000"));
  // Only the id was set; the other numbers are the defaults of MatrixGroup.
  EXPECT_TRUE(contains(shown, "9 (POS 2 ROT 2 SCA 2 ORDER 1)"));
  EXPECT_TRUE(contains(shown, "1.000000 0.000000 0.000000 0.000000"));
  EXPECT_FALSE(contains(shown, "Rect:"));
}

TEST_F(DrawCallViewTest, ABadIndexShowsNoVertexContents) {
  projection.type = ProjectionType::Perspective;
  stored.call.triangleCount = 2;  // six indices wanted, three present, the one index past the lists
  // The vertex lists are empty. The index itself is still printed, but nothing may be read through
  // it.
  workload.triangleIndices = {40, 40, 40};
  const std::string shown = viewText();
  EXPECT_TRUE(contains(shown, "#0: INDEX 40")) << shown;
  EXPECT_FALSE(contains(shown, "POS_TF"));
  EXPECT_FALSE(contains(shown, "#3:"));
}

TEST_F(DrawCallViewTest, TilesShowTheirCopyOrTheirReplacementPanel) {
  stored.call.tileCount = 3;
  DrawCallTile copied;
  copied.fromCopy = 1;
  copied.key = 7;
  copied.minS = 1;  // no texture coordinate range
  // Same tile but for key 8, which the lookup below does not know.
  DrawCallTile lost = copied;
  lost.key = 8;
  DrawCallTile texture;
  texture.key = 0xAB;
  texture.minT = 1;
  texture.maxS = 3;
  texture.maxT = 5;
  workload.drawCallTiles = {copied, lost, texture};
  // For a tile made from a copy the key is the copy's id, and an empty result means the copy is
  // gone.
  tileCopies = [](uint64_t id) -> std::optional<TileCopyInfo> {
    if (id != 7)
      return std::nullopt;
    return TileCopyInfo{0x1000, 1, 2, 30, 40};
  };
  const std::string shown = viewText();
  EXPECT_TRUE(contains(shown, "Tile Copy ID 7")) << shown;
  EXPECT_TRUE(contains(shown, "Address 4096 / 0x1000"));
  EXPECT_TRUE(contains(shown, "Width 30"));
  EXPECT_FALSE(contains(shown, "Tile Copy ID 8"));
  // This tile is no copy, so its key is shown as a texture hash of sixteen hex digits.
  EXPECT_TRUE(contains(shown, "Hash: 0x00000000000000ab"));
  // The first and the last match being at one place shows that the text occurs once.
  EXPECT_EQ(shown.find("Hash: 0x"), shown.rfind("Hash: 0x"));               // the lost copy shows no panel
  EXPECT_EQ(shown.find("Min Texcoord"), shown.rfind("Min Texcoord: 0 1"));  // the one tile with a range
  EXPECT_TRUE(contains(shown, "Max Texcoord: 3 5"));
}

TEST_F(DrawCallViewTest, LoadOperationsShowTheirKind) {
  stored.call.loadCount = 2;
  LoadOperation block;
  block.type = LoadType::LoadBlock;
  block.tileIndex = 7;
  // A block load shows this field as DXT, here 0x800 = 2048.
  block.lrt = 0x800;
  block.textureImage = {0x80100000, 1, 2, 64};
  LoadOperation tlut;
  tlut.type = LoadType::LoadTLUT;
  // Both flag bits are set, so the two names are joined.
  tlut.tile.cms = 3;
  workload.loadOperations = {block, tlut};
  const std::string shown = viewText();
  EXPECT_TRUE(contains(shown, "Load operation #0:")) << shown;
  EXPECT_TRUE(contains(shown, "Address: 0x80100000"));
  EXPECT_TRUE(contains(shown, "Unknown (1)"));
  EXPECT_TRUE(contains(shown, "DXT 2048"));
  EXPECT_TRUE(contains(shown, "TLUT"));
  EXPECT_TRUE(contains(shown, "G_TX_MIRROR | G_TX_CLAMP"));
}

TEST_F(DrawCallViewTest, TheFillColourIsA5551PixelUnlessTheImageIs32Bit) {
  stored.call.fillColor = 0x12345679;
  // Sizes 0 to 2 take the low 16 bits, 0x5679; size 3 takes all 32. The expected values come from
  // the shared unpack functions, so what is tested is the choice between them.
  for (uint8_t size : {0, 1, 2, 3}) {
    workload.framebufferPairs[0].colorSize = size;
    const std::array<float, 4> c = size == 3 ? unpackRGBA8(0x12345679) : unpackRGBA5551(0x5679);
    char line[128];
    std::snprintf(line, sizeof(line), "Fill color: %f %f %f %f", static_cast<double>(c[0]), static_cast<double>(c[1]),
                  static_cast<double>(c[2]), static_cast<double>(c[3]));
    EXPECT_TRUE(contains(viewText(), line)) << "size " << int(size);
  }
}

TEST_F(DrawCallViewTest, TheBlenderLinesDivideTheLastComputedCycle) {
  stored.call.otherMode = {blenderWord(0, 0, 1, 0, 0, 0, 1, 0) | kForceBlend, kTwoCycle};
  const std::string shown = viewText();
  EXPECT_TRUE(contains(shown, "Blender cycles computed: 2")) << shown;
  EXPECT_TRUE(contains(shown, "Blender approximation: 1"));
  EXPECT_TRUE(contains(shown, "Color = (CC_OR_BLENDER * CC_ALPHA + FRAMEBUFFER_COLOR * ONE_MINUS_A)"));
  // Both cycles have the same weights, so a divisor on each would occur twice. Finding it once
  // shows that only the last cycle is divided.
  EXPECT_EQ(shown.find(" / (CC_ALPHA + ONE_MINUS_A)"), shown.rfind(" / (CC_ALPHA + ONE_MINUS_A)"));
  EXPECT_TRUE(contains(shown, "Uses framebuffer color: 1"));
}

TEST_F(DrawCallViewTest, CreateDrawCallModFillsTheFilterFromTheCall) {
  stored.call.combine = 0x1122334455667788ull;
  stored.call.otherMode = {0xAABB, 0xCCDD};
  stored.call.geometryMode.word = 0x20000;
  stored.call.tileCount = 9;
  // One tile more than the filter's eight hashes: the ninth key, 108, must be left out. Tile 2 has
  // key 0, which must keep its slot and not move the later keys up.
  workload.drawCallTiles.resize(9);
  for (uint32_t i = 0; i < 9; i++) {
    workload.drawCallTiles[i].key = i == 2 ? 0 : 100 + i;
  }
  ImGuiID button = 0;
  const auto body = [&] {
    // GetID hashes the label with the id stack of the current window, so it has to run inside the
    // frame.
    button = ImGui::GetID("Create draw call mod");
    drawDrawCallView(view());
  };
  const std::optional<ImVec2> at = locate(body, button);
  ASSERT_TRUE(at);
  click(body, *at);
  EXPECT_TRUE(create);
  // The combine value splits into its low 32 bits here and its high 32 bits in combineH.
  EXPECT_EQ(filter.combineL, 0x55667788u);
  EXPECT_EQ(filter.combineH, 0x11223344u);
  EXPECT_EQ(filter.otherModeL, 0xAABBu);
  EXPECT_EQ(filter.otherModeH, 0xCCDDu);
  EXPECT_EQ(filter.geometryMode, 0x20000u);
  const uint64_t hashes[8] = {100, 101, 0, 103, 104, 105, 106, 107};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(filter.tmemHashes[i], hashes[i]) << i;
  }
}

// The shader dumps save the source of the call's specialised shader, with the call's
// key in it, where the save dialog (filter "HLSL") says; a cancelled dialog writes
// nothing.
TEST_F(DrawCallViewTest, TheShaderDumpsWriteTheCallsShaderSource) {
  // Five distinct words, so that each constant in the shader text shows which word it came from:
  // the third is rpOtherModeL, the fifth rpFlagsValue.
  stored.params = {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x00000055};
  platform::testing::TempFolder temp;
  std::filesystem::path chosen = temp / "shader.hlsl";
  std::vector<FileDialogFilter> asked;
  // Captures chosen by reference, so clearing that path later turns the same dialog into a
  // cancelled one.
  dialogs.saveFile = [&](const std::vector<FileDialogFilter>& filters) {
    asked = filters;
    return chosen;
  };
  ImGuiID pixel = 0, vertex = 0;
  const auto body = [&] {
    drawDrawCallView(view());
    pixel = ImGui::GetID("Dump Pixel Shader");
    vertex = ImGui::GetID("Dump Vertex Shader");
  };
  const std::optional<ImVec2> pixelAt = locate(body, pixel, 800, 600);
  const std::optional<ImVec2> vertexAt = locate(body, vertex, 800, 600);
  ASSERT_TRUE(pixelAt && vertexAt);
  // Opens the file anew at each call; a file that does not exist reads as an empty string.
  const auto written = [&] {
    std::ifstream file(chosen);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const RasterShaderText expected = generateRasterShaderText(stored.params);

  click(body, *pixelAt);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].name, "HLSL");
  EXPECT_EQ(asked[0].pattern, "hlsl");
  EXPECT_EQ(written(), expected.pixelShader);
  EXPECT_TRUE(contains(written(), "const uint rpOtherModeL = 0x33333333u;"));
  EXPECT_TRUE(contains(written(), "const uint rpFlagsValue = 0x00000055u;"));

  click(body, *vertexAt);
  EXPECT_EQ(written(), expected.vertexShader) << "the file is replaced";
  // If the two sources were equal, the check above could pass with the pixel shader's file still
  // in place.
  EXPECT_NE(expected.vertexShader, expected.pixelShader);

  // The earlier file has to go first, or its presence would hide whether the cancelled dialog
  // wrote anything.
  std::filesystem::remove(chosen);
  chosen.clear();
  click(body, *pixelAt);
  EXPECT_FALSE(std::filesystem::exists(temp / "shader.hlsl"));
}

}  // namespace
}  // namespace Vyre
