#pragma once

// The source text of a key's specialised raster shaders: the GLSL of the specialised
// vertex and pixel programs, includes expanded, with the key's five words written as
// constants where the programs declare them as specialisation constants. Compiled as
// it stands, each text gives the shader the key's variant is built from.

#include <string>

#include "vyre/gpu/render_params.h"

namespace Vyre {

struct RasterShaderText {
  std::string vertexShader;
  std::string pixelShader;
};

RasterShaderText generateRasterShaderText(const RenderParams& key);

}  // namespace Vyre
