#include "vyre/hle/gbi.h"

namespace Vyre {

// The values of the family-dependent constants: matrix parameter bits (keys 0 to 5)
// and geometry-mode bits (keys 6 to 10), one map for each microcode generation. The
// RSP state reads the cull, smooth and matrix bits from the family that becomes
// current, the 2D families' included.

void storeFirstGenerationConstants(GBI& gbi) {
  gbi.constants = {
      {GBIConstant::MatrixModelView, 0}, {GBIConstant::MatrixProjection, 0x1}, {GBIConstant::MatrixMultiply, 0},
      {GBIConstant::MatrixLoad, 0x2},    {GBIConstant::MatrixNoPush, 0},       {GBIConstant::MatrixPush, 0x4},
      {GBIConstant::TextureEnable, 0x2}, {GBIConstant::ShadingSmooth, 0x200},  {GBIConstant::CullFront, 0x1000},
      {GBIConstant::CullBack, 0x2000},   {GBIConstant::CullBoth, 0x3000},
  };
}

void storeSecondGenerationConstants(GBI& gbi) {
  gbi.constants = {
      {GBIConstant::MatrixModelView, 0}, {GBIConstant::MatrixProjection, 0x4},   {GBIConstant::MatrixMultiply, 0},
      {GBIConstant::MatrixLoad, 0x2},    {GBIConstant::MatrixNoPush, 0},         {GBIConstant::MatrixPush, 0x1},
      {GBIConstant::TextureEnable, 0},   {GBIConstant::ShadingSmooth, 0x200000}, {GBIConstant::CullFront, 0x200},
      {GBIConstant::CullBack, 0x400},    {GBIConstant::CullBoth, 0x600},
  };
}

}  // namespace Vyre
