// The embedded raster modules: each is taken by the analysis, every key specialises
// them into smaller modules that the validator accepts, and the specialiser's output is
// word for word the reference specialiser's.
#include <gtest/gtest.h>

#include <random>

#include "spirv_specialize_reference.h"
#include "spirv_tools.h"
#include "vyre/shaders/raster_modules.h"
#include "vyre/shaders/specialized_raster_shader.h"

namespace Vyre {
namespace {

TEST(RasterModuleSpirv, EmbeddedModulesAreTakenAndEverySlotIsFilled) {
  RasterModulePrograms programs;
  ASSERT_TRUE(parseRasterModules(programs));
  for (uint32_t slot = 0; slot < kRasterModuleSlotCount; slot++) {
    const bool used = slot < 4 || slot >= 8;
    EXPECT_EQ(rasterModuleBlob(slot) != nullptr, used) << slot;
    EXPECT_EQ(!programs[slot].instructions.empty(), used) << slot;
  }
  // The pixel modules take all five words, the vertex modules at least 0, 1 and 4.
  for (uint32_t slot : kRasterModuleSlots) {
    const bool pixel = slot >= 2;
    for (uint32_t specId : {0u, 1u, 2u, 3u, 4u}) {
      if (!pixel && (specId == 2 || specId == 3)) {
        continue;
      }
      ASSERT_LT(specId, programs[slot].specializations.size()) << slot;
      EXPECT_NE(programs[slot].specializations[specId].constantInstruction, SpirvProgram::kNone)
          << "slot " << slot << " SpecId " << specId;
    }
  }
}

TEST(RasterModuleSpirv, EveryKeySpecialisesToSmallerValidModules) {
  RasterModulePrograms programs;
  ASSERT_TRUE(parseRasterModules(programs));
  std::vector<RenderParams> keys = {{0, 0, 0, 0, 0}, {~0u, ~0u, ~0u, ~0u, ~0u}, {0, 0, 0, 0, 8}};
  std::mt19937 random(118);
  while (keys.size() < 24) {
    keys.push_back({static_cast<uint32_t>(random()), static_cast<uint32_t>(random()), static_cast<uint32_t>(random()),
                    static_cast<uint32_t>(random()), static_cast<uint32_t>(random())});
  }
  std::vector<uint32_t> vertexWords, pixelWords;
  for (uint32_t samples : {1u, 4u}) {
    for (const RenderParams& key : keys) {
      const std::string what = std::to_string(key.ccL) + " " + std::to_string(key.ccH) + " " + std::to_string(key.omL) +
                               " " + std::to_string(key.omH) + " " + std::to_string(key.flags);
      ASSERT_TRUE(specializeRasterModules(key, samples, programs, vertexWords, pixelWords)) << what;
      const RasterModuleChoice choice = rasterModulesFor(key.flags, samples);
      EXPECT_LT(pixelWords.size(), programs[choice.pixelSlot].wordCount) << what;
      EXPECT_LE(vertexWords.size(), programs[choice.vertexSlot].wordCount) << what;
      EXPECT_EQ(testing::validateSpirv(vertexWords), "") << what;
      EXPECT_EQ(testing::validateSpirv(pixelWords), "") << what;
    }
  }
}

TEST(RasterModuleSpirv, SpecialisationMatchesTheReferenceOverRandomKeys) {
  RasterModulePrograms programs;
  ASSERT_TRUE(parseRasterModules(programs));
  std::mt19937 random(4242);
  std::vector<SpirvSpecConstant> items = {{0, {0}}, {1, {0}}, {2, {0}}, {3, {0}}, {4, {0}}};
  std::vector<uint32_t> words, expected;
  for (int round = 0; round < 48; round++) {
    // The first rounds take all words 0 or all ones; the flags word then takes random
    // bits, or a few, since most keys set only some of them.
    for (SpirvSpecConstant& item : items) {
      item.values[0] = round == 0 ? 0u : round == 1 ? ~0u : static_cast<uint32_t>(random());
    }
    if (round % 2 == 0 && round > 1) {
      items[4].values[0] &= static_cast<uint32_t>(random()) & static_cast<uint32_t>(random());
    }
    for (uint32_t slot : kRasterModuleSlots) {
      for (bool optimize : {true, false}) {
        ASSERT_TRUE(specializeSpirv(programs[slot], items.data(), items.size(), words, optimize));
        ASSERT_TRUE(
            reference::specializeSpirvReference(programs[slot], items.data(), items.size(), expected, optimize));
        ASSERT_EQ(words, expected) << "round " << round << " slot " << slot << " optimise " << optimize;
      }
    }
  }
}

// A key whose modules cannot be specialised builds no variant and says so once, naming
// the key; so does a shader format without a specialiser here (no device is touched).
TEST(RasterModuleSpirv, AKeyThatCannotBeSpecialisedBuildsNoVariant) {
  RasterModulePrograms unparsed;
  const RenderParams key = {0x11, 0x22, 0x33, 0x44, 0x8};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(buildSpecializedRasterShader(nullptr, key, nullptr, RenderShaderEncoding::SPIRV, RenderMultisampling{},
                                         unparsed),
            nullptr);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("00000011 00000022 00000033 00000044 00000008 could not be specialised"), std::string::npos)
      << message;
  EXPECT_NE(message.find("keep the uber pipeline"), std::string::npos) << message;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(buildSpecializedRasterShader(nullptr, key, nullptr, RenderShaderEncoding::DXIL, RenderMultisampling{},
                                         unparsed),
            nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace Vyre
