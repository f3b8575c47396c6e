#pragma once

#include <cstdint>

namespace Vyre {

// The renderer's configuration records, in the form the display-list side reads them.
struct UserConfiguration {
  bool developerMode = false;
  uint8_t upscale2DMode = 0;
  bool threePointFiltering = true;
  uint32_t antialiasingSamples = 1;
  uint32_t sampleCount() const { return antialiasingSamples; }
};

struct EmulatorConfiguration {
  bool postBlendNoise = false;
  bool postBlendNoiseNegative = false;
  bool renderToRAM = false;
  bool copyWithGPU = true;
};

struct EnhancementConfiguration {
  bool forceBranch = false;
  bool scaleLOD = false;
  bool reinterpretationFixULS = false;
  uint8_t presentationMode = 0;  // 2 = "Present Early"
  bool framebufferFastPath = false;
  bool fixBilerpMismatch = false;
};

}  // namespace Vyre
