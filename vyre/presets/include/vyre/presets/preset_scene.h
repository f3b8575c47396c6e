#pragma once

// Scene presets: the scene-wide lighting, global-illumination, tone-mapping and
// eye-adaptation values. A default-constructed one holds the renderer's defaults, which
// every workload carries.

#include "vyre/presets/preset_library.h"

namespace Vyre {

struct PresetScene : PresetBase {
  bool estimateAmbientLight = true;
  float ambientLightIntensity = 0.03f;
  float ambientBaseColor[3] = {0.03f, 0.03f, 0.03f};
  float ambientNoGIColor[3] = {0.03f, 0.03f, 0.03f};
  float eyeLightDiffuseColor[3] = {0.008f, 0.008f, 0.008f};
  float eyeLightSpecularColor[3] = {0.004f, 0.004f, 0.004f};
  float giDiffuseStrength = 1.5f;
  float giBackgroundStrength = 0.5f;
  float tonemapExposure = 0.35f;
  float tonemapWhite = 1.05f;
  float tonemapBlack = 0.0f;
  float minLuminance = 0.3f;
  float luminanceRange = 0.0f;
  float lumaUpdateTime = 1.1f;

  bool operator==(const PresetScene& other) const;
  // Absent keys read as 0 (colours too), but "estimateAmbientLight" (true) and
  // "ambientLightIntensity" (0.03).
  bool readJson(const nlohmann::json& object) override;
  bool writeJson(nlohmann::json& object) const override;
};

using SceneLibrary = PresetLibrary<PresetScene>;

}  // namespace Vyre
