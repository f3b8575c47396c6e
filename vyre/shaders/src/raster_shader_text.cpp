#include "vyre/shaders/raster_shader_text.h"

#include <cinttypes>
#include <cstdio>

#include "raster_specialized_frag_source.h"
#include "raster_specialized_vert_source.h"

namespace Vyre {

namespace {

// Each specialisation constant of the raster programs with the key word it takes.
struct KeyConstant {
  const char* name;
  uint32_t RenderParams::*word;
};

constexpr KeyConstant kKeyConstants[] = {
    {"rpOtherModeL", &RenderParams::omL},     {"rpOtherModeH", &RenderParams::omH},
    {"rpColorCombinerL", &RenderParams::ccL}, {"rpColorCombinerH", &RenderParams::ccH},
    {"rpFlagsValue", &RenderParams::flags},
};

// The declaration "layout(constant_id = n)const uint <name> = 0u;" (as the preprocessor
// writes it) becomes "const uint <name> = 0x<word>u;".
std::string withKey(std::string text, const RenderParams& key) {
  for (const KeyConstant& constant : kKeyConstants) {
    const std::string declared = std::string("const uint ") + constant.name + " = 0u;";
    const size_t at = text.find(declared);
    if (at == std::string::npos) {
      continue;
    }
    const size_t line = text.rfind('\n', at);
    const size_t start = line == std::string::npos ? 0 : line + 1;
    char value[64];
    std::snprintf(value, sizeof(value), "const uint %s = 0x%08" PRIX32 "u;", constant.name, key.*constant.word);
    text.replace(start, at + declared.size() - start, value);
  }
  return text;
}

}  // namespace

RasterShaderText generateRasterShaderText(const RenderParams& key) {
  return {withKey(k_raster_specialized_vert_source, key), withKey(k_raster_specialized_frag_source, key)};
}

}  // namespace Vyre
