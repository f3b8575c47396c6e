#pragma once

// Material presets: a draw call's material attributes, each applied only when its bit is
// set in the record's mask, and the light section that adds a light preset's lights
// around the call. Draw-call presets name them by their library name.

#include <cstdint>
#include <string>

#include "vyre/presets/preset_library.h"

namespace Vyre {

// The material of a draw call as presets edit it: 27 words, the last the mask of the
// attributes a preset sets.
struct MaterialAttributes {
  float rspLightDiffuseMix = 0.0f;
  uint32_t reserved = 0;  // not read, written or edited; copied with the record
  float ignoreNormalFactor = 0.0f;
  float uvDetailScale = 0.0f;
  float reflectionFactor = 0.0f;
  float reflectionFresnelFactor = 0.0f;
  float roughnessFactor = 0.0f;
  float refractionFactor = 0.0f;
  float shadowCatcherFactor = 0.0f;
  float specularColor[3] = {};
  float specularExponent = 0.0f;
  float solidAlphaMultiplier = 0.0f;
  float shadowAlphaMultiplier = 0.0f;
  float depthOrderBias = 0.0f;
  float depthDecalBias = 0.0f;
  float shadowRayBias = 0.0f;
  float selfLight[3] = {};
  uint32_t lightGroupMaskBits = 0;
  float diffuseColorMix[4] = {};
  uint32_t enabledAttributes = 0;

  bool operator==(const MaterialAttributes&) const = default;

  // Each attribute whose bit is set in `preset`'s mask replaces this record's value (a
  // vector as a whole).
  void applyPreset(const MaterialAttributes& preset);
};
static_assert(sizeof(MaterialAttributes) == 27 * 4);

// The mask bit of each attribute.
enum MaterialAttribute : uint32_t {
  kAttributeIgnoreNormalFactor = 1u << 0,
  kAttributeUVDetailScale = 1u << 1,
  kAttributeReflectionFactor = 1u << 2,
  kAttributeReflectionFresnelFactor = 1u << 3,
  kAttributeRoughnessFactor = 1u << 4,
  kAttributeRefractionFactor = 1u << 5,
  kAttributeShadowCatcherFactor = 1u << 6,
  kAttributeSpecularColor = 1u << 7,
  kAttributeSpecularExponent = 1u << 8,
  kAttributeSolidAlphaMultiplier = 1u << 9,
  kAttributeShadowAlphaMultiplier = 1u << 10,
  kAttributeDepthOrderBias = 1u << 11,
  kAttributeShadowRayBias = 1u << 13,
  kAttributeSelfLight = 1u << 14,
  kAttributeLightGroupMaskBits = 1u << 15,
  kAttributeDiffuseColorMix = 1u << 16,
  kAttributeRspLightDiffuseMix = 1u << 17,
  kAttributeDepthDecalBias = 1u << 18,
};

MaterialAttributes readMaterialAttributes(const nlohmann::json& object);
nlohmann::json writeMaterialAttributes(const MaterialAttributes& attributes);

struct PresetMaterial : PresetBase {
  MaterialAttributes attributes;
  std::string lightPresetName;
  float lightPrimColorTint = 0.0f;
  float lightPrimAlphaAttenuation = 0.0f;
  float lightEnvColorTint = 0.0f;
  float lightEnvAlphaAttenuation = 0.0f;
  float lightScale = 1.0f;
  bool interpolationEnabled = true;

  // False (the entry is no material preset) without "description".
  bool readJson(const nlohmann::json& object) override;
  bool writeJson(nlohmann::json& object) const override;
};

using MaterialLibrary = PresetLibrary<PresetMaterial>;

}  // namespace Vyre
