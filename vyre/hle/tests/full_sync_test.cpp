#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>

#include "hle_fixture.h"
#include "recomp/rdram.h"
#include "vyre/hle/combiner_analysis.h"

namespace Vyre {
namespace {

constexpr uint32_t kFill = 3u << 20, kCopy = 2u << 20, kTwoCycle = 1u << 20;  // other-mode high
constexpr uint32_t kForceBlend = 1u << 14;                                    // other-mode low

// Blender fields of both cycles: P, A, M, B.
uint32_t blender(uint32_t p0, uint32_t a0, uint32_t m0, uint32_t b0, uint32_t p1, uint32_t a1, uint32_t m1,
                 uint32_t b1) {
  return p0 << 30 | a0 << 26 | m0 << 22 | b0 << 18 | p1 << 28 | a1 << 24 | m1 << 20 | b1 << 16;
}

TEST(BlenderAnalysisTest, CyclesSimpleEmulationAndApproximation) {
  struct Case {
    const char* name;
    uint32_t high, low;
    uint32_t computed;
    bool simple;
    uint32_t approximation;
  };
  const uint32_t memoryBlend = blender(0, 0, 1, 0, 0, 0, 1, 0);
  const Case cases[] = {
      {"one cycle without force blend computes nothing", 0, memoryBlend, 0, true, 0},
      {"two cycles, force blend, alpha blend in both", kTwoCycle, memoryBlend | kForceBlend, 2, false, 1},
      {"shade alpha in the second cycle", kTwoCycle, blender(0, 0, 1, 0, 0, 2, 1, 0) | kForceBlend, 2, false, 2},
      {"force blend off computes cycle 0 only", kTwoCycle, memoryBlend, 1, true, 0},
      {"passthrough cycles", kTwoCycle, blender(0, 3, 1, 0, 0, 0, 0, 0) | kForceBlend, 2, true, 0},
      {"one cycle overflowing with memory colour", 0, blender(1, 0, 0, 2, 0, 0, 0, 0) | kForceBlend, 1, false, 0},
      {"fill mode", kFill, memoryBlend | kForceBlend, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BlenderAnalysis r = analyseBlender(OtherMode{c.low, c.high});
    EXPECT_EQ(r.cyclesComputed, c.computed);
    EXPECT_EQ(r.simpleEmulation, c.simple);
    EXPECT_EQ(r.approximation, c.approximation);
  }
}

TEST(BlenderAnalysisTest, TwoCycleSecondCycleTexel0CountsAsTexture1) {
  // Cycle 1 colour a (w0 bits 5-8) = TEXEL0; cycle 0 uses only shade (4) and zero inputs.
  const uint64_t combine = (uint64_t{0xFFFFFFFF} << 32) | (4u << 20) | (31u << 15) | (1u << 5) | 31u;
  const OtherMode twoCycle{0, kTwoCycle};
  EXPECT_TRUE(usesTexture(combine, twoCycle, 1, false));
  EXPECT_FALSE(usesTexture(combine, twoCycle, 0, false));
  EXPECT_TRUE(usesTexture(combine, OtherMode{}, 0, true)) << "one cycle looks at cycle 1 alone";
  EXPECT_TRUE(usesTexture(0, OtherMode{0, kCopy}, 0, false));
  EXPECT_FALSE(usesTexture(combine, OtherMode{0, kFill}, 0, false));
}

struct FullSyncTest : ::testing::Test, Testing::HleFixture {
  FullSyncTest() {
    vertices(0x20000, 3);
    state->rdp().setColorImage(0, 2, 320, 0x100000);
  }
  RDP& rdp() { return state->rdp(); }
  // Runs the full sync and hands the submitted workload to the check.
  void sync(const std::function<void(const Workload&)>& check) {
    state->fullSync();
    const auto taken = ring.tryTakeSubmitted();
    ASSERT_TRUE(taken.has_value());
    check(ring.slot(*taken));
    ring.release(*taken);
  }
  void triangle() {
    state->rsp().setVertex(0x20000, 3, 0);
    state->rsp().drawTriangle(0, 1, 2, false);
  }
  void rectangle() { rdp().fillRectangle(0, 0, 40, 40); }
  void textureRectangle(int16_t dsdx, int16_t dtdy) {
    rdp().textureRectangle(0, 0, 40, 40, 0, 0, 0, dsdx, dtdy, false);
  }
};

TEST_F(FullSyncTest, RenderParamsFlagsFromCombinerModesAndSettings) {
  struct Case {
    const char* name;
    std::function<void(FullSyncTest&)> draw;
    uint32_t mask, expected;
  };
  const uint64_t texel0InCycle1 = (uint64_t{0xFFFFFFFF} << 32) | (1u << 5);
  const Case cases[] = {
      {"fill rectangle (raised by the default 2D upscale: its steps are not 1)",
       [](FullSyncTest& t) { t.rdp().setOtherMode(kFill, 0), t.rectangle(); }, 0x0800001F, 0x0800000B},
      {"fill rectangle without 2D upscale",
       [](FullSyncTest& t) {
         t.user.upscale2D = Upscale2DMode::Original, t.rdp().setOtherMode(kFill, 0), t.rectangle();
       },
       0x0800001F, 0x0000000B},
      {"culled smooth triangle", [](FullSyncTest& t) { t.state->rsp().setGeometryMode(0x2200), t.triangle(); },
       0x0800000F, 0x0800000C},
      {"unculled flat triangle", [](FullSyncTest& t) { t.triangle(); }, 0x0F, 0x00},
      {"three-point filtering off", [](FullSyncTest& t) { t.user.threePointFiltering = false, t.rectangle(); }, 1u << 4,
       1u << 4},
      {"filter override 1 with bilinear filtering",
       [](FullSyncTest& t) { t.rdp().setFilterOverride(1), t.rdp().setOtherMode(2u << 12, 0), t.rectangle(); }, 1u << 4,
       1u << 4},
      {"filter override 1 with point sampling", [](FullSyncTest& t) { t.rdp().setFilterOverride(1), t.rectangle(); },
       1u << 4, 0},
      {"copy mode samples texture 0",
       [](FullSyncTest& t) { t.rdp().setOtherMode(kCopy, 0), t.textureRectangle(4096, 1024); }, 3u << 17, 1u << 17},
      {"one-cycle combiner with TEXEL0",
       [texel0InCycle1](FullSyncTest& t) { t.rdp().setCombine(texel0InCycle1), t.rectangle(); }, 3u << 17, 1u << 17},
      {"two-cycle combiner with TEXEL0 in its second cycle",
       [texel0InCycle1](FullSyncTest& t) {
         t.rdp().setOtherMode(kTwoCycle, 0), t.rdp().setCombine(texel0InCycle1), t.rectangle();
       },
       3u << 17, 1u << 18},
      {"LOD scaling",
       [](FullSyncTest& t) { t.enhancement.scaleLOD = true, t.rdp().setOtherMode(1u << 16, 0), t.rectangle(); },
       1u << 28, 1u << 28},
      {"upscale mode 1 with unit steps",
       [](FullSyncTest& t) { t.user.upscale2D = Upscale2DMode::ScaledOnly, t.textureRectangle(1024, -1024); }, 1u << 27,
       0},
      {"upscale mode 1 with a half step",
       [](FullSyncTest& t) { t.user.upscale2D = Upscale2DMode::ScaledOnly, t.textureRectangle(512, 1024); }, 1u << 27,
       1u << 27},
      {"rectangle upscale flag", [](FullSyncTest& t) { t.rdp().setRectangleUpscale(true), t.rectangle(); }, 1u << 27,
       1u << 27},
      {"sample count index",
       [](FullSyncTest& t) { t.user.antialiasing = Antialiasing::MSAA4X, t.state->setSampleCount(), t.rectangle(); },
       3u << 30, 2u << 30},
      {"blender approximation",
       [](FullSyncTest& t) {
         t.rdp().setOtherMode(kTwoCycle, blender(0, 0, 1, 0, 0, 0, 1, 0) | kForceBlend), t.rectangle();
       },
       3u << 5, 1u << 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user = UserConfiguration{};
    enhancement = EnhancementConfiguration{};
    state->setSampleCount();
    state->rsp().reset();
    rdp().reset();
    rdp().setColorImage(0, 2, 320, 0x100000);
    c.draw(*this);
    sync([&](const Workload& w) {
      ASSERT_EQ(w.renderParams.size(), 1u);
      EXPECT_EQ(w.renderParams[0].flags & c.mask, c.expected) << std::hex << w.renderParams[0].flags;
      EXPECT_EQ(w.colorConstants.size(), 1u);
      EXPECT_EQ(w.materials.size(), 1u);
    });
  }
}

// Every draw call but a fill offers its key to the shader store, as the workload lists it.
TEST_F(FullSyncTest, KeysOfAllButFillsAreOfferedToTheShaderStore) {
  std::vector<RenderParams> offered;
  StateSetup setup = baseSetup();
  setup.shaderKeyContext = &offered;
  setup.offerShaderKey = [](void* context, const RenderParams& key) {
    static_cast<std::vector<RenderParams>*>(context)->push_back(key);
  };
  state->setup(setup);
  rdp().setCombine(0x1122334455667788ull);
  rectangle();
  rdp().setOtherMode(kFill, 0);
  rectangle();
  rdp().setOtherMode(kCopy, 0);
  textureRectangle(4096, 1024);
  triangle();
  sync([&](const Workload& w) {
    ASSERT_EQ(w.renderParams.size(), 4u);
    ASSERT_EQ(offered.size(), 3u);
    size_t next = 0;
    for (const RenderParams& listed : w.renderParams) {
      if (((listed.omH >> 20) & 3) == 3) {
        continue;
      }
      EXPECT_EQ(std::memcmp(&offered[next++], &listed, sizeof listed), 0);
    }
  });
}

TEST_F(FullSyncTest, CallStartsCombinerWordsAndMaterials) {
  rdp().setCombine(0x1122334455667788ull);
  rdp().setOtherMode(0, 3u << 10);  // decal depth, no depth test or write
  rectangle();
  rdp().setEnvColor(0xFF000000);
  rectangle();
  triangle();
  sync([](const Workload& w) {
    const FramebufferPair& pair = w.framebufferPairs[0];
    ASSERT_GE(pair.projectionCount, 2u);
    const Projection& rects = pair.projections[0];
    ASSERT_EQ(rects.drawCallCount, 2u);
    EXPECT_EQ(rects.drawCalls[0].vertexStart, 0u);
    EXPECT_EQ(rects.drawCalls[1].vertexStart, 6u);
    EXPECT_EQ(rects.drawCalls[1].gpuFlag, 1);
    EXPECT_EQ(pair.projections[1].drawCalls[0].vertexStart, 0u) << "faces count apart from rectangle vertices";
    EXPECT_EQ(w.renderParams[0].ccL, 0x55667788u);
    EXPECT_EQ(w.renderParams[0].ccH, 0x11223344u);
    EXPECT_EQ(w.renderParams[0].omL, 3u << 10);
    float env;
    std::memcpy(&env, w.colorConstants[1].data() + 8 * 4, 4);
    EXPECT_EQ(env, 1.0f) << "the environment colour follows prim colour, LOD and depth";
    const MaterialAttributes& m = w.materials[0];
    EXPECT_EQ(m.uvDetailScale, 1.0f);
    EXPECT_EQ(m.specularExponent, 5.0f);
    EXPECT_EQ(m.depthOrderBias, 0.02f);
    EXPECT_EQ(m.selfLight[0], 1.0f);
    EXPECT_EQ(m.lightGroupMaskBits, 0u);
    // The GPU side reads a material as 27 four-byte values in this order.
    float values[27];
    std::memcpy(values, &m, sizeof(values));
    EXPECT_EQ(values[3], 1.0f);
    EXPECT_EQ(values[9], 0.5f);
    EXPECT_EQ(values[12], 5.0f);
    EXPECT_EQ(values[16], 0.02f);
    EXPECT_EQ(values[20], 1.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(values[21]), 0u);
  });
  rdp().setOtherMode(0, 0x30);
  rectangle();
  sync([](const Workload& w) {
    const MaterialAttributes& m = w.materials[0];
    EXPECT_EQ(m.depthOrderBias, 0.0f);
    EXPECT_EQ(m.selfLight[0], 0.0f);
    EXPECT_EQ(m.lightGroupMaskBits, 0xFFFFFFFFu);
  });
}

// Every full sync matches its calls against the draw-call presets: a call whose combine
// a preset names gets that preset's material attributes, other calls keep theirs.
TEST_F(FullSyncTest, DrawCallPresetsGiveMaterials) {
  PresetMaterial shiny;
  shiny.attributes.specularExponent = 64.0f;
  shiny.attributes.enabledAttributes = kAttributeSpecularExponent;
  state->materialLibrary.presets["shiny"] = shiny;
  PresetDrawCall preset;
  preset.filter.combineL = 0x55667788;
  preset.filter.combineH = 0x11223344;
  preset.mask.attribute = 1u << kFilterCombineBit;
  preset.materialPresetName = "shiny";
  state->drawCallLibrary.presetLibrary.presets["by combine"] = preset;

  rdp().setCombine(0x1122334455667788ull);
  rectangle();
  rdp().setCombine(0x1122334455667789ull);
  rectangle();
  sync([](const Workload& w) {
    ASSERT_EQ(w.materials.size(), 2u);
    EXPECT_EQ(w.materials[0].specularExponent, 64.0f);
    EXPECT_EQ(w.materials[0].uvDetailScale, 1.0f);
    EXPECT_EQ(w.materials[1].specularExponent, 5.0f);
  });
  EXPECT_EQ(state->drawCallLibrary.seenFilterCount(), 2u);
}

// A material preset applied to a call also sets the call's interpolation switch and
// places the enabled lights of the light preset it names around the call: at the call's
// world origin plus the light scale times the light's position, the range scaled and
// attenuated by the call's alphas, the colours tinted by its colours (values worked out
// by hand below). The enabled lights of enabled light presets light the frame as they
// stand.
TEST_F(FullSyncTest, MaterialPresetsSetInterpolationAndPlaceTheirLights) {
  SceneLight torch;
  torch.position[0] = 1.0f, torch.position[1] = 2.0f, torch.position[2] = -3.0f;
  torch.diffuse[0] = torch.diffuse[1] = torch.diffuse[2] = 0.8f;
  torch.specular[0] = torch.specular[1] = torch.specular[2] = 0.4f;
  torch.range = 100.0f;
  SceneLight off = torch;
  off.range = 7.0f;
  LightPreset torches;
  torches.enabled = false;  // placed through the material all the same
  torches.lights["a"] = {torch, true};
  torches.lights["b"] = {off, false};
  state->lightPresets["torches"] = torches;
  SceneLight sun;
  sun.range = 5.0f;
  LightPreset day;
  day.lights["sun"] = {sun, true};
  day.lights["moon"] = {off, false};
  state->lightPresets["day"] = day;

  PresetMaterial lit;
  lit.lightPresetName = "torches";
  lit.lightScale = 2.0f;
  lit.lightPrimColorTint = 0.5f;
  lit.lightEnvColorTint = 0.0f;  // not above 0: no tint by the environment colour
  lit.lightPrimAlphaAttenuation = 0.25f;
  lit.lightEnvAlphaAttenuation = 1.0f;
  lit.interpolationEnabled = false;
  state->materialLibrary.presets["lit"] = lit;
  PresetDrawCall preset;
  preset.filter.combineL = 0x55667788;
  preset.filter.combineH = 0x11223344;
  preset.mask.attribute = 1u << kFilterCombineBit;
  preset.materialPresetName = "lit";
  state->drawCallLibrary.presetLibrary.presets["by combine"] = preset;

  RSP& rsp = state->rsp();
  Matrix4 moved = identity4();
  moved[3][0] = 10.0f, moved[3][1] = 20.0f, moved[3][2] = 30.0f;
  rsp.modelViewStack[rsp.modelViewDepth - 1] = moved;
  rsp.modelViewProjectionDirty = 1;
  rdp().setCombine(0x1122334455667788ull);
  rdp().setPrimColor(0, 0, 0x3366CC80);  // 0.2, 0.4, 0.8, alpha 128/255
  rdp().setEnvColor(0xFFFFFF33);         // alpha 0.2
  triangle();
  rdp().setCombine(0x1122334455667789ull);
  rectangle();
  sync([](const Workload& w) {
    ASSERT_EQ(w.framebufferPairs[0].projectionCount, 2u);
    const StoredDrawCall& matched = w.framebufferPairs[0].projections[0].drawCalls[0];
    const StoredDrawCall& other = w.framebufferPairs[0].projections[1].drawCalls[0];
    EXPECT_FALSE(matched.interpolationEnabled);
    EXPECT_TRUE(other.interpolationEnabled);
    ASSERT_EQ(w.lights.size(), 2u);
    EXPECT_EQ(w.lights[0].range, 5.0f) << "the sun, as it stands";
    const SceneLight& placed = w.lights[1];
    EXPECT_FLOAT_EQ(placed.position[0], 10.0f + 2.0f * 1.0f);
    EXPECT_FLOAT_EQ(placed.position[1], 20.0f + 2.0f * 2.0f);
    EXPECT_FLOAT_EQ(placed.position[2], 30.0f + 2.0f * -3.0f);
    const float primAlpha = 128.0f / 255.0f, envAlpha = 0x33 / 255.0f;
    EXPECT_FLOAT_EQ(placed.range, 100.0f * 2.0f * (1.0f + (primAlpha - 1.0f) * 0.25f) * (1.0f + (envAlpha - 1.0f)));
    const float prim[3] = {0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f};
    for (int i = 0; i < 3; i++) {
      EXPECT_FLOAT_EQ(placed.diffuse[i], 0.8f * (1.0f + (prim[i] - 1.0f) * 0.5f)) << i;
      EXPECT_FLOAT_EQ(placed.specular[i], 0.4f * (1.0f + (prim[i] - 1.0f) * 0.5f)) << i;
    }
  });
}

// Console lights of the calls of a perspective projection: red and green from above
// (one direction, weight 2), a brighter white point light from the side (skipped with
// point lighting on) and the ambient light. With the estimation on, the perspective
// projection gets one light built from the brightest direction with the State's
// intensity and distance; projections of other kinds get none, nor does any
// projection with the estimation off.
TEST_F(FullSyncTest, PerspectiveProjectionsLitByTheGameGetAnEstimatedLight) {
  EXPECT_FALSE(state->sceneEstimation().estimateLights);
  EXPECT_EQ(state->sceneEstimation().lightIntensity, 1.5f);
  EXPECT_EQ(state->sceneEstimation().lightDistance, 25000.0f);
  const uint32_t lights[][3] = {
      {0xFF000000, 0x00FF0000, 0x007F0000},  // colour word, second colour word, direction word
      {0x00FF0000, 0x00FF0000, 0x007F0000},
      {0xFFFFFF01, 0xFFFFFF01, 0x7F000000},
      {0x33660000, 0x33660000, 0x00000000},  // ambient
  };
  const auto draw = [&] {
    RSP& rsp = state->rsp();
    for (uint8_t i = 0; i < 4; ++i) {
      for (uint32_t word = 0; word < 3; ++word) {
        memory.word(0x30000 + 16 * i + 4 * word, lights[i][word]);
      }
      rsp.setLight(i, 0x30000 + 16 * i);
    }
    rsp.setLightCount(3);
    rsp.setGeometryMode(0x20000 | 0x400000);  // lighting, point lighting
    const_cast<GBI*>(interpreter.currentGBI())->pointLighting = 1;
    Matrix4 perspective{};
    perspective[0][0] = perspective[1][1] = perspective[2][2] = 1.0f;
    perspective[2][3] = -1.0f;
    rsp.projectionPure[rsp.projectionDepth - 1] = perspective;
    rsp.projectionChanged = 1;
    triangle();
    rsp.projectionPure[rsp.projectionDepth - 1] = identity4();  // orthographic
    rsp.projectionChanged = 1;
    triangle();
    rectangle();
  };
  struct Case {
    bool on;
    float intensity, distance;
  };
  for (const Case& c : {Case{false, 1.5f, 25000.0f}, Case{true, 2.0f, 100.0f}, Case{true, 1.5f, 25000.0f}}) {
    SCOPED_TRACE(testing::Message() << c.on << " " << c.intensity << " " << c.distance);
    SceneEstimation settings;
    settings.estimateLights = c.on;
    settings.lightIntensity = c.intensity;
    settings.lightDistance = c.distance;
    state->setSceneEstimation(settings);
    draw();
    sync([&](const Workload& w) {
      const FramebufferPair& pair = w.framebufferPairs[0];
      ASSERT_EQ(pair.projectionCount, 3u);
      const Projection& lit = pair.projections[0];
      ASSERT_EQ(lit.type, ProjectionType::Perspective);
      EXPECT_EQ(lit.ambientCount, 1u);
      EXPECT_FLOAT_EQ(lit.ambientSum[0], 0.2f);
      EXPECT_FLOAT_EQ(lit.ambientSum[1], 0.4f);
      EXPECT_EQ(pair.projections[1].type, ProjectionType::Orthographic);
      EXPECT_EQ(pair.projections[1].lightCount, 0u);
      EXPECT_EQ(pair.projections[2].type, ProjectionType::Rectangle);
      EXPECT_EQ(pair.projections[2].lightCount, 0u);
      ASSERT_EQ(lit.lightCount, c.on ? 1u : 0u);
      if (!c.on) {
        return;
      }
      // Direction (0, 1, 0) of length 1; colour (2 x (1, 1, 0) / 2) / weight 2.
      SceneLight expected;
      expected.position[1] = c.distance;
      expected.direction[1] = 1.0f;
      expected.diffuse[0] = expected.diffuse[1] = 0.5f * c.intensity;
      expected.range = 1e11f;
      expected.size = c.distance * 0.01f;
      expected.factors[0] = expected.factors[1] = 1.0f;
      expected.specular[0] = expected.specular[1] = 0.5f * c.intensity * 0.5f;
      expected.further[0] = 1.0f;
      expected.enabled = 1;
      EXPECT_EQ(std::bit_cast<uint32_t>(expected.range), 0x51BA43B7u);
      EXPECT_EQ(lit.lights[0], expected);
    });
  }
}

TEST_F(FullSyncTest, TileChecksWarnInDeveloperModeAndRetestOverflows) {
  user.developerMode = true;
  rdp().setCombine((uint64_t{0xFFFFFFFF} << 32) | (1u << 5));  // TEXEL0: one tile per call
  // Tile 0 clamps in S with lrs below uls; tile 1 has a 2^15 mask in S: it overflows TMEM
  // until its recorded coordinates bound it.
  rdp().setTile(0, 0, 2, 8, 0, 0, 0, 2, 0, 0, 0, 0);
  rdp().setTileSize(0, 8, 0, 4, 40);
  rdp().textureRectangle(0, 0, 40, 40, 0, 0, 0, 1024, 1024, false);
  rdp().setTile(1, 0, 2, 8, 0, 0, 0, 0, 0, 15, 0, 0);
  rdp().setTileSize(1, 0, 0, 0, 40);
  rdp().textureRectangle(0, 0, 40, 40, 1, 0, 0, 1024, 1024, false);
  rdp().setTile(2, 0, 2, 8, 0, 0, 0, 0, 0, 15, 0, 0);
  rdp().setTileSize(2, 0, 0, 0, 40);
  rdp().setScissor(0, 400, 400, 800, 800);
  rdp().textureRectangle(0, 0, 40, 40, 2, 0, 0, 1024, 1024, false);  // scissored away: no coordinates
  sync([](const Workload& w) {
    ASSERT_EQ(w.drawCallTiles.size(), 3u);
    uint32_t clampWarnings = 0, overflowWarnings = 0;
    for (const WorkloadMessage& m : w.messages) {
      clampWarnings += m.text.find("horizontal clamp") != std::string::npos;
      overflowWarnings += m.text.find("more bytes than what TMEM") != std::string::npos;
    }
    EXPECT_EQ(clampWarnings, 1u);
    EXPECT_EQ(w.drawCallTiles[1].tmemOverflow, 0) << "bounded by its coordinates";
    EXPECT_EQ(w.drawCallTiles[1].sampleWidth, 10) << "ten texels across the 10-pixel rectangle";
    EXPECT_EQ(w.drawCallTiles[2].tmemOverflow, 1) << "no coordinates: the extent stays unbounded";
    EXPECT_EQ(overflowWarnings, 1u);
    EXPECT_EQ(w.renderParams[2].flags & (1u << 8), 1u << 8);
  });
}

// Stands for the renderer's render-to-RAM path: writes a word into each rendered pair's
// colour image as the GPU's readback would, and records the ranges it was given.
struct RecordingRamRenderer : RamRenderer {
  void renderPairs(State& state, Workload& workload, uint32_t first, uint32_t end) override {
    calls += 1;
    ranges.emplace_back(first, end);
    for (uint32_t i = first; i < end && i < workload.framebufferPairCount; i++) {
      recomp::set_guest_word(state.rdram(), workload.framebufferPairs[i].colorAddress, 0xC0FFEE00u + calls);
    }
  }
  uint32_t calls = 0;
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
};

// With render to RAM, every full sync writes the pairs back and arms the next display
// list's check for CPU writes; the bytes it wrote back are not taken for CPU writes.
TEST_F(FullSyncTest, RenderToRamWritesBackAndArmsTheCheckOfEachList) {
  RecordingRamRenderer renderer;
  StateSetup setup = baseSetup();
  setup.ramRenderer = &renderer;
  state->setup(setup);
  const auto frame = [&](uint32_t cpuWrittenWord) {
    state->beginDisplayList(0x10000);
    rectangle();
    if (cpuWrittenWord != 0) {
      memory.word(0x100000 + 320 * 2 * 4, cpuWrittenWord);  // row 4, inside the drawn area
    }
    sync([](const Workload&) {});
    state->endDisplayList();
  };
  emulator.renderToRAM = true;
  frame(0);
  EXPECT_EQ(renderer.calls, 1u);
  EXPECT_TRUE(state->rdramCheckPending());
  frame(0);
  EXPECT_TRUE(state->pendingFramebufferWork().empty()) << "the write-back is the GPU's own image";
  for (uint32_t i = 0; i < 3; i++) {
    memory.word(0x100000 + 320 * 2 * 2, 0xABCD0000u + i);  // the CPU writes between two lists
    state->beginDisplayList(0x10000);
    ASSERT_EQ(state->pendingFramebufferWork().operations.size(), 1u) << "list " << i;
    EXPECT_EQ(state->pendingFramebufferWork().operations[0].kind, FramebufferOperationKind::WriteChanges);
    rectangle();
    sync([](const Workload& w) { EXPECT_EQ(w.framebufferPairs[0].startOperations.size(), 1u); });
    state->endDisplayList();
  }

  // Without render to RAM the check is not armed again: a later CPU write waits for the
  // screen update.
  emulator.renderToRAM = false;
  frame(0);
  frame(0);
  EXPECT_FALSE(state->rdramCheckPending());
  memory.word(0x100000 + 320 * 2 * 2, 0x5555AAAAu);
  state->beginDisplayList(0x10000);
  EXPECT_TRUE(state->pendingFramebufferWork().empty());
  EXPECT_EQ(renderer.calls, 5u);
}

// A save state's load replaces guest memory between two tasks. The State forgets the
// image it tracked, the CPU write it found in it and what a list drew without a full
// sync: the next list finds no write in the bytes the load brought, and its full sync
// hands over its own pair alone.
TEST_F(FullSyncTest, ALoadOfGuestMemoryForgetsWhatTheBytesBeforeStoodFor) {
  RecordingRamRenderer renderer;
  StateSetup setup = baseSetup();
  setup.ramRenderer = &renderer;
  state->setup(setup);
  emulator.renderToRAM = true;
  state->beginDisplayList(0x10000);
  rectangle();
  sync([](const Workload&) {});
  state->endDisplayList();
  memory.word(0x100000 + 320 * 2 * 2, 0xABCD0000u);  // the CPU writes into the image
  state->beginDisplayList(0x10000);
  ASSERT_EQ(state->pendingFramebufferWork().operations.size(), 1u);
  rdp().setColorImage(0, 2, 320, 0x180000);
  rectangle();  // no full sync follows
  state->endDisplayList();
  ASSERT_EQ(state->workload().framebufferPairCount, 1u);

  state->forgetGuestMemory();
  EXPECT_EQ(state->framebufferTracker().framebufferCount(), 0u);
  EXPECT_TRUE(state->pendingFramebufferWork().empty());
  EXPECT_EQ(state->workload().framebufferPairCount, 0u);
  memory.word(0x100000 + 320 * 2 * 3, 0x12345678u);  // the load's bytes are not the image's
  state->beginDisplayList(0x10000);
  EXPECT_TRUE(state->pendingFramebufferWork().empty());
  rdp().setColorImage(0, 2, 320, 0x140000);
  rectangle();
  sync([](const Workload& w) {
    ASSERT_EQ(w.framebufferPairCount, 1u);
    EXPECT_EQ(w.framebufferPairs[0].colorAddress, 0x140000u);
    EXPECT_TRUE(w.framebufferPairs[0].startOperations.empty());
    for (const FramebufferStorage::Entry& entry : w.framebufferStorage.entries) {
      EXPECT_EQ(entry.address, 0x140000u) << "guest bytes taken of an image the load left behind";
    }
  });
  state->endDisplayList();
}

// A pair whose textures are loaded from an earlier pair's image has the earlier pairs
// rendered and written back first when GPU copies are off (every pair after the first
// then needs them): its TMEM load reads the written-back word. With GPU copies the
// whole workload is rendered once, after every load.
TEST_F(FullSyncTest, RenderToRamWritesEarlierPairsBackBeforeALaterPairLoadsFromThem) {
  struct Case {
    bool copyWithGpu;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    uint32_t loadedWord;  // the first word of TMEM after the full sync
  };
  const Case cases[] = {
      {false, {{0, 1}, {1, 2}}, 0xC0FFEE01u},
      {true, {{0, 2}}, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copyWithGpu ? "copies with the GPU" : "no GPU copies");
    RecordingRamRenderer renderer;
    StateSetup setup = baseSetup();
    setup.ramRenderer = &renderer;
    state->setup(setup);
    emulator.renderToRAM = true;
    emulator.copyWithGPU = c.copyWithGpu;
    memory.word(0x100000, 0);
    rdp().setColorImage(0, 2, 320, 0x100000);
    rectangle();
    rdp().setColorImage(0, 2, 320, 0x180000);
    rdp().setTextureImage(0, 2, 320, 0x100000);
    rdp().setTile(0, 0, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0);
    rdp().loadTile(0, 0, 0, 31 << 2, 3 << 2);
    textureRectangle(1024, 1024);
    sync([](const Workload& w) { EXPECT_EQ(w.framebufferPairCount, 2u); });
    EXPECT_EQ(renderer.ranges, c.ranges);
    uint32_t loaded = 0;
    for (int i = 0; i < 4; i++) {
      loaded = loaded << 8 | rdp().tmem[i];
    }
    EXPECT_EQ(loaded, c.loadedWord);
    EXPECT_EQ(recomp::guest_word(memory.base(), 0x180000), 0xC0FFEE00u + renderer.calls)
        << "the last pair is written back too";
  }
}

// A drawn 16-bit framebuffer loaded into TMEM and sampled as 8-bit colour indices
// through an RGBA16 palette: the full sync queues a reinterpretation of the tile copy
// before the pair draws, into a tile of its own that the draw then samples.
TEST_F(FullSyncTest, ATileCopyReadAsColourIndicesQueuesItsReinterpretation) {
  rdp().fillRectangle(0, 0, 1276, 956);
  state->flushDrawCall();
  state->flushFramebufferPair(DisplayListsProcessed);
  rdp().setTextureImage(0, 2, 320, 0x100000);
  rdp().setTile(0, 0, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0);
  rdp().loadTile(0, 0, 0, 31 << 2, 3 << 2);
  ASSERT_EQ(state->pendingFramebufferWork().operations.size(), 1u);
  const uint64_t copyId = state->pendingFramebufferWork().operations[0].tileId;
  rdp().setTile(0, 2, 1, 8, 0, 0, 0, 0, 0, 0, 0, 0);  // CI, 8 bits
  rdp().setTileSize(0, 0, 0, 63 << 2, 3 << 2);
  rdp().setOtherMode(2u << 20 | 0x8000, 0);  // copy mode, RGBA16 palette
  rdp().setCombine(0x20);
  textureRectangle(4096, 1024);
  sync([&](const Workload& w) {
    std::vector<const FramebufferOperation*> reinterpretations;
    for (uint32_t i = 0; i < w.framebufferPairCount; i++) {
      for (const FramebufferOperation& operation : w.framebufferPairs[i].startOperations) {
        if (operation.kind == FramebufferOperationKind::ReinterpretTile) {
          reinterpretations.push_back(&operation);
        }
      }
    }
    ASSERT_EQ(reinterpretations.size(), 1u);
    const FramebufferOperation& r = *reinterpretations[0];
    EXPECT_EQ(r.tileId, copyId);
    EXPECT_EQ(r.sourceSiz, 2);
    EXPECT_EQ(r.sourceFmt, 0);
    EXPECT_EQ(r.destinationSiz, 1);
    EXPECT_EQ(r.destinationFmt, 2);
    EXPECT_NE(r.destinationTileId, copyId);
    EXPECT_EQ(r.tlutFormat, 0x8000u);
    EXPECT_EQ(r.tlutHash, 0u) << "no texture cache holds palettes here";
    EXPECT_EQ(r.ulScaleT, 1);
    bool sampled = false;
    for (const DrawCallTile& tile : w.drawCallTiles) {
      if (tile.fromCopy != 0 && tile.key == r.destinationTileId) {
        sampled = true;
        EXPECT_EQ(tile.copyWidth, 64) << "the copy's 32 pixels a row are 64 indices";
      }
    }
    EXPECT_TRUE(sampled) << "the draw samples the reinterpreted tile";
  });
}

}  // namespace
}  // namespace Vyre
