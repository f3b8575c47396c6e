#pragma once

// The renderer's configuration records, in the form the display-list side reads them.
// The renderer application owns the values and hands the State pointers to them; the
// State only reads them.

#include <cstdint>

namespace Vyre {

// Which texture rectangles are drawn at the raised resolution.
enum class Upscale2DMode : uint32_t {
  Original = 0,    // none: rectangles keep the console's scale
  ScaledOnly = 1,  // those whose texture steps are not one texel per pixel
  All = 2,
};

// When a frame the display lists drew is presented.
enum class PresentationMode : uint32_t {
  Console = 0,
  SkipBuffering = 1,
  PresentEarly = 2,  // at the full sync that finishes the framebuffer the VI showed recently
};

struct UserConfiguration {
  bool developerMode = false;
  Upscale2DMode upscale2D = Upscale2DMode::Original;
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
  PresentationMode presentationMode = PresentationMode::Console;
  bool framebufferFastPath = false;
  bool fixBilerpMismatch = false;
};

}  // namespace Vyre
