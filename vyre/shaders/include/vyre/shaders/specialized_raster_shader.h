#pragma once

// One specialised raster variant: the raster modules specialised with the key's words
// and the pipeline around them, made with the key's raster state.

#include <memory>

#include "vyre/gpu/render_interface.h"
#include "vyre/gpu/render_params.h"
#include "vyre/shaders/raster_modules.h"

namespace Vyre {

// The key, the device and the pipeline (always one the device created: a variant
// whose pipeline could not be created is not kept).
struct SpecializedRasterShader {
  RenderParams key;
  RenderDevice* device = nullptr;
  std::unique_ptr<RenderPipeline> pipeline;
};

// Builds the key's variant with the raster pipeline layout and multisampling, from the
// parsed raster modules. Null, with the reason on standard error, when the modules
// cannot be specialised, the pipeline cannot be created, or the shader format is not
// SPIR-V (no shader compiler is available here).
std::unique_ptr<SpecializedRasterShader> buildSpecializedRasterShader(RenderDevice* device, const RenderParams& key,
                                                                      const RenderPipelineLayout* layout,
                                                                      RenderShaderEncoding format,
                                                                      const RenderMultisampling& multisampling,
                                                                      const RasterModulePrograms& programs);

}  // namespace Vyre
