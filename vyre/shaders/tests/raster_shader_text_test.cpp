#include "vyre/shaders/raster_shader_text.h"

#include <gtest/gtest.h>

#include <string>

#include "spirv_tools.h"

namespace Vyre {
namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    found++;
  }
  return found;
}

// Each program's five specialisation constants become constants holding the key's
// words; what remains is whole GLSL, includes expanded, with no trace of the build.
TEST(RasterShaderText, TheKeysWordsStandInForTheSpecialisationConstants) {
  const RenderParams key{0xC0FFEE01, 0x0000BEEF, 0x00000F0A, 0xFFFFFFFF, 0x80000001};
  const RasterShaderText text = generateRasterShaderText(key);
  for (const std::string* program : {&text.vertexShader, &text.pixelShader}) {
    EXPECT_EQ(program->rfind("#version 450", 0), 0u);
    EXPECT_EQ(count(*program, "constant_id"), 0u);
    EXPECT_EQ(count(*program, "#include"), 0u);
    EXPECT_EQ(count(*program, "#line"), 0u);
    EXPECT_EQ(count(*program, "void main"), 1u);
    EXPECT_EQ(count(*program, "const uint rpOtherModeL = 0x00000F0Au;"), 1u);
    EXPECT_EQ(count(*program, "const uint rpOtherModeH = 0xFFFFFFFFu;"), 1u);
    EXPECT_EQ(count(*program, "const uint rpColorCombinerL = 0xC0FFEE01u;"), 1u);
    EXPECT_EQ(count(*program, "const uint rpColorCombinerH = 0x0000BEEFu;"), 1u);
    EXPECT_EQ(count(*program, "const uint rpFlagsValue = 0x80000001u;"), 1u);
  }
  EXPECT_NE(text.vertexShader, text.pixelShader);
  EXPECT_NE(generateRasterShaderText(RenderParams{}).pixelShader, text.pixelShader);
}

// What the dumps write is whole GLSL: each text compiles on its own into a module the
// validator accepts, with no specialisation constant left.
TEST(RasterShaderText, EachTextCompilesToAValidModule) {
  const RasterShaderText text = generateRasterShaderText(RenderParams{0x0F0A2000, 0x00FFFE07, 0x0C192078, 0, 0});
  for (const auto& [program, stage] : {std::pair{&text.vertexShader, "vert"}, std::pair{&text.pixelShader, "frag"}}) {
    SCOPED_TRACE(stage);
    const std::vector<uint32_t> words = Vyre::testing::compileGlsl(*program, stage);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(Vyre::testing::validateSpirv(words), "");
    EXPECT_EQ(Vyre::testing::countOpcode(words, 50), 0u) << "OpSpecConstant";
  }
}

}  // namespace
}  // namespace Vyre
