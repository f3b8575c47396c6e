#pragma once

// The shader programs carried inside the program: SPIR-V modules compiled from the
// GLSL sources at build time. The list is process-wide and built at start; renderer
// set-up checks it before anything else (there is no shader compiler to load here).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vyre {

enum class BuiltinShader : uint32_t {
  FullscreenVertex,
  FbReadAll,
  FbChangesDrawColor,
  FbChangesDrawDepth,
  FbDecodeDrawColor,
  VideoInterface,
  VideoInterfaceSharp,
  BoxFilter,
  TextureCopy,
  TextureCopyMS2,
  TextureCopyMS4,
  TextureCopyMS8,
  Idle,
  OverlayVertex,
  OverlayPixel,
  RspProcess,
  RspModify,
  RspWorld,
  RspVertexTestZ,
  RspVertexTestZMS,
  // The raster program: its uber forms read each draw's key from the draw records, its
  // specialisable forms take the key as specialisation constants 0 to 4.
  RasterUberVertex,
  RasterUberPixel,
  RasterUberPixelMS,
  RasterSpecializedVertex,
  RasterSpecializedPixel,
  RasterSpecializedPixelMS,
  PostBlendAdd,
  PostBlendSubtract,
  PostBlendDarken,
  TextureDecode,
  FbReadChanges,
  FbChangesClear,
  FbWriteColor,
  FbWriteDepth,
  FbWriteDepthMS,
  FbReinterpret,
  RtCopyDepthToColor,
  RtCopyDepthToColorMS2,
  RtCopyDepthToColorMS4,
  RtCopyDepthToColorMS8,
  RtCopyColorToDepth,
  RtCopyColorToDepthMS2,
  RtCopyColorToDepthMS4,
  RtCopyColorToDepthMS8,
  HistogramClear,
  HistogramSet,
  LuminanceHistogram,
  HistogramAverage,
  BicubicScaling,
  Compose,
  TextureFilter,
  RspSmoothNormal,
  PostProcess,
  DebugVisualization,
  Count
};

struct ShaderBlob {
  const char* name = nullptr;
  const uint32_t* words = nullptr;
  size_t byteSize = 0;
  bool required = true;
};

// Every blob, in BuiltinShader order; tests may append entries of their own.
std::vector<ShaderBlob>& shaderBlobList();
const ShaderBlob& builtinShader(BuiltinShader shader);
// A whole number of words that starts with a SPIR-V header.
bool isSpirvModule(const void* data, size_t byteSize);
// Every required blob of the list is a SPIR-V module.
bool shaderBlobsPresent();

}  // namespace Vyre
