/*
 * Builds the pipeline variant of one raster key: the key is written into copies of the parsed
 * modules, the results become two shaders, and these go into a pipeline whose fixed state also
 * comes from the key. A null result means there is no variant.
 */
#include "vyre/shaders/specialized_raster_shader.h"

#include <cstdio>
#include <vector>

#include "vyre/shaders/raster_pipeline.h"

namespace Vyre {

namespace {

void reportFailure(const RenderParams& key, const char* what) {
  std::fprintf(stderr,
               "The specialised raster shader of key %08X %08X %08X %08X %08X %s; its draws keep the uber "
               "pipeline.\n",
               key.ccL, key.ccH, key.omL, key.omH, key.flags, what);
}

}  // namespace

std::unique_ptr<SpecializedRasterShader> buildSpecializedRasterShader(RenderDevice* device, const RenderParams& key,
                                                                      const RenderPipelineLayout* layout,
                                                                      RenderShaderEncoding format,
                                                                      const RenderMultisampling& multisampling,
                                                                      const RasterModulePrograms& programs) {
  // Other formats return null without a message, since nothing has failed.
  if (format != RenderShaderEncoding::SPIRV) {
    return nullptr;
  }
  // The buffers of each compile thread, reused from build to build.
  thread_local std::vector<uint32_t> vertexWords, pixelWords;
  // The sample count goes in here and again into the setup below, so that shader and pipeline
  // agree on it.
  if (!specializeRasterModules(key, multisampling.sampleCount, programs, vertexWords, pixelWords)) {
    reportFailure(key, "could not be specialised");
    return nullptr;
  }
  // The vectors count words and createShader takes bytes. Both shader objects are destroyed on
  // return, so the pipeline must be complete by then.
  const std::unique_ptr<RenderShader> vertexShader =
      device->createShader(vertexWords.data(), vertexWords.size() * 4, "main", RenderShaderEncoding::SPIRV);
  const std::unique_ptr<RenderShader> pixelShader =
      device->createShader(pixelWords.data(), pixelWords.size() * 4, "main", RenderShaderEncoding::SPIRV);
  RasterPipelineSetup setup;
  setup.device = device;
  setup.layout = layout;
  setup.vertexShader = vertexShader.get();
  setup.pixelShader = pixelShader.get();
  setup.state = rasterStateFor(key.omL, key.omH, key.flags);
  setup.multisampling = multisampling;
  auto variant = std::make_unique<SpecializedRasterShader>();
  variant->key = key;
  variant->device = device;
  variant->pipeline = createRasterPipeline(setup);
  // Creation can also fail by giving a pipeline object that is not valid, so both cases are
  // tested.
  if (variant->pipeline == nullptr || !variant->pipeline->isValid()) {
    reportFailure(key, "has no pipeline: the device could not create it");
    return nullptr;
  }
  return variant;
}

}  // namespace Vyre
